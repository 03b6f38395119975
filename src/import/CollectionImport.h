#pragma once

#include "entry/EntrySave.h"
#include "import/ImportedEntry.h"

#include <QDate>
#include <QList>

#include <functional>

namespace korvel::store {
class CatalogStore;
class EntryNumbers;
} // namespace korvel::store

namespace korvel::importing {

// What happens to an entry whose title the catalog already holds.
enum class Duplicates
{
    Import,
    Skip
};

struct ImportOptions
{
    Duplicates duplicates = Duplicates::Import;
    QDate today;                       // eingabedatum of every imported entry
    entry::ThumbnailMaker thumbnail;   // as the add dialog makes it
    std::function<void(int)> progress; // percent done, after each entry
    std::function<bool()> cancelled;   // asked between entries and before the commit;
                                       // true rolls everything back
    // Called before each entry is written with its position (0-based). Lets tests make an
    // entry fail; whatever it throws fails the import like a failed write.
    std::function<void(int)> beforeEntry;
    // The bytes all cover files of one import may take together. A collection may name one
    // large picture for every entry: past this the import fails instead of filling the disk.
    qint64 coverBytes = qint64(4) * 1024 * 1024 * 1024;
};

struct ImportOutcome
{
    int imported = 0;
    int skipped = 0;
    bool cancelled = false; // nothing was written
};

// The folder the cover files of a catalog are kept in: "Cover" beside the catalog file.
QString coverFolder(const QString& catalogPath);

// Writes the entries into the open catalog as the add command would, one after another, each
// with the next entry key and the next free visible number, in ONE transaction: a cancel or a
// failure leaves the catalog as it was and removes the cover files written for it. A failure
// throws a StoreError naming the entry (position and title). Covers become files in the cover
// folder under a unique name (embedded bytes, zip members read one at a time, referenced files
// copied) with their thumbnail, but only what is a picture by its content and no larger than
// TellicoReader::kMaxImageBytes; any other cover leaves the entry without one. Loans go onto
// the loan columns, borrower and remark cut to the columns' sizes. An entry whose title is
// blank is skipped. The used numbers are updated only when the import lands; the caller
// refills the list and the lent set.
ImportOutcome importEntries(store::CatalogStore& store, store::EntryNumbers& numbers,
                            const QList<ImportedEntry>& entries, const ImportOptions& options);

} // namespace korvel::importing
