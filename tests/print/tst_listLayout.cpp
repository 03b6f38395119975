#include "PageLog.h"
#include "support/TempCatalog.h"

#include "print/ListLayout.h"
#include "print/PrintProfile.h"

#include <QTest>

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
            layOutTable(table(prof, {QStringList(QList<QString>(fields.size(), "x"))}), prof);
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
            profile({field("Nummer", 10, 1, 26, 255, 16764057),
                     field("Darsteller Ext", 90, 1, 26, 16711680)}); // red and blue letters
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
    }

    void ellipsis_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("cut"); // characters of the first line replaced by "...", -1: none
        const QString words = QStringLiteral("Der Name der Rose und noch viel mehr Worte");
        QTest::newRow("line ends at a blank") << words << 1 << 1;
        QTest::newRow("line broken inside a word") << QString(60, 'W') << 1 << 2;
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
        const PrintProfile prof = profile({field("Titel", 20, lines)});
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
        const PrintProfile prof = profile({field("Inhaltsangabe", 30, 40), field("Titel", 70)});
        QList<QStringList> rows;
        for (int i = 0; i < 55; ++i)
            rows << QStringList{QStringLiteral("kurz"), QStringLiteral("Titel %1").arg(i)};
        QStringList words;
        for (int i = 0; i < 40; ++i)
            words << QStringLiteral("Zeile%1").arg(i, 2, 10, QLatin1Char('0'));
        rows << QStringList{words.join(' '), QStringLiteral("Langer Film")};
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
        QCOMPARE(printed, words.join(' '));
        QVERIFY(pages[1].textsIn(cells2[0].rect).first().startsWith(QStringLiteral("Zeile")));
        // the next row follows the continued one on page 2
        QCOMPARE(cells2[2].rect.top(), cells2[0].rect.bottom());
        QCOMPARE(pages[1].textsIn(cells2[3].rect), QStringList{QStringLiteral("Letzter Film")});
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
            {field("Titel", 50, 1, 26, 0, 13434828), field("Genre", 50, 1, 26, 0, 10092543)});
        prof.markLent = markLent;
        prof.markColour = 255; // red
        const PageLog log = replay(layOutTable(table(prof, {{"A", "B"}}, flag), prof), 0);
        const auto cells = dataCells(log, 2, true);
        QCOMPARE(cells.size(), 2);
        QCOMPARE(cells[0].brush, marked ? QColor(Qt::red) : colourFromValue(13434828));
        QCOMPARE(cells[1].brush, marked ? QColor(Qt::red) : colourFromValue(10092543));
    }

    void impossibleCellsEnd_data()
    {
        QTest::addColumn<QList<ProfileField>>("fields");
        QTest::newRow("zero width column")
            << QList<ProfileField>{field("Titel", 0), field("Genre", 50)};
        QTest::newRow("font wider than its column")
            << QList<ProfileField>{field("Titel", 5, 3, 2000), field("Genre", 50)};
        QTest::newRow("line taller than the page")
            << QList<ProfileField>{field("Titel", 50, 2, 5000), field("Genre", 50)};
        QTest::newRow("size 0") << QList<ProfileField>{field("Titel", 50, 1, 0),
                                                       field("Genre", 50)};
    }
    void impossibleCellsEnd()
    {
        QFETCH(QList<ProfileField>, fields);
        const PrintProfile prof = profile(fields);
        const RecordedPages pages =
            layOutTable(table(prof, {{"Der lange Titel", "Drama"}, {"Zweiter", "Krimi"}}), prof);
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
                        {{"titel", "Zorro"},
                         {"darsteller", "Alain Delon (Zorro), Ottavia Piccolo (Ortensia"},
                         {"laufzeit", "95"},
                         {"bildformat", "0"},
                         {"bildtyp", "1"},
                         {"wertung", 7},
                         {"verliehen", "ja"}});
        cat.insertEntry(2, 12, {{"titel", "Alien"}, {"bildformat", "1"}, {"bildtyp", "0"}});
        cat.insertEntry(3, 13, {{"titel", "Heat"}, {"wertung", 11}, {"laufzeit", ""}});
        PrintProfile prof =
            profile({field("Nummer", 10), field("Titel", 10), field("Darsteller", 10),
                     field("Darsteller Ext", 10), field("Laufzeit", 10), field("Bildformat", 10),
                     field("Bildtyp", 10), field("Wertung", 10)},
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
        QCOMPARE(t.rows[0].cells,
                 (QStringList{"13", "Heat", "", "", " min.", "16:9", "PAL", "11"}));
        QCOMPARE(t.rows[1].cells,
                 (QStringList{"11", "Zorro", "Alain Delon , Ottavia Piccolo Ortensia",
                              "Alain Delon (Zorro), Ottavia Piccolo (Ortensia", "95 min.", "4:3",
                              "NTSC", "Gut"}));
        QCOMPARE(t.rows[1].lent, QStringLiteral("ja"));
        QCOMPARE(t.rows[2].cells,
                 (QStringList{"12", "Alien", "", "", " min.", "16:9", "PAL", "0"}));

        // the same through the whole run: the lent entry marked, the headings as captioned
        const RecordedPages pages = layOutList(cat.store(), prof, {1, 2});
        QVERIFY(pages.landscape());
        const PageLog log = replay(pages, 0);
        QCOMPARE(log.textList().mid(0, 8),
                 (QStringList{"Nummer", "Titel", "Darsteller", "Darsteller", "Laufzeit",
                              "Bildformat", "Bildtyp", "Wertung"}));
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
