/*
 * Checks the table layouts that CatalogSchema writes: createEmptyCatalog on a freshly created
 * empty file, and createDefaultCatalogFile, which builds a whole catalog at a path. Each test
 * builds its own file in one temporary directory shared by the run, connects through a
 * CatalogDatabase or a CatalogStore, and reads back column declarations, the seeded prg row or the
 * genre rows. For the empty catalog the calls run in a fixed order: createEmptyFile, setPath,
 * connect, then createEmptyCatalog on the connected database.
 */
#include "entry/DomainLists.h"
#include "store/CatalogSchema.h"
#include "store/CatalogStore.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace korvel::store;

// The exact layout of a new catalog.
class TestCatalogSchema : public QObject
{
    Q_OBJECT

  private:
    // Lives as long as the test object, so every test function and data row writes into the same
    // directory, and each one picks its own file name.
    QTemporaryDir m_dir;

    // Turns the columns of a table into "name declaration" strings in the order the database
    // reports them, e.g. an integer column nummer becomes "nummer integer", so a whole layout
    // compares as one string list.
    static QStringList describe(CatalogDatabase& db, const QString& table)
    {
        QStringList out;
        for (const auto& c : db.columns(table))
            out << c.name + QLatin1Char(' ') + c.type.declaration();
        return out;
    }

  private slots:
    // One row per table, each listing every column with its declared type in table order, so an
    // added, dropped, renamed, reordered or retyped column fails its row.
    void emptyCatalog_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("haupt") << "haupt"
                               << QStringList{u"nummer integer"_s,
                                              u"titel varchar(80)"_s,
                                              u"darsteller longtext"_s,
                                              u"regie varchar(80)"_s,
                                              u"musik varchar(80)"_s,
                                              u"genre varchar(40)"_s,
                                              u"datum varchar(12)"_s,
                                              u"cover varchar(255)"_s,
                                              u"laufzeit varchar(10)"_s,
                                              u"dvdtyp varchar(50)"_s,
                                              u"mastering varchar(25)"_s,
                                              u"bildtyp varchar(10)"_s,
                                              u"bildformat varchar(25)"_s,
                                              u"beschreibung longtext"_s,
                                              u"buch varchar(100)"_s,
                                              u"produzent varchar(100)"_s,
                                              u"visuelle_effekte varchar(100)"_s,
                                              u"kostueme varchar(100)"_s,
                                              u"fsk varchar(10)"_s,
                                              u"cover_thumb image"_s,
                                              u"wertung integer"_s,
                                              u"verliehen varchar(4)"_s,
                                              u"verliehen_an varchar(50)"_s,
                                              u"verliehen_datum varchar(10)"_s,
                                              u"verliehen_kommentar varchar(100)"_s,
                                              u"originaltitel varchar(80)"_s,
                                              u"ean varchar(12)"_s,
                                              u"kommentar longtext"_s,
                                              u"region varchar(1)"_s,
                                              u"dvdextras longtext"_s,
                                              u"preis double"_s,
                                              u"visiblenr integer"_s,
                                              u"eingabedatum date"_s,
                                              u"medienanzahl integer"_s,
                                              u"uploaddone varchar(1)"_s};
        QTest::newRow("sprachen") << "sprachen"
                                  << QStringList{u"nummer integer"_s, u"sprache varchar(25)"_s,
                                                 u"tonformat varchar(25)"_s};
        QTest::newRow("untertitel") << "untertitel"
                                    << QStringList{u"nummer integer"_s, u"sprache varchar(25)"_s,
                                                   u"attribute varchar(25)"_s};
        // Names in favoriten, prg and verleih keep their mixed case, and describe reports them
        // that way, so case is part of what is compared.
        QTest::newRow("favoriten")
            << "favoriten"
            << QStringList{u"FormularNummer varchar(2)"_s, u"Nummer integer"_s,
                           u"Name varchar(50)"_s,          u"Pfad varchar(255)"_s,
                           u"Symbol varchar(50)"_s,        u"Reserviert1 varchar(50)"_s,
                           u"Reserviert2 varchar(50)"_s};
        QTest::newRow("prg") << "prg" << QStringList{u"XPos integer"_s,       u"YPos integer"_s,
                                                     u"Width integer"_s,      u"Height integer"_s,
                                                     u"FullScreen integer"_s, u"Form2X integer"_s,
                                                     u"Form2Y integer"_s,     u"Form3X integer"_s,
                                                     u"Form3Y integer"_s,     u"Form4X integer"_s,
                                                     u"Form4Y integer"_s};
        QTest::newRow("verleih") << "verleih"
                                 << QStringList{u"Nummer integer"_s, u"Verliehen_An varchar(50)"_s,
                                                u"Verleihdatum varchar(12)"_s,
                                                u"Bemerkungen varchar(50)"_s};
        QTest::newRow("wunschliste")
            << "wunschliste"
            << QStringList{u"nummer integer"_s,        u"titel varchar(80)"_s,
                           u"preis double"_s,          u"releasedatum varchar(10)"_s,
                           u"kauflink varchar(255)"_s, u"internetlink varchar(255)"_s};
    }
    // Every row creates a fresh file named after its table, so rows do not see each other's
    // schema; the table list is checked in every row too, which pins both the set of tables and
    // the order tableNames returns them in.
    void emptyCatalog()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        const QString path = m_dir.filePath(QStringLiteral("empty-%1.mdb").arg(table));
        CatalogDatabase::createEmptyFile(path);
        CatalogDatabase db;
        db.setPath(path);
        db.connect();
        CatalogSchema::createEmptyCatalog(db);
        QCOMPARE(db.tableNames(),
                 (QStringList{u"haupt"_s, u"sprachen"_s, u"untertitel"_s, u"favoriten"_s, u"prg"_s,
                              u"verleih"_s, u"wunschliste"_s}));
        QCOMPARE(describe(db, table), columns);
    }

    // The empty catalog seeds prg with exactly one row. The lookup names below are lower case
    // while the declared names are mixed case (XPos, Form2X), so these reads rely on RecordSet
    // finding columns regardless of case; the expected list holds one value per column in column
    // order, eleven in all.
    void emptyCatalogHasOneGeometryRow()
    {
        const QString path = m_dir.filePath(QStringLiteral("prg.mdb"));
        CatalogDatabase::createEmptyFile(path);
        // A CatalogStore is used rather than a bare CatalogDatabase because prg() is the store's
        // record set, bound to the store's own database.
        CatalogStore store;
        store.database().setPath(path);
        store.database().connect();
        CatalogSchema::createEmptyCatalog(store.database());
        RecordSet& prg = store.prg();
        prg.open();
        QCOMPARE(prg.recordCount(), 1);
        QList<qint64> values;
        for (const char* c : {"xpos", "ypos", "width", "height", "fullscreen", "form2x", "form2y",
                              "form3x", "form3y", "form4x", "form4y"})
            values << prg.integer(QString::fromLatin1(c));
        QCOMPARE(values, (QList<qint64>{15, 48, 992, 643, 0, -1, -1, -1, -1, -1, -1}));
    }

    // The default catalog goes beyond the empty one: it has a genres table, and sprachen ends with
    // a kanaele column that the empty layout lacks.
    void defaultCatalogIsReadyForANewUser()
    {
        const QString path = m_dir.filePath(QStringLiteral("movies.mdb"));
        CatalogSchema::createDefaultCatalogFile(path);
        CatalogStore store;
        store.database().setPath(path);
        store.database().connect();
        QVERIFY(store.database().hasTable(QStringLiteral("genres")));
        QCOMPARE(describe(store.database(), QStringLiteral("sprachen")).last(),
                 QStringLiteral("kanaele varchar(12)"));
        RecordSet& g = store.genres();
        g.open();
        QStringList names;
        // Walks from the first row until atEnd, keeping the order the record set's query gives.
        for (; !g.atEnd(); g.next())
            names << g.text(QStringLiteral("genre_name"));
        // Thirty-nine names that, taken as a set, equal the default genre list; the set compare
        // ignores order, so order is checked only through the first and last names read.
        QCOMPARE(names.size(), 39);
        QStringList sorted = korvel::entry::DomainLists::defaultGenres();
        QCOMPARE(QSet<QString>(names.begin(), names.end()),
                 QSet<QString>(sorted.begin(), sorted.end()));
        QCOMPARE(names.first(), QStringLiteral("Abenteuer"));
        QCOMPARE(names.last(), QStringLiteral("Zeichentrick"));
    }

    // createDefaultCatalogFile must leave an existing file byte for byte as it was, even one that
    // is no catalog at all.
    void defaultCatalogNeverOverwritesAUsersFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("user.mdb"));
        {
            // The inner scope closes the file, so the text is on disk before
            // createDefaultCatalogFile looks at the path.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("the user's catalog");
        }
        CatalogSchema::createDefaultCatalogFile(path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("the user's catalog"));
    }
};

// Runs the slots with a QCoreApplication only; nothing here needs a GUI.
QTEST_GUILESS_MAIN(TestCatalogSchema)
#include "tst_catalogschema.moc"
