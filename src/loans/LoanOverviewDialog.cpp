/*
 * Lists every lent entry in a sortable tree and returns the selected entries. reload reads the
 * rows through LoanOverview::load in the chosen order, refills the list, recolours the rows and
 * widens the columns. Header clicks and catalog events reach reload through command.
 * returnSelected takes the keys from the hidden Nummer column, passes them to retournieren and
 * removes the rows itself. m_returning keeps the loansChanged that this return announces from
 * reading the list a second time.
 */
#include "loans/LoanOverviewDialog.h"

#include "loans/Lending.h"
#include "store/CatalogStore.h"
#include "ui/AppContext.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "ui/ReportList.h"
#include "ui/TaskPanel.h"
#include "ui/WaitCursor.h"

#include <algorithm>

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTreeWidget>

namespace korvel::loans {

namespace {
// Nummer is the last column (4), so columns 0 to 3 are the visible ones, and kColumnWidths holds
// exactly those four widths.
constexpr int kKeyColumn = int(LoanOverview::Column::Nummer);
// the widths the list starts with; a column grows where its texts need more
constexpr int kColumnWidths[] = {140, 80, 70, 200};
} // namespace

LoanOverviewDialog::LoanOverviewDialog(ui::AppContext& context, store::CatalogStore& store,
                                       QWidget* parent)
    : ui::TaskDialog(*context.boxes, parent,
                     {.objectName = QStringLiteral("TForm16"),
                      .caption = QStringLiteral("Übersicht Verleih"),
                      .size = {465, 178},
                      .panelWidth = 130}),
      m_ctx(context), m_store(store)
{
    const auto follow = [this] {
        // A hidden dialog reads nothing. During its own return, the rows are removed by
        // returnSelected instead of by a reload.
        if (isVisible() && !m_returning)
            command([this] { reload(m_order); });
    };
    store::CatalogEvents& events = m_store.events();
    connect(&events, &store::CatalogEvents::loansChanged, this, follow);
    connect(&events, &store::CatalogEvents::entriesDeleted, this, follow);
    connect(&events, &store::CatalogEvents::catalogOpened, this, follow);
    setWindowModality(Qt::ApplicationModal);
    ui::TaskSection* dvd = addSection(QStringLiteral("DVD"));
    ui::TaskSection* window = addSection(QStringLiteral("Fenster"));
    addLink(dvd, QStringLiteral("XPHoverLabel2"), QStringLiteral("Retourniert"),
            [this] { returnSelected(); });
    addLink(window, QStringLiteral("XPHoverLabel1"), QStringLiteral("Schließen"),
            [this] { close(); });

    m_list = ui::reportList(this, QStringLiteral("ListView1"), QAbstractItemView::ExtendedSelection,
                            {QStringLiteral("Titel"), QStringLiteral("An"), QStringLiteral("Datum"),
                             QStringLiteral("Anmerkungen"), QStringLiteral("Nummer")});
    ui::showAsSortableTable(m_list);
    QHeaderView* header = m_list->header();
    for (int c = 0; c < kKeyColumn; ++c)
        header->resizeSection(c, kColumnWidths[c]);
    // The hidden column still carries each row's key, and returnSelected reads it.
    m_list->setColumnHidden(kKeyColumn, true);
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        // The header order matches the enum order Titel to Nummer, so the section index converts
        // straight to a Column.
        command([this, section] { reload(LoanOverview::Column(section)); });
    });
    workRow()->addWidget(m_list, 1);
}

void LoanOverviewDialog::firstShow()
{
    reload(LoanOverview::Column::An);
}

void LoanOverviewDialog::reload(LoanOverview::Column order)
{
    ui::WaitCursor wait;
    // The order is kept, so a reload triggered by an event uses the order the user last chose.
    m_order = order;
    m_list->clear();
    const QList<LoanOverview::Row> rows = LoanOverview::load(m_store, order);
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const LoanOverview::Row& r : rows)
        items << new QTreeWidgetItem(
            QStringList{r.title, r.borrower, r.date, r.remark, QString::number(r.key)});
    m_list->addTopLevelItems(items);
    // Colours depend on each row's position, so they are set only after all items are in place.
    colourRows();
    fitColumns();
}

void LoanOverviewDialog::fitColumns()
{
    // A borrower's full name or a date cut to "13.12.2…" says too little: every column is at
    // least as wide as its longest text and its heading.
    QHeaderView* header = m_list->header();
    const QAbstractItemView* view = m_list; // QTreeView hides the measure
    for (int c = 0; c < kKeyColumn; ++c)
        header->resizeSection(c, std::max({kColumnWidths[c], view->sizeHintForColumn(c),
                                           header->sectionSizeHint(c)}));
}

void LoanOverviewDialog::colourRows()
{
    // The colour is chosen by index, so after rows are removed every remaining row has to be
    // coloured again.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        for (int c = 0; c < m_list->columnCount(); ++c)
            item->setBackground(c, ui::rowColour(i));
    }
}

void LoanOverviewDialog::returnSelected()
{
    QList<QTreeWidgetItem*> selected;
    QList<int> keys;
    // Keys are collected in list order, which is the order retournieren writes them.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (item->isSelected()) {
            selected << item;
            keys << item->text(kKeyColumn).toInt();
        }
    }
    if (keys.isEmpty())
        return;
    {
        // The rollback resets m_returning even when retournieren throws.
        const QScopedValueRollback returning(m_returning, true);
        retournieren(m_store, keys); // throws before anything changed; the rows then stay
    }
    // Deleting the items removes them from the tree, and this happens only after retournieren has
    // returned normally.
    qDeleteAll(selected);
    colourRows(); // the rows behind the removed ones moved up
}

} // namespace korvel::loans
