// The spreadsheet export's reading: the table of ten columns for 6,000 of 10,000 and 60,000 of
// 100,000 entries (every second one with a cover thumbnail), in the list's title order,
// against a plain sqlite3 read of the same columns of every entry in the same run.
// "--limit N" exports only the first N of the entries and prints the time per entry, for
// ways of reading too slow to run whole; "--without-indexes" drops the indexes on the entry
// key first, as catalogs of earlier versions were.
#include "BenchCatalog.h"

#include "export/SpreadsheetExport.h"
#include "store/CatalogStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

using namespace korvel;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const qsizetype limitAt = args.indexOf(QStringLiteral("--limit"));
    const int limit = limitAt > 0 && limitAt + 1 < args.size() ? args[limitAt + 1].toInt() : 0;
    const bool withoutIndexes = args.contains(QStringLiteral("--without-indexes"));
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QStringList captions{u"Titel"_s,      u"Darsteller"_s,  u"Regie"_s,   u"Genre"_s,
                               u"Spieldauer"_s, u"Preis"_s,       u"Wertung"_s, u"Medientyp"_s,
                               u"Nummer"_s,     u"Eingabedatum"_s};
    for (int n : {10000, 100000}) {
        const QString path = dir.filePath(QStringLiteral("export%1.mdb").arg(n));
        bench::generateCollection(path, n);
        if (withoutIndexes)
            bench::dropEntryIndexes(path);
        store::CatalogStore s;
        s.database().setPath(path);
        s.database().connect();
        sqlite3* h = s.database().handle();

        QList<qint64> keys; // three of every five entries, as the list shows them
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            h, "select nummer from haupt where nummer % 5 < 3 order by titel collate KORVEL_TEXT",
            -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            keys << sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        if (limit > 0 && limit < keys.size())
            keys = keys.mid(0, limit);

        qint64 sink = 0;
        const double plain = bench::bestOf(3, [&] {
            sqlite3_stmt* q = nullptr;
            sqlite3_prepare_v2(
                h,
                "select titel, darsteller, regie, genre, laufzeit, preis, wertung, dvdtyp, "
                "visiblenr, eingabedatum from haupt",
                -1, &q, nullptr);
            while (sqlite3_step(q) == SQLITE_ROW)
                for (int c = 0; c < 10; ++c)
                    sink +=
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, c)),
                                          sqlite3_column_bytes(q, c))
                            .size();
            sqlite3_finalize(q);
        });
        int rows = 0;
        const double exported = bench::bestOf(limit > 0 ? 1 : 3, [&] {
            rows = int(exporting::exportTable(s.haupt(), captions, keys).size()) - 2;
        });
        if (sink == 42)
            out << "";
        out << QStringLiteral(
                   "%1 entries, export table of %2 rows: %3 ms (%4 ms per row), plain read of "
                   "all entries %5 ms, ratio %6\n")
                   .arg(n)
                   .arg(rows)
                   .arg(exported, 0, 'f', 1)
                   .arg(exported / std::max(rows, 1), 0, 'f', 3)
                   .arg(plain, 0, 'f', 1)
                   .arg(exported / plain, 0, 'f', 2);
        out.flush();
    }
    return 0;
}
