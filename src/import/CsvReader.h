#pragma once

#include "import/ImportedEntry.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace korvel::importing {

// Reads CSV files with a heading row, as spreadsheets and other catalog programs write them.
// A hostile file is refused by size caps, never by running out of memory.
namespace CsvReader {

constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
constexpr int kMaxFieldChars = 256 * 1024;
constexpr int kMaxRecordChars = 1024 * 1024; // one row with its quoted line breaks
constexpr int kMaxColumns = 256;
constexpr int kMaxRows = 500000;
constexpr int kMaxCells = 4000000; // all fields of all rows

enum class Encoding
{
    Utf8,
    Windows1252
};

struct Format
{
    QChar separator = u',';
    Encoding encoding = Encoding::Utf8;
    bool operator==(const Format&) const = default;
};

struct Table
{
    QStringList heading;
    QList<QStringList> rows;
    QString error; // German; heading and rows empty when set
};

// Reads a file no larger than kMaxFileBytes; false with a German message otherwise.
bool readBytes(const QString& path, QByteArray& bytes, QString& error);

// UTF-8 when the bytes are valid UTF-8, else Windows-1252; the separator (comma, semicolon,
// tab) that the heading line holds most often outside quotes.
Format detectFormat(const QByteArray& bytes);

// Splits the file into the heading and the rows. Quoted fields may hold separators, doubled
// quotes and line breaks (kept as "\n"); empty lines are passed over. A quote left open at the
// end of the file fails the whole table, naming the line it opened in.
Table parse(const QByteArray& bytes, const Format& format);

// The entry fields a CSV column can fill: the captions of the column vocabulary that name an
// entry field or loan value, and "Inhaltsangabe" for the plot. The visible number and the
// entry date are not among them: an imported entry gets them as a new entry does.
const QStringList& targetCaptions();

// For each heading a target caption, or an empty text for a column left out. Names are
// compared without regard to case and blanks; the German and English names other catalog
// programs and collectors' spreadsheets use are known as well.
QStringList proposeMapping(const QStringList& heading);

// The rows as entries, column i going to mapping[i]; prices, bar codes, age ratings, ratings,
// running times and years as other programs write them become what the entry form holds.
// Fails when the table failed or the mapping uses no column.
ReadResult readEntries(const Table& table, const QStringList& mapping);

} // namespace CsvReader
} // namespace korvel::importing
