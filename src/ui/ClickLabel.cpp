/*
 * Turns a QLabel into a clickable widget. Left presses and releases are tracked through m_pressed,
 * so clicked fires only when both happen on the label. Enter, move and leave are re-emitted with
 * positions mapped into the top-level window. Mouse tracking is on so that moves arrive without a
 * button held.
 */
#include "ui/ClickLabel.h"

#include <QEnterEvent>
#include <QMouseEvent>

namespace korvel::ui {

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent)
{
    setMouseTracking(true);
}

ClickLabel::ClickLabel(const QString& objectName, const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setObjectName(objectName);
    setMouseTracking(true);
}

void ClickLabel::click()
{
    // Qt sends no mouse events to a disabled widget, so this check matters for calls from code.
    if (isEnabled())
        emit clicked();
}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    // Other buttons go to QLabel's own handling.
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    // a press that went elsewhere and a release dragged off the label click nothing
    const bool pressed = m_pressed;
    m_pressed = false;
    event->accept();
    // Letting go after dragging off the label clicks nothing.
    if (pressed && rect().contains(event->position().toPoint()))
        click();
}

void ClickLabel::mouseMoveEvent(QMouseEvent* event)
{
    emit moved(mapTo(window(), event->position().toPoint()));
    QLabel::mouseMoveEvent(event);
}

void ClickLabel::enterEvent(QEnterEvent* event)
{
    emit entered(mapTo(window(), event->position().toPoint()));
    QLabel::enterEvent(event);
}

void ClickLabel::leaveEvent(QEvent* event)
{
    emit left();
    QLabel::leaveEvent(event);
}

} // namespace korvel::ui
