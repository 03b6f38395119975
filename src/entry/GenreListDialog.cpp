/*
 * Shows the catalog's genre names in a list and lets the user add names through a line edit and
 * remove the selected rows. Each change is written to the store's genre table through GenreList at
 * once; the list view is then updated in place rather than refilled, so after an add it stays
 * unsorted until fillList runs again from firstShow. The task panel's links and the Return key
 * lead to the same addName and removeSelected methods.
 */
#include "entry/GenreListDialog.h"

#include "entry/GenreList.h"
#include "store/CatalogStore.h"
#include "ui/AppContext.h"
#include "ui/GridDelegate.h"
#include "ui/MessageBoxes.h"
#include "ui/ReportList.h"
#include "ui/TaskPanel.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvel::entry {

GenreListDialog::GenreListDialog(ui::AppContext& context, store::CatalogStore& store,
                                 QWidget* parent)
    : ui::TaskDialog(*context.boxes, parent,
                     {.objectName = QStringLiteral("TForm26"),
                      .caption = QStringLiteral("Vorgaben"),
                      .size = {402, 202},
                      .panelWidth = 150}),
      m_ctx(context), m_store(store)
{
    ui::TaskSection* changes = addSection(QStringLiteral("Änderungen"));
    ui::TaskSection* window = addSection(QStringLiteral("Fenster"));
    addLink(changes, QStringLiteral("XPHoverLabel1"), QStringLiteral("Hinzufügen"),
            [this] { addName(); });
    addLink(changes, QStringLiteral("XPHoverLabel2"), QStringLiteral("Entfernen"),
            [this] { removeSelected(); });
    addLink(window, QStringLiteral("XPHoverLabel3"), QStringLiteral("Schließen"),
            [this] { close(); });

    auto* work = new QWidget(this);
    auto* column = new QVBoxLayout(work);
    column->setContentsMargins(8, 8, 0, 0);
    m_list = ui::reportList(work, QStringLiteral("ListView1"), QAbstractItemView::ExtendedSelection,
                            {QStringLiteral("Genre-Bezeichnung")});
    // the grid as the other report lists draw it: a style sheet on the items would take the
    // selected row's text colour from the style sheet, not from the highlight
    m_list->setItemDelegate(new ui::GridDelegate(m_list));
    m_list->header()->resizeSection(0, 200);
    column->addWidget(m_list, 1);
    column->addWidget(new QLabel(QStringLiteral("Neuer Eintrag:"), work));
    m_name = new QLineEdit(work);
    m_name->setObjectName(QStringLiteral("Edit1"));
    column->addWidget(m_name);
    workRow()->addWidget(work, 1);

    // Return in the name field adds the name through command, like the panel link does.
    connect(m_name, &QLineEdit::returnPressed, this, [this] { command([this] { addName(); }); });
}

void GenreListDialog::firstShow()
{
    // The view is filled on the first show, not in the constructor.
    m_name->setFocus();
    fillList();
}

void GenreListDialog::fillList()
{
    m_list->clear();
    for (const QString& name : GenreList::names(m_store.genres()))
        new QTreeWidgetItem(m_list, {name});
}

void GenreListDialog::addName()
{
    const QString name = m_name->text();
    if (name.isEmpty())
        return;
    // An empty result means GenreList refused the name because it already exists.
    const QString stored = GenreList::add(m_store.genres(), name);
    m_name->clear();
    m_name->setFocus();
    if (stored.isEmpty()) {
        m_ctx.boxes->information(this, GenreList::existsText(name));
        // The field gets the focus again because the message box took it while it was open.
        m_name->setFocus();
        return;
    }
    // the new name goes last; the list is sorted again when it is next shown
    new QTreeWidgetItem(m_list, {stored});
}

void GenreListDialog::removeSelected()
{
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->isSelected())
            rows << m_list->topLevelItem(i);
    // Nothing selected: no store call is made.
    if (rows.isEmpty())
        return;
    QStringList names;
    for (QTreeWidgetItem* item : rows)
        names << item->text(0);
    // The names go to the store before the rows are deleted, since the names are read from those
    // rows.
    GenreList::remove(m_store.genres(), names);
    qDeleteAll(rows);
}

} // namespace korvel::entry
