#pragma once

#include "entry/EntryDialog.h"

#include <QList>

namespace korvel::entry {

// TForm3 "Infos zur DVD ändern": changes the entry of a selected main-list row, and steps
// through the other selected rows without closing. Modal.
class EditDialog : public EntryDialog
{
    Q_OBJECT

  public:
    static inline const QString ChangedQuestion =
        QStringLiteral("Informationen zum aktuellen Film wurden verändert. Möchten Sie die "
                       "Änderungen speichern ?");
    static inline const QString SubtitleIncompleteText =
        QStringLiteral("Bitte wählen Sie eine Sprache und das dazugehörende Attribut.");
    static inline const QString NoDiscDataText = QStringLiteral(
        "Der angegebene Ordner enthält keine DVD-Informationen. Wählen Sie dasjenige "
        "Laufwerk/denjenigen Ordner, welcher den Unterordner VIDEO_TS enthält.");

    EditDialog(ui::AppContext& context, store::CatalogStore& store, store::EntryNumbers& numbers,
               QWidget* mainWindow);

    // The edit command: the keys of the selected entries in list order. Loads the first and
    // shows the dialog, modal for the program; "Zurück" and "Weiter" step through the keys
    // when there is more than one. It says finished when it closes.
    void openFor(const QList<int>& keys);

    // LoadInfo_for_Edit: the entry at this place of the keys.
    void loadEntry(int position);
    bool save() override;
    void discard() override; // reloads the entry
    void step(bool forward);

    // Some field, track, the cover or the media count differs from the loaded entry.
    bool changed() const { return m_changed || form()->fieldsChanged(); }
    bool coverChanged() const { return m_coverChanged; }
    int currentPosition() const { return m_position; }
    int entryKey() const { return m_key; }

  signals:
    void finished();
    // Stepping loaded another entry: the main window shows it in its info panel.
    void entryShown(int key);

  protected:
    void firstShow() override;
    void closeEvent(QCloseEvent* event) override;
    void titleEntered() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void tracksChanged() override { m_changed = true; }
    void coverChosen() override { m_changed = true; }
    void coverDropped() override { m_changed = m_coverChanged = true; }
    void coverRemoved() override { m_coverChanged = true; }
    void commentChanged() override { m_changed = true; }
    void lookupStored() override { m_changed = true; }
    QString readInFolder() override;
    void warnNoDiscData() override;
    bool replacesRunningTime(const QString& typed) const override
    {
        return typed.isEmpty() || typed == QLatin1String("0");
    }
    bool focusesTitleAfterReadIn() const override { return true; }
    void readInDone() override { m_changed = true; }

  private:
    // The question before closing or stepping; false when the user cancelled.
    bool settleChanges();
    void markUnchanged()
    {
        m_changed = false;
        form()->clearFieldChanges();
    }

    QList<int> m_keys; // the selected entries, in list order
    int m_position = -1;
    int m_key = 0;
    int m_oldVisible = 0;
    // Changes the form's fields do not track: tracks, cover, media count, read-in.
    bool m_changed = false;
    bool m_coverChanged = false;
    ui::HoverLink* m_back = nullptr;
    ui::HoverLink* m_forward = nullptr;
};

} // namespace korvel::entry
