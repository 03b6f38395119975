// Converting a Jet catalog of 2,000 entries (thumbnails, loans, audio and subtitle rows) into a
// catalog of today's layout, against a plain read of all its rows through libmdb with plain
// prepared SQLite inserts of them into a new file, in the same run.
#include "BenchCatalog.h"

#include "jet/JetConversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <mdbtools.h>
#include <sqlite3.h>

#include <cstdlib>
#include <vector>

namespace {

// The least any conversion does: every row of every user table read and inserted.
qint64 plainCopy(const QString& jetPath, const QString& sqlitePath)
{
    // The old copy is removed, because the create table statements below would fail on a file that
    // already holds those tables.
    QFile::remove(sqlitePath);
    MdbHandle* mdb = mdb_open(QFile::encodeName(jetPath).constData(), MDB_NOFLAGS);
    // A file that cannot be opened gives -1, which main reports as an incomplete copy since rows
    // must be above zero.
    if (!mdb)
        return -1;
    // Dates arrive as text in this fixed form.
    mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    mdb_read_catalog(mdb, MDB_TABLE);
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(sqlitePath).constData(), &db);
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    qint64 rows = 0;
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        // Only user tables are copied: other catalog objects and tables whose names start with
        // MSys are passed over.
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry) ||
            QByteArray(entry->object_name).startsWith("MSys"))
            continue;
        MdbTableDef* table = mdb_read_table(entry);
        mdb_read_columns(table);
        const int n = int(table->num_cols);
        // Tables are created with quoted column names and no types, so SQLite stores whatever each
        // bound value is.
        QByteArray create = QByteArray("create table \"") + table->name + "\" (";
        QByteArray insert = QByteArray("insert into \"") + table->name + "\" values (";
        std::vector<char*> buffers(std::size_t(n), nullptr);
        std::vector<int> lengths(std::size_t(n), 0);
        for (int c = 0; c < n; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
            create += QByteArray(c ? ", \"" : "\"") + col->name + '"';
            insert += c ? ",?" : "?";
            // Each column gets its own buffer of MDB_BIND_SIZE bytes. Every fetch fills the buffer
            // and writes the text's length into lengths.
            buffers[std::size_t(c)] = static_cast<char*>(std::malloc(MDB_BIND_SIZE));
            mdb_bind_column(table, c + 1, buffers[std::size_t(c)], &lengths[std::size_t(c)]);
        }
        sqlite3_exec(db, (create + ")").constData(), nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, (insert + ")").constData(), -1, &st, nullptr);
        mdb_rewind_table(table);
        while (mdb_fetch_row(table)) {
            for (int c = 0; c < n; ++c) {
                auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
                const int len = lengths[std::size_t(c)];
                // A zero length is bound as NULL, so empty texts become NULL as well.
                if (!len) {
                    sqlite3_bind_null(st, c + 1);
                } else if (col->col_type == MDB_OLE) {
                    size_t size = 0;
                    void* data = mdb_ole_read_full(mdb, col, &size);
                    sqlite3_bind_blob64(st, c + 1, data, size, SQLITE_TRANSIENT);
                    std::free(data);
                } else {
                    // SQLITE_STATIC is enough because the row is stepped before the next fetch
                    // overwrites the buffer.
                    sqlite3_bind_text(st, c + 1, buffers[std::size_t(c)], len, SQLITE_STATIC);
                }
            }
            sqlite3_step(st);
            sqlite3_reset(st);
            // Counts rows across all copied tables, not just the entries.
            ++rows;
        }
        sqlite3_finalize(st);
        for (char* b : buffers)
            std::free(b);
        mdb_free_tabledef(table);
    }
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    mdb_close(mdb);
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString jet = QStringLiteral(KORVEL_TEST_DATA "/jet/catalog-2000.mdb");
    const QString plainTarget = dir.filePath(QStringLiteral("plain.db"));
    const QString target = dir.filePath(QStringLiteral("neu.mdb"));

    qint64 rows = 0;
    korvel::jet::ConversionSummary summary;
    double plain = 0;
    double ours = 0;
    // Five rounds, keeping the fastest time of each side.
    for (int round = 0; round < 5; ++round) {
        // alternate, so that neither side always finds the file in a warmer cache
        const double p = korvel::bench::bestOf(1, [&] { rows = plainCopy(jet, plainTarget); });
        // Removing the target makes each conversion write a new file.
        QFile::remove(target);
        const double o = korvel::bench::bestOf(
            1, [&] { summary = korvel::jet::convertJetCatalog(jet, target); });
        // The first round sets both times; later rounds only lower them.
        plain = round == 0 ? p : std::min(plain, p);
        ours = round == 0 ? o : std::min(ours, o);
    }
    // The test catalog is expected to yield 2,000 entries. Fewer, or a failed plain copy, ends
    // with exit code 1.
    if (rows <= 0 || summary.entries != 2000) {
        out << "the copies are incomplete\n";
        return 1;
    }
    // The ratio is conversion time over plain copy time, e.g. 600 ms against 250 ms prints 2.40.
    out << QStringLiteral("converting a Jet catalog of %1 entries (%2 rows in all, %3 "
                          "thumbnails): %4 ms; plain libmdb read with prepared SQLite inserts: "
                          "%5 ms; ratio %6 (goal: at most 3)\n")
               .arg(summary.entries)
               .arg(rows)
               .arg(summary.thumbnails)
               .arg(ours, 0, 'f', 1)
               .arg(plain, 0, 'f', 1)
               .arg(ours / plain, 0, 'f', 2);
    return 0;
}
