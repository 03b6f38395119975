/*
 * Checks CreateBarCode and eanModules against the EAN-13 rules: the label with its computed check
 * digit or the rejection text, the left-half character sets chosen by the first digit, every
 * digit's seven-module pattern, one whole 95-module symbol and the layout of the 105 by 46
 * picture. The helpers read row 0 of the picture back as a string of '1' and '0', one pixel per
 * module, so the tests can compare patterns as text.
 */
#include "detail/Ean13BarCode.h"

#include <QTest>

using korvel::detail::CreateBarCode;

namespace {

// Only pure black counts; any other colour is read as white.
bool isBlack(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(0, 0, 0);
}

// The modules as drawn: row 0 of the picture, 95 columns.
QString drawnModules(const QImage& image)
{
    QString m;
    // This works because every bar, guard or data bar, starts at row 0; data bars end at row 39
    // and guard bars run the full height.
    for (int x = 0; x < 95; ++x)
        m += isBlack(image, x, 0) ? QLatin1Char('1') : QLatin1Char('0');
    return m;
}

// A left-half digit's set from its bars: set A has an odd number of dark modules, set B an
// even number.
QString leftParity(const QString& modules)
{
    QString p;
    // Digit i of the left half starts after the three-module start guard, at 3 + 7 × i. For
    // example, "0001101" has three dark modules, so it is read as A.
    for (int i = 0; i < 6; ++i)
        p += modules.mid(3 + 7 * i, 7).count(QLatin1Char('1')) % 2 ? QLatin1Char('A')
                                                                   : QLatin1Char('B');
    return p;
}

} // namespace

class TestEan13BarCode : public QObject
{
    Q_OBJECT

  private slots:
    // Twelve ASCII digits are valid, and the label adds the check digit. The expected labels
    // follow the EAN-13 weighting: for 400638133393, digits weighted 1, 3, 1, … from the left sum
    // to 89, and 10 − 9 gives 1. Thirteen digits, fewer than twelve, letters, blanks and non-ASCII
    // digits are all rejected.
    void labels_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("valid");
        QTest::newRow("check digit 1") << "400638133393"
                                       << "4006381333931" << true;
        QTest::newRow("check digit 0") << "000000000000"
                                       << "0000000000000" << true;
        QTest::newRow("check digit 7") << "590123412345"
                                       << "5901234123457" << true;
        QTest::newRow("empty") << ""
                               << "Ungültiger EAN" << false;
        QTest::newRow("stored with check digit") << "4006381333931"
                                                 << "Ungültiger EAN" << false;
        QTest::newRow("eleven digits") << "40063813339"
                                       << "Ungültiger EAN" << false;
        QTest::newRow("twelve with a letter") << "40063813339A"
                                              << "Ungültiger EAN" << false;
        QTest::newRow("twelve with a blank") << "4006381 3393"
                                             << "Ungültiger EAN" << false;
        QTest::newRow("twelve Arabic-Indic digits")
            << QString(12, QChar(0x0664)) << "Ungültiger EAN" << false;
    }
    // The picture is null exactly when the code is invalid, and a valid picture is always 105 by
    // 46.
    void labels()
    {
        QFETCH(QString, stored);
        QFETCH(QString, label);
        QFETCH(bool, valid);
        const auto code = CreateBarCode(stored);
        QCOMPARE(code.label, label);
        QCOMPARE(code.valid, valid);
        QCOMPARE(code.image.isNull(), !valid);
        if (valid)
            QCOMPARE(code.image.size(), QSize(105, 46));
    }

    // The first digit is not drawn as bars of its own; it is carried by the A/B pattern of the six
    // left-half digits.
    void parityPattern_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("first digit 0") << "012345678901"
                                       << "AAAAAA";
        QTest::newRow("first digit 1") << "123456789012"
                                       << "AABABB";
        QTest::newRow("first digit 2") << "212345678901"
                                       << "AABBAB";
        QTest::newRow("first digit 3") << "312345678901"
                                       << "AABBBA";
        QTest::newRow("first digit 4") << "400638133393"
                                       << "ABAABB";
        QTest::newRow("first digit 5") << "512345678901"
                                       << "ABBAAB";
        QTest::newRow("first digit 6") << "612345678901"
                                       << "ABBBAA";
        QTest::newRow("first digit 7") << "712345678901"
                                       << "ABABAB";
        QTest::newRow("first digit 8") << "812345678901"
                                       << "ABABBA";
        QTest::newRow("first digit 9") << "987654321098"
                                       << "ABBABA";
    }
    // Right-half digits start at 50: the 3 guard modules, 42 left modules and the 5 centre
    // modules.
    void parityPattern()
    {
        QFETCH(QString, stored);
        QFETCH(QString, pattern);
        const QString modules = drawnModules(CreateBarCode(stored).image);
        QCOMPARE(leftParity(modules), pattern);
        // right half: set C, an even number of dark modules per digit
        for (int i = 0; i < 6; ++i)
            QCOMPARE(modules.mid(50 + 7 * i, 7).count(QLatin1Char('1')) % 2, 0);
    }

    // Every digit in each of the three sets against the published code tables.
    void publishedDigitPatterns_data()
    {
        QTest::addColumn<int>("digit");
        QTest::addColumn<QString>("setA");
        QTest::addColumn<QString>("setB");
        QTest::addColumn<QString>("setC");
        QTest::newRow("0") << 0 << "0001101"
                           << "0100111"
                           << "1110010";
        QTest::newRow("1") << 1 << "0011001"
                           << "0110011"
                           << "1100110";
        QTest::newRow("2") << 2 << "0010011"
                           << "0011011"
                           << "1101100";
        QTest::newRow("3") << 3 << "0111101"
                           << "0100001"
                           << "1000010";
        QTest::newRow("4") << 4 << "0100011"
                           << "0011101"
                           << "1011100";
        QTest::newRow("5") << 5 << "0110001"
                           << "0111001"
                           << "1001110";
        QTest::newRow("6") << 6 << "0101111"
                           << "0000101"
                           << "1010000";
        QTest::newRow("7") << 7 << "0111011"
                           << "0010001"
                           << "1000100";
        QTest::newRow("8") << 8 << "0110111"
                           << "0001001"
                           << "1001000";
        QTest::newRow("9") << 9 << "0001011"
                           << "0010111"
                           << "1110100";
    }
    void publishedDigitPatterns()
    {
        QFETCH(int, digit);
        QFETCH(QString, setA);
        QFETCH(QString, setB);
        QFETCH(QString, setC);
        // First digit 0 draws the whole left half from set A; first digit 1 (pattern AABABB)
        // draws its third left digit from set B. The check digit lies outside these modules.
        const QString d = QString::number(digit);
        // Twelve stored digits: a first digit of 0 or 1, then the tested digit eleven times. This
        // puts the digit in every left and right position read here.
        const QString allA =
            drawnModules(CreateBarCode(QStringLiteral("0") + d.repeated(11)).image);
        const QString withB =
            drawnModules(CreateBarCode(QStringLiteral("1") + d.repeated(11)).image);
        QCOMPARE(allA.mid(3, 7), setA);
        QCOMPARE(withB.mid(3 + 7 * 2, 7), setB);
        // Module 50 is the first right-half digit, the second stored digit, so set C is read from
        // the same all-A symbol.
        QCOMPARE(allA.mid(50, 7), setC);
    }

    // One whole symbol written out module by module: guards 101, left digits 0 0 6 3 8 1 in
    // sets A B A A B B (first digit 4), centre 01010, right digits 3 3 3 9 3 1 in set C.
    void fullSymbol()
    {
        // eanModules takes the full 13 digits including the check digit, while CreateBarCode takes
        // the 12 stored digits and computes the check digit itself.
        const QString expected = QStringLiteral("101"
                                                "0001101"
                                                "0100111"
                                                "0101111"
                                                "0111101"
                                                "0001001"
                                                "0110011"
                                                "01010"
                                                "1000010"
                                                "1000010"
                                                "1000010"
                                                "1110100"
                                                "1000010"
                                                "1100110"
                                                "101");
        QCOMPARE(expected.size(), 95);
        QCOMPARE(korvel::detail::eanModules(QStringLiteral("4006381333931")), expected);
        QCOMPARE(drawnModules(CreateBarCode(QStringLiteral("400638133393")).image), expected);
    }

    void picture()
    {
        const QImage image = CreateBarCode(QStringLiteral("400638133393")).image;
        const QString modules = drawnModules(image);
        QVERIFY(modules.startsWith(QStringLiteral("101")));
        QCOMPARE(modules.mid(45, 5), QStringLiteral("01010"));
        QVERIFY(modules.endsWith(QStringLiteral("101")));
        // guard bars at 0, 2, 46, 48, 92, 94 run the whole height
        for (int x : {0, 2, 46, 48, 92, 94}) {
            for (int y = 0; y < 46; ++y)
                QVERIFY2(isBlack(image, x, y),
                         qPrintable(QStringLiteral("x=%1 y=%2").arg(x).arg(y)));
        }
        QVERIFY(!isBlack(image, 47, 0));
        QVERIFY(!isBlack(image, 93, 0));
        // data bars are 40 pixels long; each column is all of one kind above that
        for (int x = 3; x < 92; ++x) {
            if (x >= 45 && x < 50)
                continue;
            const bool bar = modules[x] == QLatin1Char('1');
            QCOMPARE(isBlack(image, x, 39), bar);
            QVERIFY(!isBlack(image, x, 40));
            QVERIFY(!isBlack(image, x, 45));
        }
        // the ten columns right of the symbol stay white
        for (int x = 95; x < 105; ++x)
            for (int y = 0; y < 46; ++y)
                QVERIFY(!isBlack(image, x, y));
    }
};

// This test creates no widgets and only draws images, so it runs without a GUI application.
QTEST_GUILESS_MAIN(TestEan13BarCode)
#include "tst_ean13BarCode.moc"
