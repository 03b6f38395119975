/*
 * Finds the main window's controls and child windows for tests by objectName through child<T>,
 * which ends the run and names any that is missing. Names that the child windows reuse are looked
 * up only under the central widget, which centre() finds; everything else is searched in the whole
 * tree under the window. Commands take the user's routes: trigger opens and closes the entry's
 * menu before triggering it, and pressKey activates the window first. Checks that can fail inside
 * a test record the failure with QTest::qFail and return an empty or false value, so the caller
 * goes on.
 */
#include "support/MainWindowControls.h"

#include "app/InfoPanelWidget.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/ProxyDialog.h"
#include "app/SearchController.h"
#include "app/ViewSetupDialog.h"
#include "detail/CoverViewer.h"
#include "detail/DetailWindow.h"
#include "disc/DiscInsertedDialog.h"
#include "entry/AddDialog.h"
#include "entry/EditDialog.h"
#include "entry/EntryForm.h"
#include "loans/LendDialog.h"
#include "loans/LoanOverviewDialog.h"
#include "statistics/StatisticsDialog.h"
#include "store/CatalogStore.h"
#include "store/RecordSet.h"
#include "support/ScriptedDialogs.h"
#include "ui/QuicklinkPanel.h"
#include "ui/TaskPanel.h"
#include "wishlist/WishlistDialog.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTest>

namespace korvel::test {

namespace {
// The window's own area (task panel, list, info panel): its child windows have controls of
// the same names (Edit1, XPTask1).
const QWidget& centre(const QWidget& main)
{
    // Anything but a QMainWindow with a central widget stops the run, because every lookup through
    // centre() depends on it.
    const auto* window = qobject_cast<const QMainWindow*>(&main);
    if (!window || !window->centralWidget())
        qFatal("%s is no main window with a central widget", qPrintable(main.objectName()));
    return *window->centralWidget();
}
} // namespace

app::MovieListView* movieList(const QWidget& main)
{
    return child<app::MovieListView>(main, QStringLiteral("advlistview1"));
}

app::MovieListModel* movieModel(const QWidget& main)
{
    // qobject_cast yields null for any other model class, including a proxy model placed between
    // list and model, and that ends the run.
    auto* model = qobject_cast<app::MovieListModel*>(movieList(main)->model());
    if (!model)
        qFatal("the movie list of %s shows no movie list model", qPrintable(main.objectName()));
    return model;
}

app::InfoPanelWidget* infoPanel(const QWidget& main)
{
    return child<app::InfoPanelWidget>(centre(main), QStringLiteral("InfoPanel"));
}

QLineEdit* searchBox(const QWidget& main)
{
    return child<QLineEdit>(centre(main), QStringLiteral("Edit1"));
}

QComboBox* searchField(const QWidget& main)
{
    return child<QComboBox>(centre(main), QStringLiteral("ComboBox1"));
}

ui::QuicklinkPanel* quicklinkPanel(const QWidget& main)
{
    // Two steps: first the container named favoriten under the central area, then the quicklinks0
    // panel inside it.
    return child<ui::QuicklinkPanel>(*child<QWidget>(centre(main), QStringLiteral("favoriten")),
                                     QStringLiteral("quicklinks0"));
}

QLabel* statusPanel(const QWidget& main, StatusPanel panel)
{
    // The enum value becomes the name's suffix, e.g. StatusPanel::Credit (2) looks up
    // StatusPanel2.
    return child<QLabel>(main, QStringLiteral("StatusPanel%1").arg(int(panel)));
}

QString statusText(const QWidget& main, StatusPanel panel)
{
    return statusPanel(main, panel)->text();
}

int statusPanelWidth(const QWidget& main, StatusPanel panel)
{
    return statusPanel(main, panel)->width();
}

QMenu* listMenu(const QWidget& main)
{
    return menu(main, QStringLiteral("PopupMenu1"));
}

QMenu* loanMenu(const QWidget& main)
{
    return menu(main, QStringLiteral("Verleih2"));
}

QMenu* menu(const QWidget& main, const QString& name)
{
    return child<QMenu>(main, name);
}

QAction* action(const QWidget& main, const QString& name)
{
    return child<QAction>(main, name);
}

void trigger(const QWidget& main, const QString& name)
{
    QAction* entry = action(main, name);
    // the menu readies its entries when it opens; choosing one closes it first
    if (auto* owner = qobject_cast<QMenu*>(entry->parent())) {
        owner->popup(main.mapToGlobal(QPoint(10, 10)));
        owner->hide();
    }
    // Checked after the menu has opened, so the enabled state is the one the menu set for itself.
    if (!entry->isEnabled()) {
        QTest::qFail(qPrintable(QStringLiteral("menu entry %1 is disabled").arg(name)), __FILE__,
                     __LINE__);
        // qFail only records the failure; returning keeps the disabled entry from being triggered
        // anyway.
        return;
    }
    entry->trigger();
}

void pressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    window.activateWindow();
    // If the window cannot be activated, the failure is recorded and no key is sent.
    if (!QTest::qWaitForWindowActive(&window)) {
        QTest::qFail("the window could not be made the active one", __FILE__, __LINE__);
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    // With no focus widget, or one that belongs to another window, the key goes to the window
    // itself.
    QTest::keyClick(focus && window.isAncestorOf(focus) ? focus : &window, key, modifiers);
}

void clickLink(const QWidget& window, const QString& name)
{
    QTest::mouseClick(child<ui::HoverLink>(window, name), Qt::LeftButton, {}, QPoint(3, 3));
}

// Child windows are looked up under the whole window rather than centre(); one that does not exist
// yet ends the run.
entry::AddDialog* addDialog(const QWidget& main)
{
    return child<entry::AddDialog>(main, QStringLiteral("TForm2"));
}

entry::EditDialog* editDialog(const QWidget& main)
{
    return child<entry::EditDialog>(main, QStringLiteral("TForm3"));
}

detail::DetailWindow* detailWindow(const QWidget& main)
{
    return child<detail::DetailWindow>(main, QStringLiteral("TForm4"));
}

loans::LendDialog* lendDialog(const QWidget& main)
{
    return child<loans::LendDialog>(main, QStringLiteral("TForm6"));
}

detail::CoverViewer* coverViewer(const QWidget& main)
{
    return child<detail::CoverViewer>(main, QStringLiteral("TForm9"));
}

app::ViewSetupDialog* viewSetupDialog(const QWidget& main)
{
    return child<app::ViewSetupDialog>(main, QStringLiteral("TForm14"));
}

loans::LoanOverviewDialog* loanOverview(const QWidget& main)
{
    return child<loans::LoanOverviewDialog>(main, QStringLiteral("TForm16"));
}

disc::DiscInsertedDialog* discInsertedDialog(const QWidget& main)
{
    return child<disc::DiscInsertedDialog>(main, QStringLiteral("TForm19"));
}

wishlist::WishlistDialog* wishlistDialog(const QWidget& main)
{
    return child<wishlist::WishlistDialog>(main, QStringLiteral("TForm22"));
}

statistics::StatisticsDialog* statisticsDialog(const QWidget& main)
{
    return child<statistics::StatisticsDialog>(main, QStringLiteral("StatistikForm"));
}

app::ProxyDialog* proxyDialog(const QWidget& main)
{
    return child<app::ProxyDialog>(main, QStringLiteral("TForm11"));
}

app::SearchController* searchController(const QWidget& main)
{
    // Found by type alone: the first SearchController under the window is taken, whatever its
    // name.
    auto* controller = main.findChild<app::SearchController*>();
    if (!controller)
        qFatal("%s has no quick search", qPrintable(main.objectName()));
    return controller;
}

QList<app::ListColumn> listColumns(const QWidget& main)
{
    const app::MovieListView* list = movieList(main);
    const QHeaderView* header = list->header();
    const QAbstractItemModel* model = list->model();
    QList<app::ListColumn> columns;
    // Section 0, the hidden key column, is skipped. The caption comes from the model and the width
    // from the header, so a resized section reports its current size.
    for (int section = 1; section < model->columnCount(); ++section)
        columns.append(
            {model->headerData(section, Qt::Horizontal).toString(), header->sectionSize(section)});
    return columns;
}

bool shownAsLent(const QWidget& main, int key)
{
    const app::MovieListModel* model = movieModel(main);
    // A negative row means the list does not show the key; that fails the test and answers false.
    const int row = model->rowOfKey(key);
    if (row < 0) {
        QTest::qFail(qPrintable(QStringLiteral("entry %1 is not in the list").arg(key)), __FILE__,
                     __LINE__);
        return false;
    }
    // Only column 1's background is compared, and it must match exactly. A row with no brush reads
    // as the default brush's black and so counts as not lent.
    return model->data(model->index(row, 1), Qt::BackgroundRole).value<QBrush>().color() ==
           QColor(196, 200, 225);
}

QString proposedNumber(QWidget& main)
{
    entry::AddDialog* add = addDialog(main);
    // An add dialog that is already open would make the visibility check below prove nothing about
    // Ctrl+N.
    if (add->isVisible())
        qFatal("the add dialog is open already");
    pressKey(main, Qt::Key_N, Qt::ControlModifier);
    if (!add->isVisible()) {
        QTest::qFail("Ctrl+N opened no add dialog", __FILE__, __LINE__);
        return {};
    }
    const QString number = add->form()->number()->text();
    add->close();
    return number;
}

QList<int> storedNumbers(store::CatalogStore& store)
{
    store::BorrowedQuery q(
        store.haupt(),
        {QStringLiteral("select distinct visiblenr from haupt where visiblenr is not null "
                        "order by visiblenr")});
    QList<int> numbers;
    // first() positions the query before the loop. Rows arrive in ascending order with each number
    // once, because of the distinct and order by above.
    for (q->first(); !q->atEnd(); q->next())
        numbers << q->value(QStringLiteral("visiblenr")).toInt();
    return numbers;
}

QHash<int, loans::LentSet::Loan> storedLoans(store::CatalogStore& store)
{
    // A fresh LentSet is reloaded from the store, so the result shows what is stored, not what the
    // window holds.
    loans::LentSet loans;
    loans.reload(store);
    return loans.loans();
}

} // namespace korvel::test
