// The main window's entry commands: add, edit, delete, the detail window and the covers.
#include "app/EntryCommands.h"

#include "app/InfoPanelWidget.h"
#include "app/MovieListModel.h"
#include "app/MovieListPart.h"
#include "app/QuicklinksDialog.h"
#include "app/Startup.h"
#include "detail/CoverRelocation.h"
#include "detail/CoverViewer.h"
#include "detail/DetailContent.h"
#include "detail/DetailWindow.h"
#include "entry/AddDialog.h"
#include "entry/EditDialog.h"
#include "entry/EntrySave.h"
#include "entry/GenreListDialog.h"
#include "print/CoverPrintCommand.h"
#include "print/CoverTargetDialog.h"
#include "store/CatalogStore.h"
#include "ui/AppContext.h"
#include "ui/FileChooser.h"
#include "ui/MessageBoxes.h"
#include "ui/TaskPanel.h"
#include "ui/WaitCursor.h"
#include "ui/WindowShortcuts.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>

namespace korvel::app {

namespace {
const QString kFolderMissing = QStringLiteral("Der angegebene Ordner wurde nicht gefunden.");
const QString kRelocateQuestion =
    QStringLiteral("Alle Cover-Einträge in der Datenbank werden entsprechend dem angegebenen "
                   "Ordner abgeändert. Fortfahren ?");
} // namespace

// Swapping in callbacks that capture no this means the list, during that moment, reports no saving
// add dialog and no open edit dialog instead of reaching into this object.
EntryCommands::~EntryCommands()
{
    // the list outlives this part for a moment while the window goes
    m_list.setEntryDialogs([] { return false; }, [] { return false; });
}

// Every dialog and window is made a child of the main window, so Qt deletes them with it. Requests
// from the dialogs, the list and the info panel are mostly wrapped in m_w.command before they act.
EntryCommands::EntryCommands(const WindowPart& part, MovieListPart& list)
    : QObject(part.window), m_w(part), m_list(list)
{
    QMainWindow* window = part.window;
    m_addDialog = new entry::AddDialog(m_w.ctx, m_w.store, m_w.numbers, window);
    connect(m_addDialog, &entry::AddDialog::closed, this,
            [this] { m_w.command([this] { addDialogClosed(); }); });
    m_editDialog = new entry::EditDialog(m_w.ctx, m_w.store, m_w.numbers, window);
    connect(m_editDialog, &entry::EditDialog::entryShown, this,
            [this](int key) { m_w.command([this, key] { m_list.showEntry(key); }); });
    // Both callbacks read the dialogs' state at the moment of each call, not a copy taken here.
    m_list.setEntryDialogs([this] { return m_addDialog->isSaving(); },
                           [this] { return m_editDialog->isVisible(); });

    m_coverViewer = new detail::CoverViewer(window);
    m_detail = new detail::DetailWindow(m_w.ctx, m_w.store, m_coverViewer, window);
    // Not wrapped in m_w.command: detailClosed only schedules, and the edit it schedules is
    // wrapped there.
    connect(m_detail, &detail::DetailWindow::closedWith, this,
            [this](bool edit) { detailClosed(edit); });
    m_coverTarget = new print::CoverTargetDialog(*m_w.ctx.boxes, window);
    // Each print request passes the window it came from as from, which reaches both ui::guarded
    // and print::printCover.
    connect(m_detail, &detail::DetailWindow::coverPrintRequested, this,
            [this](const QString& file) { printCover(m_detail, file); });
    connect(m_coverViewer, &detail::CoverViewer::coverPrintRequested, this,
            [this](const QString& file) { printCover(m_coverViewer, file); });

    InfoPanelWidget* panel = m_list.infoPanel();
    connect(panel, &InfoPanelWidget::previewRequested, this,
            [this](const QString& file) { m_w.command([this, file] { previewCover(file); }); });
    connect(panel, &InfoPanelWidget::coverPrintRequested, this,
            [this](const QString& file) { printCover(m_w.window, file); });
    connect(&m_list, &MovieListPart::detailsRequested, this,
            [this] { m_w.command([this] { showDetails(); }); });
    connect(&m_list, &MovieListPart::addRequested, this,
            [this] { m_w.command([this] { addEntry(); }); });
    connect(&m_list, &MovieListPart::deleteRequested, this,
            [this] { m_w.command([this] { deleteEntries(); }); });
}

void EntryCommands::setLookupService(online::LookupService* service,
                                     std::function<bool()> extendedCast)
{
    m_addDialog->setLookupService(service, extendedCast);
    m_editDialog->setLookupService(service, extendedCast);
}

void EntryCommands::addLinks(ui::TaskSection* dvd)
{
    dvd->addCommand(QStringLiteral("XPHoverLabel1"), QStringLiteral("Neu hinzufügen"),
                    *m_w.ctx.boxes, [this] { addEntry(); });
    dvd->addCommand(QStringLiteral("XPHoverLabel2"), QStringLiteral("Bearbeiten"), *m_w.ctx.boxes,
                    [this] { editEntry(); });
    dvd->addCommand(QStringLiteral("XPHoverLabel3"), QStringLiteral("Entfernen"), *m_w.ctx.boxes,
                    [this] { deleteEntries(); });
}

void EntryCommands::addMenuEntries(QMenu* movies)
{
    m_w.addCommand(movies, "Neuhinzufgen1", QStringLiteral("Neu hinzufügen"),
                   [this] { addEntry(); });
    m_w.addCommand(movies, "Bearbeiten1", QStringLiteral("Bearbeiten"), [this] { editEntry(); });
    m_w.addCommand(movies, "Entfernen1", QStringLiteral("Entfernen"), [this] { deleteEntries(); });
}

void EntryCommands::addKeys(ui::WindowShortcuts& keys)
{
    m_w.addKey(keys, QKeySequence(Qt::CTRL | Qt::Key_N), [this] { addEntry(); });
    m_w.addKey(keys, QKeySequence(Qt::CTRL | Qt::Key_B), [this] { editEntry(); });
    m_w.addKey(keys, QKeySequence(Qt::CTRL | Qt::Key_E), [this] { deleteEntries(); });
    m_w.addKey(keys, QKeySequence(Qt::CTRL | Qt::Key_I), [this] { showDetails(); });
}

void EntryCommands::addEntry()
{
    m_addDialog->openForAdd();
}

void EntryCommands::editEntry()
{
    // With nothing selected nothing opens. Otherwise the catalog's entry sets are closed before
    // the edit dialog opens for every selected key.
    const QList<int> keys = m_list.selectedKeys();
    if (keys.isEmpty())
        return;
    m_w.store.closeEntrySets();
    m_editDialog->openFor(keys);
}

void EntryCommands::addDialogClosed()
{
    if (m_ending)
        return; // no list to refill for a program that ends
    // The list is refilled on every close of the add dialog, whether or not anything was saved.
    m_list.refill();
}

void EntryCommands::deleteEntries()
{
    const QList<int> keys = m_list.selectedKeys();
    if (keys.isEmpty())
        return;
    // One selected key gets the singular warning; two or more get the plural.
    const QString text =
        keys.size() == 1 ? QStringLiteral("Der markierte Film wird unwiderruflich gelöscht.")
                         : QStringLiteral("Die markierten Filme werden unwiderruflich gelöscht.");
    // Any answer but Ok, including closing the box, leaves the entries untouched.
    if (m_w.ctx.boxes->show(m_w.window, ui::MessageBoxes::Kind::Warning, text,
                            ui::MessageBoxes::Ok | ui::MessageBoxes::Cancel) !=
        ui::MessageBoxes::Ok)
        return;
    // the list, the panel, the count and the lent set follow the catalog's announcement
    entry::deleteEntries(m_w.store, m_w.numbers, keys);
}

// Only a visible add dialog can hold the end back. mayEnd starts true, so if the wrapped
// mayDropInput call never assigns it, ending goes ahead.
bool EntryCommands::mayEndProgram()
{
    if (!m_addDialog->isVisible())
        return true;
    if (m_addDialog->isMinimized())
        m_addDialog->showNormal(); // the user sees what he would give up
    bool mayEnd = true;
    m_w.command([&] { mayEnd = m_addDialog->mayDropInput(); });
    if (!mayEnd)
        return false;
    // m_ending is set before close(), so addDialogClosed, reached through the closed signal, skips
    // refilling the list.
    m_ending = true;
    m_addDialog->discard(); // given up: closing it does not ask a second time
    m_addDialog->close();
    return true;
}

void EntryCommands::showDetails()
{
    const QList<int> keys = m_list.selectedKeys();
    if (keys.isEmpty())
        return;
    showDetailsFor(keys.first());
}

void EntryCommands::showDetailsFor(int key)
{
    // A key whose row is gone yields no record, and no window opens.
    const auto record = detail::loadDetailRecord(m_w.store, key);
    if (!record)
        return; // deleted meanwhile
    m_detail->showEntry(detail::detailContent(*record, m_w.coverFolders()));
}

void EntryCommands::detailClosed(bool edit)
{
    if (!edit)
        return;
    // the edit dialog opens once the detail window has gone
    QTimer::singleShot(0, this, [this] { m_w.command([this] { editEntry(); }); });
}

void EntryCommands::printCover(QWidget* from, const QString& coverFile)
{
    // every way in prints the detail window's entry, so the dialog is placed by it
    ui::guarded(*m_w.ctx.boxes, from,
                [&] { print::printCover(m_w.ctx, *m_coverTarget, m_detail, from, coverFile); });
}

void EntryCommands::previewCover(const QString& coverFile)
{
    // An empty path or one that is not an existing file opens nothing and shows no message.
    if (!coverFile.isEmpty() && QFileInfo(coverFile).isFile())
        m_coverViewer->openFile(coverFile);
}

void EntryCommands::relocateCoverFolder()
{
    // An empty name ends here silently. A name that is no existing directory gets the error box.
    // Only after the confirmation are the stored cover paths rewritten with the folder's prefix.
    const QString folder = m_w.ctx.files->chooseFolder(m_w.window, QStringLiteral("Ordner suchen"));
    if (folder.isEmpty())
        return;
    if (!QFileInfo(folder).isDir()) {
        m_w.ctx.boxes->error(m_w.window, kFolderMissing);
        return;
    }
    if (!m_w.ctx.boxes->confirm(m_w.window, kRelocateQuestion))
        return;
    // The wait cursor lasts until the function returns, so it covers the whole rewrite.
    ui::WaitCursor wait;
    // the list and the panel follow the new paths through the catalog's announcement
    detail::relocateCovers(m_w.store, detail::coverFolderPrefix(folder));
}

void EntryCommands::editGenres()
{
    entry::GenreListDialog dialog(m_w.ctx, m_w.store, m_w.window);
    // Placed at a fixed offset from the main window's top-left corner: 320 to the right, 50 down.
    dialog.move(m_w.window->x() + 320, m_w.window->y() + 50);
    dialog.exec();
}

void EntryCommands::manageQuicklinks()
{
    // the panels follow the catalog's announcement of each change
    QuicklinksDialog dialog(m_w.ctx, m_w.store, m_w.window);
    // Centres the dialog. For example, a window centred at (500, 400) and a 300 x 200 dialog,
    // whose rect centre is (149, 99), put the dialog's top-left at (351, 301).
    dialog.move(m_w.window->geometry().center() - dialog.rect().center());
    dialog.exec();
}

} // namespace korvel::app
