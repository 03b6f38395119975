#pragma once

#include "app/ColumnLayout.h"
#include "app/WindowPart.h"
#include "entry/ListRows.h"

#include <QObject>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace korvel::ui {
class TaskBox;
class TaskSection;
} // namespace korvel::ui

namespace korvel::app {

class InfoPanelWidget;
class MainStatusBar;
class MovieListModel;
class MovieListView;
class SearchController;
class ViewSetupDialog;

// The movie list with its info panel, quick search and view setup. It follows what the
// catalog announces: another catalog fills it afresh, added, changed and deleted entries and
// loans change their rows and the panel of the entry shown.
class MovieListPart : public QObject
{
    Q_OBJECT

  public:
    // Up to this many changed entries have their rows re-read one by one.
    static constexpr int kRowsRebuiltOneByOne = 1000;

    // The list goes into listPlace, the info panel into infoBox, the search controls into
    // searchSection.
    MovieListPart(const WindowPart& part, MainStatusBar& status, QVBoxLayout* listPlace,
                  ui::TaskBox* infoBox, ui::TaskSection* searchSection);

    MovieListView* view() const { return m_list; }
    MovieListModel* model() const { return m_model; }
    InfoPanelWidget* infoPanel() const { return m_infoPanel; }

    // What the entry dialogs are doing decides how a change reaches the list: the add
    // dialog's own entries join when it closes, the edit dialog's save shows the panel's
    // after-save twin.
    void setEntryDialogs(std::function<bool()> addDialogSaving,
                         std::function<bool()> editDialogOpen);

    // The list fill: every entry in the order of the list query, the count, the selector.
    void fillList();
    // The list shows every entry again: the search box is emptied and the list filled.
    void refill();
    void updateEntryCount();
    void sortByColumn(int column);
    // The info panel: the selected entry, the refresh after an edit, the empty panel.
    void showSelected();
    void showEntry(int key);
    void rebuildInfoPanel(int key);
    void clearshortinfo();
    void collapseLoanBox();

    // The selected entries' keys in list order; the list's rows as plain values.
    QList<int> selectedKeys() const;
    entry::ListRows listRows() const;
    // The "Titel" and "Nummer" cells of the first selected row; empty without one.
    QString selectedCell(const QString& caption) const;
    // The list's columns after the key column, with their current widths.
    QList<ListColumn> listColumns() const;
    void setListColumns(const QList<ListColumn>& columns, const QString& keyCaption);

    // Ctrl+S: between the list and the search box.
    void toggleSearchFocus();
    // "Extras" > "Ansicht einrichten".
    void openViewSetup();

    // The window is going: selection changes no longer reach the panel.
    void stopReacting();

  signals:
    // The list asks for the detail window (Enter, double click, the panel's link) or, on an
    // empty list, for the add dialog; Delete asks for the delete command.
    void detailsRequested();
    void addRequested();
    void deleteRequested();
    void contextMenuRequested(const QPoint& globalPos);

  private:
    void buildSearch(ui::TaskSection* section);
    void followCatalog();
    void entriesChanged(const QList<int>& keys);
    void loansChanged(const QList<int>& keys);

    const WindowPart& m_w;
    MainStatusBar& m_status;
    MovieListView* m_list = nullptr;
    MovieListModel* m_model = nullptr;
    InfoPanelWidget* m_infoPanel = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_clearSearch = nullptr;
    QComboBox* m_searchField = nullptr;
    SearchController* m_searchController = nullptr;
    ViewSetupDialog* m_viewSetup = nullptr;
    QList<int> m_columnWidths;
    std::optional<int> m_lastShownKey; // the entry the info panel shows
    bool m_selectionGuard = false;
    std::function<bool()> m_addDialogSaving = [] { return false; };
    std::function<bool()> m_editDialogOpen = [] { return false; };
};

} // namespace korvel::app
