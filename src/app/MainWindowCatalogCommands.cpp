// The main window's commands on the catalog file as a whole: create, switch, back up,
// compact and upgrade. The work is the store's; here the user is asked and told.
#include "app/MainWindow.h"

#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "common/Settings.h"
#include "store/CatalogLifecycle.h"
#include "ui/AppContext.h"
#include "ui/FileChooser.h"
#include "ui/MessageBoxes.h"
#include "ui/QuicklinkPanel.h"
#include "ui/WaitCursor.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace korvel::app {

namespace {
const QString kCatalogFilter = QStringLiteral("Filmdatenbank (*.mdb);;Alle Dateien (*.*)");

// The choosers start beside the open catalog, not in the folder another chooser was left in.
QString folderOf(const QString& catalog)
{
    // absolutePath gives the folder that contains the catalog file, not the file's own path.
    return QFileInfo(catalog).absolutePath();
}
} // namespace

// Only the Information and Error kinds show a box; a message of any other kind shows nothing.
void MainWindow::showMessage(const store::CatalogLifecycle::Message& message)
{
    using Kind = store::CatalogLifecycle::Message::Kind;
    if (message.kind == Kind::Information)
        m_ctx.boxes->information(this, message.text);
    else if (message.kind == Kind::Error)
        m_ctx.boxes->error(this, message.text);
}

void MainWindow::warnIfReadOnly()
{
    // The warning appears only for a connected catalog that was opened without write access.
    if (m_store.database().isConnected() && !m_store.database().isWritable())
        m_ctx.boxes->warning(this,
                             store::CatalogLifecycle::Text::readOnly(m_store.database().path()));
}

void MainWindow::createCatalog()
{
    namespace L = store::CatalogLifecycle;
    const QString chosen =
        m_ctx.files->saveFile(this, QStringLiteral("Leere Datenbank erstellen"), kCatalogFilter,
                              folderOf(m_store.database().path()));
    if (chosen.isEmpty())
        return;
    // The plan is built from the chosen path and the open catalog's path. It either refuses with a
    // message, asks before overwriting, or goes ahead; the plan's path is used from here on, not
    // the chosen one.
    const L::CreatePlan plan = L::planCreate(chosen, m_store.database().path());
    if (plan.next == L::CreatePlan::Next::Refused) {
        showMessage(plan.message);
        return;
    }
    if (plan.next == L::CreatePlan::Next::AskOverwrite &&
        !m_ctx.boxes->confirm(this, L::Text::overwriteQuestion))
        return;
    const L::CreateOutcome outcome = L::createCatalog(m_store, plan.path);
    showMessage(outcome.message);
}

void MainWindow::switchCatalog()
{
    namespace L = store::CatalogLifecycle;
    const QString chosen =
        m_ctx.files->openFile(this, QStringLiteral("Datenbank suchen"), kCatalogFilter,
                              folderOf(m_store.database().path()));
    // A cancelled chooser, or a chosen path that is not an existing file, ends the call with no
    // change.
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;
    ui::WaitCursor wait;
    const L::SwitchOutcome outcome = L::switchCatalog(m_store, chosen);
    if (outcome.result != L::SwitchOutcome::Result::Switched) {
        // The wait cursor is released before any message box so the box does not appear under it.
        wait.release();
        showMessage(outcome.message);
        return;
    }
    // the views have followed the catalog's announcement; the frame takes its place and size
    m_ctx.settings->setText(Settings::Database, m_store.database().path());
    m_ctx.settings->sync();
    restoreGeometryRow();
    applyLayoutHeights();
    wait.release();
    // The warning comes after the cursor has been released.
    warnIfReadOnly();
}

void MainWindow::backupCatalog()
{
    namespace L = store::CatalogLifecycle;
    const QString folder = m_ctx.files->chooseFolder(this, QStringLiteral("Ordner suchen"),
                                                     folderOf(m_store.database().path()));
    if (folder.isEmpty())
        return;
    ui::WaitCursor wait;
    // The backup copies from the open catalog's path into the chosen folder.
    const L::BackupOutcome outcome = L::backupCatalog(m_store.database().path(), folder);
    wait.release();
    showMessage(outcome.message);
}

void MainWindow::compactCatalog()
{
    ui::WaitCursor wait;
    const store::CatalogLifecycle::CompactOutcome outcome =
        store::CatalogLifecycle::compactCatalog(m_store);
    wait.release();
    showMessage(outcome.message);
}

void MainWindow::upgradeCatalog()
{
    ui::WaitCursor wait;
    const store::CatalogLifecycle::Message m = store::CatalogLifecycle::upgradeCatalog(m_store);
    wait.release();
    showMessage(m);
}

} // namespace korvel::app
