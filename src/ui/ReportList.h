#pragma once

#include <QAbstractItemView>
#include <QStringList>

class QTreeWidget;

namespace korvel::ui {

// A report list as the program's windows show it: rows without tree lines under the given
// headings, chosen as whole rows (one or several), never edited in place.
QTreeWidget* reportList(QWidget* parent, const QString& objectName,
                        QAbstractItemView::SelectionMode selection, const QStringList& headings);
void setUpReportList(QTreeWidget* list, QAbstractItemView::SelectionMode selection);

// A table of many rows: rows of one height on the program's grid, the whole row focused,
// headings that stay in place and are clicked to sort.
void showAsSortableTable(QTreeWidget* list);

// Its rows are dragged and dropped, within it or between such lists.
void allowRowDrags(QAbstractItemView* list);

} // namespace korvel::ui
