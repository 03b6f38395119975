#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Reading every user table of a Jet database through libmdb, without Qt: the reading program
// and the fuzz target share it. libmdb is C that trusts the file; whoever calls this on a file
// from outside does it in a process of its own.

namespace korvel::jet {

// A column's type in the catalog's SQL dialect.
enum class ValueType
{
    Integer,
    Text, // with a width in characters
    Memo,
    Double,
    Date, // "YYYY-MM-DD HH:MM:SS"
    Binary
};

struct ColumnInfo
{
    std::string name;
    ValueType type = ValueType::Text;
    int width = 0; // characters, for Text
};

struct TableInfo
{
    std::string name;
    std::vector<ColumnInfo> columns;
    std::uint64_t declaredRows = 0; // what the table's definition says it holds
};

struct Value
{
    bool null = true;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view bytes; // Text, Memo, Date (UTF-8) and Binary; valid until the next row
};

// Receives the tables one after the other. A sink may stop the reading by returning false.
class TableSink
{
  public:
    virtual ~TableSink() = default;
    // All tables are known before the first row: for a total.
    virtual bool tables(const std::vector<TableInfo>& all) = 0;
    virtual bool beginTable(const TableInfo& table) = 0;
    virtual bool row(const std::vector<Value>& values) = 0;
    // A table read again from its start (a value was longer than the buffers): forget its rows.
    virtual bool restartTable(const TableInfo& table) = 0;
    virtual bool endTable(const TableInfo& table, std::uint64_t rows) = 0;
};

enum class ReadStatus
{
    Ok,
    NotJet,  // no Jet or ACE database, or one the library cannot open
    Damaged, // fewer or more rows than declared, a size that is no whole number of pages,
             // a value that cannot be read
    SinkStopped
};

struct ReadOutcome
{
    ReadStatus status = ReadStatus::Ok;
    std::string detail; // which table, for a damaged file
};

// Values are read into buffers of this size first; a table with a longer value is read again
// with larger ones.
inline constexpr std::size_t kFirstBufferSize = 256 * 1024;

// Reads a file (read-only) or a buffer of a whole file.
ReadOutcome readJetFile(const std::string& path, TableSink& sink,
                        std::size_t firstBufferSize = kFirstBufferSize);
ReadOutcome readJetBuffer(const void* data, std::size_t size, TableSink& sink,
                          std::size_t firstBufferSize = kFirstBufferSize);

} // namespace korvel::jet
