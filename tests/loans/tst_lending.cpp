/*
 * Calls loans::lend, loans::retournieren, LentSet and LoanOverview directly against a temporary
 * catalog, without any window. init fills entries 1 to 5, none lent; loanColumns reads the four
 * loan columns of one entry back with its own query. failOnEntryThree installs an SQLite trigger
 * that aborts every update of entry 3, which lets the tests require that a failing write over
 * several entries changes none of them. A LentSet following the store shows whether lend and
 * return keep it in step with the catalog.
 */
#include "loans/Lending.h"
#include "loans/LentSet.h"
#include "loans/LoanOverview.h"
#include "support/TempCatalog.h"

#include <QTest>

#include <sqlite3.h>

using namespace korvel;
using loans::LoanOverview::Column;

namespace {
// verliehen, verliehen_an, verliehen_datum, verliehen_kommentar of one entry
QStringList loanColumns(store::CatalogStore& s, int key)
{
    // Reads one entry on the store's haupt with the key bound as the parameter :n, and returns the
    // columns in the order verliehen, borrower, date, remark.
    store::BorrowedQuery q(s.haupt(), {QStringLiteral("select *from haupt where nummer = :n")},
                           {{QStringLiteral("n"), key}});
    return {q->text(QStringLiteral("verliehen")), q->text(QStringLiteral("verliehen_an")),
            q->text(QStringLiteral("verliehen_datum")),
            q->text(QStringLiteral("verliehen_kommentar"))};
}

// Entry 3 cannot be changed: the engine refuses the write as a full disc or a lock would.
void failOnEntryThree(store::CatalogDatabase& db)
{
    // The trigger runs before any update whose new row has nummer 3, and raise(abort) makes that
    // statement fail with the text "Eintrag 3 gesperrt", which the tests look for in the error.
    QCOMPARE(sqlite3_exec(db.handle(),
                          "create trigger fail_three before update on haupt when new.nummer = 3 "
                          "begin select raise(abort, 'Eintrag 3 gesperrt'); end",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
}
} // namespace

// Lending and returning entries in the catalog and the lent set, and the loan overview's query.
class TestLending : public QObject
{
    Q_OBJECT

  private:
    // Created anew in every init, so each test starts from five entries that are not lent.
    std::unique_ptr<testsupport::TempCatalog> m_cat;

  private slots:
    void init()
    {
        m_cat = std::make_unique<testsupport::TempCatalog>();
        const QStringList titles{QStringLiteral("Alien"), QStringLiteral("Brazil"),
                                 QStringLiteral("Casablanca"), QStringLiteral("Dune"),
                                 QStringLiteral("Eraserhead")};
        // Key and visible number are both n, so entry n has the n-th title and is not lent.
        for (int n = 1; n <= 5; ++n)
            m_cat->insertEntry(n, n,
                               {{QStringLiteral("titel"), titles[n - 1]},
                                {QStringLiteral("verliehen"), QStringLiteral("Nein")}});
    }
    void cleanup() { m_cat.reset(); }

    void lendStoresTheTypedTextsInEveryEntry()
    {
        store::CatalogStore& s = m_cat->store();
        // the list's query on the shared component, open, as another window may leave it
        s.haupt().setSql({QStringLiteral("select *from haupt"), QStringLiteral("order by titel")});
        s.haupt().open();
        loans::LentSet lent;
        lent.follow(s);
        const loans::LentSet::Loan loan{QStringLiteral("O'Brien \"Bob\""), QStringLiteral("Ostern"),
                                        QStringLiteral("'); drop table haupt; --")};
        // Keys are given out of order, and entry 3, which is not given, must stay untouched.
        loans::lend(s, {4, 1, 2}, loan);
        QCOMPARE(s.haupt().sql(), (QStringList{QStringLiteral("select *from haupt"),
                                               QStringLiteral("order by titel")}));
        QVERIFY(s.haupt().isOpen());
        QCOMPARE(s.haupt().text(QStringLiteral("titel")), QStringLiteral("Alien"));
        for (int key : {1, 2, 4}) {
            QCOMPARE(loanColumns(s, key),
                     (QStringList{QStringLiteral("Ja"), QStringLiteral("O'Brien \"Bob\""),
                                  QStringLiteral("Ostern"),
                                  QStringLiteral("'); drop table haupt; --")}));
            QVERIFY(lent.contains(key));
            QCOMPARE(lent.loans().value(key).borrower, loan.borrower);
            QCOMPARE(lent.loans().value(key).date, loan.date);
            QCOMPARE(lent.loans().value(key).remark, loan.remark);
        }
        QCOMPARE(loanColumns(s, 3),
                 (QStringList{QStringLiteral("Nein"), QString(), QString(), QString()}));
        // Exactly the three given keys are in the set.
        QCOMPARE(lent.loans().size(), 3);
    }

    // An entry lent again keeps one record with the new loan, so its return ends the loan.
    void lendingAgainReplacesTheLoanAndOneReturnEndsIt()
    {
        store::CatalogStore& s = m_cat->store();
        loans::LentSet lent;
        lent.follow(s);
        loans::lend(s, {2, 3}, {QStringLiteral("Eva"), QStringLiteral("01.02.2004"), {}});
        loans::lend(s, {1, 2}, {QStringLiteral("Max"), QStringLiteral("03.04.2004"), {}});
        // Entry 2 was lent twice, yet the set holds three entries (1, 2, 3) and entry 2 carries
        // only the second loan, to Max.
        QCOMPARE(lent.loans().size(), 3);
        QCOMPARE(lent.loans().value(2).borrower, QStringLiteral("Max"));
        QCOMPARE(loanColumns(s, 2), (QStringList{QStringLiteral("Ja"), QStringLiteral("Max"),
                                                 QStringLiteral("03.04.2004"), QString()}));

        loans::retournieren(s, {2});
        QVERIFY(!lent.contains(2));
        QCOMPARE(loanColumns(s, 2),
                 (QStringList{QStringLiteral("Nein"), QString(), QString(), QString()}));
        // After returning 2, only 1 and 3 remain.
        QCOMPARE(lent.loans().keys().size(), 2);
        // an entry that was not lent is simply written as returned
        s.database().execute(QStringLiteral("update haupt set verliehen = null where nummer = 5"));
        loans::retournieren(s, {5});
        QCOMPARE(loanColumns(s, 5),
                 (QStringList{QStringLiteral("Nein"), QString(), QString(), QString()}));

        loans::LentSet reloaded;
        // A set loaded fresh from the catalog agrees with the followed one: 1 and 3, with 5 left
        // out because it is "Nein".
        reloaded.reload(s);
        QCOMPARE(QSet<int>(reloaded.loans().keyBegin(), reloaded.loans().keyEnd()),
                 (QSet<int>{1, 3}));
    }

    void failurePartWayChangesNoEntry_data()
    {
        QTest::addColumn<bool>("giveBack");
        QTest::newRow("lending") << false;
        QTest::newRow("returning") << true;
    }
    void failurePartWayChangesNoEntry()
    {
        QFETCH(bool, giveBack);
        store::CatalogStore& s = m_cat->store();
        loans::LentSet lent;
        lent.follow(s);
        if (giveBack)
            loans::lend(s, {1, 2, 3, 4, 5},
                        {QStringLiteral("Eva"), QStringLiteral("01.02.2004"), QStringLiteral("x")});
        // Entry 1's columns stand for all five, which the preceding lend (or init) set alike.
        const QStringList before = loanColumns(s, 1);
        const QList<int> lentBefore = lent.loans().keys();
        // the list's query open on the shared component, as the main window leaves it
        const QStringList listQuery{QStringLiteral("select *from haupt"),
                                    QStringLiteral("order by titel")};
        s.haupt().setSql(listQuery);
        s.haupt().open();
        // Installed last, so the optional lend above is not refused.
        failOnEntryThree(s.database());
        bool failed = false;
        try {
            if (giveBack)
                loans::retournieren(s, {1, 2, 3, 4, 5});
            else
                loans::lend(s, {1, 2, 3, 4, 5}, {QStringLiteral("Max"), {}, {}});
        } catch (const std::exception& e) {
            failed = true;
            QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("Eintrag 3 gesperrt")));
        }
        // The call must throw, and the message must come from the trigger.
        QVERIFY(failed);
        QCOMPARE(s.haupt().sql(), listQuery);
        QVERIFY(s.haupt().isOpen());
        for (int key = 1; key <= 5; ++key)
            QCOMPARE(loanColumns(s, key), before);
        // The followed set is unchanged as well, key for key.
        QCOMPARE(lent.loans().keys(), lentBefore);
        // the connection is usable afterwards, outside any transaction
        loans::lend(s, {1}, {QStringLiteral("Ida"), {}, {}});
        QCOMPARE(loanColumns(s, 1).value(1), QStringLiteral("Ida"));
    }

    void overviewQueryPerColumn_data()
    {
        QTest::addColumn<Column>("column");
        QTest::addColumn<QString>("sql");
        // Each overview query keeps only entries with verliehen = 'Ja' and differs only in the
        // column it sorts by.
        const QString head = QStringLiteral("select *from haupt where verliehen = 'Ja' order by ");
        QTest::newRow("Titel") << Column::Titel << head + QStringLiteral("titel");
        QTest::newRow("An") << Column::An << head + QStringLiteral("verliehen_an");
        QTest::newRow("Datum") << Column::Datum << head + QStringLiteral("verliehen_datum");
        QTest::newRow("Anmerkungen")
            << Column::Anmerkungen << head + QStringLiteral("verliehen_kommentar");
        QTest::newRow("Nummer") << Column::Nummer << head + QStringLiteral("nummer");
    }
    void overviewQueryPerColumn()
    {
        QFETCH(Column, column);
        QFETCH(QString, sql);
        QCOMPARE(loans::LoanOverview::queryFor(column), sql);
    }

    void overviewListsOnlyLentEntriesInOrder()
    {
        store::CatalogStore& s = m_cat->store();
        // With no entry lent, load returns an empty list.
        QVERIFY(loans::LoanOverview::load(s).isEmpty());
        loans::LentSet lent;
        lent.follow(s);
        loans::lend(s, {5}, {QStringLiteral("Max"), QStringLiteral("01.12.2004"), {}});
        loans::lend(s, {2}, {QStringLiteral("eva"), QStringLiteral("15.06.2004"), {}});
        loans::lend(s, {1}, {QStringLiteral("Zoe"), QStringLiteral("02.01.2004"), {}});
        loans::lend(
            s, {4},
            {QStringLiteral("Eva"), QStringLiteral("03.03.2004"), QStringLiteral("bis Ostern")});
        const auto keys = [&](Column c) {
            QList<int> out;
            for (const auto& r : loans::LoanOverview::load(s, c))
                out << r.key;
            return out;
        };
        // load without a column sorts by borrower; "eva" and "Eva" must come out side by side.
        const QList<loans::LoanOverview::Row> byBorrower = loans::LoanOverview::load(s);
        QCOMPARE(byBorrower.size(), 4);
        // both loans to Eva side by side, whatever the case of the name
        QCOMPARE(byBorrower[0].borrower.toLower(), QStringLiteral("eva"));
        QCOMPARE(byBorrower[1].borrower.toLower(), QStringLiteral("eva"));
        // Zoe sorts last, so the fourth row is Alien, lent to Zoe.
        QCOMPARE(byBorrower[3].title, QStringLiteral("Alien"));
        // the date as text: 01.12.2004 before 02.01.2004
        QCOMPARE(keys(Column::Datum), (QList<int>{5, 1, 4, 2}));
        // By title Alien, Brazil, Dune, Eraserhead gives keys 1, 2, 4, 5, the same as sorting by
        // number.
        QCOMPARE(keys(Column::Titel), (QList<int>{1, 2, 4, 5}));
        QCOMPARE(keys(Column::Nummer), (QList<int>{1, 2, 4, 5}));
        // Picks entry 4 out of the default list to check that every field of a row is filled, the
        // remark included.
        const auto eva = std::find_if(byBorrower.begin(), byBorrower.end(),
                                      [](const auto& r) { return r.key == 4; });
        QCOMPARE(eva->title, QStringLiteral("Dune"));
        QCOMPARE(eva->date, QStringLiteral("03.03.2004"));
        QCOMPARE(eva->remark, QStringLiteral("bis Ostern"));
    }
};

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestLending)
#include "tst_lending.moc"
