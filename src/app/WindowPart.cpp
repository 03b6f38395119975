/*
 * Implements the helpers that the main window's parts share. Menu entries and keys are wrapped so
 * that their function runs through command(), which hands it to ui::guarded together with the
 * message boxes and the window. coverFolders() builds the cover search list from the start-up
 * state, the open catalog's path and, when the converted-catalog settings name a source for that
 * catalog, the source's folders.
 */
#include "app/WindowPart.h"

#include "app/Startup.h"
#include "entry/CoverFiles.h"
#include "jet/ConvertedCatalogs.h"
#include "store/CatalogStore.h"
#include "ui/AppContext.h"
#include "ui/MessageBoxes.h"
#include "ui/WindowShortcuts.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>

namespace korvel::app {

QStringList WindowPart::coverFolders() const
{
    const QString catalog = store.database().path();
    QStringList folders{state.coverFolder, entry::catalogCoverFolder(catalog)};
    // a catalog converted from Windows into the data folder: the pictures stayed beside the
    // Jet file (a CD, a stick)
    const QString source = jet::ConvertedCatalogs(*ctx.settings, {}).sourceOf(catalog);
    if (!source.isEmpty())
        folders << entry::catalogCoverFolder(source) << QFileInfo(source).absolutePath();
    return folders;
}

void WindowPart::command(const std::function<void()>& fn) const
{
    ui::guarded(*ctx.boxes, window, fn);
}

QAction* WindowPart::addCommand(QMenu* menu, const char* name, const QString& text,
                                std::function<void()> fn) const
{
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    // The lambda captures this, so the WindowPart must outlive the action. fn is moved into the
    // lambda, and each trigger runs it through command().
    QObject::connect(a, &QAction::triggered, window, [this, fn = std::move(fn)] { command(fn); });
    return a;
}

void WindowPart::addKey(ui::WindowShortcuts& keys, const QKeySequence& key,
                        std::function<void()> fn) const
{
    // As with menu entries, the key's handler captures this and owns its moved-in fn.
    keys.add(key, [this, fn = std::move(fn)] { command(fn); });
}

} // namespace korvel::app
