#include "import/CsvReader.h"

#include <QFile>
#include <QTest>

using namespace korvel;
using importing::ImportedLoan;
using importing::ReadResult;
namespace Csv = importing::CsvReader;

namespace {

const QString kData = QStringLiteral(KORVEL_TEST_DATA "/import/");

QByteArray fixture(const QString& name)
{
    QByteArray bytes;
    QString error;
    if (!Csv::readBytes(kData + name, bytes, error))
        qFatal("fixture missing");
    return bytes;
}

ReadResult readProposed(const QByteArray& bytes)
{
    const Csv::Table table = Csv::parse(bytes, Csv::detectFormat(bytes));
    return Csv::readEntries(table, Csv::proposeMapping(table.heading));
}

} // namespace

class TestCsvReader : public QObject
{
    Q_OBJECT

  private slots:
    void formatIsDetected_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("comma file")
            << fixture(QStringLiteral("films-comma.csv")) << QChar(u',') << true;
        QTest::newRow("semicolon cp1252 file")
            << fixture(QStringLiteral("films-semicolon-cp1252.csv")) << QChar(u';') << false;
        QTest::newRow("tab file") << fixture(QStringLiteral("films-tab.csv")) << QChar(u'\t')
                                  << true;
        QTest::newRow("separators inside quotes do not count")
            << QByteArray("\"a;b;c;d\",Titel\n") << QChar(u',') << true;
        QTest::newRow("no separator at all") << QByteArray("Titel\nA\n") << QChar(u',') << true;
    }
    void formatIsDetected()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QChar, separator);
        QFETCH(bool, utf8);
        const Csv::Format format = Csv::detectFormat(bytes);
        QCOMPARE(format.separator, separator);
        QCOMPARE(format.encoding, utf8 ? Csv::Encoding::Utf8 : Csv::Encoding::Windows1252);
    }

    void commaFileWithEnglishHeadings()
    {
        const Csv::Table table = Csv::parse(fixture(QStringLiteral("films-comma.csv")),
                                            Csv::Format{u',', Csv::Encoding::Utf8});
        QCOMPARE(table.error, QString());
        const QStringList mapping = Csv::proposeMapping(table.heading);
        QCOMPARE(mapping,
                 (QStringList{QStringLiteral("Titel"), QStringLiteral("Regie"),
                              QStringLiteral("Datum"), QStringLiteral("Darsteller"),
                              QStringLiteral("Preis"), QStringLiteral("Kommentar"), QString()}));
        const ReadResult result = Csv::readEntries(table, mapping);
        QCOMPARE(result.error, QString());
        QCOMPARE(result.entries.size(), 2);
        const entry::MovieEntry& e = result.entries[0].entry;
        QCOMPARE(e.titel, QStringLiteral("Männer, Mörder"));
        QCOMPARE(e.regie, QStringLiteral("Jürgen Müller"));
        QCOMPARE(e.datum, QStringLiteral("1979"));
        QCOMPARE(e.darsteller, QStringLiteral("Günter Grün (Kühn), Eva Weiß"));
        QCOMPARE(e.preis, QStringLiteral("12.50"));
        QCOMPARE(e.kommentar, QStringLiteral("Erste Zeile\nZweite \"Zeile\""));
        QCOMPARE(result.entries[1].entry.titel, QStringLiteral("Zweiter Film"));
        QCOMPARE(result.entries[1].entry.dvdtyp, QStringLiteral("DVD-9"));
    }

    void semicolonFileInWindows1252()
    {
        const ReadResult result =
            readProposed(fixture(QStringLiteral("films-semicolon-cp1252.csv")));
        QCOMPARE(result.error, QString());
        QCOMPARE(result.entries.size(), 2);
        const entry::MovieEntry& e = result.entries[0].entry;
        QCOMPARE(e.titel, QStringLiteral("Schöne Grüße"));
        QCOMPARE(e.regie, QStringLiteral("Ärzte Team")); // heading " Regie " has blanks
        QCOMPARE(e.genre, QStringLiteral("Komödie"));
        QCOMPARE(e.preis, QStringLiteral("9.99"));
        QCOMPARE(e.laufzeit, QStringLiteral("95"));
        QCOMPARE(e.kommentar, QStringLiteral("Teil; mit Semikolon"));
        QCOMPARE(result.entries[1].entry.titel, QStringLiteral("Öl & Wasser"));
        QCOMPARE(result.entries[1].entry.kommentar, QStringLiteral("Mehrere\nZeilen"));
    }

    void tabFileWithLoan()
    {
        const ReadResult result = readProposed(fixture(QStringLiteral("films-tab.csv")));
        QCOMPARE(result.error, QString());
        QCOMPARE(result.entries.size(), 1);
        const auto& imported = result.entries[0];
        QCOMPARE(imported.entry.titel, QStringLiteral("Straße ins Glück"));
        QCOMPARE(imported.entry.darsteller, QStringLiteral("Änne Ück"));
        QCOMPARE(imported.entry.ean, QStringLiteral("4006381333931"));
        QCOMPARE(imported.entry.dvdtyp, QStringLiteral("VHS"));
        QVERIFY(imported.loan);
        QCOMPARE(*imported.loan, (ImportedLoan{QStringLiteral("Jörg"), QDate(2024, 3, 5)}));
    }

    // The user may overrule what was detected: the same bytes read in the other encoding.
    void encodingCanBeChanged()
    {
        const QByteArray bytes = fixture(QStringLiteral("films-semicolon-cp1252.csv"));
        const Csv::Table table = Csv::parse(bytes, Csv::Format{u';', Csv::Encoding::Utf8});
        QCOMPARE(table.rows.size(), 2);
        QVERIFY(table.rows[0][0] != QStringLiteral("Schöne Grüße"));
        const Csv::Table commas = Csv::parse(bytes, Csv::Format{u',', Csv::Encoding::Windows1252});
        QCOMPARE(commas.heading.size(), 1);
    }

    void mappingIsProposed_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("caption");
        QTest::newRow("caption") << QStringLiteral("Originaltitel")
                                 << QStringLiteral("Originaltitel");
        QTest::newRow("case and blanks")
            << QStringLiteral("verliehen AN") << QStringLiteral("Verliehen an");
        QTest::newRow("umlaut caption") << QStringLiteral("KOSTÜME") << QStringLiteral("Kostüme");
        QTest::newRow("actors") << QStringLiteral("Actors") << QStringLiteral("Darsteller");
        QTest::newRow("upc") << QStringLiteral("upc") << QStringLiteral("EAN");
        QTest::newRow("runtime") << QStringLiteral("Runtime") << QStringLiteral("Spieldauer");
        QTest::newRow("genre") << QStringLiteral("Genre") << QStringLiteral("Genre");
        QTest::newRow("unknown") << QStringLiteral("Lagerort") << QString();
        QTest::newRow("entry date is the import's own")
            << QStringLiteral("Eingabedatum") << QString();
    }
    void mappingIsProposed()
    {
        QFETCH(QString, heading);
        QFETCH(QString, caption);
        QCOMPARE(Csv::proposeMapping({heading}), QStringList{caption});
    }

    void byteOrderMarkIsNoPartOfTheHeading()
    {
        const QByteArray bytes = "\xEF\xBB\xBFTitel;Genre\nK\xC3\xA4se;Drama\n";
        const ReadResult result = readProposed(bytes);
        QCOMPARE(result.error, QString());
        QCOMPARE(result.entries.size(), 1);
        QCOMPARE(result.entries[0].entry.titel, QStringLiteral("Käse"));
        QCOMPARE(result.entries[0].entry.genre, QStringLiteral("Drama"));
    }

    void secondColumnOfTheSameMeaningIsLeftOut()
    {
        QCOMPARE(Csv::proposeMapping({QStringLiteral("Title"), QStringLiteral("Titel")}),
                 (QStringList{QStringLiteral("Titel"), QString()}));
    }

    void codedFieldsAcceptNumbersAndTexts()
    {
        const QByteArray bytes = "Titel,Bildformat,Bildtyp,Wertung,Medienanzahl,Region\n"
                                 "A,4:3,NTSC,Gut,3,\n"
                                 "B,1,0,10,0,5\n"
                                 "C,,,,,\n";
        const ReadResult result = readProposed(bytes);
        QCOMPARE(result.error, QString());
        QCOMPARE(result.entries.size(), 3);
        const entry::MovieEntry& a = result.entries[0].entry;
        QCOMPARE(a.bildformat, 0);
        QCOMPARE(a.bildtyp, 1);
        QCOMPARE(a.wertung, 7);
        QCOMPARE(a.medienanzahl, QStringLiteral("03"));
        QCOMPARE(a.region, QStringLiteral("2")); // empty keeps the default
        const entry::MovieEntry& b = result.entries[1].entry;
        QCOMPARE(b.bildformat, 1);
        QCOMPARE(b.bildtyp, 0);
        QCOMPARE(b.wertung, 10);
        QCOMPARE(b.medienanzahl, QStringLiteral("01"));
        QCOMPARE(b.region, QStringLiteral("5"));
        // empty cells leave the form's defaults
        QCOMPARE(result.entries[2].entry.bildformat, 1);
        QCOMPARE(result.entries[2].entry.medienanzahl, QStringLiteral("01"));
    }

    void quotingRules()
    {
        const QByteArray bytes = "Titel,Kommentar\r\n"
                                 "\"a,b\",\"x\"\"y\"\r\n"
                                 "\r\n"
                                 "\"Zeile\r\nzwei\",\"\"\r\n"
                                 "kurz\r\n"
                                 "\"offen bis zum Ende";
        const Csv::Table table = Csv::parse(bytes, Csv::detectFormat(bytes));
        QCOMPARE(table.error, QString());
        QCOMPARE(table.rows.size(), 4);
        QCOMPARE(table.rows[0], (QStringList{QStringLiteral("a,b"), QStringLiteral("x\"y")}));
        QCOMPARE(table.rows[1], (QStringList{QStringLiteral("Zeile\nzwei"), QString()}));
        QCOMPARE(table.rows[2], QStringList{QStringLiteral("kurz")});
        QCOMPARE(table.rows[3], QStringList{QStringLiteral("offen bis zum Ende")});
    }

    void badInputIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("Die CSV-Datei ist leer.");
        QTest::newRow("blank lines only")
            << QByteArray("\r\n\n") << QStringLiteral("Die CSV-Datei ist leer.");
        const QString noHeading = QStringLiteral("Die CSV-Datei hat keine Überschriftenzeile: "
                                                 "keine Spalte lässt sich einem Feld zuordnen.");
        QTest::newRow("data where the heading belongs")
            << QByteArray("Das Boot,Petersen,1981\nAlien,Scott,1979\n") << noHeading;
        const QString tooLong = QStringLiteral("Die CSV-Datei enthält ein zu langes Feld oder eine "
                                               "zu lange Zeile und wird nicht gelesen.");
        QTest::newRow("huge field")
            << QByteArray("Titel\n") + QByteArray(Csv::kMaxFieldChars + 10, 'x') << tooLong;
        QTest::newRow("endless quote")
            << QByteArray("Titel\n\"") + QByteArray("a\n").repeated(Csv::kMaxRecordChars / 2 + 10)
            << tooLong;
        // narrow rows of empty fields would otherwise cost far more than the file's size
        QTest::newRow("too many fields")
            << QByteArray("Titel") + QByteArray(",").repeated(99) + "\n" +
                   (QByteArray(",").repeated(99) + "\n").repeated(Csv::kMaxCells / 100)
            << QStringLiteral("Die CSV-Datei ist zu groß und wird nicht gelesen.");
        QTest::newRow("too many columns")
            << QByteArray("Titel") + QByteArray(",").repeated(Csv::kMaxColumns + 1)
            << QStringLiteral("Die CSV-Datei hat zu viele Spalten und wird nicht gelesen.");
    }
    void badInputIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const ReadResult result = readProposed(bytes);
        QCOMPARE(result.error, message);
        QVERIFY(result.entries.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCsvReader)
#include "tst_csvReader.moc"
