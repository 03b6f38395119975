/*
 * Tests the Cp1252 codec used for catalog texts and the program's files. It checks that every byte
 * round-trips, that chosen texts map to known bytes in both directions, and that splitLines
 * handles each line ending. The text and line cases are table-driven through QTest data functions.
 */
#include "common/Cp1252.h"

#include <QTest>

using namespace korvel;

// The code page of the catalog texts and of our own files: every byte read must be written
// back as the same byte, and lines end as Windows and older files end them.
class TestCp1252 : public QObject
{
    Q_OBJECT

  private slots:
    void everyByteComesBack()
    {
        QByteArray all;
        // Values above 127 become negative chars, but QByteArray stores the same bytes, so all 256
        // values are covered, undefined ones included.
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QCOMPARE(Cp1252::encode(Cp1252::decode(all)), all);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // The literal is split because "\xdf" followed by "e" would be read as one hex escape. The
        // same goes for "\x81" and "b".
        QTest::newRow("umlauts") << QStringLiteral("Größe Ärger")
                                 << QByteArray("Gr\xf6\xdf"
                                               "e \xc4rger");
        QTest::newRow("euro and dashes")
            << QStringLiteral("12 € – „gut“") << QByteArray("12 \x80 \x96 \x84gut\x93");
        QTest::newRow("undefined byte as its control character") << QStringLiteral("a\u0081b")
                                                                 << QByteArray("a\x81"
                                                                               "b");
        // Each character outside the code page becomes one '?'.
        QTest::newRow("outside the code page") << QStringLiteral("日本") << QByteArray("??");
    }
    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Cp1252::encode(text), bytes);
        // Decoding is skipped when the bytes contain '?', because '?' decodes to itself and not to
        // the lost characters.
        if (!bytes.contains('?'))
            QCOMPARE(Cp1252::decode(bytes), text);
    }

    void lines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // A final CR LF gives no trailing empty line, while blank lines between others are kept.
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n")
                               << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("lone LF and lone CR")
            << QByteArray("a\nb\rc")
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        QTest::newRow("empty lines kept")
            << QByteArray("a\r\n\r\nb")
            << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
        // Empty input gives an empty list, not one empty line.
        QTest::newRow("nothing") << QByteArray() << QStringList{};
    }
    void lines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(Cp1252::splitLines(bytes), lines);
    }
};

QTEST_GUILESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
