/*
 * Checks the bytes that spreadsheetBytes builds from rows of texts, and how writeSpreadsheet
 * writes them to a file. Expected output is put together from an 18-byte head, one cell record per
 * text in row order, and a 4-byte end record, so most tests compare whole byte arrays. Other tests
 * walk the record headers, check how SpreadsheetWriter::cellText converts and shortens texts, and
 * check that more rows than maxRows give no bytes and leave an existing file as it was.
 */
#include "export/SpreadsheetWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using korvel::exporting::spreadsheetBytes;
using korvel::exporting::SpreadsheetWriter;
using korvel::exporting::writeSpreadsheet;

namespace {

const QByteArray start = QByteArray::fromHex("090808000000100000000000");
// CODEPAGE 1252: readers need not guess how the texts are coded.
const QByteArray codePage = QByteArray::fromHex("42000200e404");
// head is 12 + 6 = 18 bytes, which is why offsets below start at 18.
const QByteArray head = start + codePage;
const QByteArray end = QByteArray::fromHex("0a000000");

// Builds one text cell record from the bytes 04 02, five little-endian 16-bit words (text length +
// 8, row, column, 0, text length) and the text; cell(1, 0, "") gives 04 02 08 00 01 00 00 00 00 00
// 00 00, 12 bytes.
QByteArray cell(int row, int column, const QByteArray& text)
{
    QByteArray c = QByteArray::fromHex("0402");
    for (int v : {int(text.size()) + 8, row, column, 0, int(text.size())}) {
        c.append(char(v & 0xFF));
        c.append(char(v >> 8));
    }
    return c + text;
}

} // namespace

class TestSpreadsheetWriter : public QObject
{
    Q_OBJECT

  private slots:
    void oneFieldOneEntry()
    {
        const QByteArray bytes = spreadsheetBytes({{u"Titel"_s}, {u""_s}, {u"Zorro"_s}});
        // The empty cell starts after the head and the 17-byte Titel cell (12 + 5 text bytes),
        // hence offset 18 + 17.
        QCOMPARE(bytes, head + cell(0, 0, "Titel") + cell(1, 0, "") + cell(2, 0, "Zorro") + end);
        // literally: the empty cell is a record of length 8
        QCOMPARE(bytes.mid(18 + 17, 12).toHex(), QByteArray("040208000100000000000000"));
    }

    // The records one by one: the start record, the code page right after it and before any
    // cell, once, then the cells and the end.
    void codePageAfterTheStart()
    {
        const QByteArray bytes = spreadsheetBytes({{u"Müller"_s}, {u""_s}, {u"Straße 9€"_s}});
        QList<int> types;
        // Steps from record to record by the 4-byte header, a type word then a length word,
        // skipping the body; a wrong length makes the QVERIFY fail instead of letting the loop
        // read past the array.
        for (qsizetype at = 0; at + 4 <= bytes.size();) {
            const auto word = [&bytes](qsizetype i) {
                return int(uchar(bytes[i])) | int(uchar(bytes[i + 1])) << 8;
            };
            types << word(at);
            const int length = word(at + 2);
            // The code page record must hold a single word, 1252.
            if (types.last() == 0x0042) {
                QCOMPARE(length, 2);
                QCOMPARE(word(at + 4), 1252);
            }
            at += 4 + length;
            if (at == bytes.size())
                break;
            QVERIFY(at < bytes.size());
        }
        QCOMPARE(types, (QList<int>{0x0809, 0x0042, 0x0204, 0x0204, 0x0204, 0x000A}));
        QCOMPARE(bytes.left(18).toHex(' '),
                 QByteArray("09 08 08 00 00 00 10 00 00 00 00 00 42 00 02 00 e4 04"));
    }

    void cellsRowByRow()
    {
        const QByteArray bytes =
            spreadsheetBytes({{u"a"_s, u"b"_s}, {u""_s, u""_s}, {u"c"_s, u"d"_s}});
        // Cells run row by row, columns within a row, and each empty text still gets its own
        // record.
        QCOMPARE(bytes, head + cell(0, 0, "a") + cell(0, 1, "b") + cell(1, 0, "") + cell(1, 1, "") +
                            cell(2, 0, "c") + cell(2, 1, "d") + end);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        // Each row pairs a text with the exact bytes cellText must return: Windows-1252, at most
        // 255 of them, with longer texts cut to 251 characters plus "...".
        QTest::newRow("umlauts and euro in Windows-1252")
            << QStringLiteral("Kostüme 9,99€") << QByteArray("Kost\xFCme 9,99\x80");
        QTest::newRow("255 characters stay") << QString(255, u'x') << QByteArray(255, 'x');
        QTest::newRow("256 characters cut") << QString(256, u'x') << QByteArray(251, 'x') + "...";
        QTest::newRow("300-character title")
            << QString(300, QChar(0xE4)) << QByteArray(251, '\xE4') + "...";
        // A character with no Windows-1252 byte becomes '?'.
        QTest::newRow("character outside the code page") << QStringLiteral("Ω") << QByteArray("?");
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        QCOMPARE(SpreadsheetWriter::cellText(text), written);
        // A one-cell spreadsheet must contain exactly these converted bytes.
        QCOMPARE(spreadsheetBytes({{text}}), head + cell(0, 0, written) + end);
    }

    void rowIndexesAboveTheLimit()
    {
        // the last row index that fits is 65535, written as FF FF
        QList<QStringList> rows(SpreadsheetWriter::maxRows, QStringList{QString()});
        // Each empty cell is 12 bytes, so the size is 18 + 12 × maxRows + 4; the last cell starts
        // 16 bytes from the end, just before the end record.
        QByteArray bytes = spreadsheetBytes(rows);
        QCOMPARE(bytes.size(), 18 + 12 * SpreadsheetWriter::maxRows + 4);
        QCOMPARE(bytes.mid(bytes.size() - 16, 12).toHex(), QByteArray("04020800ffff000000000000"));

        // One row more makes spreadsheetBytes return nothing and writeSpreadsheet fail with a
        // message naming 65536, while the file already at the path keeps its old content.
        rows << QStringList{u"zu viel"_s};
        QVERIFY(spreadsheetBytes(rows).isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"gross.xls"_s);
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("alt");
        old.close();
        QString error;
        QVERIFY(!writeSpreadsheet(path, rows, &error));
        QVERIFY(error.contains(QStringLiteral("65536")));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("alt")); // the former file is untouched
    }

    void writesAndReplacesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"export.xls"_s);
        QVERIFY(writeSpreadsheet(path, {{u"Titel"_s}, {u""_s}, {u"Lang und länger"_s}}));
        // Writing a shorter table over a longer one must leave exactly the new bytes and no tail
        // of the old file.
        QVERIFY(writeSpreadsheet(path, {{u"Titel"_s}, {u""_s}, {u"Kurz"_s}}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), spreadsheetBytes({{u"Titel"_s}, {u""_s}, {u"Kurz"_s}}));

        QString error;
        // A path in a folder that does not exist fails, and the error names the file.
        QVERIFY(!writeSpreadsheet(dir.filePath(u"no/such/folder/x.xls"_s), {{u"a"_s}}, &error));
        QVERIFY(error.contains(QStringLiteral("x.xls")));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSpreadsheetWriter)
#include "tst_spreadsheetWriter.moc"
