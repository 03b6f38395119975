/*
 * Builds a fixed-size dialog with two text lines above a centred progress bar that runs from 0 to
 * 100 and shows no text. setBarWidth fixes the bar's width, and barWidth reads it back from the
 * maximum width, which setFixedWidth makes equal. centreOver places the window.
 */
#include "ui/ProgressWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace korvel::ui {

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("TForm8"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    layout->addWidget(m_label1);
    layout->addWidget(m_label2);
    layout->addWidget(m_bar, 0, Qt::AlignHCenter);
    setBarWidth(DefaultBarWidth);
    setFixedWidth(DefaultWidth);
}

void ProgressWindow::setBarWidth(int width)
{
    m_bar->setFixedWidth(width);
}

int ProgressWindow::barWidth() const
{
    return m_bar->maximumWidth();
}

void ProgressWindow::centreOver(const QWidget* widget)
{
    // A null widget leaves the position unchanged.
    if (!widget)
        return;
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    // Sized first so that width() and height() are the final ones before centring.
    adjustSize();
    move(centre - QPoint(width() / 2, height() / 2));
}

} // namespace korvel::ui
