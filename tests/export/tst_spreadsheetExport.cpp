/*
 * Checks that catalog entries are exported to a table of strings (exportTable) and to a
 * spreadsheet file (exportEntries), using one catalog file built in a temporary folder.
 * initTestCase creates the default catalog and adds entries 1 to 3. The test functions run in
 * declaration order, and later ones add entries 5, 6 (twice), '7a' and one without a key, so the
 * earlier tests see only the first three. The table is checked for row layout, field formatting
 * and for handing the store's query back as it was. The file is checked byte for byte and by
 * reading it back with python3-xlrd.
 */
#include "export/ExportFields.h"
#include "export/SpreadsheetExport.h"
#include "export/SpreadsheetWriter.h"
#include "store/CatalogSchema.h"
#include "store/CatalogStore.h"
#include "store/StoreError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using korvel::exporting::exportEntries;
using korvel::exporting::exportTable;

// Every test function shares m_store, so entries added by one test are still there for the tests
// that follow it.
class TestSpreadsheetExport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Opened once in initTestCase and kept until the object is destroyed; its haupt() query is the
    // one each export borrows.
    std::unique_ptr<korvel::store::CatalogStore> m_store;

    // Builds an insert statement for haupt with one named placeholder per column. The key always
    // goes first as :nummer, followed by each key of values in map order, so {titel, preis} gives
    // "insert into haupt (nummer,preis,titel) values (:nummer,:preis,:titel)".
    void addEntry(qint64 nummer, const QVariantMap& values)
    {
        QStringList columns{u"nummer"_s}, names{u":nummer"_s};
        // The placeholders are bound by name, so the key can simply be added to a copy of the
        // values.
        QVariantMap params = values;
        params.insert(u"nummer"_s, nummer);
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            columns << it.key();
            names << u":"_s + it.key();
        }
        m_store->database().execute(QStringLiteral("insert into haupt (%1) values (%2)")
                                        .arg(columns.join(u','), names.join(u',')),
                                    params);
    }

  private slots:
    void initTestCase()
    {
        const QString path = m_dir.filePath(u"movies.mdb"_s);
        korvel::store::CatalogSchema::createDefaultCatalogFile(path);
        m_store = std::make_unique<korvel::store::CatalogStore>();
        m_store->database().setPath(path);
        m_store->database().connect();
        // Entry 1 fills most formatted fields, with an umlaut in kostueme and an empty fsk. The
        // later tests expect each of these to turn into a specific formatted string.
        addEntry(1, {{u"titel"_s, u"Zorro"_s},
                     {u"laufzeit"_s, u"95"_s},
                     {u"preis"_s, 12.5},
                     {u"wertung"_s, 7},
                     {u"bildformat"_s, u"1"_s},
                     {u"dvdtyp"_s, u"1"_s},
                     {u"medienanzahl"_s, 2},
                     {u"visiblenr"_s, 11},
                     {u"kostueme"_s, u"Anna Müller"_s},
                     {u"fsk"_s, u""_s}});
        // Entry 2 has a 300-character title, which the table keeps whole and the file cuts, and an
        // empty running time.
        addEntry(2,
                 {{u"titel"_s, QString(300, u'T')}, {u"laufzeit"_s, u""_s}, {u"visiblenr"_s, 12}});
        // Entry 3 has a rating of 0 and a "ß" in kostueme; in title order it comes first.
        addEntry(3, {{u"titel"_s, u"Alien"_s},
                     {u"wertung"_s, 0},
                     {u"bildtyp"_s, u"1"_s},
                     {u"visiblenr"_s, 13},
                     {u"kostueme"_s, u"Straße"_s}});
    }

    void tableInKeyOrder()
    {
        // Uses the same ten captions that export entry 1's fields, so the expected row can be
        // written out in full.
        const QStringList captions{
            u"Titel"_s,     u"Spieldauer"_s,   u"Preis"_s,  u"Wertung"_s, u"Bildformat"_s,
            u"Medientyp"_s, u"Medienanzahl"_s, u"Nummer"_s, u"Kostüme"_s, u"FSK"_s};
        // Keys {3, 1, 99, 2} give the caption row, an empty row and then rows for 3, 1 and 2 in
        // that order, five rows in all; no entry has key 99.
        const auto table = exportTable(m_store->haupt(), captions, {3, 1, 99, 2});
        QCOMPARE(table.size(), 5); // 99 names no entry
        QCOMPARE(table[0], captions);
        // The second row is all empty strings, as wide as the caption row.
        QCOMPARE(table[1], QStringList(QList<QString>(captions.size())));
        QCOMPARE(table[2][0], QStringLiteral("Alien"));
        // A rating of 0 is written as the text "keine Wertung" rather than as a number.
        QCOMPARE(table[2][3], QStringLiteral("keine Wertung"));
        // Entry 1 traced through the formatting: running time "95" gets " min.", price 12.5 gets
        // "€", rating 7 reads "Gut", codes "1" in bildformat and dvdtyp become their names, and a
        // media count of 2 gets its unit.
        QCOMPARE(table[3],
                 (QStringList{u"Zorro"_s, u"95 min."_s, u"12.5€"_s, u"Gut"_s, u"16:9 Widescreen"_s,
                              u"DVD-9"_s, u"2 Datenträger"_s, u"11"_s, u"Anna Müller"_s, u""_s}));
        QCOMPARE(table[4][0], QString(300, u'T'));
        QCOMPARE(table[4][1], QString()); // empty running time: no " min."
    }

    void borrowedQueryIsGivenBack()
    {
        // The store's own query is opened here with an ordering of its own, and the export has to
        // leave both alone.
        auto& haupt = m_store->haupt();
        haupt.setSql({u"select *from haupt"_s, u"order by titel"_s});
        haupt.open();
        exportTable(haupt, {u"Titel"_s}, {2});
        QVERIFY(haupt.isOpen());
        QCOMPARE(haupt.sql(), (QStringList{u"select *from haupt"_s, u"order by titel"_s}));
        // The title order puts Alien first, so this also shows the query is positioned on its
        // first row again after the export.
        QCOMPARE(haupt.text(u"titel"_s), QStringLiteral("Alien"));

        // a caption naming no column ends the export with the store's error, query given back
        QVERIFY_THROWS_EXCEPTION(korvel::store::StoreError,
                                 exportTable(haupt, {u"Titel"_s, u"Unbekannt"_s}, {1}));
        // Even when the export throws, the query is still open and keeps its SQL.
        QVERIFY(haupt.isOpen());
        QCOMPARE(haupt.sql(), (QStringList{u"select *from haupt"_s, u"order by titel"_s}));
        haupt.close();
        // A query that was closed before the export is closed afterwards.
        exportTable(haupt, {u"Titel"_s}, {1});
        QVERIFY(!haupt.isOpen());
    }

    // Every field of the export reads as a lookup of the entry by its key reads it: dates,
    // prices, numbers, memos and empty fields alike.
    void everyFieldAsALookupByKeyReadsIt()
    {
        // Entry 5 fills the fields the other entries leave empty: memos with CRLF line breaks, an
        // entry date, lending data, region and EAN.
        addEntry(5, {{u"titel"_s, u"Vollständig"_s},
                     {u"darsteller"_s, u"Anna\r\nBert"_s},
                     {u"beschreibung"_s, u"Zeile 1\r\nZeile 2"_s},
                     {u"eingabedatum"_s, QDateTime(QDate(2026, 3, 4), QTime(0, 0))},
                     {u"preis"_s, 9.99},
                     {u"wertung"_s, 10},
                     {u"dvdtyp"_s, u"DVD-5"_s},
                     {u"mastering"_s, u"Original-DVD"_s},
                     {u"bildtyp"_s, u"0"_s},
                     {u"medienanzahl"_s, 1},
                     {u"visiblenr"_s, 15},
                     {u"verliehen"_s, u"Ja"_s},
                     {u"verliehen_an"_s, u"Eva"_s},
                     {u"verliehen_datum"_s, u"01.02.2026"_s},
                     {u"region"_s, u"2"_s},
                     {u"ean"_s, u"400638133393"_s}});
        // All captions, so every field of the export is compared.
        const QStringList captions = korvel::exporting::ExportFields::captions();
        const QList<qint64> keys{5, 3, 2, 1};
        // Four keys give six rows, because of the caption row and the empty row.
        const auto table = exportTable(m_store->haupt(), captions, keys);
        QCOMPARE(table.size(), keys.size() + 2);
        for (int k = 0; k < keys.size(); ++k) {
            // Loads one entry at a time by key through the same haupt query. The expected cells
            // are then formatted from that single row, so the export is measured against a direct
            // lookup.
            korvel::store::BorrowedQuery q(
                m_store->haupt(), {u"select *from haupt where nummer = :n"_s}, {{u"n"_s, keys[k]}});
            QStringList expected;
            for (const QString& caption : captions)
                expected << korvel::exporting::ExportFields::formatValue(
                    caption, q->text(korvel::exporting::ExportFields::column(caption)));
            QCOMPARE(table[k + 2], expected);
        }
    }

    // Of entries sharing a key the first stored one is exported; a key given twice gives its
    // row twice; a stored key that is no number matches nothing.
    void sharedRepeatedAndOddKeys()
    {
        // Two rows with key 6; the export must pick the one stored first.
        addEntry(6, {{u"titel"_s, u"Erste Fassung"_s}});
        addEntry(6, {{u"titel"_s, u"Zweite Fassung"_s}});
        // Literal SQL because addEntry binds the key as a number; '7a' is stored as text so that
        // key 7 can be shown not to match it.
        m_store->database().execute(
            u"insert into haupt (nummer, titel) values ('7a', 'Text als Schlüssel')"_s);
        m_store->database().execute(
            u"insert into haupt (nummer, titel) values (null, 'Ohne Schlüssel')"_s);
        // Traced: 6 gives "Erste Fassung", 1 gives Zorro, 6 again gives "Erste Fassung", while 7
        // and 0 match nothing (neither '7a' nor the null key). After the two header rows that
        // leaves three rows.
        const auto table = exportTable(m_store->haupt(), {u"Titel"_s}, {6, 1, 6, 7, 0});
        QCOMPARE(table.mid(2),
                 (QList<QStringList>{{u"Erste Fassung"_s}, {u"Zorro"_s}, {u"Erste Fassung"_s}}));
    }

    void fileForOneFieldAndOneEntry()
    {
        // One caption and one entry keep the file small enough to compare in full.
        const QString path = m_dir.filePath(u"one.xls"_s);
        QString error;
        // exportEntries reports failure through the return value and the error string, which is
        // printed when the check fails.
        QVERIFY2(exportEntries(m_store->haupt(), {u"Titel"_s}, {1}, path, &error),
                 qPrintable(error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The whole file is compared byte for byte, so any change in record order, length or text
        // encoding makes this test fail.
        QCOMPARE(f.readAll().toHex(' '),
                 QByteArray("09 08 08 00 00 00 10 00 00 00 00 00 "
                            "42 00 02 00 e4 04 "
                            "04 02 0d 00 00 00 00 00 00 00 05 00 54 69 74 65 6c "
                            "04 02 08 00 01 00 00 00 00 00 00 00 "
                            "04 02 0d 00 02 00 00 00 00 00 05 00 5a 6f 72 72 6f "
                            "0a 00 00 00"));
    }

    // The file reads back in an independent reader of the format (Debian's python3-xlrd) with
    // every cell as written: texts in Windows-1252, long ones cut, empty cells kept. The file
    // names its code page: the reader is not told which one, and still gets umlauts, "ß" and
    // the euro sign right.
    void readsBackInAnotherReader()
    {
        // Debian's own interpreter, the one python3-xlrd installs into, before any other.
        QString python = QStandardPaths::findExecutable(u"python3"_s, {u"/usr/bin"_s});
        // Falls back to a search of PATH when /usr/bin has no python3.
        if (python.isEmpty())
            python = QStandardPaths::findExecutable(u"python3"_s);
        QVERIFY2(!python.isEmpty(), "python3 with python3-xlrd is needed");
        // Kostüme carries the non-ASCII characters, and Preis the euro sign, that the reader has
        // to decode from the file's own code page.
        const QStringList captions{u"Titel"_s, u"Spieldauer"_s, u"Preis"_s, u"Kostüme"_s,
                                   u"Bildformat"_s};
        const QString path = m_dir.filePath(u"calc.xls"_s);
        // Entries 1 to 3 give five rows: captions, the empty row and one row per entry.
        QVERIFY(exportEntries(m_store->haupt(), captions, {1, 2, 3}, path));

        // Prints the sheet count and, for every cell, its xlrd type and value as JSON on stdout,
        // so the comparison happens here rather than in Python.
        const QString script = QStringLiteral(
            "import json, sys, xlrd\n"
            "book = xlrd.open_workbook(sys.argv[1])\n"
            "sheet = book.sheet_by_index(0)\n"
            "print(json.dumps({'sheets': book.nsheets, 'rows': [[[sheet.cell_type(r, c),\n"
            "    sheet.cell_value(r, c)] for c in range(sheet.ncols)]\n"
            "    for r in range(sheet.nrows)]}))\n");
        QProcess p;
        p.start(python, {u"-c"_s, script, path});
        // Gives the interpreter up to 60 seconds; a timeout fails the test.
        QVERIFY(p.waitForFinished(60000));
        // A failing script prints its traceback to stderr, which becomes the failure message.
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                 p.readAllStandardError().constData());
        const QJsonObject result = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        QCOMPARE(result.value(u"sheets"_s).toInt(), 1);

        // The 300-character title comes back as its first 251 characters plus "...", 254 in all.
        // Empty fields come back as empty strings.
        const QStringList expected[] = {
            {u"Titel"_s, u"Spieldauer"_s, u"Preis"_s, u"Kostüme"_s, u"Bildformat"_s},
            {u""_s, u""_s, u""_s, u""_s, u""_s},
            {u"Zorro"_s, u"95 min."_s, u"12.5€"_s, u"Anna Müller"_s, u"16:9 Widescreen"_s},
            {QString(251, u'T') + u"..."_s, u""_s, u""_s, u""_s, u""_s},
            {u"Alien"_s, u""_s, u""_s, u"Straße"_s, u""_s},
        };
        const QJsonArray rows = result.value(u"rows"_s).toArray();
        QCOMPARE(rows.size(), 5);
        for (int r = 0; r < rows.size(); ++r) {
            QStringList cells;
            for (const QJsonValue& cell : rows[r].toArray()) {
                // type 1 is text, 0 an empty cell; numbers or dates would be a fault
                const int type = cell.toArray()[0].toInt();
                // An empty cell is accepted only with an empty value, so a cell holding a number
                // or date cannot slip through as text.
                QVERIFY2(type == 1 || (type == 0 && cell.toArray()[1].toString().isEmpty()),
                         qPrintable(QStringLiteral("row %1: cell type %2").arg(r).arg(type)));
                cells << cell.toArray()[1].toString();
            }
            QCOMPARE(cells, expected[r]);
        }
    }
};

// No GUI is needed; the export runs entirely on the store and the file.
QTEST_GUILESS_MAIN(TestSpreadsheetExport)
#include "tst_spreadsheetExport.moc"
