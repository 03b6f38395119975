/*
 * Converts a Jet (Access) catalog into a new catalog file by running the external reader program
 * on a scratch file beside the target, upgrading that copy to today's schema and renaming it to
 * the target. convertJetCatalog checks the target and the Jet header first, then hands the scratch
 * file to runReader, which reads the reader's output lines for progress and turns its exit code
 * into the message the user reads. upgrade then opens the copy, requires the table "haupt",
 * upgrades it in one transaction and counts rows for the summary. A ScratchFile removes the
 * scratch file on every throw until it is released after the rename. The reader's timeout is a
 * shared global that setReaderTimeout changes for every later conversion.
 */
#include "jet/JetConversion.h"

#include "common/Error.h"
#include "jet/JetHeader.h"
#include "store/CatalogFile.h"
#include "store/CatalogStore.h"
#include "store/SchemaUpgrade.h"
#include "store/StoreError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

#include <sqlite3.h>

namespace korvel::jet {

namespace {

// Milliseconds the reader may stay silent, not its total run time: each batch of output lines
// restarts the count, so a slow reader that keeps reporting is never killed.
int g_readerTimeout = 30000;

// The reader's exit codes (dvdkorvel-jetread).
enum ReaderExit
{
    ReaderDone = 0,
    // Any exit code not listed here, such as 1, falls to the switch's default and is reported as a
    // damaged file.
    ReaderNotJet = 2,
    ReaderDamaged = 3,
    ReaderWriteFailed = 4
};

QString shown(const QString& path)
{
    // Messages show the absolute path with native separators, so a relative argument still names
    // the full file.
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString damagedText(const QString& path)
{
    return QStringLiteral("Die Access-Datenbank \"%1\" ist beschädigt und kann nicht vollständig "
                          "gelesen werden. Es wurde nichts übernommen.")
        .arg(shown(path));
}

QString notCatalogText(const QString& path)
{
    return QStringLiteral("Die Access-Datenbank \"%1\" ist keine Filmdatenbank: Ihr fehlt die "
                          "Tabelle \"haupt\". Es wurde nichts übernommen.")
        .arg(shown(path));
}

QString notJetText(const QString& path)
{
    return QStringLiteral("Die Datei \"%1\" ist keine Access-Datenbank.").arg(shown(path));
}

// Removes the file unless released: every way out of a failed conversion leaves nothing.
class ScratchFile
{
  public:
    explicit ScratchFile(QString path) : m_path(std::move(path)) {}
    ~ScratchFile()
    {
        // An empty path means release() was called, and nothing is removed.
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const QString& path() const { return m_path; }
    void release() { m_path.clear(); }

  private:
    QString m_path;
};

QString readerProgram()
{
    // The reader is looked for only beside the running executable, with ".exe" added on Windows.
    QString name = QStringLiteral("dvdkorvel-jetread");
#ifdef Q_OS_WIN
    name += QStringLiteral(".exe");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// Runs the reader on jetPath into the scratch file outPath; throws with the message the user
// reads, which names the target the user chose, never the scratch file. Returns the rows read.
qint64 runReader(const QString& jetPath, const QString& outPath, const QString& targetPath,
                 const Progress& progress)
{
    const QString program = readerProgram();
    // Checking first gives the missing helper its own message instead of a generic start failure.
    if (!QFileInfo(program).isExecutable())
        throw Error(QStringLiteral("Das Hilfsprogramm zum Lesen von Access-Datenbanken fehlt: "
                                   "\"%1\".")
                        .arg(QDir::toNativeSeparators(program)));
    QProcess reader;
    // Only standard output carries the protocol; error output is thrown away so it cannot fill a
    // pipe.
    reader.setStandardErrorFile(QProcess::nullDevice());
    reader.start(program, {jetPath, outPath}, QIODevice::ReadOnly);
    if (!reader.waitForStarted())
        throw Error(QStringLiteral("Das Hilfsprogramm zum Lesen von Access-Datenbanken kann "
                                   "nicht gestartet werden: %1")
                        .arg(reader.errorString()));

    qint64 total = 0;
    qint64 done = 0;
    bool complete = false;
    bool hung = false;
    bool cancelled = false;
    QDeadlineTimer silence(g_readerTimeout);
    QByteArray pending;
    // Reads the lines "total N", "progress N" and "done"; a partial line stays in pending until
    // its newline arrives, so "progress 40\ntot" sets done to 40 and keeps "tot" for the next
    // call.
    const auto takeLines = [&] {
        pending += reader.readAllStandardOutput();
        qsizetype end;
        bool heard = false;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            heard = true;
            if (line.startsWith("total "))
                total = line.mid(6).toLongLong();
            else if (line.startsWith("progress "))
                done = line.mid(9).toLongLong();
            else if (line == "done")
                complete = true;
        }
        if (heard) {
            silence.setRemainingTime(g_readerTimeout);
            // qMin keeps the shown count within the total: "progress 120" after "total 100"
            // reports 100 of 100. A callback that returns false ends the conversion.
            if (progress && !progress(qMin(done, total), total))
                cancelled = true;
        }
    };
    while (reader.state() != QProcess::NotRunning) {
        // The 50 ms wait lets the loop check the silence timer and cancellation even when the
        // reader prints nothing.
        reader.waitForReadyRead(50);
        takeLines();
        if (cancelled || silence.hasExpired()) {
            // Only a kill for silence counts as hung; a user's cancel gets its own message below.
            hung = !cancelled;
            reader.kill();
            reader.waitForFinished();
            break;
        }
    }
    // Picks up lines written just before the reader exited.
    takeLines();
    if (cancelled)
        throw Error(QStringLiteral("Die Umwandlung wurde abgebrochen."));
    if (hung || reader.exitStatus() != QProcess::NormalExit)
        throw Error(damagedText(jetPath));
    switch (reader.exitCode()) {
    case ReaderDone:
        // Exit code 0 without a "done" line is treated as damage, not success.
        if (!complete)
            throw Error(damagedText(jetPath));
        return total;
    case ReaderNotJet:
        throw Error(notJetText(jetPath));
    case ReaderWriteFailed:
        throw Error(QStringLiteral("Die neue Datenbank \"%1\" kann nicht geschrieben werden.")
                        .arg(shown(targetPath)));
    default:
        throw Error(damagedText(jetPath));
    }
}

qint64 count(store::CatalogDatabase& db, const char* sql)
{
    // Any failure of prepare or step leaves the count at 0; finalizing a null statement is a no-op
    // in SQLite.
    sqlite3_stmt* st = nullptr;
    qint64 n = 0;
    if (sqlite3_prepare_v2(db.handle(), sql, -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

bool hasTableNamed(const QStringList& tables, const QString& name)
{
    // Matches "haupt", "Haupt" or "HAUPT" alike.
    return tables.contains(name, Qt::CaseInsensitive);
}

// The reader's copy becomes a catalog of today's layout.
ConversionSummary upgrade(const QString& jetPath, const QString& path)
{
    ConversionSummary summary;
    store::CatalogStore store;
    store::CatalogDatabase& db = store.database();
    db.setPath(path);
    try {
        db.connect();
    } catch (const store::StoreError&) {
        throw Error(damagedText(jetPath)); // the reader said done, but left no database
    }
    const QStringList tables = db.tableNames();
    if (!hasTableNamed(tables, QStringLiteral("haupt")))
        throw Error(notCatalogText(jetPath));
    summary.tables = int(tables.size());
    try {
        db.execute(QStringLiteral("pragma application_id=1263489622")); // "KORV"
        // The schema upgrade and the indexes are committed together; an Error from either is
        // thrown again with the Jet file's name added.
        store::Transaction t(db);
        store::updateto16(store);
        db.ensureEntryIndexes();
        t.commit();
    } catch (const Error& e) {
        throw Error(QStringLiteral("Die Access-Datenbank \"%1\" kann nicht umgewandelt werden: %2")
                        .arg(shown(jetPath), e.message()));
    }
    summary.entries = int(count(db, "select count(*) from haupt"));
    // Audio and subtitle counts are taken only when their tables exist, else they keep the
    // summary's default.
    if (hasTableNamed(tables, QStringLiteral("sprachen")))
        summary.audioRows = int(count(db, "select count(*) from sprachen"));
    if (hasTableNamed(tables, QStringLiteral("untertitel")))
        summary.subtitleRows = int(count(db, "select count(*) from untertitel"));
    summary.loans = int(count(db, "select count(*) from haupt where verliehen = 'Ja'"));
    // A NULL cover_thumb has no length and is not counted, just like an empty one.
    summary.thumbnails = int(count(db, "select count(*) from haupt where length(cover_thumb) > 0"));
    db.disconnect();
    return summary;
}

} // namespace

bool isJetFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // A file shorter than the header passes fewer bytes, and readJetHeader decides on those; an
    // unreadable file is simply not Jet.
    const QByteArray head = f.read(qint64(kJetHeaderBytes));
    return readJetHeader(reinterpret_cast<const unsigned char*>(head.constData()),
                         std::size_t(head.size()))
        .isJet;
}

void setReaderTimeout(int milliseconds)
{
    g_readerTimeout = milliseconds;
}

ConversionSummary convertJetCatalog(const QString& jetPath, const QString& targetPath,
                                    const Progress& progress)
{
    const QFileInfo target(targetPath);
    // Refused before any work; the rename at the end also never replaces a file that appears
    // meanwhile.
    if (target.exists())
        throw Error(QStringLiteral("Die Datei \"%1\" gibt es bereits. Sie wird nicht "
                                   "überschrieben.")
                        .arg(shown(targetPath)));
    QFile jet(jetPath);
    if (!jet.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(shown(jetPath)));
    const QByteArray head = jet.read(qint64(kJetHeaderBytes));
    const JetHeader header = readJetHeader(reinterpret_cast<const unsigned char*>(head.constData()),
                                           std::size_t(head.size()));
    if (!header.isJet)
        throw Error(notJetText(jetPath));
    // A file smaller than its header claims is treated as damaged before the reader is run.
    if (!jetSizeFits(header, quint64(jet.size())))
        throw Error(damagedText(jetPath));
    jet.close();

    QString scratchName;
    {
        // The scratch file is made in the target's folder so the final rename stays on one file
        // system. Auto-removal is off so the file outlives this block, and ScratchFile owns its
        // removal from here on.
        QTemporaryFile probe(
            target.absoluteDir().filePath(QStringLiteral(".%1-XXXXXX.tmp").arg(target.fileName())));
        probe.setAutoRemove(false);
        if (!probe.open())
            throw Error(QStringLiteral("Im Ordner \"%1\" kann keine neue Datei angelegt werden.")
                            .arg(QDir::toNativeSeparators(target.absolutePath())));
        scratchName = probe.fileName();
    }
    ScratchFile scratch(scratchName);
    // the permissions of any new catalog, not those of a private scratch file
    QFile::setPermissions(scratch.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadUser | QFileDevice::WriteUser |
                                              QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const qint64 rows = runReader(jetPath, scratch.path(), targetPath, progress);
    // A last progress call of rows of rows shows completion and gives a final chance to cancel
    // before the upgrade.
    if (progress && !progress(rows, rows))
        throw Error(QStringLiteral("Die Umwandlung wurde abgebrochen."));
    const ConversionSummary summary = upgrade(jetPath, scratch.path());

    // The data reaches the disk before the rename, so the target never names a half-written file.
    if (!store::flushToDisk(scratch.path()))
        throw Error(QStringLiteral("Die neue Datenbank \"%1\" kann nicht geschrieben werden.")
                        .arg(shown(targetPath)));
    // never over a file that appeared meanwhile
    if (!QFile::rename(scratch.path(), targetPath))
        throw Error(QStringLiteral("Die neue Datenbank \"%1\" kann nicht angelegt werden.")
                        .arg(shown(targetPath)));
    // Clears the path so the destructor does not delete the catalog's old name after the rename.
    scratch.release();
    // Flushes the folder so the rename itself is stored; its result is not checked because the
    // catalog already exists.
    store::flushToDisk(target.absolutePath());
    return summary;
}

QString summaryText(const ConversionSummary& summary)
{
    // Each count fills one line in the order tables, entries, audio tracks, subtitles, loans and
    // thumbnails.
    return QStringLiteral("Übernommen wurden:\n"
                          "%1 Tabellen\n"
                          "%2 Filmeinträge\n"
                          "%3 Tonspuren\n"
                          "%4 Untertitel\n"
                          "%5 verliehene Filme\n"
                          "%6 Vorschaubilder")
        .arg(summary.tables)
        .arg(summary.entries)
        .arg(summary.audioRows)
        .arg(summary.subtitleRows)
        .arg(summary.loans)
        .arg(summary.thumbnails);
}

} // namespace korvel::jet
