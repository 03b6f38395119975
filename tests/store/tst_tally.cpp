#include "store/RecordSet.h"
#include "store/Tally.h"
#include "support/TempCatalog.h"

#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <new>

using namespace korvel;

namespace {
// Allocations through operator new that may still succeed before one fails; negative: no
// failure. Only armed around a single sqlite3_step, where nothing but SQLite (which uses
// malloc) and the tally's own code runs.
int allocationsLeft = -1;
} // namespace

void* operator new(std::size_t size)
{
    if (allocationsLeft == 0)
        throw std::bad_alloc();
    if (allocationsLeft > 0)
        --allocationsLeft;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {
// "value:count:firstKey" per distinct value, sorted, for comparing with a table row.
QStringList described(const QByteArray& blob)
{
    QStringList out;
    for (const store::TallyItem& item : store::readTally(blob))
        out << QStringLiteral("%1:%2:%3").arg(item.value).arg(item.count).arg(item.firstKey);
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

// Counting distinct values in the same pass as a query's other aggregates.
class TestTally : public QObject
{
    Q_OBJECT

  private slots:
    void tallies_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("values byte for byte, NULL not counted")
            << QStringLiteral("select korvel_tally(genre, nummer) as t from haupt")
            << QStringList{QStringLiteral(":1:6"), QStringLiteral("Drama:2:2"),
                           QStringLiteral("drama:1:4")};
        QTest::newRow("numbers counted as their text, without keys")
            << QStringLiteral("select korvel_tally(wertung) as t from haupt")
            << QStringList{QStringLiteral("3:3:0"), QStringLiteral("7:2:0")};
        QTest::newRow("an entry once per value, its rows apart")
            << QStringLiteral("select korvel_tally_per_entry(sprache, nummer) as t from (select "
                              "nummer, sprache from sprachen order by nummer)")
            << QStringList{QStringLiteral("Deutsch:2:2"), QStringLiteral("Englisch:1:2")};
        QTest::newRow("nothing to count")
            << QStringLiteral("select korvel_tally(genre) as t from haupt where nummer < 0")
            << QStringList();
    }
    void tallies()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, expected);
        testsupport::TempCatalog catalog;
        const QVariant null;
        const QList<std::pair<int, QVariant>> genres = {{4, QStringLiteral("drama")},
                                                        {2, QStringLiteral("Drama")},
                                                        {3, QStringLiteral("Drama")},
                                                        {5, null},
                                                        {6, QString()}};
        int rating = 0;
        for (const auto& [key, genre] : genres)
            catalog.insertEntry(key, key,
                                {{QStringLiteral("genre"), genre},
                                 {QStringLiteral("wertung"), rating++ < 3 ? 3 : 7}});
        // entry 2 has two German tracks written apart, entry 3 one
        for (const auto& [key, language] :
             QList<std::pair<int, QString>>{{2, QStringLiteral("Deutsch")},
                                            {3, QStringLiteral("Deutsch")},
                                            {2, QStringLiteral("Englisch")},
                                            {2, QStringLiteral("Deutsch")}})
            catalog.insert(QStringLiteral("sprachen"), {{QStringLiteral("nummer"), key},
                                                        {QStringLiteral("sprache"), language}});
        store::RecordSet q(catalog.db(), QStringLiteral("tally"), {sql});
        q.open();
        QCOMPARE(described(q.value(QStringLiteral("t")).toByteArray()), expected);
    }

    void damagedResultReadsWhatIsWhole()
    {
        testsupport::TempCatalog catalog;
        catalog.insertEntry(1, 1, {{QStringLiteral("genre"), QStringLiteral("Drama")}});
        catalog.insertEntry(2, 2, {{QStringLiteral("genre"), QStringLiteral("Krimi")}});
        store::RecordSet q(catalog.db(), QStringLiteral("tally"),
                           {QStringLiteral("select korvel_tally(genre) as t from haupt")});
        q.open();
        const QByteArray blob = q.value(QStringLiteral("t")).toByteArray();
        QCOMPARE(store::readTally(blob).size(), 2);
        // cut inside the second item: the first is read, the rest left; a length beyond the
        // end is not followed
        QCOMPARE(store::readTally(blob.left(blob.size() - 3)).size(), 1);
        QCOMPARE(store::readTally(QByteArray("\xff\xff\xff\xff\xff\xff\xff\x7f", 8)).size(), 0);
    }

    // Memory running out inside the count ends the statement with SQLite's own error; no
    // exception may unwind through SQLite's frames (that ends the program or leaves it in
    // an undefined state) and no partial count comes out.
    void outOfMemoryIsReportedToSqlite_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("allocations"); // before the one that fails
        const QString byKey = QStringLiteral("select korvel_tally(genre, nummer) from haupt");
        const QString perEntry = QStringLiteral(
            "select korvel_tally_per_entry(genre, nummer) from (select * from haupt order by "
            "nummer)");
        QTest::newRow("the first step, by key") << byKey << 0;
        QTest::newRow("a later step, by key") << byKey << 4;
        QTest::newRow("the first step, per entry") << perEntry << 0;
        QTest::newRow("a later step, per entry") << perEntry << 4;
    }
    void outOfMemoryIsReportedToSqlite()
    {
        QFETCH(QString, sql);
        QFETCH(int, allocations);
        testsupport::TempCatalog catalog;
        for (int key = 1; key <= 40; ++key)
            catalog.insertEntry(
                key, key,
                {{QStringLiteral("genre"), QStringLiteral("Genre mit langem Namen %1").arg(key)}});
        sqlite3* db = catalog.db().handle();
        sqlite3_stmt* st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK);
        int rc = SQLITE_OK;
        bool escaped = false;
        allocationsLeft = allocations;
        try {
            rc = sqlite3_step(st);
        } catch (...) {
            escaped = true;
        }
        allocationsLeft = -1;
        sqlite3_finalize(st);
        QVERIFY(!escaped);
        QCOMPARE(rc, SQLITE_NOMEM);
    }
};

QTEST_GUILESS_MAIN(TestTally)
#include "tst_tally.moc"
