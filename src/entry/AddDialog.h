#pragma once

#include "entry/EntryDialog.h"

namespace korvel::entry {

// TForm2 "DVD der Sammlung hinzufügen": new entries are typed in and saved one after the
// other; the dialog stays open and cleared after each save. It is not modal and stays in
// front of the main window. The main list is refilled once, when it closes.
class AddDialog : public EntryDialog
{
    Q_OBJECT

  public:
    static inline const QString DuplicateQuestion = QStringLiteral(
        "Ein Film mit dem gleichen Titel ist bereits vorhanden. Trotzdem speichern?");
    static inline const QString CloseWarning = QStringLiteral(
        "Sie haben Ihre Eingaben noch nicht gespeichert. Mit dem Schließen des Fensters gehen "
        "diese Informationen unwiderbringlich verloren.");
    static inline const QString SubtitleIncompleteText =
        QStringLiteral("Bitte wählen Sie eine Sprache und das dazugehörenden Attribut.");
    static inline const QString NoDiscDataText = QStringLiteral(
        "Der angegebene Ordner enthält keine DVD-Informationen. Wählen Sie dasjenige "
        "Laufwerk/denjenigen Ordner, welcher/s den Unterordner VIDEO_TS enthält.");

    AddDialog(ui::AppContext& context, store::CatalogStore& store, store::EntryNumbers& numbers,
              QWidget* mainWindow);

    int nextKey() const { return m_nextKey; }
    // 1 after the add command, 2 after a disc was handled.
    int openingMode() const { return m_openingMode; }
    // The folder later read-ins take without asking, until the next add command.
    QString presetDiscFolder() const { return m_presetDiscFolder; }
    void setPresetDiscFolder(const QString& folder) { m_presetDiscFolder = folder; }
    // The next entry key from the catalog, as the add command takes it, and the next free
    // visible number as the proposal unless the user has changed the one shown.
    void takeNextKey();
    // Another catalog was opened: a fresh key and proposal, and the new catalog's genres and
    // quicklinks, while what the user typed stays.
    void catalogReplaced();
    // The question before the dialog's input is dropped (by closing it or ending the
    // program); false when the user wants to keep it.
    bool mayDropInput();
    // Its own entry is being written (the catalog announces it while this is true).
    bool isSaving() const { return m_saving; }
    // After a disc was handled: opening mode 2, shown unless it shows already.
    void showForDisc();

    // The add command: clear, remember the main list's query, take the next entry key, show.
    void openForAdd();
    bool save() override;
    void discard() override;

  signals:
    // The dialog closed: the main window refills the list.
    void closed();
    // Ctrl+Alt+A: the main window looks for discs in the drives.
    void driveScanRequested();

  protected:
    void firstShow() override;
    void closeEvent(QCloseEvent* event) override;
    void titleEntered() override;
    QString readInFolder() override;
    void warnNoDiscData() override;
    bool replacesRunningTime(const QString& typed) const override { return typed.isEmpty(); }
    bool focusesTitleAfterReadIn() const override;

  private:
    // Shows the next free visible number in the form.
    void proposeNumber();

    int m_nextKey = 1;
    QString m_proposedNumber; // the visible number last proposed
    int m_openingMode = 0;
    bool m_saving = false; // an entry of its own is being written
    QString m_presetDiscFolder;
};

} // namespace korvel::entry
