#include "support/ScriptedDialogs.h"

#include "print/ListLayout.h"
#include "print/PrintPreviewWindow.h"
#include "print/PrintProfile.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

using namespace korvel;
using korvel::test::child;

namespace {

// Three pages of a one-column list.
print::RecordedPages threePages()
{
    print::PrintProfile prof;
    prof.orientation = 0;
    prof.fields << print::ProfileField::make(QStringLiteral("Titel"), 50, {}, 1, 0, 16777215);
    print::PrintTable table = print::createprintlist(prof);
    for (int i = 0; i < 150; ++i)
        table.rows << print::PrintTable::Row{i, {QStringLiteral("Film %1").arg(i)}, {}};
    return print::layOutTable(table, prof);
}

void turnWheel(QWidget* over, int notches)
{
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    QWheelEvent e(at, over->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &e);
}

int pdfPageCount(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    int count = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0;
         at = pdf.indexOf("/Type /Page", at + 1))
        if (pdf.mid(at + 11, 1) != "s")
            ++count;
    return count;
}

} // namespace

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
        QVERIFY(view.width() - page.width() <= 2 || view.height() - page.height() <= 2);
    }

  private slots:
    void opensFittedAndFitsAfterResize()
    {
        QCOMPARE(m_pages.pages().size(), 3);
        print::PrintPreviewWindow w(m_pages);
        QCOMPARE(w.objectName(), QStringLiteral("TForm28"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Druckvorschau"));
        QCOMPARE(w.size(), QSize(769, 601));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        verifyFitted(w);
        const double fitted = w.zoom();
        QCOMPARE(child<QLabel>(w, QStringLiteral("zoom"))->text(),
                 QStringLiteral("Zoom: %1 %").arg(qRound(fitted)));
        QCOMPARE(child<QLabel>(w, QStringLiteral("seitenanzeige"))->text(),
                 QStringLiteral("Seite 1 von 3"));
        QVERIFY(!child<QPushButton>(w, QStringLiteral("drucken"))->isVisible());

        w.resize(900, 1000);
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
        QCOMPARE(w.zoom(), fitted + 10);
        QCOMPARE(child<QLabel>(w, QStringLiteral("zoom"))->text(),
                 QStringLiteral("Zoom: %1 %").arg(qRound(fitted + 10)));
        const int wide = page->width();
        turnWheel(page, 1);
        QCOMPARE(w.zoom(), fitted);
        QVERIFY(page->width() < wide);
        for (int i = 0; i < 20; ++i)
            turnWheel(page, 1);
        QCOMPARE(w.zoom(), 20.0);
        turnWheel(page, -1);
        QCOMPARE(w.zoom(), 30.0);
    }

    void pageKeysAndButtons()
    {
        print::PrintPreviewWindow w(m_pages);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* label = child<QLabel>(w, QStringLiteral("seitenanzeige"));
        auto* previous = child<QPushButton>(w, QStringLiteral("vorige"));
        QVERIFY(!previous->isEnabled());
        QTest::keyClick(&w, Qt::Key_PageDown);
        QCOMPARE(w.currentPage(), 1);
        QCOMPARE(label->text(), QStringLiteral("Seite 2 von 3"));
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("naechste")), Qt::LeftButton);
        QCOMPARE(label->text(), QStringLiteral("Seite 3 von 3"));
        QVERIFY(!child<QPushButton>(w, QStringLiteral("naechste"))->isEnabled());
        QTest::keyClick(&w, Qt::Key_PageDown); // stays on the last page
        QCOMPARE(w.currentPage(), 2);
        QTest::keyClick(&w, Qt::Key_PageUp);
        QCOMPARE(label->text(), QStringLiteral("Seite 2 von 3"));
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(w.currentPage(), 0);
    }

    void printsAllPages()
    {
        test::TestEnvironment env;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("vorschau.pdf"));
        print::PrintPreviewWindow w(m_pages, env.context);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* print = child<QPushButton>(w, QStringLiteral("drucken"));
        QVERIFY(print->isVisible());

        QTest::mouseClick(print, Qt::LeftButton); // printer dialog cancelled
        QCOMPARE(env.dialogs.printerDialogs, 1);
        QVERIFY(!QFile::exists(pdf));

        env.dialogs.pdfFiles.enqueue(pdf);
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(env.dialogs.printerDialogs, 2);
        QCOMPARE(pdfPageCount(pdf), 3);
        QVERIFY(env.boxes.shown.isEmpty());

        // a printer that cannot start the job is told, and the window stays
        env.dialogs.pdfFiles.enqueue(dir.filePath(QStringLiteral("fehlt/vorschau.pdf")));
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(env.boxes.shown.size(), 1);
        QCOMPARE(env.boxes.shown[0].kind, ui::MessageBoxes::Kind::Error);
        QCOMPARE(env.boxes.shown[0].text,
                 QStringLiteral("Der Druckauftrag konnte nicht gestartet werden."));
        QVERIFY(w.isVisible());
    }
};

QTEST_MAIN(TestPrintPreviewWindow)
#include "tst_printPreviewWindow.moc"
