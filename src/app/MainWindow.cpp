#include "app/MainWindow.h"

#include "app/InfoPanelContent.h"
#include "app/InfoPanelWidget.h"
#include "app/ListMenu.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/QuicklinksDialog.h"
#include "common/Settings.h"
#include "entry/AddDialog.h"
#include "entry/EditDialog.h"
#include "entry/EntrySave.h"
#include "entry/GenreListDialog.h"
#include "online/LookupService.h"
#include "store/CatalogLifecycle.h"
#include "store/WindowGeometry.h"
#include "ui/AppContext.h"
#include "ui/Desktop.h"
#include "ui/FileChooser.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "ui/QuicklinkPanel.h"
#include "ui/TaskPanel.h"
#include "ui/WaitCursor.h"
#include "ui/WindowShortcuts.h"
#include "wishlist/WishlistDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace korvel::app {

namespace {
constexpr int kStatusPanel0 = 184;     // the entry count's panel
constexpr int kCreditPanelWidth = 250; // what the connection panel leaves to the credit
// The parts of the window's height that the left and right columns do not give to their
// growing boxes (menu, status bar, the fixed boxes above and below).
constexpr int kFavoritesSpare = 426;
constexpr int kInfoColumnSpare = 107;
constexpr int kQuicklinksSpare = 466;
constexpr int kDescriptionSpare = 529;
constexpr int kDescriptionLine = 14; // the description box shows whole lines
const QString kHomepage = QStringLiteral("https://dvdkorvel.quarndesk.de/");
const QString kForum = QStringLiteral("https://dvdkorvel.quarndesk.de/forum/");
const QString kContact = QStringLiteral("mailto:kontakt@quarndesk.de?subject=DVD%20Korvel");
const QString kDistributor = QStringLiteral("https://dvdkorvel.quarndesk.de/bezugsquellen/");
const QString kCredit = QStringLiteral("DVD Korvel © Quarndesk");
} // namespace

MainWindow::MainWindow(ui::AppContext& context, const QStringList& arguments) : m_ctx(context)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("DVD Korvel"));
    setFont(ui::programFont());
    // before any view subscribes: the views read the lent set up to date
    m_lent.follow(m_store);
    buildFrame();
    buildShortcuts();
    resize(988, 634);

    m_state = Startup::open(*m_ctx.settings, m_store, arguments, m_ctx.programDir);
    if (m_state.failed) {
        m_ctx.boxes->error(nullptr, StartFailedText);
        return;
    }
    status(StatusPanel::Connection)
        ->setText(store::CatalogLifecycle::Text::connectedPrefix + m_state.catalogPath);
    m_listModel->setQuery(m_state.listQuery);
    setListColumns(m_state.columns, m_state.columnsFromSettings ? QStringLiteral("keine")
                                                                : QStringLiteral("keines"));
    m_discCheck->setChecked(m_state.discCheck);
    m_extActorInfos->setChecked(m_state.extendedActorInfos);
    m_searchField->setCurrentIndex(0);
    command([this] { restoreGeometryRow(); });
    command([this] { m_quicklinkPanel->rebuild(); });
    // on its own, so that a damaged geometry row cannot leave lent entries uncoloured
    command([this] { m_lent.reload(m_store); });
    applyLayoutHeights();
    // created once at start; it reads the proxy settings
    m_lookup = std::make_unique<online::LookupService>(m_ctx.settings->raw());
    const auto extendedCast = [this] { return extendedActorInfos(); };
    m_addDialog->setLookupService(m_lookup.get(), extendedCast);
    m_editDialog->setLookupService(m_lookup.get(), extendedCast);
    buildWishlist(); // it takes DVDs over through the lookup service
}

MainWindow::~MainWindow()
{
    // The wishlist window refers to m_store and m_lookup, members that die before the
    // children would.
    delete m_wishlist;
    m_wishlist = nullptr;
    // The children outlive this body: while they are torn down the list loses its focus and
    // the selection changes, and such a signal must not reach a window that is no longer
    // whole (its handlers touch the info panel and the model).
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

void MainWindow::command(const std::function<void()>& fn)
{
    ui::guarded(*m_ctx.boxes, this, fn);
}

void MainWindow::buildFrame()
{
    auto* central = new QWidget(this);
    auto* frame = new QHBoxLayout(central);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);

    m_taskPanel = new ui::TaskPanel(central);
    m_taskPanel->setFixedWidth(185);
    frame->addWidget(m_taskPanel);
    buildTaskPanel();

    auto* centre = new QWidget(central);
    auto* centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->setSpacing(0);
    auto* top = new QWidget(centre);
    top->setFixedHeight(17);
    auto* bottom = new QWidget(centre);
    bottom->setFixedHeight(17);
    m_list = new MovieListView(centre);
    m_listModel = new MovieListModel(this);
    m_list->setModel(m_listModel);
    connect(m_list->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { command([this, column] { sortByColumn(column); }); });
    connect(m_list->header(), &QHeaderView::sectionResized, this,
            [this](int column, int, int size) {
                if (column > 0 && column <= m_columnWidths.size())
                    m_columnWidths[column - 1] = size;
            });
    connect(m_list, &MovieListView::showSelectedRequested, this,
            [this] { command([this] { showSelected(); }); });
    connect(m_list, &MovieListView::focusLeft, this, [this] {
        if (m_infoPanel->loanBoxOpen()) {
            m_infoPanel->collapseLoanBox();
            m_infoPanel->badge()->hide();
        }
    });
    connect(m_list, &MovieListView::deleteRequested, this,
            [this] { command([this] { deleteEntries(); }); });
    connect(m_list, &MovieListView::openRequested, this, [this](bool rowSelected) {
        if (rowSelected)
            command([this] { showDetails(); });
        else
            command([this] { addEntry(); });
    });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        prepareListMenu();
        m_listMenu->popup(m_list->viewport()->mapToGlobal(p));
    });
    connect(m_listModel, &MovieListModel::statusTextChanged, this,
            [this](const QString& text) { status(StatusPanel::EntryCount)->setText(text); });
    centreLayout->addWidget(top);
    centreLayout->addWidget(m_list, 1);
    centreLayout->addWidget(bottom);
    frame->addWidget(centre, 1);

    auto* right = new QWidget(central);
    right->setFixedWidth(259);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(8, 12, 12, 12);
    m_info = new ui::TaskBox(QStringLiteral("XPTask3"), QStringLiteral("Details"), right);
    m_infoPanel = new InfoPanelWidget(m_info);
    connect(m_infoPanel, &InfoPanelWidget::detailRequested, this,
            [this] { command([this] { showDetails(); }); });
    connect(m_infoPanel, &InfoPanelWidget::previewRequested, this,
            [this](const QString& file) { command([this, file] { previewCover(file); }); });
    rightLayout->addWidget(m_info);
    rightLayout->addStretch(1);
    frame->addWidget(right);
    setCentralWidget(central);

    for (int i = 0; i < 3; ++i) {
        m_status[i] = new QLabel(this);
        m_status[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    }
    status(StatusPanel::EntryCount)->setFixedWidth(kStatusPanel0);
    status(StatusPanel::Credit)->setText(kCredit);
    statusBar()->addWidget(status(StatusPanel::EntryCount));
    statusBar()->addWidget(status(StatusPanel::Connection));
    statusBar()->addWidget(status(StatusPanel::Credit), 1);
    setMinimumHeight(MinimumHeight);

    buildMenus();
    buildListMenu();
    m_addDialog = new entry::AddDialog(m_ctx, m_store, m_numbers, this);
    connect(m_addDialog, &entry::AddDialog::closed, this,
            [this] { command([this] { addDialogClosed(); }); });
    m_editDialog = new entry::EditDialog(m_ctx, m_store, m_numbers, this);
    connect(m_editDialog, &entry::EditDialog::entryShown, this, [this](int key) {
        command([this, key] {
            m_lastShownKey.reset();
            m_infoPanel->showContent(InfoPanel::load(m_store, key, m_state.coverFolder), false);
            m_lastShownKey = key;
        });
    });
    followCatalog();
    buildSearchAndViewSetup();
    buildLoans();
    buildDetailWindow();
    buildDiscDetection();
}

void MainWindow::buildTaskPanel()
{
    m_tasks = m_taskPanel->addBox(QStringLiteral("XPTask1"), QStringLiteral("Aufgaben"));
    m_tasks->setFixedSize(161, 296);
    ui::TaskSection* dvd = m_tasks->addSection(QStringLiteral("DVD"));
    // Commands whose windows are not there yet stay visible but disabled.
    dvd->addCommand(QStringLiteral("XPHoverLabel1"), QStringLiteral("Neu hinzufügen"), *m_ctx.boxes,
                    [this] { addEntry(); });
    dvd->addCommand(QStringLiteral("XPHoverLabel2"), QStringLiteral("Bearbeiten"), *m_ctx.boxes,
                    [this] { editEntry(); });
    dvd->addCommand(QStringLiteral("XPHoverLabel3"), QStringLiteral("Entfernen"), *m_ctx.boxes,
                    [this] { deleteEntries(); });
    m_printLink = dvd->addCommand(QStringLiteral("XPHoverLabel4"), QStringLiteral("Drucken"),
                                  *m_ctx.boxes, [this] { openPrintDialog(); });

    ui::TaskSection* search = m_tasks->addSection(QStringLiteral("Suchkriterien"));
    auto* searchRow = new QWidget(search);
    auto* searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    m_search = new QLineEdit(searchRow);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_clearSearch = new QToolButton(searchRow);
    m_clearSearch->setObjectName(QStringLiteral("SpeedButton1"));
    m_clearSearch->setText(QStringLiteral("×"));
    searchLayout->addWidget(m_search, 1);
    searchLayout->addWidget(m_clearSearch);
    search->addWidget(searchRow);
    auto* label = new QLabel(QStringLiteral("suchen in"), search);
    search->addWidget(label);
    m_searchField = new QComboBox(search);
    m_searchField->setObjectName(QStringLiteral("ComboBox1"));
    m_searchField->addItems({QStringLiteral("Alle"), QStringLiteral("Titel"),
                             QStringLiteral("Darsteller"),
                             QStringLiteral("Genre")}); // until the first fill
    search->addWidget(m_searchField);

    m_favorites = m_taskPanel->addBox(QStringLiteral("XPTask2"), QStringLiteral("Favoriten"));
    m_favorites->setFixedWidth(161);
    m_quicklinks = new QScrollArea(m_favorites);
    m_quicklinks->setObjectName(QStringLiteral("favoriten"));
    m_quicklinks->setFrameShape(QFrame::NoFrame);
    m_quicklinks->setWidgetResizable(true);
    m_quicklinks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_quicklinks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_quicklinkPanel = new ui::QuicklinkPanel(
        m_ctx, m_store, 0, [this] { return currentTitle(); }, true, m_quicklinks);
    m_quicklinks->setWidget(m_quicklinkPanel);
    m_favorites->addWidget(m_quicklinks, 1);
    m_taskPanel->addStretch();
}

void MainWindow::buildMenus()
{
    // An entry whose window is not built yet is shown disabled, never pretending to work.
    const auto entry = [this](QMenu* menu, const char* name, const QString& text,
                              std::function<void()> handler = {}) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (handler)
            connect(a, &QAction::triggered, this, [this, handler] { command(handler); });
        else
            a->setEnabled(false);
        return a;
    };

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Datei"));
    entry(file, "LeereDatenbankerstellen1", QStringLiteral("Leere Datenbank erstellen"),
          [this] { createCatalog(); });
    entry(file, "Datenbankwechseln1", QStringLiteral("Datenbank wechseln"),
          [this] { switchCatalog(); });
    entry(file, "Datenbanksichern1", QStringLiteral("Datenbank sichern"),
          [this] { backupCatalog(); });
    entry(file, "Importieren1", QStringLiteral("Importieren..."), [this] { importCollection(); });
    file->addSeparator();
    entry(file, "Programmbeenden1", QStringLiteral("Programm beenden"), [this] { close(); });

    QMenu* movies = menuBar()->addMenu(QStringLiteral("Movies"));
    entry(movies, "Neuhinzufgen1", QStringLiteral("Neu hinzufügen"), [this] { addEntry(); });
    entry(movies, "Bearbeiten1", QStringLiteral("Bearbeiten"), [this] { editEntry(); });
    entry(movies, "Entfernen1", QStringLiteral("Entfernen"), [this] { deleteEntries(); });

    m_loanMenu = menuBar()->addMenu(QStringLiteral("Verleih"));
    m_loanMenu->setObjectName(QStringLiteral("Verleih2"));
    connect(m_loanMenu, &QMenu::aboutToShow, this, [this] { prepareLoanMenu(); });
    m_lendAction =
        entry(m_loanMenu, "Verleihen2", QStringLiteral("Verleihen"), [this] { openLendDialog(); });
    m_returnAction = entry(m_loanMenu, "Retourniert2", QStringLiteral("Retourniert"),
                           [this] { returnSelected(); });
    entry(m_loanMenu, "bersicht1", QStringLiteral("Übersicht"), [this] { openLoanOverview(); });
    // nothing is selected before the list is filled; opening the menu decides afresh
    m_lendAction->setEnabled(false);
    m_returnAction->setEnabled(false);

    QMenu* favorites = menuBar()->addMenu(QStringLiteral("Favoriten"));
    entry(favorites, "Quicklinksverwalten1", QStringLiteral("Quicklinks verwalten"),
          [this] { manageQuicklinks(); });

    QMenu* wishlist = menuBar()->addMenu(QStringLiteral("Wunschliste"));
    entry(wishlist, "MeineDVDWunschliste1", QStringLiteral("Meine DVD Wunschliste"),
          [this] { openWishlist(); });

    QMenu* exports = menuBar()->addMenu(QStringLiteral("Export"));
    exports->setObjectName(QStringLiteral("Export1"));
    entry(exports, "HTMLExport1", QStringLiteral("HTML-Export...\tStrg+H"),
          [this] { exportHtml(); });
    entry(exports, "ExcelExport1", QStringLiteral("Excel-Export...\tStrg+T"),
          [this] { exportSpreadsheet(); });

    QMenu* extras = menuBar()->addMenu(QStringLiteral("Extras"));
    entry(extras, "Ansichteinrichten1", QStringLiteral("Ansicht einrichten"),
          [this] { openViewSetup(); });
    entry(extras, "NeuenCoverOrdnerfestlegen1", QStringLiteral("Neuen Cover-Ordner festlegen"),
          [this] { relocateCoverFolder(); });
    QMenu* options = extras->addMenu(QStringLiteral("Optionen"));
    m_discCheck = options->addAction(QStringLiteral("Discwacht"));
    m_discCheck->setObjectName(QStringLiteral("DVDCheck1"));
    m_discCheck->setCheckable(true);
    m_discCheck->setChecked(true);
    QMenu* defaults = options->addMenu(QStringLiteral("Vorgaben"));
    entry(defaults, "Genres1", QStringLiteral("Genres"), [this] { editGenres(); });
    QMenu* moviedb = options->addMenu(QStringLiteral("MovieDB"));
    m_extActorInfos = moviedb->addAction(QStringLiteral("Erweiterte Darsteller-Infos"));
    m_extActorInfos->setObjectName(QStringLiteral("ErweiterteDarstellerInfos1"));
    m_extActorInfos->setCheckable(true);
    entry(moviedb, "ProxySetup1", QStringLiteral("Proxy-Setup"), [this] { openProxySetup(); });
    entry(options, "Datenbankaufrumen1", QStringLiteral("Datenbank aufräumen"),
          [this] { compactCatalog(); });
    entry(options, "Datenbankaktualisieren1", QStringLiteral("Datenbank aktualisieren"),
          [this] { upgradeCatalog(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("?"));
    entry(help, "Homepage1", QStringLiteral("Homepage"), [this] { openAddress(kHomepage); });
    entry(help, "Forum1", QStringLiteral("Forum"), [this] { openAddress(kForum); });
    entry(help, "Kontakt1", QStringLiteral("Kontakt"), [this] { openAddress(kContact); });
    help->addSeparator();
    entry(help, "Bezugsquellen1", QStringLiteral("Bezugsquellen"),
          [this] { openAddress(kDistributor); });
    help->addSeparator();
    entry(help, "Updates1", QStringLiteral("Updates"), [this] { checkForUpdates(); });
    entry(help, "InfozumProgramm1", QStringLiteral("Info zum Programm"), [this] { showAbout(); });
}

void MainWindow::openAddress(const QString& address)
{
    m_ctx.desktop->openUrl(QUrl(address));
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
    about.move(m_list->mapToGlobal(m_list->rect().center()) - about.rect().center());
    about.exec();
}

void MainWindow::restoreGeometryRow()
{
    const QSize desktop = screen() ? screen()->geometry().size() : QSize(1024, 768);
    const store::WindowGeometry g = store::GeometryRow::restore(m_store.prg(), desktop, size());
    const QRect r = g.placement();
    move(r.topLeft());
    resize(r.size());
    if (g.fullscreen)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::setListColumns(const QList<ListColumn>& columns, const QString& keyCaption)
{
    QList<MovieListModel::Column> shown;
    m_columnWidths.clear();
    for (const ListColumn& c : columns) {
        shown.append({c.caption, c.width});
        m_columnWidths << c.width;
    }
    m_listModel->setColumns(shown, keyCaption);
    QHeaderView* h = m_list->header();
    h->resizeSection(0, 0);
    h->setSectionResizeMode(0, QHeaderView::Fixed);
    for (int i = 0; i < m_columnWidths.size(); ++i)
        h->resizeSection(i + 1, m_columnWidths[i]);
}

QList<ListColumn> MainWindow::listColumns() const
{
    QList<ListColumn> columns;
    const QStringList captions = m_listModel->shownCaptions();
    for (int i = 0; i < captions.size(); ++i)
        columns.append(
            {captions[i], m_columnWidths.value(i, m_list->header()->sectionSize(i + 1))});
    return columns;
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_filledOnce && !m_state.failed) {
        m_filledOnce = true;
        command([this] { fillList(); });
        // told once the window is up, so that the box has its window behind it
        QTimer::singleShot(0, this, [this] { command([this] { warnIfReadOnly(); }); });
    }
}

void MainWindow::fillList()
{
    ui::WaitCursor wait;
    // the rows are new: a key shown before may now name another catalog's entry
    m_lastShownKey.reset();
    m_infoPanel->collapseLoanBox();
    m_list->setUpdatesEnabled(false);
    const QList<int> widths = m_columnWidths;
    m_listModel->setLentKeys(QSet<int>(m_lent.loans().keyBegin(), m_lent.loans().keyEnd()));
    try {
        m_listModel->fill(m_store, m_numbers);
    } catch (...) {
        m_list->setUpdatesEnabled(true);
        throw;
    }
    // the header keeps the widths the user gave the columns
    QHeaderView* h = m_list->header();
    h->resizeSection(0, 0);
    for (int i = 0; i < widths.size(); ++i)
        h->resizeSection(i + 1, widths[i]);
    m_columnWidths = widths;
    status(StatusPanel::EntryCount)->setText(m_listModel->statusText());
    m_searchField->clear();
    m_searchField->addItem(QStringLiteral("Alle"));
    m_searchField->addItems(m_listModel->shownCaptions());
    m_searchField->setCurrentIndex(0);
    m_list->setUpdatesEnabled(true);
    m_list->setFocus();
}

void MainWindow::followCatalog()
{
    store::CatalogEvents& events = m_store.events();
    // each view's refresh through the error display: one failing leaves the others theirs
    const auto guardedSlot = [this](auto fn) {
        return [this, fn](const auto&... args) {
            command([&] {
                if constexpr (std::is_invocable_v<decltype(fn), decltype(args)...>)
                    fn(args...);
                else
                    fn();
            });
        };
    };
    connect(&events, &store::CatalogEvents::catalogOpened, this, guardedSlot([this] {
        status(StatusPanel::Connection)
            ->setText(store::CatalogLifecycle::Text::connectedPrefix + m_store.database().path());
        m_numbers.clear(); // the fill registers the new catalog's numbers
        m_search->clear();
        clearshortinfo(); // the panel showed an entry of the catalog let go
        fillList();       // the list query keeps its order clause: the sort survives
    }));
    connect(&events, &store::CatalogEvents::entriesAdded, this, guardedSlot([this] {
        // the add dialog's own entries join the list when it closes; the list shows
        // what came in elsewhere (an import) at once, every entry again, so a search
        // term left in the box would describe rows it no longer filters
        if (m_addDialog->isSaving()) {
            updateEntryCount();
            return;
        }
        m_search->clear();
        fillList();
    }));
    connect(&events, &store::CatalogEvents::entriesChanged, this,
            guardedSlot([this](const QList<int>& keys) { entriesChanged(keys); }));
    connect(&events, &store::CatalogEvents::entriesDeleted, this,
            guardedSlot([this](const QList<int>& keys) {
                m_listModel->removeKeys(keys);
                clearshortinfo();
                updateEntryCount();
            }));
    connect(&events, &store::CatalogEvents::loansChanged, this,
            guardedSlot([this](const QList<int>& keys) { loansChanged(keys); }));
    connect(&events, &store::CatalogEvents::listQueryChanged, this, guardedSlot([this] {
        m_search->clear();
        fillList();
    }));
}

void MainWindow::entriesChanged(const QList<int>& keys)
{
    for (int key : keys)
        if (const int row = m_listModel->rowOfKey(key); row >= 0)
            m_listModel->rebuildRow(row, m_store);
    const int shown = m_list->currentRow();
    if (shown < 0 || !keys.contains(m_listModel->keyOfRow(shown)))
        return;
    // a save of the edit dialog shows its twin of the panel; other changes (the cover
    // folder) show the entry afresh, its cover file from the new path
    if (m_editDialog->isVisible()) {
        rebuildInfoPanel(shown);
    } else {
        m_lastShownKey.reset();
        showSelected();
    }
}

void MainWindow::loansChanged(const QList<int>& keys)
{
    // the lent set has read the loans already (it subscribed first)
    m_listModel->applyLoans(keys, m_lent.loans());
    m_list->viewport()->update();
    const int shown = m_list->currentRow();
    if (shown < 0 || !keys.contains(m_listModel->keyOfRow(shown)))
        return;
    const int key = m_listModel->keyOfRow(shown);
    if (m_lent.contains(key)) {
        const loans::LentSet::Loan loan = m_lent.loans().value(key);
        m_infoPanel->showLoan(loan.borrower, loan.date, loan.remark);
    } else {
        m_infoPanel->closeLoan();
    }
}

void MainWindow::sortByColumn(int column)
{
    if (!m_listModel->setOrderForColumnClick(column))
        return;
    const QList<int> keys = selectedKeys();
    m_store.events().announceListQuery();
    // The rows come back in the new order: the entries selected before stay selected and the
    // first of them is shown; without one the list starts at its top, not at the place the
    // old order was scrolled to.
    // One pass over the rows, and one range per run of neighbouring rows: with every entry of a
    // large catalog selected, a lookup per key or a range per row would take minutes.
    const QSet<int> wanted(keys.cbegin(), keys.cend());
    const int rows = wanted.isEmpty() ? 0 : m_listModel->rowCount();
    const int lastColumn = m_listModel->columnCount() - 1;
    QItemSelection selection;
    int first = -1;
    int runStart = -1;
    for (int row = 0; row <= rows; ++row) {
        const bool selected = row < rows && wanted.contains(m_listModel->keyOfRow(row));
        if (selected && runStart < 0)
            runStart = row;
        if (!selected && runStart >= 0) {
            selection.select(m_listModel->index(runStart, 0),
                             m_listModel->index(row - 1, lastColumn));
            first = first < 0 ? runStart : first;
            runStart = -1;
        }
    }
    if (first < 0) {
        m_list->scrollToTop();
        return;
    }
    m_list->selectionModel()->setCurrentIndex(m_listModel->index(first, 1),
                                              QItemSelectionModel::NoUpdate);
    m_list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(m_listModel->index(first, 1), QAbstractItemView::PositionAtCenter);
}

void MainWindow::updateEntryCount()
{
    status(StatusPanel::EntryCount)
        ->setText(MovieListModel::statusTextFor(MovieListModel::entryCount(m_store)));
}

void MainWindow::buildListMenu()
{
    m_listMenu = new QMenu(this);
    m_listMenu->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu* videos = m_listMenu->addMenu(QStringLiteral("Videos"));
    videos->setObjectName(QStringLiteral("Videos1"));
    const auto item = [this](QMenu* menu, const char* name, const QString& text,
                             std::function<void()> fn) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (fn)
            connect(a, &QAction::triggered, this, [this, fn] { command(fn); });
        return a;
    };
    ListMenuEntries& e = m_listEntries;
    item(videos, "Hinzufgen2", QStringLiteral("Hinzufügen"), [this] { addEntry(); });
    e.edit = item(videos, "Bearbeiten2", QStringLiteral("Bearbeiten"), [this] { editEntry(); });
    e.remove = item(videos, "Entfernen2", QStringLiteral("Entfernen"), [this] { deleteEntries(); });
    videos->addSeparator();
    e.print = item(videos, "Drucken2", QStringLiteral("Drucken"), [this] { openPrintDialog(); });
    e.detail = item(m_listMenu, "Detailansicht1", QStringLiteral("Detailansicht"),
                    [this] { showDetails(); });
    m_listMenu->addSeparator();
    e.loans = m_listMenu->addMenu(QStringLiteral("Verleih"));
    e.loans->setObjectName(QStringLiteral("Verleih1"));
    e.lend = item(e.loans, "Verleihen1", QStringLiteral("Verleihen"), [this] { openLendDialog(); });
    e.giveBack =
        item(e.loans, "Retourniert1", QStringLiteral("Retourniert"), [this] { returnSelected(); });
    m_listMenu->addSeparator();
    item(m_listMenu, "HTMLExport2", QStringLiteral("HTML-Export..."), [this] { exportHtml(); });
    item(m_listMenu, "ExcelExport2", QStringLiteral("Excel-Export..."),
         [this] { exportSpreadsheet(); });
}

void MainWindow::prepareListMenu()
{
    const int row = m_list->currentRow();
    const ListMenuState state = ListMenuState::forSelection(
        row >= 0, row >= 0 && m_lent.contains(m_listModel->keyOfRow(row)));
    const ListMenuEntries& e = m_listEntries;
    e.edit->setEnabled(state.edit);
    e.remove->setEnabled(state.remove);
    e.detail->setEnabled(state.details);
    e.loans->setEnabled(state.loans);
    e.lend->setEnabled(state.lend);
    e.giveBack->setEnabled(state.giveBack);
}

void MainWindow::addEntry()
{
    m_addDialog->openForAdd();
}

void MainWindow::editEntry()
{
    const QList<int> keys = selectedKeys();
    if (keys.isEmpty())
        return;
    m_store.closeEntrySets();
    m_editDialog->openFor(keys);
}

void MainWindow::addDialogClosed()
{
    if (m_ending)
        return; // no list to refill for a program that ends
    m_search->clear();
    fillList();
}

void MainWindow::deleteEntries()
{
    const QList<int> rows = m_list->selectedRows();
    if (rows.isEmpty())
        return;
    const QString text =
        rows.size() == 1 ? QStringLiteral("Der markierte Film wird unwiderruflich gelöscht.")
                         : QStringLiteral("Die markierten Filme werden unwiderruflich gelöscht.");
    if (m_ctx.boxes->show(this, ui::MessageBoxes::Kind::Warning, text,
                          ui::MessageBoxes::Ok | ui::MessageBoxes::Cancel) != ui::MessageBoxes::Ok)
        return;
    QList<int> keys;
    for (int row : rows)
        keys << m_listModel->keyOfRow(row);
    entry::deleteEntries(m_store, m_numbers, keys);
}

void MainWindow::showSelected()
{
    if (m_infoPanel->loanBoxOpen()) {
        m_infoPanel->collapseLoanBox();
        m_infoPanel->badge()->hide();
    }
    if (m_list->altGr() || m_selectionGuard)
        return;
    const QList<int> rows = m_list->selectedRows();
    const std::optional<int> key =
        rows.isEmpty() ? std::nullopt : std::optional<int>(m_listModel->keyOfRow(rows.first()));
    if (m_lastShownKey && key == m_lastShownKey)
        return;
    if (rows.size() >= 2) {
        m_list->setSelectionReaction(false); // the panel keeps the entry shown before
        return;
    }
    const QScopedValueRollback guard(m_selectionGuard, true);
    status(StatusPanel::EntryCount)
        ->setText(MovieListModel::statusTextFor(m_listModel->rowCount()));
    if (!key)
        m_infoPanel->clear();
    else
        m_infoPanel->showContent(InfoPanel::load(m_store, *key, m_state.coverFolder), false);
    m_lastShownKey = key;
}

void MainWindow::rebuildInfoPanel(int row)
{
    m_infoPanel->showContent(InfoPanel::load(m_store, m_listModel->keyOfRow(row), QString(), true),
                             true);
}

void MainWindow::clearshortinfo()
{
    m_infoPanel->clear();
    m_lastShownKey.reset();
}

bool MainWindow::discCheck() const
{
    return m_discCheck->isChecked();
}
bool MainWindow::extendedActorInfos() const
{
    return m_extActorInfos->isChecked();
}

QString MainWindow::statusText(StatusPanel panel) const
{
    return status(panel)->text();
}
int MainWindow::statusPanelWidth(StatusPanel panel) const
{
    return status(panel)->width();
}

void MainWindow::applyLayoutHeights()
{
    const int h = height();
    status(StatusPanel::Connection)
        ->setFixedWidth(std::max(0, width() - kStatusPanel0 - kCreditPanelWidth));
    m_favorites->setFixedHeight(std::max(0, h - kFavoritesSpare));
    m_info->setFixedHeight(std::max(0, h - kInfoColumnSpare));
    m_quicklinks->setFixedHeight(std::max(0, h - kQuicklinksSpare));
    m_infoPanel->setDescriptionBoxHeight(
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
    if (m_addDialog && m_addDialog->isVisible()) {
        if (m_addDialog->isMinimized())
            m_addDialog->showNormal(); // the user sees what he would give up
        bool mayEnd = true;
        command([&] { mayEnd = m_addDialog->mayDropInput(); });
        if (!mayEnd) {
            event->ignore();
            return;
        }
        m_ending = true;
        m_addDialog->discard(); // given up: closing it does not ask a second time
        m_addDialog->close();
    }
    if (m_updateWait)
        m_updateWait->exit(1); // the check is given up: no answer after the window is gone
    shutdown();
    event->accept();
}

void MainWindow::shutdown()
{
    if (m_state.failed || !m_store.database().isConnected())
        return;
    m_list->setSelectionReaction(false);
    command([this] {
        if (m_store.database().isWritable()) // a catalog opened for reading keeps its row
            store::GeometryRow::save(m_store.prg(), isMaximized(), QRect(pos(), size()));
        Startup::saveSettings(*m_ctx.settings, listColumns(), discCheck(), extendedActorInfos(),
                              m_listModel->query().text());
    });
    Startup::releaseCatalog(m_store);
}

void MainWindow::toggleSearchFocus()
{
    if (m_list->hasFocus())
        m_search->setFocus();
    else
        m_list->setFocus();
}

void MainWindow::buildShortcuts()
{
    auto* keys = new ui::WindowShortcuts(this);
    const auto run = [this](void (MainWindow::*fn)()) {
        return [this, fn] { command([this, fn] { (this->*fn)(); }); };
    };
    keys->add(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { toggleSearchFocus(); });
    keys->add(QKeySequence(Qt::CTRL | Qt::Key_N), run(&MainWindow::addEntry));
    keys->add(QKeySequence(Qt::CTRL | Qt::Key_B), run(&MainWindow::editEntry));
    keys->add(QKeySequence(Qt::CTRL | Qt::Key_E), run(&MainWindow::deleteEntries));
    keys->add(QKeySequence(Qt::CTRL | Qt::Key_I), run(&MainWindow::showDetails));
    keys->add(QKeySequence(Qt::CTRL | Qt::Key_D), run(&MainWindow::openPrintDialog));
    keys->add(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A), run(&MainWindow::driveScan));
    keys->add(QKeySequence(Qt::CTRL | Qt::Key_H), run(&MainWindow::exportHtml));
    keys->add(QKeySequence(Qt::CTRL | Qt::Key_T), run(&MainWindow::exportSpreadsheet));
    keys->claimFromTextFields();
}

// Quicklinks and the genre list

QString MainWindow::currentTitle() const
{
    const QList<int> rows = m_list->selectedRows();
    const int column = m_listModel->getfieldpos(QStringLiteral("Titel"));
    if (rows.isEmpty() || column < 0)
        return {};
    return m_listModel->cell(rows.first(), column);
}

void MainWindow::manageQuicklinks()
{
    QuicklinksDialog dialog(m_ctx, m_store, this);
    dialog.move(geometry().center() - dialog.rect().center());
    dialog.exec();
}

void MainWindow::editGenres()
{
    entry::GenreListDialog dialog(m_ctx, m_store, this);
    dialog.move(x() + 320, y() + 50);
    dialog.exec();
}

} // namespace korvel::app
