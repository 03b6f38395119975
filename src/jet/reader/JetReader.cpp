#include "jet/reader/JetReader.h"

#include "jet/JetHeader.h"

#include <mdbtools.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace korvel::jet {

namespace {

// Every value is copied into its column's buffer, cut silently at the buffer's size. A memo
// that fills its buffer is read again with larger buffers; one larger than the last size is
// not read at all.
constexpr std::size_t kLastBindSize = 64 * 1024 * 1024;
// Reading an OLE value copies its pieces into the column's buffer in the library's own default
// size, whatever the bind size: no buffer is smaller.
constexpr std::size_t kSmallestBuffer = std::max<std::size_t>(MDB_BIND_SIZE, 64 * 1024);

constexpr char kDateFormat[] = "%Y-%m-%d %H:%M:%S";

struct Free
{
    void operator()(void* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<char, Free>;

struct Handle
{
    MdbHandle* mdb = nullptr;
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

struct Table
{
    MdbTableDef* def = nullptr;
    TableInfo info;
    std::vector<MdbColumn*> columns;
    ~Table()
    {
        if (def)
            mdb_free_tabledef(def);
    }
};

bool isSystemName(const char* name)
{
    return std::strlen(name) >= 4 && std::tolower(static_cast<unsigned char>(name[0])) == 'm' &&
           std::tolower(static_cast<unsigned char>(name[1])) == 's' &&
           std::tolower(static_cast<unsigned char>(name[2])) == 'y' &&
           std::tolower(static_cast<unsigned char>(name[3])) == 's';
}

ColumnInfo describe(const MdbColumn* col, bool jet3)
{
    ColumnInfo c;
    c.name = col->name;
    switch (col->col_type) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        c.type = ValueType::Integer;
        break;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        c.type = ValueType::Double;
        break;
    case MDB_DATETIME:
        c.type = ValueType::Date;
        break;
    case MDB_TEXT:
        c.type = ValueType::Text;
        // Jet 4 declares the size in bytes of UTF-16
        c.width = jet3 ? col->col_size : col->col_size / 2;
        if (c.width <= 0)
            c.width = 255;
        break;
    case MDB_REPID:
        c.type = ValueType::Text;
        c.width = 38;
        break;
    case MDB_OLE:
    case MDB_BINARY:
        c.type = ValueType::Binary;
        break;
    default: // memo and whatever a newer format adds: kept as long text
        c.type = ValueType::Memo;
        break;
    }
    return c;
}

bool parseInteger(const char* text, std::int64_t& out)
{
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0';
}

bool parseReal(const char* text, double& out)
{
    errno = 0;
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0';
}

// The library prints a double with no more digits than usually needed, which may miss its last
// bit; the stored bytes are still on the row's page. They are taken when they agree with the
// printed value to its precision (else the page has moved on, and the printed value stays).
double storedReal(MdbHandle* mdb, const MdbColumn* col, double printed)
{
    const int start = col->cur_value_start;
    double stored = printed;
    double precision = 1e-12;
    if (start < 0 || std::size_t(start) + 8 > sizeof mdb->pg_buf)
        return printed;
    if (col->col_type == MDB_DOUBLE && col->cur_value_len == 8)
        stored = mdb_get_double(mdb->pg_buf, start);
    else if (col->col_type == MDB_FLOAT && col->cur_value_len == 4) {
        stored = double(mdb_get_single(mdb->pg_buf, start));
        precision = 1e-5;
    } else
        return printed;
    return std::fabs(stored - printed) <= precision * std::fabs(printed) ? stored : printed;
}

// A long value (memo or OLE) starts with its length in bytes; the two top bits say where the
// value lies.
constexpr std::uint32_t kLongValueLength = 0x3fffffff;

std::uint32_t longValueLength(const unsigned char* header)
{
    return (std::uint32_t(header[0]) | std::uint32_t(header[1]) << 8 |
            std::uint32_t(header[2]) << 16 | std::uint32_t(header[3]) << 24) &
           kLongValueLength;
}

// The stored length of the current row's memo where its text lies on pages of its own, else 0
// (no memo header, or the text inside the row, which cannot be lost without the row).
std::uint32_t pagedMemoLength(const MdbHandle* mdb, const MdbColumn* col)
{
    const int start = col->cur_value_start;
    if (col->cur_value_len < 4 || start < 0 || std::size_t(start) + 4 > sizeof mdb->pg_buf)
        return 0;
    if (mdb->pg_buf[start + 3] & 0x80)
        return 0;
    return longValueLength(mdb->pg_buf + start);
}

// The stored length of an OLE value: the library hands the value's header to the column's
// buffer (and then reads the value's pieces into it).
std::size_t oleLength(const char* header, std::size_t len)
{
    return len < 4 ? 0 : longValueLength(reinterpret_cast<const unsigned char*>(header));
}

// The current row's bytes of a fixed binary column, or a null view where they are not on the
// row's page.
std::string_view rowBytes(const MdbHandle* mdb, const MdbColumn* col)
{
    const int start = col->cur_value_start;
    const int len = col->cur_value_len;
    if (start < 0 || len < 0 || std::size_t(start) + std::size_t(len) > sizeof mdb->pg_buf)
        return {};
    return std::string_view(reinterpret_cast<const char*>(mdb->pg_buf) + start, std::size_t(len));
}

enum class RowResult
{
    Done,
    Again, // a value filled its buffer: read the table again with larger buffers
    Damaged,
    Stopped
};

RowResult readRows(MdbHandle* mdb, Table& table, std::size_t bindSize, TableSink& sink,
                   std::uint64_t& rows)
{
    const std::size_t n = table.columns.size();
    std::vector<Buffer> buffers(n);
    std::vector<int> lengths(n, 0);
    mdb_set_bind_size(mdb, bindSize);
    for (std::size_t i = 0; i < n; ++i) {
        // allocated, not touched: only what a value fills is ever used
        buffers[i].reset(static_cast<char*>(std::malloc(std::max(bindSize, kSmallestBuffer))));
        if (!buffers[i])
            return RowResult::Damaged;
        buffers[i].get()[0] = '\0';
        mdb_bind_column(table.def, int(i) + 1, buffers[i].get(), &lengths[i]);
    }
    mdb_rewind_table(table.def);
    std::vector<Value> values(n);
    rows = 0;
    while (mdb_fetch_row(table.def)) {
        if (++rows > table.info.declaredRows)
            return RowResult::Damaged; // a loop in the pages, or a definition that lies
        std::vector<Buffer> blobs;
        for (std::size_t i = 0; i < n; ++i) {
            Value& v = values[i];
            v = Value{};
            const int len = lengths[i];
            char* text = buffers[i].get();
            MdbColumn* col = table.columns[i];
            if (col->col_type == MDB_BINARY) {
                // the text buffer holds these bytes only up to the first zero, and an empty
                // text for a value that starts with one: they are taken from the row itself
                if (col->cur_value_len <= 0)
                    continue; // NULL
                v.bytes = rowBytes(mdb, col);
                if (v.bytes.data() == nullptr)
                    return RowResult::Damaged;
                v.null = false;
                continue;
            }
            if (len <= 0) {
                // NULL (libmdb does not tell an empty text from it). A memo whose pages cannot
                // be read comes out empty, too: its stored length tells.
                if (col->col_type == MDB_MEMO && pagedMemoLength(mdb, col) > 0)
                    return RowResult::Damaged;
                continue;
            }
            if (std::size_t(len) >= bindSize - 1 && col->col_type != MDB_OLE)
                return RowResult::Again;
            v.null = false;
            switch (table.info.columns[i].type) {
            case ValueType::Integer:
                if (!parseInteger(text, v.integer))
                    return RowResult::Damaged;
                break;
            case ValueType::Double:
                if (!parseReal(text, v.real))
                    return RowResult::Damaged;
                v.real = storedReal(mdb, col, v.real);
                break;
            case ValueType::Binary:
                if (col->col_type == MDB_OLE) {
                    // read before the value's pieces overwrite the buffer
                    const std::size_t stored = oleLength(text, std::size_t(len));
                    std::size_t size = 0;
                    Buffer data(static_cast<char*>(mdb_ole_read_full(mdb, col, &size)));
                    // lost or overwritten pages give fewer bytes, or others, than were stored
                    if (!data || size != stored)
                        return RowResult::Damaged;
                    v.bytes = std::string_view(data.get(), size);
                    blobs.push_back(std::move(data));
                } else {
                    v.bytes = std::string_view(text, std::size_t(len));
                }
                break;
            default:
                v.bytes = std::string_view(text, std::size_t(len));
                break;
            }
        }
        if (!sink.row(values))
            return RowResult::Stopped;
    }
    return rows == table.info.declaredRows ? RowResult::Done : RowResult::Damaged;
}

bool allObjectsReadable(MdbHandle* mdb)
{
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE ||
            std::string_view(entry->object_name) != std::string_view("MSysObjects"))
            continue;
        Table t;
        t.def = mdb_read_table(entry);
        if (!t.def || !mdb_read_columns(t.def))
            return false;
        mdb_rewind_table(t.def);
        std::uint64_t rows = 0;
        while (mdb_fetch_row(t.def))
            if (++rows > t.def->num_rows)
                return false;
        return rows == t.def->num_rows;
    }
    return false;
}

ReadOutcome readAll(MdbHandle* mdb, std::uint64_t fileSize, TableSink& sink,
                    std::size_t firstBindSize)
{
    mdb_set_date_fmt(mdb, kDateFormat);
    mdb_set_shortdate_fmt(mdb, kDateFormat);
    mdb_set_boolean_fmt_numbers(mdb);
    if (!mdb_read_catalog(mdb, MDB_TABLE))
        return {ReadStatus::Damaged, "catalog"};
    const bool jet3 = mdb->f->jet_version == MDB_VER_JET3;
    // The table of all objects must be there and read whole: overwritten pages there lose
    // tables without a word, and a damaged catalog would pass for one without them.
    if (!allObjectsReadable(mdb))
        return {ReadStatus::Damaged, "MSysObjects"};

    std::vector<std::unique_ptr<Table>> tables;
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry) ||
            isSystemName(entry->object_name))
            continue;
        auto t = std::make_unique<Table>();
        t->def = mdb_read_table(entry);
        if (!t->def || !mdb_read_columns(t->def))
            return {ReadStatus::Damaged, entry->object_name};
        t->info.name = t->def->name;
        t->info.declaredRows = t->def->num_rows;
        for (unsigned int c = 0; c < t->def->num_cols; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->def->columns, c));
            t->columns.push_back(col);
            t->info.columns.push_back(describe(col, jet3));
        }
        tables.push_back(std::move(t));
    }

    // Every row takes room in the file: a definition that declares more rows than the file has
    // bytes lies, and reading towards its count would only take long.
    std::vector<TableInfo> infos;
    std::uint64_t declared = 0;
    for (const auto& t : tables) {
        infos.push_back(t->info);
        declared += t->info.declaredRows;
        if (declared > fileSize)
            return {ReadStatus::Damaged, t->info.name};
    }
    if (!sink.tables(infos))
        return {ReadStatus::SinkStopped, {}};

    for (const auto& t : tables) {
        if (!sink.beginTable(t->info))
            return {ReadStatus::SinkStopped, {}};
        std::uint64_t rows = 0;
        for (std::size_t bindSize = std::max<std::size_t>(firstBindSize, 16);; bindSize *= 4) {
            const RowResult r = readRows(mdb, *t, bindSize, sink, rows);
            if (r == RowResult::Done)
                break;
            if (r == RowResult::Stopped)
                return {ReadStatus::SinkStopped, {}};
            if (r == RowResult::Damaged || bindSize >= kLastBindSize)
                return {ReadStatus::Damaged, t->info.name};
            if (!sink.restartTable(t->info))
                return {ReadStatus::SinkStopped, {}};
        }
        if (!sink.endTable(t->info, rows))
            return {ReadStatus::SinkStopped, {}};
    }
    return {};
}

} // namespace

ReadOutcome readJetFile(const std::string& path, TableSink& sink, std::size_t firstBufferSize)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return {ReadStatus::NotJet, "open"};
    unsigned char head[kJetHeaderBytes];
    const std::size_t got = std::fread(head, 1, sizeof head, f);
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    const JetHeader header = readJetHeader(head, got);
    if (!header.isJet)
        return {ReadStatus::NotJet, {}};
    if (size < 0 || !jetSizeFits(header, std::uint64_t(size)))
        return {ReadStatus::Damaged, "size"};
    Handle h;
    h.mdb = mdb_open(path.c_str(), MDB_NOFLAGS); // read-only
    if (!h.mdb)
        return {ReadStatus::NotJet, {}};
    return readAll(h.mdb, std::uint64_t(size), sink, firstBufferSize);
}

ReadOutcome readJetBuffer(const void* data, std::size_t size, TableSink& sink,
                          std::size_t firstBufferSize)
{
    const JetHeader header = readJetHeader(static_cast<const unsigned char*>(data), size);
    if (!header.isJet)
        return {ReadStatus::NotJet, {}};
    if (!jetSizeFits(header, size))
        return {ReadStatus::Damaged, "size"};
    Handle h;
    // the library reads the buffer only; it asks for a pointer to non-const
    h.mdb = mdb_open_buffer(const_cast<void*>(data), size, MDB_NOFLAGS);
    if (!h.mdb)
        return {ReadStatus::NotJet, {}};
    return readAll(h.mdb, size, sink, firstBufferSize);
}

} // namespace korvel::jet
