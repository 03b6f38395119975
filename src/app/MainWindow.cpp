/*
 * Builds the main window's three-column frame, creates the command parts, opens the catalog at
 * start and saves the window's state at close. The constructor runs the build steps in a fixed
 * order: frame, parts, task panel, menus, list menu, shortcuts, then start. The parts reach the
 * shared store, lent set, used numbers and start-up state through m_part, and their work runs
 * through m_part.command. Resizes and catalog switches go through applyLayoutHeights, which sets
 * the column boxes' heights from the window height. On close the entry part may refuse first;
 * after that, shutdown saves the geometry row and the settings and releases the catalog.
 */
#include "app/MainWindow.h"

#include "app/JetCatalogOpening.h"

#include "app/CatalogCommands.h"
#include "app/CollectionCommands.h"
#include "app/DiscCommands.h"
#include "app/EntryCommands.h"
#include "app/InfoPanelWidget.h"
#include "app/ListMenu.h"
#include "app/LoanCommands.h"
#include "app/MainStatusBar.h"
#include "app/MovieListModel.h"
#include "app/MovieListPart.h"
#include "app/MovieListView.h"
#include "app/OnlineCommands.h"
#include "app/OutputCommands.h"
#include "store/WindowGeometry.h"
#include "ui/AppContext.h"
#include "ui/Desktop.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "ui/QuicklinkPanel.h"
#include "ui/TaskPanel.h"
#include "ui/WindowShortcuts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace korvel::app {

namespace {
// The parts of the window's height that the left and right columns do not give to their
// growing boxes (menu, status bar, the fixed boxes above and below).
constexpr int kFavoritesSpare = 426;
constexpr int kInfoColumnSpare = 107;
constexpr int kQuicklinksSpare = 466;
constexpr int kDescriptionSpare = 529;
constexpr int kDescriptionLine = 14; // the description box shows whole lines
// The help menu's targets; buildMenus turns each into a command that opens it through the desktop
// service.
const QString kHomepage = QStringLiteral("https://dvdkorvel.quarndesk.de/");
const QString kForum = QStringLiteral("https://dvdkorvel.quarndesk.de/forum/");
const QString kContact = QStringLiteral("mailto:kontakt@quarndesk.de?subject=DVD%20Korvel");
const QString kDistributor = QStringLiteral("https://dvdkorvel.quarndesk.de/bezugsquellen/");
} // namespace

// m_part is built from references to m_store, m_lent, m_numbers and m_state, which the header
// declares before it, so those members already exist when m_part is made.
MainWindow::MainWindow(ui::AppContext& context, const QStringList& arguments)
    : m_ctx(context), m_part{context, m_store, m_lent, m_numbers, m_state, this}
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("DVD Korvel"));
    setFont(ui::programFont());
    // before any view subscribes: the views read the lent set up to date
    m_lent.follow(m_store, [this](const std::function<void()>& fn) { m_part.command(fn); });
    // The build steps depend on one another: buildParts uses m_taskPanel, m_centre and m_info from
    // buildFrame, and the menus, the list menu and the shortcuts call into the parts.
    buildFrame();
    buildParts();
    buildTaskPanel();
    buildMenus();
    buildListMenu();
    buildShortcuts();
    // This is only the starting size; start may replace it with the catalog's stored geometry row.
    resize(988, 634);
    // Start runs last because it hands the list query, disc check and lookup service to parts that
    // must already exist.
    start(arguments);
}

MainWindow::~MainWindow()
{
    // The parts go first, last made first: their slots touch the list, the panel and the
    // catalog, and the frame's teardown (the list loses its focus and its selection as it
    // goes) must not reach them once the catalog, a member, has gone.
    const auto drop = [](auto*& part) {
        delete part;
        part = nullptr;
    };
    drop(m_collection);
    drop(m_output);
    drop(m_online);
    drop(m_disc);
    drop(m_loans);
    drop(m_catalog);
    drop(m_entries);
    drop(m_list);
    // Once the parts are deleted, every child's connections to this window are cut, so signals the
    // frame's widgets emit during their own teardown do not reach the window's lambdas.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

online::LookupService& MainWindow::lookupService()
{
    // The online part is made in buildParts and reset to null only in the destructor; between
    // those two points the dereference has an object behind it.
    return *m_online->lookupService();
}

// Three columns: a fixed 185-pixel task panel, a centre that takes the spare width (stretch 1),
// and a fixed 259-pixel right column with the Details box above a stretch. Here the centre gets
// only its 17-pixel top spacer; buildParts puts the list and the bottom spacer under it.
void MainWindow::buildFrame()
{
    auto* central = new QWidget(this);
    auto* frame = new QHBoxLayout(central);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);

    m_taskPanel = new ui::TaskPanel(central);
    m_taskPanel->setFixedWidth(185);
    frame->addWidget(m_taskPanel);

    m_centre = new QWidget(central);
    auto* centreLayout = new QVBoxLayout(m_centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->setSpacing(0);
    auto* top = new QWidget(m_centre);
    top->setFixedHeight(17);
    centreLayout->addWidget(top);
    frame->addWidget(m_centre, 1);

    auto* right = new QWidget(central);
    right->setFixedWidth(259);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(8, 12, 12, 12);
    m_info = new ui::TaskBox(QStringLiteral("XPTask3"), QStringLiteral("Details"), right);
    rightLayout->addWidget(m_info);
    rightLayout->addStretch(1);
    frame->addWidget(right);
    setCentralWidget(central);
    // resizeEvent applies this minimum again when the window is made smaller.
    setMinimumHeight(MinimumHeight);
    m_status = new MainStatusBar(this);
}

// The parts, in the order they subscribe to the catalog's announcements: the list fills and
// registers the used numbers before the entry dialogs propose from them.
void MainWindow::buildParts()
{
    // The sections of the Aufgaben box are passed on: the list part fills the search section, and
    // the entry and output parts add their links to the DVD section.
    m_tasks = m_taskPanel->addBox(QStringLiteral("XPTask1"), QStringLiteral("Aufgaben"));
    m_tasks->setFixedSize(161, 296);
    ui::TaskSection* dvd = m_tasks->addSection(QStringLiteral("DVD"));
    ui::TaskSection* search = m_tasks->addSection(QStringLiteral("Suchkriterien"));

    // The cast depends on buildFrame having given m_centre a QVBoxLayout.
    auto* centreLayout = static_cast<QVBoxLayout*>(m_centre->layout());
    m_list = new MovieListPart(m_part, *m_status, centreLayout, m_info, search);
    auto* bottom = new QWidget(m_centre);
    bottom->setFixedHeight(17);
    centreLayout->addWidget(bottom);

    m_entries = new EntryCommands(m_part, *m_list);
    m_catalog = new CatalogCommands(m_part);
    m_loans = new LoanCommands(m_part, *m_list);
    // The disc part takes the entry part's add dialog, so m_entries has to be created first.
    m_disc = new DiscCommands(m_part, *m_entries->addDialog());
    m_online = new OnlineCommands(m_part);
    m_output = new OutputCommands(m_part, *m_list);
    m_collection = new CollectionCommands(m_part);
    // A details request from the collection part runs as a command on the entry part.
    connect(m_collection, &CollectionCommands::detailsRequested, this,
            [this](int key) { m_part.command([this, key] { m_entries->showDetailsFor(key); }); });

    m_entries->addLinks(dvd);
    m_output->addPrintLink(dvd);
    // After a switch, the new catalog's geometry row sets the window's place and size, and then
    // the box heights are worked out again for that size.
    connect(m_catalog, &CatalogCommands::switched, this, [this] {
        restoreGeometryRow();
        applyLayoutHeights();
    });
    // A current row of -1 means no selection. The actions are found by the object names that
    // buildListMenu gives them, so those names have to match for findChild to find them.
    connect(m_list, &MovieListPart::contextMenuRequested, this, [this](const QPoint& at) {
        const int row = m_list->view()->currentRow();
        const ListMenuState state =
            ListMenuState::forSelection(row >= 0, m_loans->currentRowLent());
        for (const auto& [name, enabled] :
             {std::pair{"Bearbeiten2", state.edit}, std::pair{"Entfernen2", state.remove},
              std::pair{"Detailansicht1", state.details}, std::pair{"Verleihen1", state.lend},
              std::pair{"Retourniert1", state.giveBack}})
            m_listMenu->findChild<QAction*>(QString::fromLatin1(name))->setEnabled(enabled);
        m_listMenu->findChild<QMenu*>(QStringLiteral("Verleih1"))->setEnabled(state.loans);
        m_listMenu->popup(at);
    });
}

void MainWindow::buildTaskPanel()
{
    m_favorites = m_taskPanel->addBox(QStringLiteral("XPTask2"), QStringLiteral("Favoriten"));
    m_favorites->setFixedWidth(161);
    // This area has no scroll bars. applyLayoutHeights sets its height from the window height.
    m_quicklinks = new QScrollArea(m_favorites);
    m_quicklinks->setObjectName(QStringLiteral("favoriten"));
    m_quicklinks->setFrameShape(QFrame::NoFrame);
    m_quicklinks->setWidgetResizable(true);
    m_quicklinks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_quicklinks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The title callback returns an empty string once the destructor has set m_list to null.
    m_quicklinkPanel = new ui::QuicklinkPanel(
        m_ctx, m_store, 0,
        [this] { return m_list ? m_list->selectedCell(QStringLiteral("Titel")) : QString(); }, true,
        m_quicklinks);
    m_quicklinks->setWidget(m_quicklinkPanel);
    m_favorites->addWidget(m_quicklinks, 1);
    m_taskPanel->addStretch();
}

void MainWindow::buildMenus()
{
    // Each call gives back a separate command that opens its own address.
    const auto open = [this](const QString& address) {
        return [this, address] { m_ctx.desktop->openUrl(QUrl(address)); };
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Datei"));
    m_catalog->addFileEntries(file);
    m_collection->addImportEntry(file);
    file->addSeparator();
    // Quitting goes through close(), so closeEvent still lets the entry part refuse.
    m_part.addCommand(file, "Programmbeenden1", QStringLiteral("Programm beenden"),
                      [this] { close(); });

    QMenu* movies = menuBar()->addMenu(QStringLiteral("Movies"));
    m_entries->addMenuEntries(movies);
    // Some parts add their own top-level menus, so the order of the calls here decides the order
    // in the menu bar.
    m_loans->addMenu(menuBar());

    QMenu* favorites = menuBar()->addMenu(QStringLiteral("Favoriten"));
    m_part.addCommand(favorites, "Quicklinksverwalten1", QStringLiteral("Quicklinks verwalten"),
                      [this] { m_entries->manageQuicklinks(); });
    m_collection->addWishlistMenu(menuBar());
    m_output->addExportMenu(menuBar());

    QMenu* extras = menuBar()->addMenu(QStringLiteral("Extras"));
    m_part.addCommand(extras, "Ansichteinrichten1", QStringLiteral("Ansicht einrichten"),
                      [this] { m_list->openViewSetup(); });
    m_part.addCommand(extras, "NeuenCoverOrdnerfestlegen1",
                      QStringLiteral("Neuen Cover-Ordner festlegen"),
                      [this] { m_entries->relocateCoverFolder(); });
    m_collection->addStatisticsEntry(extras);
    QMenu* options = extras->addMenu(QStringLiteral("Optionen"));
    m_disc->addOptionEntry(options);
    QMenu* defaults = options->addMenu(QStringLiteral("Vorgaben"));
    m_part.addCommand(defaults, "Genres1", QStringLiteral("Genres"),
                      [this] { m_entries->editGenres(); });
    m_online->addMovieDbEntries(options->addMenu(QStringLiteral("MovieDB")));
    m_catalog->addOptionEntries(options);

    QMenu* help = menuBar()->addMenu(QStringLiteral("?"));
    m_part.addCommand(help, "Homepage1", QStringLiteral("Homepage"), open(kHomepage));
    m_part.addCommand(help, "Forum1", QStringLiteral("Forum"), open(kForum));
    m_part.addCommand(help, "Kontakt1", QStringLiteral("Kontakt"), open(kContact));
    help->addSeparator();
    m_part.addCommand(help, "Bezugsquellen1", QStringLiteral("Bezugsquellen"), open(kDistributor));
    help->addSeparator();
    m_online->addHelpEntry(help);
    m_part.addCommand(help, "InfozumProgramm1", QStringLiteral("Info zum Programm"),
                      [this] { showAbout(); });
}

void MainWindow::buildListMenu()
{
    m_listMenu = new QMenu(this);
    m_listMenu->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu* videos = m_listMenu->addMenu(QStringLiteral("Videos"));
    videos->setObjectName(QStringLiteral("Videos1"));
    const WindowPart& p = m_part;
    // The object names set here are the ones the context-menu handler in buildParts looks up.
    p.addCommand(videos, "Hinzufgen2", QStringLiteral("Hinzufügen"),
                 [this] { m_entries->addEntry(); });
    p.addCommand(videos, "Bearbeiten2", QStringLiteral("Bearbeiten"),
                 [this] { m_entries->editEntry(); });
    p.addCommand(videos, "Entfernen2", QStringLiteral("Entfernen"),
                 [this] { m_entries->deleteEntries(); });
    videos->addSeparator();
    p.addCommand(videos, "Drucken2", QStringLiteral("Drucken"),
                 [this] { m_output->openPrintDialog(); });
    p.addCommand(m_listMenu, "Detailansicht1", QStringLiteral("Detailansicht"),
                 [this] { m_entries->showDetails(); });
    m_listMenu->addSeparator();
    QMenu* loans = m_listMenu->addMenu(QStringLiteral("Verleih"));
    loans->setObjectName(QStringLiteral("Verleih1"));
    p.addCommand(loans, "Verleihen1", QStringLiteral("Verleihen"),
                 [this] { m_loans->openLendDialog(); });
    p.addCommand(loans, "Retourniert1", QStringLiteral("Retourniert"),
                 [this] { m_loans->returnSelected(); });
    m_listMenu->addSeparator();
    p.addCommand(m_listMenu, "HTMLExport2", QStringLiteral("HTML-Export..."),
                 [this] { m_output->exportHtml(); });
    p.addCommand(m_listMenu, "ExcelExport2", QStringLiteral("Excel-Export..."),
                 [this] { m_output->exportSpreadsheet(); });
}

void MainWindow::buildShortcuts()
{
    auto* keys = new ui::WindowShortcuts(this);
    // Ctrl+S toggles focus into the list's search.
    keys->add(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { m_list->toggleSearchFocus(); });
    m_entries->addKeys(*keys);
    m_output->addKeys(*keys);
    m_collection->addKeys(*keys);
    m_disc->addKeys(*keys);
    // This runs after every part has added its keys.
    keys->claimFromTextFields();
}

void MainWindow::start(const QStringList& arguments)
{
    // a catalog from Windows is asked about before any window shows
    JetCatalogOpening jet(m_ctx, nullptr);
    // Startup::open chooses the catalog from the settings, the arguments and the program folder.
    // Any jet path it is given goes to jet.catalogFor, which can ask the user before any window is
    // shown.
    m_state = Startup::open(*m_ctx.settings, m_store, arguments, m_ctx.programDir,
                            [&jet](const QString& jetPath) { return jet.catalogFor(jetPath); });
    // If start fails, the error box has no parent because the window has not been shown yet. The
    // text depends on whether a jet catalog was left unconverted. Returning here leaves the window
    // empty, and showEvent and shutdown check m_state.failed and do nothing.
    if (m_state.failed) {
        m_ctx.boxes->error(nullptr,
                           m_state.unconvertedJet.isEmpty()
                               ? StartFailedText
                               : QStringLiteral("Der Katalog „%1“ wurde nicht "
                                                "umgewandelt, und es gibt keinen anderen "
                                                "Katalog, der geöffnet werden kann. Das "
                                                "Programm wird beendet.")
                                     .arg(QDir::toNativeSeparators(m_state.unconvertedJet)));
        return;
    }
    // This is reached only when a catalog opened.
    jet.tellConverted();
    m_status->setConnectedTo(m_state.catalogPath);
    m_list->model()->setQuery(m_state.listQuery);
    m_list->setListColumns(m_state.columns, m_state.columnsFromSettings ? QStringLiteral("keine")
                                                                        : QStringLiteral("keines"));
    m_disc->setDiscCheck(m_state.discCheck);
    m_online->setExtendedActorInfos(m_state.extendedActorInfos);
    m_part.command([this] { restoreGeometryRow(); });
    m_part.command([this] { m_quicklinkPanel->rebuild(); });
    // on its own, so that a damaged geometry row cannot leave lent entries uncoloured
    m_part.command([this] { m_lent.reload(m_store); });
    // The heights follow whatever size the restored geometry row set.
    applyLayoutHeights();
    // The lookup service is started before the entry part and the wishlist receive it, because
    // both dereference it.
    m_online->startLookupService();
    m_entries->setLookupService(m_online->lookupService(),
                                [this] { return m_online->extendedActorInfos(); });
    m_collection->buildWishlist(*m_online->lookupService()); // it takes DVDs over through it
}

void MainWindow::showAbout()
{
    QDialog about(this);
    about.setObjectName(QStringLiteral("TForm7"));
    about.setFont(ui::programFont());
    about.setWindowTitle(QStringLiteral("Info zum Programm"));
    auto* layout = new QVBoxLayout(&about);
    auto* text = new QLabel(QStringLiteral("<b>DVD Korvel</b><br>Version %1<br><br>"
                                           "Der Katalog Ihrer DVD-Sammlung.<br>© Quarndesk")
                                .arg(QCoreApplication::applicationVersion()),
                            &about);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(&about);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    layout->addWidget(buttons);
    about.adjustSize();
    const QWidget* list = m_list->view();
    // The view's global centre minus the dialog's own centre gives its top-left corner. For
    // example, with the view's centre at (600,400) and a 300×200 dialog (rect centre (149,99)),
    // the dialog goes to (451,301).
    about.move(list->mapToGlobal(list->rect().center()) - about.rect().center());
    // The dialog is modal and lives on the stack, so it is gone when this call returns.
    about.exec();
}

void MainWindow::restoreGeometryRow()
{
    // Without a screen, 1024×768 stands in as the desktop size that the stored row is fitted to.
    const QSize desktop = screen() ? screen()->geometry().size() : QSize(1024, 768);
    const store::WindowGeometry g = store::GeometryRow::restore(m_store.prg(), desktop, size());
    const QRect r = g.placement();
    move(r.topLeft());
    resize(r.size());
    // Maximized is added to the current state flags instead of replacing them.
    if (g.fullscreen)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The list is filled on the first show only, and never after a failed start.
    if (!m_filledOnce && !m_state.failed) {
        m_filledOnce = true;
        m_part.command([this] { m_list->fillList(); });
        // told once the window is up, so that the box has its window behind it
        QTimer::singleShot(0, this,
                           [this] { m_part.command([this] { m_catalog->warnIfReadOnly(); }); });
    }
}

void MainWindow::applyLayoutHeights()
{
    const int h = height();
    m_status->fitToWidth(width());
    // With h = 643 (MinimumHeight) the boxes get 217, 536 and 177 pixels. std::max keeps the
    // heights at 0 or more if the window is ever shorter than a spare.
    m_favorites->setFixedHeight(std::max(0, h - kFavoritesSpare));
    m_info->setFixedHeight(std::max(0, h - kInfoColumnSpare));
    m_quicklinks->setFixedHeight(std::max(0, h - kQuicklinksSpare));
    // The description is cut to whole lines: with h = 643, (643 − 529) / 14 = 8 by integer
    // division, so the box is 8 × 14 = 112 pixels high.
    m_list->infoPanel()->setDescriptionBoxHeight(
        std::max(0, (h - kDescriptionSpare) / kDescriptionLine * kDescriptionLine));
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (height() < MinimumHeight)
        resize(width(), MinimumHeight);
    applyLayoutHeights();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // the add dialog's unsaved input is the user's to give up, before anything else ends
    if (!m_entries->mayEndProgram()) {
        event->ignore();
        return;
    }
    // The update check is dropped before shutdown releases the catalog.
    m_online->abandonUpdateCheck();
    shutdown();
    event->accept();
}

void MainWindow::shutdown()
{
    // Nothing is saved after a failed start or when no database is connected.
    if (m_state.failed || !m_store.database().isConnected())
        return;
    // The list stops reacting before the writes below and before the catalog is released.
    m_list->stopReacting();
    m_part.command([this] {
        if (m_store.database().isWritable()) // a catalog opened for reading keeps its row
            store::GeometryRow::save(m_store.prg(), isMaximized(), QRect(pos(), size()));
        // Settings are saved whether or not the catalog is writable. Only the geometry row depends
        // on write access.
        Startup::saveSettings(*m_ctx.settings, m_list->listColumns(), m_disc->discCheck(),
                              m_online->extendedActorInfos(), m_list->model()->query().text());
    });
    // The catalog is released last, after the command that wrote to it.
    Startup::releaseCatalog(m_store);
}

} // namespace korvel::app
