/*
 * Builds SQLite catalog files in older table layouts for tests, and renders any catalog as a list
 * of strings that two catalogs can be compared by. oldLayoutStatements returns SQL text in a fixed
 * order: bare CREATE TABLE statements first, then one ALTER TABLE per column, then a single prg
 * row. buildCatalog runs that list on a freshly created file inside one transaction. insertRow
 * adds rows with bound values. dumpCatalog and dumpCatalogFile list the schema and every table's
 * rows with each value tagged by its storage class. fileBytes returns a file's raw content.
 */
#pragma once

// Catalogs in the layouts that earlier versions of the program wrote, built with the same
// kind of statements those versions sent, and a plain view of a catalog's whole content.

#include "store/CatalogDatabase.h"
#include "store/CatalogSchema.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <QVariantMap>

#include <sqlite3.h>

namespace korvel::test {

// Selects what oldLayoutStatements emits. TextNumbers swaps in its own haupt column list, appends
// kanaele to sprachen, and adds the wunschliste table with its columns. First uses the base lists
// only.
enum class OldLayout
{
    // The first layout: no loans in the entries, no visible numbers, narrow texts, codes as
    // numbers were still common, no wishlist and no genre list.
    First,
    // A later one: visible numbers held as text, comments and extras as short texts, no
    // date of entry or number of discs, a wishlist but no genre list.
    TextNumbers,
};

// Emits one ALTER TABLE statement per entry, in list order, and pastes each entry verbatim as
// "name type". For example, addColumns("prg", {"XPos integer"}) yields "ALTER TABLE prg ADD COLUMN
// XPos integer". An empty list yields no statements.
inline QStringList addColumns(const char* table, const QStringList& columns)
{
    QStringList out;
    for (const QString& c : columns)
        out << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(QLatin1String(table), c);
    return out;
}

inline QStringList oldLayoutStatements(OldLayout layout)
{
    QStringList s;
    // Each table is created bare and gets its columns later through ALTER statements. Every
    // CREATE, including wunschliste's in the branch below, lands in the list before the first
    // ALTER, so each ALTER finds its table.
    for (const char* t : {"haupt", "sprachen", "untertitel", "favoriten", "prg", "verleih"})
        s << QStringLiteral("CREATE TABLE ") + QLatin1String(t);
    // Base haupt columns, used as they stand for First. TextNumbers replaces this whole list
    // rather than appending to it. That is why its widths differ (titel varchar(50) here,
    // varchar(80) there) and why columns such as visiblenr, ean and preis exist only in that
    // layout.
    QStringList haupt{QStringLiteral("nummer integer"),
                      QStringLiteral("titel varchar(50)"),
                      QStringLiteral("darsteller varchar(255)"),
                      QStringLiteral("regie varchar(50)"),
                      QStringLiteral("musik varchar(50)"),
                      QStringLiteral("genre varchar(30)"),
                      QStringLiteral("datum varchar(10)"),
                      QStringLiteral("cover varchar(255)"),
                      QStringLiteral("laufzeit varchar(5)"),
                      QStringLiteral("dvdtyp varchar(50)"),
                      QStringLiteral("mastering varchar(25)"),
                      QStringLiteral("bildtyp varchar(10)"),
                      QStringLiteral("bildformat varchar(25)"),
                      QStringLiteral("beschreibung memo"),
                      QStringLiteral("buch varchar(50)"),
                      QStringLiteral("produzent varchar(50)"),
                      QStringLiteral("visuelle_effekte varchar(50)"),
                      QStringLiteral("kostueme varchar(50)")};
    QStringList sprachen{QStringLiteral("nummer integer"), QStringLiteral("sprache varchar(25)"),
                         QStringLiteral("tonformat varchar(25)")};
    if (layout == OldLayout::TextNumbers) {
        haupt = QStringList{QStringLiteral("nummer integer"),
                            QStringLiteral("titel varchar(80)"),
                            QStringLiteral("darsteller varchar(255)"),
                            QStringLiteral("regie varchar(80)"),
                            QStringLiteral("musik varchar(80)"),
                            QStringLiteral("genre varchar(40)"),
                            QStringLiteral("datum varchar(12)"),
                            QStringLiteral("cover varchar(255)"),
                            QStringLiteral("laufzeit varchar(10)"),
                            QStringLiteral("dvdtyp varchar(50)"),
                            QStringLiteral("mastering varchar(25)"),
                            QStringLiteral("bildtyp varchar(10)"),
                            QStringLiteral("bildformat varchar(25)"),
                            QStringLiteral("beschreibung memo"),
                            QStringLiteral("buch varchar(100)"),
                            QStringLiteral("produzent varchar(100)"),
                            QStringLiteral("visuelle_effekte varchar(100)"),
                            QStringLiteral("kostueme varchar(100)"),
                            QStringLiteral("fsk varchar(10)"),
                            QStringLiteral("cover_thumb image"),
                            QStringLiteral("wertung integer"),
                            QStringLiteral("verliehen varchar(4)"),
                            QStringLiteral("verliehen_an varchar(50)"),
                            QStringLiteral("verliehen_datum varchar(10)"),
                            QStringLiteral("verliehen_kommentar varchar(100)"),
                            QStringLiteral("originaltitel varchar(80)"),
                            QStringLiteral("ean varchar(12)"),
                            QStringLiteral("kommentar varchar(255)"),
                            QStringLiteral("region varchar(1)"),
                            QStringLiteral("dvdextras varchar(255)"),
                            QStringLiteral("preis double"),
                            QStringLiteral("visiblenr varchar(10)")};
        // Only TextNumbers gives sprachen a kanaele column; First keeps the three columns above.
        sprachen << QStringLiteral("kanaele varchar(12)");
        // Added to the CREATE block here so it still precedes every ALTER appended from this point
        // on.
        s << QStringLiteral("CREATE TABLE wunschliste");
    }
    // Columns reach the file in list order, so a catalog dumped from this layout lists them in the
    // same order.
    s << addColumns("haupt", haupt);
    s << addColumns("sprachen", sprachen);
    s << addColumns("untertitel",
                    {QStringLiteral("nummer integer"), QStringLiteral("sprache varchar(25)"),
                     QStringLiteral("attribute varchar(25)")});
    s << addColumns("favoriten",
                    {QStringLiteral("FormularNummer varchar(2)"), QStringLiteral("Nummer integer"),
                     QStringLiteral("Name varchar(50)"), QStringLiteral("Pfad varchar(255)"),
                     QStringLiteral("Symbol varchar(50)"),
                     QStringLiteral("Reserviert1 varchar(50)"),
                     QStringLiteral("Reserviert2 varchar(50)")});
    s << addColumns("prg", {QStringLiteral("XPos integer"), QStringLiteral("YPos integer"),
                            QStringLiteral("Width integer"), QStringLiteral("Height integer"),
                            QStringLiteral("FullScreen integer"), QStringLiteral("Form2X integer"),
                            QStringLiteral("Form2Y integer"), QStringLiteral("Form3X integer"),
                            QStringLiteral("Form3Y integer"), QStringLiteral("Form4X integer"),
                            QStringLiteral("Form4Y integer")});
    // Runs after prg has its columns and inserts one row with fixed values. The insert names the
    // columns in lower case while the ALTERs used mixed case, which SQLite accepts because column
    // names are matched case-insensitively.
    s << QStringLiteral("INSERT INTO prg (xpos,ypos,width,height,fullscreen,form2x,form2y,form3x,"
                        "form3y,form4x,form4y) VALUES (20,30,800,600,0,-1,-1,-1,-1,-1,-1)");
    s << addColumns("verleih",
                    {QStringLiteral("Nummer integer"), QStringLiteral("Verliehen_An varchar(50)"),
                     QStringLiteral("Verleihdatum varchar(12)"),
                     QStringLiteral("Bemerkungen varchar(50)")});
    // Paired with the CREATE above: wunschliste exists and gets columns only for TextNumbers.
    if (layout == OldLayout::TextNumbers)
        s << addColumns("wunschliste",
                        {QStringLiteral("nummer integer"), QStringLiteral("titel varchar(80)"),
                         QStringLiteral("preis double"), QStringLiteral("releasedatum varchar(10)"),
                         QStringLiteral("kauflink varchar(255)"),
                         QStringLiteral("internetlink varchar(255)")});
    return s;
}

// A new file at path holding the given statements' result.
inline void buildCatalog(const QString& path, const QStringList& statements)
{
    // Adds owner write permission before removing, so a read-only file at path can still be
    // deleted. When no file exists, both calls simply fail and createEmptyFile starts from
    // nothing.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    QFile::remove(path);
    store::CatalogDatabase::createEmptyFile(path);
    store::CatalogDatabase db;
    db.setPath(path);
    db.connect();
    // Every statement runs in one transaction and is committed together. As the transaction use
    // elsewhere in the tests shows, leaving scope without commit rolls back, so a statement that
    // throws leaves the created file without a partial layout.
    store::Transaction t(db);
    for (const QString& s : statements)
        db.execute(s);
    t.commit();
}

// Values are bound under generated names p0, p1, … and never spliced into the SQL. The table and
// column names, however, are pasted in verbatim. QVariantMap iterates in key order, so names and
// placeholders line up. For example, {"titel":"A","nummer":1} gives "insert into haupt
// (nummer,titel) values (:p0,:p1)" with p0=1 and p1="A".
inline void insertRow(store::CatalogDatabase& db, const QString& table, const QVariantMap& values)
{
    QStringList names, params;
    QVariantMap bound;
    int i = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it, ++i) {
        names << it.key();
        params << QStringLiteral(":p%1").arg(i);
        bound[QStringLiteral("p%1").arg(i)] = it.value();
    }
    db.execute(QStringLiteral("insert into %1 (%2) values (%3)")
                   .arg(table, names.join(QLatin1Char(',')), params.join(QLatin1Char(','))),
               bound);
}

// Tags each cell with its storage class, so an integer 5 dumps as int:5 while text "5" dumps as
// text:5, and a change of type shows up as a difference. The default branch is reached for text
// values.
inline QString describeValue(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return QStringLiteral("null");
    case SQLITE_INTEGER:
        return QStringLiteral("int:%1").arg(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT:
        // Seventeen significant digits are enough to tell any two distinct doubles apart, so a
        // tiny change to a stored price still shows.
        return QStringLiteral("real:%1").arg(sqlite3_column_double(st, i), 0, 'g', 17);
    case SQLITE_BLOB:
        // Blobs are shown as lowercase hex of their exact bytes, so binary data such as thumbnails
        // compares byte for byte.
        return QStringLiteral("blob:") +
               QString::fromLatin1(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                              sqlite3_column_bytes(st, i))
                                       .toHex());
    default:
        return QStringLiteral("text:") +
               QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
    }
}

// Rows of a query, each "column=type:value|...".
inline QStringList queryRows(sqlite3* h, const QString& sql)
{
    // A query that fails to prepare yields a single "error: …" row instead of throwing, so it
    // surfaces as a mismatch in a comparison. The step loop stops at the first result that is not
    // a row, whether the query finished or failed. Cells are joined as "column=type:value" with
    // '|' between them.
    QStringList rows;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(h))};
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList cells;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            cells << QString::fromUtf8(sqlite3_column_name(st, i)) + QLatin1Char('=') +
                         describeValue(st, i);
        rows << cells.join(QLatin1Char('|'));
    }
    sqlite3_finalize(st);
    return rows;
}

// Everything a catalog holds: its schema and every row of every table, in storage order.
inline QStringList dumpCatalog(sqlite3* h)
{
    // Schema entries of all types come first, ordered by name; then each table's rows follow under
    // a "== name" marker.
    QStringList out =
        queryRows(h, QStringLiteral("select type, name, sql from sqlite_master order by name"));
    for (const QString& row : queryRows(
             h,
             QStringLiteral("select name from sqlite_master where type='table' order by name"))) {
        // The name row looks like "name=text:haupt"; section keeps everything after the first
        // "text:", which gives "haupt".
        const QString table = row.section(QStringLiteral("text:"), 1);
        out << QStringLiteral("== ") + table;
        // The rowid is selected as the first column and also orders the rows, so rows appear in
        // storage order with their ids. The table name is quoted, so unusual names still form a
        // valid query.
        out << queryRows(h,
                         QStringLiteral("select rowid, * from \"%1\" order by rowid").arg(table));
    }
    return out;
}

inline QStringList dumpCatalogFile(const QString& path)
{
    // Opened read-only, so dumping cannot change the file being inspected.
    sqlite3* h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    const QStringList out = dumpCatalog(h);
    sqlite3_close(h);
    return out;
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty file give
// the same result.
inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace korvel::test
