#include "PageLog.h"
#include "support/TempCatalog.h"

#include "print/ListLayout.h"
#include "print/PrintProfile.h"

#include <QFontInfo>
#include <QTest>
#include <QtMath>

#include <algorithm>

using namespace Qt::StringLiterals;

using namespace korvel::print;
using korvel::test::PageLog;
using korvel::test::replay;

namespace {

ProfileField field(const QString& caption, int width, int lines = 1, int size = 26,
                   quint32 fontColour = 0, quint32 background = 16777215)
{
    ProfileFont font;
    font.size = size;
    return ProfileField::make(caption, width, font, lines, fontColour, background);
}

PrintProfile profile(const QList<ProfileField>& fields, bool landscape = false)
{
    PrintProfile p;
    p.orientation = landscape ? 1 : 0;
    p.fields = fields;
    return p;
}

PrintTable table(const PrintProfile& p, const QList<QStringList>& rows, const QString& lent = {})
{
    PrintTable t = createprintlist(p);
    qint64 key = 0;
    for (const QStringList& cells : rows)
        t.rows << PrintTable::Row{++key, cells, lent};
    return t;
}

QList<PageLog> logs(const RecordedPages& pages)
{
    QList<PageLog> l;
    for (int i = 0; i < pages.pages().size(); ++i)
        l << replay(pages, i);
    return l;
}

// The data cells of a page: rectangles below the heading row (page 1) or all (later pages).
QList<korvel::test::LoggedRect> dataCells(const PageLog& log, int fields, bool firstPage)
{
    return firstPage ? log.rects.mid(fields) : log.rects;
}

QFontMetricsF metricsOf(int size)
{
    ProfileFont f;
    f.size = size;
    return QFontMetricsF(calculate_font(f));
}

// The height of a line in the font, measured as the layout measures it.
int lineHeightOf(const QFont& font)
{
    return std::max(1, qCeil(QFontMetricsF(font).height()));
}

int lineHeightOf(int size, int sizeDelta = 0)
{
    ProfileFont f;
    f.size = size;
    return lineHeightOf(calculate_font(f, sizeDelta));
}

// The heading row's height as the layout takes it: the tallest heading font's line + 3.
int headingHeight(const QList<int>& sizes)
{
    int h = 0;
    for (int size : sizes)
        h = std::max(h, lineHeightOf(size, 4) + 3);
    return h;
}

// Every drawn text lies in a cell and ends at least 4 units above the cell's bottom.
void verifyTextsInCells(const QList<PageLog>& pages)
{
    for (int p = 0; p < pages.size(); ++p) {
        for (const auto& t : pages[p].texts) {
            const auto cell =
                std::find_if(pages[p].rects.cbegin(), pages[p].rects.cend(),
                             [&](const auto& r) { return r.rect.contains(t.topLeft); });
            QVERIFY2(cell != pages[p].rects.cend(), qPrintable(t.text));
            // the font as replayed; measured unhinted, as the layout measures it
            QFont font(t.font.family());
            font.setPixelSize(t.font.pixelSize());
            font.setBold(t.font.bold());
            font.setItalic(t.font.italic());
            font.setHintingPreference(QFont::PreferNoHinting);
            const double lineTop = t.topLeft.y() - 3;
            QVERIFY2(lineTop + lineHeightOf(font) <= cell->rect.bottom() - 4,
                     qPrintable(QStringLiteral("page %1: \"%2\" at %3 in a cell ending at %4")
                                    .arg(p + 1)
                                    .arg(t.text)
                                    .arg(lineTop)
                                    .arg(cell->rect.bottom())));
        }
    }
}

// The percent of the portrait width base at which a column in the font holds one "W" a
// line: a text of n letters "W" then takes n lines.
int oneLetterPercent(int size)
{
    const QFontMetricsF fm = metricsOf(size);
    for (int p = 1; p <= 100; ++p) {
        const int w = ListGeometry::columnWidth(1861, p);
        if (fm.horizontalAdvance(QStringLiteral("W")) + 6 <= w &&
            fm.horizontalAdvance(QStringLiteral("WW")) + 6 > w)
            return p;
    }
    return -1;
}

// A portrait profile of a small-font and a large-font column, each holding one letter a
// line and up to 200 lines, with the heights that place rows to the unit.
struct TwoFonts
{
    static constexpr int SmallSize = 8;
    static constexpr int LargeSize = 26;
    int smallLine = lineHeightOf(SmallSize); // text heights
    int largeLine = lineHeightOf(LargeSize);
    int smallStep = smallLine + 4; // what one line adds to a cell
    int largeStep = largeLine + 4;
    int firstRowTop = 60 + headingHeight({SmallSize, LargeSize}) + 4;
    PrintProfile prof = profile({field(u"Titel"_s, oneLetterPercent(SmallSize), 200, SmallSize),
                                 field(u"Genre"_s, oneLetterPercent(LargeSize), 200, LargeSize)});

    // Rows whose heights add up to exactly `height`: one of small lines (at least a large
    // line high, the large cell's empty line) and one of large lines. Empty when impossible.
    QList<QStringList> filling(int height) const
    {
        for (int large = 0; large * largeStep <= height; ++large) {
            const int rest = height - large * largeStep;
            const int small = rest / smallStep;
            if (rest % smallStep != 0 || (small > 0 && small * smallStep < largeStep))
                continue;
            QList<QStringList> rows;
            if (small > 0)
                rows << QStringList{QString(small, QLatin1Char('W')), QString()};
            if (large > 0)
                rows << QStringList{QString(), QString(large, QLatin1Char('W'))};
            return rows;
        }
        return {};
    }
};

} // namespace

class TestListLayout : public QObject
{
    Q_OBJECT

  private slots:
    void calculateRowstring_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("rest");
        // every character 10 units wide: a column of 6 + 10 n holds n characters
        QTest::newRow("break at a blank, keeping it") << "abc def ghi" << 66 << "abc "
                                                      << "def ghi";
        QTest::newRow("blank right at the cut") << "abcde fgh" << 66 << "abcde "
                                                << "fgh";
        QTest::newRow("long word broken inside") << "abcdefghij" << 66 << "abcdef"
                                                 << "ghij";
        QTest::newRow("leading blank only breaks inside") << " abcdefgh" << 66 << " abcde"
                                                          << "fgh";
        QTest::newRow("text that fits") << "abc" << 66 << "abc"
                                        << "";
        QTest::newRow("text that fits exactly") << "abcdef" << 66 << "abcdef"
                                                << "";
        QTest::newRow("empty text") << "" << 66 << ""
                                    << "";
        QTest::newRow("too narrow for one character") << "abc" << 15 << ""
                                                      << "";
        QTest::newRow("narrower than the inner space") << "a" << 5 << ""
                                                       << "";
        QTest::newRow("zero width") << "abc def" << 0 << ""
                                    << "";
    }
    void calculateRowstring()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, line);
        QFETCH(QString, rest);
        const RowSplit split =
            calculate_rowstring([](const QString& s) { return 10.0 * s.size(); }, width, text);
        QCOMPARE(split.line, line);
        QCOMPARE(split.rest, rest);
    }

    // Breaking by a font's measurements finds the same lines as measuring every beginning.
    void fontBreaksLikeMeasuring_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("width");
        const QString cast = QStringLiteral(
            "Keanu Reeves, Carrie-Anne Moss, Laurence Fishburne, Hugo Weaving, Joe Pantoliano");
        QTest::newRow("cast, narrow") << cast << 26 << 186;
        QTest::newRow("cast, wide") << cast << 26 << 1005;
        QTest::newRow("cast, large bold-sized") << cast << 60 << 700;
        QTest::newRow("one long word") << QString(200, QLatin1Char('W')) << 26 << 484;
        QTest::newRow("kerning pairs")
            << QStringLiteral("AVAVAV To Ty Wa Yo LT AVAVAVAV") << 40 << 300;
        QTest::newRow("umlauts") << QStringLiteral("Über Ärger und Größe äöü ß") << 26 << 250;
        QTest::newRow("one character wide") << QStringLiteral("iii") << 26 << 20;
    }
    void fontBreaksLikeMeasuring()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QFETCH(int, width);
        const QFontMetricsF fm = metricsOf(size);
        const auto measured = [&fm](const QString& s) { return fm.horizontalAdvance(s); };
        for (QString t = text; !t.isEmpty();) {
            const RowSplit byFont = calculate_rowstring(fm, width, t);
            const RowSplit byMeasuring = calculate_rowstring(measured, width, t);
            QCOMPARE(byFont.line, byMeasuring.line);
            QCOMPARE(byFont.rest, byMeasuring.rest);
            QVERIFY(byFont.line.isEmpty() || fm.horizontalAdvance(byFont.line) + 6 <= width);
            t = byFont.rest;
        }
    }

    void columnWidths_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QList<int>>("percents");
        QTest::addColumn<QList<int>>("lefts");
        QTest::addColumn<int>("right");
        QTest::newRow("portrait default")
            << false << QList<int>{10, 26, 54, 10} << QList<int>{60, 246, 730, 1735} << 1921;
        // 2731 / 100 * 50 = 1365.5 goes to the even 1366
        QTest::newRow("landscape default")
            << true << QList<int>{8, 25, 50, 10, 7} << QList<int>{60, 278, 961, 2327, 2600} << 2791;
        QTest::newRow("zero percent") << false << QList<int>{0, 100} << QList<int>{60, 60} << 1921;
        // 1861 / 100 * 50 = 930.5 goes to the even 930
        QTest::newRow("portrait halves")
            << false << QList<int>{50, 50} << QList<int>{60, 990} << 1920;
    }
    void columnWidths()
    {
        QFETCH(bool, landscape);
        QFETCH(QList<int>, percents);
        QFETCH(QList<int>, lefts);
        QFETCH(int, right);
        QList<ProfileField> fields;
        for (int p : percents)
            fields << field(QStringLiteral("Titel"), p);
        const PrintProfile prof = profile(fields, landscape);
        const RecordedPages pages =
            layOutTable(table(prof, {QStringList(QList<QString>(fields.size(), u"x"_s))}), prof);
        QCOMPARE(pages.landscape(), landscape);
        QCOMPARE(pages.paperSize(), landscape ? QSize(2971, 2101) : QSize(2101, 2971));
        const PageLog log = replay(pages, 0);
        QCOMPARE(log.rects.size(), 2 * fields.size()); // heading and one row
        for (int i = 0; i < fields.size(); ++i) {
            QCOMPARE(log.rects[i].rect.left(), lefts[i]);
            QCOMPARE(log.rects[fields.size() + i].rect.left(), lefts[i]);
        }
        QCOMPARE(log.rects.last().rect.right(), right);
    }

    void headingOnlyOnFirstPage()
    {
        const PrintProfile prof =
            profile({field(u"Nummer"_s, 10, 1, 26, 255, 16764057),
                     field(u"Darsteller Ext"_s, 90, 1, 26, 16711680)}); // red and blue letters
        QList<QStringList> rows;
        for (int i = 0; i < 150; ++i)
            rows << QStringList{QString::number(i + 1), QStringLiteral("Name %1").arg(i + 1)};
        const QList<PageLog> pages = logs(layOutTable(table(prof, rows), prof));
        QVERIFY(pages.size() >= 3);

        const PageLog& first = pages[0];
        QCOMPARE(first.texts[0].text, QStringLiteral("Nummer"));
        QCOMPARE(first.texts[1].text, QStringLiteral("Darsteller"));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(first.rects[i].rect.top(), 60);
            QCOMPARE(first.texts[i].topLeft.y(), 63);
            QCOMPARE(first.texts[i].topLeft.x(), first.rects[i].rect.left() + 4);
            QCOMPARE(first.texts[i].font.pixelSize(), 40); // (26 + 4) * 96 / 72
            QVERIFY(first.texts[i].font.bold());
            QCOMPARE(first.texts[i].colour, QColor(Qt::black)); // not the field's red
        }
        QCOMPARE(first.rects[0].pen, QColor(Qt::red));
        QCOMPARE(first.rects[1].pen, QColor(Qt::blue));
        // the data rows of page 1 keep the heading row's last pen
        QCOMPARE(first.rects[2].pen, QColor(Qt::blue));
        QCOMPARE(first.rects[3].pen, QColor(Qt::blue));
        QCOMPARE(first.rects[0].brush, colourFromValue(16764057));
        // the data rows start below the heading row and are drawn in size 26 = 35 units
        const double headingBottom = first.rects[0].rect.bottom();
        QCOMPARE(first.rects[2].rect.top(), headingBottom);
        QCOMPARE(first.texts[2].text, QStringLiteral("1"));
        QCOMPARE(first.texts[2].font.pixelSize(), 35);
        QVERIFY(!first.texts[2].font.bold());

        for (int p = 1; p < pages.size(); ++p) {
            QVERIFY(!pages[p].textList().contains(QStringLiteral("Nummer")));
            QCOMPARE(pages[p].rects.first().rect.top(), 60);
            QCOMPARE(pages[p].texts.first().font.pixelSize(), 35);
            // a fresh page draws in black, whatever the painter had before
            QCOMPARE(pages[p].rects.first().pen, QColor(Qt::black));
            QCOMPARE(pages[p].texts[0].colour, QColor(Qt::red)); // the field's font colour
            QCOMPARE(pages[p].texts[1].colour, QColor(Qt::blue));
        }
        // every row once, in order, nothing lost between pages
        QStringList numbers;
        for (const PageLog& page : pages)
            for (const auto& t : page.texts)
                if (t.topLeft.x() < 200 && t.text != QLatin1String("Nummer"))
                    numbers << t.text;
        QCOMPARE(numbers.size(), 150);
        QCOMPARE(numbers.last(), QStringLiteral("150"));
        // no cell reaches below the bottom limit
        for (const PageLog& page : pages)
            for (const auto& r : page.rects)
                QVERIFY(r.rect.bottom() < 2791);
        verifyTextsInCells(pages);
    }

    void ellipsis_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("cut"); // characters of the first line replaced by "...", -1: none
        const QString words = QStringLiteral("Der Name der Rose und noch viel mehr Worte");
        QTest::newRow("line ends at a blank") << words << 1 << 1;
        QTest::newRow("line broken inside a word") << QString(60, u'W') << 1 << 2;
        QTest::newRow("fits in its single line") << QStringLiteral("Zorro") << 1 << -1;
        QTest::newRow("fits its two lines exactly") << words << 0 << -1; // lines set below
    }
    void ellipsis()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(int, cut);
        const int width = ListGeometry::columnWidth(1861, 20);
        const QFontMetricsF fm = metricsOf(26);
        const RowSplit first = calculate_rowstring(fm, width, text);
        if (lines == 0) { // exactly as many lines as the text needs
            QString t = text;
            for (lines = 0; !t.isEmpty(); ++lines)
                t = calculate_rowstring(fm, width, t).rest;
            QVERIFY(lines >= 2);
        }
        if (cut > 0)
            QCOMPARE(first.line.endsWith(QLatin1Char(' ')), cut == 1);
        const PrintProfile prof = profile({field(u"Titel"_s, 20, lines)});
        const PageLog log = replay(layOutTable(table(prof, {{text}}), prof), 0);
        const QStringList drawn = log.textList().mid(1); // after the heading
        QCOMPARE(drawn.size(), lines);
        if (cut < 0) {
            QCOMPARE(drawn.first(), first.line);
            QVERIFY(!drawn.join(QString()).contains(QStringLiteral("...")));
            QCOMPARE(drawn.join(QString()), text);
        } else {
            QCOMPARE(drawn.first(), first.line.chopped(cut) + QStringLiteral("..."));
        }
    }

    void rowContinuesOnNextPage()
    {
        // short rows fill page 1 almost; then a row of 40 lines in its first cell
        const PrintProfile prof =
            profile({field(u"Inhaltsangabe"_s, 30, 40), field(u"Titel"_s, 70)});
        QList<QStringList> rows;
        for (int i = 0; i < 55; ++i)
            rows << QStringList{QStringLiteral("kurz"), QStringLiteral("Titel %1").arg(i)};
        QStringList words;
        for (int i = 0; i < 40; ++i)
            words << QStringLiteral("Zeile%1").arg(i, 2, 10, QLatin1Char('0'));
        rows << QStringList{words.join(u' '), QStringLiteral("Langer Film")};
        rows << QStringList{QStringLiteral("danach"), QStringLiteral("Letzter Film")};
        const QList<PageLog> pages = logs(layOutTable(table(prof, rows), prof));
        QCOMPARE(pages.size(), 2);

        // page 1 ends with the long row cut just above the bottom limit
        const auto cells1 = pages[0].rects;
        QCOMPARE(cells1.last().rect.bottom(), 2790);
        QCOMPARE(cells1[cells1.size() - 2].rect.bottom(), 2790);
        QVERIFY(pages[0].textList().contains(QStringLiteral("Langer Film")));
        // page 2 goes on with the lines not printed yet, its other cell empty but framed
        const auto cells2 = pages[1].rects;
        QCOMPARE(cells2[0].rect.top(), 60);
        QCOMPARE(cells2[1].rect.top(), 60);
        QCOMPARE(pages[1].textsIn(cells2[1].rect), QStringList());
        QString printed;
        for (const PageLog& page : pages)
            for (const auto& t : page.texts)
                if (t.text.startsWith(QStringLiteral("Zeile")))
                    printed += t.text;
        QCOMPARE(printed, words.join(u' '));
        QVERIFY(pages[1].textsIn(cells2[0].rect).first().startsWith(QStringLiteral("Zeile")));
        // the next row follows the continued one on page 2
        QCOMPARE(cells2[2].rect.top(), cells2[0].rect.bottom());
        QCOMPARE(pages[1].textsIn(cells2[3].rect), QStringList{QStringLiteral("Letzter Film")});
        verifyTextsInCells(pages);
    }

    // The heading row is its tallest heading font's line + 3 high (+ 4 for the frame); a cell
    // of n lines ends n * (line + 4) below the row's top; the row takes its tallest cell.
    void rowHeights_data()
    {
        QTest::addColumn<int>("smallLines");
        QTest::addColumn<int>("largeLines");
        QTest::newRow("one line each") << 1 << 1;
        QTest::newRow("small cell the tallest") << 5 << 1;
        QTest::newRow("large cell the tallest") << 2 << 3;
        QTest::newRow("both empty") << 0 << 0;
    }
    void rowHeights()
    {
        QFETCH(int, smallLines);
        QFETCH(int, largeLines);
        const TwoFonts f;
        // Liberation Sans (Arial) 30 measures 45 high: the heading row is 48 + 4
        if (QFontInfo(calculate_font(ProfileFont{}, 4)).family() ==
            QLatin1String("Liberation Sans"))
            QCOMPARE(headingHeight({TwoFonts::LargeSize}), 48);
        const QStringList cells{QString(smallLines, QLatin1Char('W')),
                                QString(largeLines, QLatin1Char('W'))};
        const QList<PageLog> pages = logs(layOutTable(table(f.prof, {cells, cells}), f.prof));
        QCOMPARE(pages.size(), 1);
        const PageLog& page = pages[0];
        QCOMPARE(page.rects.size(), 6);
        const int heading = headingHeight({TwoFonts::SmallSize, TwoFonts::LargeSize});
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(page.rects[i].rect.top(), 60);
            QCOMPARE(page.rects[i].rect.height(), heading + 4);
        }
        const int top = 60 + heading + 4;
        QCOMPARE(f.firstRowTop, top);
        const int height =
            std::max(std::max(smallLines, 1) * f.smallStep, std::max(largeLines, 1) * f.largeStep);
        for (int row = 0; row < 2; ++row) {
            const int y = top + row * height;
            for (int i = 2 + 2 * row; i < 4 + 2 * row; ++i) {
                QCOMPARE(page.rects[i].rect.top(), y);
                QCOMPARE(page.rects[i].rect.bottom(), y + height);
            }
            // line k of a cell starts (k - 1) * (line + 4) below the row's top, 3 inside
            const QRectF smallCell = page.rects[2 + 2 * row].rect;
            const QRectF largeCell = page.rects[3 + 2 * row].rect;
            QList<double> smallTops, largeTops;
            for (const auto& t : page.texts) {
                if (smallCell.contains(t.topLeft))
                    smallTops << t.topLeft.y();
                else if (largeCell.contains(t.topLeft))
                    largeTops << t.topLeft.y();
            }
            QCOMPARE(smallTops.size(), smallLines);
            QCOMPARE(largeTops.size(), largeLines);
            for (int k = 0; k < smallLines; ++k)
                QCOMPARE(smallTops[k], y + k * f.smallStep + 3);
            for (int k = 0; k < largeLines; ++k)
                QCOMPARE(largeTops[k], y + k * f.largeStep + 3);
        }
        verifyTextsInCells(pages);
    }

    // A row whose cell reaches the bottom limit goes on on the next page even when all its
    // text was printed: there it stands again as empty frames before the next row.
    void rowReachingTheLimitCarriesOver_data()
    {
        QTest::addColumn<bool>("cut");
        // the large cell's 2 lines end exactly at the limit: the row ends there
        QTest::newRow("ends at the limit") << false;
        // the empty large cell would end 1 below the limit: the row is cut 1 above it, the
        // small cell's text printed, the large cell's empty line not
        QTest::newRow("cut, only an empty cell overflows") << true;
    }
    void rowReachingTheLimitCarriesOver()
    {
        QFETCH(bool, cut);
        const TwoFonts f;
        const int top = cut ? 2791 + 1 - f.largeStep : 2791 - 2 * f.largeStep;
        QList<QStringList> rows = f.filling(top - f.firstRowTop);
        QVERIFY(!rows.isEmpty());
        const QStringList last = cut ? QStringList{u"W"_s, u""_s} : QStringList{u""_s, u"WW"_s};
        rows << last << QStringList{u"WWW"_s, u"W"_s};
        const QList<PageLog> pages = logs(layOutTable(table(f.prof, rows), f.prof));
        QCOMPARE(pages.size(), 2);

        const auto& cells1 = pages[0].rects;
        const int bottom = cut ? 2790 : 2791;
        for (qsizetype i = cells1.size() - 2; i < cells1.size(); ++i) {
            QCOMPARE(cells1[i].rect.top(), top);
            QCOMPARE(cells1[i].rect.bottom(), bottom);
        }
        QCOMPARE(pages[0].textsIn(cells1[cells1.size() - 2].rect),
                 cut ? QStringList{u"W"_s} : QStringList());
        QCOMPARE(pages[0].textsIn(cells1.last().rect),
                 cut ? QStringList() : QStringList({u"W"_s, u"W"_s}));

        // page 2: the row again, as two empty frames one large line high, then the next row
        const auto& cells2 = pages[1].rects;
        QCOMPARE(cells2.size(), 4);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(cells2[i].rect.top(), 60);
            QCOMPARE(cells2[i].rect.bottom(), 60 + f.largeStep);
            QCOMPARE(pages[1].textsIn(cells2[i].rect), QStringList());
        }
        QCOMPARE(cells2[2].rect.top(), 60 + f.largeStep);
        QCOMPARE(pages[1].textsIn(cells2[2].rect), QStringList({u"W"_s, u"W"_s, u"W"_s}));
        QCOMPARE(pages[1].textsIn(cells2[3].rect), QStringList{u"W"_s});
        verifyTextsInCells(pages);
    }

    // A row whose first line of a cell cannot stand on the page (top + text height + 1 below
    // the row's bottom) moves whole to the next page; one unit higher it stays as a frame cut
    // at the limit, holding only the lines that end 4 above it, and goes on on the next page.
    void fitTest_data()
    {
        QTest::addColumn<int>("above");  // how far the row's top is above the limit
        QTest::addColumn<bool>("moves"); // nothing of the row on page 1
        const TwoFonts f;
        QTest::newRow("no line fits") << f.largeLine + 1 << true;
        QTest::newRow("just fits the test") << f.largeLine + 2 << false;
    }
    void fitTest()
    {
        QFETCH(int, above);
        QFETCH(bool, moves);
        const TwoFonts f;
        const int top = 2791 - above;
        QList<QStringList> rows = f.filling(top - f.firstRowTop);
        QVERIFY(!rows.isEmpty());
        const qsizetype filled = rows.size();
        rows << QStringList{u"W"_s, u"WW"_s};
        const QList<PageLog> pages = logs(layOutTable(table(f.prof, rows), f.prof));
        QCOMPARE(pages.size(), 2);

        const auto& cells1 = pages[0].rects;
        QCOMPARE(cells1.size(), 2 * (1 + filled + (moves ? 0 : 1)));
        const auto& cells2 = pages[1].rects;
        QCOMPARE(cells2.size(), 2);
        QCOMPARE(cells2[0].rect.top(), 60);
        QCOMPARE(pages[1].textsIn(cells2[1].rect), QStringList({u"W"_s, u"W"_s}));
        if (moves) {
            QCOMPARE(cells1.last().rect.bottom(), top);
            QCOMPARE(pages[1].textsIn(cells2[0].rect), QStringList{u"W"_s});
            QCOMPARE(cells2[0].rect.bottom(), 60 + 2 * f.largeStep);
        } else {
            // the small line ends 4 above the cut; the large one would not
            QCOMPARE(cells1.last().rect.top(), top);
            QCOMPARE(cells1.last().rect.bottom(), 2790);
            QCOMPARE(pages[0].textsIn(cells1[cells1.size() - 2].rect), QStringList{u"W"_s});
            QCOMPARE(pages[0].textsIn(cells1.last().rect), QStringList());
            QCOMPARE(pages[1].textsIn(cells2[0].rect), QStringList());
        }
        verifyTextsInCells(pages);
    }

    void lentMark_data()
    {
        QTest::addColumn<bool>("markLent");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("marked");
        QTest::newRow("Ja") << true << "Ja" << true;
        QTest::newRow("ja") << true << "ja" << true;
        QTest::newRow("JA") << true << "JA" << true;
        QTest::newRow("Nein") << true << "Nein" << false;
        QTest::newRow("empty") << true << "" << false;
        QTest::newRow("Ja without the mark flag") << false << "Ja" << false;
    }
    void lentMark()
    {
        QFETCH(bool, markLent);
        QFETCH(QString, flag);
        QFETCH(bool, marked);
        PrintProfile prof = profile(
            {field(u"Titel"_s, 50, 1, 26, 0, 13434828), field(u"Genre"_s, 50, 1, 26, 0, 10092543)});
        prof.markLent = markLent;
        prof.markColour = 255; // red
        const PageLog log = replay(layOutTable(table(prof, {{u"A"_s, u"B"_s}}, flag), prof), 0);
        const auto cells = dataCells(log, 2, true);
        QCOMPARE(cells.size(), 2);
        QCOMPARE(cells[0].brush, marked ? QColor(Qt::red) : colourFromValue(13434828));
        QCOMPARE(cells[1].brush, marked ? QColor(Qt::red) : colourFromValue(10092543));
    }

    void impossibleCellsEnd_data()
    {
        QTest::addColumn<QList<ProfileField>>("fields");
        QTest::newRow("zero width column")
            << QList<ProfileField>{field(u"Titel"_s, 0), field(u"Genre"_s, 50)};
        QTest::newRow("font wider than its column")
            << QList<ProfileField>{field(u"Titel"_s, 5, 3, 2000), field(u"Genre"_s, 50)};
        QTest::newRow("line taller than the page")
            << QList<ProfileField>{field(u"Titel"_s, 50, 2, 5000), field(u"Genre"_s, 50)};
        QTest::newRow("size 0") << QList<ProfileField>{field(u"Titel"_s, 50, 1, 0),
                                                       field(u"Genre"_s, 50)};
    }
    void impossibleCellsEnd()
    {
        QFETCH(QList<ProfileField>, fields);
        const PrintProfile prof = profile(fields);
        const RecordedPages pages = layOutTable(
            table(prof, {{u"Der lange Titel"_s, u"Drama"_s}, {u"Zweiter"_s, u"Krimi"_s}}), prof);
        QVERIFY(pages.pages().size() <= 3);
        QStringList all;
        for (const PageLog& page : logs(pages))
            all << page.textList();
        // the cells that can hold their text still print it
        QVERIFY(all.contains(QStringLiteral("Drama")));
        QVERIFY(all.contains(QStringLiteral("Krimi")));
    }

    void entriesReadFromCatalog()
    {
        korvel::testsupport::TempCatalog cat;
        cat.insertEntry(1, 11,
                        {{u"titel"_s, u"Zorro"_s},
                         {u"darsteller"_s, u"Alain Delon (Zorro), Ottavia Piccolo (Ortensia"_s},
                         {u"laufzeit"_s, u"95"_s},
                         {u"bildformat"_s, u"0"_s},
                         {u"bildtyp"_s, u"1"_s},
                         {u"wertung"_s, 7},
                         {u"verliehen"_s, u"ja"_s}});
        cat.insertEntry(
            2, 12, {{u"titel"_s, u"Alien"_s}, {u"bildformat"_s, u"1"_s}, {u"bildtyp"_s, u"0"_s}});
        cat.insertEntry(3, 13,
                        {{u"titel"_s, u"Heat"_s}, {u"wertung"_s, 11}, {u"laufzeit"_s, u""_s}});
        PrintProfile prof =
            profile({field(u"Nummer"_s, 10), field(u"Titel"_s, 10), field(u"Darsteller"_s, 10),
                     field(u"Darsteller Ext"_s, 10), field(u"Laufzeit"_s, 10),
                     field(u"Bildformat"_s, 10), field(u"Bildtyp"_s, 10), field(u"Wertung"_s, 10)},
                    true);
        prof.markLent = true;
        prof.markColour = 255;
        cat.store().haupt().setSql({QStringLiteral("select *from haupt order by titel")});

        QList<int> progress;
        PrintTable t = createprintlist(prof);
        populateprintlist(t, cat.store(), {3, 99, 1, 2}, [&](int p) { progress << p; });
        QCOMPARE(progress, (QList<int>{0, 25, 50, 75}));
        QCOMPARE(cat.store().haupt().sql(),
                 QStringList{QStringLiteral("select *from haupt order by titel")});
        QVERIFY(!cat.store().haupt().isOpen());
        QCOMPARE(t.rows.size(), 3); // 99 names no entry
        QCOMPARE(t.rows[0].cells, (QStringList{u"13"_s, u"Heat"_s, u""_s, u""_s, u" min."_s,
                                               u"16:9"_s, u"PAL"_s, u"11"_s}));
        QCOMPARE(t.rows[1].cells,
                 (QStringList{u"11"_s, u"Zorro"_s, u"Alain Delon , Ottavia Piccolo Ortensia"_s,
                              u"Alain Delon (Zorro), Ottavia Piccolo (Ortensia"_s, u"95 min."_s,
                              u"4:3"_s, u"NTSC"_s, u"Gut"_s}));
        QCOMPARE(t.rows[1].lent, QStringLiteral("ja"));
        QCOMPARE(t.rows[2].cells, (QStringList{u"12"_s, u"Alien"_s, u""_s, u""_s, u" min."_s,
                                               u"16:9"_s, u"PAL"_s, u"0"_s}));

        // the same through the whole run: the lent entry marked, the headings as captioned
        const RecordedPages pages = layOutList(cat.store(), prof, {1, 2});
        QVERIFY(pages.landscape());
        const PageLog log = replay(pages, 0);
        QCOMPARE(log.textList().mid(0, 8),
                 (QStringList{u"Nummer"_s, u"Titel"_s, u"Darsteller"_s, u"Darsteller"_s,
                              u"Laufzeit"_s, u"Bildformat"_s, u"Bildtyp"_s, u"Wertung"_s}));
        QCOMPARE(log.rects[8].brush, QColor(Qt::red));
        QCOMPARE(log.rects[16].brush, QColor(Qt::white));

        // no entry chosen: the heading row alone
        const RecordedPages none = layOutList(cat.store(), prof, {});
        QCOMPARE(none.pages().size(), 1);
        const PageLog headingOnly = replay(none, 0);
        QCOMPARE(headingOnly.rects.size(), 8);
        QCOMPARE(headingOnly.texts.size(), 8);
    }
};

QTEST_MAIN(TestListLayout)
#include "tst_listLayout.moc"
