/*
 * Builds the empty catalog's schema as a list of SQL statements and runs it, and makes a fresh
 * default catalog file when none exists. emptyCatalogStatements produces the statement text.
 * createEmptyCatalog runs that text on a connected database in one transaction and adds the entry
 * indexes. createDefaultCatalogFile wraps both, plus the upgrade, around a temporary file that
 * takes the real name only once it is complete.
 */
#include "store/CatalogSchema.h"

#include "store/CatalogDatabase.h"
#include "store/CatalogStore.h"
#include "store/SchemaUpgrade.h"

#include <QFile>
#include <QFileInfo>

namespace korvel::store::CatalogSchema {

namespace {
// Gives one ALTER TABLE statement per column, in the order given. For example, addColumns("prg",
// {"XPos integer"}) gives "ALTER TABLE prg ADD COLUMN XPos integer", and an empty column list
// gives no statements.
QStringList addColumns(const char* table, std::initializer_list<const char*> columns)
{
    QStringList out;
    for (const char* c : columns)
        out << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                   .arg(QLatin1String(table), QLatin1String(c));
    return out;
}
} // namespace

QStringList emptyCatalogStatements()
{
    QStringList s;
    // Each of the seven tables is created with no columns, and every column comes from the ALTER
    // statements that follow, so these creates must stay ahead of them.
    for (const char* t :
         {"haupt", "sprachen", "untertitel", "favoriten", "prg", "verleih", "wunschliste"})
        s << QStringLiteral("CREATE TABLE ") + QLatin1String(t);
    s << addColumns("haupt", {"nummer integer",
                              "titel varchar(80)",
                              "darsteller memo",
                              "regie varchar(80)",
                              "musik varchar(80)",
                              "genre varchar(40)",
                              "datum varchar(12)",
                              "cover varchar(255)",
                              "laufzeit varchar(10)",
                              "dvdtyp varchar(50)",
                              "mastering varchar(25)",
                              "bildtyp varchar(10)",
                              "bildformat varchar(25)",
                              "beschreibung memo",
                              "buch varchar(100)",
                              "produzent varchar(100)",
                              "visuelle_effekte varchar(100)",
                              "kostueme varchar(100)",
                              "fsk varchar(10)",
                              "cover_thumb image",
                              "wertung integer",
                              "verliehen varchar(4)",
                              "verliehen_an varchar(50)",
                              "verliehen_datum varchar(10)",
                              "verliehen_kommentar varchar(100)",
                              "originaltitel varchar(80)",
                              "ean varchar(12)",
                              "kommentar memo",
                              "region varchar(1)",
                              "dvdextras memo",
                              "preis double",
                              "visiblenr integer",
                              "eingabedatum date",
                              "medienanzahl integer",
                              "uploaddone varchar(1)"});
    s << addColumns("sprachen", {"nummer integer", "sprache varchar(25)", "tonformat varchar(25)"});
    s << addColumns("untertitel",
                    {"nummer integer", "sprache varchar(25)", "attribute varchar(25)"});
    s << addColumns("favoriten", {"FormularNummer varchar(2)", "Nummer integer", "Name varchar(50)",
                                  "Pfad varchar(255)", "Symbol varchar(50)",
                                  "Reserviert1 varchar(50)", "Reserviert2 varchar(50)"});
    s << addColumns("prg",
                    {"XPos integer", "YPos integer", "Width integer", "Height integer",
                     "FullScreen integer", "Form2X integer", "Form2Y integer", "Form3X integer",
                     "Form3Y integer", "Form4X integer", "Form4Y integer"});
    // This is the one prg row: 15, 48, 992, 643, FullScreen 0, and -1 for all six form positions.
    // It must come after the prg columns exist, and it names them in lower case.
    s << QStringLiteral("INSERT INTO prg (xpos,ypos,width,height,fullscreen,form2x,form2y,form3x,"
                        "form3y,form4x,form4y) VALUES (15,48,992,643,0,-1,-1,-1,-1,-1,-1)");
    s << addColumns("verleih", {"Nummer integer", "Verliehen_An varchar(50)",
                                "Verleihdatum varchar(12)", "Bemerkungen varchar(50)"});
    s << addColumns("wunschliste", {"nummer integer", "titel varchar(80)", "preis double",
                                    "releasedatum varchar(10)", "kauflink varchar(255)",
                                    "internetlink varchar(255)"});
    return s;
}

void createEmptyCatalog(CatalogDatabase& db)
{
    // Commit is reached only after every statement and the index step have succeeded; an exception
    // from execute leaves the transaction uncommitted.
    Transaction t(db);
    for (const QString& statement : emptyCatalogStatements())
        db.execute(statement);
    db.ensureEntryIndexes();
    t.commit();
}

void createDefaultCatalogFile(const QString& path)
{
    // An existing file at path is left untouched, whatever it holds.
    if (QFileInfo::exists(path))
        return;
    // For "movies.mdb" the work happens in "movies.mdb.new". A leftover from an earlier run is
    // removed first, so the new catalog starts from an empty file.
    const QString temp = path + QStringLiteral(".new");
    QFile::remove(temp);
    CatalogDatabase::createEmptyFile(temp);
    try {
        // The store is local to the try block, so its connection is gone before the temp file is
        // removed in the catch or renamed below. updateto16 runs on the freshly created schema
        // inside the same outer transaction.
        CatalogStore store;
        store.database().setPath(temp);
        store.database().connect();
        Transaction t(store.database());
        createEmptyCatalog(store.database());
        updateto16(store);
        t.commit();
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    // only a complete catalog ever carries the real name
    if (!QFile::rename(temp, path))
        QFile::remove(temp);
}

} // namespace korvel::store::CatalogSchema
