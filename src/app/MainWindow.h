#pragma once

#include "app/ColumnLayout.h"
#include "app/Startup.h"
#include "entry/ListRows.h"
#include "loans/LentSet.h"
#include "store/CatalogLifecycle.h"
#include "store/CatalogStore.h"
#include "store/EntryNumbers.h"

#include <QMainWindow>

#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QScrollArea;
class QMenu;
class QToolButton;

namespace korvel::ui {
struct AppContext;
class HoverLink;
class QuicklinkPanel;
class TaskBox;
class TaskPanel;
} // namespace korvel::ui

namespace korvel::online {
class LookupService;
}

namespace korvel::detail {
class CoverViewer;
class DetailWindow;
} // namespace korvel::detail

namespace korvel::disc {
class DiscInsertedDialog;
class MountWatcher;
} // namespace korvel::disc

namespace korvel::entry {
class AddDialog;
class EditDialog;
} // namespace korvel::entry

namespace korvel::loans {
class LendDialog;
class LoanOverviewDialog;
} // namespace korvel::loans

namespace korvel::wishlist {
class WishlistDialog;
}

namespace korvel::app {

class InfoPanelWidget;
class MovieListModel;
class MovieListView;
class ProxyDialog;
class SearchController;
class ViewSetupDialog;

// The main window TForm1: menu, task panel, movie list, info panel column and status bar.
// It owns the catalog store, the lent set and the start-up state.
class MainWindow : public QMainWindow
{
    Q_OBJECT

  public:
    static inline const QString StartFailedText =
        QStringLiteral("MOVIES.MDB wurde nicht gefunden. Bitte installieren Sie das Programm neu.");
    static constexpr int MinimumHeight = 643;

    MainWindow(ui::AppContext& context, const QStringList& arguments);
    ~MainWindow() override;

    // Set when no catalog could be opened; the program then ends with exit code 1 and
    // saves nothing.
    bool startFailed() const { return m_state.failed; }

    store::CatalogStore& store() { return m_store; }
    loans::LentSet& lentSet() { return m_lent; }
    online::LookupService& lookupService() { return *m_lookup; }
    const StartupState& startupState() const { return m_state; }
    QString coverFolder() const { return m_state.coverFolder; }

    MovieListView* movieList() const { return m_list; }
    MovieListModel* movieModel() const { return m_listModel; }
    store::EntryNumbers& entryNumbers() { return m_numbers; }
    entry::AddDialog* addDialog() const { return m_addDialog; }
    entry::EditDialog* editDialog() const { return m_editDialog; }
    QMenu* listMenu() const { return m_listMenu; }
    QComboBox* searchField() const { return m_searchField; }
    detail::DetailWindow* detailWindow() const { return m_detail; }
    detail::CoverViewer* coverViewer() const { return m_coverViewer; }

    // The list fill: every entry in the order of the list query, the count, the selector.
    void fillList();
    // The main window's commands (menu, task links, keys, list menu).
    void addEntry();
    void deleteEntries();
    void editEntry();
    void updateEntryCount();
    // Label1Click: the detail window for the first selected row.
    void showDetails();
    // "Extras" > "Neuen Cover-Ordner festlegen".
    void relocateCoverFolder();
    void previewCover(const QString& coverFile);
    // The info panel: the selected entry, the refresh after an edit, the empty panel.
    void showSelected();
    void rebuildInfoPanel(int row);
    void clearshortinfo();
    InfoPanelWidget* infoPanel() const { return m_infoPanel; }
    // The catalog file as a whole (menus "&Datei" and "Extras" > "Optionen").
    void createCatalog();
    void switchCatalog();
    void backupCatalog();
    void compactCatalog();
    void upgradeCatalog();
    QLineEdit* searchBox() const { return m_search; }
    // The status bar's three panels, left to right.
    enum class StatusPanel
    {
        EntryCount,
        Connection,
        Credit
    };
    QString statusText(StatusPanel panel) const;
    int statusPanelWidth(StatusPanel panel) const;
    // The list's columns after the key column, with their current widths.
    QList<ListColumn> listColumns() const;
    void setListColumns(const QList<ListColumn>& columns, const QString& keyCaption);

    bool discCheck() const;
    bool extendedActorInfos() const;

    // Disc detection: a disc mounted while "Discwacht" is checked, or found by the drive scan,
    // leads through the disc-inserted dialog into the add dialog.
    QAction* discCheckAction() const { return m_discCheck; }
    disc::DiscInsertedDialog* discInsertedDialog() const { return m_discDialog; }
    disc::MountWatcher* mountWatcher() const { return m_mountWatcher; }
    // The handling of one disc; drive is the mount point.
    void shell1MediaInserted(const QString& drive);
    // Ctrl+Alt+A: every mounted disc holding VIDEO_TS, in mount-table order.
    void driveScan();

    // Quicklinks and the genre list.
    ui::QuicklinkPanel* quicklinkPanel() const { return m_quicklinkPanel; }
    void manageQuicklinks();
    void editGenres();
    // The "Titel" cell of the selected row; empty without a selected row or Titel column.
    QString currentTitle() const;
    // Quick search, type-ahead and the view setup ("Extras" > "Ansicht einrichten").
    SearchController* searchController() const { return m_searchController; }
    ViewSetupDialog* viewSetupDialog() const { return m_viewSetup; }
    void openViewSetup();
    // Loans (menu "Verleih" and the list menu's "Verleih").
    loans::LendDialog* lendDialog() const { return m_lendDialog; }
    loans::LoanOverviewDialog* loanOverview() const { return m_loanOverview; }
    QMenu* loanMenu() const { return m_loanMenu; }
    // The exports ("Export" menu, list menu): the list's rows and selection in list order.
    void exportHtml();
    void exportSpreadsheet();
    // "Datei" > "Importieren...": a collection of another catalog program into this catalog.
    void importCollection();
    // The print dialog ("Drucken" link, list menu, Ctrl+D), beside the task link.
    void openPrintDialog();
    // "Extras" > "Optionen" > "MovieDB" > "Proxy-Setup", and "?" > "Updates".
    void openProxySetup();
    ProxyDialog* proxyDialog();
    void checkForUpdates();
    // "Wunschliste" > "Meine DVD Wunschliste".
    wishlist::WishlistDialog* wishlistDialog() const { return m_wishlist; }
    void openWishlist();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    entry::ListRows listRows() const;
    void buildFrame();
    void buildMenus();
    void buildTaskPanel();
    void restoreGeometryRow();
    void applyLayoutHeights();
    void shutdown();
    void buildShortcuts();
    void command(const std::function<void()>& fn);
    void toggleSearchFocus();
    void openAddress(const QString& address);
    void showAbout();
    void buildListMenu();
    void prepareListMenu();
    void sortByColumn(int column);
    void addDialogClosed();
    // The views follow what the catalog announces.
    void followCatalog();
    void entriesChanged(const QList<int>& keys);
    void loansChanged(const QList<int>& keys);
    void showMessage(const store::CatalogLifecycle::Message& message);
    QLabel* status(StatusPanel panel) const { return m_status[int(panel)]; }
    void buildSearchAndViewSetup();
    void warnIfReadOnly();
    void buildLoans();
    void prepareLoanMenu();
    void openLendDialog();
    void lendSelected();
    void returnSelected();
    void openLoanOverview();
    QList<int> selectedKeys() const;
    void buildDetailWindow();
    void detailClosed(bool edit);
    void buildWishlist();
    void buildDiscDetection();
    void DVDCheck1Click();
    bool discBlockingWindowShowing() const;
    void lookUpDiscTitle(const QString& title);

    ui::AppContext& m_ctx;
    store::CatalogStore m_store;
    loans::LentSet m_lent;
    StartupState m_state;
    store::EntryNumbers m_numbers;
    std::unique_ptr<online::LookupService> m_lookup;
    std::optional<int> m_lastShownKey; // the entry the info panel shows
    bool m_selectionGuard = false;
    bool m_filledOnce = false;
    bool m_ending = false; // the main window is closing: the program ends
    // "Datei nach Export im Browser öffnen" of the HTML export, kept while the program runs.
    bool m_htmlExportOpensBrowser = false;
    QList<int> m_columnWidths;

    ui::TaskPanel* m_taskPanel = nullptr;
    ui::TaskBox* m_tasks = nullptr;       // XPTask1 "Aufgaben"
    ui::HoverLink* m_printLink = nullptr; // XPHoverLabel4 "Drucken"
    ui::TaskBox* m_favorites = nullptr;   // XPTask2 "Favoriten"
    ui::TaskBox* m_info = nullptr;        // XPTask3, the info panel's place
    InfoPanelWidget* m_infoPanel = nullptr;
    QScrollArea* m_quicklinks = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_clearSearch = nullptr;
    QComboBox* m_searchField = nullptr;
    MovieListView* m_list = nullptr;
    MovieListModel* m_listModel = nullptr;
    QMenu* m_listMenu = nullptr;
    // the list menu's entries whose enabling follows the selection
    struct ListMenuEntries
    {
        QAction* edit = nullptr;     // Bearbeiten2
        QAction* remove = nullptr;   // Entfernen2
        QAction* print = nullptr;    // Drucken2
        QAction* detail = nullptr;   // Detailansicht1
        QMenu* loans = nullptr;      // Verleih1
        QAction* lend = nullptr;     // Verleihen1
        QAction* giveBack = nullptr; // Retourniert1
    } m_listEntries;
    QMenu* m_loanMenu = nullptr;       // Verleih2
    QAction* m_lendAction = nullptr;   // Verleihen2
    QAction* m_returnAction = nullptr; // Retourniert2
    loans::LendDialog* m_lendDialog = nullptr;
    loans::LoanOverviewDialog* m_loanOverview = nullptr;
    entry::AddDialog* m_addDialog = nullptr;
    entry::EditDialog* m_editDialog = nullptr;
    QLabel* m_status[3] = {};
    QAction* m_discCheck = nullptr;
    QAction* m_extActorInfos = nullptr;
    ui::QuicklinkPanel* m_quicklinkPanel = nullptr;
    SearchController* m_searchController = nullptr;
    ViewSetupDialog* m_viewSetup = nullptr;
    detail::CoverViewer* m_coverViewer = nullptr;
    detail::DetailWindow* m_detail = nullptr;
    ProxyDialog* m_proxyDialog = nullptr;
    bool m_checkingUpdates = false;
    QEventLoop* m_updateWait = nullptr; // while the update check waits; closing ends it
    wishlist::WishlistDialog* m_wishlist = nullptr;
    disc::DiscInsertedDialog* m_discDialog = nullptr;
    disc::MountWatcher* m_mountWatcher = nullptr;
};

} // namespace korvel::app
