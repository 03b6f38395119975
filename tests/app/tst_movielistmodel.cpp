/*
 * Tests MovieListModel, the table model behind the movie list, along with the pop-up menu state
 * for a selection. Models are filled from temporary catalogs through fill, which runs the model's
 * query, formats each shown cell, collects visible numbers and sets the status text. Later calls
 * sort by column click, narrow with showOnly, apply loans, rebuild one row or remove rows. Model
 * column 0 holds the hidden entry key, so shown column n is model column n + 1, and the helpers
 * read shown cells by shown index. QAbstractItemModelTester checks indices and signals wherever it
 * is attached.
 */
#include "app/ListMenu.h"
#include "app/MovieListModel.h"
#include "store/EntryNumbers.h"
#include "store/StoreError.h"

#include "support/TempCatalog.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QColor>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace korvel;
using app::MovieListModel;
using testsupport::TempCatalog;

namespace {
using Columns = QList<MovieListModel::Column>;

// Cells of one shown column for every row currently shown, from top to bottom.
QStringList column(const MovieListModel& m, int shownColumn)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.cell(r, shownColumn);
    return out;
}

// Background of a row, read from model column 1, the first shown column.
QColor background(const MovieListModel& m, int row)
{
    return m.data(m.index(row, 1), Qt::BackgroundRole).value<QBrush>().color();
}

// Only the horizontal part of a model column's alignment in row 0.
int alignment(const MovieListModel& m, int column)
{
    return m.data(m.index(0, column), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask;
}

// Five entries whose titles sort Alien, Ärger, Brazil, Casablanca, Dune.
void insertFive(TempCatalog& cat)
{
    // Keys and visible numbers are inserted out of order as (3,30), (1,10), (5,50), (2,20),
    // (4,40), so tests can tell row, key and number apart. Brazil has an empty running time, while
    // Dune and Ärger have none. In the list, Ärger sorts between Alien and Brazil.
    cat.insertEntry(
        3, 30,
        {{u"titel"_s, u"Casablanca"_s}, {u"genre"_s, u"Drama"_s}, {u"laufzeit"_s, u"102"_s}});
    cat.insertEntry(1, 10,
                    {{u"titel"_s, u"Brazil"_s}, {u"genre"_s, u"Satire"_s}, {u"laufzeit"_s, u""_s}});
    cat.insertEntry(
        5, 50, {{u"titel"_s, u"Alien"_s}, {u"genre"_s, u"Horror"_s}, {u"laufzeit"_s, u"117"_s}});
    cat.insertEntry(2, 20, {{u"titel"_s, u"Dune"_s}, {u"genre"_s, u"Drama"_s}});
    cat.insertEntry(4, 40, {{u"titel"_s, u"Ärger"_s}, {u"genre"_s, u"Komödie"_s}});
}
} // namespace

class TestMovieListModel : public QObject
{
    Q_OBJECT

  private slots:
    // The list's pop-up menu: "Verleihen" for an entry at home, "Retourniert" for a lent one.
    void listMenuFollowsTheSelection_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("lent");
        QTest::addColumn<QList<bool>>("enabled"); // edit, remove, loans, lend, give back
        QTest::newRow("nothing selected")
            << false << false << QList<bool>{false, false, false, false, false};
        QTest::newRow("entry at home")
            << true << false << QList<bool>{true, true, true, true, false};
        QTest::newRow("lent entry") << true << true << QList<bool>{true, true, true, false, true};
    }
    // A selection enables edit, remove and loans, and exactly one of lend or give back, depending
    // on whether the entry is lent.
    void listMenuFollowsTheSelection()
    {
        QFETCH(bool, selected);
        QFETCH(bool, lent);
        QFETCH(QList<bool>, enabled);
        const korvel::app::ListMenuState s =
            korvel::app::ListMenuState::forSelection(selected, lent);
        QCOMPARE((QList<bool>{s.edit, s.remove, s.loans, s.lend, s.giveBack}), enabled);
    }

    void designLayout();
    void emptyCatalog();
    void fillInQueryOrder();
    void fillFormatsCells();
    void fillCollectsVisibleNumbers();
    void missingColumnEndsFill();
    void rowColours();
    void loanChangesCellsAndColours();
    void alignmentRules();
    void clickSortsGenreTwice();
    void clickFromDesignClause();
    void rebuildOneRow();
    void totalMoviesCount();
    void removeAndNarrow();
};

// Without setColumns the model has the design layout: a zero-width key column headed keines plus
// seven captions, eight model columns in all. Widths are indexed by model column, 250 for Titel
// and 60 for Nummer. Before any fill, the status reports 0 films.
void TestMovieListModel::designLayout()
{
    MovieListModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(m.columnCount(), 8);
    QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("keines"));
    QCOMPARE(m.shownCaptions(), (QStringList{u"Titel"_s, u"Darsteller"_s, u"Regie"_s, u"Musik"_s,
                                             u"Genre"_s, u"Spieldauer"_s, u"Nummer"_s}));
    QCOMPARE(m.columnWidth(0), 0);
    QCOMPARE(m.columnWidth(1), 250);
    QCOMPARE(m.columnWidth(7), 60);
    QCOMPARE(m.statusText(), QStringLiteral("Datenbank: 0 Filme vorhanden"));

    // Custom columns rename the key header to keine. getfieldpos ignores case and counts shown
    // columns from 0, returning -1 for the key header's caption.
    m.setColumns({{u"Titel"_s, 120}, {u"Preis"_s, 70}});
    QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("keine"));
    QCOMPARE(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Preis"));
    QCOMPARE(m.getfieldpos(QStringLiteral("preis")), 1);
    QCOMPARE(m.getfieldpos(QStringLiteral("keine")), -1);
    // setColumnWidth takes a model column, so model column 2 is shown column 1, Preis.
    m.setColumnWidth(2, 90);
    QCOMPARE(m.shownColumns().at(1).width, 90);
}

// A fill with a filtered query over an empty catalog yields no rows, emits statusTextChanged once
// with 0 films, and adds no numbers.
void TestMovieListModel::emptyCatalog()
{
    TempCatalog cat;
    MovieListModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    store::EntryNumbers numbers;
    QSignalSpy status(&m, &MovieListModel::statusTextChanged);
    // the design query until the window sets another
    QCOMPARE(m.query().lines(),
             (QStringList{QStringLiteral("select *from haupt"), QStringLiteral("order by titel")}));
    // Only the filter is replaced; select and order stay those of the design query.
    app::ListQuery::Value narrowed = m.query();
    narrowed.filter = QStringLiteral("where nummer = 3");
    m.setQuery(narrowed);
    m.fill(cat.store(), numbers);
    QCOMPARE(m.rowCount(), 0);
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.first().first().toString(), QStringLiteral("Datenbank: 0 Filme vorhanden"));
    QVERIFY(numbers.isEmpty());
    // the shared component is not used for the list
    QCOMPARE(cat.store().haupt().sql(), (QStringList{QStringLiteral("select *from haupt "),
                                                     QStringLiteral("order by titel")}));
    // haupt itself stays closed by the list's fill.
    QVERIFY(!cat.store().haupt().isOpen());
}

// Rows follow the query's title order, not insertion or key order. Row 0, Alien, shows key 5 in
// model column 0. keyOfRow and rowOfKey convert between row and key, with -1 for an unknown key.
// Running times gain min., while empty or absent ones stay empty.
void TestMovieListModel::fillInQueryOrder()
{
    TempCatalog cat;
    insertFive(cat);
    MovieListModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    store::EntryNumbers numbers;
    m.fill(cat.store(), numbers);
    QCOMPARE(m.rowCount(), 5);
    QCOMPARE(column(m, 0),
             (QStringList{u"Alien"_s, u"Ärger"_s, u"Brazil"_s, u"Casablanca"_s, u"Dune"_s}));
    QCOMPARE(m.data(m.index(0, 0)).toString(), QStringLiteral("5")); // the key column
    QCOMPARE(m.keyOfRow(1), 4);
    QCOMPARE(m.rowOfKey(2), 4);
    QCOMPARE(m.rowOfKey(99), -1);
    QCOMPARE(column(m, 5), (QStringList{u"117 min."_s, u""_s, u""_s, u"102 min."_s, u""_s}));
    // Shown column 6 is Nummer, the visible number, not the key.
    QCOMPARE(column(m, 6), (QStringList{u"50"_s, u"40"_s, u"10"_s, u"30"_s, u"20"_s}));
    QCOMPARE(m.statusText(), QStringLiteral("Datenbank: 5 Filme vorhanden"));
    QCOMPARE(m.query().select, QStringLiteral("select *from haupt"));
}

// Each column formats its field. Price always has two decimals and the euro sign: 3.456 becomes
// 3.46 and no price reads 0.00 €. A rating of 0 or none reads keine Wertung, and 7 reads Gut.
// Bildformat 1 and 0 map to names, while other text passes through. Bildtyp 1 reads NTSC, an
// absent FSK reads 0, a media count of 2 reads 2 Datenträger, and the entry date is shown as
// day.month.year.
void TestMovieListModel::fillFormatsCells()
{
    TempCatalog cat;
    cat.insertEntry(1, 1,
                    {{u"titel"_s, u"A"_s},
                     {u"bildformat"_s, u"1"_s},
                     {u"bildtyp"_s, u"1"_s},
                     {u"medienanzahl"_s, 2}});
    cat.insertEntry(2, 2,
                    {{u"titel"_s, u"B"_s},
                     {u"preis"_s, 7},
                     {u"wertung"_s, 7},
                     {u"bildformat"_s, u"breit"_s},
                     {u"fsk"_s, u"16"_s},
                     {u"laufzeit"_s, u"95"_s}});
    cat.insertEntry(3, 3,
                    {{u"titel"_s, u"C"_s},
                     {u"preis"_s, 3.456},
                     {u"wertung"_s, 0},
                     {u"bildformat"_s, u"0"_s},
                     {u"eingabedatum"_s, u"2026-12-11 00:00:00"_s}});
    MovieListModel m;
    m.setColumns({{u"Preis"_s, 60},
                  {u"Titel"_s, 100},
                  {u"Wertung"_s, 80},
                  {u"Bildformat"_s, 80},
                  {u"Bildtyp"_s, 50},
                  {u"FSK"_s, 30},
                  {u"Spieldauer"_s, 60},
                  {u"Medienanzahl"_s, 80},
                  {u"Eingabedatum"_s, 80},
                  {u"Nummer"_s, 40}});
    store::EntryNumbers numbers;
    m.fill(cat.store(), numbers);
    QCOMPARE(m.rowCells(0),
             (QStringList{u"0.00 €"_s, u"A"_s, u"keine Wertung"_s, u"16:9 Widescreen"_s, u"NTSC"_s,
                          u"0"_s, u""_s, u"2 Datenträger"_s, u""_s, u"1"_s}));
    QCOMPARE(m.rowCells(1), (QStringList{u"7.00 €"_s, u"B"_s, u"Gut"_s, u"breit"_s, u""_s, u"16"_s,
                                         u"95 min."_s, u""_s, u""_s, u"2"_s}));
    QCOMPARE(m.rowCells(2),
             (QStringList{u"3.46 €"_s, u"C"_s, u"keine Wertung"_s, u"4:3 Fullscreen"_s, u""_s,
                          u"0"_s, u""_s, u""_s, u"11.12.2026"_s, u"3"_s}));
}

// fill adds each visible number to EntryNumbers. An entry without a number adds nothing, the
// duplicate 10 is stored once, and the 99 already present stays, giving the sorted list 10, 20,
// 30, 40, 50, 99. A second fill adds no duplicates, so the size stays 6.
void TestMovieListModel::fillCollectsVisibleNumbers()
{
    TempCatalog cat;
    insertFive(cat);
    // Inserted into haupt with key 6 but no visible number.
    cat.insert(QStringLiteral("haupt"), {{u"nummer"_s, 6}, {u"titel"_s, u"Ohne Nummer"_s}});
    cat.insertEntry(7, 10, {{u"titel"_s, u"Doppelt"_s}});
    store::EntryNumbers numbers;
    numbers.addnumber(99); // kept: a refill only adds
    MovieListModel m;
    m.fill(cat.store(), numbers);
    QCOMPARE(m.rowCount(), 7);
    QCOMPARE(numbers.numbers(), (QList<int>{10, 20, 30, 40, 50, 99}));
    m.fill(cat.store(), numbers);
    QCOMPARE(numbers.size(), 6);
    // Shown column 6 is Nummer; the entry without a visible number shows an empty cell there.
    QCOMPARE(m.cell(m.rowOfKey(6), 6), QString());
}

// A caption no field answers to makes fill throw StoreError. The model is left empty rather than
// keeping the earlier five rows, and haupt is closed again.
void TestMovieListModel::missingColumnEndsFill()
{
    TempCatalog cat;
    insertFive(cat);
    MovieListModel m;
    store::EntryNumbers numbers;
    m.fill(cat.store(), numbers);
    QCOMPARE(m.rowCount(), 5);
    m.setColumns({{u"Titel"_s, 100}, {u"Irgendwas"_s, 50}});
    QVERIFY_THROWS_EXCEPTION(store::StoreError, m.fill(cat.store(), numbers));
    QCOMPARE(m.rowCount(), 0);
    QVERIFY(!cat.store().haupt().isOpen());
}

// Shown rows alternate cream and white, starting with cream. A lent key gets the lent colour
// instead. setLentKeys reports the change in one dataChanged. After narrowing, Brazil keeps its
// lent colour at shown row 0.
void TestMovieListModel::rowColours()
{
    TempCatalog cat;
    insertFive(cat);
    MovieListModel m;
    store::EntryNumbers numbers;
    m.fill(cat.store(), numbers);
    const QColor cream(255, 251, 240), white(255, 255, 255), lent(196, 200, 225);
    QCOMPARE(background(m, 0), cream);
    QCOMPARE(background(m, 1), white);
    QCOMPARE(background(m, 2), cream);
    QCOMPARE(background(m, 3), white); // the fourth row
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    m.setLentKeys({1}); // Brazil, row 2
    QCOMPARE(changed.size(), 1);
    QCOMPARE(background(m, 2), lent);
    QCOMPARE(background(m, 0), cream);
    // narrowed, the colours follow the shown positions
    m.showOnly({2, 3, 4});
    QCOMPARE(background(m, 0), lent);
    QCOMPARE(background(m, 1), white);
    QCOMPARE(background(m, 2), cream);
}

// Lending and returning change the shown loan columns and the colour of the entries' rows,
// also of rows a search hides for now.
void TestMovieListModel::loanChangesCellsAndColours()
{
    // applyLoan takes keys and an optional loan. The loan's name and date fill Verliehen an and
    // Verleihdatum, Verliehen reads Ja, and its third value appears in none of these columns. Key
    // 1 is Brazil, which is hidden, and key 2 is Dune, shown at row 1. Passing nullopt clears name
    // and date and sets Nein.
    TempCatalog cat;
    insertFive(cat);
    MovieListModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    store::EntryNumbers numbers;
    m.setColumns({{QStringLiteral("Titel"), 100},
                  {QStringLiteral("Verliehen an"), 80},
                  {QStringLiteral("Verliehen"), 40},
                  {QStringLiteral("Verleihdatum"), 60}});
    m.fill(cat.store(), numbers); // Alien, Ärger, Brazil, Casablanca, Dune
    m.showOnly({0, 4});           // Brazil (row 2) hidden by a search
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    m.applyLoan({1, 2}, loans::LentSet::Loan{QStringLiteral("Eva"), QStringLiteral("Ostern"),
                                             QStringLiteral("nicht gezeigt")});
    // Both keys are reported in one dataChanged, though only one of them is shown.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(m.rowCells(1), (QStringList{QStringLiteral("Dune"), QStringLiteral("Eva"),
                                         QStringLiteral("Ja"), QStringLiteral("Ostern")}));
    QCOMPARE(background(m, 1), QColor(196, 200, 225));
    QCOMPARE(m.rowCells(0).value(2), QString()); // Alien untouched
    m.showAll();
    QCOMPARE(m.rowCells(2), (QStringList{QStringLiteral("Brazil"), QStringLiteral("Eva"),
                                         QStringLiteral("Ja"), QStringLiteral("Ostern")}));
    QCOMPARE(background(m, 2), QColor(196, 200, 225));

    m.applyLoan({1}, std::nullopt);
    QCOMPARE(m.rowCells(2),
             (QStringList{QStringLiteral("Brazil"), QString(), QStringLiteral("Nein"), QString()}));
    // Returned, Brazil at row 2 gets its stripe colour back, cream.
    QCOMPARE(background(m, 2), QColor(255, 251, 240));
    QCOMPARE(background(m, 4), QColor(196, 200, 225)); // Dune stays lent
}

// Expected horizontal alignment per model column: Spieldauer is centred, Titel left, and Nummer
// right in both its cells and its header.
void TestMovieListModel::alignmentRules()
{
    TempCatalog cat;
    insertFive(cat);
    MovieListModel m;
    store::EntryNumbers numbers;
    m.setColumns({{u"Preis"_s, 60}, {u"Spieldauer"_s, 60}, {u"Titel"_s, 100}, {u"Nummer"_s, 40}});
    m.fill(cat.store(), numbers);
    QCOMPARE(alignment(m, 1), int(Qt::AlignLeft)); // Preis first: left, not centred
    QCOMPARE(alignment(m, 2), int(Qt::AlignHCenter));
    QCOMPARE(alignment(m, 3), int(Qt::AlignLeft));
    QCOMPARE(alignment(m, 4), int(Qt::AlignRight));
    QCOMPARE(m.headerData(4, Qt::Horizontal, Qt::TextAlignmentRole).toInt() &
                 Qt::AlignHorizontal_Mask,
             int(Qt::AlignRight));
}

// Clicking a column that is not the current sort column sorts ascending by it, with titel as
// tie-break. A second click on the same column switches both parts to descending. Each click
// refills, so the rows follow at once, and a click on the key column keeps the query.
void TestMovieListModel::clickSortsGenreTwice()
{
    TempCatalog cat;
    insertFive(cat);
    MovieListModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    store::EntryNumbers numbers;
    app::ListQuery::Value byDirector;
    byDirector.order = QStringLiteral("order by Regie,titel");
    m.setQuery(byDirector);
    m.fill(cat.store(), numbers);
    const int genre = 5; // model column of "Genre"
    m.sortByColumnClick(genre, cat.store(), numbers);
    QCOMPARE(m.query().order, QStringLiteral("order by Genre,titel"));
    QCOMPARE(column(m, 0),
             (QStringList{u"Casablanca"_s, u"Dune"_s, u"Alien"_s, u"Ärger"_s, u"Brazil"_s}));
    m.sortByColumnClick(genre, cat.store(), numbers);
    QCOMPARE(m.query().order, QStringLiteral("order by Genre DESC, titel DESC"));
    QCOMPARE(column(m, 0),
             (QStringList{u"Brazil"_s, u"Ärger"_s, u"Alien"_s, u"Dune"_s, u"Casablanca"_s}));
    // the key column does not sort
    m.sortByColumnClick(0, cat.store(), numbers);
    QCOMPARE(m.query().order, QStringLiteral("order by Genre DESC, titel DESC"));
}

// Starting from the design query, a first click on Genre already gives the descending clause, so
// Satire comes first. A click on Darsteller sorts by trim(Darsteller): the value with leading
// blanks sorts as Zorro, last, and Anna comes first.
void TestMovieListModel::clickFromDesignClause()
{
    TempCatalog cat;
    insertFive(cat);
    MovieListModel m;
    store::EntryNumbers numbers;
    m.fill(cat.store(), numbers);
    m.sortByColumnClick(5, cat.store(), numbers);
    QCOMPARE(m.query().order, QStringLiteral("order by Genre DESC, titel DESC"));
    QCOMPARE(m.cell(0, 4), QStringLiteral("Satire"));
    // Darsteller sorts by its trimmed text
    cat.db().execute(QStringLiteral("update haupt set darsteller = '  Zorro' where nummer = 5"));
    cat.db().execute(QStringLiteral("update haupt set darsteller = 'Anna' where nummer = 3"));
    cat.db().execute(
        QStringLiteral("update haupt set darsteller = 'Bert' where nummer <> 5 and nummer <> 3"));
    m.sortByColumnClick(2, cat.store(), numbers);
    QCOMPARE(m.query().order, QStringLiteral("order by trim(Darsteller),titel"));
    QCOMPARE(m.cell(0, 0), QStringLiteral("Casablanca"));
    QCOMPARE(m.cell(4, 0), QStringLiteral("Alien"));
}

// rebuildRow reads one entry by the row's key and replaces the row's cells in place, emitting one
// dataChanged and leaving haupt's SQL as it was. It returns false and leaves the row unchanged
// when the entry is gone or the row is out of range.
void TestMovieListModel::rebuildOneRow()
{
    TempCatalog cat;
    insertFive(cat);
    MovieListModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    store::EntryNumbers numbers;
    m.fill(cat.store(), numbers);
    const int row = m.rowOfKey(1);
    // Changes title, running time and visible number directly in the database. The doubled quote
    // is SQL escaping for a single apostrophe.
    cat.db().execute(
        QStringLiteral("update haupt set titel = 'Brazil (Director''s Cut)', laufzeit = '142', "
                       "visiblenr = 77 where nummer = 1"));
    auto& haupt = cat.store().haupt();
    const QStringList listQuery = haupt.sql();
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    QVERIFY(m.rebuildRow(row, cat.store()));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(m.cell(row, 0), QStringLiteral("Brazil (Director's Cut)"));
    QCOMPARE(m.cell(row, 5), QStringLiteral("142 min."));
    QCOMPARE(m.cell(row, 6), QStringLiteral("77"));
    QCOMPARE(m.keyOfRow(row), 1);
    QCOMPARE(haupt.sql(), listQuery);
    // an entry deleted meanwhile leaves its row alone
    cat.db().execute(QStringLiteral("delete from haupt where nummer = 1"));
    QVERIFY(!m.rebuildRow(row, cat.store()));
    QCOMPARE(m.cell(row, 6), QStringLiteral("77"));
    QVERIFY(!m.rebuildRow(-1, cat.store()));
}

// totalmoviescount gives nothing while haupt is closed. When haupt is open, it counts every entry
// in the catalog, 5 here, not only the rows of haupt's filter, and it leaves haupt open with its
// SQL and current record unchanged.
void TestMovieListModel::totalMoviesCount()
{
    TempCatalog cat;
    insertFive(cat);
    auto& haupt = cat.store().haupt();
    QVERIFY(!MovieListModel::totalmoviescount(cat.store()));
    haupt.setSql({QStringLiteral("select *from haupt where nummer = 3")});
    haupt.open();
    QCOMPARE(MovieListModel::totalmoviescount(cat.store()),
             std::optional<QString>(QStringLiteral("Datenbank: 5 Filme vorhanden")));
    QVERIFY(haupt.isOpen());
    QCOMPARE(haupt.sql(), QStringList{QStringLiteral("select *from haupt where nummer = 3")});
    QCOMPARE(haupt.text(QStringLiteral("titel")), QStringLiteral("Casablanca"));
}

// showOnly takes full-list indices in the order given, dropping repeats and out-of-range ones, and
// allRowIndex maps a shown row back. removeKeys deletes by key from both the shown list and the
// full list, ignoring unknown keys.
void TestMovieListModel::removeAndNarrow()
{
    TempCatalog cat;
    insertFive(cat);
    MovieListModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    store::EntryNumbers numbers;
    m.fill(cat.store(), numbers);

    // narrowing shows a subset in the given order, each row once
    m.showOnly({4, 0, 2, 4, 99});
    QVERIFY(m.isNarrowed());
    QCOMPARE(column(m, 0), (QStringList{u"Dune"_s, u"Alien"_s, u"Brazil"_s}));
    QCOMPARE(m.allRowIndex(1), 0);

    // removing shown rows removes them from the full list as well
    m.removeKeys({5, 2}); // Alien and Dune
    QCOMPARE(column(m, 0), QStringList{u"Brazil"_s});
    m.showAll();
    QCOMPARE(column(m, 0), (QStringList{u"Ärger"_s, u"Brazil"_s, u"Casablanca"_s}));
    QCOMPARE(m.allRows().size(), size_t(3));

    // removeRows works on shown rows. Two of three leaves Casablanca, and a range past the end is
    // refused.
    QVERIFY(m.removeRows(0, 2));
    QCOMPARE(column(m, 0), QStringList{u"Casablanca"_s});
    QVERIFY(!m.removeRows(0, 5));
    m.removeKeys({12345});
    QCOMPARE(m.rowCount(), 1);
}

// Only models and values are used, so a core application suffices.
QTEST_GUILESS_MAIN(TestMovieListModel)
#include "tst_movielistmodel.moc"
