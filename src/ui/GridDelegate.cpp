/*
 * Paints each cell normally, then draws its bottom and right edges over it in m_line.
 */
#include "ui/GridDelegate.h"

#include <QPainter>

namespace korvel::ui {

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    // save and restore keep this pen out of later painting.
    painter->save();
    painter->setPen(m_line);
    const QRect r = option.rect;
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
}

} // namespace korvel::ui
