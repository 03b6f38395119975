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

} // namespace korvel::ui
