/*
 * Manages the quicklinks kept in the store's favoritendb through ui::Quicklinks. The list shows
 * every link, with its key in a hidden column, and a click copies a row into the form buttons and
 * the two edits. The add, change and remove commands write through Quicklinks and then rebuild the
 * list from the store. The edits start with placeholder texts that the event filter clears on
 * focus, and resetInput() puts them back after each add or change.
 */
#include "app/QuicklinksDialog.h"

#include "store/CatalogStore.h"
#include "ui/AppContext.h"
#include "ui/FileChooser.h"
#include "ui/MessageBoxes.h"
#include "ui/Quicklinks.h"
#include "ui/ReportList.h"
#include "ui/TaskPanel.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

namespace korvel::app {

namespace {
// Column indexes of the list, in the order of the header captions given to reportList; KeyColumn
// holds the link's key.
enum Column
{
    FormColumn,
    NameColumn,
    TargetColumn,
    KeyColumn
};
}

QuicklinksDialog::QuicklinksDialog(ui::AppContext& context, store::CatalogStore& store,
                                   QWidget* parent)
    : ui::TaskDialog(*context.boxes, parent,
                     {.objectName = QStringLiteral("TForm5"),
                      .caption = QStringLiteral("Favoriten verwalten"),
                      .size = {668, 242},
                      .panelWidth = 170}),
      m_ctx(context), m_store(store)
{
    ui::TaskSection* links = addSection(QStringLiteral("Favoriten"));
    ui::TaskSection* window = addSection(QStringLiteral("Fenster"));
    // addLink() of this dialog adds a quicklink; the panel's links are the skeleton's
    ui::TaskDialog::addLink(links, QStringLiteral("XPHoverLabel1"), QStringLiteral("Hinzufügen"),
                            [this] { addLink(); });
    ui::TaskDialog::addLink(links, QStringLiteral("XPHoverLabel2"), QStringLiteral("Ändern"),
                            [this] { changeLink(); });
    ui::TaskDialog::addLink(links, QStringLiteral("XPHoverLabel3"), QStringLiteral("Entfernen"),
                            [this] { removeLink(); });
    ui::TaskDialog::addLink(window, QStringLiteral("XPHoverLabel4"), QStringLiteral("Schließen"),
                            [this] { close(); });

    auto* work = new QWidget(this);
    auto* grid = new QGridLayout(work);
    grid->setContentsMargins(8, 12, 0, 0);
    auto* group = new QGroupBox(QStringLiteral("Formular"), work);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto* groupGrid = new QGridLayout(group);
    m_forms = new QButtonGroup(this);
    // Each radio button gets its caption's index as id, so checkedId() is the form number. They
    // fill two columns: index 3 goes to row 1, column 1.
    for (int i = 0; i < ui::Quicklinks::FormCaptions.size(); ++i) {
        auto* b = new QRadioButton(ui::Quicklinks::FormCaptions[i], group);
        b->setObjectName(QStringLiteral("RadioItem%1").arg(i));
        m_forms->addButton(b, i);
        groupGrid->addWidget(b, i / 2, i % 2);
    }
    grid->addWidget(group, 0, 0, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Name:"), work), 0, 1);
    m_name = new QLineEdit(work);
    m_name->setObjectName(QStringLiteral("Edit1"));
    // The length limits cap typed text and text set by rowClicked() or chooseProgram() alike.
    m_name->setMaxLength(ui::Quicklinks::NameLength);
    grid->addWidget(m_name, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Pfad:"), work), 1, 1);
    m_target = new QLineEdit(work);
    m_target->setObjectName(QStringLiteral("Edit2"));
    m_target->setMaxLength(ui::Quicklinks::TargetLength);
    grid->addWidget(m_target, 1, 2);
    m_list = ui::reportList(work, QStringLiteral("lv1"), QAbstractItemView::SingleSelection,
                            {QStringLiteral("Formular"), QStringLiteral("Name"),
                             QStringLiteral("Pfad"), QStringLiteral("Nummer")});
    m_list->header()->resizeSection(FormColumn, 120);
    m_list->header()->resizeSection(NameColumn, 120);
    m_list->header()->resizeSection(TargetColumn, 200);
    // The key is needed by change and remove but is not shown.
    m_list->setColumnHidden(KeyColumn, true);
    grid->addWidget(m_list, 3, 0, 1, 3);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(2, 1);
    workRow()->addWidget(work, 1);

    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { rowClicked(item); });
    // The dialog filters both edits' events so eventFilter() can clear the placeholders and catch
    // the target's double click.
    m_name->installEventFilter(this);
    m_target->installEventFilter(this);
    resetInput();
}

int QuicklinksDialog::formIndex() const
{
    // checkedId() is -1 when no button is checked; that case counts as form 0.
    return std::max(0, m_forms->checkedId());
}

void QuicklinksDialog::firstShow()
{
    fillList();
}

void QuicklinksDialog::fillList()
{
    m_list->clear();
    for (const ui::Quicklink& link : ui::Quicklinks::all(m_store.favoritendb())) {
        auto* item = new QTreeWidgetItem(m_list);
        // A form number outside FormCaptions gives an empty caption, since QList::value returns a
        // default-constructed string.
        item->setText(FormColumn, ui::Quicklinks::FormCaptions.value(link.formNumber));
        item->setText(NameColumn, link.name);
        item->setText(TargetColumn, link.target);
        item->setText(KeyColumn, QString::number(link.key));
    }
}

void QuicklinksDialog::rowClicked(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // The form is found again by its caption, so a row whose caption is not in the list leaves the
    // checked button as it was.
    const int form = ui::Quicklinks::FormCaptions.indexOf(item->text(FormColumn));
    if (form >= 0)
        m_forms->button(form)->setChecked(true);
    m_name->setText(item->text(NameColumn));
    m_target->setText(item->text(TargetColumn));
}

void QuicklinksDialog::resetInput()
{
    m_name->setText(NamePlaceholder);
    m_target->setText(TargetPlaceholder);
    m_forms->button(0)->setChecked(true);
}

void QuicklinksDialog::addLink()
{
    // Only the placeholder texts count as missing here.
    if (m_name->text() == NamePlaceholder) {
        m_ctx.boxes->information(this, NoNameText);
        return;
    }
    if (m_target->text() == TargetPlaceholder) {
        m_ctx.boxes->information(this, NoTargetText);
        return;
    }
    ui::Quicklinks::add(m_store.favoritendb(), formIndex(), m_name->text(), m_target->text());
    fillList();
    resetInput();
}

void QuicklinksDialog::changeLink()
{
    QTreeWidgetItem* item = m_list->currentItem();
    // an edit still showing its placeholder counts as empty: the placeholder is no name
    const bool empty = m_name->text().isEmpty() || m_target->text().isEmpty() ||
                       m_name->text() == NamePlaceholder || m_target->text() == TargetPlaceholder;
    // Nothing happens, and no message is shown, when the current item is not selected or the name
    // or target is missing.
    if (!item || !item->isSelected() || empty)
        return;
    // The key comes back from the hidden column's text; the form, name and target are taken from
    // the input, not from the row.
    ui::Quicklinks::change(m_store.favoritendb(), item->text(KeyColumn).toInt(), formIndex(),
                           m_name->text(), m_target->text());
    fillList();
    resetInput();
}

void QuicklinksDialog::removeLink()
{
    QTreeWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected())
        return;
    // Anything but Ok, including closing the box, keeps the link.
    if (m_ctx.boxes->show(this, ui::MessageBoxes::Kind::Information, RemoveText,
                          ui::MessageBoxes::Ok | ui::MessageBoxes::Cancel) != ui::MessageBoxes::Ok)
        return;
    ui::Quicklinks::remove(m_store.favoritendb(), item->text(KeyColumn).toInt());
    // The input is left as it was after a removal, unlike after add and change.
    fillList();
}

void QuicklinksDialog::chooseProgram()
{
    const QString file =
        m_ctx.files->openFile(this, QStringLiteral("Datei suchen"),
                              QStringLiteral("Programme (*.exe);;Alle Dateien (*)"));
    // A cancelled chooser returns an empty name and leaves the target as it was.
    if (!file.isEmpty())
        m_target->setText(file);
}

bool QuicklinksDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Focus clears an edit only while it still shows its own placeholder, so typed text is
        // never lost.
        if (watched == m_name && m_name->text() == NamePlaceholder)
            m_name->clear();
        else if (watched == m_target && m_target->text() == TargetPlaceholder)
            m_target->clear();
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == m_target) {
        // The double click is consumed so the edit does not act on it, and the chooser is started
        // through the skeleton's command().
        command([this] { chooseProgram(); });
        return true;
    }
    return ui::TaskDialog::eventFilter(watched, event);
}

} // namespace korvel::app
