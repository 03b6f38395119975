/*
 * Declares the spreadsheet export dialog: its German texts as public constants, three composed
 * texts as static functions, and private handlers over two caption lists. m_used and m_available
 * are the data; the two ExportFieldList widgets only display them and report drops.
 */
#pragma once

#include "entry/ListRows.h"

#include "ui/TaskDialog.h"

class QComboBox;
class QLineEdit;

namespace korvel::exporting {

class ExportFieldList;

// TForm25 "Excel-Export": the fields to export put together by drag and drop, named export
// profiles in "Excel-Profile", and the export of the movie list into a spreadsheet file.
class SpreadsheetExportDialog : public ui::TaskDialog
{
    Q_OBJECT

  public:
    // First entry of the profile combo. Handlers compare against this text, so a profile by this
    // name can neither be saved nor deleted.
    static inline const QString NoProfile = QStringLiteral("<< keines >>");
    // Shown by saveProfile when the name field is empty or shows NoProfile.
    static inline const QString NameFirstText = QStringLiteral(
        "Um ein neues Profil anzulegen, geben Sie den gewünschten Namen in das Feld \"Vorhandene "
        "Profile\" ein und klicken Sie DANACH auf speichern. Wollen Sie kein neues Profil "
        "anlegen, so benötigen Sie \"Speichern\" nicht. Klicken Sie einfach auf \"Schließen\", "
        "die gewählten Felder werden dann automatisch für den Export übernommen.");
    static inline const QString FolderFailedText =
        QStringLiteral("Fehler beim Erstellen des Ordners zum Speichern der Profile.");
    // Asked before replacing an existing profile file; any answer but Ok keeps it.
    static inline const QString OverwriteText =
        QStringLiteral("Der gewählte Name ist bereits vergeben. Diese Operation wird deshalb die "
                       "bestehende Profildatei überschreiben.");
    static inline const QString ProfileFailedText =
        QStringLiteral("Beim Erstellen der Profil-Datei wurde ein Problem festgestellt. Die Datei "
                       "konnte nicht erstellt werden.");
    // Shown by discardProfile when no profile name is given.
    static inline const QString ChooseProfileText =
        QStringLiteral("Bitte wählen Sie zunächst im Feld \"Vorhandene Profile\" ein gültiges "
                       "Profil aus.");
    // The box shows the text as it is: one "&".
    static inline const QString NoFieldsText = QStringLiteral(
        "Es wurde keine Felder für den Export gewählt. Ziehen Sie die gewünschten Felder mittels "
        "Drag&Drop von der rechten Tabelle in dir linke.");
    // Shown when the chooser opened by exportFields is cancelled as well.
    static inline const QString NoTargetText =
        QStringLiteral("Es wurde keine Ausgabedatei gewählt.");
    static inline const QString NoDataText =
        QStringLiteral("Keine Daten zum Exportieren vorhanden.");
    // Followed by a blank line and the writer's detail when writing fails.
    static inline const QString FailedText =
        QStringLiteral("Bei der Exportierung trat ein Fehler auf. Ausführung nicht erfolgreich.");
    static QString createdText(const QString& name);
    static QString removeText(const QString& name);
    static QString successText(const QString& target);

    SpreadsheetExportDialog(ui::AppContext& context, store::CatalogStore& store,
                            entry::ListRows rows, QWidget* parent = nullptr);

    QString profileFolder() const;

  protected:
    void firstShow() override;

  private:
    void reset();
    void profileChosen(int index);
    void saveProfile();
    void discardProfile();
    void chooseTarget();
    void exportFields();
    void fieldDropped(ExportFieldList* source, ExportFieldList* target, int beforeRow);
    void showLists();

    // Both are references: the context and store must outlive the dialog.
    ui::AppContext& m_ctx;
    store::CatalogStore& m_store;
    // Taken at construction, the rows as the list held them then; keys deleted since are left out
    // by exportTable.
    entry::ListRows m_rows;
    // Its order is the column order of the exported file.
    QStringList m_used;
    QStringList m_available;

    ExportFieldList* m_usedList = nullptr;      // ListView2 "Verwendet"
    ExportFieldList* m_availableList = nullptr; // ListView1 "Verfügbar"
    QComboBox* m_profiles = nullptr;            // ComboBox1
    QLineEdit* m_target = nullptr;              // filenameedit
};

} // namespace korvel::exporting
