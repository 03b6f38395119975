// The main window's ways into printing: the task link, the list menu and Ctrl+D open the print
// dialog beside the link, with the list's rows and selection; a profile prints into a PDF.
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/Program.h"
#include "print/PrintDialog.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"
#include "ui/TaskPanel.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace korvel;
using namespace Qt::StringLiterals;
using print::PrintDialog;

// Each test opens the main window on three seeded entries and reaches the print dialog through
// opens, which inspects and then closes the modal dialog from a timer.
class TestPrintMenu : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestEnvironment> m_env;
    // Created in init after the entries exist, and reset before m_env in cleanup so the window
    // goes before its environment.
    std::unique_ptr<app::MainWindow> m_main;

    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        app::MovieListView* list = test::movieList(*m_main);
        // Targets the centre of the row's column-1 cell.
        const QRect r = list->visualRect(test::movieModel(*m_main)->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, r.center());
    }
    // The print entry in the task panel, found by its object name.
    ui::HoverLink* printLink() { return test::child<ui::HoverLink>(*m_main, u"XPHoverLabel4"_s); }
    // Runs open, expecting the print dialog modally, on which check runs before it is closed.
    bool opens(const std::function<void()>& open,
               const std::function<void(PrintDialog&)>& check = {})
    {
        // open blocks inside the modal dialog's event loop, so the check must run from a
        // zero-delay timer firing inside that loop; seen turns true only if the active modal
        // widget then is a PrintDialog.
        bool seen = false;
        QTimer answer;
        answer.setSingleShot(true);
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* d = qobject_cast<PrintDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            // The guard rejects the dialog even when a QCOMPARE in check fails and returns early,
            // so open can return; a check that already closed the dialog is left alone.
            const auto closer = qScopeGuard([d] {
                if (d->isVisible())
                    d->reject();
            });
            seen = true;
            if (check)
                check(*d);
        });
        // Started before open, so it is pending when the modal loop begins.
        answer.start(0);
        open();
        // If open shows no modal dialog it returns at once, the timer dies with this frame
        // unfired, and the result is false.
        return seen;
    }
    void activate()
    {
        // Key clicks need the main window active again after a dialog took activation; the test
        // aborts if it does not come back.
        m_main->activateWindow();
        if (!QTest::qWaitForWindowActive(m_main.get()))
            qFatal("the main window does not become active");
    }

    // Lists which of the three shared record sets are open, in a fixed order, for direct
    // comparison.
    static QStringList openSets(store::CatalogStore& store)
    {
        QStringList open;
        if (store.haupt().isOpen())
            open << u"haupt"_s;
        if (store.sprachen().isOpen())
            open << u"sprachen"_s;
        if (store.untertitel().isOpen())
            open << u"untertitel"_s;
        return open;
    }

  private slots:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_env->clearSettings();
        const QString catalog = m_env->makeCatalog();
        // Titles go in out of alphabetical order with keys 1 to 3, so the printed order shows the
        // list's sort, not insertion order.
        int key = 1;
        // ++key runs through the comma operator as part of the loop's single statement.
        for (const QString& title : {u"Zorro"_s, u"Alien"_s, u"Matrix"_s})
            test::TestEnvironment::addEntry(
                catalog, {{u"nummer"_s, key}, {u"visiblenr"_s, key}, {u"titel"_s, title}}),
                ++key;
        m_main = app::startMainWindow(m_env->context, {});
        QVERIFY(m_main);
        m_main->show();
    }
    void cleanup()
    {
        // The window goes before the environment it was started on.
        m_main.reset();
        m_env.reset();
    }

    // The link, the list menu's "Drucken" and Ctrl+D (exactly) open the dialog, which lists
    // the default profiles the start wrote.
    void entriesOpenTheDialog()
    {
        QVERIFY(printLink()->isEnabled());
        QVERIFY(opens([&] {
            QTest::mouseClick(printLink(), Qt::LeftButton, {}, printLink()->rect().center());
        }));
        QVERIFY(opens([&] { test::child<QAction>(*m_main, u"Drucken2"_s)->trigger(); },
                      [](PrintDialog& d) {
                          // The profile list holds three entries.
                          QCOMPARE(test::child<QTreeWidget>(d, u"ListView1"_s)->topLevelItemCount(),
                                   3);
                      }));
        QWidget* list = test::movieList(*m_main);
        activate();
        QVERIFY(opens([&] { QTest::keyClick(list, Qt::Key_D, Qt::ControlModifier); }));
        activate();
        // With Shift added the shortcut must not match, so no dialog appears.
        QVERIFY(!opens(
            [&] { QTest::keyClick(list, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier); }));
    }

    // 20 pixels right of and below the link, unless a place is stored.
    void placement()
    {
        // Expected place: point (20, 20) in the link's coordinates, mapped to the screen.
        const QPoint beside = printLink()->mapToGlobal(QPoint(20, 20));
        QPoint seenAt;
        QVERIFY(opens([&] { test::child<QAction>(*m_main, u"Drucken2"_s)->trigger(); },
                      [&](PrintDialog& d) { seenAt = d.pos(); }));
        QCOMPARE(seenAt, beside);
        // Closing stored the place; move it to see the stored one come back.
        m_env->settings().setText(u"DRPRF_X"_s, u"40"_s);
        m_env->settings().setText(u"DRPRF_Y"_s, u"50"_s);
        QVERIFY(opens([&] { test::child<QAction>(*m_main, u"Drucken2"_s)->trigger(); },
                      [&](PrintDialog& d) { seenAt = d.pos(); }));
        QCOMPARE(seenAt, QPoint(40, 50));
    }

    void preselection_data()
    {
        QTest::addColumn<int>("selectedRows");
        QTest::addColumn<bool>("onlySelected");
        QTest::newRow("one row") << 1 << false;
        QTest::newRow("two rows") << 2 << true;
    }
    void preselection()
    {
        QFETCH(int, selectedRows);
        QFETCH(bool, onlySelected);
        // Row 0 is clicked plainly; for two rows, Ctrl adds row 2 to the selection.
        clickRow(0);
        if (selectedRows > 1)
            clickRow(2, Qt::ControlModifier);
        QVERIFY(opens(
            [&] { test::child<QAction>(*m_main, u"Drucken2"_s)->trigger(); },
            [&](PrintDialog& d) {
                // With more than one row selected, RadioItem1 is checked instead of RadioItem0.
                QCOMPARE(test::child<QRadioButton>(d, u"RadioItem1"_s)->isChecked(), onlySelected);
                QCOMPARE(test::child<QRadioButton>(d, u"RadioItem0"_s)->isChecked(), !onlySelected);
            }));
    }

    // The dialog reads entries by key itself: while it is open the list's shared entry
    // queries are closed.
    void entrySetsClosedWhileOpen()
    {
        store::CatalogStore& store = m_main->store();
        // As other commands leave them: standing on some entry.
        store.haupt().setSql({u"select * from haupt"_s});
        store.sprachen().setSql({u"select * from sprachen"_s});
        store.untertitel().setSql({u"select * from untertitel"_s});
        // All three are opened, so the before list proves there was something for the dialog to
        // close.
        for (store::RecordSet* set : {&store.haupt(), &store.sprachen(), &store.untertitel()})
            set->open();
        const QStringList before = openSets(store);
        // Starts with a marker, so a check that never ran fails the comparison instead of passing
        // with an empty list.
        QStringList during{u"not seen"_s};
        QVERIFY(opens([&] { test::child<QAction>(*m_main, u"Drucken2"_s)->trigger(); },
                      [&](PrintDialog&) { during = openSets(store); }));
        QCOMPARE(before, (QStringList{u"haupt"_s, u"sprachen"_s, u"untertitel"_s}));
        QCOMPARE(during, QStringList{});
    }

    // The whole list printed with a default profile lands in the PDF.
    void printsTheList()
    {
        QTemporaryDir out;
        const QString pdf = out.filePath(u"liste.pdf"_s);
        // The scripted file dialog hands out this path when asked where to save the PDF.
        m_env->dialogs.pdfFiles.enqueue(pdf);
        QVERIFY(opens(
            [&] {
                QTest::mouseClick(printLink(), Qt::LeftButton, {}, printLink()->rect().center());
            },
            [&](PrintDialog& d) {
                auto* list = test::child<QTreeWidget>(d, u"ListView1"_s);
                // value(0) gives null when nothing matches, which the QVERIFY catches.
                QTreeWidgetItem* item =
                    list->findItems(u"Standard Hochformat, S/W"_s, Qt::MatchExactly).value(0);
                QVERIFY(item);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(item).center());
                auto* link = test::child<ui::HoverLink>(d, u"abschliessen"_s);
                // Clicking abschliessen prints; the dialog is still visible afterwards, and the
                // guard in opens closes it.
                QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
                QVERIFY(d.isVisible());
            }));
        // No message box shown means printing reported no error.
        QVERIFY(m_env->boxes.shown.isEmpty());
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(5), QByteArray("%PDF-"));
        // The deeper checks need the external PDF tools and end early when they are not installed.
        if (QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty())
            return;
        QProcess info;
        info.start(u"pdfinfo"_s, {pdf});
        QVERIFY(info.waitForFinished());
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(u"Pages:"_s));
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            return;
        QProcess text;
        text.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        // The list's order on screen, by title.
        const qsizetype alien = printed.indexOf(u"Alien"_s);
        const qsizetype matrix = printed.indexOf(u"Matrix"_s);
        const qsizetype zorro = printed.indexOf(u"Zorro"_s);
        QVERIFY(alien > 0);
        QVERIFY(matrix > alien);
        QVERIFY(zorro > matrix);
    }
};

QTEST_MAIN(TestPrintMenu)
#include "tst_printmenu.moc"
