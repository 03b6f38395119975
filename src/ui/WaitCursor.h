#pragma once

#include <QApplication>
#include <QCursor>

namespace korvel::ui {

// The hourglass while a command works; restored however the command ends.
class WaitCursor
{
  public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { release(); }
    // The normal cursor back before the command asks or tells the user something.
    void release()
    {
        if (m_active)
            QApplication::restoreOverrideCursor();
        m_active = false;
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    bool m_active = true;
};

// The normal cursor while the user reads a box that comes in the middle of a command showing
// the hourglass (a window's refresh failing while it follows a write); the hourglass comes
// back afterwards for the rest of the command.
class CursorPause
{
  public:
    CursorPause()
    {
        while (QApplication::overrideCursor()) {
            QApplication::restoreOverrideCursor();
            ++m_paused;
        }
    }
    ~CursorPause()
    {
        for (int i = 0; i < m_paused; ++i)
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    CursorPause(const CursorPause&) = delete;
    CursorPause& operator=(const CursorPause&) = delete;

  private:
    int m_paused = 0;
};

} // namespace korvel::ui
