#pragma once

#include "entry/MovieEntry.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace korvel::importing {

// A loan the other program recorded for the entry.
struct ImportedLoan
{
    QString borrower;
    QDate date;        // invalid when the file gives none
    QString note = {}; // the remark the other program kept with the loan
    // A loan date that is no date ("Ostern 2023"), kept as typed when date is invalid.
    QString dateText = {};
    bool operator==(const ImportedLoan&) const = default;
};

// One entry as a reader found it: the entry form's fields plus what the catalog write still
// has to turn into files and loan columns.
struct ImportedEntry
{
    entry::MovieEntry entry;
    // A cover held in the file itself: its name (a bare file name, never a path) and bytes.
    QString coverName;
    QByteArray coverData;
    // A cover the file only points to: a local path to copy from.
    QString coverFile;
    // A cover kept beside the collection in its zip: the archive and the member, read only when
    // the entry is written so that a collection's covers are never all held at once.
    QString coverArchive;
    QString coverMember;
    std::optional<ImportedLoan> loan;
    // What another catalog kept: its thumbnail (JPEG bytes, taken where no cover file comes
    // with the entry to make one from) and the day the entry was added there (invalid: the
    // import's day).
    QByteArray thumbnail;
    QDate added;
    // The cover path as the other catalog stored it, kept where no picture comes with the
    // entry: a path written on Windows can be pointed at this machine's folder later.
    QString storedCover;
    // The comment is already in the comment editor's tagged form (this program's own export
    // writes it so); otherwise it is plain text and made into that form when written.
    bool commentTagged = false;
};

// What a reader gives: the entries, or a German message and no entries.
struct ReadResult
{
    QList<ImportedEntry> entries;
    QString error;
};

} // namespace korvel::importing
