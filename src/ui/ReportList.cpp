/*
 * Builds the program's QTreeWidget report lists: reportList creates one, gives it the flat,
 * row-wise, read-only setup through setUpReportList and then sets its headings.
 * showAsSortableTable and allowRowDrags add table look and drag behaviour to a list that already
 * exists.
 */
#include "ui/ReportList.h"

#include "ui/GridDelegate.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace korvel::ui {

QTreeWidget* reportList(QWidget* parent, const QString& objectName,
                        QAbstractItemView::SelectionMode selection, const QStringList& headings)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(objectName);
    setUpReportList(list, selection);
    list->setHeaderLabels(headings);
    return list;
}

void setUpReportList(QTreeWidget* list, QAbstractItemView::SelectionMode selection)
{
    list->setRootIsDecorated(false);
    list->setSelectionMode(selection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void showAsSortableTable(QTreeWidget* list)
{
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    // The delegate is given the list as parent, so Qt's object tree deletes it together with the
    // list.
    list->setItemDelegate(new GridDelegate(list));
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
}

void allowRowDrags(QAbstractItemView* list)
{
    list->setDragEnabled(true);
    list->setAcceptDrops(true);
    list->setDropIndicatorShown(true);
    // DragDrop mode lets one list both start drags and accept drops, so rows can move within it or
    // to another list set up the same way.
    list->setDragDropMode(QAbstractItemView::DragDrop);
}

} // namespace korvel::ui
