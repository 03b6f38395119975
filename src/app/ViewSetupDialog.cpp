/*
 * Shows a ViewSetup as two drag-and-drop lists. A drag packs its source list and row into MimeType
 * data. Each list checks that data against the dialog's canDrop() on enter, move and drop, and a
 * drop goes to dropRow(), which changes the ViewSetup and refills both lists from it. The widgets
 * never move items themselves, so the lists mirror the model. closeAsking() asks before a change
 * is discarded.
 */
#include "app/ViewSetupDialog.h"

#include "ui/MessageBoxes.h"
#include "ui/ReportList.h"
#include "ui/TaskPanel.h"

#include <QDataStream>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>

namespace korvel::app {

ViewSetupList::ViewSetupList(ViewSetup::List which, const QString& title, ViewSetupDialog* dialog)
    : QTreeWidget(dialog), m_which(which), m_dialog(dialog)
{
    setHeaderLabels({title});
    ui::setUpReportList(this, QAbstractItemView::SingleSelection);
    ui::allowRowDrags(this);
}

QMimeData* ViewSetupList::rowData(ViewSetup::List from, int row)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The data is two qint32 values, the list and the row, which accepts() reads back in the same
    // order.
    out << qint32(from) << qint32(row);
    auto* data = new QMimeData;
    data->setData(MimeType, bytes);
    return data;
}

void ViewSetupList::startDrag(Qt::DropActions)
{
    QTreeWidgetItem* item = currentItem();
    if (!item)
        return;
    // The drop rebuilds both lists itself; the view must not remove anything afterwards.
    auto* drag = new QDrag(this);
    // The item's top-level index is also its index in the ViewSetup list, since showLists() adds
    // the rows in that order.
    drag->setMimeData(rowData(m_which, indexOfTopLevelItem(item)));
    drag->exec(Qt::MoveAction);
}

bool ViewSetupList::accepts(const QMimeData* mime, ViewSetup::List* from, int* row) const
{
    if (!mime || !mime->hasFormat(MimeType))
        return false;
    QDataStream in(mime->data(MimeType));
    qint32 list = -1;
    qint32 index = -1;
    in >> list >> index;
    // Short or malformed data, or a list number that is neither list, is refused before the row is
    // used.
    if (in.status() != QDataStream::Ok ||
        (list != qint32(ViewSetup::List::Present) && list != qint32(ViewSetup::List::Available)))
        return false;
    *from = ViewSetup::List(list);
    *row = index;
    // ViewSetup::canDrop checks the row's range, so an out-of-range row is refused there.
    return m_dialog->canDrop(*from, *row, m_which);
}

bool ViewSetupList::acceptsDrag(const QMimeData* mime) const
{
    ViewSetup::List from;
    int row = -1;
    return accepts(mime, &from, &row);
}

bool ViewSetupList::dropAt(const QMimeData* mime, const QPoint& position)
{
    ViewSetup::List from;
    int row = -1;
    if (!accepts(mime, &from, &row))
        return false;
    // before the row under the pointer, or at the end below the last row
    const QModelIndex under = indexAt(position);
    // -1 makes ViewSetup::drop append at the end.
    return m_dialog->dropRow(from, row, m_which, under.isValid() ? under.row() : -1);
}

void ViewSetupList::dragEnterEvent(QDragEnterEvent* event)
{
    // Enter uses the same check as move, so refused data is not accepted from the start.
    dragMoveEvent(event);
}

void ViewSetupList::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsDrag(event->mimeData())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ViewSetupList::dropEvent(QDropEvent* event)
{
    if (dropAt(event->mimeData(), event->position().toPoint())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

ViewSetupDialog::ViewSetupDialog(ui::MessageBoxes& boxes, QWidget* parent)
    : ui::TaskDialog(boxes, parent,
                     {.objectName = QStringLiteral("TForm14"),
                      .caption = QStringLiteral("Ansicht einrichten"),
                      .size = {473, 194},
                      .panelWidth = 150,
                      .margins = {0, 0, 6, 6}})
{
    addLink(addSection(QStringLiteral("Änderung")), QStringLiteral("XPHoverLabel1"),
            QStringLiteral("Speichern"), [this] { save(); });
    addLink(addSection(QStringLiteral("Fenster")), QStringLiteral("XPHoverLabel2"),
            QStringLiteral("Schließen"), [this] { closeAsking(); });

    m_present = new ViewSetupList(ViewSetup::List::Present, QStringLiteral("Vorhanden"), this);
    m_present->setObjectName(QStringLiteral("ListView2"));
    m_available = new ViewSetupList(ViewSetup::List::Available, QStringLiteral("Verfügbar"), this);
    m_available->setObjectName(QStringLiteral("ListView1"));
    m_opened = new QTreeWidget(this);
    m_opened->setObjectName(QStringLiteral("ListView3"));
    // ListView3 is never shown; it holds the captions at opening.
    m_opened->hide();
    workRow()->addWidget(m_present, 1);
    workRow()->addWidget(m_available, 1);
}

void ViewSetupDialog::prepare(const QList<ListColumn>& shown)
{
    // Replacing the model discards earlier moves, and the hidden list is refilled from the new
    // opening captions.
    m_setup = ViewSetup(shown);
    m_opened->clear();
    for (const QString& caption : m_setup.opened())
        m_opened->addTopLevelItem(new QTreeWidgetItem(QStringList{caption}));
    showLists();
}

void ViewSetupDialog::showLists()
{
    const auto fill = [](QTreeWidget* list, const QList<ListColumn>& rows) {
        list->clear();
        for (const ListColumn& c : rows) {
            auto* item = new QTreeWidgetItem(QStringList{c.caption});
            // the width travels with the row but is not shown
            item->setData(0, Qt::UserRole, c.width);
            list->addTopLevelItem(item);
        }
    };
    fill(m_present, m_setup.present());
    fill(m_available, m_setup.available());
}

bool ViewSetupDialog::canDrop(ViewSetup::List from, int row, ViewSetup::List to) const
{
    return m_setup.canDrop(from, row, to);
}

bool ViewSetupDialog::dropRow(ViewSetup::List from, int row, ViewSetup::List to, int beforeRow)
{
    if (!m_setup.drop(from, row, to, beforeRow))
        return false;
    // Both lists are rebuilt after every move, which also clears their selection.
    showLists();
    return true;
}

void ViewSetupDialog::save()
{
    // Saving only accepts the dialog; nothing is written here.
    accept();
}

void ViewSetupDialog::closeAsking()
{
    // Without a change, the dialog closes without asking.
    if (!m_setup.changed()) {
        reject();
        return;
    }
    switch (boxes().show(this, ui::MessageBoxes::Kind::Information, ChangedQuestion,
                         ui::MessageBoxes::Yes | ui::MessageBoxes::No | ui::MessageBoxes::Cancel)) {
    // Yes keeps the change as Speichern does; No discards it.
    case ui::MessageBoxes::Yes:
        accept();
        break;
    case ui::MessageBoxes::No:
        reject();
        break;
    default:
        break; // stays open
    }
}

} // namespace korvel::app
