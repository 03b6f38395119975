/*
 * Draws a horizontal bar chart of named counts with a title, a category heading, grid lines with
 * German-formatted tick counts and a count axis title, and lets the user choose a bar by clicking
 * or with the Up and Down keys. layout() computes every rectangle from the font and the given
 * area; paint, barRect and barAt all recompute it, so drawing and hit testing always agree. The
 * chosen bar is kept in m_chosen, reset by setContent, and each choice made by the user also emits
 * barClicked.
 */
#include "statistics/BarChart.h"

#include "ui/Look.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace korvel::statistics {

namespace {

// A step between grid lines of 1, 2 or 5 times a power of ten, giving about five lines.
int niceStep(int maximum)
{
    // Example: maximum 37 gives rough 7.4 and power 1, so the step is 10; maximum 120 gives rough
    // 24 and power 10, so the step is 50.
    if (maximum <= 5)
        return 1;
    const double rough = maximum / 5.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double f : {1.0, 2.0, 5.0, 10.0})
        if (f * power >= rough)
            return std::max(1, int(f * power));
    return std::max(1, int(10 * power));
}

QFont bold(QFont f)
{
    f.setBold(true);
    return f;
}

} // namespace

BarChart::BarChart(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking lets mouseMoveEvent change the cursor without a pressed button. The opaque
    // paint attribute is why paintEvent fills the whole rectangle first.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void BarChart::setContent(const Content& content)
{
    m_content = content;
    m_chosen = -1;
    // The size hints depend on the number of bars.
    updateGeometry();
    update();
}

void BarChart::setChosen(int bar)
{
    m_chosen = bar >= 0 && bar < m_content.bars.size() ? bar : -1;
    update();
}

bool BarChart::hasCounts() const
{
    return std::any_of(m_content.bars.cbegin(), m_content.bars.cend(),
                       [](const auto& b) { return b.second > 0; });
}

BarChart::Layout BarChart::layout(const QRect& area) const
{
    Layout l;
    const QFontMetrics fm(font());
    const QFontMetrics titleFm(bold(font()));
    const int line = fm.height();
    const int gap = line / 2;
    const QRect inner = area.adjusted(gap, gap, -gap, -gap);
    l.title = QRect(inner.left(), inner.top(), inner.width(), titleFm.height() + gap);
    l.categoryHeading = QRect(inner.left(), l.title.bottom() + 1, inner.width(), line + gap / 2);

    int maximum = 0;
    int nameWidth = fm.horizontalAdvance(m_content.categoryAxis);
    for (const auto& [name, count] : m_content.bars) {
        maximum = std::max(maximum, count);
        nameWidth = std::max(nameWidth, fm.horizontalAdvance(name));
    }
    // a little more than the longest name: eliding counts to the last pixel
    nameWidth = std::min(nameWidth + gap / 2 + 2, inner.width() * 2 / 5);
    l.step = niceStep(maximum);
    // axisMax rounds the largest count up to a whole step: 120 with step 50 gives 150. With no
    // counts, maximum 0 still gives an axisMax of 1, so the divisions by axisMax never divide by
    // zero.
    l.axisMax = std::max(l.step, (maximum + l.step - 1) / l.step * l.step);

    // below the bars: tick labels and the count axis' title
    const int footer = 2 * line + gap;
    const int top = l.categoryHeading.bottom() + 1;
    const int rows = int(m_content.bars.size());
    const int available = inner.bottom() - footer - top;
    // Rows share the height that is left, but each stays between line + 4 and 2 * line + 8, so
    // many bars can make the chart taller than its area.
    l.row = rows > 0 ? std::clamp(available / rows, line + 4, 2 * line + 8) : line;
    l.bar = std::max(line, l.row * 3 / 4);
    l.names = QRect(inner.left(), top, nameWidth, l.row * rows);
    // room right of the longest bar for a count that does not fit on a short bar
    const int countRoom = fm.horizontalAdvance(QString::number(l.axisMax)) + gap;
    const int plotLeft = l.names.right() + 1 + gap;
    l.plot =
        QRect(plotLeft, top, std::max(line, inner.right() - countRoom - plotLeft), l.row * rows);
    return l;
}

QRect BarChart::barRect(int bar) const
{
    if (!hasCounts() || bar < 0 || bar >= m_content.bars.size())
        return {};
    // The layout is taken from the widget's own rect, the same area paintEvent uses, so the
    // rectangle matches what is on screen.
    const Layout l = layout(rect());
    const int count = m_content.bars[bar].second;
    const int length = int(std::lround(double(l.plot.width()) * count / l.axisMax));
    const int y = l.plot.top() + bar * l.row + (l.row - l.bar) / 2;
    // A count above zero gets at least a 2 pixel bar, and a zero count gets no bar.
    return QRect(l.plot.left(), y, std::max(count > 0 ? 2 : 0, length), l.bar);
}

int BarChart::barAt(const QPoint& pos) const
{
    if (!hasCounts())
        return -1;
    const Layout l = layout(rect());
    // the whole row counts, from the name to the right edge: a short bar is hit as easily
    if (pos.x() < l.names.left() || pos.y() < l.plot.top() || pos.y() > l.plot.bottom() ||
        l.row <= 0)
        return -1;
    // The x position is only checked against the left edge of the names, so any point right of
    // them in a row hits that row's bar.
    const int bar = (pos.y() - l.plot.top()) / l.row;
    return bar < m_content.bars.size() ? bar : -1;
}

QImage BarChart::image() const
{
    const qreal dpr = devicePixelRatioF();
    // The image is rendered at the screen's pixel ratio, so it is as sharp as the widget, but it
    // has no focus frame.
    QImage img(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(font());
    paint(p, rect());
    return img;
}

QSize BarChart::sizeHint() const
{
    const int line = QFontMetrics(font()).height();
    // The preferred height allows room for at least 16 rows plus the title and footer lines.
    return {40 * line, std::max(16, int(m_content.bars.size()) + 5) * (line + 8)};
}

QSize BarChart::minimumSizeHint() const
{
    const int line = QFontMetrics(font()).height();
    return {24 * line, (int(m_content.bars.size()) + 5) * (line + 4) + 2 * line};
}

void BarChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    paint(p, rect());
    if (hasFocus() && hasCounts()) {
        // where the keys act: the chosen bar's row, else the whole chart
        const Layout l = layout(rect());
        QRect frame = l.plot.united(l.names);
        if (m_chosen >= 0)
            frame = QRect(l.names.left(), l.plot.top() + m_chosen * l.row,
                          l.plot.right() - l.names.left() + 1, l.row);
        p.setPen(QPen(ui::chartAxisColour(), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(frame.adjusted(-2, 0, 1, -1));
    }
}

void BarChart::paint(QPainter& p, const QRect& area) const
{
    p.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics fm(font());
    const QColor axis = ui::chartAxisColour();
    const Layout l = layout(area);

    p.setFont(bold(font()));
    p.setPen(axis);
    p.drawText(l.title, Qt::AlignLeft | Qt::AlignTop, m_content.title);
    p.setFont(font());

    if (!hasCounts()) {
        const QRect rest(l.title.left(), l.title.bottom() + 1, l.title.width(),
                         area.bottom() - l.title.bottom());
        // Without any count above zero, only the title and the empty text are drawn, with no axes
        // or bars.
        p.drawText(rest, Qt::AlignCenter | Qt::TextWordWrap, m_content.emptyText);
        return;
    }

    p.drawText(l.categoryHeading, Qt::AlignLeft | Qt::AlignVCenter, m_content.categoryAxis);

    // grid lines with their counts below the bars
    const int gridBottom = l.plot.bottom() + 4;
    for (int v = 0; v <= l.axisMax; v += l.step) {
        const int x = l.plot.left() + int(std::lround(double(l.plot.width()) * v / l.axisMax));
        p.setPen(v == 0 ? axis : ui::chartGridColour());
        p.drawLine(x, l.plot.top(), x, gridBottom);
        p.setPen(axis);
        const QString tick = QLocale(QLocale::German).toString(v);
        const int w = fm.horizontalAdvance(tick);
        // The tick label is centred on its grid line in a box twice its width.
        p.drawText(QRect(x - w, gridBottom + 2, 2 * w, fm.height()), Qt::AlignCenter, tick);
    }
    p.drawText(QRect(l.plot.left(), gridBottom + 2 + fm.height(), l.plot.width(), fm.height()),
               Qt::AlignCenter, m_content.countAxis);

    for (int i = 0; i < m_content.bars.size(); ++i) {
        const auto& [name, count] = m_content.bars[i];
        const QRect rowRect(l.names.left(), l.plot.top() + i * l.row, l.names.width(), l.row);
        p.setPen(axis);
        p.drawText(rowRect, Qt::AlignRight | Qt::AlignVCenter,
                   fm.elidedText(name, Qt::ElideRight, l.names.width()));
        const int length = int(std::lround(double(l.plot.width()) * count / l.axisMax));
        const QRect bar(l.plot.left(), l.plot.top() + i * l.row + (l.row - l.bar) / 2,
                        std::max(count > 0 ? 2 : 0, length), l.bar);
        p.fillRect(bar, i == m_chosen ? ui::chartChosenBarColour() : ui::chartBarColour());
        // the count on the bar where it fits, else just behind it
        const QString text = QLocale(QLocale::German).toString(count);
        const int w = fm.horizontalAdvance(text) + fm.height() / 2;
        // The count goes inside the bar in white when the bar is at least its width plus half a
        // line wide; otherwise it is drawn in the axis colour just right of the bar, in the room
        // layout kept free.
        if (bar.width() >= w) {
            p.setPen(Qt::white);
            p.drawText(bar.adjusted(0, 0, -fm.height() / 4, 0), Qt::AlignRight | Qt::AlignVCenter,
                       text);
        } else {
            p.setPen(axis);
            p.drawText(QRect(bar.right() + fm.height() / 4, bar.top(), w, bar.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    }
}

void BarChart::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a left-button release that lands on a row chooses a bar.
    if (event->button() != Qt::LeftButton)
        return;
    const int bar = barAt(event->position().toPoint());
    if (bar < 0)
        return;
    setChosen(bar);
    emit barClicked(bar);
}

void BarChart::keyPressEvent(QKeyEvent* event)
{
    const int step = event->key() == Qt::Key_Down ? 1 : event->key() == Qt::Key_Up ? -1 : 0;
    if (step == 0 || event->modifiers() != Qt::NoModifier || !hasCounts()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int last = int(m_content.bars.size()) - 1;
    // With no bar chosen, Down picks the first bar and Up picks the last; otherwise the choice is
    // clamped at both ends, so pressing past an end neither changes the choice nor emits.
    const int bar = m_chosen < 0 ? (step > 0 ? 0 : last) : std::clamp(m_chosen + step, 0, last);
    if (bar == m_chosen)
        return;
    setChosen(bar);
    // A QScrollArea holds its widget inside its viewport, so the scroll area is the grandparent;
    // the vertical margin of one bar height keeps the chosen row clear of the edge.
    if (auto* scroller =
            qobject_cast<QScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr)) {
        const QRect r = barRect(bar);
        scroller->ensureVisible(r.center().x(), r.center().y(), 0, r.height());
    }
    emit barClicked(bar);
}

void BarChart::mouseMoveEvent(QMouseEvent* event)
{
    // The hand cursor appears anywhere over a bar's row, matching what barAt counts as a hit.
    setCursor(barAt(event->position().toPoint()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace korvel::statistics
