/*
 * Checks the static helpers of entry::ColumnVocabulary without any window or catalog. They map
 * column captions to database field names, find a caption's position among the shown columns, turn
 * a stored value into a list cell, apply the overview correction alone and choose each column's
 * alignment. Each helper has a data function whose rows pair an input with the expected result,
 * and the test function of the same name fetches those columns and compares one call per row.
 */
#include "entry/ColumnVocabulary.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using namespace korvel;

class TestColumnVocabulary : public QObject
{
    Q_OBJECT

  private slots:
    void dbFieldNames_data();
    void dbFieldNames();
    void fieldPos_data();
    void fieldPos();
    void listCells_data();
    void listCells();
    void correctOverviewAlone_data();
    void correctOverviewAlone();
    void alignment_data();
    void alignment();
};

// Captions map to field names by exact comparison: a known caption becomes its column name, and a
// caption in other case or an unknown one comes back unchanged.
void TestColumnVocabulary::dbFieldNames_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("field");
    QTest::newRow("Titel unchanged") << "Titel"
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
    QTest::newRow("Inhaltsangabe") << "Inhaltsangabe"
                                   << "beschreibung";
    // Lower-case spieldauer is not matched, so it is returned as it stands.
    QTest::newRow("comparison is exact") << "spieldauer"
                                         << "spieldauer";
    QTest::newRow("unknown unchanged") << "Irgendwas"
                                       << "Irgendwas";
}

void TestColumnVocabulary::dbFieldNames()
{
    QFETCH(QString, caption);
    QFETCH(QString, field);
    QCOMPARE(entry::ColumnVocabulary::getdbfieldname(caption), field);
}

// getfieldpos returns the index of the first shown caption equal to the given one regardless of
// case, or -1 if none matches.
void TestColumnVocabulary::fieldPos_data()
{
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pos");
    const QStringList design{u"Titel"_s, u"Darsteller"_s, u"Regie"_s, u"Musik"_s,
                             u"Genre"_s, u"Spieldauer"_s, u"Nummer"_s};
    QTest::newRow("first") << design << "Titel" << 0;
    QTest::newRow("last") << design << "Nummer" << 6;
    QTest::newRow("any case") << design << "nUMMER" << 6;
    // Case folding also covers the umlaut, so KOSTÜME finds Kostüme.
    QTest::newRow("umlaut any case") << QStringList{u"Titel"_s, u"Kostüme"_s} << "KOSTÜME" << 1;
    QTest::newRow("missing") << design << "Preis" << -1;
    QTest::newRow("key column is not a shown column") << design << "keine" << -1;
    // With a repeated caption, the first index, 0, is returned.
    QTest::newRow("first of two") << QStringList{u"Genre"_s, u"Titel"_s, u"Genre"_s} << "Genre"
                                  << 0;
    QTest::newRow("no columns") << QStringList{} << "Titel" << -1;
}

void TestColumnVocabulary::fieldPos()
{
    QFETCH(QStringList, shown);
    QFETCH(QString, caption);
    QFETCH(int, pos);
    QCOMPARE(entry::ColumnVocabulary::getfieldpos(shown, caption), pos);
}

// listCell formats a stored value for the movie list by caption; an empty field string stands for
// a NULL value.
void TestColumnVocabulary::listCells_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("cell");
    // A price always gets two rounded decimals, a point and a trailing euro sign: 3.456 gives
    // 3.46, 12.5 gives 12.50, and an empty price gives 0.00 €.
    QTest::newRow("Preis NULL") << "Preis"
                                << ""
                                << "0.00 €";
    QTest::newRow("Preis 7") << "Preis"
                             << "7"
                             << "7.00 €";
    QTest::newRow("Preis 3.456") << "Preis"
                                 << "3.456"
                                 << "3.46 €";
    QTest::newRow("Preis 12.5") << "Preis"
                                << "12.5"
                                << "12.50 €";
    // Large prices get no thousands separator.
    QTest::newRow("Preis large, no separator") << "Preis"
                                               << "1234567.891"
                                               << "1234567.89 €";
    // A running time gets min. appended; an empty one stays empty.
    QTest::newRow("Spieldauer 95") << "Spieldauer"
                                   << "95"
                                   << "95 min.";
    QTest::newRow("Spieldauer empty") << "Spieldauer"
                                      << ""
                                      << "";
    // Ratings 0 and empty both read keine Wertung; 7 and 10 map to their words, and 11, outside
    // the list, is shown as the number.
    QTest::newRow("Wertung NULL") << "Wertung"
                                  << ""
                                  << "keine Wertung";
    QTest::newRow("Wertung 0") << "Wertung"
                               << "0"
                               << "keine Wertung";
    QTest::newRow("Wertung 7") << "Wertung"
                               << "7"
                               << "Gut";
    QTest::newRow("Wertung 10") << "Wertung"
                                << "10"
                                << "Spitzenklasse";
    QTest::newRow("Wertung outside list") << "Wertung"
                                          << "11"
                                          << "11";
    // Bildformat 0 and 1 map to their names; a text, or a value with no item, stays as stored.
    QTest::newRow("Bildformat 1") << "Bildformat"
                                  << "1"
                                  << "16:9 Widescreen";
    QTest::newRow("Bildformat 0") << "Bildformat"
                                  << "0"
                                  << "4:3 Fullscreen";
    QTest::newRow("Bildformat text") << "Bildformat"
                                     << "breit"
                                     << "breit";
    QTest::newRow("Bildformat 2 no item") << "Bildformat"
                                          << "2"
                                          << "2";
    QTest::newRow("Bildtyp 0") << "Bildtyp"
                               << "0"
                               << "PAL";
    // The leading blank and plus sign are accepted when the number is read, so +1 still maps to
    // NTSC.
    QTest::newRow("Bildtyp 1 with blank and sign") << "Bildtyp"
                                                   << " +1"
                                                   << "NTSC";
    QTest::newRow("Bildtyp empty") << "Bildtyp"
                                   << ""
                                   << "";
    // A media count gets Datenträger appended unless it is empty.
    QTest::newRow("Medienanzahl 2") << "Medienanzahl"
                                    << "2"
                                    << "2 Datenträger";
    QTest::newRow("Medienanzahl empty") << "Medienanzahl"
                                        << ""
                                        << "";
    // An empty FSK shows 0, while the other empty fields stay empty.
    QTest::newRow("FSK empty") << "FSK"
                               << ""
                               << "0";
    QTest::newRow("FSK 16") << "FSK"
                            << "16"
                            << "16";
    QTest::newRow("Medientyp as stored") << "Medientyp"
                                         << "DVD-9"
                                         << "DVD-9";
    // The comment text passes through, tags included.
    QTest::newRow("Kommentar with tags") << "Kommentar"
                                         << "<b>x</b>"
                                         << "<b>x</b>";
    QTest::newRow("Nummer") << "Nummer"
                            << "12"
                            << "12";
    QTest::newRow("Titel") << "Titel"
                           << "Matrix"
                           << "Matrix";
}

void TestColumnVocabulary::listCells()
{
    QFETCH(QString, caption);
    QFETCH(QString, field);
    QFETCH(QString, cell);
    QCOMPARE(entry::ColumnVocabulary::listCell(caption, field), cell);
}

void TestColumnVocabulary::correctOverviewAlone_data()
{
    // correct_overview without the list's own rules, as printing and export start from it
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("shown");
    // Running time, rating and price stay raw here, so their unit and word rules belong to
    // listCell alone, while the Bildformat name already appears at this stage.
    QTest::newRow("Spieldauer untouched") << "Spieldauer"
                                          << "95"
                                          << "95";
    QTest::newRow("Wertung untouched") << "Wertung"
                                       << "7"
                                       << "7";
    QTest::newRow("Preis untouched") << "Preis"
                                     << "7"
                                     << "7";
    QTest::newRow("Bildformat") << "Bildformat"
                                << "1"
                                << "16:9 Widescreen";
    // A media count with trailing text is left untouched.
    QTest::newRow("Medienanzahl with trailing text") << "Medienanzahl"
                                                     << "2 x"
                                                     << "2 x";
}

void TestColumnVocabulary::correctOverviewAlone()
{
    QFETCH(QString, caption);
    QFETCH(QString, cell);
    QFETCH(QString, shown);
    QCOMPARE(entry::ColumnVocabulary::correctOverview(caption, cell), shown);
}

// columnAlignment chooses the alignment of a shown column from its caption and its index.
void TestColumnVocabulary::alignment_data()
{
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("alignment");
    const int left = Qt::AlignLeft, centre = Qt::AlignHCenter, right = Qt::AlignRight;
    const QStringList design{u"Titel"_s, u"Darsteller"_s, u"Regie"_s, u"Musik"_s,
                             u"Genre"_s, u"Spieldauer"_s, u"Nummer"_s};
    // Titel is left, Spieldauer centred, and Nummer right only as the last column; elsewhere
    // Nummer is left.
    QTest::newRow("design Titel") << design << 0 << left;
    QTest::newRow("design Spieldauer centred") << design << 5 << centre;
    QTest::newRow("design Nummer last, right") << design << 6 << right;
    // Preis is centred in the middle but left as the first column, while a Nummer that is the only
    // column is both first and last and is right-aligned.
    QTest::newRow("Preis first, left")
        << QStringList{u"Preis"_s, u"Titel"_s, u"Nummer"_s} << 0 << left;
    QTest::newRow("Preis in the middle, centred")
        << QStringList{u"Titel"_s, u"Preis"_s, u"Nummer"_s} << 1 << centre;
    // Wertung stays left even as the last column.
    QTest::newRow("Wertung last, left") << QStringList{u"Titel"_s, u"Wertung"_s} << 1 << left;
    QTest::newRow("Nummer not last, left")
        << QStringList{u"Nummer"_s, u"Titel"_s, u"FSK"_s} << 0 << left;
    QTest::newRow("Nummer in the middle, left")
        << QStringList{u"Titel"_s, u"Nummer"_s, u"Genre"_s} << 1 << left;
    QTest::newRow("only column Nummer, right") << QStringList{u"Nummer"_s} << 0 << right;
    // This row compares only index 4, Bildtyp, which is centred.
    QTest::newRow("every centred caption")
        << QStringList{u"Titel"_s, u"Medienanzahl"_s, u"Medientyp"_s,  u"Mastering"_s, u"Bildtyp"_s,
                       u"FSK"_s,   u"Region"_s,       u"Bildformat"_s, u"Titel"_s}
        << 4 << centre;
}

void TestColumnVocabulary::alignment()
{
    QFETCH(QStringList, shown);
    QFETCH(int, index);
    QFETCH(int, alignment);
    // Cast to int so the returned Qt::Alignment compares with the int data column.
    QCOMPARE(int(entry::ColumnVocabulary::columnAlignment(shown, index)), alignment);
}

// QTEST_GUILESS_MAIN is enough because no widget is created.
QTEST_GUILESS_MAIN(TestColumnVocabulary)
#include "tst_columnvocabulary.moc"
