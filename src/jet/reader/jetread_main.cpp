// dvdkorvel-jetread INPUT OUTPUT
//
// Reads every table of the Jet database INPUT and writes it into the new SQLite file OUTPUT, in
// the catalog's dialect. It runs as a process of its own because the library that reads Jet
// files trusts them: a damaged or hostile file may crash it or keep it busy, and then only this
// process is lost. It talks to the program on its standard output, one line each:
//   total <rows>        once all tables are known (the rows their definitions declare)
//   progress <rows>     now and then while it reads
//   done                when OUTPUT is complete
// Whatever the library prints itself goes to standard error. Exit codes: see ExitCode.

#include "jet/reader/JetReader.h"

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

using korvel::jet::ColumnInfo;
using korvel::jet::TableInfo;
using korvel::jet::Value;
using korvel::jet::ValueType;

enum ExitCode
{
    Done = 0,
    Usage = 1,
    NotJet = 2,
    Damaged = 3,
    WriteFailed = 4
};

FILE* g_protocol = stdout;

std::string quoted(const std::string& name)
{
    std::string q = "\"";
    for (char c : name) {
        if (c == '"')
            q += '"';
        q += c;
    }
    return q + '"';
}

std::string declaration(const ColumnInfo& c)
{
    switch (c.type) {
    case ValueType::Integer:
        return "integer";
    case ValueType::Text:
        return "varchar(" + std::to_string(c.width) + ")";
    case ValueType::Memo:
        return "longtext"; // memo, with text affinity
    case ValueType::Double:
        return "double";
    case ValueType::Date:
        return "date";
    case ValueType::Binary:
        return "image";
    }
    return "longtext";
}

class SqliteSink : public korvel::jet::TableSink
{
  public:
    explicit SqliteSink(sqlite3* db) : m_db(db) {}
    ~SqliteSink() override { sqlite3_finalize(m_insert); }

    // Only a disk that refuses the writing is a write failure; any other error comes from
    // what the file declares (two columns of one name, a name SQLite refuses...).
    bool writeFailed() const
    {
        switch (m_error & 0xff) {
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
            return true;
        default:
            return false;
        }
    }

    bool tables(const std::vector<TableInfo>& all) override
    {
        std::uint64_t total = 0;
        for (const TableInfo& t : all)
            total += t.declaredRows;
        std::fprintf(g_protocol, "total %llu\n", static_cast<unsigned long long>(total));
        std::fflush(g_protocol);
        return exec("begin");
    }

    bool beginTable(const TableInfo& table) override
    {
        m_types.clear();
        for (const ColumnInfo& c : table.columns)
            m_types.push_back(c.type);
        m_tableRows = 0;
        std::string create = "create table " + quoted(table.name) + " (";
        std::string insert = "insert into " + quoted(table.name) + " values (";
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            create += (i ? ", " : "") + quoted(table.columns[i].name) + ' ' +
                      declaration(table.columns[i]);
            insert += i ? ",?" : "?";
        }
        if (table.columns.empty()) // a table without columns still arrives, as the dialect's
            create += quoted("__korvel_empty") + " integer";
        create += ")";
        insert += ")";
        if (!exec(create))
            return false;
        sqlite3_finalize(m_insert);
        m_insert = nullptr;
        if (table.columns.empty())
            return true;
        if (sqlite3_prepare_v2(m_db, insert.c_str(), -1, &m_insert, nullptr) != SQLITE_OK)
            return fail();
        return true;
    }

    bool row(const std::vector<Value>& values) override
    {
        if (!m_insert)
            return true;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const Value& v = values[i];
            const int at = int(i) + 1;
            int rc = SQLITE_OK;
            if (v.null)
                rc = sqlite3_bind_null(m_insert, at);
            else if (m_types[i] == ValueType::Integer)
                rc = sqlite3_bind_int64(m_insert, at, v.integer);
            else if (m_types[i] == ValueType::Double)
                rc = sqlite3_bind_double(m_insert, at, v.real);
            else if (m_types[i] == ValueType::Binary)
                rc = sqlite3_bind_blob64(m_insert, at, v.bytes.data(), v.bytes.size(),
                                         SQLITE_STATIC);
            else
                rc = sqlite3_bind_text64(m_insert, at, v.bytes.data(), v.bytes.size(),
                                         SQLITE_STATIC, SQLITE_UTF8);
            if (rc != SQLITE_OK)
                return fail();
        }
        if (sqlite3_step(m_insert) != SQLITE_DONE)
            return fail();
        sqlite3_reset(m_insert);
        ++m_tableRows;
        if (++m_rows % 500 == 0) {
            std::fprintf(g_protocol, "progress %llu\n", static_cast<unsigned long long>(m_rows));
            std::fflush(g_protocol);
        }
        return true;
    }

    bool restartTable(const TableInfo& table) override
    {
        m_rows -= m_tableRows;
        m_tableRows = 0;
        return exec("delete from " + quoted(table.name));
    }

    bool endTable(const TableInfo&, std::uint64_t) override
    {
        std::fprintf(g_protocol, "progress %llu\n", static_cast<unsigned long long>(m_rows));
        std::fflush(g_protocol);
        return true;
    }

    bool finish() { return exec("commit"); }

  private:
    bool exec(const std::string& sql)
    {
        return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK || fail();
    }
    bool fail()
    {
        std::fprintf(stderr, "dvdkorvel-jetread: %s\n", sqlite3_errmsg(m_db));
        m_error = sqlite3_extended_errcode(m_db);
        return false;
    }

    sqlite3* m_db;
    sqlite3_stmt* m_insert = nullptr;
    std::vector<ValueType> m_types;
    std::uint64_t m_rows = 0;
    std::uint64_t m_tableRows = 0;
    int m_error = SQLITE_OK;
};

// Lets the tests show that the program copes with a reader that dies or hangs.
void obeyTestHook()
{
    const char* hook = std::getenv("KORVEL_JETREAD_TEST");
    if (!hook)
        return;
    if (std::strcmp(hook, "crash") == 0)
        std::abort();
    if (std::strcmp(hook, "hang") == 0)
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    if (std::strcmp(hook, "garbage") == 0) {
        std::fprintf(g_protocol, "done\n");
        std::fflush(g_protocol);
        std::exit(Done); // claims success and writes nothing
    }
}

} // namespace

int main(int argc, char** argv)
{
#ifndef _WIN32
    // The protocol keeps the real standard output; the library's own prints go to stderr.
    const int protocolFd = dup(STDOUT_FILENO);
    if (protocolFd >= 0 && dup2(STDERR_FILENO, STDOUT_FILENO) >= 0)
        g_protocol = fdopen(protocolFd, "w");
    if (!g_protocol)
        return Usage;
#if !defined(__SANITIZE_ADDRESS__)
    // A hostile file must not take the machine's memory with it. (AddressSanitizer reserves
    // terabytes of address space for its shadow memory: under it the cap is left off.)
    const rlimit memory{rlim_t(4) << 30, rlim_t(4) << 30};
    setrlimit(RLIMIT_AS, &memory);
#endif
#endif
    if (argc != 3) {
        std::fprintf(stderr, "usage: dvdkorvel-jetread INPUT OUTPUT\n");
        return Usage;
    }
    obeyTestHook();

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[2], &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return WriteFailed;
    }
    // a scratch file until the program has checked it: no journal, no waiting for the disk
    sqlite3_exec(db, "pragma journal_mode=off; pragma synchronous=off", nullptr, nullptr, nullptr);
    int code = Done;
    {
        SqliteSink sink(db);
        // the tests make the first buffers small, to read long values the second time round
        std::size_t firstBuffers = korvel::jet::kFirstBufferSize;
        if (const char* size = std::getenv("KORVEL_JETREAD_BUFFER"))
            firstBuffers = std::strtoull(size, nullptr, 10);
        const korvel::jet::ReadOutcome outcome =
            korvel::jet::readJetFile(argv[1], sink, firstBuffers);
        switch (outcome.status) {
        case korvel::jet::ReadStatus::Ok:
            code = sink.finish() ? Done : sink.writeFailed() ? WriteFailed : Damaged;
            break;
        case korvel::jet::ReadStatus::NotJet:
            code = NotJet;
            break;
        case korvel::jet::ReadStatus::Damaged:
            std::fprintf(stderr, "dvdkorvel-jetread: damaged (%s)\n", outcome.detail.c_str());
            code = Damaged;
            break;
        case korvel::jet::ReadStatus::SinkStopped:
            code = sink.writeFailed() ? WriteFailed : Damaged;
            break;
        }
    }
    if (sqlite3_close(db) != SQLITE_OK && code == Done)
        code = WriteFailed;
    if (code == Done) {
        std::fprintf(g_protocol, "done\n");
        std::fflush(g_protocol);
    }
    return code;
}
