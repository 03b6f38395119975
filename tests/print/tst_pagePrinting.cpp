/*
 * Checks the path from laid-out list pages to real print output. A catalog or a hand-built table
 * is laid out into recorded pages and printed through a QPrinter into a PDF. The PDF is then read
 * back with the poppler tools pdftotext and pdftoppm, and its text, page count, paper size and
 * word positions are compared with what the recorded pages hold. Page-range choice and the scale
 * from recorded paper to printer paper are also tested through data tables. All output files go
 * into one temporary directory shared by the test functions, each under its own file name.
 */
#include "PageLog.h"
#include "support/ScriptedDialogs.h"

#include "print/DefaultProfiles.h"
#include "print/ListLayout.h"
#include "print/PagePrinting.h"
#include "store/CatalogStore.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace korvel;

namespace {

// Runs a program to its end, waiting up to 60 seconds, and returns only its standard output
// decoded as UTF-8; standard error is dropped. When exitCode is given it receives the process's
// exit code, or -1 if the process did not exit normally, for example after a crash.
QString run(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Finds the default portrait profile among the default profile files by its file name. If no file
// has that name, a default-constructed profile comes back; the page counts asserted below rely on
// that file being present.
print::PrintProfile portraitDefault()
{
    for (const auto& f : print::DefaultProfiles::files())
        if (f.fileName == QLatin1String("Profil Standard Farbe Hoch.tpf"))
            return f.profile;
    return {};
}

// A printer that does not take the paper it is asked for and prints on Letter instead.
class LetterPrinter : public QPrinter
{
  public:
    // Built in HighResolution mode like the QPrinters in the other tests, so that only the paper
    // differs.
    LetterPrinter() : QPrinter(QPrinter::HighResolution) {}
    // Ignores the requested size and always sets Letter, so printPages has to cope with paper
    // other than the paper the pages were laid out on.
    bool setPageSize(const QPageSize&) override
    {
        return QPrinter::setPageSize(QPageSize(QPageSize::Letter));
    }
};

// The top of the first box of the word in points, from pdftotext -bbox output.
double wordTop(const QString& boxes, const QString& word)
{
    // pdftotext -bbox writes each word as an element with its box in points. The pattern captures
    // yMin of the element whose text is exactly the word, escaped so that dots and the like match
    // literally; only the first match counts.
    const QRegularExpression re(QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\" "
                                               "xMax=\"[\\d.]+\" yMax=\"[\\d.]+\">%1<")
                                    .arg(QRegularExpression::escape(word)));
    const auto m = re.match(boxes);
    // -1 tells the caller the word was not found; callers test for a negative value before using
    // the result.
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

} // namespace

// Holds one temporary directory for the whole run; each test writes its PDF there under its own
// name, so tests do not overwrite each other's output.
class TestPagePrinting : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

  private slots:
    // Runs once before all tests, so this QSKIP skips the whole class, including the data-table
    // tests that read no PDF.
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("poppler-utils (pdftotext, pdftoppm) are not installed");
    }

    // A catalog of three pages through the default portrait profile, printed as a PDF.
    void pagesOfThePdf()
    {
        // The environment builds a catalog file. 140 entries under the portrait default profile
        // fill exactly three pages, which is asserted right after layout.
        test::TestEnvironment env;
        const QString catalog = env.makeCatalog();
        QList<qint64> keys;
        // Numbers 1 to 140 serve as entry number, visible number and key, so keys lists every
        // entry in order.
        for (int i = 1; i <= 140; ++i) {
            test::TestEnvironment::addEntry(catalog, {{u"nummer"_s, i},
                                                      {u"visiblenr"_s, i},
                                                      {u"titel"_s, QStringLiteral("Film%1").arg(i)},
                                                      {u"darsteller"_s, u"Anna Berg (Rolle)"_s},
                                                      {u"genre"_s, u"Drama"_s}});
            keys << i;
        }
        // The store opens the same catalog file, and the list is laid out from it in memory
        // without a printer; printing comes after.
        store::CatalogStore s;
        s.database().setPath(catalog);
        s.database().connect();
        const print::RecordedPages pages = print::layOutList(s, portraitDefault(), keys);
        QCOMPARE(pages.pages().size(), 3);

        const QString pdf = m_dir.filePath(QStringLiteral("list.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // The printer was given no document name here, so the expected name comes from printPages.
        QCOMPARE(print::printPages(pages, printer), print::PrintOutcome::Printed);
        QCOMPARE(printer.docName(), QStringLiteral("DVD Korvel MovieList"));

        // -layout keeps the columns' arrangement; "-" sends the text to standard output, where run
        // picks it up.
        int code = -1;
        const QString text = run(QStringLiteral("pdftotext"), {u"-layout"_s, pdf, u"-"_s}, &code);
        QCOMPARE(code, 0);
        // pdftotext ends every page with a form feed, so splitting leaves one empty piece after
        // the last page; that piece is dropped before counting.
        QStringList pdfPages = text.split(QLatin1Char('\f'));
        if (pdfPages.last().trimmed().isEmpty())
            pdfPages.removeLast();
        QCOMPARE(pdfPages.size(), 3);
        // Word-bounded so that, for example, "Film1" is not found inside "Film12".
        const QRegularExpression title(QStringLiteral("\\bFilm\\d+\\b"));
        // For each page, the titles in the replayed recorded page must equal, in order, the titles
        // pdftotext finds on the same PDF page. This ensures no row moved to another page and none
        // was lost.
        for (int p = 0; p < 3; ++p) {
            QStringList recorded;
            for (const QString& t : test::replay(pages, p).textList())
                if (title.match(t).hasMatch())
                    recorded << t;
            QStringList printed;
            for (auto it = title.globalMatch(pdfPages[p]); it.hasNext();)
                printed << it.next().captured();
            QVERIFY(!recorded.isEmpty());
            QCOMPARE(printed, recorded);
            // The heading Nummer appears only on the first page. "Anna Berg" is printed on every
            // page, while the parenthesised "(Rolle)" from the actor field is not.
            QCOMPARE(pdfPages[p].contains(QStringLiteral("Nummer")), p == 0);
            QVERIFY(pdfPages[p].contains(QStringLiteral("Anna Berg")));
            QVERIFY(!pdfPages[p].contains(QStringLiteral("Rolle")));
        }

        // Paper, positions and font size land as laid out: the heading "Nummer" starts at
        // 64 tenths of a millimetre and is 40 units high (its box about a line high).
        const QString boxes = run(QStringLiteral("pdftotext"),
                                  {u"-bbox"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf, u"-"_s});
        // Page 1's size in points, from the bbox output. Dividing by 72 and multiplying by 254
        // gives tenths of a millimetre; the tolerance of 3 allows whole points, since 595 pt gives
        // 2098.9 against 2101.
        const QRegularExpression page(
            QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
        const auto pm = page.match(boxes);
        QVERIFY(pm.hasMatch());
        QVERIFY(qAbs(pm.captured(1).toDouble() / 72 * 254 - 2101) < 3); // whole points
        QVERIFY(qAbs(pm.captured(2).toDouble() / 72 * 254 - 2971) < 3);
        const QRegularExpression word(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" "
                           "yMax=\"([\\d.]+)\">Nummer<"));
        const auto wm = word.match(boxes);
        QVERIFY2(wm.hasMatch(), qPrintable(boxes.left(600)));
        // Points to tenths of a millimetre: an inch holds 72 points and 254 tenths of a
        // millimetre.
        const double toUnits = 254.0 / 72.0;
        QVERIFY2(qAbs(wm.captured(1).toDouble() * toUnits - 64) < 3,
                 qPrintable(QString::number(wm.captured(1).toDouble() * toUnits)));
        // The box height is yMax minus yMin in the same units; a box somewhat taller than the
        // 40-unit font passes the range check.
        const double height = (wm.captured(3).toDouble() - wm.captured(2).toDouble()) * toUnits;
        QVERIFY2(height > 35 && height < 60, qPrintable(QString::number(height)));

        // pdftoppm renders only page 1, at 50 dpi in grey. -singlefile makes it write page.png
        // without a page-number suffix, which the size check below looks for.
        const QString png = m_dir.filePath(QStringLiteral("page"));
        run(QStringLiteral("pdftoppm"),
            {u"-r"_s, u"50"_s, u"-gray"_s, u"-png"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s,
             u"-singlefile"_s, pdf, png},
            &code);
        QCOMPARE(code, 0);
        QVERIFY(QFileInfo(png + QStringLiteral(".png")).size() > 0);
    }

    // The pages a printer's choice asks for: counted from 1 in the dialog, from 0 here.
    void chosenPages_data()
    {
        // Stored as int in the data table; the test function converts it back to
        // QPrinter::PrintRange.
        QTest::addColumn<int>("range"); // QPrinter::PrintRange
        QTest::addColumn<QString>("ranges");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<int>("currentPage");
        QTest::addColumn<QList<int>>("pages");
        const int all = QPrinter::AllPages, range = QPrinter::PageRange;
        const int current = QPrinter::CurrentPage, selection = QPrinter::Selection;
        // Each row gives the range kind, the range text as the dialog would hold it, the page
        // count, the current page (-1 for none) and the expected zero-based pages. With AllPages,
        // a leftover range text is ignored.
        QTest::newRow("all pages") << all << "" << 3 << -1 << QList<int>{0, 1, 2};
        QTest::newRow("all pages, a range left over")
            << all << "2-3" << 3 << -1 << QList<int>{0, 1, 2};
        QTest::newRow("from 2 to 3") << range << "2-3" << 4 << -1 << QList<int>{1, 2};
        QTest::newRow("one page") << range << "3-3" << 4 << -1 << QList<int>{2};
        QTest::newRow("first page") << range << "1-1" << 4 << -1 << QList<int>{0};
        // Ranges are clipped to the page count: "2-9" over 3 pages yields indices 1 and 2, while
        // "5-9" yields nothing.
        QTest::newRow("past the last page: what exists")
            << range << "2-9" << 3 << -1 << QList<int>{1, 2};
        QTest::newRow("wholly past the last page: nothing")
            << range << "5-9" << 3 << -1 << QList<int>{};
        // "4,1-2" over 5 pages comes back in page order as 0, 1, 3, not in the order written.
        QTest::newRow("several ranges, in page order")
            << range << "4,1-2" << 5 << -1 << QList<int>{0, 1, 3};
        // Fallbacks: an empty range, a current page of -1 or past the end, and Selection each give
        // every page; zero pages give an empty list.
        QTest::newRow("a range naming no page: all") << range << "" << 2 << -1 << QList<int>{0, 1};
        QTest::newRow("current page") << current << "" << 3 << 1 << QList<int>{1};
        QTest::newRow("current page without one on show: all")
            << current << "" << 2 << -1 << QList<int>{0, 1};
        QTest::newRow("current page past the end: all")
            << current << "" << 2 << 5 << QList<int>{0, 1};
        QTest::newRow("selection is not offered: all")
            << selection << "" << 2 << -1 << QList<int>{0, 1};
        QTest::newRow("no pages at all") << all << "" << 0 << -1 << QList<int>{};
    }
    void chosenPages()
    {
        QFETCH(int, range);
        QFETCH(QString, ranges);
        QFETCH(int, pageCount);
        QFETCH(int, currentPage);
        QFETCH(QList<int>, pages);
        // An empty string parses to empty QPageRanges, which the table expects to mean all pages
        // when PageRange is chosen.
        QCOMPARE(print::chosenPages(QPrinter::PrintRange(range), QPageRanges::fromString(ranges),
                                    pageCount, currentPage),
                 pages);
    }

    // The printer's own range, as its dialog leaves it, decides what goes out; a range past
    // the last page starts no job at all (a blank sheet would come out).
    void printerRangeDecides()
    {
        print::PrintProfile prof = portraitDefault();
        // createprintlist builds a table with the profile's columns. The 140 rows of number,
        // title, a fixed name and genre again fill three pages.
        print::PrintTable table = print::createprintlist(prof);
        for (int i = 1; i <= 140; ++i)
            table.rows << print::PrintTable::Row{
                i,
                {QString::number(i), QStringLiteral("Film%1").arg(i), u"Jemand"_s, u"Drama"_s},
                {}};
        const print::RecordedPages pages = print::layOutTable(table, prof);
        QCOMPARE(pages.pages().size(), 3);

        const QString pdf = m_dir.filePath(QStringLiteral("bereich.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Sets up the printer as its dialog would leave it after the user chooses pages 2 to 3.
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        QCOMPARE(print::printPages(pages, printer), print::PrintOutcome::Printed);
        // SkipEmptyParts already drops empty pieces; the check after it removes a trailing piece
        // that holds only whitespace.
        QStringList printed = run(QStringLiteral("pdftotext"), {u"-layout"_s, pdf, u"-"_s})
                                  .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        if (printed.last().trimmed().isEmpty())
            printed.removeLast();
        QCOMPARE(printed.size(), 2);
        // Page 1 is left out, so the first printed page is page 2, which lacks the heading.
        QVERIFY(!printed[0].contains(QStringLiteral("Nummer"))); // the heading is on page 1
        for (int p = 1; p <= 2; ++p) {
            // The first title laid out on recorded pages 2 and 3 (indices 1 and 2) must appear on
            // printed pages 0 and 1 respectively.
            const QStringList titles = test::replay(pages, p).textList().filter(
                QRegularExpression(QStringLiteral("^Film\\d+$")));
            QVERIFY(!titles.isEmpty());
            // word bounded: Film12 is no Film1
            const QRegularExpression first(QStringLiteral("\\b%1\\b").arg(titles.first()));
            QVERIFY2(printed[p - 1].contains(first), qPrintable(titles.first()));
        }

        // A range starting at 4 on a three-page job chooses no page. printPages reports
        // NothingChosen and never creates the output file.
        const QString none = m_dir.filePath(QStringLiteral("nichts.pdf"));
        printer.setOutputFileName(none);
        printer.setFromTo(4, 6);
        QCOMPARE(print::printPages(pages, printer), print::PrintOutcome::NothingChosen);
        QVERIFY(!QFile::exists(none));
        // The message names the page count and the first page of the range; with a count of 1, the
        // wording switches to the singular.
        QCOMPARE(print::nothingChosenText(printer, 3),
                 QStringLiteral("Es wurde nichts gedruckt: Der Ausdruck hat nur 3 Seiten, der "
                                "gewählte Seitenbereich beginnt mit Seite 4."));
        QCOMPARE(print::nothingChosenText(printer, 1),
                 QStringLiteral("Es wurde nichts gedruckt: Der Ausdruck hat nur eine Seite, der "
                                "gewählte Seitenbereich beginnt mit Seite 4."));
    }

    void pageScale_data()
    {
        // Printer paper is given in device dots; the recorded page size is in layout units, tenths
        // of a millimetre.
        QTest::addColumn<QSizeF>("printerPaper"); // dots
        QTest::addColumn<QSize>("recorded");
        QTest::addColumn<double>("scale");
        // 210.1 x 297.1 mm at 1200 dpi, whole dots
        QTest::newRow("paper taken") << QSizeF(9926, 14036) << QSize(2101, 2971) << 1200 / 254.0;
        QTest::newRow("paper taken, landscape")
            << QSizeF(14036, 9926) << QSize(2971, 2101) << 1200 / 254.0;
        // Letter, 8.5 x 11 in: shorter than the page, wider: its long side decides
        QTest::newRow("Letter instead")
            << QSizeF(10200, 13200) << QSize(2101, 2971) << 13200 / 2971.0;
        QTest::newRow("Letter instead, landscape")
            << QSizeF(13200, 10200) << QSize(2971, 2101) << 13200 / 2971.0;
        // At 600 dpi the width ratio 4961 / 2101 = 2.3613 is just below the height's 7016 / 2971 =
        // 2.3615, so here the width decides.
        QTest::newRow("A4 at 600 dpi") << QSizeF(4961, 7016) << QSize(2101, 2971) << 4961 / 2101.0;
    }
    void pageScale()
    {
        QFETCH(QSizeF, printerPaper);
        QFETCH(QSize, recorded);
        QFETCH(double, scale);
        const double s = print::pageScale(printerPaper, recorded);
        // The 1e-3 tolerance covers rounding in the expected ratios.
        QVERIFY2(qAbs(s - scale) < 1e-3, qPrintable(QString::number(s)));
        // the whole recorded paper on the printer's paper
        QVERIFY(recorded.width() * s <= printerPaper.width() + 0.5);
        QVERIFY(recorded.height() * s <= printerPaper.height() + 0.5);
    }

    // A printer that falls back to Letter gets the whole page, scaled down to its height.
    void fallbackPaperGetsTheWholePage()
    {
        const print::PrintProfile prof = portraitDefault();
        print::PrintTable table = print::createprintlist(prof);
        // 120 rows fill page 1 far enough that its last title starts below 2500 units, so the
        // distance measured later spans most of the page.
        for (int i = 1; i <= 120; ++i)
            table.rows << print::PrintTable::Row{
                i,
                {QString::number(i), QStringLiteral("Film%1").arg(i), u"Jemand"_s, u"Drama"_s},
                {}};
        const print::RecordedPages pages = print::layOutTable(table, prof);
        // Replaying page 0 gives each text with its laid-out position. The heading's top is kept,
        // and among the Film texts the last one seen wins.
        const test::PageLog log = test::replay(pages, 0);
        QString lastTitle;
        double lastTop = 0, headingTop = 0;
        for (const auto& t : log.texts) {
            if (t.text == QLatin1String("Nummer"))
                headingTop = t.topLeft.y();
            if (t.text.startsWith(QLatin1String("Film"))) {
                lastTitle = t.text;
                lastTop = t.topLeft.y();
            }
        }
        QVERIFY(lastTop > 2500);

        const QString pdf = m_dir.filePath(QStringLiteral("letter.pdf"));
        LetterPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QCOMPARE(print::printPages(pages, printer), print::PrintOutcome::Printed);
        const QString boxes = run(QStringLiteral("pdftotext"),
                                  {u"-bbox"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf, u"-"_s});
        // 612 by 792 points is Letter, 8.5 by 11 inches, so the PDF carries the substituted paper.
        QVERIFY(boxes.contains(QStringLiteral("<page width=\"612.000000\" height=\"792.000000\"")));
        const double toUnits = 254.0 / 72.0;
        const double heading = wordTop(boxes, QStringLiteral("Nummer"));
        const double last = wordTop(boxes, lastTitle);
        QVERIFY(heading >= 0 && last >= 0);
        // the distance between the heading and the page's last row shrinks to Letter's height
        const double expected = (lastTop - headingTop) * 2794.0 / 2971.0;
        QVERIFY2(qAbs((last - heading) * toUnits - expected) < 5,
                 qPrintable(QStringLiteral("%1 units, expected %2")
                                .arg((last - heading) * toUnits)
                                .arg(expected)));
    }

    void landscapePaper()
    {
        // Setting orientation to 1 must give paper 2971 wide and 2101 high, the portrait size
        // turned; one row is enough to get a page with text.
        print::PrintProfile prof = portraitDefault();
        prof.orientation = 1;
        print::PrintTable table = print::createprintlist(prof);
        table.rows << print::PrintTable::Row{1, {u"1"_s, u"Quer"_s, u"Jemand"_s, u"Krimi"_s}, {}};
        const QString pdf = m_dir.filePath(QStringLiteral("quer.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QCOMPARE(print::printPages(print::layOutTable(table, prof), printer),
                 print::PrintOutcome::Printed);
        const QString boxes = run(QStringLiteral("pdftotext"), {u"-bbox"_s, pdf, u"-"_s});
        const QRegularExpression page(
            QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
        const auto pm = page.match(boxes);
        QVERIFY(pm.hasMatch());
        QVERIFY(qAbs(pm.captured(1).toDouble() / 72 * 254 - 2971) < 3);
        QVERIFY(qAbs(pm.captured(2).toDouble() / 72 * 254 - 2101) < 3);
        // The row's title shows the content was printed, not only the paper.
        QVERIFY(boxes.contains(QStringLiteral(">Quer<")));
    }
};

QTEST_MAIN(TestPagePrinting)
#include "tst_pagePrinting.moc"
