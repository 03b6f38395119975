/*
 * Drives PrintPreviewWindow from outside with a three-page recorded list. It checks the window's
 * setup, fit-to-view zoom, wheel zoom with its step, limits and partial notches, centring, page
 * navigation and printing. Each test builds its own window on the shared m_pages and waits for it
 * to be exposed before measuring sizes. The print tests pass a TestEnvironment whose scripted
 * dialogs record what was offered, and which print to a queued PDF path or, with an empty queue,
 * count as cancelled. Message boxes are collected there instead of being shown. The PDF is checked
 * by counting its page objects and, when pdftotext exists, by its text.
 */
#include "support/ScriptedDialogs.h"

#include "print/ListLayout.h"
#include "print/PrintPreviewWindow.h"
#include "print/PrintProfile.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

using namespace korvel;
using korvel::test::child;

namespace {

// Three pages of a one-column list.
print::RecordedPages threePages()
{
    // Orientation 0 with a single Titel field; the 150 rows fill three pages, which
    // opensFittedAndFitsAfterResize asserts before the other tests rely on it.
    print::PrintProfile prof;
    prof.orientation = 0;
    prof.fields << print::ProfileField::make(QStringLiteral("Titel"), 50, {}, 1, 0, 16777215);
    print::PrintTable table = print::createprintlist(prof);
    // "Film 0" and "Film 149" end up on the first and last page, which lets printsTheChosenPages
    // tell from the PDF text which pages were printed.
    for (int i = 0; i < 150; ++i)
        table.rows << print::PrintTable::Row{i, {QStringLiteral("Film %1").arg(i)}, {}};
    return print::layOutTable(table, prof);
}

// Turned up (away from the user) the delta is positive; a notch is 120.
void turnWheelBy(QWidget* over, int delta)
{
    // The event is aimed at the widget's centre in its own coordinates, with the global position
    // mapped from that same point.
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    // Only the angle delta is set and the pixel delta stays null; the final false means the
    // direction is not inverted.
    QWheelEvent e(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers the event synchronously, so the zoom can be checked on the next line
    // without waiting.
    QApplication::sendEvent(over, &e);
}

void turnWheel(QWidget* over, int notches)
{
    // One notch is 120, so turnWheel(w, -1) sends -120, which is one step towards the user.
    turnWheelBy(over, 120 * notches);
}

// Returns -1 when the file cannot be opened, so a missing PDF fails any comparison with a real
// page count.
int pdfPageCount(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    int count = 0;
    // Each search starts one byte past the last match, so every "/Type /Page" is found. The byte
    // at offset 11 follows the 11-character name, so "/Type /Pages" tree nodes are not counted: a
    // match at 100 checks byte 111 for "s".
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0;
         at = pdf.indexOf("/Type /Page", at + 1))
        if (pdf.mid(at + 11, 1) != "s")
            ++count;
    return count;
}

} // namespace

// m_pages is built once for the test object and each test passes it to a new window, so no window
// state carries over between tests.
class TestPrintPreviewWindow : public QObject
{
    Q_OBJECT

    print::RecordedPages m_pages = threePages();

    // The shown page's widget fits the scroll area's view, filling it one way.
    static void verifyFitted(print::PrintPreviewWindow& w)
    {
        auto* area = child<QScrollArea>(w, QStringLiteral("vorschau"));
        const QSize view = area->viewport()->size();
        const QSize page = child<QWidget>(w, QStringLiteral("seite"))->size();
        QVERIFY2(page.width() <= view.width() && page.height() <= view.height(),
                 qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                .arg(page.width())
                                .arg(page.height())
                                .arg(view.width())
                                .arg(view.height())));
        // The page must also come within 2 pixels of the viewport in width or height, so a page
        // scaled smaller than the fit fails too.
        QVERIFY(view.width() - page.width() <= 2 || view.height() - page.height() <= 2);
    }

  private slots:
    void opensFittedAndFitsAfterResize()
    {
        QCOMPARE(m_pages.pages().size(), 3);
        print::PrintPreviewWindow w(m_pages);
        QCOMPARE(w.objectName(), QStringLiteral("TForm28"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Druckvorschau"));
        // These are the values before show(), i.e. the window's own defaults.
        QCOMPARE(w.size(), QSize(769, 601));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        verifyFitted(w);
        const double fitted = w.zoom();
        QCOMPARE(child<QLabel>(w, QStringLiteral("zoom"))->text(),
                 QStringLiteral("Zoom: %1 %").arg(qRound(fitted)));
        QCOMPARE(child<QLabel>(w, QStringLiteral("seitenanzeige"))->text(),
                 QStringLiteral("Seite 1 von 3"));
        // Without a context passed to the constructor the print button is hidden; printsAllPages
        // shows it with one.
        QVERIFY(!child<QPushButton>(w, QStringLiteral("drucken"))->isVisible());

        w.resize(900, 1000);
        // QTRY_VERIFY keeps processing events, so the refit may happen after resize returns; a
        // larger window must give a larger fitted zoom.
        QTRY_VERIFY(w.zoom() > fitted);
        verifyFitted(w);
    }

    void wheelZooms()
    {
        print::PrintPreviewWindow w(m_pages);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const double fitted = w.zoom();
        QWidget* page = child<QWidget>(w, QStringLiteral("seite"));
        turnWheel(page, -1); // towards the user: larger
        // One notch adds 10 percentage points to the fitted zoom, not a factor.
        QCOMPARE(w.zoom(), fitted + 10);
        QCOMPARE(child<QLabel>(w, QStringLiteral("zoom"))->text(),
                 QStringLiteral("Zoom: %1 %").arg(qRound(fitted + 10)));
        const int wide = page->width();
        turnWheel(page, 1);
        QCOMPARE(w.zoom(), fitted);
        // Stepping back returns exactly to the fitted value, and the page widget shrinks with the
        // zoom.
        QVERIFY(page->width() < wide);
        // Twenty notches away from the user drive the zoom down to its floor of 20 %. One notch
        // back then gives 30, so the next step counts from the clamped value.
        for (int i = 0; i < 20; ++i)
            turnWheel(page, 1);
        QCOMPARE(w.zoom(), 20.0);
        turnWheel(page, -1);
        QCOMPARE(w.zoom(), 30.0);

        // turned down it stops at 500 %
        for (int i = 0; i < 60; ++i)
            turnWheel(page, -1);
        QCOMPARE(w.zoom(), 500.0);
        QCOMPARE(child<QLabel>(w, QStringLiteral("zoom"))->text(), QStringLiteral("Zoom: 500 %"));
        const QSize largest = page->size();
        // A turn over the grey viewport around the page zooms too; at the top limit it changes
        // neither the zoom nor the page size.
        turnWheel(child<QScrollArea>(w, QStringLiteral("vorschau"))->viewport(), -1); // the grey
        QCOMPARE(w.zoom(), 500.0);
        QCOMPARE(page->size(), largest);
        turnWheel(child<QScrollArea>(w, QStringLiteral("vorschau"))->viewport(), 1);
        QCOMPARE(w.zoom(), 490.0);
    }

    // A touchpad turns in parts of a notch; they add up to whole steps.
    void wheelPartsAddUp()
    {
        print::PrintPreviewWindow w(m_pages);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const double fitted = w.zoom();
        QWidget* page = child<QWidget>(w, QStringLiteral("seite"));
        // Half a notch leaves the zoom unchanged; the second half completes -120 and takes one
        // step, so the remainder is carried between events.
        turnWheelBy(page, -60);
        QCOMPARE(w.zoom(), fitted);
        turnWheelBy(page, -60);
        QCOMPARE(w.zoom(), fitted + 10);
        for (int i = 0; i < 4; ++i) // 4 x 30 up: one notch
            turnWheelBy(page, 30);
        QCOMPARE(w.zoom(), fitted);
        // -90 and then +90 cancel out before a whole notch builds up, so no step is taken in
        // either direction.
        turnWheelBy(page, -90);
        turnWheelBy(page, 90); // back and forth: no step
        QCOMPARE(w.zoom(), fitted);
    }

    void centredOnTheScreen()
    {
        print::PrintPreviewWindow w(m_pages);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QPoint screen = QGuiApplication::primaryScreen()->availableGeometry().center();
        const QPoint centre = w.frameGeometry().center();
        // The frame centre, title bar included, must lie within 4 pixels (Manhattan distance) of
        // the centre of the screen's available area.
        QVERIFY2((centre - screen).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("window centre %1,%2, screen centre %3,%4")
                                .arg(centre.x())
                                .arg(centre.y())
                                .arg(screen.x())
                                .arg(screen.y())));
    }

    void pageKeysAndButtons()
    {
        print::PrintPreviewWindow w(m_pages);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* label = child<QLabel>(w, QStringLiteral("seitenanzeige"));
        auto* previous = child<QPushButton>(w, QStringLiteral("vorige"));
        // On the first page the previous button is disabled.
        QVERIFY(!previous->isEnabled());
        QTest::keyClick(&w, Qt::Key_PageDown);
        // currentPage counts from 0 and the label from 1: index 1 shows "Seite 2 von 3".
        QCOMPARE(w.currentPage(), 1);
        QCOMPARE(label->text(), QStringLiteral("Seite 2 von 3"));
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("naechste")), Qt::LeftButton);
        QCOMPARE(label->text(), QStringLiteral("Seite 3 von 3"));
        QVERIFY(!child<QPushButton>(w, QStringLiteral("naechste"))->isEnabled());
        QTest::keyClick(&w, Qt::Key_PageDown); // stays on the last page
        // On the last page the key does nothing, in line with the disabled next button.
        QCOMPARE(w.currentPage(), 2);
        QTest::keyClick(&w, Qt::Key_PageUp);
        QCOMPARE(label->text(), QStringLiteral("Seite 2 von 3"));
        QTest::mouseClick(previous, Qt::LeftButton);
        // Keys and buttons move the same current page, so mixing them steps through the pages in
        // order.
        QCOMPARE(w.currentPage(), 0);
    }

    void printsAllPages()
    {
        test::TestEnvironment env;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("vorschau.pdf"));
        // With env.context the print button is shown and its dialogs and message boxes go to the
        // scripted environment.
        print::PrintPreviewWindow w(m_pages, env.context);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* print = child<QPushButton>(w, QStringLiteral("drucken"));
        QVERIFY(print->isVisible());

        // No PDF path is queued, so the printer dialog counts as cancelled and no file is written.
        QTest::mouseClick(print, Qt::LeftButton); // printer dialog cancelled
        QCOMPARE(env.dialogs.printerDialogs, 1);
        QVERIFY(!QFile::exists(pdf));

        env.dialogs.pdfFiles.enqueue(pdf);
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(env.dialogs.printerDialogs, 2);
        // With a path queued all three pages are printed and no message box appears.
        QCOMPARE(pdfPageCount(pdf), 3);
        QVERIFY(env.boxes.shown.isEmpty());

        // a printer that cannot start the job is told, and the window stays
        env.dialogs.pdfFiles.enqueue(dir.filePath(QStringLiteral("fehlt/vorschau.pdf")));
        // The path lies in a folder that does not exist, so the PDF cannot be written and the job
        // fails to start.
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(env.boxes.shown.size(), 1);
        QCOMPARE(env.boxes.shown[0].kind, ui::MessageBoxes::Kind::Error);
        QCOMPARE(env.boxes.shown[0].text,
                 QStringLiteral("Der Druckauftrag konnte nicht gestartet werden."));
        QVERIFY(w.isVisible());
    }

    void printsTheChosenPages_data()
    {
        QTest::addColumn<int>("shown"); // the page on show, from 0
        QTest::addColumn<int>("range"); // QPrinter::PrintRange
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("printed"); // titles that must be in the PDF
        QTest::addColumn<QStringList>("left");    // and those that must not
        // Page numbers in from/to count from 1, as "pages 2 to 3" yields two pages. The page shown
        // counts from 0, so shown 1 prints page 2, which holds neither the first nor the last
        // title.
        QTest::newRow("the page on show")
            << 1 << int(QPrinter::CurrentPage) << 0 << 0 << 1 << QStringList{}
            << QStringList{u"Film 0"_s, u"Film 149"_s};
        QTest::newRow("the first page on show")
            << 0 << int(QPrinter::CurrentPage) << 0 << 0 << 1 << QStringList{u"Film 0"_s}
            << QStringList{u"Film 149"_s};
        QTest::newRow("pages 2 to 3") << 0 << int(QPrinter::PageRange) << 2 << 3 << 2
                                      << QStringList{u"Film 149"_s} << QStringList{u"Film 0"_s};
        QTest::newRow("past the last page")
            << 0 << int(QPrinter::PageRange) << 4 << 5 << 0 << QStringList{} << QStringList{};
    }
    // The printer dialog offers the page on show and a range of the pages there are, and
    // what is chosen there is printed.
    void printsTheChosenPages()
    {
        QFETCH(int, shown);
        QFETCH(int, range);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, pages);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, left);
        // The text checks need the pdftotext tool, so without it the whole case is skipped, page
        // counts included.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        test::TestEnvironment env;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("auswahl.pdf"));
        print::PrintPreviewWindow w(m_pages, env.context);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Clicking next `shown` times puts the window on that page before printing.
        for (int i = 0; i < shown; ++i)
            QTest::mouseClick(child<QPushButton>(w, QStringLiteral("naechste")), Qt::LeftButton);
        QCOMPARE(w.currentPage(), shown);

        env.dialogs.pdfFiles.enqueue(pdf);
        // The scripted dialog returns this range and these from/to pages as the user's choice.
        env.dialogs.printRange = QPrinter::PrintRange(range);
        env.dialogs.fromPage = from;
        env.dialogs.toPage = to;
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("drucken")), Qt::LeftButton);
        // The dialog is offered once, with both the current-page and the page-range choice enabled
        // and a page count of 3.
        QCOMPARE(env.dialogs.offeredChoices.size(), 1);
        QVERIFY(env.dialogs.offeredChoices[0].pageRange);
        QVERIFY(env.dialogs.offeredChoices[0].currentPage);
        QCOMPARE(env.dialogs.offeredChoices[0].pageCount, 3);
        QVERIFY(w.isVisible());
        // A range starting after page 3 writes no file and gives a warning naming both numbers,
        // and the window stays open.
        if (pages == 0) {
            QVERIFY(!QFile::exists(pdf));
            QCOMPARE(env.boxes.shown.size(), 1);
            QCOMPARE(env.boxes.shown[0].kind, ui::MessageBoxes::Kind::Warning);
            QCOMPARE(env.boxes.shown[0].text,
                     QStringLiteral("Es wurde nichts gedruckt: Der Ausdruck hat nur 3 Seiten, "
                                    "der gewählte Seitenbereich beginnt mit Seite 4."));
            return;
        }
        QVERIFY(env.boxes.shown.isEmpty());
        QCOMPARE(pdfPageCount(pdf), pages);
        QProcess text;
        // With "-layout" and "-", pdftotext writes the PDF's text to standard output, which is
        // read in full once it has finished.
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString content = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY(content.contains(QStringLiteral("Film")));
        // Titles are matched on word boundaries, so "Film 1" would not match inside "Film 149".
        const auto has = [&content](const QString& title) {
            return content.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(title)));
        };
        for (const QString& title : printed)
            QVERIFY2(has(title), qPrintable(title));
        for (const QString& title : left)
            QVERIFY2(!has(title), qPrintable(title));
    }
};

QTEST_MAIN(TestPrintPreviewWindow)
#include "tst_printPreviewWindow.moc"
