/*
 * Implements TaskWindow, the frame shared by the program's dialogs and entry windows, and
 * instantiates it for QDialog and QWidget. The constructor applies WindowFrame's flags, size and
 * background and, given a panel width, builds a column whose top row holds the TaskPanel and room
 * for the controls. rememberPlace stores a pair of closures that read and write the window's
 * place, backed by Settings text or by the catalog's geometry row. setVisible uses the reader just
 * before the window appears, hideEvent the writer, and showEvent calls firstShow, each through
 * command.
 */
#include "ui/TaskDialog.h"

#include "common/Settings.h"
#include "store/CatalogStore.h"
#include "store/WindowGeometry.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "ui/TaskPanel.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace korvel::ui {

namespace {

// A non-sizeable window also gets the fixed-size hint, so its border on Windows offers no
// resizing.
Qt::WindowFlags borderFlags(bool sizeable)
{
    const Qt::WindowFlags flags =
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return sizeable ? flags : flags | Qt::MSWindowsFixedSizeDialogHint;
}

} // namespace

template <class Window>
TaskWindow<Window>::TaskWindow(MessageBoxes& boxes, QWidget* parent, const WindowFrame& frame)
    : Window(parent, borderFlags(frame.sizeable)), m_boxes(boxes)
{
    this->setObjectName(frame.objectName);
    this->setWindowTitle(frame.caption);
    this->setFont(programFont());
    // A valid size is only the starting size of a sizeable window but fixes both dimensions
    // otherwise; an invalid size leaves sizing to the layout.
    if (frame.size.isValid() && frame.sizeable)
        this->resize(frame.size);
    else if (frame.size.isValid())
        this->setFixedSize(frame.size);
    if (frame.white) {
        this->setAutoFillBackground(true);
        QPalette white = this->palette();
        white.setColor(QPalette::Window, Qt::white);
        this->setPalette(white);
    }
    // Without a panel width no layout is installed here and the panel, box and layout getters
    // return null.
    if (frame.panelWidth <= 0)
        return;

    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    m_row = new QHBoxLayout;
    m_row->setContentsMargins(frame.margins);
    // the spacing of a window's own row, not the none of the column it sits in
    m_row->setSpacing(
        this->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this));
    m_outer->addLayout(m_row, 1);
    m_panel = new TaskPanel(this);
    m_panel->setFixedWidth(frame.panelWidth);
    // Every section from addSection goes into this one box; the stretch added after it keeps the
    // box at the top of the panel.
    m_box = m_panel->addBox(frame.taskBox, QStringLiteral("Aufgaben"));
    m_panel->addStretch();
    m_row->addWidget(m_panel);
}

template <class Window> TaskSection* TaskWindow<Window>::addSection(const QString& title)
{
    return m_box->addSection(title);
}

template <class Window>
HoverLink* TaskWindow<Window>::addLink(TaskSection* section, const QString& objectName,
                                       const QString& text, std::function<void()> command)
{
    return section->addCommand(objectName, text, m_boxes, std::move(command));
}

template <class Window> void TaskWindow<Window>::command(const std::function<void()>& fn)
{
    guarded(m_boxes, this, fn);
}

template <class Window>
void TaskWindow<Window>::rememberPlace(Settings& settings, const QString& xKey, const QString& yKey)
{
    // Each coordinate is used only if its stored text parses as a number: x "120" with no y moves
    // the window to x 120 and leaves y where the opener put it. settings is captured by reference
    // and must outlive the window.
    m_placed = [&settings, xKey, yKey](QPoint at) {
        // each edge on its own: a stored one wins over the opener's place
        bool ok = false;
        if (const int left = settings.text(xKey).toInt(&ok); ok)
            at.setX(left);
        if (const int top = settings.text(yKey).toInt(&ok); ok)
            at.setY(top);
        return at;
    };
    m_keepPlace = [&settings, xKey, yKey](QPoint at) {
        settings.setText(xKey, QString::number(at.x()));
        settings.setText(yKey, QString::number(at.y()));
    };
}

template <class Window>
void TaskWindow<Window>::rememberPlace(store::CatalogStore& store, const QString& xColumn,
                                       const QString& yColumn)
{
    // The current place is ignored; a stored -1 is replaced by centring, e.g. a 400-wide window on
    // a 1024-wide screen gets x 312. Without a screen, 1024 by 768 is assumed.
    m_placed = [this, &store, xColumn, yColumn](QPoint) {
        const QPoint stored = store::GeometryRow::dialogPosition(store.prg(), xColumn, yColumn);
        const QSize desktop = this->screen() ? this->screen()->geometry().size() : QSize(1024, 768);
        return QPoint(stored.x() == -1 ? desktop.width() / 2 - this->width() / 2 : stored.x(),
                      stored.y() == -1 ? desktop.height() / 2 - this->height() / 2 : stored.y());
    };
    m_keepPlace = [&store, xColumn, yColumn](QPoint at) {
        if (store.database().isWritable())
            store::GeometryRow::saveDialogPosition(store.prg(), xColumn, yColumn, at);
    };
}

template <class Window> void TaskWindow<Window>::setVisible(bool visible)
{
    // Placed before it appears, at its final size: a window moved while it is being shown
    // lands a little beside its place.
    if (visible && !this->isVisible() && m_placed) {
        if (QLayout* layout = this->layout())
            layout->activate();
        command([this] {
            const QPoint place = m_placed(this->pos());
            if (place != this->pos())
                this->move(place);
        });
    }
    Window::setVisible(visible);
}

template <class Window> void TaskWindow<Window>::showEvent(QShowEvent* event)
{
    Window::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore from the task bar, so
    // firstShow runs only when the program shows the window.
    if (!event->spontaneous())
        command([this] { firstShow(); });
}

template <class Window> void TaskWindow<Window>::hideEvent(QHideEvent* event)
{
    Window::hideEvent(event);
    // The place is likewise saved only when the program hides the window, not when the window
    // system does.
    if (!event->spontaneous() && m_keepPlace)
        command([this] { m_keepPlace(this->pos()); });
}

template class TaskWindow<QDialog>;
template class TaskWindow<QWidget>;

} // namespace korvel::ui
