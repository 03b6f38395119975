/*
 * Sets up a report-style tree view over the movie list model and turns keys and mouse actions into
 * signals for the surrounding part: Delete, Enter and double click, printable characters, focus
 * loss, and requests to show the selected row. The selection reaction flag is the state these
 * handlers share: a key press clears it, so selection changes made by the keys emit nothing. A key
 * release, a mouse release with at most one row selected, or losing the focus sets it again and
 * asks once for the selected row. Each row is painted normally, then overdrawn with light grid
 * lines.
 */
#include "app/MovieListView.h"

#include "app/MovieListModel.h"
#include "ui/Look.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

namespace korvel::app {

MovieListView::MovieListView(QWidget* parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("advlistview1"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    // A minimum of zero lets a column be narrowed down to no width at all.
    header()->setMinimumSectionSize(0);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    // the selection stays visible when the list loses the focus
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
    setFont(ui::programFont());
}

MovieListModel* MovieListView::movieModel() const
{
    // Null when no model is set or the model is of another type.
    return qobject_cast<MovieListModel*>(model());
}

QList<int> MovieListView::selectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows << i.row();
    // The selection keeps the order the rows were picked in; clicking row 5 and then Ctrl-clicking
    // row 2 gives 5, 2, sorted to 2, 5.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int MovieListView::currentRow() const
{
    const QList<int> rows = selectedRows();
    // The lowest selected row, not the view's current index; -1 without a selection.
    return rows.isEmpty() ? -1 : rows.first();
}

void MovieListView::keyPressEvent(QKeyEvent* event)
{
    // Delete is taken with any modifiers and never reaches the tree view.
    if (event->key() == Qt::Key_Delete) {
        emit deleteRequested();
        return;
    }
    // The keypad flag is masked out, so keypad Enter counts as Enter without modifiers.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    m_altGr = mods == (Qt::ControlModifier | Qt::AltModifier);
    // Stays off until the key is released, so holding Down across many rows refreshes the panel
    // only once, on release.
    m_selectionReaction = false;
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
        return;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        mods == Qt::NoModifier) {
        // Passes whether any row is selected, so the receiver can choose between details and
        // adding.
        emit openRequested(currentRow() >= 0);
        return;
    }
    const QString text = event->text();
    // A single printable character goes to the type-ahead instead of the view.
    if (text.size() == 1 && text[0].isPrint()) {
        emit characterTyped(text[0]);
        return;
    }
    QTreeView::keyPressEvent(event);
}

void MovieListView::keyReleaseEvent(QKeyEvent* event)
{
    // Only releasing Control ends the AltGr state; releasing Alt alone leaves it set.
    if (event->key() == Qt::Key_Control)
        m_altGr = false;
    m_selectionReaction = true;
    emit showSelectedRequested();
    QTreeView::keyReleaseEvent(event);
}

void MovieListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    // A mouse multi-selection of two or more rows leaves the flag as it was and asks for nothing.
    if (selectedRows().size() < 2) {
        m_selectionReaction = true;
        emit showSelectedRequested();
    }
}

void MovieListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    // Runs after the base handling, so the row clicked on is already selected.
    emit openRequested(currentRow() >= 0);
}

void MovieListView::focusOutEvent(QFocusEvent* event)
{
    // Restores the reaction in case a key pressed here is released elsewhere and its release never
    // arrives.
    m_selectionReaction = true;
    emit focusLeft();
    QTreeView::focusOutEvent(event);
}

void MovieListView::selectionChanged(const QItemSelection& selected,
                                     const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    if (m_selectionReaction)
        emit showSelectedRequested();
}

} // namespace korvel::app

namespace korvel::app {

// A report list with grid lines between its cells.
void MovieListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    QTreeView::drawRow(painter, option, index);
    painter->save();
    painter->setPen(QColor(220, 220, 220));
    const QRect r = option.rect;
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    for (int c = 1; c < header()->count(); ++c) {
        // The last pixel of column c in viewport coordinates, so the lines move with scrolling; a
        // column at position 100 with width 80 gives x = 179.
        const int x = header()->sectionViewportPosition(c) + header()->sectionSize(c) - 1;
        painter->drawLine(x, r.top(), x, r.bottom());
    }
    painter->restore();
}

} // namespace korvel::app
