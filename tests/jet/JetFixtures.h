#pragma once

// Reading the fixtures' expected dumps (every table as CSV, the declared schema as text) and
// the catalogs made from them, for the Jet tests.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

namespace jetfixtures {

inline QString dataDir()
{
    return QStringLiteral(KORVEL_TEST_DATA "/jet");
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A field of the dump: a text in quotes, or a bare value (empty for NULL).
struct Cell
{
    QString text;
    bool quoted = false;
};
using Row = QList<Cell>;

// The dumps quote texts with '"', double a quote inside and keep CR LF inside the quotes;
// rows end in a line feed.
inline QList<Row> readCsv(const QString& path)
{
    const QString text = QString::fromUtf8(readAll(path));
    QList<Row> rows;
    Row row;
    Cell cell;
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell.text += u'"';
                ++i;
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                cell.text += c;
            }
        } else if (c == u'"') {
            inQuotes = true;
            cell.quoted = true;
        } else if (c == u',') {
            row << cell;
            cell = {};
        } else if (c == u'\n') {
            row << cell;
            rows << row;
            row = {};
            cell = {};
        } else if (c != u'\r') {
            cell.text += c;
        }
    }
    return rows;
}

struct DeclaredColumn
{
    QString name;
    QString type; // as the catalog declares it: integer, varchar(n), longtext, double, date, image
};

// schema.txt: "CREATE TABLE [name]" and one "[column] Type" line per column.
inline QMap<QString, QList<DeclaredColumn>> readSchema(const QString& path)
{
    QMap<QString, QList<DeclaredColumn>> tables;
    static const QRegularExpression table(QStringLiteral(R"(^CREATE TABLE \[(\w+)\])"));
    static const QRegularExpression column(QStringLiteral(R"(^\s*\[(\w+)\]\s+(.+?)\s*,?\s*$)"));
    static const QRegularExpression text(QStringLiteral(R"(^Text \((\d+)\)$)"));
    QString current;
    for (const QString& line : QString::fromUtf8(readAll(path)).split(u'\n')) {
        if (const auto m = table.match(line); m.hasMatch()) {
            current = m.captured(1);
            tables[current];
            continue;
        }
        const auto m = column.match(line);
        if (current.isEmpty() || !m.hasMatch())
            continue;
        const QString type = m.captured(2);
        QString declared;
        if (type == u"Long Integer")
            declared = QStringLiteral("integer");
        else if (const auto t = text.match(type); t.hasMatch())
            declared = QStringLiteral("varchar(%1)").arg(t.captured(1));
        else if (type.startsWith(u"Memo"))
            declared = QStringLiteral("longtext");
        else if (type == u"Double")
            declared = QStringLiteral("double");
        else if (type == u"DateTime")
            declared = QStringLiteral("date");
        else if (type.startsWith(u"OLE"))
            declared = QStringLiteral("image");
        else
            declared = QStringLiteral("?") + type;
        tables[current] << DeclaredColumn{m.captured(1), declared};
    }
    return tables;
}

// A read-only look at an SQLite file.
class Sqlite
{
  public:
    explicit Sqlite(const QString& path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    }
    ~Sqlite() { sqlite3_close(m_db); }
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;

    // Every row of the query, each value as text ("NULL" for NULL), joined by ";" and "|".
    QString text(const QString& sql) const
    {
        QStringList rows;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db));
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList values;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                values << (sqlite3_column_type(st, i) == SQLITE_NULL
                               ? QStringLiteral("NULL")
                               : QString::fromUtf8(
                                     reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
            rows << values.join(u'|');
        }
        sqlite3_finalize(st);
        return rows.join(u';');
    }

    QList<DeclaredColumn> columns(const QString& table) const
    {
        QList<DeclaredColumn> out;
        const QString all =
            text(QStringLiteral("select name, type from pragma_table_info('%1')").arg(table));
        for (const QString& row : all.split(u';', Qt::SkipEmptyParts)) {
            const QStringList parts = row.split(u'|');
            // SQLite gives its own type names in upper case
            out << DeclaredColumn{parts.value(0), parts.value(1).toLower()};
        }
        return out;
    }

    QStringList tables() const
    {
        return text(QStringLiteral(
                        "select name from sqlite_master where type='table' order by name"))
            .split(u';', Qt::SkipEmptyParts);
    }

    sqlite3* handle() const { return m_db; }

  private:
    sqlite3* m_db = nullptr;
};

// Compares a table of a catalog with its dump: the same columns in the same order (those named
// in skip aside), the same rows in the same order, each value as the dump gives it: texts in
// quotes, NULL as an empty bare field, doubles to the last bit, binary values as upper-case hex
// (quoted, like texts and dates). Returns what differs first, or an empty text.
inline QString compareWithDump(const Sqlite& db, const QString& table, const QString& csvPath,
                               const QStringList& skip = {})
{
    const QList<Row> dump = readCsv(csvPath);
    if (dump.isEmpty())
        return QStringLiteral("no dump %1").arg(csvPath);
    QStringList names;
    for (const Cell& c : dump.first())
        names << c.text;
    const QList<DeclaredColumn> have = db.columns(table);
    QStringList haveNames;
    for (const DeclaredColumn& c : have)
        haveNames << c.name;
    for (const QString& name : names)
        if (!haveNames.contains(name))
            return QStringLiteral("%1: column %2 missing").arg(table, name);

    QStringList selected;
    for (const QString& name : names)
        selected << QStringLiteral("\"%1\"").arg(name);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QStringLiteral("select %1 from \"%2\" order by rowid")
                               .arg(selected.join(u','), table)
                               .toUtf8();
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db.handle()));
    QString problem;
    qsizetype r = 1;
    for (; problem.isEmpty() && sqlite3_step(st) == SQLITE_ROW; ++r) {
        if (r >= dump.size()) {
            problem =
                QStringLiteral("%1: more rows than the dump's %2").arg(table).arg(dump.size() - 1);
            break;
        }
        const Row& want = dump[r];
        for (int i = 0; i < int(names.size()) && problem.isEmpty(); ++i) {
            if (skip.contains(names[i]))
                continue;
            const Cell& cell = want.value(i);
            const int type = sqlite3_column_type(st, i);
            QString got;
            bool same = false;
            switch (type) {
            case SQLITE_NULL:
                got = QStringLiteral("NULL");
                same = cell.text.isEmpty() && !cell.quoted;
                break;
            case SQLITE_INTEGER:
                got = QString::number(sqlite3_column_int64(st, i));
                same = !cell.quoted && got == cell.text;
                break;
            case SQLITE_FLOAT: {
                const double value = sqlite3_column_double(st, i);
                got = QString::number(value, 'g', 17);
                same = !cell.quoted && value == cell.text.toDouble();
                break;
            }
            case SQLITE_BLOB: {
                const QByteArray bytes(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                       sqlite3_column_bytes(st, i));
                got = QString::fromLatin1(bytes.toHex().toUpper());
                same = got == cell.text;
                break;
            }
            default: {
                got = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                        sqlite3_column_bytes(st, i));
                same = got == cell.text && cell.quoted; // texts and dates

                break;
            }
            }
            if (!same)
                problem = QStringLiteral("%1 row %2 column %3: got \"%4\", the dump has %5\"%6\"")
                              .arg(table)
                              .arg(r)
                              .arg(names[i], got.left(200),
                                   cell.quoted ? QStringLiteral("quoted ") : QString(),
                                   cell.text.left(200));
        }
    }
    sqlite3_finalize(st);
    if (problem.isEmpty() && r != dump.size())
        problem = QStringLiteral("%1: %2 rows, the dump has %3")
                      .arg(table)
                      .arg(r - 1)
                      .arg(dump.size() - 1);
    return problem;
}

// The names of the tables the fixture's dumps hold.
inline QStringList dumpedTables(const QString& fixture)
{
    QStringList names;
    for (const QString& f : QDir(dataDir() + QStringLiteral("/expected/") + fixture)
                                .entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name))
        names << f.chopped(4);
    return names;
}

} // namespace jetfixtures
