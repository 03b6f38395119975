// The crash test's worker: works on one catalog through the same save functions the entry
// dialogs and the catalog commands use, and reports on stdout what it is about to do
// ("begin ...") and what has been done ("done"), so the test that kills it knows which saves
// the program had reported as finished.
//
//   korvel_crashworker <catalog> entries <seed>      adds, edits and deletes without end
//   korvel_crashworker <catalog> fill <count>        adds count entries with a large comment
//   korvel_crashworker <catalog> compact             compacts without end
//   korvel_crashworker <catalog> backup <folder>     backs up into folder/1, folder/2, ...
#include "entry/EntrySave.h"
#include "store/CatalogLifecycle.h"
#include "store/CatalogStore.h"
#include "store/EntryNumbers.h"
#include "store/RecordSet.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>

#include <cstdio>
#include <random>

using namespace korvel;

namespace {

void say(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

QList<int> storedKeys(store::CatalogStore& store)
{
    store::RecordSet rs(store.database(), QStringLiteral("keys"),
                        {QStringLiteral("select nummer from haupt")});
    rs.open();
    QList<int> keys;
    for (; !rs.atEnd(); rs.next())
        keys.append(rs.value(QStringLiteral("nummer")).toInt());
    return keys;
}

// An entry whose shape the test can check: its title names key and generation, and it has
// the given numbers of audio and subtitle rows.
entry::MovieEntry made(int key, int generation, int audio, int subtitles, const QString& comment)
{
    entry::MovieEntry e;
    e.nummer = QString::number(key);
    e.titel = QStringLiteral("Film %1-%2").arg(key).arg(generation);
    e.kommentar = comment;
    for (int i = 0; i < audio; ++i)
        e.audio.append({QStringLiteral("Sprache %1").arg(i), QStringLiteral("Dolby AC-3"),
                        QStringLiteral("5.1")});
    for (int i = 0; i < subtitles; ++i)
        e.subtitles.append({QStringLiteral("Untertitel %1").arg(i), QString()});
    return e;
}

QString shape(const entry::MovieEntry& e)
{
    return QStringLiteral("%1\t%2\t%3").arg(e.titel).arg(e.audio.size()).arg(e.subtitles.size());
}

int runEntries(store::CatalogStore& store, unsigned seed)
{
    std::mt19937 random(seed);
    store::EntryNumbers numbers;
    QList<int> keys = storedKeys(store);
    for (int k : keys)
        numbers.addnumber(k);
    const QDate today(2026, 12, 13);
    say(QStringLiteral("ready"));
    for (int generation = 1;; ++generation) {
        const unsigned op = random() % 10;
        if (op < 5 || keys.size() < 3) {
            const int key = store::EntryNumbers::nextEntryKey(store.haupt());
            const auto e = made(key, generation, 1 + int(random() % 4), int(random() % 4), {});
            say(QStringLiteral("begin new %1\t%2").arg(key).arg(shape(e)));
            entry::saveNewEntry(store, numbers, e, key, today);
            keys.append(key);
        } else if (op < 8) {
            const int key = keys.at(int(random() % unsigned(keys.size())));
            const auto loaded = entry::loadStoredEntry(store, key);
            if (!loaded)
                return 3;
            auto e = made(key, generation, 1 + int(random() % 4), int(random() % 4), {});
            say(QStringLiteral("begin edit %1\t%2").arg(key).arg(shape(e)));
            entry::saveEditedEntry(store, numbers, e, key, loaded->visibleNumber, false);
        } else {
            QList<int> gone;
            const int n = 1 + int(random() % 3);
            for (int i = 0; i < n && keys.size() > 1; ++i)
                gone.append(keys.takeAt(int(random() % unsigned(keys.size()))));
            QStringList text;
            for (int k : gone)
                text.append(QString::number(k));
            say(QStringLiteral("begin delete ") + text.join(QLatin1Char(',')));
            entry::deleteEntries(store, numbers, gone);
        }
        say(QStringLiteral("done"));
    }
}

int runFill(store::CatalogStore& store, int count)
{
    store::EntryNumbers numbers;
    // a few kilobytes per entry, so that copying the catalog takes a noticeable time
    const QString comment = QString(4000, QLatin1Char('x'));
    for (int i = 0; i < count; ++i) {
        const int key = store::EntryNumbers::nextEntryKey(store.haupt());
        entry::saveNewEntry(store, numbers, made(key, 0, 2, 1, comment), key, QDate(2026, 12, 13));
    }
    say(QStringLiteral("filled"));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return 2;
    const QString catalog = args.at(1);
    const QString mode = args.at(2);
    const QString arg = args.value(3);
    try {
        store::CatalogStore store;
        store.database().setPath(catalog);
        store.database().connect();
        if (mode == QLatin1String("entries"))
            return runEntries(store, arg.toUInt());
        if (mode == QLatin1String("fill"))
            return runFill(store, arg.toInt());
        if (mode == QLatin1String("compact")) {
            say(QStringLiteral("ready"));
            for (;;) {
                say(QStringLiteral("begin compact"));
                const auto out = store::CatalogLifecycle::compactCatalog(store);
                if (out.result == store::CatalogLifecycle::CompactOutcome::Result::Failed)
                    return 4;
                say(QStringLiteral("done"));
            }
        }
        if (mode == QLatin1String("backup")) {
            // the catalog stays connected, as in the program
            say(QStringLiteral("ready"));
            for (int i = 1;; ++i) {
                const QString folder = QDir(arg).filePath(QString::number(i));
                QDir().mkpath(folder);
                say(QStringLiteral("begin backup ") + folder);
                const auto out = store::CatalogLifecycle::backupCatalog(catalog, folder);
                if (out.result != store::CatalogLifecycle::BackupOutcome::Result::Done)
                    return 5;
                say(QStringLiteral("done"));
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 2;
}
