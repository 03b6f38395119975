#include "entry/EditDialog.h"

#include "entry/EntryForm.h"
#include "entry/EntrySave.h"
#include "entry/MovieEntry.h"
#include "entry/Thumbnail.h"
#include "store/CatalogStore.h"
#include "store/EntryNumbers.h"
#include "ui/AppContext.h"
#include "ui/FileChooser.h"
#include "ui/MessageBoxes.h"
#include "ui/TaskPanel.h"
#include "ui/WaitCursor.h"
#include "ui/WindowShortcuts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace korvel::entry {

EditDialog::EditDialog(ui::AppContext& context, store::CatalogStore& store,
                       store::EntryNumbers& numbers, QWidget* mainWindow)
    : EntryDialog(
          context, store, numbers, mainWindow, EntryForm::Variant::Edit,
          {"TForm3", QStringLiteral("Infos zur DVD ändern"), QStringLiteral("Änderung"),
           SubtitleIncompleteText,
           QStringLiteral(
               "Jpeg-Dateien (*.jpg; *,jpeg) (*.jpg *.jpeg);;Bitmap-Dateien (*.bmp) (*.bmp);;"
               "Alle Bilddateien (*.jpg, *,bmp) (*.jpg *.jpeg *.bmp)"),
           "form3x", "form3y"})
{
    setWindowModality(Qt::ApplicationModal);
    ui::TaskBox* strip = taskPanel()->addBox(QStringLiteral("XPTask5"), QString());
    ui::TaskSection* stepping = strip->addSection(QString());
    m_back = addLink(stepping, QStringLiteral("XPHoverLabel10"), QStringLiteral("Zurück"),
                     [this] { step(false); });
    m_forward = addLink(stepping, QStringLiteral("XPHoverLabel11"), QStringLiteral("Weiter"),
                        [this] { step(true); });
    form()->setChangeTracking(true);
    connect(form(), &EntryForm::mediaCountChanged, this, [this] { m_changed = true; });
    form()->cover()->installEventFilter(this);
    // the stepping keys act when they are let go, also while the links are disabled
    shortcuts()->addOnRelease(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Up),
                              [this] { command([this] { step(false); }); });
    shortcuts()->addOnRelease(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Down),
                              [this] { command([this] { step(true); }); });
    finishShortcuts();
    resize(865, 494);
}

void EditDialog::openFor(const QList<int>& keys)
{
    if (keys.isEmpty())
        return;
    m_keys = keys;
    const bool stepping = keys.size() > 1;
    m_store.closeEntrySets();
    loadEntry(0);
    m_back->setEnabled(stepping);
    m_forward->setEnabled(stepping);
    show();
    raise();
    activateWindow();
}

void EditDialog::firstShow()
{
    command([this] { loadGenres(); });
    resetQuicklinkScroll();
    command([this] { rebuildQuicklinks(); });
    form()->showPage(0);
    form()->title()->setFocus();
    form()->resetSnapshots();
}

void EditDialog::loadEntry(int position)
{
    markUnchanged();
    m_coverChanged = false;
    if (position < 0 || position >= m_keys.size())
        return;
    m_position = position;
    m_key = m_keys[position];
    const std::optional<LoadedEntry> loaded = loadStoredEntry(m_store, m_key);
    if (!loaded)
        return;
    const MovieEntry& e = loaded->entry;
    m_oldVisible = loaded->visibleNumber;
    // setEntry leaves the lines for new tracks as the user typed them
    form()->setEntry(e);
    if (e.cover.isEmpty())
        form()->setCoverRequest(kCoverOnOpening);
    form()->setEanSnapshot(e.ean);
    form()->resetSnapshots();
    markUnchanged();
}

bool EditDialog::save()
{
    EntryForm* f = form();
    if (f->title()->text().isEmpty())
        return false;
    f->takeRefusal();
    f->title()->setFocus(); // the leaving rule of the field being edited runs first
    f->applyOwedLeavingRule();
    // nothing is stored: the input and the changed flag stay, the field waits for a fix
    if (f->takeRefusal() || !f->readyToSave())
        return false;
    MovieEntry entry = f->entry();
    const int newVisible = entry.visibleNumber().value_or(m_oldVisible);
    entry.nummer = QString::number(newVisible);
    {
        ui::WaitCursor wait;
        m_store.closeEntrySets();
        saveEditedEntry(m_store, m_numbers, entry, m_key, m_oldVisible, m_coverChanged,
                        Thumbnail::fromFile);
    }
    // only a stored entry counts as unchanged; a store error above leaves the flag set
    f->setEanSnapshot(entry.ean);       // the stored code is the one a refused code goes back to
    f->number()->setText(entry.nummer); // an emptied number kept the old one: show it
    f->resetSnapshots();
    markUnchanged();
    m_oldVisible = newVisible;
    showSavedNotice();
    return true;
}

void EditDialog::discard()
{
    loadEntry(m_position);
}

bool EditDialog::settleChanges()
{
    // the field still being edited counts as left; a text its rule refuses keeps the dialog
    // on the entry, put back for the user to see before anything is asked
    form()->noteOpenFieldChanges();
    form()->takeRefusal();
    form()->title()->setFocus();
    form()->applyOwedLeavingRule();
    if (form()->takeRefusal())
        return false;
    if (!changed())
        return true;
    switch (m_ctx.boxes->show(this, ui::MessageBoxes::Kind::Confirmation, ChangedQuestion,
                              ui::MessageBoxes::Yes | ui::MessageBoxes::No |
                                  ui::MessageBoxes::Cancel)) {
    case ui::MessageBoxes::Yes:
        return save(); // a failed save keeps the dialog on this entry
    case ui::MessageBoxes::No:
        return true;
    default:
        return false;
    }
}

void EditDialog::closeEvent(QCloseEvent* event)
{
    bool settled = false; // an error while saving keeps the dialog open
    command([&] { settled = settleChanges(); });
    if (!settled) {
        event->ignore();
        return;
    }
    event->accept();
    emit finished();
}

void EditDialog::step(bool forward)
{
    if (!settleChanges())
        return;
    if (m_keys.size() < 2)
        return;
    // forward past the last and back before the first both land on the first
    int target = forward ? m_position + 1 : m_position - 1;
    if (target < 0 || target >= m_keys.size())
        target = 0;
    loadEntry(target);
    emit entryShown(m_keys[target]);
}

QString EditDialog::readInFolder()
{
    return m_ctx.files->chooseFolder(this, QStringLiteral("DVD-Quelle suchen"));
}

void EditDialog::warnNoDiscData()
{
    m_ctx.boxes->warning(this, NoDiscDataText);
}

void EditDialog::titleEntered()
{
    lookup();
}

bool EditDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == form()->cover()) {
        m_coverChanged = true;
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            form()->setCoverRequest(kCoverOnOpening); // the next save removes the cover
    }
    return EntryDialog::eventFilter(watched, event);
}

} // namespace korvel::entry
