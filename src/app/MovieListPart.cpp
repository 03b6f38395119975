#include "app/MovieListPart.h"

#include "app/InfoPanelContent.h"
#include "app/InfoPanelWidget.h"
#include "app/MainStatusBar.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/SearchController.h"
#include "app/Startup.h"
#include "app/ViewSetupDialog.h"
#include "loans/LentSet.h"
#include "store/CatalogStore.h"
#include "store/EntryNumbers.h"
#include "ui/AppContext.h"
#include "ui/TaskPanel.h"
#include "ui/WaitCursor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScopedValueRollback>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <type_traits>

namespace korvel::app {

MovieListPart::MovieListPart(const WindowPart& part, MainStatusBar& status, QVBoxLayout* listPlace,
                             ui::TaskBox* infoBox, ui::TaskSection* searchSection)
    : QObject(part.window), m_w(part), m_status(status)
{
    QWidget* window = part.window;
    m_list = new MovieListView(listPlace->parentWidget());
    m_model = new MovieListModel(this);
    m_list->setModel(m_model);
    listPlace->addWidget(m_list, 1);
    connect(m_list->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { m_w.command([this, column] { sortByColumn(column); }); });
    connect(m_list->header(), &QHeaderView::sectionResized, this,
            [this](int column, int, int size) {
                if (column > 0 && column <= m_columnWidths.size())
                    m_columnWidths[column - 1] = size;
            });
    connect(m_list, &MovieListView::showSelectedRequested, this,
            [this] { m_w.command([this] { showSelected(); }); });
    connect(m_list, &MovieListView::focusLeft, this, [this] { collapseLoanBox(); });
    connect(m_list, &MovieListView::deleteRequested, this, &MovieListPart::deleteRequested);
    connect(m_list, &MovieListView::openRequested, this, [this](bool rowSelected) {
        if (rowSelected)
            emit detailsRequested();
        else
            emit addRequested();
    });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        emit contextMenuRequested(m_list->viewport()->mapToGlobal(p));
    });
    connect(m_model, &MovieListModel::statusTextChanged, this,
            [this](const QString& text) { m_status.setEntryCount(text); });

    m_infoPanel = new InfoPanelWidget(infoBox);
    connect(m_infoPanel, &InfoPanelWidget::detailRequested, this, &MovieListPart::detailsRequested);

    buildSearch(searchSection);
    m_viewSetup = new ViewSetupDialog(*m_w.ctx.boxes, window);
    followCatalog();
}

void MovieListPart::buildSearch(ui::TaskSection* search)
{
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
    search->addWidget(new QLabel(QStringLiteral("suchen in"), search));
    m_searchField = new QComboBox(search);
    m_searchField->setObjectName(QStringLiteral("ComboBox1"));
    m_searchField->addItems({QStringLiteral("Alle"), QStringLiteral("Titel"),
                             QStringLiteral("Darsteller"),
                             QStringLiteral("Genre")}); // until the first fill
    search->addWidget(m_searchField);

    m_searchController =
        new SearchController(m_search, m_clearSearch, m_searchField, m_list, m_model, this);
    connect(m_searchController, &SearchController::statusTextChanged, this,
            [this](const QString& text) { m_status.setEntryCount(text); });
    connect(m_searchController, &SearchController::infoPanelClearRequested, this,
            [this] { clearshortinfo(); });
    connect(m_searchController, &SearchController::loanBoxCollapseRequested, this,
            [this] { collapseLoanBox(); });
}

void MovieListPart::setEntryDialogs(std::function<bool()> addDialogSaving,
                                    std::function<bool()> editDialogOpen)
{
    m_addDialogSaving = std::move(addDialogSaving);
    m_editDialogOpen = std::move(editDialogOpen);
}

// The list subscribes before the entry dialogs (the window builds it first): its fill
// registers the used numbers an open add dialog then proposes from.
void MovieListPart::followCatalog()
{
    store::CatalogEvents& events = m_w.store.events();
    // each view's refresh through the error display: one failing leaves the others theirs
    const auto guardedSlot = [this](auto fn) {
        return [this, fn](const auto&... args) {
            m_w.command([&] {
                if constexpr (std::is_invocable_v<decltype(fn), decltype(args)...>)
                    fn(args...);
                else
                    fn();
            });
        };
    };
    connect(&events, &store::CatalogEvents::catalogOpened, this, guardedSlot([this] {
        m_status.setConnectedTo(m_w.store.database().path());
        m_w.numbers.clear(); // the fill registers the new catalog's numbers
        clearshortinfo();    // the panel showed an entry of the catalog let go
        refill();            // the list query keeps its order clause: the sort survives
    }));
    connect(&events, &store::CatalogEvents::entriesAdded, this, guardedSlot([this] {
        // the add dialog's own entries join the list when it closes; what came in
        // elsewhere (an import) shows at once
        if (m_addDialogSaving())
            updateEntryCount();
        else
            refill();
    }));
    connect(&events, &store::CatalogEvents::entriesChanged, this,
            guardedSlot([this](const QList<int>& keys) { entriesChanged(keys); }));
    connect(&events, &store::CatalogEvents::entriesDeleted, this,
            guardedSlot([this](const QList<int>& keys) {
                m_model->removeKeys(keys);
                clearshortinfo();
                updateEntryCount();
            }));
    connect(&events, &store::CatalogEvents::loansChanged, this,
            guardedSlot([this](const QList<int>& keys) { loansChanged(keys); }));
    connect(&events, &store::CatalogEvents::listQueryChanged, this,
            guardedSlot([this] { fillList(); }));
}

void MovieListPart::entriesChanged(const QList<int>& keys)
{
    // A change of many entries at once (the cover folder of a large catalog) fills the list
    // again rather than re-reading each row.
    if (keys.size() > kRowsRebuiltOneByOne) {
        refill();
    } else {
        const QSet<int> changed(keys.cbegin(), keys.cend());
        const int rows = m_model->rowCount();
        for (int row = 0; row < rows; ++row)
            if (changed.contains(m_model->keyOfRow(row)))
                m_model->rebuildRow(row, m_w.store);
    }
    if (m_editDialogOpen()) {
        // the edit dialog's save: the panel shows the saved entry in its after-save twin
        if (!keys.isEmpty())
            rebuildInfoPanel(keys.first());
        return;
    }
    // other changes (the cover folder) show the selected entry afresh, its cover from the new
    // path
    m_lastShownKey.reset();
    showSelected();
}

void MovieListPart::loansChanged(const QList<int>& keys)
{
    // the lent set has read the loans already (it subscribed first)
    m_model->applyLoans(keys, m_w.lent.loans());
    m_list->viewport()->update();
    // the panel shows the loan of the entry it shows
    if (!m_lastShownKey || !keys.contains(*m_lastShownKey))
        return;
    if (m_w.lent.contains(*m_lastShownKey)) {
        const loans::LentSet::Loan loan = m_w.lent.loans().value(*m_lastShownKey);
        m_infoPanel->showLoan(loan.borrower, loan.date, loan.remark);
    } else {
        m_infoPanel->closeLoan();
    }
}

void MovieListPart::fillList()
{
    ui::WaitCursor wait;
    // the rows are new: a key shown before may now name another catalog's entry
    m_lastShownKey.reset();
    m_infoPanel->collapseLoanBox();
    m_list->setUpdatesEnabled(false);
    const QList<int> widths = m_columnWidths;
    m_model->setLentKeys(QSet<int>(m_w.lent.loans().keyBegin(), m_w.lent.loans().keyEnd()));
    try {
        m_model->fill(m_w.store, m_w.numbers);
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
    m_status.setEntryCount(m_model->statusText());
    m_searchField->clear();
    m_searchField->addItem(QStringLiteral("Alle"));
    m_searchField->addItems(m_model->shownCaptions());
    m_searchField->setCurrentIndex(0);
    m_list->setUpdatesEnabled(true);
    m_list->setFocus();
}

void MovieListPart::refill()
{
    // a search term left in the box would describe rows the list no longer filters
    m_search->clear();
    fillList();
}

void MovieListPart::sortByColumn(int column)
{
    if (!m_model->setOrderForColumnClick(column))
        return;
    const QList<int> keys = selectedKeys();
    // every entry comes back in the new order: a search term would describe rows no longer
    // filtered
    m_search->clear();
    m_w.store.events().announceListQuery();
    // The rows come back in the new order: the entries selected before stay selected and the
    // first of them is shown; without one the list starts at its top, not at the place the
    // old order was scrolled to.
    // One pass over the rows, and one range per run of neighbouring rows: with every entry of a
    // large catalog selected, a lookup per key or a range per row would take minutes.
    const QSet<int> wanted(keys.cbegin(), keys.cend());
    const int rows = wanted.isEmpty() ? 0 : m_model->rowCount();
    const int lastColumn = m_model->columnCount() - 1;
    QItemSelection selection;
    int first = -1;
    int runStart = -1;
    for (int row = 0; row <= rows; ++row) {
        const bool selected = row < rows && wanted.contains(m_model->keyOfRow(row));
        if (selected && runStart < 0)
            runStart = row;
        if (!selected && runStart >= 0) {
            selection.select(m_model->index(runStart, 0), m_model->index(row - 1, lastColumn));
            first = first < 0 ? runStart : first;
            runStart = -1;
        }
    }
    if (first < 0) {
        m_list->scrollToTop();
        return;
    }
    m_list->selectionModel()->setCurrentIndex(m_model->index(first, 1),
                                              QItemSelectionModel::NoUpdate);
    m_list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(m_model->index(first, 1), QAbstractItemView::PositionAtCenter);
}

void MovieListPart::updateEntryCount()
{
    m_status.setEntryCount(MovieListModel::statusTextFor(MovieListModel::entryCount(m_w.store)));
}

void MovieListPart::collapseLoanBox()
{
    if (m_infoPanel->loanBoxOpen()) {
        m_infoPanel->collapseLoanBox();
        m_infoPanel->badge()->hide();
    }
}

void MovieListPart::showSelected()
{
    collapseLoanBox();
    if (m_list->altGr() || m_selectionGuard)
        return;
    const QList<int> rows = m_list->selectedRows();
    const std::optional<int> key =
        rows.isEmpty() ? std::nullopt : std::optional<int>(m_model->keyOfRow(rows.first()));
    if (m_lastShownKey && key == m_lastShownKey)
        return;
    if (rows.size() >= 2) {
        m_list->setSelectionReaction(false); // the panel keeps the entry shown before
        return;
    }
    const QScopedValueRollback guard(m_selectionGuard, true);
    m_status.setEntryCount(MovieListModel::statusTextFor(m_model->rowCount()));
    if (!key)
        m_infoPanel->clear();
    else
        m_infoPanel->showContent(InfoPanel::load(m_w.store, *key, m_w.coverFolders()), false);
    m_lastShownKey = key;
}

void MovieListPart::showEntry(int key)
{
    m_lastShownKey.reset();
    m_infoPanel->showContent(InfoPanel::load(m_w.store, key, m_w.coverFolders()), false);
    m_lastShownKey = key;
}

void MovieListPart::rebuildInfoPanel(int key)
{
    m_infoPanel->showContent(InfoPanel::load(m_w.store, key, {}, true), true);
}

void MovieListPart::clearshortinfo()
{
    m_infoPanel->clear();
    m_lastShownKey.reset();
}

QList<int> MovieListPart::selectedKeys() const
{
    QList<int> keys;
    for (int row : m_list->selectedRows())
        keys << m_model->keyOfRow(row);
    return keys;
}

entry::ListRows MovieListPart::listRows() const
{
    entry::ListRows rows;
    const int count = m_model->rowCount();
    rows.all.reserve(count);
    for (int row = 0; row < count; ++row)
        if (const int key = m_model->keyOfRow(row); key != MovieListModel::kNoKey)
            rows.all << key;
    for (int row : m_list->selectedRows())
        if (const int key = m_model->keyOfRow(row); key != MovieListModel::kNoKey)
            rows.selected << key;
    return rows;
}

QString MovieListPart::selectedCell(const QString& caption) const
{
    const QList<int> rows = m_list->selectedRows();
    const int column = m_model->getfieldpos(caption);
    if (rows.isEmpty() || column < 0)
        return {};
    return m_model->cell(rows.first(), column);
}

void MovieListPart::setListColumns(const QList<ListColumn>& columns, const QString& keyCaption)
{
    QList<MovieListModel::Column> shown;
    m_columnWidths.clear();
    for (const ListColumn& c : columns) {
        shown.append({c.caption, c.width});
        m_columnWidths << c.width;
    }
    m_model->setColumns(shown, keyCaption);
    QHeaderView* h = m_list->header();
    h->resizeSection(0, 0);
    h->setSectionResizeMode(0, QHeaderView::Fixed);
    for (int i = 0; i < m_columnWidths.size(); ++i)
        h->resizeSection(i + 1, m_columnWidths[i]);
}

QList<ListColumn> MovieListPart::listColumns() const
{
    QList<ListColumn> columns;
    const QStringList captions = m_model->shownCaptions();
    for (int i = 0; i < captions.size(); ++i)
        columns.append(
            {captions[i], m_columnWidths.value(i, m_list->header()->sectionSize(i + 1))});
    return columns;
}

void MovieListPart::toggleSearchFocus()
{
    if (m_list->hasFocus())
        m_search->setFocus();
    else
        m_list->setFocus();
}

void MovieListPart::openViewSetup()
{
    m_viewSetup->prepare(listColumns());
    m_viewSetup->move(m_w.window->frameGeometry().topLeft() + QPoint(200, 40));
    if (m_viewSetup->exec() != QDialog::Accepted)
        return;
    setListColumns(m_viewSetup->columns(), MovieListModel::designKeyCaption());
    m_w.store.events().announceListQuery();
}

void MovieListPart::stopReacting()
{
    m_list->setSelectionReaction(false);
}

} // namespace korvel::app
