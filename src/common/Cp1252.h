#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korvel {

// Windows-1252, the code page of the catalog texts, of our own file formats and of the
// web services. Qt 6 has no codec for it, and Latin-1 differs in 0x80..0x9F (euro sign).
namespace Cp1252 {

// Characters the code page lacks become '?'.
QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);
// Whether the code page can represent the character.
bool canEncode(QChar c);

// Reads a file of our own formats: cp1252 lines ended by CR LF (a lone LF or a lone CR ends a
// line too). Returns false when the file cannot be read.
bool readLines(const QString& path, QStringList& lines);
// The same splitting of bytes already in memory.
QStringList splitLines(const QByteArray& bytes);

// How far readFirstLines reads at most, whatever the lines are.
constexpr qint64 kFirstLinesBudget = 64 * 1024;

// Reads no more of a file than its first count lines (at most kFirstLinesBudget bytes, a
// line cut there ends the list), for listings that only look at a file's head. Anything but
// a regular file (a FIFO, a device, a folder) is refused without being opened. Returns false
// when the file is refused or cannot be read.
bool readFirstLines(const QString& path, int count, QStringList& lines);
// Writes lines in cp1252, every line (the last one too) ended by CR LF, replacing the file.
// On failure an existing file stays as it was, and error (if given) gets the file system's
// reason.
bool writeLines(const QString& path, const QStringList& lines, QString* error = nullptr);

} // namespace Cp1252
} // namespace korvel
