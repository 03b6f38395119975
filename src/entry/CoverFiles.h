#pragma once

#include <QString>
#include <QStringList>

namespace korvel::entry {

// The file name part of a stored cover path: the text after the last separator, where a
// catalog made on Windows separates with "\" and a drive with ":". Empty for an empty path.
QString coverFileName(const QString& storedPath);

// The folder the cover files of a catalog are kept in: "Cover" beside the catalog file.
QString catalogCoverFolder(const QString& catalogPath);

// The picture file of a stored cover path on this machine: the path itself where it names a
// file, else the first of the folders holding a file of its name (a catalog brought from
// Windows names "C:\...\16.jpg"), else one whose name differs only in case, as Windows
// treats names. Empty when none does.
QString findCoverFile(const QString& storedPath, const QStringList& folders);

} // namespace korvel::entry
