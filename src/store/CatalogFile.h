#pragma once

#include <QString>

#include <optional>

namespace korvel::store {

// A catalog file that the program does not hold open is write-protected (on Windows the
// read-only attribute, elsewhere the write permission bits); it is cleared on connecting.
void setCatalogWritable(const QString& path, bool writable);

// Whether the file carries no write permission at all, as a write-protected catalog or
// backup copy does. Judged from the file's own bits, so that it holds for every user,
// including one whose rights would let him write anyway.
bool isWriteProtected(const QString& path);

// Whether the running user can write the catalog: the file itself and, for the engine's
// journal, its folder (a read-only mount or another owner's file or folder says no).
bool canWriteCatalog(const QString& path);

// Puts what was written to the file on the disk (for a folder: its entries). False when the
// file cannot be opened or flushed.
bool flushToDisk(const QString& path);

// Lets the finished file take path's place in one step, replacing a file there: whoever looks,
// even after a crash or a power cut once the finished file was flushed, finds the old file or
// the new one, never a part. The folder's entry is flushed. A failure removes the finished
// file and raises a StoreError.
void replaceFile(const QString& finished, const QString& path);

} // namespace korvel::store
