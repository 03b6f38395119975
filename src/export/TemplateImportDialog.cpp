/*
 * Builds the import dialog: a name field, two read-only path fields filled only through a file
 * chooser, and a description box held to a fixed length. The Importieren link stays disabled until
 * the name, template path and description are all non-empty; the stylesheet is optional. Importing
 * first refuses files that already lie in the templates folder. It then asks for the description
 * file's name, copies through TemplateImport::import, and clears the form before confirming and
 * closing.
 */
#include "export/TemplateImportDialog.h"

#include "export/TemplateImport.h"
#include "ui/AppContext.h"
#include "ui/FileChooser.h"
#include "ui/MessageBoxes.h"
#include "ui/TaskPanel.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>

namespace korvel::exporting {

TemplateImportDialog::TemplateImportDialog(ui::AppContext& context, const QString& templatesFolder,
                                           QWidget* parent)
    : ui::TaskDialog(*context.boxes, parent,
                     {.objectName = QStringLiteral("TForm30"),
                      .caption = QStringLiteral("Template importieren"),
                      .size = {424, 201},
                      .panelWidth = 150}),
      m_ctx(context), m_templatesFolder(templatesFolder)
{
    // The link is kept so that updateImportLink and reset can enable and disable it.
    m_import = addLink(addSection(QStringLiteral("Template")), QStringLiteral("XPHoverLabel1"),
                       QStringLiteral("Importieren"), [this] { importTemplate(); });
    addLink(addSection(QStringLiteral("Fenster")), QStringLiteral("XPHoverLabel2"),
            QStringLiteral("Schließen"), [this] { close(); });

    auto* group = new QGroupBox(QStringLiteral("Angaben zum Template"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    // Each path field is read-only with a folder button inside its right edge; both are returned
    // so the caller can connect the button.
    const auto browseEdit = [group](const char* name) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        QAction* button = edit->addAction(group->style()->standardIcon(QStyle::SP_DirOpenIcon),
                                          QLineEdit::TrailingPosition);
        button->setObjectName(QString::fromLatin1(name) + QStringLiteral("Button"));
        return std::pair{edit, button};
    };
    m_name = new QLineEdit(group);
    m_name->setObjectName(QStringLiteral("Edit1"));
    // maxLength stops both typing and pasting beyond NameLength characters.
    m_name->setMaxLength(NameLength);
    m_name->setToolTip(QStringLiteral("Beschreiben Sie das Profil in kurzen Worten - diese Angabe "
                                      "wird danach in der Templateübersicht angezeigt"));
    const auto [templateEdit, templateButton] = browseEdit("be1");
    const auto [stylesheetEdit, stylesheetButton] = browseEdit("be2");
    m_template = templateEdit;
    m_stylesheet = stylesheetEdit;
    m_description = new QPlainTextEdit(group);
    m_description->setObjectName(QStringLiteral("Memo1"));
    grid->addWidget(new QLabel(QStringLiteral("Bezeichnung:"), group), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Quelldatei:"), group), 1, 0);
    grid->addWidget(m_template, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Stylesheet:"), group), 2, 0);
    grid->addWidget(m_stylesheet, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Beschreibung:"), group), 3, 0,
                    Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(m_description, 3, 1);
    grid->setRowStretch(3, 1);
    workRow()->addWidget(group, 1);

    connect(templateButton, &QAction::triggered, this,
            [this] { command([this] { chooseTemplate(); }); });
    connect(stylesheetButton, &QAction::triggered, this,
            [this] { command([this] { chooseStylesheet(); }); });
    connect(m_name, &QLineEdit::textChanged, this, [this] { updateImportLink(); });
    // The limit is applied before the link check, so the check sees the shortened text.
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        limitDescription();
        updateImportLink();
    });
    // Starts disabled because every required field is still empty.
    m_import->setEnabled(false);
}

void TemplateImportDialog::firstShow()
{
    // The form starts empty when the dialog is first shown.
    reset();
}

void TemplateImportDialog::reset()
{
    m_name->clear();
    m_template->clear();
    m_stylesheet->clear();
    m_description->clear();
    m_import->setEnabled(false);
    // Focus goes to the name, the first required field.
    m_name->setFocus();
}

void TemplateImportDialog::updateImportLink()
{
    // The stylesheet is left out of this check, so importing without one is allowed.
    m_import->setEnabled(!m_name->text().isEmpty() && !m_template->text().isEmpty() &&
                         !m_description->toPlainText().isEmpty());
}

void TemplateImportDialog::limitDescription()
{
    const QString text = m_description->toPlainText();
    // Setting the shortened text emits textChanged again, which calls this method once more; it
    // returns here, so the recursion stops after one pass.
    if (text.size() <= DescriptionLength)
        return;
    m_description->setPlainText(text.left(DescriptionLength));
    // Puts the cursor after the cut text, so typing goes on at the end.
    m_description->moveCursor(QTextCursor::End);
}

void TemplateImportDialog::chooseTemplate()
{
    const QString chosen = m_ctx.files->openFile(
        this, QStringLiteral("Datei suchen"),
        QStringLiteral(
            "HTML-Dateien (*.htm, *.html, *.css) (*.html *.htm);;Alle Dateien (*.*) (*.*)"));
    // An empty answer keeps the earlier path; the link is checked either way.
    if (!chosen.isEmpty())
        m_template->setText(chosen);
    updateImportLink();
}

void TemplateImportDialog::chooseStylesheet()
{
    const QString chosen =
        m_ctx.files->openFile(this, QStringLiteral("Datei suchen"),
                              QStringLiteral("Stylesheets (*.css);;Alle Dateien (*.*)"));
    if (!chosen.isEmpty())
        m_stylesheet->setText(chosen);
}

void TemplateImportDialog::importTemplate()
{
    // A file already in the templates folder would be copied onto itself, because import writes it
    // under the same name into that folder. An empty stylesheet path passes this check.
    if (TemplateImport::isInTemplatesFolder(m_templatesFolder, m_template->text()) ||
        TemplateImport::isInTemplatesFolder(m_templatesFolder, m_stylesheet->text())) {
        m_ctx.boxes->error(this, WrongFolderText);
        return;
    }
    const QString chosen =
        m_ctx.files->saveFile(this, QStringLiteral("Template speichern"),
                              QStringLiteral("Template-Datei (*.the)"), m_templatesFolder);
    // Only the chosen file name is used, and it is placed in the templates folder whatever folder
    // the user picked.
    const QString descriptionFile = TemplateImport::descriptionPath(m_templatesFolder, chosen);
    if (descriptionFile.isEmpty())
        return;
    // The fields follow Request's order: name, description, template path, stylesheet path.
    TemplateImport::import(
        m_templatesFolder, descriptionFile,
        {m_name->text(), m_description->toPlainText(), m_template->text(), m_stylesheet->text()});
    // The form is cleared before the message box, so it is empty if the dialog is shown again.
    reset();
    m_ctx.boxes->information(this, CreatedText);
    accept();
}

} // namespace korvel::exporting
