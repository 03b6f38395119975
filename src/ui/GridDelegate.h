#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace korvel::ui {

// The report lists' grid: a light line under and right of every cell, drawn over the rows'
// own backgrounds (which a style's grid would paint over).
class GridDelegate : public QStyledItemDelegate
{
  public:
    explicit GridDelegate(QObject* parent, QColor line = QColor(224, 224, 224))
        : QStyledItemDelegate(parent), m_line(line)
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    QColor m_line;
};

} // namespace korvel::ui
