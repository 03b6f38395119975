#include "entry/AddDialog.h"

#include "entry/EntryForm.h"
#include "entry/EntrySave.h"
#include "entry/MovieEntry.h"
#include "entry/Thumbnail.h"
#include "store/CatalogEvents.h"
#include "store/CatalogStore.h"
#include "store/EntryNumbers.h"
#include "ui/AppContext.h"
#include "ui/FileChooser.h"
#include "ui/MessageBoxes.h"
#include "ui/WaitCursor.h"
#include "ui/WindowShortcuts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace korvel::entry {

AddDialog::AddDialog(ui::AppContext& context, store::CatalogStore& store,
                     store::EntryNumbers& numbers, QWidget* mainWindow)
    : EntryDialog(
          context, store, numbers, mainWindow, EntryForm::Variant::Add,
          {"TForm2", QStringLiteral("DVD der Sammlung hinzufügen"), QStringLiteral("Änderungen"),
           SubtitleIncompleteText,
           QStringLiteral(
               "Jpeg-Dateien (*.jpg, *.jpeg) (*.jpg *.jpeg);;Bitmap-Dateien (*.bmp) (*.bmp);;"
               "Alle Bilddateien (*.jpg,*.bmp) (*.jpg *.jpeg *.bmp)"),
           "form2x", "form2y"})
{
    shortcuts()->add(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A),
                     [this] { emit driveScanRequested(); });
    finishShortcuts();
    resize(864, 495);
    store::CatalogEvents& events = m_store.events();
    // Its key and proposal were taken from the catalog as it was: another catalog, or entries
    // added elsewhere (an import), would have the next save write under a key or number in use.
    connect(&events, &store::CatalogEvents::catalogOpened, this,
            [this] { command([this] { catalogReplaced(); }); });
    connect(&events, &store::CatalogEvents::entriesAdded, this, [this] {
        if (!m_saving)
            command([this] { takeNextKey(); });
    });
}

void AddDialog::openForAdd()
{
    if (isVisible()) {
        // Already open: clearing here would silently drop what was typed. The add command
        // still ends the disc handling's hold on the dialog, so a later read-in asks for the
        // folder again instead of reading a drive that may since hold another disc, and warns.
        m_presetDiscFolder.clear();
        m_openingMode = 1;
        if (isMinimized())
            showNormal(); // a restore, not an opening: the input stays
        raise();
        activateWindow();
        return;
    }
    m_store.closeEntrySets();
    m_presetDiscFolder.clear();
    form()->clearFields();
    m_nextKey = store::EntryNumbers::nextEntryKey(m_store.haupt());
    form()->setCoverRequest(kCoverOnOpening);
    m_openingMode = 1;
    show();
    raise();
    activateWindow();
}

void AddDialog::takeNextKey()
{
    m_store.closeEntrySets();
    m_nextKey = store::EntryNumbers::nextEntryKey(m_store.haupt());
    // the number shown was free when it was proposed; unless the user typed one of his own,
    // the proposal follows the numbers used meanwhile, or the save would give one twice
    if (form()->number()->text() == m_proposedNumber)
        proposeNumber();
}

void AddDialog::catalogReplaced()
{
    takeNextKey();
    if (!isVisible())
        return;
    command([this] { loadGenres(); });
    command([this] { rebuildQuicklinks(); });
}

void AddDialog::proposeNumber()
{
    m_proposedNumber = QString::number(m_numbers.getnextfreenumber());
    form()->number()->setText(m_proposedNumber);
}

void AddDialog::showForDisc()
{
    m_openingMode = 2;
    if (isMinimized())
        showNormal(); // the disc's data went in: the user sees it
    if (isVisible())
        return;
    show();
    raise();
    activateWindow();
}

QString AddDialog::readInFolder()
{
    if (!m_presetDiscFolder.isEmpty())
        return m_presetDiscFolder;
    return m_ctx.files->chooseFolder(this, QStringLiteral("DVD-Quelle suchen"));
}

void AddDialog::warnNoDiscData()
{
    // after a disc was handled the dialog reads the disc's own drive: no need to explain
    if (m_openingMode == 1)
        m_ctx.boxes->warning(this, NoDiscDataText);
}

bool AddDialog::focusesTitleAfterReadIn() const
{
    return m_openingMode == 1 && isVisible();
}

void AddDialog::firstShow()
{
    command([this] { loadGenres(); });
    resetQuicklinkScroll();
    command([this] { rebuildQuicklinks(); });
    proposeNumber();
    if (m_openingMode == 1)
        form()->mastering()->setCurrentIndex(0);
    form()->showPage(0);
    form()->title()->setFocus();
}

bool AddDialog::save()
{
    EntryForm* f = form();
    if (f->title()->text().isEmpty())
        return false;
    // a save by keyboard runs before the field holding the focus was left; a text its rule
    // refuses is not saved
    if (QWidget* focused = QApplication::focusWidget())
        if (!f->applyLeavingRule(focused == f->rating()->lineEdit()   ? f->rating()
                                 : focused == f->region()->lineEdit() ? f->region()
                                                                      : focused))
            return false;
    if (!f->applyOwedLeavingRule() || !f->readyToSave())
        return false;
    MovieEntry entry = f->entry();
    if (!entry.visibleNumber()) // left empty: the next free one
        entry.nummer = QString::number(m_numbers.getnextfreenumber());

    {
        ui::WaitCursor wait;
        m_store.closeEntrySets();
        if (titleExists(m_store.haupt(), entry.titel) &&
            !m_ctx.boxes->confirm(this, DuplicateQuestion))
            return false;
        const QScopedValueRollback saving(m_saving, true); // its own entry: the key follows below
        const int key =
            saveNewEntry(m_store, m_numbers, entry, m_nextKey, m_ctx.today(), Thumbnail::fromFile);
        m_nextKey = key + 1;
    }
    f->clearFields();
    proposeNumber();
    f->title()->setFocus();
    showSavedNotice();
    f->title()->setFocus();
    return true;
}

void AddDialog::discard()
{
    form()->clearFields();
    proposeNumber();
    if (isActiveWindow())
        form()->title()->setFocus();
}

bool AddDialog::mayDropInput()
{
    return form()->title()->text().isEmpty() ||
           m_ctx.boxes->show(this, ui::MessageBoxes::Kind::Warning, CloseWarning,
                             ui::MessageBoxes::Ok | ui::MessageBoxes::Cancel) ==
               ui::MessageBoxes::Ok;
}

void AddDialog::closeEvent(QCloseEvent* event)
{
    if (!mayDropInput()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

void AddDialog::titleEntered()
{
    form()->costumes()->clear();
    lookup();
}

} // namespace korvel::entry
