// The main window's commands on the catalog file as a whole.
#include "app/CatalogCommands.h"

#include "app/JetCatalogOpening.h"
#include "common/Settings.h"
#include "jet/JetConversion.h"
#include "store/CatalogStore.h"
#include "ui/AppContext.h"
#include "ui/FileChooser.h"
#include "ui/MessageBoxes.h"
#include "ui/WaitCursor.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>

namespace korvel::app {

namespace {
// Shown by both catalog choosers: catalog files first, any file as the alternative.
const QString kCatalogFilter = QStringLiteral("Filmdatenbank (*.mdb);;Alle Dateien (*.*)");

// The choosers start beside the open catalog, not in the folder another chooser was left in.
QString folderOf(const QString& catalog)
{
    // The folder holding the given file, as an absolute path.
    return QFileInfo(catalog).absolutePath();
}
} // namespace

// The window is the parent, so this object goes with it; m_w is held by reference, so the
// WindowPart must live at least as long.
CatalogCommands::CatalogCommands(const WindowPart& part) : QObject(part.window), m_w(part) {}

void CatalogCommands::addFileEntries(QMenu* file)
{
    m_w.addCommand(file, "LeereDatenbankerstellen1", QStringLiteral("Leere Datenbank erstellen"),
                   [this] { createCatalog(); });
    m_w.addCommand(file, "Datenbankwechseln1", QStringLiteral("Datenbank wechseln"),
                   [this] { switchCatalog(); });
    m_w.addCommand(file, "Datenbanksichern1", QStringLiteral("Datenbank sichern"),
                   [this] { backupCatalog(); });
}

void CatalogCommands::addOptionEntries(QMenu* options)
{
    m_w.addCommand(options, "Datenbankaufrumen1", QStringLiteral("Datenbank aufräumen"),
                   [this] { compactCatalog(); });
    m_w.addCommand(options, "Datenbankaktualisieren1", QStringLiteral("Datenbank aktualisieren"),
                   [this] { upgradeCatalog(); });
}

// Only Information and Error kinds are shown; a message of any other kind shows nothing.
void CatalogCommands::showMessage(const store::CatalogLifecycle::Message& message)
{
    using Kind = store::CatalogLifecycle::Message::Kind;
    if (message.kind == Kind::Information)
        m_w.ctx.boxes->information(m_w.window, message.text);
    else if (message.kind == Kind::Error)
        m_w.ctx.boxes->error(m_w.window, message.text);
}

void CatalogCommands::warnIfReadOnly()
{
    // Nothing is shown when no catalog is connected.
    if (m_w.store.database().isConnected() && !m_w.store.database().isWritable())
        m_w.ctx.boxes->warning(
            m_w.window, store::CatalogLifecycle::Text::readOnly(m_w.store.database().path()));
}

void CatalogCommands::createCatalog()
{
    namespace L = store::CatalogLifecycle;
    const QString chosen =
        m_w.ctx.files->saveFile(m_w.window, QStringLiteral("Leere Datenbank erstellen"),
                                kCatalogFilter, folderOf(m_w.store.database().path()));
    // An empty choice means the chooser was cancelled.
    if (chosen.isEmpty())
        return;
    // The plan weighs the chosen path against the open catalog's path and says whether to refuse,
    // to ask before overwriting or to go ahead.
    const L::CreatePlan plan = L::planCreate(chosen, m_w.store.database().path());
    if (plan.next == L::CreatePlan::Next::Refused) {
        showMessage(plan.message);
        return;
    }
    // Declining the overwrite question leaves everything as it was.
    if (plan.next == L::CreatePlan::Next::AskOverwrite &&
        !m_w.ctx.boxes->confirm(m_w.window, L::Text::overwriteQuestion))
        return;
    // The catalog is created at the plan's path, not necessarily the chosen text.
    const L::CreateOutcome outcome = L::createCatalog(m_w.store, plan.path);
    showMessage(outcome.message);
}

void CatalogCommands::switchCatalog()
{
    namespace L = store::CatalogLifecycle;
    const QString chosen =
        m_w.ctx.files->openFile(m_w.window, QStringLiteral("Datenbank suchen"), kCatalogFilter,
                                folderOf(m_w.store.database().path()));
    // Cancelled, or the chosen path is not an existing file.
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;
    // A catalog from Windows is converted into one of ours first, or not opened at all.
    JetCatalogOpening jet(m_w.ctx, m_w.window);
    QString path = chosen;
    // An empty path from the conversion means the catalog is not opened.
    if (jet::isJetFile(chosen)) {
        path = jet.catalogFor(chosen);
        if (path.isEmpty())
            return;
    }
    ui::WaitCursor wait;
    const L::SwitchOutcome outcome = L::switchCatalog(m_w.store, path);
    if (outcome.result != L::SwitchOutcome::Result::Switched) {
        // The busy cursor is dropped before the message box so that the box is not shown under it.
        wait.release();
        showMessage(outcome.message);
        return;
    }
    // the views have followed the catalog's announcement; the frame takes its place and size
    m_w.ctx.settings->setText(Settings::Database, m_w.store.database().path());
    m_w.ctx.settings->sync();
    // Emitted before the conversion note and the read-only warning, so the window has followed
    // before those boxes appear.
    emit switched();
    wait.release();
    jet.tellConverted();
    warnIfReadOnly();
}

void CatalogCommands::backupCatalog()
{
    namespace L = store::CatalogLifecycle;
    const QString folder = m_w.ctx.files->chooseFolder(m_w.window, QStringLiteral("Ordner suchen"),
                                                       folderOf(m_w.store.database().path()));
    if (folder.isEmpty())
        return;
    ui::WaitCursor wait;
    // Copies the open catalog's file into the chosen folder.
    const L::BackupOutcome outcome = L::backupCatalog(m_w.store.database().path(), folder);
    wait.release();
    showMessage(outcome.message);
}

void CatalogCommands::compactCatalog()
{
    ui::WaitCursor wait;
    const store::CatalogLifecycle::CompactOutcome outcome =
        store::CatalogLifecycle::compactCatalog(m_w.store);
    // Released before the outcome is shown, as with every command here.
    wait.release();
    showMessage(outcome.message);
}

void CatalogCommands::upgradeCatalog()
{
    ui::WaitCursor wait;
    const store::CatalogLifecycle::Message m = store::CatalogLifecycle::upgradeCatalog(m_w.store);
    wait.release();
    showMessage(m);
}

} // namespace korvel::app
