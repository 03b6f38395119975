/*
 * Exercises CatalogStore, CatalogDatabase, RecordSet, BorrowedQuery and Transaction against real
 * catalog files on disk. Before each test function, and before each of its data rows, init writes
 * a fresh default catalog named after the function and connects a new store to it; cleanup drops
 * the store again. Rows go in with plain SQL through insertEntry and come back through titlesOf,
 * which borrows the haupt record set, while indexesOf and the sqlite3 checks open the file on
 * connections of their own to see what the file itself holds. The cases cover column widths, text
 * comparison and order, cursor editing, value kinds, ALTER TABLE, transactions, errors, compaction
 * and the entry indexes.
 */
#include "OldCatalogs.h"

#include "store/CatalogSchema.h"
#include "store/CatalogStore.h"
#include "store/SchemaUpgrade.h"
#include "store/StoreError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

using namespace korvel::store;

// The store against real temporary catalogs.
class TestCatalogStore : public QObject
{
    Q_OBJECT

  private:
    // Shared by all tests for the whole run; the files in it differ only by name.
    QTemporaryDir m_dir;
    // Rebuilt by init for every test; tests that need another file reset it first, so its
    // connection is gone before they build their own.
    std::unique_ptr<CatalogStore> m_store;
    // The current test's catalog, e.g. ttrimAsSortKey.mdb for trimAsSortKey.
    QString m_path;

    // Inserts with plain SQL rather than through a RecordSet, so rows exist without any record set
    // being open; nummer and titel are bound as named parameters.
    void insertEntry(int nummer, const QString& titel, const QVariantMap& more = {})
    {
        QVariantMap p{{QStringLiteral("n"), nummer}, {QStringLiteral("t"), titel}};
        m_store->database().execute(
            QStringLiteral("insert into haupt (nummer, titel) values (:n, :t)"), p);
        // One update per extra column: the key becomes the column name in the SQL text while the
        // value stays a bound parameter, e.g. {darsteller: "Alpha"} gives "update haupt set
        // darsteller = :v where nummer = :n".
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            m_store->database().execute(
                QStringLiteral("update haupt set %1 = :v where nummer = :n").arg(it.key()),
                {{QStringLiteral("v"), it.value()}, {QStringLiteral("n"), nummer}});
    }

    // "table index" for every index of the file, read by a plain connection
    static QStringList indexesOf(const QString& path)
    {
        // Opens read-only on a connection of its own, so it reports what is in the file apart from
        // the store's connection and registers nothing of the program's.
        sqlite3* h = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        QStringList out;
        sqlite3_stmt* st = nullptr;
        // Sorting by the joined string gives "haupt haupt_nummer", "sprachen sprachen_nummer",
        // "untertitel untertitel_nummer", the order allEntryIndexes lists.
        sqlite3_prepare_v2(
            h, "select tbl_name || ' ' || name from sqlite_master where type = 'index' order by 1",
            -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(h);
        return out;
    }

    // The three indexes a catalog ends up with, in the sort order indexesOf returns them.
    static QStringList allEntryIndexes()
    {
        return {u"haupt haupt_nummer"_s, u"sprachen sprachen_nummer"_s,
                u"untertitel untertitel_nummer"_s};
    }

    // Returns the titel of each row the query yields; the BorrowedQuery runs the given SQL on the
    // haupt record set and, when it leaves scope, gives the set back its previous query.
    QStringList titlesOf(const QStringList& sql, const QVariantMap& params = {})
    {
        BorrowedQuery q(m_store->haupt(), sql, params);
        QStringList out;
        for (; !q->atEnd(); q->next())
            out << q->text(QStringLiteral("titel"));
        return out;
    }

  private slots:
    void init()
    {
        m_path = m_dir.filePath(
            QStringLiteral("t%1.mdb").arg(QString::fromLatin1(QTest::currentTestFunction())));
        // Data-driven functions run init once per row under the same function name, so the
        // previous row's file is removed first; createDefaultCatalogFile would otherwise keep that
        // file as it is.
        QFile::remove(m_path);
        CatalogSchema::createDefaultCatalogFile(m_path);
        m_store = std::make_unique<CatalogStore>();
        m_store->database().setPath(m_path);
        m_store->database().connect();
    }
    // Destroying the store closes its connection before the next init removes and recreates a
    // file.
    void cleanup() { m_store.reset(); }

    // An empty haupt is at its end at once, and reading a field there throws StoreError instead of
    // returning an empty value.
    void emptyCatalogOpensAtEnd()
    {
        RecordSet& h = m_store->haupt();
        h.setSql({QStringLiteral("select *from haupt")});
        h.open();
        QVERIFY(h.atEnd());
        QCOMPARE(h.recordCount(), 0);
        QVERIFY_THROWS_EXCEPTION(StoreError, h.text(QStringLiteral("titel")));
    }

    // A row with only nummer and titel set: NULL text reads as an empty QString and a NULL integer
    // as 0, so isNull is the only way to tell NULL from an empty or zero value.
    void nullReadsAsEmpty()
    {
        insertEntry(1, QStringLiteral("Leer"));
        RecordSet& h = m_store->haupt();
        h.open();
        QVERIFY(!h.atEnd());
        QCOMPARE(h.text(QStringLiteral("regie")), QString());
        QCOMPARE(h.text(QStringLiteral("wertung")), QString());
        QCOMPARE(h.integer(QStringLiteral("wertung")), 0);
        QVERIFY(h.isNull(QStringLiteral("preis")));
        QVERIFY(!h.isNull(QStringLiteral("TITEL"))); // column names without regard to case
        QVERIFY(h.hasColumn(QStringLiteral("Visiblenr")));
        QVERIFY(!h.hasColumn(QStringLiteral("nosuchcolumn")));
        // An unknown column makes hasColumn false but makes a read throw.
        QVERIFY_THROWS_EXCEPTION(StoreError, h.text(QStringLiteral("nosuchcolumn")));
    }

    void textIsCutToColumnWidth_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("width");
        QTest::newRow("titel varchar(80)") << "titel" << 80;
        QTest::newRow("region varchar(1)") << "region" << 1;
        QTest::newRow("ean varchar(12)") << "ean" << 12;
        QTest::newRow("darsteller memo keeps all") << "darsteller" << 5000;
    }
    // The value is 4000 'x' followed by 1000 'ä', 5000 characters in all. A varchar column keeps
    // only its declared width on post, e.g. titel keeps the first 80 'x'; the longtext darsteller
    // has no width, so its row expects all 5000 back.
    void textIsCutToColumnWidth()
    {
        QFETCH(QString, column);
        QFETCH(int, width);
        const QString longText = QString(4000, QLatin1Char('x')) + QString(1000, QChar(0xE4));
        RecordSet& h = m_store->haupt();
        h.open();
        h.append();
        h.setInteger(QStringLiteral("nummer"), 7);
        h.setText(column, longText);
        h.post();
        h.close();
        // A fresh query re-reads the stored row, so the cut is what reached the file, not only
        // what the closed record set showed.
        BorrowedQuery q(h, {QStringLiteral("select *from haupt where nummer = 7")});
        QCOMPARE(q->text(column), longText.left(width));
    }

    // Quotes, a semicolon and a comment marker go in through setText and are found again through a
    // bound parameter; haupt still existing afterwards shows the text was stored as data and was
    // not run.
    void quotesAreStoredAndFoundAsTyped()
    {
        const QString title = QStringLiteral("Say \"Hi\" to O'Brien; drop table haupt --");
        RecordSet& h = m_store->haupt();
        h.open();
        h.append();
        h.setInteger(QStringLiteral("nummer"), 1);
        h.setText(QStringLiteral("titel"), title);
        h.post();
        h.close();
        QCOMPARE(titlesOf({QStringLiteral("select *from haupt where titel = :titel")},
                          {{QStringLiteral("titel"), title}}),
                 QStringList{title});
        QVERIFY(m_store->database().hasTable(QStringLiteral("haupt")));
    }

    void germanCaseInsensitiveEquality_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("searched");
        QTest::addColumn<bool>("found");
        QTest::newRow("umlaut case") << "Müller"
                                     << "MÜLLER" << true;
        QTest::newRow("ascii case") << "Matrix"
                                    << "matrix" << true;
        QTest::newRow("accent counts for equality") << "Müller"
                                                    << "Muller" << false;
        QTest::newRow("sharp s") << "Straße"
                                 << "STRASSE" << false;
        QTest::newRow("different word") << "Matrix"
                                        << "Matrix 2" << false;
    }
    // Equality with = on titel: case differences match, including Ü against ü, while a missing
    // accent, ß against SS, or any extra text leaves the row not found.
    void germanCaseInsensitiveEquality()
    {
        QFETCH(QString, stored);
        QFETCH(QString, searched);
        QFETCH(bool, found);
        insertEntry(1, stored);
        const QStringList hits = titlesOf({QStringLiteral("select *from haupt where titel = :t")},
                                          {{QStringLiteral("t"), searched}});
        QCOMPARE(hits.size(), found ? 1 : 0);
    }

    // The expected order compares letters first with case and umlauts set aside, so Ofen comes
    // before Öl because f precedes l; where the letters tie, as in apfel and Äpfel, apfel comes
    // first. DESC must give exactly the reverse.
    void germanOrder()
    {
        const QStringList titles{QStringLiteral("Zorro"),    QStringLiteral("Äpfel"),
                                 QStringLiteral("Apfelmus"), QStringLiteral("apfel"),
                                 QStringLiteral("Öl"),       QStringLiteral("Ofen"),
                                 QStringLiteral("Bär")};
        for (int i = 0; i < titles.size(); ++i)
            insertEntry(i + 1, titles[i]);
        const QStringList expected{QStringLiteral("apfel"),    QStringLiteral("Äpfel"),
                                   QStringLiteral("Apfelmus"), QStringLiteral("Bär"),
                                   QStringLiteral("Ofen"),     QStringLiteral("Öl"),
                                   QStringLiteral("Zorro")};
        QCOMPARE(
            titlesOf({QStringLiteral("select *from haupt "), QStringLiteral("order by titel")}),
            expected);
        QStringList reversed = expected;
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(titlesOf({QStringLiteral("select *from haupt"),
                           QStringLiteral("order by titel DESC, titel DESC")}),
                 reversed);
    }

    // trim drops the leading spaces, giving the keys Zeta, Alpha and beta; sorted without regard
    // to case that is Alpha, beta, Zeta, i.e. titles A, C, B, although plain byte order would put
    // Z before b.
    void trimAsSortKey()
    {
        insertEntry(1, QStringLiteral("B"),
                    {{QStringLiteral("darsteller"), QStringLiteral("   Zeta")}});
        insertEntry(2, QStringLiteral("A"),
                    {{QStringLiteral("darsteller"), QStringLiteral("Alpha")}});
        insertEntry(3, QStringLiteral("C"),
                    {{QStringLiteral("darsteller"), QStringLiteral("  beta")}});
        QCOMPARE(titlesOf({QStringLiteral("select *from haupt"),
                           QStringLiteral("order by trim(Darsteller), titel")}),
                 (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B")}));
    }

    // Four rows ordered by nummer; next moves to row 2, which is edited, posted and then removed.
    void editPostDeleteAndCursor()
    {
        for (int i = 1; i <= 4; ++i)
            insertEntry(i, QStringLiteral("T%1").arg(i));
        RecordSet& h = m_store->haupt();
        h.setSql({QStringLiteral("select *from haupt"), QStringLiteral("order by nummer")});
        h.open();
        QCOMPARE(h.recordCount(), 4);
        h.next();
        h.edit();
        h.setText(QStringLiteral("titel"), QStringLiteral("Zwei"));
        h.post();
        QCOMPARE(h.text(QStringLiteral("titel")), QStringLiteral("Zwei")); // posted values show
        h.remove(); // entry 2 goes; the cursor moves to 3
        QCOMPARE(h.integer(QStringLiteral("nummer")), 3);
        // last, next past the end and first must still walk the three remaining rows.
        h.last();
        QCOMPARE(h.integer(QStringLiteral("nummer")), 4);
        h.next();
        QVERIFY(h.atEnd());
        h.first();
        QCOMPARE(h.integer(QStringLiteral("nummer")), 1);
        // After close, a new query shows T2 gone from the file, not only from the cursor.
        h.close();
        QCOMPARE(
            titlesOf({QStringLiteral("select *from haupt"), QStringLiteral("order by nummer")}),
            (QStringList{QStringLiteral("T1"), QStringLiteral("T3"), QStringLiteral("T4")}));
    }

    // Writes each kind of value once and reads it back through a new query.
    void valuesOfEveryKind()
    {
        RecordSet& h = m_store->haupt();
        h.open();
        h.append();
        h.setInteger(QStringLiteral("nummer"), 9);
        h.setNumber(QStringLiteral("preis"), 12.5);
        h.setDate(QStringLiteral("eingabedatum"), QDateTime(QDate(2026, 12, 11), QTime(0, 0)));
        // Text written to the integer column wertung reads back both as the integer 7 and as the
        // text "7".
        h.setText(QStringLiteral("wertung"), QStringLiteral("7"));
        // The explicit length keeps all 8 bytes; without it the constructor would stop at the zero
        // byte in the third position.
        const QByteArray picture("\xFF\xD8\x00\x01jpeg", 8);
        h.writePicture(QStringLiteral("cover_thumb"), picture);
        h.post();
        h.close();
        BorrowedQuery q(h, {QStringLiteral("select *from haupt where nummer=9")});
        QCOMPARE(q->number(QStringLiteral("preis")), 12.5);
        QCOMPARE(q->integer(QStringLiteral("wertung")), 7);
        QCOMPARE(q->text(QStringLiteral("wertung")), QStringLiteral("7"));
        QCOMPARE(q->date(QStringLiteral("eingabedatum")).date(), QDate(2026, 12, 11));
        // Read as text, a date comes out as day.month.year with two-digit day and month.
        QCOMPARE(q->text(QStringLiteral("eingabedatum")), QStringLiteral("11.12.2026"));
        QCOMPARE(q->readPicture(QStringLiteral("cover_thumb")), picture);
        // The kind checks follow the declared types: titel is varchar, darsteller is longtext.
        QVERIFY(q->isShortText(QStringLiteral("titel")));
        QVERIFY(q->isLongText(QStringLiteral("darsteller")));
        QVERIFY(!q->isShortText(QStringLiteral("darsteller")));
    }

    // The store takes a CREATE TABLE with no columns and lets columns be added one by one; the
    // declared type names map to ColumnType kinds, with VARCHAR(5) keeping width 5 and MEMO
    // becoming LongText.
    void createTableWithoutColumnsThenAdd()
    {
        CatalogDatabase& db = m_store->database();
        db.execute(QStringLiteral("CREATE TABLE Probe"));
        db.execute(QStringLiteral("ALTER TABLE Probe ADD COLUMN a INTEGER"));
        db.execute(QStringLiteral("alter table Probe add column b VARCHAR(5)"));
        db.execute(QStringLiteral("ALTER TABLE Probe ADD COLUMN c MEMO"));
        db.execute(QStringLiteral("ALTER TABLE Probe ADD COLUMN d IMAGE"));
        const auto cols = db.columns(QStringLiteral("Probe"));
        QCOMPARE(cols.size(), 4);
        QCOMPARE(cols[0].type.kind, ColumnType::Integer);
        QCOMPARE(cols[1].type.kind, ColumnType::ShortText);
        QCOMPARE(cols[1].type.width, 5);
        QCOMPARE(cols[2].type.kind, ColumnType::LongText);
        QCOMPARE(cols[3].type.kind, ColumnType::Image);
        QVERIFY(db.tableNames().contains(QStringLiteral("Probe")));
        QVERIFY(!db.tableNames().contains(QStringLiteral("probe"))); // exact case
        // execute returns the number of rows the statement changed, here the one inserted row.
        QCOMPARE(db.execute(QStringLiteral("INSERT INTO Probe (a,b) VALUES (1,'x')")), 1);
    }

    // Every ALTER COLUMN must keep the data: titel to memo and back to varchar(7), visiblenr to
    // varchar(10) and back to integer. Narrowing cuts existing text to the new width, so "Zweiter
    // mit langem Titel" becomes its first 7 characters, "Zweiter", while "Erster", 6 characters,
    // fits unchanged.
    void alterColumnKeepsData()
    {
        CatalogDatabase& db = m_store->database();
        insertEntry(1, QStringLiteral("Erster"),
                    {{QStringLiteral("darsteller"), QStringLiteral("A, B")},
                     {QStringLiteral("visiblenr"), 12}});
        insertEntry(2, QStringLiteral("Zweiter mit langem Titel"));
        db.execute(QStringLiteral("ALTER TABLE haupt ALTER COLUMN titel memo"));
        // Keywords split by CRLF line breaks must parse the same as on one line.
        db.execute(
            QStringLiteral("alter table haupt\r\nalter column\r\nvisiblenr\r\nvarchar(10)\r\n"));
        db.execute(QStringLiteral("ALTER TABLE haupt ALTER COLUMN visiblenr integer"));
        db.execute(QStringLiteral("ALTER TABLE haupt ALTER COLUMN titel varchar(7)"));
        const auto cols = db.columns(QStringLiteral("haupt"));
        QCOMPARE(cols[1].name, QStringLiteral("titel")); // column order kept
        QCOMPARE(cols[1].type.width, 7);
        BorrowedQuery q(m_store->haupt(),
                        {QStringLiteral("select *from haupt"), QStringLiteral("order by nummer")});
        QCOMPARE(q->text(QStringLiteral("titel")), QStringLiteral("Erster"));
        QCOMPARE(q->text(QStringLiteral("darsteller")), QStringLiteral("A, B"));
        // 12 survives the trip through varchar(10) and back to integer.
        QCOMPARE(q->integer(QStringLiteral("visiblenr")), 12);
        q->next();
        QCOMPARE(q->text(QStringLiteral("titel")), QStringLiteral("Zweiter"));
    }

    // A Transaction that leaves scope without commit undoes everything done since it began; one
    // that was committed keeps it.
    void transactionRollsBackWhole()
    {
        CatalogDatabase& db = m_store->database();
        {
            Transaction t(db);
            insertEntry(1, QStringLiteral("Halb"));
            db.execute(
                QStringLiteral("insert into sprachen (nummer, sprache) values (1, 'Deutsch')"));
            // no commit: as if the program failed here
        }
        QCOMPARE(titlesOf({QStringLiteral("select *from haupt")}), QStringList());
        {
            Transaction t(db);
            insertEntry(2, QStringLiteral("Ganz"));
            t.commit();
        }
        QCOMPARE(titlesOf({QStringLiteral("select *from haupt")}),
                 QStringList{QStringLiteral("Ganz")});
    }

    // sql() is the list of SQL fragments, and the borrowed query inside the block must not change
    // it. sqlText joins the fragments with a CRLF after each, which shows haupt's list query
    // ordering by titel.
    void borrowedQueryPutsTheListQueryBack()
    {
        RecordSet& h = m_store->haupt();
        const QStringList listQuery = h.sql();
        {
            BorrowedQuery q(h, {QStringLiteral("select *from haupt where nummer = 1")});
        }
        QCOMPARE(h.sql(), listQuery);
        QCOMPARE(h.sqlText(), QStringLiteral("select *from haupt \r\norder by titel\r\n"));
    }

    // A store never connected throws on execute and on opening a record set; a connected one
    // throws on bad SQL, on ALTER of a column that does not exist, and on an unknown table, naming
    // the table in the message.
    void errors()
    {
        CatalogStore notConnected;
        QVERIFY_THROWS_EXCEPTION(
            StoreError, notConnected.database().execute(QStringLiteral("delete from haupt")));
        QVERIFY_THROWS_EXCEPTION(StoreError, notConnected.haupt().open());
        QVERIFY_THROWS_EXCEPTION(
            StoreError, m_store->database().execute(QStringLiteral("select nonsense from")));
        QVERIFY_THROWS_EXCEPTION(StoreError, m_store->database().execute(QStringLiteral(
                                                 "ALTER TABLE haupt ALTER COLUMN nix memo")));
        try {
            m_store->database().execute(QStringLiteral("delete from nosuchtable"));
            // Reached only if execute did not throw.
            QFAIL("no error");
        } catch (const StoreError& e) {
            QVERIFY2(e.message().contains(QLatin1String("nosuchtable")), qPrintable(e.message()));
        }
    }

    // Four things that are no catalog: no file at all, an empty file, text, and a file that starts
    // with the SQLite header string but holds nothing valid after it. The explicit length 31 keeps
    // the bytes past the embedded zero.
    void connectRefusesWhatIsNoCatalog_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("create");
        QTest::newRow("missing file") << QByteArray() << false;
        QTest::newRow("empty file") << QByteArray() << true;
        QTest::newRow("text file") << QByteArray("Dies ist keine Datenbank.\r\n") << true;
        QTest::newRow("damaged header")
            << QByteArray("SQLite format 3\0garbagegarbage", 31) << true;
    }
    // connect must throw and leave the database disconnected in every case, including when no file
    // exists at the path.
    void connectRefusesWhatIsNoCatalog()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, create);
        const QString path = m_dir.filePath(QStringLiteral("bad.mdb"));
        QFile::remove(path);
        if (create) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        CatalogDatabase db;
        db.setPath(path);
        QVERIFY_THROWS_EXCEPTION(StoreError, db.connect());
        QVERIFY(!db.isConnected());
    }

    // 200 rows of 2000 characters each are written and 190 deleted in one transaction, which
    // leaves free space behind. compactFile works on the file, so the store disconnects first;
    // afterwards the file must be smaller, no file whose name starts with mdb may remain in the
    // directory, and the 10 kept rows read back after reconnecting.
    void compactKeepsEverything()
    {
        Transaction t(m_store->database());
        for (int i = 1; i <= 200; ++i)
            insertEntry(i, QStringLiteral("Titel %1").arg(i),
                        {{QStringLiteral("beschreibung"), QString(2000, QLatin1Char('b'))}});
        m_store->database().execute(QStringLiteral("delete from haupt where nummer > 10"));
        t.commit();
        m_store->database().disconnect();
        const qint64 before = QFileInfo(m_path).size();
        CatalogDatabase::compactFile(m_path);
        QVERIFY(QFileInfo(m_path).size() < before);
        QVERIFY(QDir(m_dir.path()).entryList({QStringLiteral("mdb*")}).isEmpty());
        m_store->database().connect();
        QCOMPARE(titlesOf({QStringLiteral("select *from haupt")}).size(), 10);
    }

    // Every way a catalog comes to the program ends with the entry indexes in the file.
    void entryIndexes_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("new catalog") << "new";
        QTest::newRow("empty catalog of the create command") << "empty";
        QTest::newRow("old catalog opened") << "opened";
        QTest::newRow("old catalog upgraded, haupt rebuilt") << "upgraded";
        QTest::newRow("column narrowed, table rebuilt") << "narrowed";
    }
    // Drops the store init made, then brings in a catalog one of five ways. Only the old-layout
    // way "opened" calls tryEnsureEntryIndexes; the new and empty catalogs, the updateto16 rebuild
    // and the narrowing ALTER must end with the indexes without that call. Two rows are inserted
    // before the indexes are compared.
    void entryIndexes()
    {
        QFETCH(QString, way);
        m_store.reset();
        const QString path = m_dir.filePath(QStringLiteral("indexes-%1.mdb").arg(way));
        QFile::remove(path);
        if (way == QLatin1String("new") || way == QLatin1String("narrowed")) {
            CatalogSchema::createDefaultCatalogFile(path);
        } else if (way == QLatin1String("empty")) {
            CatalogDatabase::createEmptyFile(path);
            CatalogDatabase db;
            db.setPath(path);
            db.connect();
            CatalogSchema::createEmptyCatalog(db);
        } else {
            korvel::test::buildCatalog(path, korvel::test::oldLayoutStatements(
                                                 way == QLatin1String("opened")
                                                     ? korvel::test::OldLayout::First
                                                     : korvel::test::OldLayout::TextNumbers));
            QCOMPARE(indexesOf(path), QStringList()); // as older versions left them
        }
        m_store = std::make_unique<CatalogStore>();
        CatalogDatabase& db = m_store->database();
        db.setPath(path);
        db.connect();
        if (way == QLatin1String("opened"))
            QVERIFY(db.tryEnsureEntryIndexes());
        if (way == QLatin1String("upgraded"))
            updateto16(*m_store); // visiblenr from text to integer rebuilds haupt
        if (way == QLatin1String("narrowed"))
            db.execute(QStringLiteral("ALTER TABLE haupt ALTER COLUMN titel varchar(7)"));
        insertEntry(1, QStringLiteral("Erster"));
        insertEntry(2, QStringLiteral("Zweiter"));
        QCOMPARE(indexesOf(path), allEntryIndexes());

        // the one-entry lookup uses the index instead of reading the whole table
        BorrowedQuery plan(
            m_store->haupt(),
            {QStringLiteral("explain query plan select *from haupt where nummer = :n")},
            {{QStringLiteral("n"), 2}});
        // EXPLAIN QUERY PLAN yields rows with a detail column; the first must name haupt_nummer,
        // so the lookup by nummer goes through that index.
        QVERIFY2(plan->text(QStringLiteral("detail")).contains(QLatin1String("INDEX haupt_nummer")),
                 qPrintable(plan->text(QStringLiteral("detail"))));
    }

    // The indexes declare no collation of the program's: the plain sqlite3 tool checks the
    // file as sound and finds entries through them.
    void indexedCatalogReadsInTheSqliteTool()
    {
        // findExecutable searches the PATH; without the tool the test is skipped, not failed.
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (tool.isEmpty())
            QSKIP("the sqlite3 tool is not installed");
        for (int n = 1; n <= 50; ++n)
            insertEntry(n, QStringLiteral("Film %1").arg(n));
        m_store->database().execute(
            QStringLiteral("insert into sprachen (nummer, sprache) values (7, 'Deutsch')"));
        // The store lets go of the file so the tool reads it on its own.
        m_store->database().disconnect();
        QProcess p;
        p.start(tool,
                {m_path, QStringLiteral(
                             "pragma integrity_check; select titel from haupt where nummer = 42; "
                             "select sprache from sprachen where nummer = 7;")});
        // Waits at most 30 seconds. Each statement prints on its own line: integrity_check prints
        // ok, then the title of row 42 and the language of row 7.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput())
                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{u"ok"_s, u"Film 42"_s, u"Deutsch"_s}));
    }

    // A catalog that cannot take the indexes now is opened and read without them, at once.
    void catalogHeldByAnotherWriterOpensWithoutIndexes()
    {
        m_store.reset();
        const QString path = m_dir.filePath(QStringLiteral("held.mdb"));
        korvel::test::buildCatalog(
            path, korvel::test::oldLayoutStatements(korvel::test::OldLayout::First));
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
        // The second connection starts an immediate transaction and leaves it open with an
        // uncommitted insert, so it holds the write lock on the file.
        QCOMPARE(sqlite3_exec(other,
                              "begin immediate; insert into haupt (nummer, titel) values (1, 'x')",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        m_store = std::make_unique<CatalogStore>();
        m_store->database().setPath(path);
        m_store->database().connect();
        QElapsedTimer waited;
        waited.start();
        // tryEnsureEntryIndexes gives up and returns false rather than blocking on the lock; the
        // elapsed check bounds that at 30 seconds.
        QVERIFY(!m_store->database().tryEnsureEntryIndexes());
        QVERIFY(waited.elapsed() < 30000); // did not wait for the other program
        // Reading still works, and the other connection's uncommitted row is not seen.
        QVERIFY(titlesOf({QStringLiteral("select *from haupt")}).isEmpty());
        QCOMPARE(indexesOf(path), QStringList());

        // Once the lock is released, the same call succeeds and writes all three indexes.
        sqlite3_exec(other, "commit", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QVERIFY(m_store->database().tryEnsureEntryIndexes()); // the next opening makes them
        QCOMPARE(indexesOf(path), allEntryIndexes());
    }

    void writeProtectedCatalogOpensWithoutIndexes()
    {
        m_store.reset();
        const QString path = m_dir.filePath(QStringLiteral("protected.mdb"));
        korvel::test::buildCatalog(
            path, korvel::test::oldLayoutStatements(korvel::test::OldLayout::First));
        {
            // A short-lived database puts one row in and closes at the end of the block, before
            // the file is made read-only.
            CatalogDatabase db;
            db.setPath(path);
            db.connect();
            db.execute(QStringLiteral("insert into haupt (nummer, titel) values (1, 'Zorro')"));
        }
        // Read permission only, for owner and group; a user who can still write the file gets a
        // skip.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        if (QFileInfo(path).isWritable())
            QSKIP("this user writes into write-protected files");
        m_store = std::make_unique<CatalogStore>();
        m_store->database().setPath(path);
        m_store->database().connect();
        // Creating indexes needs a write, so the call returns false, while a read by nummer still
        // finds the row without an index.
        QVERIFY(!m_store->database().tryEnsureEntryIndexes());
        QCOMPARE(titlesOf({QStringLiteral("select *from haupt where nummer = 1")}),
                 QStringList{u"Zorro"_s});
        QCOMPARE(indexesOf(path), QStringList());
    }

    // Other SQLite tools can still read the file: no collation is declared in it.
    void fileStaysReadableByPlainSqlite()
    {
        insertEntry(1, QStringLiteral("b"));
        insertEntry(2, QStringLiteral("A"));
        m_store->database().disconnect();
        // The check runs on a connection that registers nothing of the program's: it must prepare
        // the ordered query and step to a first row, which in plain byte order is A before b.
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(m_path.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(db, "select titel from haupt order by titel", -1, &st, nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                 QByteArray("A"));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
};

QTEST_GUILESS_MAIN(TestCatalogStore)
#include "tst_catalogstore.moc"
