#pragma once

// The main window's controls as a test reaches them: by the objectName the window gives each
// one, never through the window's members. A control that is missing ends the test with its
// name. Commands are reached as the user reaches them: the menu entry (trigger), the task
// link (clickLink) or the key (QTest::keyClick on the window).

#include "app/ColumnLayout.h"
#include "loans/LentSet.h"

#include <QHash>
#include <QList>
#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QWidget;

namespace korvel::app {
class InfoPanelWidget;
class MovieListModel;
class MovieListView;
class ProxyDialog;
class SearchController;
class ViewSetupDialog;
} // namespace korvel::app
namespace korvel::detail {
class CoverViewer;
class DetailWindow;
} // namespace korvel::detail
namespace korvel::disc {
class DiscInsertedDialog;
}
namespace korvel::entry {
class AddDialog;
class EditDialog;
} // namespace korvel::entry
namespace korvel::loans {
class LendDialog;
class LoanOverviewDialog;
} // namespace korvel::loans
namespace korvel::statistics {
class StatisticsDialog;
}
namespace korvel::store {
class CatalogStore;
}
namespace korvel::ui {
class QuicklinkPanel;
}
namespace korvel::wishlist {
class WishlistDialog;
}

namespace korvel::test {

// The movie list (advlistview1) and the model it shows.
app::MovieListView* movieList(const QWidget& main);
app::MovieListModel* movieModel(const QWidget& main);
// The entry's panel in the right column (InfoPanel).
app::InfoPanelWidget* infoPanel(const QWidget& main);
// The quick search: its box (Edit1) and the column it searches in (ComboBox1).
QLineEdit* searchBox(const QWidget& main);
QComboBox* searchField(const QWidget& main);
// The quicklinks under "Favoriten".
ui::QuicklinkPanel* quicklinkPanel(const QWidget& main);

// The status bar's panels, left to right (StatusPanel0..2).
enum class StatusPanel
{
    EntryCount = 0,
    Connection = 1,
    Credit = 2
};
QLabel* statusPanel(const QWidget& main, StatusPanel panel);
QString statusText(const QWidget& main, StatusPanel panel);
int statusPanelWidth(const QWidget& main, StatusPanel panel);

// The list's pop-up menu (PopupMenu1), the menu bar's "Verleih" (Verleih2), any menu by name.
QMenu* listMenu(const QWidget& main);
QMenu* loanMenu(const QWidget& main);
QMenu* menu(const QWidget& main, const QString& name);
// A menu entry by its objectName.
QAction* action(const QWidget& main, const QString& name);
// Chooses the menu entry as the user does: its menu opens (and readies its entries), closes,
// and the entry is triggered. A disabled entry fails the test: the user cannot choose it.
void trigger(const QWidget& main, const QString& name);
// Presses the key on the window as the user does: the window is made the active one and the
// key goes to the control that has the focus (the window's keys act whichever it is).
void pressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Clicks the hover link with this objectName somewhere under window (a task link).
void clickLink(const QWidget& window, const QString& name);

// The main window's child windows, by their form names.
entry::AddDialog* addDialog(const QWidget& main);                    // TForm2
entry::EditDialog* editDialog(const QWidget& main);                  // TForm3
detail::DetailWindow* detailWindow(const QWidget& main);             // TForm4
loans::LendDialog* lendDialog(const QWidget& main);                  // TForm6
detail::CoverViewer* coverViewer(const QWidget& main);               // TForm9
app::ViewSetupDialog* viewSetupDialog(const QWidget& main);          // TForm14
loans::LoanOverviewDialog* loanOverview(const QWidget& main);        // TForm16
disc::DiscInsertedDialog* discInsertedDialog(const QWidget& main);   // TForm19
wishlist::WishlistDialog* wishlistDialog(const QWidget& main);       // TForm22
statistics::StatisticsDialog* statisticsDialog(const QWidget& main); // StatistikForm
// TForm11, made when "Proxy-Setup" is first chosen
app::ProxyDialog* proxyDialog(const QWidget& main);

// The quick search's timers and type-ahead; the window shows no control for them.
app::SearchController* searchController(const QWidget& main);

// The list's columns after the hidden key column, as the header shows them: caption and
// width.
QList<app::ListColumn> listColumns(const QWidget& main);
// Whether the entry's row is drawn on the lent colour; a key the list does not show fails
// the test.
bool shownAsLent(const QWidget& main, int key);

// The visible number a new entry is offered: the add dialog is opened with Ctrl+N, read and
// closed again (closing it fills the list again). The add dialog must be closed before.
QString proposedNumber(QWidget& main);

// What the catalog holds: the visible numbers in use (ascending, each once) and the loans.
QList<int> storedNumbers(store::CatalogStore& store);
QHash<int, loans::LentSet::Loan> storedLoans(store::CatalogStore& store);

} // namespace korvel::test
