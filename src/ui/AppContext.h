#pragma once

#include <QDate>
#include <QString>

#include <functional>

class QObject;

namespace korvel {
class Settings;
}

namespace korvel::ui {

class MessageBoxes;
class FileChooser;
class Desktop;
class SystemDialogs;

// What every window needs from its surroundings, passed in rather than reached for: the
// settings, the seams through which it asks the user or the desktop, today's date, and
// the program folder (the executable's folder, a temporary one in tests).
struct AppContext
{
    korvel::Settings* settings = nullptr;
    MessageBoxes* boxes = nullptr;
    FileChooser* files = nullptr;
    Desktop* desktop = nullptr;
    SystemDialogs* dialogs = nullptr; // printer, font and colour dialogs
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    QString programDir;
    // Disc detection: the mount table it reads and what installs its wake-up on the open
    // table (fd, owner, wake). Empty: /proc/self/mountinfo and the kernel's notification.
    QString mountTable;
    std::function<void(int fd, QObject* owner, std::function<void()> wake)> mountWaker;
};

} // namespace korvel::ui
