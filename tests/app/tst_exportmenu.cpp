// The main window's ways into the exports: the "Export" menu, the list menu and the keys, each
// opening its dialog with the list's rows and selection.
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/Program.h"
#include "common/Cp1252.h"
#include "export/HtmlExportDialog.h"
#include "export/SpreadsheetExportDialog.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"
#include "ui/TaskPanel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace korvel;
using namespace Qt::StringLiterals;

// Each test slot runs between init and cleanup, so it gets its own environment, a three-entry
// catalog and a newly shown main window.
class TestExportMenu : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestEnvironment> m_env;
    // Reset before m_env in cleanup, so the window is gone before the environment it was started
    // on.
    std::unique_ptr<app::MainWindow> m_main;

    // Clicks the centre of column 1 of a view row; with Ctrl the row is added to the selection
    // instead of replacing it.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        app::MovieListView* list = test::movieList(*m_main);
        const QRect r = list->visualRect(test::movieModel(*m_main)->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, r.center());
    }
    // Runs open, expecting a modal dialog of type D, on which check runs before it is closed.
    template <typename D>
    bool opens(const std::function<void()>& open, const std::function<void(D&)>& check = {})
    {
        // Becomes true only inside the timer slot, once a modal D was found; opens() returns it as
        // its result.
        bool seen = false;
        // A timer of this call only: when nothing opens it never fires after the call ended.
        QTimer answer;
        answer.setSingleShot(true);
        // The slot runs at the first event loop after start(0), which is the modal dialog's own
        // loop while open() is still blocked.
        connect(&answer, &QTimer::timeout, this, [&] {
            // Any other modal widget, or none, leaves seen false, so opens() reports that D did
            // not open.
            auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
            if (!d)
                return;
            // Runs when the slot returns, also when a failing QVERIFY in check returns early, so
            // the dialog closes and open() can come back.
            const auto closer = qScopeGuard([d] {
                // check may already have closed the dialog itself, for example through its
                // finishing link.
                if (d->isVisible())
                    d->reject();
            });
            seen = true;
            if (check)
                check(*d);
        });
        // Started before open(), because open() does not return until the dialog is closed.
        answer.start(0);
        open();
        return seen;
    }

  private slots:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        // Cleared so that no setting stored by an earlier slot changes what this one sees.
        m_env->clearSettings();
        const QString catalog = m_env->makeCatalog();
        int key = 1;
        // The comma operator raises key after each addEntry: Zorro gets key and visible number 1,
        // Alien 2, Matrix 3.
        for (const QString& title : {u"Zorro"_s, u"Alien"_s, u"Matrix"_s})
            test::TestEnvironment::addEntry(
                catalog, {{u"nummer"_s, key}, {u"visiblenr"_s, key}, {u"titel"_s, title}}),
                ++key;
        // A null window fails init, and the slot is not run.
        m_main = app::startMainWindow(m_env->context, {});
        QVERIFY(m_main);
        m_main->show();
    }
    void cleanup()
    {
        m_main.reset();
        m_env.reset();
    }

    // "Export" stands between "Wunschliste" and "Extras"; its entries, the list menu's and
    // the keys open the dialogs.
    void entriesOpenTheDialogs()
    {
        QStringList titles;
        for (QAction* a : m_main->menuBar()->actions())
            titles << a->text();
        // at > 0 also ensures that titles[at - 1] exists before it is compared.
        const qsizetype at = titles.indexOf(u"Export"_s);
        QVERIFY(at > 0);
        QCOMPARE(titles[at - 1], u"Wunschliste"_s);
        QCOMPARE(titles[at + 1], u"Extras"_s);
        QCOMPARE(test::child<QAction>(*m_main->menuBar(), u"HTMLExport1"_s)->text(),
                 u"HTML-Export...\tStrg+H"_s);
        QCOMPARE(test::child<QAction>(*m_main->menuBar(), u"ExcelExport1"_s)->text(),
                 u"Excel-Export...\tStrg+T"_s);

        using Html = exporting::HtmlExportDialog;
        using Sheet = exporting::SpreadsheetExportDialog;
        // Both actions of each pair must open the same dialog type; the action name is the failure
        // message.
        for (const char* name : {"HTMLExport1", "HTMLExport2"})
            QVERIFY2(opens<Html>([&] {
                         test::child<QAction>(*m_main, QString::fromLatin1(name))->trigger();
                     }),
                     name);
        for (const char* name : {"ExcelExport1", "ExcelExport2"})
            QVERIFY2(opens<Sheet>([&] {
                         test::child<QAction>(*m_main, QString::fromLatin1(name))->trigger();
                     }),
                     name);
        QWidget* list = test::movieList(*m_main);
        // The keys act in the active window: wait for it before the timer of opens() starts.
        const auto activate = [&] {
            m_main->activateWindow();
            if (!QTest::qWaitForWindowActive(m_main.get()))
                qFatal("the main window does not become active");
        };
        // Returns a closure holding list, key and modifiers by value, so opens() can send the key
        // after it has started its timer.
        const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            return [list, key, modifiers] { QTest::keyClick(list, key, modifiers); };
        };
        activate();
        QVERIFY(opens<Html>(press(Qt::Key_H, Qt::ControlModifier)));
        activate();
        QVERIFY(opens<Sheet>(press(Qt::Key_T, Qt::ControlModifier)));
        // exactly these modifiers
        activate();
        // No dialog opened for Ctrl+H, so the window is still active and the next press needs no
        // new activate().
        QVERIFY(!opens<Html>(press(Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier)));
        QVERIFY(!opens<Sheet>(press(Qt::Key_T, Qt::ControlModifier | Qt::AltModifier)));
    }

    // The HTML export from the list: two selected rows preselect "Nur markierte Filme" and
    // are written in list order (by title), not in the order they were clicked.
    void htmlExportOfTheSelectedRows()
    {
        // The "Titel" template writes the title of each record it steps through, and the result is
        // read back line by line.
        const QString templates = QDir(m_env->programDir()).filePath(u"Templates"_s);
        QVERIFY(Cp1252::writeLines(QDir(templates).filePath(u"t.htm"_s),
                                   {u"%%WHILE NOT EOF%%%%TITEL%%%%MOVE NEXT%%%%END NOT EOF%%"_s}));
        QVERIFY(Cp1252::writeLines(
            QDir(templates).filePath(u"t.the"_s),
            {u"[Template]"_s, u"Name=Titel"_s, u"Beschreibung=-"_s, u"Quelldatei=t.htm"_s}));
        // Rows follow the title order, Alien, Matrix, Zorro: row 2 is clicked first, then row 0 is
        // added with Ctrl.
        clickRow(2);                      // Zorro
        clickRow(0, Qt::ControlModifier); // Alien
        QTemporaryDir out;
        const QString target = out.filePath(u"auswahl.htm"_s);
        QVERIFY(opens<exporting::HtmlExportDialog>(
            [&] { test::child<QAction>(*m_main, u"HTMLExport1"_s)->trigger(); },
            [&](exporting::HtmlExportDialog& d) {
                // RadioItem1 is the choice for the selected films, ticked already because two rows
                // were selected.
                QVERIFY(test::child<QRadioButton>(d, u"RadioItem1"_s)->isChecked());
                auto* list = test::child<QTreeWidget>(d, u"ListView1"_s);
                // value(0) gives null when no item matches, and the QVERIFY below catches that.
                QTreeWidgetItem* item = list->findItems(u"Titel"_s, Qt::MatchExactly).value(0);
                QVERIFY(item);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(item).center());
                // The scripted file dialog answers the next request for a target with this path.
                m_env->files.answers.enqueue(target);
                auto* link = test::child<ui::HoverLink>(d, u"abschliessen"_s);
                QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
                QVERIFY(!d.isVisible());
            }));
        QStringList lines;
        QVERIFY(Cp1252::readLines(target, lines));
        // Alien comes before Zorro although Zorro was clicked first.
        QCOMPARE(lines, (QStringList{u"Alien"_s, u"Zorro"_s}));
    }

    // "Datei nach Export im Browser öffnen" stays as it was left, from one opening of the
    // dialog to the next while the program runs: ticked for an export, unticked on closing.
    void openInBrowserIsKept()
    {
        const QString templates = QDir(m_env->programDir()).filePath(u"Templates"_s);
        QVERIFY(Cp1252::writeLines(QDir(templates).filePath(u"t.htm"_s), {u"%%TITEL%%"_s}));
        QVERIFY(Cp1252::writeLines(
            QDir(templates).filePath(u"t.the"_s),
            {u"[Template]"_s, u"Name=Titel"_s, u"Beschreibung=-"_s, u"Quelldatei=t.htm"_s}));
        QTemporaryDir out;
        const QString target = out.filePath(u"seite.htm"_s);
        const auto openDialog = [&](const std::function<void(exporting::HtmlExportDialog&)>& f) {
            return opens<exporting::HtmlExportDialog>(
                [&] { test::child<QAction>(*m_main, u"HTMLExport1"_s)->trigger(); }, f);
        };
        const auto box = [](QWidget& d) { return test::child<QCheckBox>(d, u"CheckBox1"_s); };
        const auto click = [](QWidget* w) {
            // Clicks 8 pixels from the left edge at half height, not at the widget's centre.
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
        };
        QVERIFY(openDialog([&](exporting::HtmlExportDialog& d) {
            QVERIFY(!box(d)->isChecked());
            click(box(d));
            QVERIFY(box(d)->isChecked());
            auto* list = test::child<QTreeWidget>(d, u"ListView1"_s);
            QTreeWidgetItem* item = list->findItems(u"Titel"_s, Qt::MatchExactly).value(0);
            QVERIFY(item);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(item).center());
            m_env->files.answers.enqueue(target);
            auto* link = test::child<ui::HoverLink>(d, u"abschliessen"_s);
            QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
            QVERIFY(!d.isVisible());
        }));
        // The export with the box ticked asked the desktop to open exactly one URL, the written
        // file.
        QCOMPARE(m_env->desktop.urls, QList<QUrl>{QUrl::fromLocalFile(target)});
        // The second opening finds the box still ticked, unticks it and closes through
        // XPHoverLabel3 without exporting.
        QVERIFY(openDialog([&](exporting::HtmlExportDialog& d) {
            QVERIFY(box(d)->isChecked());
            click(box(d));
            auto* close = test::child<ui::HoverLink>(d, u"XPHoverLabel3"_s);
            QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
            QVERIFY(!d.isVisible());
        }));
        // The third opening shows that the unticked state was kept on a plain close as well.
        QVERIFY(openDialog([&](exporting::HtmlExportDialog& d) { QVERIFY(!box(d)->isChecked()); }));
    }
};

// Creates the application object and runs each private slot, with init before it and cleanup after
// it.
QTEST_MAIN(TestExportMenu)
#include "tst_exportmenu.moc"
