/*
 * Shows one cover picture in an application-modal dialog whose context menu offers scaling,
 * printing and closing. openFile places and sizes the window from the screen and loads the
 * picture. If the picture loads, openFile shrinks the window to it and switches to scaled mode.
 * setScaled fits the label and the window to the window width at the picture's proportions. While
 * scaled, resizeEvent keeps the label filling the window, and done() returns to the unscaled state
 * so that the next opening starts fresh. Printing only emits the shown path for a receiver to
 * handle.
 */
#include "detail/CoverViewer.h"

#include "ui/Look.h"
#include "ui/WindowShortcuts.h"

#include <QAction>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>

#include <cmath>

namespace korvel::detail {

CoverViewer::CoverViewer(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TForm9"));
    setFont(ui::programFont());
    setWindowTitle(QStringLiteral("DVD Cover Betrachter"));
    setWindowModality(Qt::ApplicationModal);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->move(0, 0);

    m_scale = new QAction(QStringLiteral("auf Fenstergröße skalieren"), this);
    m_scale->setObjectName(QStringLiteral("aufFenstergreskalieren1"));
    m_scale->setCheckable(true);
    connect(m_scale, &QAction::triggered, this, [this](bool on) { setScaled(on); });
    m_print = new QAction(QStringLiteral("Drucken"), this);
    m_print->setObjectName(QStringLiteral("Drucken1"));
    // The viewer shows the detail window's cover or the one the info panel handed over:
    // either way the file shown is the cover to print.
    connect(m_print, &QAction::triggered, this, [this] { emit coverPrintRequested(m_path); });
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    m_close = new QAction(QStringLiteral("Schließen"), this);
    m_close->setObjectName(QStringLiteral("Schlieen1"));
    connect(m_close, &QAction::triggered, this, [this] { close(); });
    addActions({m_scale, m_print, separator, m_close});
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* keys = new ui::WindowShortcuts(this);
    // Ctrl+P emits the same request as the menu entry, with the path of the file currently shown.
    keys->add(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { emit coverPrintRequested(m_path); });
}

int CoverViewer::heightForWidth(QSize picture, int width)
{
    // A null or flat picture gives 0 instead of dividing by zero. For example, 600x900 at width
    // 400 gives 400/(600/900.0) = 600.
    if (picture.width() <= 0 || picture.height() <= 0)
        return 0;
    const double ratio = double(picture.width()) / picture.height();
    return int(std::lround(width / ratio));
}

void CoverViewer::openFile(const QString& path)
{
    // Without a screen a 1024x768 desktop is assumed, which gives a 944x638 window.
    const QSize desktop = screen() ? screen()->availableGeometry().size() : QSize(1024, 768);
    move(40, 30);
    resize(desktop.width() - 80, desktop.height() - 130);
    m_image->clear();
    m_stretched = false;
    m_image->setScaledContents(false);
    // The label is cleared, unscaled and set to the window size before loading, so the previous
    // picture's stretching does not carry over.
    m_image->resize(size());
    m_scale->setChecked(false);
    m_path = path;
    m_picture = QPixmap(path);
    if (m_picture.isNull()) {
        // a file that is no picture: the viewer keeps its placed size instead of shrinking to
        // nothing
        show();
        activateWindow();
        return;
    }
    m_image->setPixmap(m_picture);
    m_image->resize(m_picture.size());
    show();
    activateWindow();
    // a picture smaller than the window: the window shrinks to it
    QSize client = size();
    if (m_picture.width() < client.width())
        client.setWidth(m_picture.width());
    if (m_picture.height() < client.height())
        client.setHeight(m_picture.height());
    resize(client);
    m_scale->setChecked(true);
    setScaled(true);
}

void CoverViewer::setScaled(bool on)
{
    m_scale->setChecked(on);
    m_stretched = on;
    m_image->setScaledContents(on);
    // Unscaled, or with no picture, the label returns to the picture's natural size, which is
    // empty for a null picture.
    if (!on || m_picture.isNull()) {
        m_image->resize(m_picture.size());
        return;
    }
    const int w = width();
    const int h = heightForWidth(m_picture.size(), w);
    m_image->resize(w, h);
    // Resizing the window calls resizeEvent, which, with m_stretched set, fits the label to the
    // window again.
    resize(w, h);
}

void CoverViewer::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_stretched)
        m_image->resize(event->size());
}

void CoverViewer::done(int result)
{
    // Closing resets the scaled state before the base class finishes, so the check mark and the
    // label match an unscaled viewer.
    m_stretched = false;
    m_image->setScaledContents(false);
    m_image->resize(m_picture.size());
    m_scale->setChecked(false);
    QDialog::done(result);
}

} // namespace korvel::detail
