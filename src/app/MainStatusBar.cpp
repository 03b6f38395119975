/*
 * Puts three labels into the window's status bar, left to right: the entry count at a fixed 184,
 * the connection text, and the credit with stretch 1. fitToWidth must be called on resize to size
 * the middle panel.
 */
#include "app/MainStatusBar.h"

#include "store/CatalogLifecycle.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <algorithm>

namespace korvel::app {

namespace {
const QString kCredit = QStringLiteral("DVD Korvel © Quarndesk");
}

MainStatusBar::MainStatusBar(QMainWindow* window) : QObject(window)
{
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(window);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    }
    m_panels[0]->setFixedWidth(kEntryCountWidth);
    m_panels[2]->setText(kCredit);
    window->statusBar()->addWidget(m_panels[0]);
    window->statusBar()->addWidget(m_panels[1]);
    window->statusBar()->addWidget(m_panels[2], 1);
}

void MainStatusBar::setEntryCount(const QString& text)
{
    m_panels[0]->setText(text);
}

void MainStatusBar::setConnectedTo(const QString& catalogPath)
{
    m_panels[1]->setText(store::CatalogLifecycle::Text::connectedPrefix + catalogPath);
}

void MainStatusBar::fitToWidth(int windowWidth)
{
    // For example, a width of 800 leaves 800 - 184 - 250 = 366; any width below 434 clamps to 0.
    m_panels[1]->setFixedWidth(std::max(0, windowWidth - kEntryCountWidth - kCreditWidth));
}

} // namespace korvel::app
