/*
 * Draws a plain-text label that fits its text to the width it is given. Wrap breaks the text at
 * blanks or at any character, and Elide shortens it in the middle to one line. The size hints ask
 * for only one line's height and a width of one line height plus margins, so the layout never
 * widens the window for the text. In Wrap mode heightForWidth asks for the height of the wrapped
 * block. paintEvent breaks the lines through the same layOut helper as heightForWidth, so the
 * painted lines match the measured height.
 */
#include "ui/PathLabel.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <cmath>

namespace korvel::ui {

namespace {

// The lines of text broken to width: at blanks where there are some, anywhere else.
QList<QTextLine> layOut(QTextLayout& layout, int width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<QTextLine> lines;
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A width of zero or less, as with a label not yet laid out or margins wider than the
        // label, is raised to 1 so each line still gets a positive width.
        line.setLineWidth(qMax(1, width));
        line.setPosition(QPointF(0, y));
        // Lines are stacked by their own heights from 0, so positions are relative to the block's
        // top and callers add their own offset.
        y += line.height();
        lines << line;
    }
    layout.endLayout();
    return lines;
}

} // namespace

PathLabel::PathLabel(Fit fit, QWidget* parent) : QLabel(parent), m_fit(fit)
{
    setTextFormat(Qt::PlainText);
    // Ignored lets the layout give any width whatever the size hint is. Height-for-width is asked
    // only when wrapping.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(fit == Fit::Wrap);
    setSizePolicy(policy);
}

QSize PathLabel::sizeHint() const
{
    return minimumSizeHint();
}

QSize PathLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    const int line = fontMetrics().height();
    // For example, a font height of 16 and margins of 2 on each side give 20 by 20, unless
    // minimumWidth is larger.
    return QSize(qMax(minimumWidth(), line + m.left() + m.right()), line + m.top() + m.bottom());
}

bool PathLabel::hasHeightForWidth() const
{
    return m_fit == Fit::Wrap;
}

int PathLabel::heightForWidth(int width) const
{
    // An elided label is always one line.
    if (m_fit == Fit::Elide)
        return minimumSizeHint().height();
    const QMargins m = contentsMargins();
    QTextLayout layout(text(), font());
    qreal height = 0;
    for (const QTextLine& line : layOut(layout, width - m.left() - m.right()))
        height += line.height();
    // The height is rounded up and is never less than one font line. For example, two lines of
    // 15.4 give 31 plus the top and bottom margins.
    return qMax(fontMetrics().height(), int(std::ceil(height))) + m.top() + m.bottom();
}

void PathLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect area = contentsRect();
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    p.setFont(font());
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    if (m_fit == Fit::Elide) {
        // Middle elision keeps both the start and the end of the path visible.
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
        p.drawText(area, int(horizontal | Qt::AlignVCenter), shown);
        return;
    }
    QTextLayout layout(text(), font());
    const QList<QTextLine> lines = layOut(layout, area.width());
    qreal height = 0;
    for (const QTextLine& line : lines)
        height += line.height();
    // a block shorter than the label stands where a one-line label's text would
    const qreal top = (alignment() & Qt::AlignTop) || height >= area.height()
                          ? area.top()
                          : area.top() + (area.height() - height) / 2;
    // When the block is taller than the area, it is cut off at the area's edge instead of drawing
    // over the margins.
    p.setClipRect(area);
    for (const QTextLine& line : lines) {
        qreal x = area.left();
        // Aligns each line by its own natural width. For example, in an area 200 wide a centred
        // line of 150 starts 25 in.
        if (horizontal & Qt::AlignRight)
            x += area.width() - line.naturalTextWidth();
        else if (horizontal & Qt::AlignHCenter)
            x += (area.width() - line.naturalTextWidth()) / 2;
        line.draw(&p, QPointF(x, top));
    }
}

} // namespace korvel::ui
