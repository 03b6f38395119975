#pragma once

// A main window over a small catalog with the loan columns shown, driven as the user does:
// clicks on list rows, menu entries chosen with the mouse, links clicked.

#include "app/InfoPanelWidget.h"
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/Program.h"
#include "common/Settings.h"
#include "loans/LendDialog.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"
#include "ui/TaskPanel.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <sqlite3.h>

namespace korvel::test {

class LoanFixture
{
  public:
    // Titles in list order; the entry key and the visible number are the row + 1. Fargo (6)
    // is lent to Eva.
    static inline const QStringList Titles{QStringLiteral("Alien"),      QStringLiteral("Brazil"),
                                           QStringLiteral("Casablanca"), QStringLiteral("Dune"),
                                           QStringLiteral("Eraserhead"), QStringLiteral("Fargo")};
    static inline const QString AllLoanColumns =
        QStringLiteral("Titel,Verliehen,Verliehen an,Verleihdatum,Verleihkommentar,Nummer,");

    explicit LoanFixture(const QString& columns = AllLoanColumns)
    {
        env.clearSettings();
        env.context.today = [] { return QDate(2004, 3, 7); };
        env.settings().setText(korvel::Settings::AnsichtSort, columns);
        catalog = env.makeCatalog();
        for (int n = 1; n <= 5; ++n)
            TestEnvironment::addEntry(catalog,
                                      {{QStringLiteral("nummer"), n},
                                       {QStringLiteral("visiblenr"), n},
                                       {QStringLiteral("titel"), Titles[n - 1]},
                                       {QStringLiteral("verliehen"), QStringLiteral("Nein")}});
        TestEnvironment::addEntry(
            catalog, {{QStringLiteral("nummer"), 6},
                      {QStringLiteral("visiblenr"), 6},
                      {QStringLiteral("titel"), QStringLiteral("Fargo")},
                      {QStringLiteral("verliehen"), QStringLiteral("Ja")},
                      {QStringLiteral("verliehen_an"), QStringLiteral("Eva")},
                      {QStringLiteral("verliehen_datum"), QStringLiteral("01.02.2004")},
                      {QStringLiteral("verliehen_kommentar"), QStringLiteral("bis Ostern")}});
    }

    void start()
    {
        main = app::startMainWindow(env.context, {});
        main->show();
        main->move(100, 80);
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
    }

    // Clicks the rows as the user does: the first one plainly, the others with Ctrl held.
    void selectRows(const QList<int>& rows)
    {
        app::MovieListView* list = test::movieList(*main);
        list->clearSelection();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QRect r = list->visualRect(test::movieModel(*main)->index(rows[i], 1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton,
                              i == 0 ? Qt::NoModifier : Qt::ControlModifier, r.center());
        }
    }

    // Opens the menu and reads whether the entry is enabled; the menu is closed again.
    static bool enabledIn(QMenu* menu, const QString& name)
    {
        menu->popup(QPoint(10, 10));
        const bool enabled = child<QAction>(*menu, name)->isEnabled();
        menu->hide();
        return enabled;
    }
    // Opens the menu and clicks the entry.
    static void choose(QMenu* menu, const QString& name)
    {
        menu->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QAction* a = child<QAction>(*menu, name);
        QVERIFY2(a->isEnabled(), qPrintable(name));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    }
    // The list's pop-up menu as a right click on the list opens it, its "Verleih" submenu
    // opened as well.
    QMenu* openListMenu()
    {
        QMetaObject::invokeMethod(test::movieList(*main), "customContextMenuRequested",
                                  Q_ARG(QPoint, QPoint(5, 5)));
        QMenu* loans = child<QMenu>(*test::listMenu(*main), QStringLiteral("Verleih1"));
        if (loans->isEnabled())
            loans->popup(QPoint(40, 40));
        return loans;
    }
    void closeListMenu()
    {
        child<QMenu>(*test::listMenu(*main), QStringLiteral("Verleih1"))->hide();
        test::listMenu(*main)->hide();
    }

    static void clickLink(QWidget& window, const QString& name)
    {
        QTest::mouseClick(child<ui::HoverLink>(window, name), Qt::LeftButton, {}, QPoint(3, 3));
    }

    // Lends the rows to the borrower through the menu and the lend dialog.
    void lend(const QList<int>& rows, const QString& borrower)
    {
        selectRows(rows);
        choose(test::loanMenu(*main), QStringLiteral("Verleihen2"));
        QTest::keyClicks(child<QLineEdit>(*test::lendDialog(*main), QStringLiteral("Edit2")),
                         borrower);
        clickLink(*test::lendDialog(*main), QStringLiteral("XPHoverLabel2"));
        QVERIFY(!test::lendDialog(*main)->isVisible());
    }

    // verliehen, verliehen_an, verliehen_datum, verliehen_kommentar as stored
    QStringList stored(int key)
    {
        store::BorrowedQuery q(main->store().haupt(),
                               {QStringLiteral("select *from haupt where nummer = :n")},
                               {{QStringLiteral("n"), key}});
        return {q->text(QStringLiteral("verliehen")), q->text(QStringLiteral("verliehen_an")),
                q->text(QStringLiteral("verliehen_datum")),
                q->text(QStringLiteral("verliehen_kommentar"))};
    }
    // The row's cells under the given captions, as the list shows them.
    QStringList cells(int row, const QStringList& captions) const
    {
        QStringList out;
        for (const QString& c : captions)
            out << test::movieModel(*main)->cell(row, test::movieModel(*main)->getfieldpos(c));
        return out;
    }
    QColor background(int row) const
    {
        return test::movieModel(*main)
            ->data(test::movieModel(*main)->index(row, 1), Qt::BackgroundRole)
            .value<QBrush>()
            .color();
    }
    static QColor lentColour() { return QColor(196, 200, 225); }

    // The engine refuses to change entry 3, as a full disc or a lock would make it.
    void failOnEntryThree()
    {
        QCOMPARE(sqlite3_exec(main->store().database().handle(),
                              "create trigger fail_three before update on haupt when "
                              "new.nummer = 3 begin select raise(abort, 'Eintrag 3 gesperrt'); end",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
    }

    QLabel* label(const char* name) const
    {
        return child<QLabel>(*test::infoPanel(*main), QString::fromLatin1(name));
    }

    TestEnvironment env;
    QString catalog;
    std::unique_ptr<app::MainWindow> main;
};

} // namespace korvel::test
