/*
 * Tests the main window's info panel by clicking rows of the movie list and reading the panel's
 * labels, badge, loan box and scroll state. Each test gets a fresh environment with cleared
 * settings and a catalog of two entries: key 7 "Alpha", with type, mastering, a description and
 * two language rows, and key 8 "Beta", lent to Eva. init starts and shows the window and waits
 * until it is active, so that simulated clicks reach it. cleanup destroys the window before the
 * environment whose context it was started on.
 */
#include "app/InfoPanelWidget.h"
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/Program.h"
#include "entry/EditDialog.h"
#include "entry/EntryForm.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

using namespace korvel;

// The info panel beside the movie list, driven through the list.
class TestInfoPanel : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<app::MainWindow> m_main;

    // Clicks the centre of column 1 of the given row in the list's viewport; passing Ctrl as a
    // modifier adds the row to the selection instead of replacing it.
    void click(int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        app::MovieListView* list = test::movieList(*m_main);
        const QRect r = list->visualRect(test::movieModel(*m_main)->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, r.center());
    }
    QString heading() const { return test::infoPanel(*m_main)->heading()->text(); }

  private slots:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_env->clearSettings();
        const QString catalog = m_env->makeCatalog();
        // The third argument gives entry 7 two language rows, which the panel joins in this order
        // into "Sprachen: Deutsch, Englisch".
        test::TestEnvironment::addEntry(
            catalog,
            {{u"nummer"_s, 7},
             {u"visiblenr"_s, 7},
             {u"titel"_s, u"Alpha"_s},
             {u"dvdtyp"_s, u"DVD-5"_s},
             {u"mastering"_s, u"Original-DVD"_s},
             {u"beschreibung"_s, u"Ein Film."_s}},
            {{u"Deutsch"_s, u"DTS"_s, u"5.1"_s}, {u"Englisch"_s, u"DTS"_s, u"5.1"_s}});
        // Entry 8 is lent with an empty loan remark, which is the case whose loan box height
        // lentEntryShowsTheBadge checks.
        test::TestEnvironment::addEntry(catalog, {{u"nummer"_s, 8},
                                                  {u"visiblenr"_s, 8},
                                                  {u"titel"_s, u"Beta"_s},
                                                  {u"verliehen"_s, u"Ja"_s},
                                                  {u"verliehen_an"_s, u"Eva"_s},
                                                  {u"verliehen_kommentar"_s, u""_s}});
        m_main = app::startMainWindow(m_env->context, {});
        m_main->show();
        // A QVERIFY failing in init aborts the test function that follows, so no test runs against
        // a window that never became active.
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }
    void cleanup()
    {
        m_main.reset();
        m_env.reset();
    }

    void showsTheClickedEntry()
    {
        // Before any click the heading carries no number and the placeholder stands in for the
        // entry lines.
        QCOMPARE(heading(), QStringLiteral("Infos zur DVD"));
        QVERIFY(test::infoPanel(*m_main)->placeholder()->isVisible());
        click(0);
        QCOMPARE(heading(), QStringLiteral("Infos zur DVD #7"));
        // The type line joins dvdtyp and mastering with ", ".
        QCOMPARE(test::infoPanel(*m_main)->line(0)->text(),
                 QStringLiteral("Typ: DVD-5, Original-DVD"));
        QCOMPARE(test::infoPanel(*m_main)->line(2)->text(),
                 QStringLiteral("Sprachen: Deutsch, Englisch"));
        QVERIFY(test::infoPanel(*m_main)->cover()->isVisible());
        // Alpha is not lent, so the loan badge stays hidden.
        QVERIFY(!test::infoPanel(*m_main)->badge()->isVisible());
        // a second row with Ctrl held: the panel stays on the first entry
        click(1, Qt::ControlModifier);
        QCOMPARE(test::movieList(*m_main)->selectedRows().size(), 2);
        QCOMPARE(heading(), QStringLiteral("Infos zur DVD #7"));
    }

    void lentEntryShowsTheBadge()
    {
        // Row 1 is Beta, the lent entry.
        click(1);
        QCOMPARE(heading(), QStringLiteral("Infos zur DVD #8"));
        QLabel* badge = test::infoPanel(*m_main)->badge();
        QVERIFY(badge->isVisible());
        // Clicking the badge opens the loan box in place; the heading check below shows the panel
        // did not reload the entry.
        QTest::mouseClick(badge, Qt::LeftButton);
        QVERIFY(test::infoPanel(*m_main)->loanBoxOpen());
        QCOMPARE(test::infoPanel(*m_main)->loanBox()->height(), 78); // empty remark
        QCOMPARE(test::infoPanel(*m_main)->heading()->text(),
                 QStringLiteral("Infos zur DVD #8")); // no detail request
        // The fold button is found by its object name.
        auto* fold =
            test::child<QToolButton>(*test::infoPanel(*m_main), QStringLiteral("XPTask4Fold"));
        QVERIFY(fold->isEnabled());
        QTest::mouseClick(fold, Qt::LeftButton);
        QVERIFY(!test::infoPanel(*m_main)->loanBoxOpen());
        QTest::mouseClick(fold, Qt::LeftButton);
        QVERIFY(test::infoPanel(*m_main)->loanBoxOpen());
        test::movieList(*m_main)->setFocus();
        // Selecting another entry must close the loan box even though it was opened by hand.
        click(0); // another entry folds the box shut
        QVERIFY(!test::infoPanel(*m_main)->loanBoxOpen());
    }

    // A taller window gives the description more room: the arrows and the scroll limit follow.
    void resizingRecomputesTheDescriptionScrolling()
    {
        // Forty repetitions make the description longer than the panel can show at a height of
        // 643.
        QString longText;
        for (int i = 0; i < 40; ++i)
            longText += QStringLiteral("Eine lange Beschreibung mit vielen Worten. ");
        // The description is written straight into the haupt table, so the panel only sees it when
        // the click below loads entry 7.
        m_main->store().database().execute(
            QStringLiteral("update haupt set beschreibung = :b where nummer = 7"),
            {{QStringLiteral("b"), longText}});
        m_main->resize(m_main->width(), 643);
        click(0);
        auto* down = test::child<QLabel>(*test::infoPanel(*m_main), QStringLiteral("pfeilunten"));
        QVERIFY(down->isVisibleTo(test::infoPanel(*m_main)));
        const int limit = test::infoPanel(*m_main)->scrollLimit();
        // Growing the window by 14 * 10 = 140 pixels must lower the scroll limit by the same 140,
        // e.g. a limit of 300 becomes 160.
        m_main->resize(m_main->width(), 643 + 14 * 10);
        QCOMPARE(test::infoPanel(*m_main)->scrollLimit(), limit - 14 * 10);
        m_main->resize(m_main->width(), 3000);
        // At a height of 3000 the whole description fits, so the down arrow is hidden.
        QVERIFY(!down->isVisibleTo(test::infoPanel(*m_main)));
    }

    void deleteClearsThePanel()
    {
        click(0);
        // Delete pressed on the list with entry 7 selected must return the panel to its empty
        // state.
        QTest::keyClick(test::movieList(*m_main), Qt::Key_Delete);
        QCOMPARE(heading(), QStringLiteral("Infos zur DVD"));
        QVERIFY(test::infoPanel(*m_main)->placeholder()->isVisible());
    }

    void editSaveRebuildsThePanel()
    {
        click(0);
        test::editDialog(*m_main)->setNoticeDuration(1);
        // Triggers the action named "Bearbeiten1" on the selected entry, which opens the edit
        // dialog.
        test::trigger(*m_main, QStringLiteral("Bearbeiten1"));
        test::editDialog(*m_main)->form()->title()->setText(QStringLiteral("Alpha neu"));
        test::editDialog(*m_main)->save();
        QCOMPARE(heading(), QStringLiteral("Infos zur DVD #007")); // entry key 7 pads the number
        // The save also updates the list model, whose first cell now shows the new title.
        QCOMPARE(test::movieModel(*m_main)->cell(0, 0), QStringLiteral("Alpha neu"));
        test::editDialog(*m_main)->close();
    }
};

QTEST_MAIN(TestInfoPanel)
#include "tst_infopanel.moc"
