// The one-entry operations of a selection in the list, at 10,000 and 100,000 entries (every
// second one with a cover thumbnail): the info panel's content, the edit dialog's load (entry,
// audio and subtitle rows) and its save. Each is timed per entry, over entries spread through
// the catalog, first on the catalog without the indexes on the entry key (as earlier versions
// left it), then with them. The baseline is a plain sqlite3 read of the same entry by row id.
#include "BenchCatalog.h"

#include "app/InfoPanelContent.h"
#include "entry/EntrySave.h"
#include "entry/MovieEntry.h"
#include "store/CatalogStore.h"
#include "store/EntryNumbers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

using namespace korvel;

namespace {

// Mean milliseconds of fn over the keys.
double perKey(const QList<int>& keys, const std::function<void(int)>& fn)
{
    QElapsedTimer t;
    t.start();
    for (int key : keys)
        fn(key);
    return t.nsecsElapsed() / 1e6 / keys.size();
}

struct Figures
{
    double info = 0, load = 0, save = 0, plain = 0;
};

Figures measure(const QString& path, const QList<int>& keys)
{
    store::CatalogStore s;
    s.database().setPath(path);
    s.database().connect();
    qint64 sink = 0;
    Figures f;
    f.plain = perKey(keys, [&](int key) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s.database().handle(), "select * from haupt where rowid = ?", -1, &st,
                           nullptr);
        sqlite3_bind_int(st, 1, key); // generated entries: row id and key are the same
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                sink += sqlite3_column_bytes(st, c);
        sqlite3_finalize(st);
    });
    f.info =
        perKey(keys, [&](int key) { sink += app::InfoPanel::load(s, key, {}).description.size(); });
    QList<entry::MovieEntry> loaded;
    QList<int> visible;
    f.load = perKey(keys, [&](int key) {
        // as the edit dialog loads an entry
        entry::MovieEntry e;
        {
            store::BorrowedQuery q(s.haupt(),
                                   {QStringLiteral("select *from haupt where nummer = :nummer")},
                                   {{QStringLiteral("nummer"), key}});
            e = entry::readEntry(*q);
            visible << int(q->integer(QStringLiteral("visiblenr")));
        }
        e.audio = entry::readAudioTracks(s.sprachen(), key);
        e.subtitles = entry::readSubtitleTracks(s.untertitel(), key);
        loaded << e;
    });
    store::EntryNumbers numbers;
    int i = 0;
    f.save = perKey(keys, [&](int key) {
        entry::MovieEntry e = loaded[i];
        e.titel += QStringLiteral(" (bearbeitet)");
        entry::saveEditedEntry(s, numbers, e, key, visible[i], false);
        ++i;
    });
    if (sink == 42)
        QTextStream(stdout) << "";
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    for (int n : {10000, 100000}) {
        const QString path = dir.filePath(QStringLiteral("entry%1.mdb").arg(n));
        bench::generateCollection(path, n);
        QList<int> keys;
        for (int k = 0; k < 20; ++k)
            keys << 1 + int((qint64(k) * 7919 * 13 + 5) % n); // spread, odd and even
        const auto report = [&](const char* what, const Figures& f) {
            out << QStringLiteral(
                       "%1 entries, %2: plain read %3 ms | info panel %4 ms (ratio %5) | "
                       "edit load %6 ms (ratio %7) | edit save %8 ms (ratio %9)\n")
                       .arg(n)
                       .arg(QString::fromLatin1(what))
                       .arg(f.plain, 0, 'f', 3)
                       .arg(f.info, 0, 'f', 2)
                       .arg(f.info / f.plain, 0, 'f', 0)
                       .arg(f.load, 0, 'f', 2)
                       .arg(f.load / f.plain, 0, 'f', 0)
                       .arg(f.save, 0, 'f', 2)
                       .arg(f.save / f.plain, 0, 'f', 0);
            out.flush();
        };
        bench::dropEntryIndexes(path);
        report("without entry indexes", measure(path, keys));
        {
            store::CatalogDatabase db;
            db.setPath(path);
            db.connect();
            db.ensureEntryIndexes();
        }
        report("with entry indexes   ", measure(path, keys));
    }
    return 0;
}
