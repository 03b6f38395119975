/*
 * A flat tree widget of field captions that fields are dragged between, though the widget never
 * moves a field itself. A drag carries only the source list's objectName under MimeType. The
 * receiving list accepts the drag only when that name matches a list given to acceptDropsFrom. On
 * a drop it emits fieldDropped with the source and the target row, and the owner changes the
 * lists.
 */
#include "export/ExportFieldList.h"

#include "ui/ReportList.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>

namespace korvel::exporting {

ExportFieldList::ExportFieldList(const QString& objectName, const QString& caption, QWidget* parent)
    : QTreeWidget(parent)
{
    setObjectName(objectName);
    setRootIsDecorated(false);
    setHeaderLabels({caption});
    // One field at a time: a drop moves exactly the field that was dragged.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // The dialog moves the field itself; the view must not remove the dragged row as well.
    setDefaultDropAction(Qt::CopyAction);
}

void ExportFieldList::setFields(const QStringList& fields)
{
    clear();
    for (const QString& f : fields)
        new QTreeWidgetItem(this, {f});
}

QStringList ExportFieldList::fields() const
{
    QStringList out;
    for (int i = 0; i < topLevelItemCount(); ++i)
        out << topLevelItem(i)->text(0);
    return out;
}

int ExportFieldList::selectedRow() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    // Single selection gives at most one selected item, and its top-level index is the row.
    return items.isEmpty() ? -1 : indexOfTopLevelItem(items.first());
}

QStringList ExportFieldList::mimeTypes() const
{
    return {MimeType};
}

QMimeData* ExportFieldList::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    // With no items there is no mime data, so no drag starts.
    if (items.isEmpty())
        return nullptr;
    auto* mime = new QMimeData;
    // Only the list's name travels, not the field text. A list also accepts drops from itself when
    // it is among its own sources.
    mime->setData(MimeType, objectName().toUtf8());
    return mime;
}

Qt::DropActions ExportFieldList::supportedDropActions() const
{
    return Qt::CopyAction;
}

ExportFieldList* ExportFieldList::sourceOf(const QMimeData* mime) const
{
    // Null data, foreign data or the name of no accepted list gives nullptr. Every drag handler
    // below treats that as a refusal.
    if (!mime || !mime->hasFormat(MimeType))
        return nullptr;
    const QString name = QString::fromUtf8(mime->data(MimeType));
    for (ExportFieldList* s : m_sources)
        if (s->objectName() == name)
            return s;
    return nullptr;
}

void ExportFieldList::dragEnterEvent(QDragEnterEvent* event)
{
    if (sourceOf(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ExportFieldList::dragMoveEvent(QDragMoveEvent* event)
{
    if (sourceOf(event->mimeData())) {
        // The base call draws the insertion indicator. The action is then set back to copy, so the
        // view never treats the drop as a move.
        QTreeWidget::dragMoveEvent(event); // the drop indicator
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ExportFieldList::dropEvent(QDropEvent* event)
{
    ExportFieldList* source = sourceOf(event->mimeData());
    if (!source) {
        event->ignore();
        return;
    }
    // This is the row under the drop point. Below the last item the index is invalid, so -1 is
    // sent, meaning append.
    const QModelIndex at = indexAt(event->position().toPoint());
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit fieldDropped(source, at.isValid() ? at.row() : -1);
}

} // namespace korvel::exporting
