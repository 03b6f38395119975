/*
 * Tests ViewSetup, which splits a list of caption/width columns into a Present list and an
 * Available list holding the vocabulary's other columns, and moves rows between them by drop. Each
 * test builds a setup from the vocabulary's design columns. The tests check the opening split, the
 * rules canDrop() and drop() apply, where a dropped row lands, and how changed() and columns()
 * reflect the moves. Across all moves Present and Available together always hold 29 rows.
 */
#include "app/ViewSetup.h"
#include "entry/ColumnVocabulary.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace korvel;
using namespace korvel::app;

namespace {
// Converts the vocabulary's design columns into the caption/width pairs ViewSetup's constructor
// takes.
QList<ListColumn> designColumns()
{
    QList<ListColumn> out;
    for (const auto& c : entry::ColumnVocabulary::designColumns())
        out.append({c.caption, c.width});
    return out;
}
// Shorthands for the two list ids; data rows store them as int.
constexpr auto Present = ViewSetup::List::Present;
constexpr auto Available = ViewSetup::List::Available;
} // namespace

// The two lists of the view setup and the rules for moving rows between them.
class TestViewSetup : public QObject
{
    Q_OBJECT

  private slots:
    void opensWithTheShownColumns()
    {
        const ViewSetup setup(designColumns());
        // Seven columns start shown; the other 22 of the 29 are available with width 0.
        QCOMPARE(setup.captions(Present),
                 (QStringList{u"Titel"_s, u"Darsteller"_s, u"Regie"_s, u"Musik"_s, u"Genre"_s,
                              u"Spieldauer"_s, u"Nummer"_s}));
        QCOMPARE(setup.available().size(), 22);
        QCOMPARE(setup.captions(Available).first(), QStringLiteral("Datum"));
        QCOMPARE(setup.captions(Available).last(), QStringLiteral("Verleihkommentar"));
        QCOMPARE(setup.available().first().width, 0);
        QCOMPARE(setup.present().first().width, 250);
        // opened() keeps the captions from construction, the baseline changed() compares against.
        QCOMPARE(setup.opened(), setup.captions(Present));
        QVERIFY(!setup.changed());

        // the key column is not a choice; an odd-cased caption stays on offer
        const ViewSetup odd({{u"keine"_s, 0}, {u"titel"_s, 90}, {u"Nummer"_s, 60}});
        // "keine" is dropped and "titel" kept as given.
        QCOMPARE(odd.captions(Present), (QStringList{u"titel"_s, u"Nummer"_s}));
        QVERIFY(odd.captions(Available).contains(QStringLiteral("Titel")));
        // Only "Nummer" matches a vocabulary caption exactly, so 29 − 1 = 28 stay available,
        // "Titel" among them.
        QCOMPARE(odd.available().size(), 28);
    }

    // Titel and Nummer cannot leave Present, a move within Available is refused, and every other
    // move is allowed.
    void dropRules_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("available to present") << int(Available) << "Preis" << int(Present) << true;
        QTest::newRow("present reordered") << int(Present) << "Titel" << int(Present) << true;
        QTest::newRow("present onto present") << int(Present) << "Regie" << int(Present) << true;
        QTest::newRow("present back to available")
            << int(Present) << "Regie" << int(Available) << true;
        QTest::newRow("Titel stays") << int(Present) << "Titel" << int(Available) << false;
        QTest::newRow("Nummer stays") << int(Present) << "Nummer" << int(Available) << false;
        QTest::newRow("within available refused")
            << int(Available) << "Preis" << int(Available) << false;
    }
    void dropRules()
    {
        QFETCH(int, from);
        QFETCH(QString, caption);
        QFETCH(int, to);
        QFETCH(bool, allowed);
        ViewSetup setup(designColumns());
        const auto source = ViewSetup::List(from);
        // Looks the row up by caption, so the data rows don't depend on positions.
        const int row = int(setup.captions(source).indexOf(caption));
        QVERIFY(row >= 0);
        const QStringList present = setup.captions(Present);
        // canDrop() and drop() must agree; a refused drop leaves Present unchanged, and the total
        // of 29 shows no row is lost or duplicated.
        QCOMPARE(setup.canDrop(source, row, ViewSetup::List(to)), allowed);
        QCOMPARE(setup.drop(source, row, ViewSetup::List(to), 0), allowed);
        if (!allowed)
            QCOMPARE(setup.captions(Present), present);
        QCOMPARE(setup.present().size() + setup.available().size(), 29);
    }

    void dropPlacesBeforeTheRowUnderThePointer()
    {
        ViewSetup setup(designColumns());
        const int preis = int(setup.captions(Available).indexOf(QStringLiteral("Preis")));
        // Target row 0 inserts before the first row.
        QVERIFY(setup.drop(Available, preis, Present, 0));
        QCOMPARE(setup.captions(Present).first(), QStringLiteral("Preis"));
        QVERIFY(!setup.captions(Available).contains(QStringLiteral("Preis")));
        // below the last row: at the end
        QVERIFY(setup.drop(Available, 0, Present, -1));
        QCOMPARE(setup.captions(Present).last(), QStringLiteral("Datum"));
        // within the list, downwards and upwards, and onto itself
        QVERIFY(setup.drop(Present, 1, Present, 4)); // Titel before Musik
        QCOMPARE(setup.captions(Present),
                 (QStringList{u"Preis"_s, u"Darsteller"_s, u"Regie"_s, u"Titel"_s, u"Musik"_s,
                              u"Genre"_s, u"Spieldauer"_s, u"Nummer"_s, u"Datum"_s}));
        QVERIFY(setup.drop(Present, 7, Present, 0)); // Nummer to the top
        QCOMPARE(setup.captions(Present).first(), QStringLiteral("Nummer"));
        const QStringList before = setup.captions(Present);
        // Dropping a row onto itself succeeds and changes nothing.
        QVERIFY(setup.drop(Present, 3, Present, 3));
        QCOMPARE(setup.captions(Present), before);
        // back to "Verfügbar" with its width, which a new column would not have
        const int regie = int(setup.captions(Present).indexOf(QStringLiteral("Regie")));
        QVERIFY(setup.drop(Present, regie, Available, 0));
        // Regie returns with its width 140, not the 0 that columns start with in Available.
        QCOMPARE(setup.available().first(), (ListColumn{u"Regie"_s, 140}));
        // Out-of-range rows, here 99 and -1, are refused.
        QVERIFY(!setup.drop(Present, 99, Available, 0));
        QVERIFY(!setup.drop(Available, -1, Present, 0));
    }

    void changesAndAppliedColumns()
    {
        ViewSetup setup(designColumns());
        // Titel moves from 0 to before row 2, giving Darsteller, Titel, Regie.
        QVERIFY(setup.drop(Present, 0, Present, 2)); // reorder only
        QVERIFY(setup.changed());
        QVERIFY(setup.drop(Present, 1, Present, 0)); // and back
        // Moving Titel back from row 1 to 0 restores the opening order, so changed() compares
        // order and not the number of drops.
        QVERIFY(!setup.changed());
        const int preis = int(setup.captions(Available).indexOf(QStringLiteral("Preis")));
        QVERIFY(setup.drop(Available, preis, Present, 0));
        QVERIFY(setup.changed());
        // columns() gives Present in order with widths; Preis, listed with width 0 in Available,
        // comes out with 150.
        const QList<ListColumn> columns = setup.columns();
        QCOMPARE(columns.first(), (ListColumn{u"Preis"_s, 150}));
        QCOMPARE(columns.at(1), (ListColumn{u"Titel"_s, 250}));
        QCOMPARE(columns.last(), (ListColumn{u"Nummer"_s, 60}));
        // a removed-and-returned column keeps its width
        const int regie = int(setup.captions(Present).indexOf(QStringLiteral("Regie")));
        QVERIFY(setup.drop(Present, regie, Available, 0));
        // Regie is row 0 of Available after the drop; -1 puts it last in Present, still with width
        // 140.
        QVERIFY(setup.drop(Available, 0, Present, -1));
        QCOMPARE(setup.columns().last(), (ListColumn{u"Regie"_s, 140}));
    }
};

// No widgets are needed, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestViewSetup)
#include "tst_viewsetup.moc"
