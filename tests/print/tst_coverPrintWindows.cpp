#include "CoverPrintScript.h"
#include "app/InfoPanelWidget.h"
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/Program.h"
#include "detail/CoverViewer.h"
#include "detail/DetailWindow.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace korvel;

// The ways to cover printing from the main window's windows, used as a user does.
class TestCoverPrintWindows : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<app::MainWindow> m_main;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_cover;

    void selectRow(int row)
    {
        const QRect r = m_main->movieList()->visualRect(m_main->movieModel()->index(row, 1));
        QTest::mouseClick(m_main->movieList()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          r.center());
    }
    QString pdf() const { return m_dir->filePath(QStringLiteral("cover.pdf")); }
    // A right click as the window system reports it.
    static void rightClick(QWidget* w, QPoint at)
    {
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &click);
    }
    // Clicks the item of the context menu that pops up next.
    void clickMenuItemWhenShown(const QString& text)
    {
        test::whenShown(
            m_main.get(), [] { return QApplication::activePopupWidget(); },
            [text](QWidget* popup) {
                auto* menu = qobject_cast<QMenu*>(popup);
                for (QAction* item : menu->actions())
                    if (item->text().section(QLatin1Char('\t'), 0, 0) == text) {
                        QVERIFY(item->isEnabled());
                        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                          menu->actionGeometry(item).center());
                        return;
                    }
                menu->close();
            });
    }
    void expectPrinted(const test::TargetSeen& seen, QWidget* window)
    {
        QVERIFY(seen.shown);
        QCOMPARE(seen.pos, window->pos() + QPoint(20, 20));
        QCOMPARE(m_env->dialogs.printerDialogs, 1);
        QVERIFY(m_env->boxes.shown.isEmpty());
        QVERIFY(QFileInfo(pdf()).size() > 0);
    }

  private slots:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_env->clearSettings();
        m_dir = std::make_unique<QTemporaryDir>();
        m_cover = test::pictureFile(*m_dir, QStringLiteral("front.png"), {300, 200}, Qt::darkRed);
        const QString catalog = m_env->makeCatalog();
        test::TestEnvironment::addEntry(catalog,
                                        {{"nummer", 7}, {"visiblenr", 7}, {"titel", "Alpha"}});
        test::TestEnvironment::addEntry(
            catalog, {{"nummer", 8}, {"visiblenr", 8}, {"titel", "Beta"}, {"cover", m_cover}});
        m_main = app::startMainWindow(m_env->context, {});
        m_main->show();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }
    void cleanup()
    {
        m_main.reset();
        m_dir.reset();
        m_env.reset();
    }

    void detailWindowPrintsItsEntry_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("context menu") << false;
        QTest::newRow("Ctrl+P") << true;
    }
    void detailWindowPrintsItsEntry()
    {
        QFETCH(bool, byKey);
        selectRow(1);
        QTest::keyClick(m_main->movieList(), Qt::Key_Return);
        detail::DetailWindow* details = m_main->detailWindow();
        QVERIFY(details->isVisible());
        QApplication::setActiveWindow(details);
        m_env->dialogs.pdfFiles.enqueue(pdf());
        test::TargetSeen seen;
        test::answerTarget(m_main.get(), 1, false, &seen);
        if (byKey) {
            QTest::keyClick(details, Qt::Key_P, Qt::ControlModifier);
        } else {
            clickMenuItemWhenShown(QStringLiteral("Drucken"));
            rightClick(details, QPoint(300, 300));
        }
        expectPrinted(seen, details);
        QVERIFY(details->isVisible()); // printing leaves the window open
        details->close();
    }

    void detailWindowWithoutCoverPrintsNothing()
    {
        selectRow(0);
        QTest::keyClick(m_main->movieList(), Qt::Key_Return);
        detail::DetailWindow* details = m_main->detailWindow();
        QApplication::setActiveWindow(details);
        m_env->dialogs.pdfFiles.enqueue(pdf());
        test::TargetSeen seen;
        test::answerTarget(m_main.get(), 0, false, &seen);
        QTest::keyClick(details, Qt::Key_P, Qt::ControlModifier);
        QTest::qWait(50);
        QVERIFY(!seen.shown);
        QCOMPARE(m_env->dialogs.printerDialogs, 0);
        QVERIFY(m_env->boxes.shown.isEmpty());
        details->close();
    }

    void coverViewerPrintsTheCoverShown()
    {
        // selecting the entry makes its thumbnail, so the detail window's cover opens the viewer
        selectRow(1);
        QTest::keyClick(m_main->movieList(), Qt::Key_Return);
        detail::DetailWindow* details = m_main->detailWindow();
        QTest::mouseClick(test::child<QLabel>(*details, QStringLiteral("cover")), Qt::LeftButton);
        detail::CoverViewer* viewer = m_main->coverViewer();
        QVERIFY(viewer->isVisible());
        m_env->dialogs.pdfFiles.enqueue(pdf());
        test::TargetSeen seen;
        test::answerTarget(m_main.get(), 0, false, &seen);
        clickMenuItemWhenShown(QStringLiteral("Drucken"));
        rightClick(viewer, QPoint(20, 20));
        expectPrinted(seen, viewer);
        viewer->close();
        details->close();
    }

    void infoPanelCoverMenuPrints()
    {
        QMenu* menu = m_main->infoPanel()->coverMenu();
        QAction* print = menu->actions().at(1);
        QCOMPARE(print->text(), QStringLiteral("Drucken"));
        selectRow(0);
        QVERIFY(!print->isEnabled()); // no cover
        selectRow(1);
        QVERIFY(print->isEnabled());

        m_env->dialogs.pdfFiles.enqueue(pdf());
        test::TargetSeen seen;
        test::answerTarget(m_main.get(), 2, false, &seen);
        QLabel* cover = m_main->infoPanel()->cover();
        rightClick(cover, QPoint(50, 50));
        QTRY_VERIFY(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(print).center());
        expectPrinted(seen, m_main.get());
        QCOMPARE(seen.checked, 0);
    }
};

QTEST_MAIN(TestCoverPrintWindows)
#include "tst_coverPrintWindows.moc"
