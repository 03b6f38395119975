/*
 * Drives a started main window over a three-entry catalog through every way it opens the modal
 * detail window, the detail window's jump to the edit dialog, the detail window's remembered
 * position, the info panel's cover menu and the relocation of all stored cover paths. Each test
 * function gets a fresh environment and catalog from init, which also starts and shows the window,
 * and cleanup destroys the window before the environment it was started from. List rows 0, 1 and 2
 * hold entries 7, 8 and 9, and the helpers reach the list, panel and dialogs through the test
 * support accessors.
 */
#include "app/InfoPanelWidget.h"
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/Program.h"
#include "detail/CoverViewer.h"
#include "detail/DetailWindow.h"
#include "entry/EditDialog.h"
#include "store/RecordSet.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace korvel;

// Registers the opener type with Qt's metatype system, so a QTest data column can carry one lambda
// per row.
Q_DECLARE_METATYPE(std::function<void(app::MainWindow&)>)

// The main window's ways to the detail window, its "Bearbeiten", its stored position, the
// info panel's cover preview and moving the cover folder.
class TestDetailOpening : public QObject
{
    Q_OBJECT

    using Way = std::function<void(app::MainWindow&)>;

  private:
    // Holds the scripted message boxes, file chooser and settings; it is reset after m_main in
    // cleanup, so the window is gone before the environment it was built on.
    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<app::MainWindow> m_main;
    QString m_catalog;

    // Used by init and again in positionSurvivesARestart to build a second window on the same
    // environment; key clicks only reach the window once it is active, hence the wait.
    void start()
    {
        m_main = app::startMainWindow(m_env->context, {});
        m_main->show();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }
    // Column 1 gives a cell inside the row, so the centre of its rectangle is a point on that row
    // for mouse clicks.
    static QRect rowRect(app::MainWindow& w, int row)
    {
        return test::movieList(w)->visualRect(test::movieModel(w)->index(row, 1));
    }
    static void selectRow(app::MainWindow& w, int row)
    {
        QTest::mouseClick(test::movieList(w)->viewport(), Qt::LeftButton, Qt::NoModifier,
                          rowRect(w, row).center());
    }
    detail::DetailWindow* details() const { return test::detailWindow(*m_main); }
    // Reads the cover column of all entries ordered by nummer, so for the fixture it yields the
    // covers of entries 7, 8 and 9 in that order, with entry 8's missing cover as an empty string.
    QStringList covers()
    {
        QStringList out;
        store::BorrowedQuery q(m_main->store().haupt(),
                               {QStringLiteral("select *from haupt order by nummer")});
        for (; !q->atEnd(); q->next())
            out << q->text(QStringLiteral("cover"));
        return out;
    }

  private slots:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_env->clearSettings();
        m_catalog = m_env->makeCatalog();
        // Entry 7 gets a Windows-style cover path and entry 9 a Unix-style one, so the relocation
        // sees both separators; entry 8 has no cover.
        test::TestEnvironment::addEntry(m_catalog, {{u"nummer"_s, 7},
                                                    {u"visiblenr"_s, 7},
                                                    {u"titel"_s, u"Alpha"_s},
                                                    {u"cover"_s, u"C:\\Alt\\front.jpg"_s}});
        test::TestEnvironment::addEntry(
            m_catalog, {{u"nummer"_s, 8}, {u"visiblenr"_s, 8}, {u"titel"_s, u"Beta"_s}});
        test::TestEnvironment::addEntry(m_catalog, {{u"nummer"_s, 9},
                                                    {u"visiblenr"_s, 9},
                                                    {u"titel"_s, u"Gamma"_s},
                                                    {u"cover"_s, u"/alt/b.jpg"_s}});
        start();
    }
    void cleanup()
    {
        m_main.reset();
        m_env.reset();
    }

    void openingWays_data()
    {
        QTest::addColumn<Way>("way");
        QTest::newRow("double-click") << Way([](app::MainWindow& w) {
            QTest::mouseDClick(test::movieList(w)->viewport(), Qt::LeftButton, Qt::NoModifier,
                               rowRect(w, 1).center());
        });
        QTest::newRow("Enter") << Way(
            [](app::MainWindow& w) { QTest::keyClick(test::movieList(w), Qt::Key_Return); });
        QTest::newRow("Ctrl+I") << Way([](app::MainWindow& w) {
            QTest::keyClick(test::movieList(w), Qt::Key_I, Qt::ControlModifier);
        });
        // The menu item is found by its object name and clicked at its own geometry inside the
        // menu, as a user would click it.
        QTest::newRow("list menu Detailansicht") << Way([](app::MainWindow& w) {
            // the right click as the window system reports it: a context menu event
            QWidget* viewport = test::movieList(w)->viewport();
            const QPoint at = rowRect(w, 1).center();
            QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
            QApplication::sendEvent(viewport, &click);
            QMenu* menu = test::listMenu(w);
            // The menu may become visible only after the event has been handled, so the check
            // retries.
            QTRY_VERIFY(menu->isVisible());
            QAction* item = test::child<QAction>(*menu, QStringLiteral("Detailansicht1"));
            QVERIFY(item->isEnabled());
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(item).center());
        });
        QTest::newRow("info panel line") << Way([](app::MainWindow& w) {
            QTest::mouseClick(test::infoPanel(w)->line(0), Qt::LeftButton);
        });
    }
    // The panel heading is checked before the opener runs, so a failure points at the opener and
    // not at the selection.
    void openingWays()
    {
        QFETCH(Way, way);
        selectRow(*m_main, 1);
        QCOMPARE(test::infoPanel(*m_main)->heading()->text(), QStringLiteral("Infos zur DVD #8"));
        QVERIFY(!details()->isVisible());
        way(*m_main);
        // Retried, since some openers may only take effect through queued events.
        QTRY_VERIFY(details()->isVisible());
        QCOMPARE(details()->windowTitle(), QStringLiteral("Details zur DVD #8 [Beta]"));
        QVERIFY(details()->isModal());
        QTest::keyClick(details(), Qt::Key_Escape);
        QVERIFY(!details()->isVisible());
        // the list's own query is back
        QVERIFY(m_main->store().haupt().sqlText().startsWith(QStringLiteral("select *from haupt")));
        // Rules out a leftover filter on nummer in the list's query text after the detail window
        // is closed.
        QVERIFY(!m_main->store().haupt().sqlText().contains(QStringLiteral("nummer =")));
    }

    void nothingWithoutASelection()
    {
        test::movieList(*m_main)->clearSelection();
        test::movieList(*m_main)->setFocus();
        QTest::keyClick(test::movieList(*m_main), Qt::Key_I, Qt::ControlModifier);
        QTest::qWait(20);
        QVERIFY(!details()->isVisible());
    }

    // Row 2 is entry 9, so the edit dialog must carry key 9. Ctrl+B in the detail window hides it
    // and brings up the edit dialog; closing the detail window with Escape afterwards must not.
    void bearbeitenOpensTheEditDialogOnTheSameEntry()
    {
        selectRow(*m_main, 2);
        QTest::keyClick(test::movieList(*m_main), Qt::Key_Return);
        QVERIFY(details()->isVisible());
        QVERIFY(details()->editAction()->isEnabled());
        // without a window manager the new window is made the active one by hand
        QApplication::setActiveWindow(details());
        QCOMPARE(QApplication::activeWindow(), details());
        QTest::keyClick(details(), Qt::Key_B, Qt::ControlModifier);
        QVERIFY(!details()->isVisible());
        QTRY_VERIFY(test::editDialog(*m_main)->isVisible());
        QCOMPARE(test::editDialog(*m_main)->entryKey(), 9);
        test::editDialog(*m_main)->close();
        QVERIFY(!test::editDialog(*m_main)->isVisible());
        // closing without the request opens nothing
        QTest::keyClick(test::movieList(*m_main), Qt::Key_Return);
        QTest::keyClick(details(), Qt::Key_Escape);
        QTest::qWait(20);
        QVERIFY(!test::editDialog(*m_main)->isVisible());
    }

    // With no stored position the window is centred using integer halving; on a 1920 by 1080
    // screen that is 960 - 407 = 553 and 540 - 245 = 295.
    void positionSurvivesARestart()
    {
        selectRow(*m_main, 0);
        QTest::keyClick(test::movieList(*m_main), Qt::Key_Return);
        const QSize desktop = details()->screen()->geometry().size();
        QCOMPARE(details()->pos(),
                 QPoint(desktop.width() / 2 - 815 / 2, desktop.height() / 2 - 490 / 2));
        details()->move(55, 66);
        QTest::keyClick(details(), Qt::Key_Escape);
        // Closing and destroying the window stores the position; the new window started on the
        // same environment must read 55, 66 back.
        m_main->close();
        m_main.reset();

        start();
        selectRow(*m_main, 0);
        QTest::keyClick(test::movieList(*m_main), Qt::Key_Return);
        QCOMPARE(details()->pos(), QPoint(55, 66));
        QTest::keyClick(details(), Qt::Key_Escape);
        // -1 centres again, in each direction on its own
        m_main->store().database().execute(QStringLiteral("update prg set form4x = -1"));
        // Row 0 is still selected from before, so Return alone reopens entry 7.
        QTest::keyClick(test::movieList(*m_main), Qt::Key_Return);
        // Only the x value was reset, so x is centred again while y keeps the stored 66.
        QCOMPARE(details()->pos(), QPoint(desktop.width() / 2 - 815 / 2, 66));
        QTest::keyClick(details(), Qt::Key_Escape);
    }

    // Entry 8's cover is pointed at a real 300 by 200 image while entry 7 keeps its path to no
    // such file; the panel's cover menu enables its first two actions only for an existing file.
    void coverPreviewFromTheInfoPanel()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("front.png"));
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::darkRed);
        QVERIFY(picture.save(file));
        m_main->store().database().execute(
            QStringLiteral("update haupt set cover = :c where nummer = 8"),
            {{QStringLiteral("c"), file}});
        // The database is changed before any row is selected, so the panel reads the new path when
        // row 1 is selected after row 0.
        selectRow(*m_main, 0);
        QMenu* menu = test::infoPanel(*m_main)->coverMenu();
        QAction* preview = menu->actions().at(0);
        QCOMPARE(preview->text(), QStringLiteral("Vorschau"));
        QVERIFY(!preview->isEnabled()); // no such file
        QVERIFY(!menu->actions().at(1)->isEnabled());
        selectRow(*m_main, 1);
        QVERIFY(preview->isEnabled());
        QVERIFY(menu->actions().at(1)->isEnabled()); // "Drucken" goes with "Vorschau"
        preview->trigger();
        QVERIFY(test::coverViewer(*m_main)->isVisible());
        // The viewer's image has the file's size, showing it loaded that file.
        QCOMPARE(test::coverViewer(*m_main)->image()->size(), QSize(300, 200));
        test::coverViewer(*m_main)->close();
    }

    // Triggers the relocation five times through the scripted file chooser and message boxes:
    // chooser cancelled, folder that does not exist, confirmation declined, a write aborted by a
    // trigger, and finally a successful run.
    void relocatingTheCoverFolder()
    {
        QAction* relocate =
            test::child<QAction>(*m_main->menuBar(), QStringLiteral("NeuenCoverOrdnerfestlegen1"));
        QVERIFY(relocate->isEnabled());
        const QStringList before = covers();
        m_env->boxes.shown.clear();

        relocate->trigger(); // chooser cancelled
        // No chooser answer is queued, so the chooser returns nothing; only its title is recorded
        // and no box follows.
        QCOMPARE(m_env->files.titles, QStringList{QStringLiteral("Ordner suchen")});
        QVERIFY(m_env->boxes.shown.isEmpty());

        m_env->files.answers.enqueue(QDir::temp().filePath(QStringLiteral("gibt-es-nicht-4711")));
        relocate->trigger();
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Error);
        QCOMPARE(m_env->boxes.shown[0].text,
                 QStringLiteral("Der angegebene Ordner wurde nicht gefunden."));

        QTemporaryDir target;
        m_env->boxes.shown.clear();
        m_env->files.answers.enqueue(target.path());
        // The scripted No at the confirmation must leave every stored path unchanged.
        m_env->boxes.answers.enqueue(ui::MessageBoxes::No);
        relocate->trigger();
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Confirmation);
        QCOMPARE(m_env->boxes.shown[0].text,
                 QStringLiteral("Alle Cover-Einträge in der Datenbank werden entsprechend dem "
                                "angegebenen Ordner abgeändert. Fortfahren ?"));
        QCOMPARE(covers(), before);

        // a write failing midway: an error shown, every path as it was, the cursor back
        m_env->boxes.shown.clear();
        // The trigger aborts any cover update of entry 9 with a message the shown error must
        // contain; covers equal to the earlier snapshot show that no write remained.
        m_main->store().database().execute(QStringLiteral(
            "create trigger stop_at_nine before update of cover on haupt when new.nummer = 9 "
            "begin select raise(abort, 'Datenträger voll'); end"));
        m_env->files.answers.enqueue(target.path());
        relocate->trigger();
        // Box 0 is the confirmation again and the relocation went on past it, so the error is box
        // 1.
        QCOMPARE(m_env->boxes.shown.size(), 2);
        QCOMPARE(m_env->boxes.shown[1].kind, ui::MessageBoxes::Kind::Error);
        QVERIFY(m_env->boxes.shown[1].text.contains(QStringLiteral("Datenträger voll")));
        // The error is shown without the wait cursor, and no override cursor is left behind.
        QVERIFY(!m_env->boxes.shown[1].underWaitCursor);
        QCOMPARE(covers(), before);
        QVERIFY(!QApplication::overrideCursor());

        m_main->store().database().execute(QStringLiteral("drop trigger stop_at_nine"));
        m_env->files.answers.enqueue(target.path());
        relocate->trigger();
        // Only each file name is kept and put under the new folder in native separators:
        // C:\Alt\front.jpg becomes the target folder plus front.jpg, /alt/b.jpg becomes the target
        // folder plus b.jpg, and entry 8's empty cover stays empty.
        const QString prefix = QDir::toNativeSeparators(target.path()) + QDir::separator();
        QCOMPARE(covers(), (QStringList{prefix + QStringLiteral("front.jpg"), QString(),
                                        prefix + QStringLiteral("b.jpg")}));
    }
};

// Creates the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(TestDetailOpening)
#include "tst_detailOpening.moc"
