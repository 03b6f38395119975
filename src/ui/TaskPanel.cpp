/*
 * Builds the task panel widgets: TaskPanel stacks TaskBoxes in a column over a painted gradient.
 * Each TaskBox holds a header label and a body of TaskSections, and each section lists HoverLinks
 * below a bold title. addCommand connects a link's click to its command, run through guarded with
 * the link's window, and disables the link when there is no command. HoverLink recomputes its font
 * and palette whenever its hover or enabled state changes.
 */
#include "ui/TaskPanel.h"

#include "ui/MessageBoxes.h"

#include <QEnterEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace korvel::ui {

HoverLink::HoverLink(const QString& objectName, const QString& text, QWidget* parent)
    : ClickLabel(objectName, text, parent)
{
    setCursor(Qt::PointingHandCursor);
    updateStyle();
}

void HoverLink::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    updateStyle();
    // The flag is set before restyling, and the base class still receives the event.
    ClickLabel::enterEvent(event);
}

void HoverLink::leaveEvent(QEvent* event)
{
    m_hover = false;
    updateStyle();
    ClickLabel::leaveEvent(event);
}

void HoverLink::changeEvent(QEvent* event)
{
    // Disabling a link while the mouse is over it must also drop the underline and turn it grey,
    // so a change of enabled state restyles the link too.
    if (event->type() == QEvent::EnabledChange)
        updateStyle();
    ClickLabel::changeEvent(event);
}

void HoverLink::updateStyle()
{
    QFont f = font();
    // The underline needs both hover and enabled. For the colour, disabled (grey) wins over hover
    // (light blue), and dark blue is the resting colour.
    f.setUnderline(m_hover && isEnabled());
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, isEnabled()
                                         ? (m_hover ? QColor(66, 142, 255) : QColor(33, 93, 198))
                                         : QColor(150, 150, 150));
    setPalette(p);
}

TaskSection::TaskSection(const QString& title, QWidget* parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(10, 4, 6, 4);
    m_layout->setSpacing(3);
    m_title = new QLabel(title, this);
    QFont f = m_title->font();
    f.setBold(true);
    m_title->setFont(f);
    m_layout->addWidget(m_title);
    // a section without a title (the stepping links' strip) shows no empty line above its links
    if (title.isEmpty())
        m_title->hide();
}

QString TaskSection::title() const
{
    // The label keeps its text while hidden, so an untitled section answers with an empty title.
    return m_title->text();
}

HoverLink* TaskSection::addLink(const QString& objectName, const QString& text)
{
    auto* link = new HoverLink(objectName, text, this);
    m_layout->addWidget(link);
    return link;
}

HoverLink* TaskSection::addCommand(const QString& objectName, const QString& text,
                                   MessageBoxes& boxes, std::function<void()> command)
{
    HoverLink* link = addLink(objectName, text);
    if (!command) {
        link->setEnabled(false);
        return link;
    }
    // The lambda holds its own copy of command and is disconnected when the link is destroyed;
    // boxes is captured by reference and must outlive the link. link->window() is looked up at
    // each click.
    connect(link, &HoverLink::clicked, link,
            [&boxes, link, command] { guarded(boxes, link->window(), command); });
    return link;
}

void TaskSection::addWidget(QWidget* widget)
{
    m_layout->addWidget(widget);
}

TaskBox::TaskBox(const QString& objectName, const QString& title, QWidget* parent) : QFrame(parent)
{
    setObjectName(objectName);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(214, 223, 247));
    setPalette(p);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_header = new QLabel(title, this);
    m_header->setAutoFillBackground(true);
    QPalette hp = m_header->palette();
    hp.setColor(QPalette::Window, QColor(255, 255, 255));
    hp.setColor(QPalette::WindowText, QColor(33, 93, 198));
    m_header->setPalette(hp);
    QFont f = m_header->font();
    f.setBold(true);
    m_header->setFont(f);
    m_header->setContentsMargins(8, 4, 8, 4);
    outer->addWidget(m_header);
    // a box without a caption is a plain framed strip, without an empty white bar on top
    if (title.isEmpty())
        m_header->hide();
    auto* body = new QWidget(this);
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 2, 0, 4);
    m_body->setSpacing(2);
    outer->addWidget(body, 1);
}

QString TaskBox::title() const
{
    return m_header->text();
}

TaskSection* TaskBox::addSection(const QString& title)
{
    auto* s = new TaskSection(title, this);
    m_body->addWidget(s);
    return s;
}

TaskSection* TaskBox::section(const QString& title) const
{
    // findChildren searches the whole subtree, and the first match is returned, so of two sections
    // with the same title only one is found; an unknown title gives nullptr.
    for (auto* s : findChildren<TaskSection*>())
        if (s->title() == title)
            return s;
    return nullptr;
}

void TaskBox::addWidget(QWidget* widget, int stretch)
{
    m_body->addWidget(widget, stretch);
}

TaskPanel::TaskPanel(QWidget* parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(12, 12, 12, 12);
    m_layout->setSpacing(12);
}

TaskBox* TaskPanel::addBox(const QString& objectName, const QString& title)
{
    // Inserting at count places the box after every item so far, a stretch added earlier included.
    return insertBox(m_layout->count(), objectName, title);
}

TaskBox* TaskPanel::insertBox(int index, const QString& objectName, const QString& title)
{
    auto* box = new TaskBox(objectName, title, this);
    m_layout->insertWidget(index, box);
    return box;
}

void TaskPanel::addStretch()
{
    m_layout->addStretch(1);
}

void TaskPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The gradient runs from the window colour at the top to light grey at the bottom and fills
    // the whole rect.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, palette().color(QPalette::Window));
    g.setColorAt(1, QColor(245, 245, 245));
    p.fillRect(rect(), g);
}

} // namespace korvel::ui
