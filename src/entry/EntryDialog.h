#pragma once

#include "disc/IfoReader.h"
#include "entry/EntryForm.h"
#include "ui/TaskDialog.h"

#include <QStringList>

#include <functional>

class QTreeWidget;

namespace korvel::store {
class CatalogStore;
class EntryNumbers;
} // namespace korvel::store

namespace korvel::online {
class LookupService;
}

namespace korvel::ui {
class QuicklinkPanel;
class WindowShortcuts;
} // namespace korvel::ui

namespace korvel::entry {

class CommentEditor;
class LookupDialog;
class TrackBox;

// What the add dialog and the edit dialog share around their entry form: the task panel, the
// audio and subtitle list commands, covers, the comment editor, the mouse wheel, the saved
// notice and the placement from the geometry row. The two dialogs differ in opening, saving
// and closing, and the edit dialog tracks changes through the hooks below.
class EntryDialog : public ui::TaskWindow<QWidget>
{
    Q_OBJECT

  public:
    static inline const QString NoTitleText =
        QStringLiteral("Bitte füllen Sie das Feld TITEL aus.");
    static inline const QString ShortTitleText = QStringLiteral(
        "Der Suchbegriff ist zu kurz. Geben Sie mindestens 3 Zeichen ein. Auch der Originaltitel "
        "oder der EAN-Code werden als Eingabe akzeptiert.");
    static inline const QString AudioIncompleteText = QStringLiteral(
        "Bitte wählen Sie eine Sprache, das dazugehörende Tonformat und die Anzahl der Tonkanäle.");

    ~EntryDialog() override;

    EntryForm* form() const { return m_form; }
    void setNoticeDuration(int ms) { m_noticeMs = ms; }
    int quicklinkScroll() const { return m_quicklinkScroll; }
    ui::QuicklinkPanel* quicklinkPanel() const { return m_quicklinkPanel; }

    // The online lookup ("MovieDB"): the service the lookup dialog asks, and the main
    // window's option "Erweiterte Darsteller-Infos". Without a service the lookup stays shut.
    void setLookupService(online::LookupService* service, std::function<bool()> extendedCast);
    // "MovieDB", Ctrl+M, Enter in the title: the title checked, then openLookup().
    void lookup();
    // Opens this dialog's lookup for searchTerm (taken as it is): centered over the dialog,
    // modal, searching at once; the chosen record lands in the form, nothing is saved.
    void openLookup(const QString& searchTerm);
    LookupDialog* lookupDialog() const { return m_lookupDialog; }
    void addAudioTrack();
    void addSubtitle();
    void removeSelected(TrackBox* box);
    void removeDuplicates(TrackBox* box);
    void editComment();
    void chooseCover();
    void takeDroppedFile(const QString& path);
    void removeCover();
    // "Einlesen": fills the audio and subtitle lists and the technical fields from the main
    // title set of a disc folder.
    void readIn();
    // Tests give the size of the volume the medium type is guessed from.
    void setVolumeSize(disc::VolumeSizeFunction volumeSize)
    {
        m_volumeSize = std::move(volumeSize);
    }
    // True when the entry was stored; a refused or failed save keeps the input as it is.
    virtual bool save() = 0;
    virtual void discard() = 0;

  protected:
    struct Names
    {
        const char* objectName;
        QString title;
        QString changesSection;
        QString subtitleIncompleteText;
        QString coverFilter;
        const char* xColumn;
        const char* yColumn;
    };
    EntryDialog(ui::AppContext& context, store::CatalogStore& store, store::EntryNumbers& numbers,
                QWidget* mainWindow, EntryForm::Variant variant, const Names& names);

    // Hooks for change tracking (the edit dialog sets its flags here).
    virtual void tracksChanged() {}
    virtual void coverChosen() {}
    virtual void coverDropped() {}
    virtual void coverRemoved() {}
    // The comment editor or the lookup wrote into the form.
    virtual void commentChanged() {}
    virtual void lookupStored() {}
    // Enter in the title field (the lookup, each dialog its own way).
    virtual void titleEntered() = 0;
    // What the two dialogs' read-ins do differently: where they read from (empty: cancelled),
    // the warning for a folder without DVD data, which running time the read one replaces,
    // where the focus goes, and what follows.
    virtual QString readInFolder() = 0;
    virtual void warnNoDiscData() = 0;
    virtual bool replacesRunningTime(const QString& typed) const = 0;
    virtual bool focusesTitleAfterReadIn() const = 0;
    virtual void readInDone() {}
    ui::WindowShortcuts* shortcuts() const { return m_keys; }
    // Called by each dialog once its own controls are built.
    void finishShortcuts();

    void loadGenres();
    void showSavedNotice();
    void resetQuicklinkScroll() { m_quicklinkScroll = 0; }
    void rebuildQuicklinks();
    CommentEditor* commentEditor() const { return m_commentEditor; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    ui::AppContext& m_ctx;
    store::CatalogStore& m_store;
    store::EntryNumbers& m_numbers;

  private:
    bool handleWheel(QObject* watched, QWheelEvent* event);
    // A drag or drop carrying a local file: taken as the cover. False for anything else.
    bool takeFileDrag(QEvent* event);

    Names m_names;
    EntryForm* m_form;
    CommentEditor* m_commentEditor;
    QWidget* m_quicklinkBox = nullptr;
    int m_quicklinkScroll = 0;
    ui::QuicklinkPanel* m_quicklinkPanel = nullptr;
    int m_noticeMs = 800;
    ui::WindowShortcuts* m_keys = nullptr;
    disc::VolumeSizeFunction m_volumeSize = disc::systemVolumeSize;
    LookupDialog* m_lookupDialog = nullptr;
};

} // namespace korvel::entry
