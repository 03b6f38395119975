#pragma once

#include <QString>

#include <functional>

namespace korvel::jet {

// True when the file's first page names a Jet ("Standard Jet DB") or ACE ("Standard ACE DB")
// database. Decided by the content alone, never by the file name.
bool isJetFile(const QString& path);

// What a conversion brought over, for the summary the user reads.
struct ConversionSummary
{
    int tables = 0;
    int entries = 0;      // rows of haupt
    int audioRows = 0;    // rows of sprachen
    int subtitleRows = 0; // rows of untertitel
    int loans = 0;        // entries lent after the upgrade
    int thumbnails = 0;   // entries with a thumbnail
};

// Called now and then with the rows copied so far and the rows in all; returning false cancels
// the conversion (it then fails as cancelled and leaves nothing behind).
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Converts the Jet catalog at jetPath into a new catalog of ours at targetPath: every table,
// column and row, then the schema upgrade, so that the result has today's layout. The Jet file
// is only read. The new catalog is written into a temporary file beside targetPath and renamed
// when complete; targetPath must not exist. Throws korvel::Error with a German message that
// names the file when the file is damaged, is no catalog, cannot be read or the conversion
// fails; nothing is left behind then.
ConversionSummary convertJetCatalog(const QString& jetPath, const QString& targetPath,
                                    const Progress& progress = {});

// How long the reader may stay silent before it counts as hung (it reports progress several
// times a second while it reads).
void setReaderTimeout(int milliseconds);

// The summary in German, a few lines, for the command line and the message after converting.
QString summaryText(const ConversionSummary& summary);

} // namespace korvel::jet
