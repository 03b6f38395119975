#pragma once

#include "entry/ListRows.h"
#include "ui/TaskDialog.h"

class QCheckBox;
class QLineEdit;
class QTreeWidgetItem;

namespace korvel::ui {
class ProfileChoice;
class ProgressWindow;
} // namespace korvel::ui

namespace korvel::exporting {

struct TemplateListRow;

// TForm29 "HTML Export": chooses a template of the "Templates" folder and a target file and
// writes the movie list (all rows or the selected ones) as an HTML page.
class HtmlExportDialog : public ui::TaskDialog
{
    Q_OBJECT

  public:
    static inline const QString SuccessText =
        QStringLiteral("Informationen wurden erfolgreich exportiert.");
    static inline const QString RemoveText =
        QStringLiteral("Das gewählte Template wird unwiderruflich gelöscht.");
    static inline const QString NoEntriesText =
        QStringLiteral("Keine Daten zum Exportieren vorhanden.");

    HtmlExportDialog(ui::AppContext& context, store::CatalogStore& store, entry::ListRows rows,
                     QWidget* parent = nullptr);
    ~HtmlExportDialog() override;

    QString templatesFolder() const;
    // "Datei nach Export im Browser öffnen": the opener keeps the choice from one export to the
    // next, the dialog itself lives for one export only.
    void setOpenInBrowser(bool open);
    bool openInBrowser() const;
    void load_template_list();

  protected:
    void firstShow() override;

  private:
    void reset();
    void rowChosen();
    void openSource();
    void chooseTarget();
    void exportChosen();
    void removeChosen();
    void importTemplate();
    void radioChosen();
    TemplateListRow rowOf(const QTreeWidgetItem* item) const;

    ui::AppContext& m_ctx;
    store::CatalogStore& m_store;
    entry::ListRows m_rows;

    ui::ProfileChoice* m_choice = nullptr; // "Einstellungen für Export"
    QLineEdit* m_target = nullptr;         // be1
    QCheckBox* m_openAfter = nullptr;      // CheckBox1
    ui::ProgressWindow* m_progress = nullptr;
};

} // namespace korvel::exporting
