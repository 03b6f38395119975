/*
 * Wraps one SQLite connection to a catalog file. connect() checks the file header and opens the
 * file, installs a German case-insensitive collation under both BINARY and kTextCollation,
 * registers the tally functions and turns on memory mapping; disconnect() closes every RecordSet
 * before the handle. execute() is the entry point for statements: it turns three schema forms (a
 * bare create table, add column and alter column) into operations SQLite supports, and runs
 * anything else with named parameters. alterColumn() first tries redeclareColumn(), which edits
 * the stored declaration, and otherwise rebuilds the table. Transaction maps units of work onto
 * named savepoints and reports begin, rollback and commit to the events.
 */
#include "store/CatalogDatabase.h"

#include "common/GermanCollation.h"
#include "store/CatalogFile.h"
#include "store/RecordSet.h"
#include "store/SqliteBinding.h"
#include "store/StoreError.h"
#include "store/Tally.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace korvel::store {

namespace {

// Placeholder column of a table created without columns; dropped with the first real column.
const QString kEmptyColumn = QStringLiteral("__korvel_empty");
constexpr int kApplicationId = 0x4B4F5256; // "KORV"

// Has the signature sqlite3_create_collation expects. The user-data pointer is unused, and both
// texts arrive as UTF-8 bytes with explicit lengths, not zero-terminated.
int collate(void*, int lenA, const void* a, int lenB, const void* b)
{
    return GermanCollation::compareUtf8(static_cast<const char*>(a), lenA,
                                        static_cast<const char*>(b), lenB);
}

// Every one-entry lookup ("where nummer = ...") of the info panel, the entry dialogs, saves
// and exports goes through these; without them each reads the whole table.
constexpr std::pair<const char*, const char*> kEntryIndexes[] = {
    {"haupt", "haupt_nummer"},
    {"sprachen", "sprachen_nummer"},
    {"untertitel", "untertitel_nummer"}};

QString sqliteMessage(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

} // namespace

// Doubling every inner quote keeps any name a single identifier: my"table becomes "my""table".
QString quoteIdentifier(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

CatalogDatabase::CatalogDatabase() = default;

CatalogDatabase::~CatalogDatabase()
{
    // disconnect() returns at once when no connection is open, so destroying an unconnected object
    // is fine.
    disconnect();
}

bool CatalogDatabase::isDatabaseFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // A file shorter than 16 bytes reads fewer bytes and fails the comparison. The 16 bytes are
    // SQLite's header string including its terminating zero byte.
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

void CatalogDatabase::connect()
{
    // Calling it on an open connection does nothing; m_path must be set before the first call.
    if (m_db)
        return;
    const QFileInfo fi(m_path);
    if (m_path.isEmpty() || !fi.isFile())
        throw StoreError(QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(m_path));
    if (!isDatabaseFile(m_path))
        throw StoreError(QStringLiteral("Die Datei \"%1\" ist keine Filmdatenbank.").arg(m_path));
    sqlite3* db = nullptr;
    // No CREATE flag, so a missing file fails instead of being made. NOMUTEX leaves out SQLite's
    // per-connection locking, so the handle must be used from one thread at a time.
    const int rc = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 leaves db null only when memory ran out; any handle it returns must be
        // closed, even after a failure.
        const QString msg = db ? sqliteMessage(db) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw StoreError(
            QStringLiteral("Die Datenbank \"%1\" kann nicht geöffnet werden: %2").arg(m_path, msg));
    }
    // Every text comparison of the catalog (=, ORDER BY, GROUP BY) follows the German
    // case-insensitive rules, without declaring a collation in the file, which would make
    // it unreadable for other SQLite tools.
    sqlite3_create_collation(db, "BINARY", SQLITE_UTF8, nullptr, collate);
    sqlite3_create_collation(db, kTextCollation, SQLITE_UTF8, nullptr, collate);
    // Waits up to 60 seconds for another connection's lock before a statement reports busy;
    // tryEnsureEntryIndexes() lowers this to 0 for a while and then restores it.
    sqlite3_busy_timeout(db, 60000);
    registerTally(db);
    // Reading a column stored after a cover thumbnail follows the picture's chain of pages;
    // through a memory map that costs no system call per page, which makes the passes over
    // all entries (list fill, lent set) several times faster. Writes go through the file
    // as before. The engine caps the size at what its build allows.
    sqlite3_exec(db, "pragma mmap_size=2147418112", nullptr, nullptr, nullptr);
    char* err = nullptr;
    // SQLite reads nothing when it opens a file, so this first schema read is what makes a damaged
    // or foreign file fail here rather than at a later query.
    if (sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, &err) !=
        SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
        throw StoreError(
            QStringLiteral("Die Datei \"%1\" ist keine Filmdatenbank: %2").arg(m_path, msg));
    }
    m_db = db;
    // Writable only when the engine opened main for writing and canWriteCatalog() also agrees for
    // the path.
    m_writable = sqlite3_db_readonly(db, "main") == 0 && canWriteCatalog(m_path);
}

bool CatalogDatabase::tryEnsureEntryIndexes()
{
    // A closed or read-only connection gets no indexes, and the call reports false.
    if (!m_db || sqlite3_db_readonly(m_db, "main") == 1)
        return false;
    // not waiting for another program's write: the catalog is read without the indexes
    // then, just slower, and the next opening tries again
    sqlite3_busy_timeout(m_db, 0);
    bool done = true;
    try {
        ensureEntryIndexes();
    } catch (const StoreError&) {
        done = false;
    }
    // Restored after a failure too, because the StoreError is caught above.
    sqlite3_busy_timeout(m_db, 60000);
    return done;
}

void CatalogDatabase::ensureEntryIndexes()
{
    if (!m_db)
        throw StoreError(QStringLiteral("Keine Verbindung zur Datenbank."));
    QStringList existing;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, "select name from sqlite_master where type='index'", -1, &st,
                           nullptr) != SQLITE_OK)
        throwError({});
    while (sqlite3_step(st) == SQLITE_ROW)
        existing << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const auto& [table, index] : kEntryIndexes) {
        // Index names are compared without regard to case, as SQLite treats identifiers.
        if (existing.contains(QLatin1String(index), Qt::CaseInsensitive))
            continue;
        const QList<Column> cols = columns(QLatin1String(table));
        // A table without a nummer column, or a missing table (table_info then gives no rows),
        // gets no index and raises no error.
        const bool keyed = std::any_of(cols.cbegin(), cols.cend(), [](const Column& c) {
            return c.name.compare(QLatin1String("nummer"), Qt::CaseInsensitive) == 0;
        });
        // Each index is made by its own statement, so an index created before a later failure
        // stays.
        if (keyed)
            exec(QStringLiteral("create index if not exists %1 on %2 (nummer)")
                     .arg(QLatin1String(index), QLatin1String(table)));
    }
}

void CatalogDatabase::disconnect()
{
    if (!m_db)
        return;
    // Every open record set is closed before the connection handle, iterating over a copy of the
    // list.
    const auto sets = m_recordSets;
    for (RecordSet* rs : sets)
        rs->close();
    // close_v2 postpones the real close until any unfinalized statements are finalized, instead of
    // failing as busy.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void CatalogDatabase::throwError(const QString& context) const
{
    // The message is the connection's last SQLite error, then a blank line and the trimmed context
    // (usually the failing SQL) when one is given; the function always throws.
    QString msg = m_db ? sqliteMessage(m_db) : QStringLiteral("Keine Verbindung zur Datenbank.");
    if (!context.isEmpty())
        msg += QStringLiteral("\n\n") + context.trimmed();
    throw StoreError(msg);
}

QStringList CatalogDatabase::tableNames() const
{
    if (!m_db)
        throw StoreError(QStringLiteral("Keine Verbindung zur Datenbank."));
    QStringList names;
    sqlite3_stmt* st = nullptr;
    // Tables with the sqlite_ prefix are the engine's own and are left out; the escape makes the
    // underscore literal instead of a single-character wildcard.
    if (sqlite3_prepare_v2(m_db,
                           "select name from sqlite_master where type='table' and "
                           "name not like 'sqlite\\_%' escape '\\' order by rowid",
                           -1, &st, nullptr) != SQLITE_OK)
        throwError({});
    while (sqlite3_step(st) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return names;
}

bool CatalogDatabase::hasTable(const QString& name) const
{
    // An exact, case-sensitive name match, unlike the case-insensitive lookups in alterColumn().
    return tableNames().contains(name);
}

QList<CatalogDatabase::Column> CatalogDatabase::columns(const QString& table) const
{
    if (!m_db)
        throw StoreError(QStringLiteral("Keine Verbindung zur Datenbank."));
    QList<Column> cols;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql =
        QStringLiteral("pragma table_info(%1)").arg(quoteIdentifier(table)).toUtf8();
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        throwError({});
    while (sqlite3_step(st) == SQLITE_ROW) {
        Column c;
        c.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        // Column 1 of table_info is the name and column 2 is the declared type text, which is
        // parsed into a ColumnType.
        c.type = ColumnType::parse(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))));
        // Hiding the placeholder makes a table created without columns read as having none.
        if (c.name != kEmptyColumn)
            cols << c;
    }
    sqlite3_finalize(st);
    return cols;
}

void CatalogDatabase::exec(const QString& sql)
{
    char* err = nullptr;
    // Runs one or more statements without parameters and does no rewriting; it expects m_db to be
    // set. The message it throws carries SQLite's error followed by the SQL.
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        throw StoreError(msg + QStringLiteral("\n\n") + sql);
    }
}

int CatalogDatabase::execute(const QString& sql, const QVariantMap& params)
{
    if (!m_db)
        throw StoreError(QStringLiteral("Keine Verbindung zur Datenbank."));
    // Names here are \w+ only, so quoted or dotted names fall through to plain execution.
    static const QRegularExpression bareCreate(
        QStringLiteral(R"(^\s*create\s+table\s+(\w+)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression addColumnRe(
        QStringLiteral(R"(^\s*alter\s+table\s+(\w+)\s+add\s+(?:column\s+)?(\w+)\s+(.+?)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression alterColumnRe(
        QStringLiteral(R"(^\s*alter\s+table\s+(\w+)\s+alter\s+column\s+(\w+)\s+(.+?)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression memoType(QStringLiteral(R"(\bmemo\b)"),
                                             QRegularExpression::CaseInsensitiveOption);

    // Example: "create table wunsch" becomes create table "wunsch" ("__korvel_empty" integer),
    // because SQLite requires at least one column.
    if (const auto m = bareCreate.match(sql); m.hasMatch()) {
        exec(QStringLiteral("create table %1 (%2 integer)")
                 .arg(quoteIdentifier(m.captured(1)), quoteIdentifier(kEmptyColumn)));
        return 0;
    }
    if (const auto m = addColumnRe.match(sql); m.hasMatch()) {
        // The type text after the column name, such as "memo" or "varchar(50)", goes to
        // ColumnType::parse unchanged.
        addColumn(m.captured(1), m.captured(2), ColumnType::parse(m.captured(3)));
        return 0;
    }
    if (const auto m = alterColumnRe.match(sql); m.hasMatch()) {
        // SQLite has no ALTER COLUMN, so this form goes to alterColumn(), which redeclares or
        // rebuilds the table.
        alterColumn(m.captured(1), m.captured(2), ColumnType::parse(m.captured(3)));
        return 0;
    }
    QString text = sql;
    // memo is replaced as a whole word and only in create statements, so the word inside data of
    // other statements is untouched.
    if (text.trimmed().startsWith(QLatin1String("create"), Qt::CaseInsensitive))
        text.replace(memoType, QStringLiteral("longtext"));

    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = text.toUtf8();
    // A failed prepare reports the SQL as passed in, not the rewritten text.
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK)
        throwError(sql);
    bindNamed(st, params);
    int rc;
    // The rows of a select are stepped through and discarded; only the final return code counts.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throwError(sql);
    // The count of rows changed by the most recent insert, update or delete; other statements
    // leave the previous count in place.
    return sqlite3_changes(m_db);
}

void CatalogDatabase::addColumn(const QString& table, const QString& column, const ColumnType& type)
{
    // A type that ColumnType could not place, and that has no declaration to write, is refused
    // before anything changes.
    if (type.kind == ColumnType::Other && type.declaration().isEmpty())
        throw StoreError(QStringLiteral("Unbekannter Spaltentyp für %1.").arg(column));
    // Adding the column and dropping the placeholder share one savepoint; if either throws, the
    // Transaction destructor undoes both.
    Transaction t(*this);
    exec(QStringLiteral("alter table %1 add column %2 %3")
             .arg(quoteIdentifier(table), quoteIdentifier(column), type.declaration()));
    bool placeholder = false;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql =
        QStringLiteral("pragma table_info(%1)").arg(quoteIdentifier(table)).toUtf8();
    // If this schema read fails, the placeholder stays and the column is still added.
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            if (QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) ==
                kEmptyColumn)
                placeholder = true;
        sqlite3_finalize(st);
    }
    // The placeholder goes only after the real column exists, since SQLite cannot drop a table's
    // last column.
    if (placeholder)
        exec(QStringLiteral("alter table %1 drop column %2")
                 .arg(quoteIdentifier(table), quoteIdentifier(kEmptyColumn)));
    t.commit();
}

// SQLite cannot change a column's type in place: the table is rebuilt with the same column
// order and every value copied (texts cut when the new type is a narrower text).
void CatalogDatabase::alterColumn(const QString& table, const QString& column,
                                  const ColumnType& type)
{
    const QList<Column> cols = columns(table);
    // columns() of a missing table is empty, which is how a missing table is detected.
    if (cols.isEmpty())
        throw StoreError(QStringLiteral("Die Tabelle %1 existiert nicht.").arg(table));
    QString realTable = table;
    // Takes the table name as stored in the schema, whatever case the caller used; both the
    // redeclaration and the rebuild work with it.
    for (const QString& name : tableNames())
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            realTable = name;
    bool found = false;
    QStringList defs, selects, names;
    for (const Column& c : cols) {
        const bool target = c.name.compare(column, Qt::CaseInsensitive) == 0;
        found = found || target;
        const ColumnType t = target ? type : c.type;
        defs << quoteIdentifier(c.name) + QLatin1Char(' ') + t.declaration();
        names << quoteIdentifier(c.name);
        // Example: making titel a short text of width 50 copies substr(titel,1,50) for text
        // values, and leaves numbers, blobs and nulls as they are.
        if (target && t.kind == ColumnType::ShortText)
            selects << QStringLiteral(
                           "case when typeof(%1)='text' then substr(%1,1,%2) else %1 end")
                           .arg(quoteIdentifier(c.name))
                           .arg(t.width);
        else
            selects << quoteIdentifier(c.name);
    }
    if (!found)
        throw StoreError(
            QStringLiteral("Die Spalte %1 existiert nicht in der Tabelle %2.").arg(column, table));
    // Redeclaring is tried first, with the column's stored name; the rebuild below runs only when
    // that returns false.
    for (const Column& c : cols)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0 &&
            redeclareColumn(realTable, c.name, c.type, type))
            return;
    // dropping the table drops its indexes; they are made again on the new one
    QStringList indexes;
    sqlite3_stmt* st = nullptr;
    // Only indexes with stored SQL are collected, since only those can be run again.
    if (sqlite3_prepare_v2(m_db,
                           "select sql from sqlite_master where type='index' and tbl_name=? "
                           "and sql is not null",
                           -1, &st, nullptr) != SQLITE_OK)
        throwError({});
    bindValue(st, 1, realTable);
    while (sqlite3_step(st) == SQLITE_ROW)
        indexes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    // The copy's name is the stored table name with a fixed suffix; the rename at the end gives it
    // the old name.
    const QString temp = realTable + QStringLiteral("__korvel_new");
    // Creating, copying, dropping, renaming and re-creating the indexes form one savepoint; a
    // failure at any step returns to the untouched table.
    Transaction t(*this);
    exec(QStringLiteral("create table %1 (%2)")
             .arg(quoteIdentifier(temp), defs.join(QStringLiteral(", "))));
    exec(QStringLiteral("insert into %1 (%2) select %3 from %4")
             .arg(quoteIdentifier(temp), names.join(QLatin1Char(',')),
                  selects.join(QLatin1Char(',')), quoteIdentifier(realTable)));
    exec(QStringLiteral("drop table %1").arg(quoteIdentifier(realTable)));
    exec(QStringLiteral("alter table %1 rename to %2")
             .arg(quoteIdentifier(temp), quoteIdentifier(realTable)));
    // Index statements run after the rename, so the table named in their ON clause exists again.
    for (const QString& index : indexes)
        exec(index);
    t.commit();
}

// A text column that becomes a wider text or a memo keeps every stored value as it is: only
// its declaration changes, which spares copying every row of the table. Anything else, or a
// table declaration of another form, goes through the rebuild.
bool CatalogDatabase::redeclareColumn(const QString& table, const QString& column,
                                      const ColumnType& from, const ColumnType& to)
{
    const bool textToText = from.isText() && to.isText();
    // Example: ShortText 50 to ShortText 100, or to LongText, qualifies. ShortText 100 to 50, or
    // LongText to ShortText, is narrower, and the rebuild truncates instead.
    const bool narrower = to.kind == ColumnType::ShortText &&
                          (from.kind == ColumnType::LongText || to.width < from.width);
    if (!textToText || narrower)
        return false;
    sqlite3_stmt* st = nullptr;
    QString sql;
    QString declared;
    // Reads the table's stored CREATE statement; if the read fails, sql stays empty and the match
    // below finds nothing.
    if (sqlite3_prepare_v2(m_db, "select sql from sqlite_master where type='table' and name=?", -1,
                           &st, nullptr) == SQLITE_OK) {
        bindValue(st, 1, table);
        if (sqlite3_step(st) == SQLITE_ROW)
            sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    const QByteArray info =
        QStringLiteral("pragma table_info(%1)").arg(quoteIdentifier(table)).toUtf8();
    // The declared type is looked up by exact name; the caller passes the stored name taken from
    // columns().
    if (sqlite3_prepare_v2(m_db, info.constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            if (QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) ==
                column)
                declared =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
        sqlite3_finalize(st);
    }
    // Matches the quoted column name, whitespace and the declared type, followed only by a comma
    // or closing parenthesis. A type followed by a constraint therefore does not match.
    const QRegularExpression definition(
        QRegularExpression::escape(quoteIdentifier(column)) + QStringLiteral(R"(\s+)") +
        QRegularExpression::escape(declared) + QStringLiteral(R"((?=\s*[,)]))"));
    // Exactly one match is required. An unquoted name in the declaration, an empty type or a
    // repeated match sends the change to the rebuild.
    if (declared.isEmpty() || sql.count(definition) != 1)
        return false;
    sql.replace(definition, quoteIdentifier(column) + QLatin1Char(' ') + to.declaration());

    // Read before the edit, to compare with afterwards.
    const QList<Column> before = columns(table);
    Transaction t(*this);
    try {
        int version = 0;
        // Raising schema_version after editing sqlite_master directly makes SQLite, and any other
        // connection, read the schema again.
        if (sqlite3_prepare_v2(m_db, "pragma schema_version", -1, &st, nullptr) == SQLITE_OK) {
            if (sqlite3_step(st) == SQLITE_ROW)
                version = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        // writable_schema lets the update change sqlite_master; it is switched off again both on
        // success and in the catch.
        exec(QStringLiteral("pragma writable_schema=ON"));
        execute(
            QStringLiteral("update sqlite_master set sql=:sql where type='table' and name=:name"),
            {{QStringLiteral("sql"), sql}, {QStringLiteral("name"), table}});
        exec(QStringLiteral("pragma schema_version=%1").arg(version + 1));
        exec(QStringLiteral("pragma writable_schema=OFF"));
        // the table must read back exactly as before but for the one type
        const QList<Column> after = columns(table);
        // Example: if table_info reports another name or type for any column after the edit, same
        // turns false and t is left uncommitted.
        bool same = after.size() == before.size();
        for (int i = 0; same && i < after.size(); ++i) {
            const bool target = after[i].name == column;
            same = after[i].name == before[i].name &&
                   after[i].type.declaration() ==
                       (target ? to.declaration() : before[i].type.declaration());
        }
        if (!same)
            return false; // rolled back by t
    } catch (const StoreError&) {
        // Switched off without exec(), so this step cannot throw inside the handler.
        sqlite3_exec(m_db, "pragma writable_schema=OFF", nullptr, nullptr, nullptr);
        return false;
    }
    t.commit();
    return true;
}

void CatalogDatabase::compactFile(const QString& path)
{
    const QFileInfo fi(path);
    if (!isDatabaseFile(path))
        throw StoreError(QStringLiteral("Die Datei \"%1\" ist keine Filmdatenbank.").arg(path));
    QString tempPath;
    {
        // The temporary name lies in the catalog's own folder, so the copy is written beside the
        // catalog on the same file system.
        QTemporaryFile probe(fi.absoluteDir().filePath(QStringLiteral("mdbXXXXXX.tmp")));
        if (!probe.open())
            throw StoreError(
                QStringLiteral("Im Ordner \"%1\" kann keine temporäre Datei angelegt werden.")
                    .arg(fi.absolutePath()));
        tempPath = probe.fileName();
    } // removed again: VACUUM INTO needs a target that does not exist
    sqlite3* db = nullptr;
    // Opened apart from any CatalogDatabase connection, without a busy timeout and without CREATE,
    // so a vanished file fails here.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        throw StoreError(
            QStringLiteral("Die Datenbank \"%1\" kann nicht geöffnet werden.").arg(path));
    }
    // Only BINARY is replaced, so the indexes that VACUUM INTO rebuilds keep the German order that
    // connect() gives the catalog's connections.
    sqlite3_create_collation(db, "BINARY", SQLITE_UTF8, nullptr, collate);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "vacuum into ?", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray target = tempPath.toUtf8();
        sqlite3_bind_text(st, 1, target.constData(), int(target.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
    }
    // Read before the handle is closed, while it still holds the error.
    const QString msg = sqliteMessage(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (rc != SQLITE_DONE) {
        QFile::remove(tempPath);
        throw StoreError(msg);
    }
    // The copy must be on the disk, with the catalog's permissions, before it takes the
    // catalog's place: the engine does not flush what VACUUM INTO writes, and a rename over
    // the catalog followed by a power failure would otherwise lose both.
    if (!flushToDisk(tempPath)) {
        QFile::remove(tempPath);
        throw StoreError(
            QStringLiteral("Die bereinigte Kopie \"%1\" kann nicht geschrieben werden.")
                .arg(QDir::toNativeSeparators(tempPath)));
    }
    QFile::setPermissions(
        tempPath, QFile::permissions(path) &
                      ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser));
    replaceFile(tempPath, path);
}

void CatalogDatabase::createEmptyFile(const QString& path)
{
    // An existing file is refused, so the open below always makes a new file.
    if (QFileInfo::exists(path))
        throw StoreError(QStringLiteral("Die Datei \"%1\" existiert bereits.").arg(path));
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(
            db, QStringLiteral("pragma application_id=%1").arg(kApplicationId).toUtf8().constData(),
            nullptr, nullptr, nullptr);
    const QString msg = db ? sqliteMessage(db) : QString();
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        // path did not exist before, so removing the half-made file takes nothing from the user.
        QFile::remove(path);
        throw StoreError(
            QStringLiteral("Die Datenbank \"%1\" kann nicht erstellt werden: %2").arg(path, msg));
    }
}

Transaction::Transaction(CatalogDatabase& db) : m_db(db)
{
    // The counter gives every savepoint a name of its own, so a nested Transaction rolls back only
    // its own savepoint.
    static int counter = 0;
    m_name = QStringLiteral("korvel_sp%1").arg(++counter);
    m_db.execute(QStringLiteral("savepoint ") + m_name);
    // The mark returned here is handed back to transactionRolledBack() if this transaction is
    // never committed.
    m_mark = m_db.events().transactionBegun();
}

Transaction::~Transaction()
{
    // A committed transaction does nothing on destruction.
    if (m_done)
        return;
    m_db.events().transactionRolledBack(m_mark);
    // Once disconnected, the savepoint is gone with the connection, and only the events are told.
    if (!m_db.isConnected())
        return;
    // rollback to undoes the writes but keeps the savepoint open, and release then removes it;
    // errors here are not checked.
    const QByteArray rollback = QStringLiteral("rollback to %1; release %1").arg(m_name).toUtf8();
    sqlite3_exec(m_db.handle(), rollback.constData(), nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    // release commits only when this is the outermost savepoint; inside another, it merges the
    // writes into the enclosing one. If release throws, m_done stays false and the destructor
    // rolls back.
    m_db.execute(QStringLiteral("release ") + m_name);
    m_done = true;
    // the writes have landed: the windows hear of them now
    m_db.events().transactionCommitted();
}

} // namespace korvel::store
