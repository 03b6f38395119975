#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <utility>

namespace korvel::statistics {

// A chart of counts drawn with QPainter: one horizontal bar per category, the category's
// name on the left, its count written on the bar, a count axis with grid lines below. A
// category name of any length stays readable, and so do thirty years of entries.
// A click on a bar (or on its name) chooses it; so do the Up and Down keys.
class BarChart : public QWidget
{
    Q_OBJECT

  public:
    struct Content
    {
        QString title;        // above the chart
        QString categoryAxis; // above the names
        QString countAxis;    // below the count axis
        QList<std::pair<QString, int>> bars;
        QString emptyText; // shown instead of axes when no bar has a count
    };

    explicit BarChart(QWidget* parent = nullptr);

    void setContent(const Content& content);
    const Content& content() const { return m_content; }

    // The chosen bar (drawn in another colour); -1 for none.
    void setChosen(int bar);
    int chosen() const { return m_chosen; }

    // Where a bar is drawn, in the widget's coordinates; empty when it is not drawn.
    QRect barRect(int bar) const;
    // The bar whose row (name and bar) holds the point; -1 for none.
    int barAt(const QPoint& pos) const;

    // The chart as it is shown, at the screen's pixel density, on white.
    QImage image() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void barClicked(int bar);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    struct Layout
    {
        QRect title;
        QRect categoryHeading;
        QRect names; // the column of category names
        QRect plot;  // where the bars grow, from the axis to the largest value's end
        int row = 0; // height of one bar's row
        int bar = 0; // thickness of a bar
        int axisMax = 0;
        int step = 0; // between grid lines
    };
    Layout layout(const QRect& area) const;
    bool hasCounts() const;
    void paint(QPainter& p, const QRect& area) const;

    Content m_content;
    int m_chosen = -1;
};

} // namespace korvel::statistics
