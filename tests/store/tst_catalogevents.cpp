// What the catalog announces: every write path once, after its writes landed, nothing for
// writes rolled back.
#include "OldCatalogs.h"
#include "detail/CoverRelocation.h"
#include "entry/EntrySave.h"
#include "entry/MovieEntry.h"
#include "import/CollectionImport.h"
#include "loans/Lending.h"
#include "loans/LentSet.h"
#include "store/CatalogEvents.h"
#include "store/CatalogLifecycle.h"
#include "store/EntryNumbers.h"
#include "store/StoreError.h"
#include "support/TempCatalog.h"
#include "ui/Quicklinks.h"
#include "wishlist/Wishlist.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace korvel;

namespace {

// Every signal of the catalog, in the order heard, as "name:key,key".
class Heard : public QObject
{
  public:
    // Connects eight catalog signals to lambdas that append to lines. Plain signals add just their
    // name. Keyed signals add "name:" plus the keys in the order received, so
    // entriesDeleted({3,1}) is recorded as "deleted:3,1". The Heard object is the connection
    // context, so the connections end when it is destroyed.
    explicit Heard(store::CatalogEvents& e)
    {
        // Both helpers are factories: each call captures one signal name and returns the slot that
        // records it.
        const auto plain = [this](const char* name) {
            return [this, name] { lines << QString::fromLatin1(name); };
        };
        const auto keyed = [this](const char* name) {
            return [this, name](const QList<int>& keys) {
                QStringList k;
                for (int key : keys)
                    k << QString::number(key);
                lines << QString::fromLatin1(name) + QLatin1Char(':') + k.join(QLatin1Char(','));
            };
        };
        connect(&e, &store::CatalogEvents::catalogOpened, this, plain("opened"));
        connect(&e, &store::CatalogEvents::entriesAdded, this, keyed("added"));
        connect(&e, &store::CatalogEvents::entriesChanged, this, keyed("changed"));
        connect(&e, &store::CatalogEvents::entriesDeleted, this, keyed("deleted"));
        connect(&e, &store::CatalogEvents::loansChanged, this, keyed("loans"));
        connect(&e, &store::CatalogEvents::quicklinksChanged, this, plain("quicklinks"));
        connect(&e, &store::CatalogEvents::listQueryChanged, this, plain("listquery"));
        connect(&e, &store::CatalogEvents::wishesChanged, this, plain("wishes"));
    }
    // Everything heard since construction or the last clear, in arrival order; the tests compare
    // it whole.
    QStringList lines;
};

using Write = std::function<void(testsupport::TempCatalog&, store::EntryNumbers&)>;

// Sets only the title and the visible number, which is stored as text; every other field keeps its
// default.
entry::MovieEntry film(const QString& title, int number)
{
    entry::MovieEntry e;
    e.titel = title;
    e.nummer = QString::number(number);
    return e;
}

} // namespace

// Registers the std::function alias as a meta type, which the QTest data columns and QFETCH need
// in order to carry it.
Q_DECLARE_METATYPE(Write)

class TestCatalogEvents : public QObject
{
    Q_OBJECT

  private slots:
    // Each write announces itself once, with the keys it wrote, and nothing else.
    void everyWriteAnnouncesItselfOnce_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QStringList>("expected");
        // A fixed day, so saves and imports that record dates do not depend on the clock.
        const QDate today(2026, 12, 13);
        QTest::newRow("add dialog save")
            << Write([today](testsupport::TempCatalog& c, store::EntryNumbers& n) {
                   // The fixture holds keys 1 to 3, so the new entry is expected under key 4,
                   // independent of its visible number 9.
                   entry::saveNewEntry(c.store(), n, film(QStringLiteral("Neu"), 9), 1, today);
               })
            << QStringList{QStringLiteral("added:4")};
        QTest::newRow("edit dialog save") << Write([](testsupport::TempCatalog& c,
                                                      store::EntryNumbers& n) {
            entry::saveEditedEntry(c.store(), n, film(QStringLiteral("Anders"), 12), 2, 12, false);
        }) << QStringList{QStringLiteral("changed:2")};
        QTest::newRow("delete") << Write([](testsupport::TempCatalog& c, store::EntryNumbers& n) {
            // Keys are expected in the order passed, 3 then 1, not sorted.
            entry::deleteEntries(c.store(), n, {3, 1});
        }) << QStringList{QStringLiteral("deleted:3,1")};
        QTest::newRow("lend") << Write([](testsupport::TempCatalog& c, store::EntryNumbers&) {
            loans::lend(c.store(), {2, 3}, {QStringLiteral("Eva"), {}, {}});
        }) << QStringList{QStringLiteral("loans:2,3")};
        QTest::newRow("return") << Write([](testsupport::TempCatalog& c, store::EntryNumbers&) {
            // Entry 1 is the one the fixture marks as lent through verliehen.
            loans::retournieren(c.store(), {1});
        }) << QStringList{QStringLiteral("loans:1")};
        QTest::newRow("import, with one loan")
            << Write([today](testsupport::TempCatalog& c, store::EntryNumbers& n) {
                   QList<importing::ImportedEntry> in(3);
                   in[0].entry.titel = QStringLiteral("Eins");
                   in[1].entry.titel = QStringLiteral("Zwei");
                   in[1].loan = importing::ImportedLoan{QStringLiteral("Max"), today};
                   in[2].entry.titel = QStringLiteral("Drei");
                   importing::ImportOptions options;
                   options.today = today;
                   // Expected as one added announcement for all three new keys, 4 to 6, followed
                   // by one loans announcement for key 5 only, the second imported entry and the
                   // only one with a loan.
                   importing::importEntries(c.store(), n, in, options);
               })
            << QStringList{QStringLiteral("added:4,5,6"), QStringLiteral("loans:5")};
        QTest::newRow("cover folder")
            << Write([](testsupport::TempCatalog& c, store::EntryNumbers&) {
                   // Only entries 1 and 3 have cover paths in the fixture, one with slashes and
                   // one with backslashes, so only those two are expected as changed; entry 2 has
                   // no cover.
                   detail::relocateCovers(c.store(), QStringLiteral("/neu/"));
               })
            << QStringList{QStringLiteral("changed:1,3")};
        // a catalog that is up to date is left as it is: no view needs to read it again
        QTest::newRow("upgrade with nothing to do")
            << Write([](testsupport::TempCatalog& c, store::EntryNumbers&) {
                   store::CatalogLifecycle::upgradeCatalog(c.store());
               })
            << QStringList{};
        QTest::newRow("quicklinks") << Write([](testsupport::TempCatalog& c, store::EntryNumbers&) {
            const int key = ui::Quicklinks::add(c.store().favoritendb(), 0, QStringLiteral("Suche"),
                                                QStringLiteral("https://x/%TITEL%"));
            ui::Quicklinks::change(c.store().favoritendb(), key, 0, QStringLiteral("S"),
                                   QStringLiteral("https://y/"));
            ui::Quicklinks::remove(c.store().favoritendb(), key);
            // The first remove already deleted the row, so this call writes nothing and adds no
            // announcement. That leaves three: add, change and the first remove.
            ui::Quicklinks::remove(c.store().favoritendb(), key); // gone: nothing written
        })
                                    << QStringList{QStringLiteral("quicklinks"),
                                                   QStringLiteral("quicklinks"),
                                                   QStringLiteral("quicklinks")};
        QTest::newRow("wishlist") << Write([](testsupport::TempCatalog& c, store::EntryNumbers&) {
            using namespace wishlist;
            const int number =
                Wishlist::add(c.store(), {0, QStringLiteral("Wunsch"), {}, 9.99, {}, {}});
            Wishlist::change(c.store(), {number, QStringLiteral("Anders"), {}, 5, {}, {}});
            // The change of a missing number and the remove of a missing number both write
            // nothing. The final remove is announced once even though one of its two numbers is
            // absent.
            Wishlist::change(c.store(), {number + 1, QStringLiteral("Fehlt"), {}, 5, {}, {}});
            Wishlist::remove(c.store(), {number + 1}); // none of them there: nothing written
            Wishlist::remove(c.store(), {number, number + 1});
        })
                                  << QStringList{QStringLiteral("wishes"), QStringLiteral("wishes"),
                                                 QStringLiteral("wishes")};
    }
    void everyWriteAnnouncesItselfOnce()
    {
        QFETCH(Write, write);
        QFETCH(QStringList, expected);
        // Each data row gets a fresh catalog with the same three entries, and numbers 11 to 13 are
        // registered in numbers.
        testsupport::TempCatalog c;
        c.insertEntry(1, 11,
                      {{QStringLiteral("titel"), QStringLiteral("Alpha")},
                       {QStringLiteral("cover"), QStringLiteral("/alt/a.jpg")},
                       {QStringLiteral("verliehen"), QStringLiteral("Ja")}});
        c.insertEntry(2, 12, {{QStringLiteral("titel"), QStringLiteral("Beta")}});
        c.insertEntry(3, 13,
                      {{QStringLiteral("titel"), QStringLiteral("Gamma")},
                       {QStringLiteral("cover"), QStringLiteral("c:\\alt\\c.jpg")}});
        store::EntryNumbers numbers;
        for (int n : {11, 12, 13})
            numbers.addnumber(n);
        // Attached only after the fixture is filled, so the setup writes are never recorded.
        Heard heard(c.store().events());
        write(c, numbers);
        // Compares the whole list, so an extra, repeated or reordered announcement fails the row.
        QCOMPARE(heard.lines, expected);
    }

    // An upgrade that changes the catalog (an old layout) has every view read it afresh.
    void upgradeOfAnOldCatalogAnnouncesItOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("alt.mdb"));
        // A catalog in the First layout needs upgrading; one opened announcement is expected
        // instead of per-entry changes.
        test::buildCatalog(path, test::oldLayoutStatements(test::OldLayout::First));
        store::CatalogStore s;
        s.database().setPath(path);
        s.database().connect();
        // Attached after connecting, so only what the upgrade itself announces is compared.
        Heard heard(s.events());
        store::CatalogLifecycle::upgradeCatalog(s);
        QCOMPARE(heard.lines, QStringList{QStringLiteral("opened")});
    }

    // Writes that fail are rolled back and announce nothing: the views would show entries or
    // loans the catalog does not hold.
    void failedWritesAnnounceNothing()
    {
        testsupport::TempCatalog c;
        c.insertEntry(1, 11, {{QStringLiteral("titel"), QStringLiteral("Alpha")}});
        store::EntryNumbers numbers;
        Heard heard(c.store().events());
        // an import that fails at its second entry writes nothing
        QList<importing::ImportedEntry> in(2);
        in[0].entry.titel = QStringLiteral("Eins");
        in[1].entry.titel = QStringLiteral("Zwei");
        importing::ImportOptions options;
        // Throws at index 1, after the first entry was already handed to the import. The test
        // expects that entry gone and no announcement of it.
        options.beforeEntry = [](int i) {
            if (i == 1)
                throw store::StoreError(QStringLiteral("Platte voll"));
        };
        QVERIFY_THROWS_EXCEPTION(store::StoreError,
                                 importing::importEntries(c.store(), numbers, in, options));
        // a price that is no price fails before anything is written
        entry::MovieEntry bad = film(QStringLiteral("Teuer"), 5);
        // Text that cannot be read as a price; the save must throw before any write.
        bad.preis = QStringLiteral("zwölf");
        QVERIFY_THROWS_EXCEPTION(store::StoreError,
                                 entry::saveNewEntry(c.store(), numbers, bad, 2, {}));
        QCOMPARE(heard.lines, QStringList());
        // Neither the failed import nor the failed save leaves a visible number registered.
        QVERIFY(numbers.isEmpty());
    }

    // Inside a transaction the announcements wait for the outermost commit, come once per
    // kind with every key once, and those of a rolled-back inner part are dropped.
    void announcementsFollowTheTransaction()
    {
        testsupport::TempCatalog c;
        store::CatalogEvents& e = c.store().events();
        Heard heard(e);
        {
            store::Transaction outer(c.db());
            // Inside the outer transaction these are only collected; the check before the outer
            // commit shows nothing was delivered.
            e.announceAdded({1});
            e.announceLoans({1});
            {
                store::Transaction inner(c.db());
                e.announceAdded({2});
                // Committing the inner transaction keeps its key 2 pending with the outer one
                // instead of delivering it.
                inner.commit();
            }
            {
                // Destroyed without commit, so its added 3 and deleted 7 are dropped and neither
                // appears in the result.
                store::Transaction dropped(c.db());
                e.announceAdded({3});
                e.announceDeleted({7});
            } // rolled back
            // Key 1 was already pending. Merged with 2 and 4, it gives "added:1,2,4": each key
            // once, in the order first announced.
            e.announceAdded({1, 4});
            QCOMPARE(heard.lines, QStringList());
            outer.commit();
        }
        QCOMPARE(heard.lines,
                 (QStringList{QStringLiteral("added:1,2,4"), QStringLiteral("loans:1")}));
        heard.lines.clear();
        {
            // Left without commit, so the opened announcement is dropped and only the list query
            // that follows is heard.
            store::Transaction t(c.db());
            e.announceOpened();
        }
        e.announceListQuery(); // outside a transaction: at once
        QCOMPARE(heard.lines, QStringList{QStringLiteral("listquery")});
    }

    // The lent set follows the catalog by itself: lent, returned, imported, deleted.
    void lentSetFollowsTheAnnouncements()
    {
        testsupport::TempCatalog c;
        for (int k = 1; k <= 3; ++k)
            c.insertEntry(k, 10 + k, {{QStringLiteral("titel"), QStringLiteral("F%1").arg(k)}});
        loans::LentSet lent;
        // From here on the lent set updates itself from the store's announcements, without further
        // calls.
        lent.follow(c.store());
        store::EntryNumbers numbers;
        loans::lend(c.store(), {1, 2}, {QStringLiteral("Eva"), QStringLiteral("1.2.2004"), {}});
        // Entries 1 and 2 are lent to Eva; entry 2's loan is checked here.
        QCOMPARE(lent.loans().value(2).borrower, QStringLiteral("Eva"));
        loans::retournieren(c.store(), {1});
        QVERIFY(!lent.contains(1));
        entry::deleteEntries(c.store(), numbers, {2});
        // Entry 1 was returned and entry 2 deleted, so no loans remain.
        QVERIFY(lent.loans().isEmpty());
        QList<importing::ImportedEntry> in(1);
        in[0].entry.titel = QStringLiteral("Geliehen");
        in[0].loan = importing::ImportedLoan{QStringLiteral("Max"), QDate(2004, 3, 1)};
        // Default options; the single imported entry brings Max's loan, which must be the only one
        // afterwards.
        importing::importEntries(c.store(), numbers, in, {});
        QCOMPARE(lent.loans().size(), 1);
        QCOMPARE(lent.loans().begin()->borrower, QStringLiteral("Max"));
    }
};

QTEST_GUILESS_MAIN(TestCatalogEvents)
#include "tst_catalogevents.moc"
