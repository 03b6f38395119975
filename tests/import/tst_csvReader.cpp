/*
 * Tests the CSV import reader end to end: guessing separator and encoding from raw bytes,
 * splitting the bytes into a heading and rows, proposing a form field for each heading, and
 * turning rows into movie entries with an optional loan. Most tests go through readProposed, which
 * chains detectFormat, parse, proposeMapping and readEntries the way an import with all detected
 * choices accepted would. Data-driven tests pair a slot ending in _data, which adds named rows,
 * with the slot of the same name, which QTest runs once per row. Error messages are compared as
 * exact German text, so they change together with the reader's own messages.
 */
#include "export/ExportFields.h"
#include "import/CsvReader.h"

#include <QFile>
#include <QTest>

using namespace korvel;
using namespace Qt::StringLiterals;
using importing::ImportedLoan;
using importing::ReadResult;
namespace Csv = importing::CsvReader;

namespace {

// KORVEL_TEST_DATA is a string literal that the preprocessor joins with "/import/", so fixture
// names can be appended directly.
const QString kData = QStringLiteral(KORVEL_TEST_DATA "/import/");

// Loads a fixture through the reader's own readBytes, so file reading is exercised as well. A
// missing fixture stops the whole run with qFatal rather than failing one comparison, because
// every check that uses it would be meaningless.
QByteArray fixture(const QString& name)
{
    QByteArray bytes;
    QString error;
    if (!Csv::readBytes(kData + name, bytes, error))
        qFatal("fixture missing");
    return bytes;
}

// The order is required: detectFormat looks at the undecoded bytes before parse decodes them with
// that format, and proposeMapping needs the parsed heading. The mapping holds one caption per
// heading column, in column order, and an empty string for a column that is left out.
ReadResult readProposed(const QByteArray& bytes)
{
    const Csv::Table table = Csv::parse(bytes, Csv::detectFormat(bytes));
    return Csv::readEntries(table, Csv::proposeMapping(table.heading));
}

// The form field a mapping target fills, as text.
QString fieldOf(const entry::MovieEntry& e, const QString& caption)
{
    // Only the captions used by cellsBecomeFormValues are handled. Integer fields are turned into
    // text so that every row compares as a QString, and a UPC heading fills the same ean field as
    // EAN.
    if (caption == u"Preis"_s)
        return e.preis;
    if (caption == u"EAN"_s || caption == u"UPC"_s)
        return e.ean;
    if (caption == u"FSK"_s)
        return e.fsk;
    if (caption == u"Wertung"_s)
        return QString::number(e.wertung);
    if (caption == u"Spieldauer"_s)
        return e.laufzeit;
    if (caption == u"Datum"_s)
        return e.datum;
    if (caption == u"Bildformat"_s)
        return QString::number(e.bildformat);
    if (caption == u"Bildtyp"_s)
        return QString::number(e.bildtyp);
    if (caption == u"Medienanzahl"_s)
        return e.medienanzahl;
    if (caption == u"Region"_s)
        return e.region;
    // qFatal does not return, so no value is returned after it and an unknown caption ends the
    // run.
    qFatal("no field for %s", qPrintable(caption));
}

} // namespace

// Each private slot is a test that QTest runs in declaration order.
class TestCsvReader : public QObject
{
    Q_OBJECT

  private slots:
    // Separators inside quotes are not counted: the quoted "a;b;c;d" holds three semicolons, yet
    // the single comma outside it wins. A text with no separator falls back to comma, and plain
    // ASCII reads as UTF-8.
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
        // Detection sees only the bytes; the expected encoding is one of the two values Utf8 and
        // Windows1252.
        const Csv::Format format = Csv::detectFormat(bytes);
        QCOMPARE(format.separator, separator);
        QCOMPARE(format.encoding, utf8 ? Csv::Encoding::Utf8 : Csv::Encoding::Windows1252);
    }

    // Parses with an explicit format instead of detection, so this checks parse, proposeMapping
    // and readEntries on their own.
    void commaFileWithEnglishHeadings()
    {
        const Csv::Table table = Csv::parse(fixture(QStringLiteral("films-comma.csv")),
                                            Csv::Format{u',', Csv::Encoding::Utf8});
        QCOMPARE(table.error, QString());
        const QStringList mapping = Csv::proposeMapping(table.heading);
        // The mapping is positional: the n-th caption names the field for the n-th column. The
        // seventh heading matches no field, so its cells are not read into the entry.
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
        // A quoted cell keeps its line break, and a doubled quote inside it becomes a single
        // quote.
        QCOMPARE(e.kommentar, QStringLiteral("Erste Zeile\nZweite \"Zeile\""));
        QCOMPARE(result.entries[1].entry.titel, QStringLiteral("Zweiter Film"));
        QCOMPARE(result.entries[1].entry.dvdtyp, QStringLiteral("DVD-9"));
    }

    // Goes through detection, which must pick semicolon and Windows-1252 for this fixture, or the
    // umlauts below would not compare equal.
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
        // The separator inside a quoted cell stays part of the text.
        QCOMPARE(e.kommentar, QStringLiteral("Teil; mit Semikolon"));
        QCOMPARE(result.entries[1].entry.titel, QStringLiteral("Öl & Wasser"));
        QCOMPARE(result.entries[1].entry.kommentar, QStringLiteral("Mehrere\nZeilen"));
    }

    // A row with a borrower gives an entry plus a loan. The two-member ImportedLoan leaves the
    // remaining members at their defaults, so the fixture must fill no remark and keep no raw date
    // text.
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

    // The three loan columns make one loan; without a borrower there is none.
    void loanColumns_data()
    {
        // Each row is one data line under the fixed four-column heading that loanColumns adds.
        // note is the expected remark, and dateText is the date cell kept as written when it is no
        // date.
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<bool>("lent");
        QTest::addColumn<QString>("borrower");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("dateText");
        QTest::newRow("all three") << QByteArray("A;Jörg;05.03.2024;mit Hülle") << true << u"Jörg"_s
                                   << QDate(2024, 3, 5) << u"mit Hülle"_s << QString();
        QTest::newRow("borrower only")
            << QByteArray("A;Jörg;;") << true << u"Jörg"_s << QDate() << QString() << QString();
        // Without a borrower there is no loan at all, even when date and remark cells are filled.
        QTest::newRow("date and remark without borrower")
            << QByteArray("A;;2024-03-05;mit Hülle") << false << QString() << QDate() << QString()
            << QString();
        QTest::newRow("nothing") << QByteArray("A;;;") << false << QString() << QDate() << QString()
                                 << QString();
        // the dates lenders and spreadsheets write
        const QList<std::pair<QByteArray, QDate>> dates{
            {"5.3.2024", QDate(2024, 3, 5)},   {"05.03.24", QDate(2024, 3, 5)},
            {"5.3.99", QDate(1999, 3, 5)},     {"2024-03-05", QDate(2024, 3, 5)},
            {"05/03/2024", QDate(2024, 3, 5)}, {" 05.03.2024 ", QDate(2024, 3, 5)}};
        // Each accepted date form becomes a row "A;Jörg;<cell>;" with an empty remark. The forms
        // are day first with one- or two-digit parts, two-digit years (24 becomes 2024, 99 becomes
        // 1999), ISO dates, slashes with the day first, and blanks around the cell, which are
        // trimmed.
        for (const auto& [cell, date] : dates)
            QTest::newRow(("date " + cell).constData())
                << "A;Jörg;" + cell + ";" << true << u"Jörg"_s << date << QString() << QString();
        // a date that is none is kept as written: in the date column when it fits, else whole
        // in front of the remark rather than cut into a wrong date
        QTest::newRow("words into the remark")
            << QByteArray("A;Jörg;Ostern 2023 oder so;") << true << u"Jörg"_s << QDate()
            << u"Ostern 2023 oder so"_s << QString();
        // Longer non-date text goes in front of an existing remark, joined by "; ", instead of
        // being kept in dateText.
        QTest::newRow("words before the remark")
            << QByteArray("A;Jörg;Ostern 2023 oder so;mit Hülle") << true << u"Jörg"_s << QDate()
            << u"Ostern 2023 oder so; mit Hülle"_s << QString();
        // "Ostern 23" is short enough for dateText, so the remark stays as written.
        QTest::newRow("short words kept")
            << QByteArray("A;Jörg;Ostern 23;mit Hülle") << true << u"Jörg"_s << QDate()
            << u"mit Hülle"_s << u"Ostern 23"_s;
        // 31 February has the shape of a date but is no date, so it is kept as text instead of
        // being rolled into March.
        QTest::newRow("impossible day kept")
            << QByteArray("A;Jörg;31.02.2024;") << true << u"Jörg"_s << QDate() << QString()
            << u"31.02.2024"_s;
        // Because slashes are read day first, 25 cannot be a month here; the cell is kept as text
        // instead of being read as 25 March.
        QTest::newRow("month first kept") << QByteArray("A;Jörg;03/25/2024;") << true << u"Jörg"_s
                                          << QDate() << QString() << u"03/25/2024"_s;
    }
    // The heading uses the fields' own captions, so proposeMapping maps all four columns. The
    // expected loan values are fetched only when a loan is expected, because for the others only
    // its absence matters.
    void loanColumns()
    {
        QFETCH(QByteArray, row);
        QFETCH(bool, lent);
        // A string literal plus a QByteArray gives a QByteArray, so the heading and row reach
        // readProposed as raw bytes that detection sees as semicolon-separated.
        const ReadResult result =
            readProposed("Titel;Verliehen an;Verleihdatum;Verleihkommentar\n" + row + "\n");
        QCOMPARE(result.error, QString());
        QCOMPARE(result.entries.size(), 1);
        const auto& loan = result.entries[0].loan;
        QCOMPARE(bool(loan), lent);
        if (!loan)
            return;
        QFETCH(QString, borrower);
        QFETCH(QDate, date);
        QFETCH(QString, note);
        QFETCH(QString, dateText);
        // The whole ImportedLoan is compared, with the members in the order borrower, date,
        // remark, date text.
        QCOMPARE(*loan, (ImportedLoan{borrower, date, note, dateText}));
    }

    // The user may overrule what was detected: the same bytes read in the other encoding.
    void encodingCanBeChanged()
    {
        // The same bytes are parsed twice with formats forced against detection.
        const QByteArray bytes = fixture(QStringLiteral("films-semicolon-cp1252.csv"));
        const Csv::Table table = Csv::parse(bytes, Csv::Format{u';', Csv::Encoding::Utf8});
        QCOMPARE(table.rows.size(), 2);
        // With UTF-8 forced, the Windows-1252 umlauts no longer decode to the expected title, but
        // quoting and the row count of 2 stay intact.
        QVERIFY(table.rows[0][0] != QStringLiteral("Schöne Grüße"));
        const Csv::Table commas = Csv::parse(bytes, Csv::Format{u',', Csv::Encoding::Windows1252});
        // With comma as the separator, the semicolon heading stays a single column.
        QCOMPARE(commas.heading.size(), 1);
    }

    // Headings are matched ignoring case and surrounding blanks, including umlauts (KOSTÜME to
    // Kostüme), and through English names and collectors' synonyms. An empty caption means the
    // column is left out.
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
        const QList<std::pair<QString, QString>> collectorsNames{
            {u"Jahr"_s, u"Datum"_s},
            {u"Erscheinungsjahr"_s, u"Datum"_s},
            {u"Laufzeit"_s, u"Spieldauer"_s},
            {u"Länge"_s, u"Spieldauer"_s},
            {u"Dauer"_s, u"Spieldauer"_s},
            {u"Length"_s, u"Spieldauer"_s},
            {u"Altersfreigabe"_s, u"FSK"_s},
            {u"FSK"_s, u"FSK"_s},
            {u"Certification"_s, u"FSK"_s},
            {u"Audience Rating"_s, u"FSK"_s},
            {u"Preis"_s, u"Preis"_s},
            {u"Kaufpreis"_s, u"Preis"_s},
            {u"Bewertung"_s, u"Wertung"_s},
            {u"Note"_s, u"Wertung"_s},
            {u"Schauspieler"_s, u"Darsteller"_s},
            {u"Besetzung"_s, u"Darsteller"_s},
            {u"Regisseur"_s, u"Regie"_s},
            {u"Handlung"_s, u"Inhaltsangabe"_s},
            {u"Inhalt"_s, u"Inhaltsangabe"_s},
            {u"Beschreibung"_s, u"Inhaltsangabe"_s},
            {u"Bemerkung"_s, u"Kommentar"_s},
            {u"Notizen"_s, u"Kommentar"_s},
            {u"Notes"_s, u"Kommentar"_s},
            {u"Barcode"_s, u"EAN"_s},
            {u"Medium"_s, u"Medientyp"_s},
            {u"Format"_s, u"Medientyp"_s},
            {u"Verliehen an"_s, u"Verliehen an"_s},
            {u"Ausgeliehen an"_s, u"Verliehen an"_s},
            {u"Borrower"_s, u"Verliehen an"_s},
            {u"Loan Date"_s, u"Verleihdatum"_s},
            {u"Filmtitel"_s, u"Titel"_s},
            {u"Film"_s, u"Titel"_s},
            {u"Name"_s, u"Titel"_s},
            {u"Titel des Films"_s, u"Titel"_s}};
        for (const auto& [name, caption] : collectorsNames)
            QTest::newRow(qPrintable(name)) << name << caption;
        QTest::newRow("unknown") << QStringLiteral("Lagerort") << QString();
        // An entry date column is never mapped, even though a matching caption exists, because the
        // import sets that date itself.
        QTest::newRow("entry date is the import's own")
            << QStringLiteral("Eingabedatum") << QString();
    }
    void mappingIsProposed()
    {
        QFETCH(QString, heading);
        QFETCH(QString, caption);
        // A one-column heading gives a one-caption mapping.
        QCOMPARE(Csv::proposeMapping({heading}), QStringList{caption});
    }

    // Cells as other programs and spreadsheets write them arrive as the entry form holds them
    // after its own rules, so the save stores them as for a typed entry.
    void cellsBecomeFormValues_data()
    {
        // Columns are the field caption, the raw cell and the expected value as fieldOf renders
        // it. An empty expected value means the cell is refused and the field stays empty.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("value");
        // The lambda shortens each newRow chain. The row name must be a string literal, which
        // lives for the whole run.
        const auto row = [](const char* name, const QString& caption, const QString& cell,
                            const QString& value) {
            QTest::newRow(name) << caption << cell << value;
        };
        const QString price = u"Preis"_s;
        // Prices come out with a point and two decimals. Currency signs and EUR are dropped, and a
        // thousands mark is told from a decimal mark by its position: "1.299,00" and "$1,299.00"
        // both give 1299.00, "1.299" without cents gives 1299.00, "9,5" gives 9.50 and "15,-"
        // gives 15.00.
        row("price: euro sign behind", price, u"12,99 €"_s, u"12.99"_s);
        row("price: euro sign before", price, u"€ 12,99"_s, u"12.99"_s);
        row("price: point", price, u"12.99"_s, u"12.99"_s);
        row("price: EUR before", price, u"EUR 12,99"_s, u"12.99"_s);
        row("price: as the list shows it", price, u"12.99€"_s, u"12.99"_s);
        row("price: German thousands", price, u"1.299,00"_s, u"1299.00"_s);
        row("price: English thousands", price, u"$1,299.00"_s, u"1299.00"_s);
        row("price: thousands without cents", price, u"1.299"_s, u"1299.00"_s);
        row("price: one decimal", price, u"9,5"_s, u"9.50"_s);
        row("price: whole euros with dash", price, u"15,-"_s, u"15.00"_s);
        // Words, trailing text, repeated decimal marks, misplaced points and negative amounts all
        // give an empty price instead of a partly read one.
        row("price: words", price, u"zwölf Euro"_s, QString());
        row("price: text behind", price, u"12,99 im Angebot"_s, QString());
        row("price: two decimal marks", price, u"1,2,3"_s, QString());
        row("price: points not in thousands", price, u"1.2.3"_s, QString());
        row("price: negative", price, u"-5,00"_s, QString());
        row("price: empty", price, QString(), QString());

        const QString ean = u"EAN"_s;
        // Blanks and dashes are removed, and a 13-digit code must carry a correct check digit.
        row("ean: as typed", ean, u"4006381333931"_s, u"4006381333931"_s);
        row("ean: blanks", ean, u"4 006381 333931"_s, u"4006381333931"_s);
        row("ean: dashes", ean, u"4-006381-333931"_s, u"4006381333931"_s);
        // twelve digits are a UPC only under a heading that says so; under any other they
        // are this program's own EAN without check digit, even when they pass as a UPC-A
        row("ean: UPC-A under a UPC heading", u"UPC"_s, u"036000291452"_s, u"0036000291452"_s);
        // Under an EAN heading the twelve digits get a check digit appended, giving 0360002914522.
        // Under a UPC heading the same digits instead get a leading zero.
        row("ean: UPC-A digits under an EAN heading", ean, u"036000291452"_s, u"0360002914522"_s);
        row("ean: 12 digits as this program exports them", ean, u"400638133393"_s,
            u"4006381333931"_s);
        // An EAN-8 with a valid check digit is padded with five leading zeros to 13 digits.
        row("ean: EAN-8", ean, u"9638-5074"_s, u"0000096385074"_s);
        // A failing check digit, a length of ten, or letters give an empty field; none of these is
        // kept as written.
        row("ean: wrong check digit", ean, u"4006381333932"_s, QString());
        row("ean: wrong EAN-8 check digit", ean, u"96385075"_s, QString());
        row("ean: ten digits", ean, u"3123456789"_s, QString());
        row("ean: letters", ean, u"ISBN 4006381333931"_s, QString());

        const QString fsk = u"FSK"_s;
        // The age is pulled out of surrounding words. 0 and any "without age limit" wording become
        // the list text "o. A.", "Keine Jugendfreigabe" becomes 18, and "SPIO/JK" is turned round
        // to the list's "JK/SPIO".
        row("fsk: FSK and number", fsk, u"FSK 12"_s, u"12"_s);
        row("fsk: ab", fsk, u"ab 12"_s, u"12"_s);
        row("fsk: number", fsk, u"12"_s, u"12"_s);
        row("fsk: run together", fsk, u"FSK12"_s, u"12"_s);
        row("fsk: sentence", fsk, u"freigegeben ab 16 Jahren"_s, u"16"_s);
        row("fsk: FSK ab", fsk, u"FSK ab 6"_s, u"6"_s);
        row("fsk: FSK 0", fsk, u"FSK 0"_s, u"o. A."_s);
        row("fsk: without limit", fsk, u"ohne Altersbeschränkung"_s, u"o. A."_s);
        row("fsk: released without limit", fsk, u"Freigegeben ohne Altersbeschränkung"_s,
            u"o. A."_s);
        row("fsk: no youth release", fsk, u"Keine Jugendfreigabe"_s, u"18"_s);
        row("fsk: list text", fsk, u"o. A."_s, u"o. A."_s);
        row("fsk: list text turned round", fsk, u"SPIO/JK"_s, u"JK/SPIO"_s);
        // Text with no recognised list age is kept as written, including "ab 14", because 14 is
        // not on the list.
        row("fsk: unknown kept as written", fsk, u"PG-13"_s, u"PG-13"_s);
        row("fsk: age not on the list kept", fsk, u"ab 14"_s, u"ab 14"_s);

        const QString rating = u"Wertung"_s;
        // Ratings end up as a whole number from 0 to 10, rounded half up: "7,5" gives 8 and "7.4"
        // gives 7. A fraction is scaled to ten before rounding, so "4/5" gives 8, "3 von 5" gives
        // 6, and "2,25 von 5" gives 4.5, which rounds to 5.
        row("rating: number", rating, u"7"_s, u"7"_s);
        row("rating: top of the scale", rating, u"10"_s, u"10"_s);
        row("rating: decimal comma half up", rating, u"7,5"_s, u"8"_s);
        row("rating: decimal point down", rating, u"7.4"_s, u"7"_s);
        row("rating: a half", rating, u"0,5"_s, u"1"_s);
        row("rating: out of ten", rating, u"8/10"_s, u"8"_s);
        row("rating: out of five", rating, u"4/5"_s, u"8"_s);
        row("rating: von", rating, u"3 von 5"_s, u"6"_s);
        row("rating: halves of five", rating, u"4,5/5"_s, u"9"_s);
        row("rating: a quarter lands on a half", rating, u"2,25 von 5"_s, u"5"_s);
        // Each black star or asterisk counts 2 and a half star counts 1, so "★★★½" gives 7; empty
        // stars add nothing.
        row("rating: black stars", rating, u"★★★★"_s, u"8"_s);
        row("rating: asterisks", rating, u"****"_s, u"8"_s);
        row("rating: stars with empty ones", rating, u"★★★☆☆"_s, u"6"_s);
        row("rating: half a star", rating, u"★★★½"_s, u"7"_s);
        // List words are matched ignoring case.
        row("rating: list text", rating, u"Gut"_s, u"7"_s);
        row("rating: list text in other case", rating, u"sehr gut"_s, u"8"_s);
        // Anything above 10, above the whole of its own scale, or unknown gives 0 instead of an
        // error.
        row("rating: beyond the scale", rating, u"11"_s, u"0"_s);
        row("rating: more than the whole", rating, u"6/5"_s, u"0"_s);
        row("rating: unknown word", rating, u"Meisterwerk"_s, u"0"_s);
        row("rating: empty", rating, QString(), u"0"_s);

        const QString time = u"Spieldauer"_s;
        // Minutes stay as a plain number; unit words after them are dropped.
        row("time: minutes", time, u"120"_s, u"120"_s);
        row("time: min", time, u"120 min"_s, u"120"_s);
        row("time: Min.", time, u"120 Min."_s, u"120"_s);
        row("time: Minuten", time, u"95 Minuten"_s, u"95"_s);
        // Clock forms are hours and minutes; seconds are ignored, so 1:45:30 gives 105.
        row("time: clock", time, u"2:00"_s, u"120"_s);
        row("time: clock with seconds", time, u"1:45:30"_s, u"105"_s);
        row("time: h and m", time, u"2h 00m"_s, u"120"_s);
        row("time: Std. and Min.", time, u"1 Std. 45 Min."_s, u"105"_s);
        // A minutes part of 60 or more, a value too large for the field, or words give an empty
        // field.
        row("time: minutes past the hour", time, u"2:75"_s, QString());
        row("time: more than the field holds", time, u"10000"_s, QString());
        row("time: words", time, u"abendfüllend"_s, QString());

        // as this program's own export writes them, and as collectors shorten them
        const QString format = u"Bildformat"_s;
        // The export's own text, a leading part of a list item, or the item's index all select the
        // entry, ignoring case and blanks. Unknown text leaves the default of 1.
        row("format: exported 4:3", format, u"4:3 Fullscreen"_s, u"0"_s);
        row("format: exported 16:9", format, u"16:9 Widescreen"_s, u"1"_s);
        row("format: list item", format, u"4:3 Full"_s, u"0"_s);
        row("format: beginning of an item", format, u"4:3"_s, u"0"_s);
        row("format: other case and blanks", format, u"4:3 FULL SCREEN"_s, u"0"_s);
        row("format: index", format, u"0"_s, u"0"_s);
        row("format: unknown keeps the default", format, u"2.35:1"_s, u"1"_s);
        const QString standard = u"Bildtyp"_s;
        // The video standard is matched ignoring case: PAL is 0 and NTSC is 1.
        row("standard: NTSC", standard, u"NTSC"_s, u"1"_s);
        row("standard: PAL", standard, u"pal"_s, u"0"_s);
        const QString media = u"Medienanzahl"_s;
        // The count is written with two digits and capped at 99. Zero or words leave the default
        // "01".
        row("media: exported", media, u"2 Datenträger"_s, u"02"_s);
        row("media: number", media, u"3"_s, u"03"_s);
        row("media: two digits exported", media, u"12 Datenträger"_s, u"12"_s);
        row("media: more than the counter", media, u"150"_s, u"99"_s);
        row("media: none", media, u"0 Datenträger"_s, u"01"_s);
        row("media: words", media, u"zwei"_s, u"01"_s);
        const QString region = u"Region"_s;
        // The first region digit in the text is taken, so "Region 2/4" gives 2.
        row("region: digit", region, u"5"_s, u"5"_s);
        row("region: Region 2", region, u"Region 2"_s, u"2"_s);
        row("region: RC2", region, u"RC2"_s, u"2"_s);
        row("region: two codes", region, u"Region 2/4"_s, u"2"_s);
        row("region: free", region, u"RC 0"_s, u"0"_s);
        // the save's own rule makes region 0 of a text without a region digit
        row("region: no digit", region, u"Regionfrei"_s, u"Regionfrei"_s);
        // A digit beyond the list is not taken, and the text is kept as written.
        row("region: beyond the list", region, u"Region 8"_s, u"Region 8"_s);

        const QString year = u"Datum"_s;
        // Only the year is kept, whatever date form carries it; a month name with a year gives an
        // empty field.
        row("year: year", year, u"1999"_s, u"1999"_s);
        row("year: ISO date", year, u"1999-05-01"_s, u"1999"_s);
        row("year: German date", year, u"01.05.1999"_s, u"1999"_s);
        row("year: slashes", year, u"5/1/1999"_s, u"1999"_s);
        row("year: words", year, u"Mai 1999"_s, QString());
    }
    void cellsBecomeFormValues()
    {
        QFETCH(QString, caption);
        QFETCH(QString, cell);
        QFETCH(QString, value);
        // The cell is padded with a blank on both sides, so every case also checks trimming. The
        // caption doubles as the heading, so proposeMapping must map it, with UPC mapping to the
        // EAN field.
        const QByteArray bytes = "Titel;" + caption.toUtf8() + "\nA; " + cell.toUtf8() + " \n";
        const ReadResult result = readProposed(bytes);
        QCOMPARE(result.error, QString());
        QCOMPARE(result.entries.size(), 1);
        QCOMPARE(fieldOf(result.entries[0].entry, caption), value);
    }

    // A row as this program's spreadsheet export writes it, saved as CSV, reads back into the
    // entry it came from.
    void ownExportReadsBack()
    {
        // the fixture's cells are what the export writes for these stored values
        QCOMPARE(exporting::ExportFields::formatValue(u"Bildformat"_s, u"0"_s),
                 u"4:3 Fullscreen"_s);
        QCOMPARE(exporting::ExportFields::formatValue(u"Medienanzahl"_s, u"2"_s),
                 u"2 Datenträger"_s);
        QCOMPARE(exporting::ExportFields::formatValue(u"Spieldauer"_s, u"117"_s), u"117 min."_s);
        QCOMPARE(exporting::ExportFields::formatValue(u"Preis"_s, u"12.99"_s), u"12.99€"_s);
        // The heading uses the export's captions. Eingabedatum maps to no field, and the Nummer
        // cell must not reach the entry. The twelve-digit EAN gets its check digit appended, "Sehr
        // gut" is rated 8, and "Kopie (1:1)" must survive despite its colon.
        const QByteArray bytes =
            "Titel;Beschreibung;Spieldauer;FSK;EAN;Region;Preis;Wertung;Eingabedatum;Medientyp;"
            "Mastering;Bildformat;Bildtyp;Medienanzahl;Nummer;Verliehen;Verliehen an;"
            "Verleihdatum;Verleihkommentar\n"
            "Alien;Im All;117 min.;o. A.;400638133393;1;12.99€;Sehr gut;01.02.2024;DVD-5;"
            "Kopie (1:1);4:3 Fullscreen;NTSC;2 Datenträger;7;Ja;Jörg;05.03.2024;mit Hülle\n";
        const ReadResult result = readProposed(bytes);
        QCOMPARE(result.error, QString());
        QCOMPARE(result.entries.size(), 1);
        const entry::MovieEntry& e = result.entries[0].entry;
        QCOMPARE(e.titel, u"Alien"_s);
        QCOMPARE(e.beschreibung, u"Im All"_s);
        QCOMPARE(e.laufzeit, u"117"_s);
        QCOMPARE(e.fsk, u"o. A."_s);
        QCOMPARE(e.ean, u"4006381333931"_s);
        QCOMPARE(e.region, u"1"_s);
        QCOMPARE(e.preis, u"12.99"_s);
        QCOMPARE(e.wertung, 8);
        QCOMPARE(e.dvdtyp, u"DVD-5"_s);
        QCOMPARE(e.mastering, u"Kopie (1:1)"_s);
        QCOMPARE(e.bildformat, 0);
        QCOMPARE(e.bildtyp, 1);
        QCOMPARE(e.medienanzahl, u"02"_s);
        QCOMPARE(e.nummer, QString()); // the import gives its own number
        QVERIFY(result.entries[0].loan);
        // The date parsed, so dateText stays empty; the loan is compared with borrower, date and
        // remark.
        QCOMPARE(*result.entries[0].loan,
                 (ImportedLoan{u"Jörg"_s, QDate(2024, 3, 5), u"mit Hülle"_s}));
    }

    void byteOrderMarkIsNoPartOfTheHeading()
    {
        // The three leading bytes are a UTF-8 byte order mark. They must be dropped before the
        // headings are matched, or the first heading would not map and the title would stay empty.
        const QByteArray bytes = "\xEF\xBB\xBFTitel;Genre\nK\xC3\xA4se;Drama\n";
        const ReadResult result = readProposed(bytes);
        QCOMPARE(result.error, QString());
        QCOMPARE(result.entries.size(), 1);
        QCOMPARE(result.entries[0].entry.titel, QStringLiteral("Käse"));
        QCOMPARE(result.entries[0].entry.genre, QStringLiteral("Drama"));
    }

    void secondColumnOfTheSameMeaningIsLeftOut()
    {
        // When two headings propose the same field, the first column wins and the later one gets
        // an empty caption.
        QCOMPARE(Csv::proposeMapping({QStringLiteral("Title"), QStringLiteral("Titel")}),
                 (QStringList{QStringLiteral("Titel"), QString()}));
    }

    void codedFieldsAcceptNumbersAndTexts()
    {
        // Comma separated. Row A gives the coded fields as texts, row B as numbers, and row C
        // leaves every one of them empty.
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
        // 0 media is below the counter, so B falls back to the default "01", just like an empty
        // cell.
        QCOMPARE(b.medienanzahl, QStringLiteral("01"));
        QCOMPARE(b.region, QStringLiteral("5"));
        // empty cells leave the form's defaults
        QCOMPARE(result.entries[2].entry.bildformat, 1);
        QCOMPARE(result.entries[2].entry.medienanzahl, QStringLiteral("01"));
    }

    void quotingRules()
    {
        // CRLF line ends, a blank line between records, a quoted comma, a doubled quote, a quoted
        // CRLF, an empty quoted cell, and a last line without a line end.
        const QByteArray bytes = "Titel,Kommentar\r\n"
                                 "\"a,b\",\"x\"\"y\"\r\n"
                                 "\r\n"
                                 "\"Zeile\r\nzwei\",\"\"\r\n"
                                 "kurz";
        const Csv::Table table = Csv::parse(bytes, Csv::detectFormat(bytes));
        QCOMPARE(table.error, QString());
        // Four data lines give three rows, because the blank line is skipped.
        QCOMPARE(table.rows.size(), 3);
        QCOMPARE(table.rows[0], (QStringList{QStringLiteral("a,b"), QStringLiteral("x\"y")}));
        // The quoted CRLF comes back as a single "\n".
        QCOMPARE(table.rows[1], (QStringList{QStringLiteral("Zeile\nzwei"), QString()}));
        // A short row is not padded to the heading's width.
        QCOMPARE(table.rows[2], QStringList{QStringLiteral("kurz")});
    }

    void badInputIsRefused_data()
    {
        // Every row must give this error and no entries.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("Die CSV-Datei ist leer.");
        QTest::newRow("blank lines only")
            << QByteArray("\r\n\n") << QStringLiteral("Die CSV-Datei ist leer.");
        const QString noHeading = QStringLiteral("Die CSV-Datei hat keine Überschriftenzeile: "
                                                 "keine Spalte lässt sich einem Feld zuordnen.");
        // The first line maps to no field at all, so it is taken for data and refused instead of
        // being used as a heading.
        QTest::newRow("data where the heading belongs")
            << QByteArray("Das Boot,Petersen,1981\nAlien,Scott,1979\n") << noHeading;
        const QString tooLong = QStringLiteral("Die CSV-Datei enthält ein zu langes Feld oder eine "
                                               "zu lange Zeile und wird nicht gelesen.");
        // A single cell ten characters over kMaxFieldChars.
        QTest::newRow("huge field")
            << QByteArray("Titel\n") + QByteArray(Csv::kMaxFieldChars + 10, 'x') << tooLong;
        // Each "a\n" adds two characters inside the open quote, so kMaxRecordChars / 2 + 10
        // repeats pass the record limit by about 20 characters. The length limit must stop reading
        // before the unclosed quote is reported.
        QTest::newRow("endless quote")
            << QByteArray("Titel\n\"") + QByteArray("a\n").repeated(Csv::kMaxRecordChars / 2 + 10)
            << tooLong;
        // narrow rows of empty fields would otherwise cost far more than the file's size
        QTest::newRow("too many fields")
            << QByteArray("Titel") + QByteArray(",").repeated(99) + "\n" +
                   (QByteArray(",").repeated(99) + "\n").repeated(Csv::kMaxCells / 100)
            << QStringLiteral("Die CSV-Datei ist zu groß und wird nicht gelesen.");
        // an open quote would take every row after it into one field
        const auto unclosed = [](int line) {
            return u"Die CSV-Datei ist fehlerhaft: das Anführungszeichen in Zeile %1 wird nicht "
                   u"geschlossen."_s.arg(line);
        };
        QTest::newRow("quote open to the end")
            << QByteArray("Titel,Kommentar\nAlien,\"offen\nBrazil,x\nHeat,y\n") << unclosed(2);
        QTest::newRow("quote opened after a quoted line break")
            << QByteArray("Titel,Kommentar\r\n\"Zeile\r\nzwei\",x\r\n\r\nB,\"offen") << unclosed(5);
        QTest::newRow("quote opened after old Mac line ends")
            << QByteArray("Titel\rAlien\r\"Brazil\r") << unclosed(3);
        QTest::newRow("lone quote in the last line")
            << QByteArray("Titel\nAlien\n\"") << unclosed(3);
        // kMaxColumns + 1 commas give kMaxColumns + 2 columns.
        QTest::newRow("too many columns")
            << QByteArray("Titel") + QByteArray(",").repeated(Csv::kMaxColumns + 1)
            << QStringLiteral("Die CSV-Datei hat zu viele Spalten und wird nicht gelesen.");
    }
    void badInputIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        // Errors from parse and from readEntries must both arrive in ReadResult.error, with the
        // entries left empty.
        const ReadResult result = readProposed(bytes);
        QCOMPARE(result.error, message);
        QVERIFY(result.entries.isEmpty());
    }
};

// QTEST_GUILESS_MAIN creates main with a QCoreApplication. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestCsvReader)
#include "tst_csvReader.moc"
