/*
 * Tests starting, resizing, key handling, menu state and shutdown of the main window through
 * startMainWindow. A test environment supplies the program folder, the settings, the recorded
 * message boxes and the opened links. Each test gets freshly cleared settings in init; most create
 * a catalog first, while one starts with a text file in its place to see the start fail. Geometry,
 * column layout, sort order and the catalog file's write protection are checked across a close and
 * a second start in the same environment. This way, the settings written at shutdown drive the
 * next start.
 */
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/Program.h"
#include "common/Settings.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QTreeView>

using namespace korvel;
using namespace korvel::app;

// The main window's frame: start, failure, geometry, resizing, keys and shutdown.
class TestMainWindow : public QObject
{
    Q_OBJECT

  private:
    // Fresh per test. Its settings are cleared in init, so a window never restores geometry or
    // columns from an earlier test.
    std::unique_ptr<test::TestEnvironment> m_env;

    // Finds a menu action by object name below the menu bar.
    QAction* action(MainWindow& w, const QString& name)
    {
        return test::child<QAction>(*w.menuBar(), name);
    }

  private slots:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_env->clearSettings();
    }
    void cleanup() { m_env.reset(); }

    // A file named movies.mdb that holds plain text is not accepted as the catalog.
    // startMainWindow returns no window and shows exactly one error box, and the Database setting
    // stays empty.
    void textFileNamedLikeTheCatalogEndsTheStart()
    {
        QFile f(QDir(m_env->programDir()).filePath(QStringLiteral("movies.mdb")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Dies ist eine Textdatei.\n");
        f.close();
        auto window = startMainWindow(m_env->context, {});
        QVERIFY(!window);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Error);
        QCOMPARE(m_env->boxes.shown[0].text,
                 QStringLiteral(
                     "MOVIES.MDB wurde nicht gefunden. Bitte installieren Sie das Programm neu."));
        QCOMPARE(m_env->settings().text(Settings::Database), QString());
    }

    // With cleared settings the window uses a fixed position and size, stores the catalog path as
    // Database, and shows the design layout: seven captions behind a zero-width key column headed
    // keines.
    void firstStartUsesTheCatalogsGeometry()
    {
        const QString path = m_env->makeCatalog();
        auto w = startMainWindow(m_env->context, {});
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("DVD Korvel"));
        QCOMPARE(w->objectName(), QStringLiteral("TForm1"));
        QCOMPARE(test::statusText(*w, test::StatusPanel::Connection),
                 QStringLiteral("Verbunden mit ") + path);
        QCOMPARE(w->pos(), QPoint(15, 48));
        QCOMPARE(w->size(), QSize(992, 643));
        QCOMPARE(m_env->settings().text(Settings::Database), path);
        QCOMPARE(test::movieList(*w)->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("keines"));
        QCOMPARE(test::listColumns(*w).size(), 7);
        QCOMPARE(test::movieList(*w)->header()->sectionSize(0), 0);
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    // A height below the minimum snaps back to 643, while the new width is kept. The entry count
    // panel keeps 184 pixels and the connection panel gets the rest less 250, giving 1100 - 184 -
    // 250 = 666. The side panels keep fixed distances from the window height: 217, 536 and 177
    // pixels.
    void resizeKeepsMinimumAndPanelWidths()
    {
        m_env->makeCatalog();
        auto w = startMainWindow(m_env->context, {});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->resize(1100, 500);
        QTRY_COMPARE(w->height(), 643);
        QCOMPARE(test::statusPanelWidth(*w, test::StatusPanel::EntryCount), 184);
        QCOMPARE(test::statusPanelWidth(*w, test::StatusPanel::Connection), 1100 - 184 - 250);
        QCOMPARE(test::child<QWidget>(*w, QStringLiteral("XPTask2"))->height(), 643 - 426);
        QCOMPARE(test::child<QWidget>(*w, QStringLiteral("XPTask3"))->height(), 643 - 107);
        QCOMPARE(test::child<QWidget>(*w, QStringLiteral("favoriten"))->height(), 643 - 466);
    }

    // Shutdown writes the column widths, the DVDCheck1 state, the sort column and the direction
    // back to settings, and removes the owner's write permission from the catalog file.
    void shutdownSavesAndProtectsTheCatalog()
    {
        const QString path = m_env->makeCatalog();
        m_env->settings().setText(Settings::AnsichtSort, QStringLiteral("Titel,Preis,Nummer,"));
        m_env->settings().setText(Settings::AnsichtSize, QStringLiteral("300,90,60,"));
        {
            auto w = startMainWindow(m_env->context, {});
            // Columns from settings show the key header keine, where the design layout shows
            // keines.
            QCOMPARE(test::movieList(*w)->model()->headerData(0, Qt::Horizontal).toString(),
                     QStringLiteral("keine"));
            QCOMPARE(test::movieList(*w)->header()->sectionSize(2), 90);
            // The dragged width replaces the stored one, so 90 becomes 111 in AnsichtSize.
            test::movieList(*w)->header()->resizeSection(2, 111); // the user drags a column
            // Toggled here, the action is saved as 0 and comes back unchecked on the next start.
            test::child<QAction>(*w, QStringLiteral("DVDCheck1"))->trigger();
            ListQuery::Value sorted = test::movieModel(*w)->query();
            // The saved sort column is the field inside trim(), Darsteller, and the direction is
            // DESC.
            sorted.order = QStringLiteral("order by trim(Darsteller) DESC, titel DESC");
            test::movieModel(*w)->setQuery(sorted);
            w->move(30, 40);
            w->close();
        }
        Settings& s = m_env->settings();
        QCOMPARE(s.text(Settings::AnsichtSort), QStringLiteral("Titel,Preis,Nummer,"));
        QCOMPARE(s.text(Settings::AnsichtSize), QStringLiteral("300,111,60,"));
        QCOMPARE(s.text(Settings::DvdCheck), QStringLiteral("0"));
        QCOMPARE(s.text(Settings::SortBy), QStringLiteral("Darsteller"));
        QCOMPARE(s.text(Settings::SortOrder), QStringLiteral("DESC"));
        QVERIFY(!QFileInfo(path).permission(QFileDevice::WriteOwner));

        // The next start restores all of it; the write protection is lifted while it runs.
        s.setText(Settings::AnsichtSort, QStringLiteral("Titel,Darsteller,"));
        auto w = startMainWindow(m_env->context, {});
        // The write protection is lifted as soon as this window starts.
        QVERIFY(QFileInfo(path).permission(QFileDevice::WriteOwner));
        QCOMPARE(test::movieModel(*w)->query().order,
                 QStringLiteral("order by trim(Darsteller) DESC, titel DESC"));
        QVERIFY(!test::action(*w, QStringLiteral("DVDCheck1"))->isChecked());
        QCOMPARE(w->pos(), QPoint(30, 40));
    }

    // Closing while maximized keeps the normal geometry apart, so the next start comes up
    // maximized and returns to 992x643 when shown normally.
    void closingMaximizedKeepsTheNormalGeometry()
    {
        m_env->makeCatalog();
        {
            auto w = startMainWindow(m_env->context, {});
            w->show();
            w->showMaximized();
            QTRY_VERIFY(w->isMaximized());
            w->close();
        }
        auto w = startMainWindow(m_env->context, {});
        QVERIFY(w->windowState().testFlag(Qt::WindowMaximized));
        w->showNormal();
        QTRY_COMPARE(w->size(), QSize(992, 643));
    }

    // Ctrl+S toggles focus between the list and the search box.
    void ctrlSSwitchesBetweenListAndSearchBox()
    {
        m_env->makeCatalog();
        auto w = startMainWindow(m_env->context, {});
        w->show();
        // Focus only moves in an active window, so the test waits for activation before sending
        // keys.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        test::movieList(*w)->setFocus();
        QTest::keyClick(test::movieList(*w), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(test::searchBox(*w)->hasFocus());
        QTest::keyClick(test::searchBox(*w), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(test::searchBox(*w)->hasFocus()); // the modifier set must be exactly Ctrl
        QTest::keyClick(test::searchBox(*w), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(test::movieList(*w)->hasFocus());
    }

    // With no selection, Verleihen2 is visible but disabled, while the listed entries are enabled.
    // Homepage1 opens exactly one https link through the recorded desktop service, and
    // Programmbeenden1 hides the window.
    void menuEntries()
    {
        m_env->makeCatalog();
        auto w = startMainWindow(m_env->context, {});
        // nothing selected to lend: visible but disabled
        QVERIFY(!action(*w, QStringLiteral("Verleihen2"))->isEnabled());
        for (const char* name : {"Neuhinzufgen1", "Quicklinksverwalten1", "Genres1",
                                 "Ansichteinrichten1", "ProxySetup1", "Updates1"})
            QVERIFY2(action(*w, QString::fromLatin1(name))->isEnabled(), name);
        QVERIFY(action(*w, QStringLiteral("ErweiterteDarstellerInfos1"))->isCheckable());
        QVERIFY(!action(*w, QStringLiteral("ErweiterteDarstellerInfos1"))->isChecked());
        action(*w, QStringLiteral("Homepage1"))->trigger();
        QCOMPARE(m_env->desktop.urls.size(), 1);
        QCOMPARE(m_env->desktop.urls[0].scheme(), QStringLiteral("https"));
        w->show();
        action(*w, QStringLiteral("Programmbeenden1"))->trigger();
        QVERIFY(!w->isVisible());
    }
};

// Real widgets are shown and focused, so a full application object is needed.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
