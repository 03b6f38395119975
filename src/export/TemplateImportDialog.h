/*
 * Declares the template import dialog: its length limits, its error and success messages, and the
 * widgets its methods read. The constructor creates every widget, so all the pointer members are
 * set before any slot runs.
 */
#pragma once

#include "ui/TaskDialog.h"

class QLineEdit;
class QPlainTextEdit;

namespace korvel::exporting {

// TForm30 "Template importieren": copies a template file (and its stylesheet) into the
// templates folder and writes a description file naming them.
class TemplateImportDialog : public ui::TaskDialog
{
    Q_OBJECT

  public:
    // Set as the name field's maxLength.
    static constexpr int NameLength = 80;
    // QPlainTextEdit has no length limit of its own, so limitDescription cuts the text to this
    // many characters after each change.
    static constexpr int DescriptionLength = 255;
    static inline const QString WrongFolderText = QStringLiteral(
        "Templates können nicht aus dem gewählten Ordner importiert werden, da die Dateien in "
        "diesem Ordner bereits vom Programm verifiziert wurden. Wählen Sie einen anderen Ordner, "
        "um ein Template zu importieren!");
    static inline const QString CreatedText =
        QStringLiteral("Das Template wurde erstellt. Die benötigten Dateien wurden im "
                       "Templates-Ordner gespeichert.");

    TemplateImportDialog(ui::AppContext& context, const QString& templatesFolder,
                         QWidget* parent = nullptr);

  protected:
    void firstShow() override;

  private:
    void reset();
    void updateImportLink();
    void chooseTemplate();
    void chooseStylesheet();
    void importTemplate();
    void limitDescription();

    ui::AppContext& m_ctx;
    QString m_templatesFolder;
    // Enabled only while the name, template path and description are filled.
    ui::HoverLink* m_import = nullptr;       // XPHoverLabel1
    QLineEdit* m_name = nullptr;             // Edit1
    QLineEdit* m_template = nullptr;         // be1
    QLineEdit* m_stylesheet = nullptr;       // be2
    QPlainTextEdit* m_description = nullptr; // Memo1
};

} // namespace korvel::exporting
