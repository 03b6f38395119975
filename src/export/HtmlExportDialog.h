#pragma once

#include "entry/ListRows.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvel::store {
class CatalogStore;
}

namespace korvel::ui {
struct AppContext;
class HoverLink;
class ProgressWindow;
} // namespace korvel::ui

namespace korvel::exporting {

struct TemplateListRow;

// TForm29 "HTML Export": chooses a template of the "Templates" folder and a target file and
// writes the movie list (all rows or the selected ones) as an HTML page.
class HtmlExportDialog : public QDialog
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
    void showEvent(QShowEvent* event) override;

  private:
    void command(const std::function<void()>& fn);
    void reset();
    void rowChosen();
    void clearChoice();
    void openSource();
    void chooseTarget();
    void exportChosen();
    void removeChosen();
    void importTemplate();
    void radioChosen();
    QTreeWidgetItem* chosenItem() const;
    TemplateListRow rowOf(const QTreeWidgetItem* item) const;

    ui::AppContext& m_ctx;
    store::CatalogStore& m_store;
    entry::ListRows m_rows;

    QGroupBox* m_settings = nullptr;    // "Einstellungen für Export"
    QTreeWidget* m_list = nullptr;      // ListView1
    QPlainTextEdit* m_memo = nullptr;   // Memo2
    ui::HoverLink* m_source = nullptr;  // quelle
    QRadioButton* m_all = nullptr;      // "Gesamte Übersicht"
    QRadioButton* m_selected = nullptr; // "Nur markierte Filme"
    QLineEdit* m_target = nullptr;      // be1
    QCheckBox* m_openAfter = nullptr;   // CheckBox1
    ui::ProgressWindow* m_progress = nullptr;
};

} // namespace korvel::exporting
