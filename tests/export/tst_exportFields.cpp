/*
 * Checks the export field tables and the profile files. It covers the caption list in both of its
 * orders, the mapping from caption to column, the formatting of values per caption, and profile
 * files as they are written, read, listed and applied in a temporary folder. Captions and
 * formatted texts are compared literally, so any change to a table entry shows up here. The
 * profile test runs as one sequence on one folder, so each later step depends on the files the
 * earlier steps left.
 */
#include "export/ExportFields.h"
#include "export/ExportProfile.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace EF = korvel::exporting::ExportFields;
namespace EP = korvel::exporting::ExportProfile;

class TestExportFields : public QObject
{
    Q_OBJECT

  private slots:
    void captionLists()
    {
        // Both orders hold 31 captions. The order after a profile differs only in where some
        // captions stand.
        QCOMPARE(EF::captions().size(), 31);
        QCOMPARE(EF::captions().mid(0, 4),
                 (QStringList{u"Titel"_s, u"Darsteller"_s, u"Regie"_s, u"Beschreibung"_s}));
        QCOMPARE(EF::captions().last(), QStringLiteral("Verleihkommentar"));
        // In the order after a profile, Beschreibung comes before Regie and Musik follows
        // directly, unlike captions(), where Regie is third.
        QCOMPARE(
            EF::captionsAfterProfile().mid(0, 5),
            (QStringList{u"Titel"_s, u"Darsteller"_s, u"Beschreibung"_s, u"Regie"_s, u"Musik"_s}));
        QCOMPARE(EF::captionsAfterProfile().size(), 31);
    }

    // Mapped captions give their column name. Any other caption comes back unchanged.
    void columns_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("column");
        QTest::newRow("Titel as it is") << "Titel"
                                        << "Titel";
        QTest::newRow("Spieldauer") << "Spieldauer"
                                    << "laufzeit";
        QTest::newRow("Drehbuch") << "Drehbuch"
                                  << "buch";
        QTest::newRow("Kostüme") << "Kostüme"
                                 << "kostueme";
        QTest::newRow("Effekte") << "Effekte"
                                 << "visuelle_effekte";
        QTest::newRow("Medientyp") << "Medientyp"
                                   << "dvdtyp";
        QTest::newRow("Nummer") << "Nummer"
                                << "visiblenr";
        QTest::newRow("Verliehen an") << "Verliehen an"
                                      << "verliehen_an";
        QTest::newRow("Verleihdatum") << "Verleihdatum"
                                      << "verliehen_datum";
        QTest::newRow("Verleihkommentar") << "Verleihkommentar"
                                          << "verliehen_kommentar";
        // Beschreibung and Cover have no column of their own, so column() returns the caption
        // itself.
        QTest::newRow("Beschreibung unmapped") << "Beschreibung"
                                               << "Beschreibung";
        QTest::newRow("Cover unmapped") << "Cover"
                                        << "Cover";
        // The lookup is case sensitive: "spieldauer" does not match Spieldauer, so it is not
        // turned into "laufzeit".
        QTest::newRow("comparison is exact") << "spieldauer"
                                             << "spieldauer";
    }
    void columns()
    {
        QFETCH(QString, caption);
        QFETCH(QString, column);
        QCOMPARE(EF::column(caption), column);
    }

    // Each row gives a caption, the raw stored text and the text the export must write for it.
    void formatting_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        // A count gets its unit appended. An empty text stays empty and does not become the unit
        // alone.
        QTest::newRow("Medienanzahl") << "Medienanzahl"
                                      << "2"
                                      << "2 Datenträger";
        QTest::newRow("Medienanzahl empty") << "Medienanzahl"
                                            << ""
                                            << "";
        // Code-list captions turn an integer into its list entry. A text that is already the
        // entry's wording passes through.
        QTest::newRow("Medientyp 1") << "Medientyp"
                                     << "1"
                                     << "DVD-9";
        QTest::newRow("Medientyp as text") << "Medientyp"
                                           << "DVD-5"
                                           << "DVD-5";
        QTest::newRow("Mastering 3") << "Mastering"
                                     << "3"
                                     << "Eigene Aufnahme";
        QTest::newRow("Bildtyp 1") << "Bildtyp"
                                   << "1"
                                   << "NTSC";
        // A leading blank and a plus sign still parse as the integer 0, which selects the first
        // entry. The trailing-blank row below is refused instead.
        QTest::newRow("Bildtyp with blank and sign") << "Bildtyp"
                                                     << " +0"
                                                     << "PAL";
        QTest::newRow("Bildformat 1") << "Bildformat"
                                      << "1"
                                      << "16:9 Widescreen";
        QTest::newRow("Bildformat 0") << "Bildformat"
                                      << "0"
                                      << "4:3 Fullscreen";
        QTest::newRow("Bildformat not a number") << "Bildformat"
                                                 << "breit"
                                                 << "breit";
        // The value 2 lies past the two entries of this list, so it is written as given rather
        // than mapped.
        QTest::newRow("Bildformat outside the list") << "Bildformat"
                                                     << "2"
                                                     << "2";
        QTest::newRow("Preis") << "Preis"
                               << "12.5"
                               << "12.5€";
        QTest::newRow("Preis empty") << "Preis"
                                     << ""
                                     << "";
        QTest::newRow("Wertung 0") << "Wertung"
                                   << "0"
                                   << "keine Wertung";
        QTest::newRow("Wertung 10") << "Wertung"
                                    << "10"
                                    << "Spitzenklasse";
        // A negative rating has no list entry and stays as typed.
        QTest::newRow("Wertung negative") << "Wertung"
                                          << "-1"
                                          << "-1";
        QTest::newRow("Wertung empty") << "Wertung"
                                       << ""
                                       << "";
        QTest::newRow("Spieldauer") << "Spieldauer"
                                    << "95"
                                    << "95 min.";
        QTest::newRow("Spieldauer empty") << "Spieldauer"
                                          << ""
                                          << "";
        QTest::newRow("FSK empty stays empty") << "FSK"
                                               << ""
                                               << "";
        // "2 " is not read as an integer, so no unit is added, unlike "2" above.
        QTest::newRow("trailing blank is no integer") << "Medienanzahl"
                                                      << "2 "
                                                      << "2 ";
        // A caption without formatting rules returns its text untouched, even when that text is a
        // number.
        QTest::newRow("Titel unchanged") << "Titel"
                                         << "7"
                                         << "7";
    }
    void formatting()
    {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(EF::formatValue(caption, text), written);
    }

    void profiles()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"Excel-Profile"_s);
        // names() on a folder that does not exist yet gives an empty list rather than failing.
        QVERIFY(EP::names(folder).isEmpty());
        QVERIFY(QDir().mkpath(folder));
        const QString path = EP::fileName(folder, u"Meine Liste"_s);
        QVERIFY(EP::write(path, {u"Titel"_s, u"Kostüme"_s, u"Preis"_s}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file holds one caption per line with CRLF endings, and ü is stored as the single
        // byte shown.
        QCOMPARE(f.readAll(), QByteArray("Titel\r\nKost\xFCme\r\nPreis\r\n"));
        f.close();
        QCOMPARE(EP::read(path), (QStringList{u"Titel"_s, u"Kostüme"_s, u"Preis"_s}));

        // read trimmed, empty lines skipped
        QVERIFY(f.open(QIODevice::WriteOnly));
        // CRLF and bare LF endings are mixed here. read() keeps the lower-case and unknown
        // captions, so it does not check them against the caption list.
        f.write("  Titel \r\n\r\n\t\r\nregie\nUnbekannt\r\n");
        f.close();
        QCOMPARE(EP::read(path), (QStringList{u"Titel"_s, u"regie"_s, u"Unbekannt"_s}));
        // The dot in "a.b" stays part of the name, so names() strips only the profile file's own
        // ending.
        QVERIFY(EP::write(EP::fileName(folder, u"a.b"_s), {u"Titel"_s}));
        QStringList names = EP::names(folder);
        names.sort();
        QCOMPARE(names, (QStringList{u"Meine Liste"_s, u"a.b"_s}));
        // a FIFO would stall the dialog once chosen: it is not offered, nor read
        QVERIFY(testsupport::makeFifo(EP::fileName(folder, u"Rohr"_s)));
        names = EP::names(folder);
        names.sort();
        QCOMPARE(names, (QStringList{u"Meine Liste"_s, u"a.b"_s}));
        // A FIFO, a missing file and a folder all make read() return no value rather than a list.
        QVERIFY(!EP::read(EP::fileName(folder, u"Rohr"_s)));
        QVERIFY(!EP::read(EP::fileName(folder, u"fehlt"_s)));
        QVERIFY(!EP::read(folder));
    }

    void applyingAProfile()
    {
        // used keeps the profile exactly as given, with its duplicate and unknown captions.
        // available loses Titel and also Regie, although the profile says "regie". 31 captions
        // minus those two leaves 29; Unbekannt removes nothing, and the second Titel removes
        // nothing more.
        const auto lists = EP::apply({u"regie"_s, u"Titel"_s, u"Unbekannt"_s, u"Titel"_s});
        QCOMPARE(lists.used, (QStringList{u"regie"_s, u"Titel"_s, u"Unbekannt"_s, u"Titel"_s}));
        QCOMPARE(lists.available.size(), 29);
        QVERIFY(!lists.available.contains(u"Regie"_s));
        QVERIFY(!lists.available.contains(u"Titel"_s));
        // available keeps the order after a profile: Titel, Darsteller, Beschreibung, Regie, Musik
        // without Titel and Regie starts Darsteller, Beschreibung, Musik.
        QCOMPARE(lists.available.mid(0, 3),
                 (QStringList{u"Darsteller"_s, u"Beschreibung"_s, u"Musik"_s}));
    }
};

// The export field code is tested without widgets, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestExportFields)
#include "tst_exportFields.moc"
