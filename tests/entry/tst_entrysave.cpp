/*
 * Exercises saving, editing, loading and deleting movie entries against a temporary SQLite catalog
 * from TempCatalog. Each test fills the catalog with insertEntry or saveNewEntry, then reads back
 * through fresh probe queries: count gives how many rows a table holds for a key, and stored gives
 * one column of that key's haupt row. An EntryNumbers instance runs alongside, so the tests can
 * check that saves register visible numbers, edits swap them and deletes free them. Several tests
 * also check that haupt's SQL has its two lines again after a save or load.
 */
#include "entry/EntryRules.h"
#include "entry/EntrySave.h"
#include "store/EntryNumbers.h"
#include "store/StoreError.h"

#include "support/TempCatalog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <sqlite3.h>

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

using namespace korvel;
using entry::MovieEntry;
using testsupport::TempCatalog;

namespace {
// Builds an entry with two audio tracks and one subtitle, so each save of it writes two sprachen
// rows and one untertitel row for its key.
MovieEntry entryTitled(const QString& titel, const QString& nummer)
{
    MovieEntry e;
    e.titel = titel;
    e.nummer = nummer;
    e.audio = {{u"Deutsch"_s, u"Dolby AC-3"_s, u"5.1"_s}, {u"Englisch"_s, u"DTS"_s, u"5.1"_s}};
    e.subtitles = {{u"Deutsch"_s, u"caption/normal size char"_s}};
    return e;
}

// Counts the rows of table whose nummer equals key; the table name goes in through arg and the key
// through a bound parameter.
int count(TempCatalog& cat, const QString& table, int key)
{
    store::RecordSet rs(cat.db(), QStringLiteral("probe"),
                        {QStringLiteral("select *from %1 where nummer = :k").arg(table)});
    rs.bind(QStringLiteral("k"), key);
    rs.open();
    return rs.recordCount();
}

// Returns one column of the haupt row for key, or an invalid QVariant when there is no such row,
// so tests can tell a missing row from a null column.
QVariant stored(TempCatalog& cat, int key, const QString& column)
{
    store::RecordSet rs(cat.db(), QStringLiteral("probe"),
                        {QStringLiteral("select *from haupt where nummer = :k")});
    rs.bind(QStringLiteral("k"), key);
    rs.open();
    return rs.atEnd() ? QVariant() : rs.value(column);
}
} // namespace

class TestEntrySave : public QObject
{
    Q_OBJECT

  private slots:
    void duplicateTitle_data();
    void duplicateTitle();
    void twoSavesInARow();
    void heldKeyIsNeverOverwritten_data();
    void heldKeyIsNeverOverwritten();
    void invalidPriceWritesNothing();
    void thumbnailOnAdd();
    void editReplacesRowsAndNumbers();
    void loadReadsWhatWasSaved();
    void editCover();
    void deleteSeveral();
    void twoProgramsOnOneCatalog();
};

void TestEntrySave::duplicateTitle_data()
{
    // Matching ignores case, umlauts included, and quotes in a title must match as text, so a
    // title with only one of the quotes finds nothing. A title equal to a column name also finds
    // nothing, although entry 1 has a genre.
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("exists");
    QTest::newRow("same") << "Matrix" << true;
    QTest::newRow("other case") << "MATRIX" << true;
    QTest::newRow("umlaut other case") << "ÄRGER IM PARADIES" << true;
    QTest::newRow("quotes in the title") << "Der \"Pate\"" << true;
    QTest::newRow("quote only part") << "Der \"Pate" << false;
    QTest::newRow("column name as title") << "genre" << false;
    QTest::newRow("unknown") << "Brazil" << false;
}

void TestEntrySave::duplicateTitle()
{
    QFETCH(QString, title);
    QFETCH(bool, exists);
    TempCatalog cat;
    cat.insertEntry(1, 1, {{u"titel"_s, u"Matrix"_s}, {u"genre"_s, u"Action"_s}});
    cat.insertEntry(2, 2, {{u"titel"_s, u"Der \"Pate\""_s}});
    cat.insertEntry(3, 3, {{u"titel"_s, u"Ärger im Paradies"_s}});
    auto& haupt = cat.store().haupt();
    const QStringList listQuery = haupt.sql();
    QCOMPARE(entry::titleExists(haupt, title), exists);
    // haupt's SQL is compared before and after, so the lookup must leave the list query in place.
    QCOMPARE(haupt.sql(), listQuery);
}

void TestEntrySave::twoSavesInARow()
{
    TempCatalog cat;
    store::EntryNumbers numbers;
    // Ten entries, each with key and visible number n, also registered in numbers.
    for (int n = 1; n <= 10; ++n) {
        cat.insertEntry(n, n);
        numbers.addnumber(n);
    }
    // With keys 1-10 in the catalog, the next free key is 11.
    int key = store::EntryNumbers::nextEntryKey(cat.store().haupt());
    QCOMPARE(key, 11);
    for (const QString& t : {QStringLiteral("Erster"), QStringLiteral("Zweiter")}) {
        // The proposal is taken before each save, so the second proposal must already see the
        // first save's number: 11, then 12, which leaves 13 as the next free number.
        const QString proposal = QString::number(numbers.getnextfreenumber());
        entry::saveNewEntry(cat.store(), numbers, entryTitled(t, proposal), key++,
                            QDate(2026, 5, 6));
    }
    QCOMPARE(stored(cat, 11, u"titel"_s).toString(), QStringLiteral("Erster"));
    QCOMPARE(stored(cat, 11, u"visiblenr"_s).toInt(), 11);
    QCOMPARE(stored(cat, 12, u"titel"_s).toString(), QStringLiteral("Zweiter"));
    QCOMPARE(stored(cat, 12, u"visiblenr"_s).toInt(), 12);
    QCOMPARE(numbers.getnextfreenumber(), 13);
    QCOMPARE(count(cat, u"sprachen"_s, 12), 2);
    QCOMPARE(count(cat, u"untertitel"_s, 12), 1);
    QCOMPARE(cat.store().haupt().sql().size(), 2); // the list query is back
}

void TestEntrySave::heldKeyIsNeverOverwritten_data()
{
    QTest::addColumn<int>("wantedKey");
    QTest::addColumn<int>("writtenKey");
    // the catalog holds keys 1-30 and 40
    QTest::newRow("a key from another catalog") << 13 << 41;
    QTest::newRow("the highest key") << 40 << 41;
    QTest::newRow("a free key below the highest is not reused") << 35 << 41;
    QTest::newRow("a free key above all is kept") << 50 << 50;
    QTest::newRow("no key at all") << 0 << 41;
}

void TestEntrySave::heldKeyIsNeverOverwritten()
{
    QFETCH(int, wantedKey);
    QFETCH(int, writtenKey);
    TempCatalog cat;
    store::EntryNumbers numbers;
    QList<int> keys;
    for (int n = 1; n <= 30; ++n)
        keys << n;
    keys << 40;
    // Each held key also gets one sprachen row and one untertitel row, so a save that wrote onto
    // it would show up as a changed title or an extra row.
    for (int n : keys) {
        cat.insertEntry(n, n, {{QStringLiteral("titel"), QStringLiteral("Film %1").arg(n)}});
        cat.insert(QStringLiteral("sprachen"),
                   {{QStringLiteral("nummer"), n},
                    {QStringLiteral("sprache"), QStringLiteral("Deutsch")}});
        cat.insert(QStringLiteral("untertitel"),
                   {{QStringLiteral("nummer"), n},
                    {QStringLiteral("sprache"), QStringLiteral("Englisch")}});
        numbers.addnumber(n);
    }

    // The return value is the key actually written, which may differ from wantedKey.
    const int key = entry::saveNewEntry(cat.store(), numbers, entryTitled(u"Neu"_s, u"31"_s),
                                        wantedKey, QDate(2026, 12, 13));

    QCOMPARE(key, writtenKey);
    QCOMPARE(stored(cat, writtenKey, u"titel"_s).toString(), QStringLiteral("Neu"));
    QCOMPARE(count(cat, u"sprachen"_s, writtenKey), 2);
    // every film that was there keeps its title and its rows
    for (int n : keys) {
        QCOMPARE(stored(cat, n, u"titel"_s).toString(), QStringLiteral("Film %1").arg(n));
        QCOMPARE(count(cat, u"sprachen"_s, n), 1);
        QCOMPARE(count(cat, u"untertitel"_s, n), 1);
    }
    QCOMPARE(cat.store().haupt().sql().size(), 2); // the list query is back
}

void TestEntrySave::invalidPriceWritesNothing()
{
    TempCatalog cat;
    store::EntryNumbers numbers;
    MovieEntry e = entryTitled(u"Preisfehler"_s, u"5"_s);
    e.preis = QStringLiteral("1.2.3");
    // The save must throw StoreError carrying the price message, and the checks below show nothing
    // was written: no visible number registered, no haupt row and no sprachen row.
    try {
        entry::saveNewEntry(cat.store(), numbers, e, 1, QDate(2026, 1, 1));
        QFAIL("saved with a price that is no number");
    } catch (const store::StoreError& err) {
        QCOMPARE(err.message(),
                 QStringLiteral("Ein ungültiges Währungsformat wurde angegeben. Das korrekte "
                                "Format ist \"1000,00\" oder \"1000.00\""));
    }
    QVERIFY(numbers.isEmpty());
    QVERIFY(!stored(cat, 1, u"titel"_s).isValid());
    QCOMPARE(count(cat, u"sprachen"_s, 1), 0);
}

void TestEntrySave::thumbnailOnAdd()
{
    TempCatalog cat;
    // A real file is written because the maker is only asked for a cover file that exists; the
    // second save names a file that is not there.
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("c.jpg"));
    QFile f(picture);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("jpeg");
    f.close();
    store::EntryNumbers numbers;
    QStringList asked;
    // Records each path it is asked for and returns fixed bytes as the thumbnail.
    const auto maker = [&](const QString& path) {
        asked << path;
        return QByteArray("thumb");
    };
    MovieEntry e = entryTitled(u"Mit Cover"_s, u"1"_s);
    e.cover = picture;
    entry::saveNewEntry(cat.store(), numbers, e, 1, QDate(2026, 1, 1), maker);
    e.cover = dir.filePath(QStringLiteral("weg.jpg")); // deleted meanwhile
    entry::saveNewEntry(cat.store(), numbers, e, 2, QDate(2026, 1, 1), maker);
    QCOMPARE(asked, QStringList{picture});
    QCOMPARE(stored(cat, 1, u"cover_thumb"_s).toByteArray(), QByteArray("thumb"));
    QCOMPARE(stored(cat, 1, u"cover"_s).toString(), picture);
    // The missing cover leaves both the path and the thumbnail null in the second row.
    QVERIFY(stored(cat, 2, u"cover_thumb"_s).isNull());
    QVERIFY(stored(cat, 2, u"cover"_s).isNull());
}

void TestEntrySave::editReplacesRowsAndNumbers()
{
    TempCatalog cat;
    store::EntryNumbers numbers;
    entry::saveNewEntry(cat.store(), numbers, entryTitled(u"Alt"_s, u"3"_s), 1, QDate(2026, 1, 1));
    entry::saveNewEntry(cat.store(), numbers, entryTitled(u"Andere"_s, u"4"_s), 2,
                        QDate(2026, 1, 1));
    QCOMPARE(numbers.numbers(), (QList<int>{3, 4}));

    MovieEntry e = entryTitled(u"Neu"_s, u"7"_s);
    e.audio = {{u"Spanisch"_s, u"MPEG-1"_s, u"2.0"_s}};
    e.subtitles.clear();
    // Editing key 1 from visible number 3 to 7 frees 3 and registers 7. It replaces this entry's
    // sprachen and untertitel rows with the edited lists (one audio track, no subtitle) and keeps
    // the entry date written by the first save.
    entry::saveEditedEntry(cat.store(), numbers, e, 1, 3, false);
    QCOMPARE(numbers.numbers(), (QList<int>{4, 7}));
    QCOMPARE(stored(cat, 1, u"titel"_s).toString(), QStringLiteral("Neu"));
    QCOMPARE(stored(cat, 1, u"eingabedatum"_s).toString(), QStringLiteral("2026-01-01 00:00:00"));
    QCOMPARE(count(cat, u"sprachen"_s, 1), 1);
    QCOMPARE(count(cat, u"untertitel"_s, 1), 0);
    QCOMPARE(count(cat, u"sprachen"_s, 2), 2); // the other entry keeps its rows

    // the same number kept: freed and registered again
    entry::saveEditedEntry(cat.store(), numbers, e, 1, 7, false);
    // Saving again with the same number 7 leaves the list as it was, so 7 is not registered twice.
    QCOMPARE(numbers.numbers(), (QList<int>{4, 7}));
}

void TestEntrySave::loadReadsWhatWasSaved()
{
    TempCatalog cat;
    store::EntryNumbers numbers;
    cat.insertEntry(1, 4, {{u"titel"_s, u"Davor"_s}});
    MovieEntry e = entryTitled(QStringLiteral("Der \"Pate\""), QStringLiteral("7"));
    e.kommentar = QStringLiteral("<b>fett</b>");
    e.preis = QStringLiteral("12,99");
    entry::saveNewEntry(cat.store(), numbers, e, 2, QDate(2026, 5, 6));

    // The loaded entry must carry the visible number and return the quoted title, the HTML comment
    // and the audio and subtitle rows in the order they were saved.
    const std::optional<entry::LoadedEntry> loaded = entry::loadStoredEntry(cat.store(), 2);
    QVERIFY(loaded);
    QCOMPARE(loaded->visibleNumber, 7);
    QCOMPARE(loaded->entry.titel, e.titel);
    QCOMPARE(loaded->entry.kommentar, e.kommentar);
    QCOMPARE(loaded->entry.audio.size(), 2);
    QCOMPARE(loaded->entry.audio.at(1).tonformat, QStringLiteral("DTS"));
    QCOMPARE(loaded->entry.subtitles.size(), 1);
    QCOMPARE(loaded->entry.subtitles.at(0).attribute, QStringLiteral("caption/normal size char"));
    // an entry that is not there (deleted meanwhile) loads as nothing, not as an empty entry
    QVERIFY(!entry::loadStoredEntry(cat.store(), 99));
    QCOMPARE(cat.store().haupt().sql().size(), 2); // the list query is back
}

void TestEntrySave::editCover()
{
    TempCatalog cat;
    // An edit whose entry sets no cover, with the last flag false, leaves the stored path and
    // thumbnail alone; kCoverOnOpening with the flag true clears both.
    cat.insertEntry(
        1, 1,
        {{u"titel"_s, u"X"_s}, {u"cover"_s, u"/alt.jpg"_s}, {u"cover_thumb"_s, QByteArray("t")}});
    store::EntryNumbers numbers;
    MovieEntry e = entryTitled(u"X"_s, u"1"_s);
    entry::saveEditedEntry(cat.store(), numbers, e, 1, 1, false);
    QCOMPARE(stored(cat, 1, u"cover"_s).toString(), QStringLiteral("/alt.jpg"));
    QCOMPARE(stored(cat, 1, u"cover_thumb"_s).toByteArray(), QByteArray("t"));
    e.cover = entry::kCoverOnOpening; // removed by a right click
    entry::saveEditedEntry(cat.store(), numbers, e, 1, 1, true);
    QCOMPARE(stored(cat, 1, u"cover"_s).toString(), QString());
    QVERIFY(stored(cat, 1, u"cover_thumb"_s).isNull());
}

void TestEntrySave::deleteSeveral()
{
    TempCatalog cat;
    store::EntryNumbers numbers;
    for (int k = 1; k <= 4; ++k)
        entry::saveNewEntry(cat.store(), numbers,
                            entryTitled(QStringLiteral("T%1").arg(k), QString::number(k * 10)), k,
                            QDate(2026, 1, 1));
    // Key 99 does not exist and is skipped without error; deleting keys 1, 3 and 4 frees 10, 30
    // and 40 and leaves only 20.
    entry::deleteEntries(cat.store(), numbers, {1, 3, 4, 99});
    QCOMPARE(numbers.numbers(), QList<int>{20});
    for (int k : {1, 3, 4}) {
        QCOMPARE(count(cat, u"haupt"_s, k), 0);
        QCOMPARE(count(cat, u"sprachen"_s, k), 0);
        QCOMPARE(count(cat, u"untertitel"_s, k), 0);
    }
    QCOMPARE(count(cat, u"haupt"_s, 2), 1);
    QCOMPARE(count(cat, u"sprachen"_s, 2), 2);
    QCOMPARE(count(cat, u"untertitel"_s, 2), 1);
}

// A second program on the same catalog starts and reads; while it holds the write lock for a
// moment, a save of the first one waits for it instead of failing, and both see the result.
void TestEntrySave::twoProgramsOnOneCatalog()
{
    TempCatalog cat;
    // A second CatalogStore opens the same file before the save and must see the new row once its
    // haupt is reopened.
    store::CatalogStore second;
    second.database().setPath(cat.path());
    second.database().connect();
    second.haupt().open();
    QCOMPARE(second.haupt().recordCount(), 0);

    store::EntryNumbers numbers;
    const int key = store::EntryNumbers::nextEntryKey(cat.store().haupt());

    // A raw sqlite3 connection takes an exclusive lock, so the save below cannot write until it is
    // released.
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(cat.path()).constData(), &other,
                             SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    int committed = -1;
    // The holder thread commits after 500 ms; committed stays -1 until then, and SQLITE_OK
    // afterwards shows the lock was held and released normally.
    std::thread holder([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        committed = sqlite3_exec(other, "commit", nullptr, nullptr, nullptr);
    });
    QElapsedTimer waited;
    waited.start();
    bool saved = false;
    try {
        entry::saveNewEntry(cat.store(), numbers, entryTitled(u"Brazil"_s, u"1"_s), key,
                            QDate(2026, 12, 13));
        saved = true;
    } catch (const store::StoreError&) {
    }
    holder.join();
    sqlite3_close(other);
    QVERIFY2(saved, "the save gave up instead of waiting for the lock");
    QCOMPARE(committed, SQLITE_OK);
    // The thread starts sleeping before the timer starts, so the measured wait can be a little
    // under 500 ms; 400 leaves room for that and still shows the save waited.
    QVERIFY(waited.elapsed() >= 400);
    QCOMPARE(count(cat, u"sprachen"_s, key), 2);

    // Closing and reopening makes the second store read the file again, so its count goes from 0
    // to 1.
    second.haupt().close();
    second.haupt().open();
    QCOMPARE(second.haupt().recordCount(), 1);
}

QTEST_GUILESS_MAIN(TestEntrySave)
#include "tst_entrysave.moc"
