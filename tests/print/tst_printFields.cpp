/*
 * Checks the PrintFields caption table through its free functions: how many captions there are and
 * in what order, which column and printed heading each caption maps to, and how a stored value
 * becomes printed text for each caption. The columns and printedText tests are data-driven, so
 * each row is one independent case read back with QFETCH.
 */
#include "print/PrintFields.h"

#include <QTest>

namespace PF = korvel::print::PrintFields;

class TestPrintFields : public QObject
{
    Q_OBJECT

  private slots:
    void captions()
    {
        // Only the size and the two ends are checked, so a reordering inside the list would pass
        // unnoticed.
        QCOMPARE(PF::captions().size(), 27);
        QCOMPARE(PF::captions().first(), QStringLiteral("Bildformat"));
        QCOMPARE(PF::captions().last(), QStringLiteral("Wertung"));
        QVERIFY(PF::isCaption(QStringLiteral("Darsteller Ext")));
        // Column names are not captions: isCaption rejects the column that column() returns for
        // "Titel".
        QVERIFY(!PF::isCaption(QStringLiteral("titel")));
    }

    void columns_data()
    {
        // Rows cover captions whose column is not simply the caption in lower case: a spelled-out
        // umlaut, a renamed field, and "Darsteller Ext" sharing the column and heading of
        // "Darsteller".
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("heading");
        QTest::newRow("Titel") << "Titel"
                               << "titel"
                               << "Titel";
        QTest::newRow("Darsteller Ext") << "Darsteller Ext"
                                        << "darsteller"
                                        << "Darsteller";
        // The hyphen and upper case are dropped in the column but kept in the heading.
        QTest::newRow("DVD-Extras") << "DVD-Extras"
                                    << "dvdextras"
                                    << "DVD-Extras";
        QTest::newRow("Effekte") << "Effekte"
                                 << "visuelle_effekte"
                                 << "Effekte";
        // The ü becomes "ue" in the column name, while the heading keeps it.
        QTest::newRow("Kostüme") << "Kostüme"
                                 << "kostueme"
                                 << "Kostüme";
        QTest::newRow("Inhaltsangabe") << "Inhaltsangabe"
                                       << "beschreibung"
                                       << "Inhaltsangabe";
        QTest::newRow("Nummer") << "Nummer"
                                << "visiblenr"
                                << "Nummer";
        QTest::newRow("Buch") << "Buch"
                              << "buch"
                              << "Buch";
        // An unknown caption passes through unchanged as both column and heading, so a caller
        // never gets an empty name back for it.
        QTest::newRow("unknown stays") << "Cover"
                                       << "Cover"
                                       << "Cover";
    }
    void columns()
    {
        QFETCH(QString, caption);
        QFETCH(QString, column);
        QFETCH(QString, heading);
        QCOMPARE(PF::column(caption), column);
        QCOMPARE(PF::heading(caption), heading);
    }

    void printedText_data()
    {
        // Each row gives a caption, the text as stored and the text expected on paper, and pins
        // the empty, out-of-range and non-numeric cases.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("printed");
        QTest::newRow("Bildformat 0") << "Bildformat"
                                      << "0"
                                      << "4:3";
        QTest::newRow("Bildformat 1") << "Bildformat"
                                      << "1"
                                      << "16:9";
        // An empty Bildformat prints like "1" but an empty Bildtyp prints like "0", so the default
        // for an empty value differs per caption.
        QTest::newRow("Bildformat empty") << "Bildformat"
                                          << ""
                                          << "16:9";
        QTest::newRow("Bildtyp empty") << "Bildtyp"
                                       << ""
                                       << "PAL";
        QTest::newRow("Bildtyp 0") << "Bildtyp"
                                   << "0"
                                   << "PAL";
        QTest::newRow("Bildtyp 1") << "Bildtyp"
                                   << "1"
                                   << "NTSC";
        // Each "(...)" pair is removed with its contents, but the space before it stays, which
        // gives the trailing space after "Robin Wright".
        QTest::newRow("Darsteller roles removed") << "Darsteller"
                                                  << "Tom Hanks (Forrest), Robin Wright (Jenny)"
                                                  << "Tom Hanks , Robin Wright ";
        // An unclosed "(" is dropped on its own and the text after it is kept.
        QTest::newRow("Darsteller open parenthesis alone") << "Darsteller"
                                                           << "Tom Hanks (Forrest"
                                                           << "Tom Hanks Forrest";
        // A lone ")" is left as it is.
        QTest::newRow("Darsteller closing parenthesis kept") << "Darsteller"
                                                             << "a) b"
                                                             << "a) b";
        QTest::newRow("Darsteller Ext keeps roles") << "Darsteller Ext"
                                                    << "Tom Hanks (Forrest)"
                                                    << "Tom Hanks (Forrest)";
        QTest::newRow("Laufzeit") << "Laufzeit"
                                  << "120"
                                  << "120 min.";
        // The " min." suffix is appended even to an empty value, which leaves a leading space.
        QTest::newRow("Laufzeit empty") << "Laufzeit"
                                        << ""
                                        << " min.";
        // A stored 0 is not turned into a word, and an empty value prints as that same "0".
        QTest::newRow("Wertung 0 stays") << "Wertung"
                                         << "0"
                                         << "0";
        QTest::newRow("Wertung empty") << "Wertung"
                                       << ""
                                       << "0";
        QTest::newRow("Wertung 7") << "Wertung"
                                   << "7"
                                   << "Gut";
        QTest::newRow("Wertung 10") << "Wertung"
                                    << "10"
                                    << "Spitzenklasse";
        // A value outside the mapped range, or one that is not a number, is printed as stored
        // rather than dropped.
        QTest::newRow("Wertung outside the list") << "Wertung"
                                                  << "11"
                                                  << "11";
        QTest::newRow("Wertung not a number") << "Wertung"
                                              << "gut"
                                              << "gut";
        // Dvdtyp has no translation, so its numbers print unchanged.
        QTest::newRow("Dvdtyp untranslated") << "Dvdtyp"
                                             << "1"
                                             << "1";
        QTest::newRow("Titel as stored") << "Titel"
                                         << "Zorro (1975)"
                                         << "Zorro (1975)";
    }
    void printedText()
    {
        QFETCH(QString, caption);
        QFETCH(QString, stored);
        QFETCH(QString, printed);
        QCOMPARE(PF::printedText(caption, stored), printed);
    }
};

QTEST_GUILESS_MAIN(TestPrintFields)
#include "tst_printFields.moc"
