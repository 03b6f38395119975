/*
 * Starts the whole main window over a temporary catalog and asks for cover printing in the ways a
 * user would: the detail window's context menu and Ctrl+P, the cover viewer's menu and the info
 * panel's cover menu. Each print is preceded by answerTarget, owned by m_main so that its timer
 * lives until cleanup, and by a queued PDF path. expectPrinted then checks where the target dialog
 * appeared, which window owned it, that one printer dialog was shown and no message box, and that
 * the rendered page carries the entry's grey at the chosen insert's size. init fills the catalog
 * with four entries: one without a cover, two with pictures of their own grey, and one whose
 * stored path has gone but whose file lies in the cover folder.
 */
#include "CoverPrintScript.h"
#include "app/InfoPanelWidget.h"
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/Program.h"
#include "common/Settings.h"
#include "detail/CoverViewer.h"
#include "detail/DetailWindow.h"
#include "entry/EditDialog.h"
#include "entry/EntryForm.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace korvel;

// The ways to cover printing from the main window's windows, used as a user does.
class TestCoverPrintWindows : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<app::MainWindow> m_main;
    std::unique_ptr<QTemporaryDir> m_dir;

    // Clicks the row's cell in column 1 through the viewport, so the selection changes as it would
    // under a user's click.
    void selectRow(int row)
    {
        const QRect r =
            test::movieList(*m_main)->visualRect(test::movieModel(*m_main)->index(row, 1));
        QTest::mouseClick(test::movieList(*m_main)->viewport(), Qt::LeftButton, Qt::NoModifier,
                          r.center());
    }
    QString pdf() const { return m_dir->filePath(QStringLiteral("cover.pdf")); }
    // A right click as the window system reports it.
    static void rightClick(QWidget* w, QPoint at)
    {
        // Sent synchronously, so a menu it opens with exec() keeps this call waiting; that is why
        // callers arm clickMenuItemWhenShown before the right click.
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
                // If no item matches, the menu is closed so that a blocking right click can
                // return.
                menu->close();
            });
    }
    // The target dialog came over the asking window, placed by the detail window whoever
    // asked, and the page holds the cover of the given grey at the insert's size.
    void expectPrinted(const test::TargetSeen& seen, QWidget* asking, QSize tenthsOfMm, int grey)
    {
        QVERIFY(seen.shown);
        // Placed by the detail window even when the cover viewer or the main window asks.
        QCOMPARE(seen.pos, test::detailWindow(*m_main)->pos() + QPoint(20, 20));
        QCOMPARE(seen.parent, asking);
        QCOMPARE(m_env->dialogs.printerDialogs, 1);
        QVERIFY(m_env->boxes.shown.isEmpty());
        const QImage page = test::renderedPage(pdf());
        QVERIFY(!page.isNull());
        const QRect ink = test::inkBox(page);
        QVERIFY2(std::abs(ink.width() - tenthsOfMm.width()) <= 1,
                 qPrintable(QString::number(ink.width())));
        QVERIFY2(std::abs(ink.height() - tenthsOfMm.height()) <= 1,
                 qPrintable(QString::number(ink.height())));
        // A tolerance of two grey levels is allowed at the centre.
        QVERIFY2(std::abs(qGray(page.pixel(ink.center())) - grey) <= 2,
                 qPrintable(QString::number(qGray(page.pixel(ink.center())))));
    }
    // Right-clicks the info panel's cover and clicks "Drucken" in its menu.
    void printFromTheInfoPanel()
    {
        QMenu* menu = test::infoPanel(*m_main)->coverMenu();
        // Index 1 has to be "Drucken"; index 0 is "Vorschau", as
        // infoPanelOffersTheCoverOnlyWithAThumbnail checks.
        QAction* print = menu->actions().at(1);
        QCOMPARE(print->text(), QStringLiteral("Drucken"));
        QVERIFY(print->isEnabled());
        rightClick(test::infoPanel(*m_main)->cover(), QPoint(50, 50));
        // QTRY_VERIFY waits for the menu, so the panel's right click has to return before the menu
        // closes.
        QTRY_VERIFY(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(print).center());
    }
    // Opens the detail window and closes it again, so it has a place of its own away from
    // the main window's.
    void placeTheDetailWindow()
    {
        m_main->move(30, 40);
        selectRow(0);
        QTest::keyClick(test::movieList(*m_main), Qt::Key_Return);
        QVERIFY(test::detailWindow(*m_main)->isVisible());
        QTest::keyClick(test::detailWindow(*m_main), Qt::Key_Escape);
        QVERIFY(!test::detailWindow(*m_main)->isVisible());
        // Places the detail window apart from the main window, so that expectPrinted can tell
        // which window positioned the dialog.
        QVERIFY(test::detailWindow(*m_main)->pos() != m_main->pos());
    }

  private slots:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        // Cleared so that settings left behind by an earlier run cannot change what these tests
        // see.
        m_env->clearSettings();
        m_dir = std::make_unique<QTemporaryDir>();
        // two covers of their own grey, and one whose stored folder has gone but which lies
        // in the cover folder
        const QString beta =
            test::pictureFile(*m_dir, QStringLiteral("beta.png"), {300, 200}, QColor(90, 90, 90));
        const QString gamma = test::pictureFile(*m_dir, QStringLiteral("gamma.png"), {200, 300},
                                                QColor(160, 160, 160));
        // zeta.png is stored for no entry under its real path; only the cover folder set below
        // leads to it.
        test::pictureFile(*m_dir, QStringLiteral("zeta.png"), {200, 200}, QColor(60, 60, 60));
        m_env->settings().setText(Settings::CoverFolder, m_dir->path());
        const QString catalog = m_env->makeCatalog();
        // Rows 0 to 3 are Alpha, Beta, Gamma and Zeta, so the greys are none, 90, 160 and 60.
        test::TestEnvironment::addEntry(
            catalog, {{u"nummer"_s, 7}, {u"visiblenr"_s, 7}, {u"titel"_s, u"Alpha"_s}});
        test::TestEnvironment::addEntry(
            catalog,
            {{u"nummer"_s, 8}, {u"visiblenr"_s, 8}, {u"titel"_s, u"Beta"_s}, {u"cover"_s, beta}});
        test::TestEnvironment::addEntry(
            catalog,
            {{u"nummer"_s, 9}, {u"visiblenr"_s, 9}, {u"titel"_s, u"Gamma"_s}, {u"cover"_s, gamma}});
        test::TestEnvironment::addEntry(catalog, {{u"nummer"_s, 10},
                                                  {u"visiblenr"_s, 10},
                                                  {u"titel"_s, u"Zeta"_s},
                                                  {u"cover"_s, u"/gibt-es-nicht/alt/zeta.png"_s}});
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
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QSize>("tenthsOfMm");
        QTest::addColumn<int>("grey");
        // Beta by its context menu on the CD front (122 × 121 mm), Gamma by Ctrl+P on the DVD, and
        // Zeta, whose picture is found in the cover folder, on the CD back.
        QTest::newRow("context menu") << false << 1 << 1 << QSize(1220, 1210) << 90;
        QTest::newRow("Ctrl+P") << true << 2 << 0 << QSize(2730, 1840) << 160;
        QTest::newRow("found in the cover folder") << true << 3 << 2 << QSize(1510, 1180) << 60;
    }
    void detailWindowPrintsItsEntry()
    {
        QFETCH(bool, byKey);
        QFETCH(int, row);
        QFETCH(int, choice);
        QFETCH(QSize, tenthsOfMm);
        QFETCH(int, grey);
        selectRow(row);
        QTest::keyClick(test::movieList(*m_main), Qt::Key_Return);
        detail::DetailWindow* details = test::detailWindow(*m_main);
        QVERIFY(details->isVisible());
        // Ctrl+P has to reach the detail window rather than the main window.
        QApplication::setActiveWindow(details);
        m_env->dialogs.pdfFiles.enqueue(pdf());
        test::TargetSeen seen;
        test::answerTarget(m_main.get(), choice, false, &seen);
        if (byKey) {
            QTest::keyClick(details, Qt::Key_P, Qt::ControlModifier);
        } else {
            // Armed before the right click, because the click does not return until the menu
            // closes.
            clickMenuItemWhenShown(QStringLiteral("Drucken"));
            rightClick(details, QPoint(300, 300));
        }
        expectPrinted(seen, details, tenthsOfMm, grey);
        QVERIFY(details->isVisible()); // printing leaves the window open
        details->close();
    }

    // Alpha has no cover, so Ctrl+P shows no target dialog and no message box.
    void detailWindowWithoutCoverPrintsNothing()
    {
        selectRow(0);
        QTest::keyClick(test::movieList(*m_main), Qt::Key_Return);
        detail::DetailWindow* details = test::detailWindow(*m_main);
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
        selectRow(2);
        QTest::keyClick(test::movieList(*m_main), Qt::Key_Return);
        detail::DetailWindow* details = test::detailWindow(*m_main);
        QTest::mouseClick(test::child<QLabel>(*details, QStringLiteral("cover")), Qt::LeftButton);
        detail::CoverViewer* viewer = test::coverViewer(*m_main);
        QVERIFY(viewer->isVisible());
        // The viewer is moved away from the detail window, yet the dialog is still placed by the
        // detail window.
        viewer->move(details->pos() + QPoint(90, 70)); // a place apart from the detail window
        m_env->dialogs.pdfFiles.enqueue(pdf());
        test::TargetSeen seen;
        test::answerTarget(m_main.get(), 0, false, &seen);
        clickMenuItemWhenShown(QStringLiteral("Drucken"));
        rightClick(viewer, QPoint(20, 20));
        // Gamma's picture on the DVD insert, grey 160.
        expectPrinted(seen, viewer, QSize(2730, 1840), 160);
        viewer->close();
        details->close();
    }

    void infoPanelCoverMenuPrints()
    {
        placeTheDetailWindow();
        selectRow(2);
        // The panel ends up on Beta, grey 90, printed on the CD back (151 × 118 mm).
        selectRow(1);
        m_env->dialogs.pdfFiles.enqueue(pdf());
        test::TargetSeen seen;
        test::answerTarget(m_main.get(), 2, false, &seen);
        printFromTheInfoPanel();
        expectPrinted(seen, m_main.get(), QSize(1510, 1180), 90);
        // This is the first showing in this test, so the dialog starts on the DVD.
        QCOMPARE(seen.checked, 0);
    }

    // Without a thumbnail the panel shows the default picture and offers neither command.
    void infoPanelOffersTheCoverOnlyWithAThumbnail_data()
    {
        QTest::addColumn<QByteArray>("content"); // of the cover file; empty: no cover
        QTest::addColumn<bool>("offered");
        QTest::newRow("no cover") << QByteArray() << false;
        QTest::newRow("not a picture") << QByteArray("kein Bild") << false;
        // "png" is a marker: a real PNG file is written instead of these bytes.
        QTest::newRow("picture") << QByteArray("png") << true;
    }
    void infoPanelOffersTheCoverOnlyWithAThumbnail()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, offered);
        if (!content.isEmpty()) {
            QString path = m_dir->filePath(QStringLiteral("alpha.png"));
            if (content == "png") {
                path = test::pictureFile(*m_dir, QStringLiteral("alpha.png"), {100, 100}, Qt::gray);
            } else {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(content);
            }
            // The cover is set straight in the catalog for entry 7, Alpha, before row 0 is
            // selected.
            m_main->store().database().execute(
                QStringLiteral("update haupt set cover = :c where nummer = 7"),
                {{QStringLiteral("c"), path}});
        }
        selectRow(0);
        const QList<QAction*> items = test::infoPanel(*m_main)->coverMenu()->actions();
        QCOMPARE(items.at(0)->text(), QStringLiteral("Vorschau"));
        QCOMPARE(items.at(0)->isEnabled(), offered);
        QCOMPARE(items.at(1)->text(), QStringLiteral("Drucken"));
        QCOMPARE(items.at(1)->isEnabled(), offered);
    }

    // Saving in the edit dialog rebuilds the panel; its cover menu stays as it was.
    void infoPanelPrintsAfterAnEditIsSaved()
    {
        placeTheDetailWindow();
        selectRow(1);
        // Ctrl+B opens the edit dialog for Beta.
        QTest::keyClick(test::movieList(*m_main), Qt::Key_B, Qt::ControlModifier);
        entry::EditDialog* edit = test::editDialog(*m_main);
        QVERIFY(edit->isVisible());
        edit->setNoticeDuration(1);
        QLineEdit* title = edit->form()->title();
        QTest::mouseClick(title, Qt::LeftButton);
        QTest::keyClick(title, Qt::Key_End);
        QTest::keyClicks(title, QStringLiteral(" neu"));
        // XPHoverLabel1 saves, as the changed title in the model shows, and XPHoverLabel3 then
        // closes the dialog.
        QTest::mouseClick(test::child<QLabel>(*edit, QStringLiteral("XPHoverLabel1")),
                          Qt::LeftButton);
        QCOMPARE(test::movieModel(*m_main)->cell(1, 0), QStringLiteral("Beta neu"));
        QTest::mouseClick(test::child<QLabel>(*edit, QStringLiteral("XPHoverLabel3")),
                          Qt::LeftButton);
        QVERIFY(!edit->isVisible());
        // The rebuilt panel still offers the cover.
        QCOMPARE(test::infoPanel(*m_main)->coverMenu()->actions().at(0)->isEnabled(), true);

        m_env->dialogs.pdfFiles.enqueue(pdf());
        test::TargetSeen seen;
        test::answerTarget(m_main.get(), 1, false, &seen);
        printFromTheInfoPanel();
        expectPrinted(seen, m_main.get(), QSize(1220, 1210), 90);
    }
};

// A full QApplication is needed for the main window and its menus.
QTEST_MAIN(TestCoverPrintWindows)
#include "tst_coverPrintWindows.moc"
