#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;

namespace korvel::ui {
struct AppContext;
class WindowShortcuts;
} // namespace korvel::ui

namespace korvel::store {
class CatalogStore;
class EntryNumbers;
} // namespace korvel::store

namespace korvel::loans {
class LentSet;
}

namespace korvel::app {

struct StartupState;

// What the main window's parts share: the program's surroundings, the open catalog with its
// lent set and used numbers, the start-up state and the window they live in. Each part owns
// its commands, dialogs, menu entries and keys; the window builds the frame and wires them.
struct WindowPart
{
    ui::AppContext& ctx;
    store::CatalogStore& store;
    loans::LentSet& lent;
    store::EntryNumbers& numbers;
    StartupState& state;
    QMainWindow* window;

    // Runs a command through the general error display.
    void command(const std::function<void()>& fn) const;
    // A menu entry named as the tests and the user find it; it runs fn as a command.
    QAction* addCommand(QMenu* menu, const char* name, const QString& text,
                        std::function<void()> fn) const;
    // A key of the main window that runs fn as a command.
    void addKey(ui::WindowShortcuts& keys, const QKeySequence& key, std::function<void()> fn) const;
    // Where a cover whose stored path names no file here is looked for by its file name: the
    // cover folder the settings name, the "Cover" folder beside the open catalog, and for a
    // catalog converted from Windows the Jet file's "Cover" folder and its own folder.
    QStringList coverFolders() const;
};

} // namespace korvel::app
