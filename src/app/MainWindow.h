#pragma once

#include "app/Startup.h"
#include "app/WindowPart.h"
#include "loans/LentSet.h"
#include "store/CatalogStore.h"
#include "store/EntryNumbers.h"

#include <QMainWindow>

class QMenu;
class QScrollArea;

namespace korvel::ui {
struct AppContext;
class QuicklinkPanel;
class TaskBox;
class TaskPanel;
} // namespace korvel::ui

namespace korvel::online {
class LookupService;
}

namespace korvel::app {

class CatalogCommands;
class CollectionCommands;
class DiscCommands;
class EntryCommands;
class LoanCommands;
class MainStatusBar;
class MovieListPart;
class OnlineCommands;
class OutputCommands;

// The main window TForm1: the frame (menu, task panel, movie list, info panel column and
// status bar) and the parts that own the commands. It owns the catalog store, the lent set,
// the used numbers and the start-up state, and wires the parts together.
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
    // The open catalog (the program's, and the tests' way to what was written).
    store::CatalogStore& store() { return m_store; }
    // The lookup every window searches with (tests point it at a local server).
    online::LookupService& lookupService();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildFrame();
    void buildParts();
    void buildTaskPanel();
    void buildMenus();
    void buildListMenu();
    void buildShortcuts();
    void start(const QStringList& arguments);
    void restoreGeometryRow();
    void applyLayoutHeights();
    void shutdown();
    void showAbout();

    ui::AppContext& m_ctx;
    store::CatalogStore m_store;
    loans::LentSet m_lent;
    store::EntryNumbers m_numbers;
    StartupState m_state;
    const WindowPart m_part;
    bool m_filledOnce = false;

    // the frame
    ui::TaskPanel* m_taskPanel = nullptr;
    ui::TaskBox* m_tasks = nullptr;     // XPTask1 "Aufgaben"
    ui::TaskBox* m_favorites = nullptr; // XPTask2 "Favoriten"
    ui::TaskBox* m_info = nullptr;      // XPTask3, the info panel's place
    QScrollArea* m_quicklinks = nullptr;
    ui::QuicklinkPanel* m_quicklinkPanel = nullptr;
    QWidget* m_centre = nullptr;
    QMenu* m_listMenu = nullptr; // PopupMenu1

    // the parts
    MainStatusBar* m_status = nullptr;
    MovieListPart* m_list = nullptr;
    EntryCommands* m_entries = nullptr;
    CatalogCommands* m_catalog = nullptr;
    LoanCommands* m_loans = nullptr;
    DiscCommands* m_disc = nullptr;
    OnlineCommands* m_online = nullptr;
    OutputCommands* m_output = nullptr;
    CollectionCommands* m_collection = nullptr;
};

} // namespace korvel::app
