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

using korvel::exporting::exportEntries;
using korvel::exporting::exportTable;

class TestSpreadsheetExport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<korvel::store::CatalogStore> m_store;

    void addEntry(qint64 nummer, const QVariantMap& values)
    {
        QStringList columns{"nummer"}, names{":nummer"};
        QVariantMap params = values;
        params.insert("nummer", nummer);
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            columns << it.key();
            names << ":" + it.key();
        }
        m_store->database().execute(QStringLiteral("insert into haupt (%1) values (%2)")
                                        .arg(columns.join(','), names.join(',')),
                                    params);
    }

  private slots:
    void initTestCase()
    {
        const QString path = m_dir.filePath("movies.mdb");
        korvel::store::CatalogSchema::createDefaultCatalogFile(path);
        m_store = std::make_unique<korvel::store::CatalogStore>();
        m_store->database().setPath(path);
        m_store->database().connect();
        addEntry(1, {{"titel", "Zorro"},
                     {"laufzeit", "95"},
                     {"preis", 12.5},
                     {"wertung", 7},
                     {"bildformat", "1"},
                     {"dvdtyp", "1"},
                     {"medienanzahl", 2},
                     {"visiblenr", 11},
                     {"kostueme", "Anna Müller"},
                     {"fsk", ""}});
        addEntry(2, {{"titel", QString(300, 'T')}, {"laufzeit", ""}, {"visiblenr", 12}});
        addEntry(3, {{"titel", "Alien"},
                     {"wertung", 0},
                     {"bildtyp", "1"},
                     {"visiblenr", 13},
                     {"kostueme", "Straße"}});
    }

    void tableInKeyOrder()
    {
        const QStringList captions{"Titel",     "Spieldauer",   "Preis",  "Wertung", "Bildformat",
                                   "Medientyp", "Medienanzahl", "Nummer", "Kostüme", "FSK"};
        const auto table = exportTable(m_store->haupt(), captions, {3, 1, 99, 2});
        QCOMPARE(table.size(), 5); // 99 names no entry
        QCOMPARE(table[0], captions);
        QCOMPARE(table[1], QStringList(QList<QString>(captions.size())));
        QCOMPARE(table[2][0], QStringLiteral("Alien"));
        QCOMPARE(table[2][3], QStringLiteral("keine Wertung"));
        QCOMPARE(table[3], (QStringList{"Zorro", "95 min.", "12.5€", "Gut", "16:9 Widescreen",
                                        "DVD-9", "2 Datenträger", "11", "Anna Müller", ""}));
        QCOMPARE(table[4][0], QString(300, 'T'));
        QCOMPARE(table[4][1], QString()); // empty running time: no " min."
    }

    void borrowedQueryIsGivenBack()
    {
        auto& haupt = m_store->haupt();
        haupt.setSql({"select *from haupt", "order by titel"});
        haupt.open();
        exportTable(haupt, {"Titel"}, {2});
        QVERIFY(haupt.isOpen());
        QCOMPARE(haupt.sql(), (QStringList{"select *from haupt", "order by titel"}));
        QCOMPARE(haupt.text("titel"), QStringLiteral("Alien"));

        // a caption naming no column ends the export with the store's error, query given back
        QVERIFY_THROWS_EXCEPTION(korvel::store::StoreError,
                                 exportTable(haupt, {"Titel", "Unbekannt"}, {1}));
        QVERIFY(haupt.isOpen());
        QCOMPARE(haupt.sql(), (QStringList{"select *from haupt", "order by titel"}));
        haupt.close();
        exportTable(haupt, {"Titel"}, {1});
        QVERIFY(!haupt.isOpen());
    }

    // Every field of the export reads as a lookup of the entry by its key reads it: dates,
    // prices, numbers, memos and empty fields alike.
    void everyFieldAsALookupByKeyReadsIt()
    {
        addEntry(5, {{"titel", "Vollständig"},
                     {"darsteller", "Anna\r\nBert"},
                     {"beschreibung", "Zeile 1\r\nZeile 2"},
                     {"eingabedatum", QDateTime(QDate(2026, 3, 4), QTime(0, 0))},
                     {"preis", 9.99},
                     {"wertung", 10},
                     {"dvdtyp", "DVD-5"},
                     {"mastering", "Original-DVD"},
                     {"bildtyp", "0"},
                     {"medienanzahl", 1},
                     {"visiblenr", 15},
                     {"verliehen", "Ja"},
                     {"verliehen_an", "Eva"},
                     {"verliehen_datum", "01.02.2026"},
                     {"region", "2"},
                     {"ean", "400638133393"}});
        const QStringList captions = korvel::exporting::ExportFields::captions();
        const QList<qint64> keys{5, 3, 2, 1};
        const auto table = exportTable(m_store->haupt(), captions, keys);
        QCOMPARE(table.size(), keys.size() + 2);
        for (int k = 0; k < keys.size(); ++k) {
            korvel::store::BorrowedQuery q(
                m_store->haupt(), {"select *from haupt where nummer = :n"}, {{"n", keys[k]}});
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
        addEntry(6, {{"titel", "Erste Fassung"}});
        addEntry(6, {{"titel", "Zweite Fassung"}});
        m_store->database().execute(
            "insert into haupt (nummer, titel) values ('7a', 'Text als Schlüssel')");
        m_store->database().execute(
            "insert into haupt (nummer, titel) values (null, 'Ohne Schlüssel')");
        const auto table = exportTable(m_store->haupt(), {"Titel"}, {6, 1, 6, 7, 0});
        QCOMPARE(table.mid(2),
                 (QList<QStringList>{{"Erste Fassung"}, {"Zorro"}, {"Erste Fassung"}}));
    }

    void fileForOneFieldAndOneEntry()
    {
        const QString path = m_dir.filePath("one.xls");
        QString error;
        QVERIFY2(exportEntries(m_store->haupt(), {"Titel"}, {1}, path, &error), qPrintable(error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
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
        QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
        if (python.isEmpty())
            python = QStandardPaths::findExecutable("python3");
        QVERIFY2(!python.isEmpty(), "python3 with python3-xlrd is needed");
        const QStringList captions{"Titel", "Spieldauer", "Preis", "Kostüme", "Bildformat"};
        const QString path = m_dir.filePath("calc.xls");
        QVERIFY(exportEntries(m_store->haupt(), captions, {1, 2, 3}, path));

        const QString script = QStringLiteral(
            "import json, sys, xlrd\n"
            "book = xlrd.open_workbook(sys.argv[1])\n"
            "sheet = book.sheet_by_index(0)\n"
            "print(json.dumps({'sheets': book.nsheets, 'rows': [[[sheet.cell_type(r, c),\n"
            "    sheet.cell_value(r, c)] for c in range(sheet.ncols)]\n"
            "    for r in range(sheet.nrows)]}))\n");
        QProcess p;
        p.start(python, {"-c", script, path});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                 p.readAllStandardError().constData());
        const QJsonObject result = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        QCOMPARE(result.value("sheets").toInt(), 1);

        const QStringList expected[] = {
            {"Titel", "Spieldauer", "Preis", "Kostüme", "Bildformat"},
            {"", "", "", "", ""},
            {"Zorro", "95 min.", "12.5€", "Anna Müller", "16:9 Widescreen"},
            {QString(251, 'T') + "...", "", "", "", ""},
            {"Alien", "", "", "Straße", ""},
        };
        const QJsonArray rows = result.value("rows").toArray();
        QCOMPARE(rows.size(), 5);
        for (int r = 0; r < rows.size(); ++r) {
            QStringList cells;
            for (const QJsonValue& cell : rows[r].toArray()) {
                // type 1 is text, 0 an empty cell; numbers or dates would be a fault
                const int type = cell.toArray()[0].toInt();
                QVERIFY2(type == 1 || (type == 0 && cell.toArray()[1].toString().isEmpty()),
                         qPrintable(QStringLiteral("row %1: cell type %2").arg(r).arg(type)));
                cells << cell.toArray()[1].toString();
            }
            QCOMPARE(cells, expected[r]);
        }
    }
};

QTEST_GUILESS_MAIN(TestSpreadsheetExport)
#include "tst_spreadsheetExport.moc"
