/*
 * Reads a catalog database of this program's layout into a ReadResult. First tracksByEntry makes
 * one pass over each track table and groups the audio and subtitle rows by their nummer. Then read
 * walks haupt in nummer order and builds one ImportedEntry per row: it attaches the tracks by key
 * and looks up the cover file, the loan, the thumbnail and the entry date. readCatalog connects,
 * reads, closes the entry sets and disconnects, and turns any Error into a result with only a
 * message. readJetCatalog converts the Jet file into a temporary copy first and reads that copy.
 */
#include "import/CatalogReader.h"

#include "common/Error.h"
#include "entry/CoverFiles.h"
#include "entry/MovieEntry.h"
#include "jet/JetConversion.h"
#include "store/CatalogFile.h"
#include "store/CatalogStore.h"
#include "store/RecordSet.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

namespace korvel::importing::CatalogReader {

namespace {

// The key column shared by haupt and both track tables; tracks find their entry through it.
const QString kNummer = QStringLiteral("nummer");

// One pass over a track table, the rows grouped by their entry.
template <typename Track, typename Make>
QHash<int, QList<Track>> tracksByEntry(store::RecordSet& rs, const QString& table, Make make)
{
    // Ordering by nummer only sorts by entry; tracks of one entry keep whatever order the query
    // gives them, and append preserves it.
    store::BorrowedQuery q(rs, {QStringLiteral("select *from %1 order by nummer").arg(table)});
    QHash<int, QList<Track>> out;
    for (; !q->atEnd(); q->next())
        out[int(q->integer(kNummer))].append(make(*q));
    return out;
}

std::optional<ImportedLoan> loanOf(const store::RecordSet& h)
{
    // Only the exact text "Ja" counts; any other value, empty included, gives no loan, and the
    // other loan columns are then not read.
    if (h.text(QStringLiteral("verliehen")) != QLatin1String("Ja"))
        return std::nullopt;
    ImportedLoan loan;
    loan.borrower = h.text(QStringLiteral("verliehen_an"));
    loan.note = h.text(QStringLiteral("verliehen_kommentar"));
    const QString date = h.text(QStringLiteral("verliehen_datum"));
    // The format is strict: "3.10.21" or a text like the one below fails, leaves date invalid and
    // is kept as dateText instead.
    loan.date = QDate::fromString(date, QStringLiteral("dd.MM.yyyy"));
    if (!loan.date.isValid())
        loan.dateText = date; // a date as typed ("Ostern") stays as it was
    return loan;
}

ReadResult read(store::CatalogStore& source, const QStringList& coverFolders)
{
    // A track table without one of these columns gives an empty field rather than an error.
    const auto text = [](const store::RecordSet& q, const char* column) {
        return q.hasColumn(QLatin1String(column)) ? q.text(QLatin1String(column)) : QString();
    };
    // Both track tables are read once up front, so each haupt row finds its tracks by key instead
    // of running a query per entry.
    const auto audio = tracksByEntry<entry::AudioTrack>(
        source.sprachen(), QStringLiteral("sprachen"), [&text](const store::RecordSet& q) {
            return entry::AudioTrack{text(q, "sprache"), text(q, "tonformat"), text(q, "kanaele")};
        });
    const auto subtitles = tracksByEntry<entry::SubtitleTrack>(
        source.untertitel(), QStringLiteral("untertitel"), [&text](const store::RecordSet& q) {
            return entry::SubtitleTrack{text(q, "sprache"), text(q, "attribute")};
        });

    ReadResult result;
    store::BorrowedQuery q(source.haupt(), {QStringLiteral("select *from haupt order by nummer")});
    for (; !q->atEnd(); q->next()) {
        const int key = int(q->integer(kNummer));
        ImportedEntry in;
        in.entry = entry::readEntry(*q);
        // value(key) gives an empty list for an entry with no track rows.
        in.entry.audio = audio.value(key);
        in.entry.subtitles = subtitles.value(key);
        // The read cover path belongs to the other catalog; the import fills cover from coverFile,
        // while storedCover keeps the original path for writeKept.
        in.entry.cover.clear();
        in.storedCover = q->text(QStringLiteral("cover"));
        in.coverFile = entry::findCoverFile(in.storedCover, coverFolders);
        // importEntries converts the comment from plain text only when this is false; a catalog
        // comment is already in the editor's form.
        in.commentTagged = true;
        in.loan = loanOf(*q);
        in.thumbnail = q->readPicture(QStringLiteral("cover_thumb"));
        // A null eingabedatum leaves added invalid, and writeKept then leaves the column alone.
        if (!q->isNull(QStringLiteral("eingabedatum")))
            in.added = q->date(QStringLiteral("eingabedatum")).date();
        result.entries.append(std::move(in));
    }
    return result;
}

} // namespace

ReadResult readCatalog(const QString& catalogPath, const QStringList& coverFolders)
{
    store::CatalogStore source;
    // The path must be set before connect; an Error from connect or from read returns its message
    // with no entries.
    source.database().setPath(catalogPath);
    try {
        source.database().connect();
        ReadResult result = read(source, coverFolders);
        source.closeEntrySets();
        source.database().disconnect();
        return result;
    } catch (const Error& e) {
        return {{}, e.message()};
    }
}

ReadResult readJetCatalog(const QString& jetPath, const jet::Progress& progress)
{
    // QTemporaryDir removes the directory and the converted copy when this function returns, which
    // is after readCatalog has disconnected.
    QTemporaryDir work;
    if (!work.isValid())
        return {{},
                QStringLiteral("Für das Umwandeln der Datei \"%1\" kann kein vorläufiger "
                               "Ordner angelegt werden.")
                    .arg(QDir::toNativeSeparators(jetPath))};
    const QString converted = work.filePath(QStringLiteral("katalog.mdb"));
    try {
        // A failed or cancelled conversion comes back as its message, without reading anything.
        jet::convertJetCatalog(jetPath, converted, progress);
    } catch (const Error& e) {
        return {{}, e.message()};
    }
    store::setCatalogWritable(converted, true);
    const QString folder = QFileInfo(jetPath).absolutePath();
    // Covers are looked for first in the catalog cover folder of the Jet file, then in the Jet
    // file's own folder.
    return readCatalog(converted, {entry::catalogCoverFolder(jetPath), folder});
}

} // namespace korvel::importing::CatalogReader
