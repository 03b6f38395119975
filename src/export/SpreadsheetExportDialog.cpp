/*
 * The dialog builds the column list of a spreadsheet export by moving captions between a used and
 * an available list. It stores such lists as named profiles in a folder under the program
 * directory and writes the movie list to a file. The state lives in m_used and m_available: every
 * change edits those two lists and then showLists copies them into the widgets. Widget signals go
 * through the base class's command(...) before reaching the handlers. reset restores the start
 * state on first show, when the "no profile" entry is picked and after a profile is deleted.
 * exportFields passes the used captions and the list's keys to run_spreadsheet_export and turns
 * its outcome into a message.
 */
#include "export/SpreadsheetExportDialog.h"

#include "export/ExportError.h"
#include "export/ExportFieldList.h"
#include "export/ExportFields.h"
#include "export/ExportProfile.h"
#include "export/HtmlExport.h"
#include "export/SpreadsheetExport.h"
#include "ui/AppContext.h"
#include "ui/FileChooser.h"
#include "ui/MessageBoxes.h"
#include "ui/TaskPanel.h"
#include "ui/WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace korvel::exporting {

// The name is upper-cased in the text, so "kurz" is reported as "Die neue Profildatei KURZ wurde
// erstellt."
QString SpreadsheetExportDialog::createdText(const QString& name)
{
    return QStringLiteral("Die neue Profildatei ") + name.toUpper() +
           QStringLiteral(" wurde erstellt.");
}

QString SpreadsheetExportDialog::removeText(const QString& name)
{
    return QStringLiteral("Das aktuell gewählte Profil ") + name.toUpper() +
           QStringLiteral(" wird gelöscht.");
}

// The target is shown with the platform's separators, so on Windows "C:/a/b.xls" reads as
// "C:\a\b.xls".
QString SpreadsheetExportDialog::successText(const QString& target)
{
    return QStringLiteral("Ausführung erfolgreich abgeschlossen. Daten wurden nach \"") +
           QDir::toNativeSeparators(target) + QStringLiteral("\" exportiert.");
}

SpreadsheetExportDialog::SpreadsheetExportDialog(ui::AppContext& context,
                                                 store::CatalogStore& store, entry::ListRows rows,
                                                 QWidget* parent)
    : ui::TaskDialog(*context.boxes, parent,
                     {.objectName = QStringLiteral("TForm25"),
                      .caption = QStringLiteral("Excel-Export"),
                      .size = {577, 265},
                      .panelWidth = 160}),
      m_ctx(context), m_store(store), m_rows(std::move(rows))
{
    // Three task sections, each link running one handler; the names given here become the object
    // names of the links.
    addLink(addSection(QStringLiteral("Infos")), QStringLiteral("XPHoverLabel4"),
            QStringLiteral("Exportieren"), [this] { exportFields(); });
    ui::TaskSection* profile = addSection(QStringLiteral("Profil"));
    addLink(profile, QStringLiteral("XPHoverLabel1"), QStringLiteral("Speichern"),
            [this] { saveProfile(); });
    addLink(profile, QStringLiteral("XPHoverLabel2"), QStringLiteral("Verwerfen"),
            [this] { discardProfile(); });
    addLink(addSection(QStringLiteral("Fenster")), QStringLiteral("XPHoverLabel3"),
            QStringLiteral("Schließen"), [this] { close(); });

    auto* group = new QGroupBox(QStringLiteral("Zu exportierende Felder"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    m_usedList =
        new ExportFieldList(QStringLiteral("ListView2"), QStringLiteral("Verwendet"), group);
    m_availableList =
        new ExportFieldList(QStringLiteral("ListView1"), QStringLiteral("Verfügbar"), group);
    // The used list takes drops from both lists, which lets its order be changed by dragging
    // within it; the available list only takes fields back from the used list.
    m_usedList->acceptDropsFrom({m_availableList, m_usedList});
    m_availableList->acceptDropsFrom({m_usedList});
    grid->addWidget(m_usedList, 0, 0, 1, 2);
    grid->addWidget(m_availableList, 0, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Vorhandene Profile:"), group), 1, 0);
    m_profiles = new QComboBox(group);
    m_profiles->setObjectName(QStringLiteral("ComboBox1"));
    // Editable, but with NoInsert a typed name is not added to the list on Enter: it stays only as
    // currentText, which saveProfile reads and adds after the file is written.
    m_profiles->setEditable(true);
    m_profiles->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(m_profiles, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Name der zu erstellenden Datei:"), group), 2, 0, 1,
                    2);
    m_target = new QLineEdit(group);
    m_target->setObjectName(QStringLiteral("filenameedit"));
    QAction* browse = m_target->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                          QLineEdit::TrailingPosition);
    browse->setObjectName(QStringLiteral("filenameeditButton"));
    grid->addWidget(m_target, 2, 2, 1, 2);
    // Only the row of the two lists grows with the dialog; the profile and file rows keep their
    // height.
    grid->setRowStretch(0, 1);
    workRow()->addWidget(group, 1);

    // The emitting list is the drop target; source is the list the field was dragged from,
    // possibly the same one.
    connect(m_usedList, &ExportFieldList::fieldDropped, this,
            [this](ExportFieldList* source, int before) {
                command([this, source, before] { fieldDropped(source, m_usedList, before); });
            });
    connect(m_availableList, &ExportFieldList::fieldDropped, this,
            [this](ExportFieldList* source, int before) {
                command([this, source, before] { fieldDropped(source, m_availableList, before); });
            });
    // Only a profile picked from the list loads it: a typed name that happens to match an
    // existing profile (to overwrite it) must not replace the fields chosen for it.
    connect(m_profiles, &QComboBox::activated, this,
            [this](int index) { command([this, index] { profileChosen(index); }); });
    // The folder icon inside the line edit opens the same file chooser that exportFields falls
    // back to.
    connect(browse, &QAction::triggered, this, [this] { command([this] { chooseTarget(); }); });
}

// Only named here; saveProfile creates the folder on first use with mkpath.
QString SpreadsheetExportDialog::profileFolder() const
{
    return QDir(m_ctx.programDir).filePath(QStringLiteral("Excel-Profile"));
}

void SpreadsheetExportDialog::firstShow()
{
    reset();
}

// All captions go back to available in ExportFields order and none stays used; the combo is
// refilled with NoProfile first, then the names found in the folder, and NoProfile is selected.
void SpreadsheetExportDialog::reset()
{
    m_target->clear();
    m_available = ExportFields::captions();
    m_used.clear();
    showLists();
    m_profiles->clear();
    m_profiles->addItem(NoProfile);
    m_profiles->addItems(ExportProfile::names(profileFolder()));
    m_profiles->setCurrentIndex(0);
}

// The widgets never hold state of their own: they are rebuilt from the two lists after each
// change.
void SpreadsheetExportDialog::showLists()
{
    m_usedList->setFields(m_used);
    m_availableList->setFields(m_available);
}

void SpreadsheetExportDialog::fieldDropped(ExportFieldList* source, ExportFieldList* target,
                                           int beforeRow)
{
    const int from = source->selectedRow();
    // No selected row in the source list means nothing to move, so the drop is ignored.
    if (from < 0)
        return;
    // When a field is reordered within the used list, source and target are the same widget and
    // both references alias m_used.
    QStringList& sourceFields = source == m_usedList ? m_used : m_available;
    QStringList& targetFields = target == m_usedList ? m_used : m_available;
    ExportFields::moveField(sourceFields, from, targetFields, beforeRow);
    showLists();
}

// The name is taken from the index picked, not from currentText, for the reason given at the
// connect above.
void SpreadsheetExportDialog::profileChosen(int index)
{
    const QString name = m_profiles->itemText(index);
    if (name == NoProfile) {
        reset();
        return;
    }
    // An invalid name or an unreadable file leaves the current lists as they are, with no message.
    if (!ExportProfile::isValidName(name))
        return;
    const std::optional<QStringList> lines =
        ExportProfile::read(ExportProfile::fileName(profileFolder(), name));
    if (!lines)
        return;
    // A line naming no offered field would only make the export fail later.
    const ExportProfile::Lists lists = ExportProfile::apply(ExportProfile::offeredCaptions(*lines));
    // Both lists are replaced together, so a caption is never in both of them.
    m_used = lists.used;
    m_available = lists.available;
    showLists();
}

// The checks run in order: fields, name, name validity, folder, overwrite confirmation and write.
// Each failing check stops there, and an empty used list stops it silently.
void SpreadsheetExportDialog::saveProfile()
{
    if (m_used.isEmpty())
        return;
    const QString name = m_profiles->currentText();
    if (name.isEmpty() || name == NoProfile) {
        m_ctx.boxes->information(this, NameFirstText);
        return;
    }
    if (!ExportProfile::isValidName(name)) {
        m_ctx.boxes->error(this, ExportProfile::invalidNameMessage());
        return;
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(profileFolder())) {
        m_ctx.boxes->error(this, FolderFailedText);
        return;
    }
    const QString path = ExportProfile::fileName(profileFolder(), name);
    // Any answer but Ok, including closing the box, keeps the existing file.
    if (QFileInfo::exists(path) &&
        m_ctx.boxes->show(this, ui::MessageBoxes::Kind::Warning, OverwriteText,
                          ui::MessageBoxes::Ok | ui::MessageBoxes::Cancel) != ui::MessageBoxes::Ok)
        return;
    if (!ExportProfile::write(path, m_used)) {
        m_ctx.boxes->error(this, ProfileFailedText);
        return;
    }
    m_ctx.boxes->information(this, createdText(name));
    // The name is added only when no entry matches it exactly and case-sensitively, so saving
    // "Kurz" a second time does not list it twice; then it is selected.
    if (m_profiles->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
        m_profiles->addItem(name);
    m_profiles->setCurrentIndex(
        m_profiles->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

// Unlike saveProfile, a name without a file returns silently here.
void SpreadsheetExportDialog::discardProfile()
{
    const QString name = m_profiles->currentText();
    if (name.isEmpty() || name == NoProfile) {
        m_ctx.boxes->information(this, ChooseProfileText);
        return;
    }
    if (!ExportProfile::isValidName(name)) {
        m_ctx.boxes->error(this, ExportProfile::invalidNameMessage());
        return;
    }
    const QString path = ExportProfile::fileName(profileFolder(), name);
    if (!QFileInfo(path).isFile())
        return;
    // Here only an explicit Cancel aborts; any other answer goes on to delete.
    if (m_ctx.boxes->show(this, ui::MessageBoxes::Kind::Confirmation, removeText(name),
                          ui::MessageBoxes::Ok | ui::MessageBoxes::Cancel) ==
        ui::MessageBoxes::Cancel)
        return;
    // On a failed delete the throw skips reset, so the combo and lists stay as they were.
    if (!QFile::remove(path))
        throw ExportError(QStringLiteral("Die Datei \"%1\" kann nicht gelöscht werden.")
                              .arg(QDir::toNativeSeparators(path)));
    // reset drops the deleted name from the combo by reading the folder again.
    reset();
}

// The chooser starts from the current text; when it is cancelled the empty result leaves the field
// unchanged.
void SpreadsheetExportDialog::chooseTarget()
{
    const QString chosen = m_ctx.files->saveFile(
        this, QStringLiteral("Ziel für Export suchen"),
        QStringLiteral("Excel-Datei (*.xls);;Alle Dateien (*.*)"), m_target->text());
    if (!chosen.isEmpty())
        m_target->setText(withDefaultSuffix(chosen, QStringLiteral("xls")));
}

// The checks run before anything is read: fields, then target, then rows. An empty target first
// opens the chooser once, and only when that is cancelled too does the message appear.
void SpreadsheetExportDialog::exportFields()
{
    if (m_used.isEmpty()) {
        m_ctx.boxes->information(this, NoFieldsText);
        return;
    }
    if (m_target->text().isEmpty())
        chooseTarget();
    const QString target = m_target->text();
    if (target.isEmpty()) {
        m_ctx.boxes->information(this, NoTargetText);
        return;
    }
    // Only the full list is checked; run_spreadsheet_export uses the selection instead when more
    // than one row is selected.
    if (m_rows.all.isEmpty()) {
        m_ctx.boxes->information(this, NoDataText);
        return;
    }
    SpreadsheetExportOutcome outcome;
    {
        // Wait cursor, disabled panel and their undoing are scoped to this block. The Enable
        // destructor re-enables the panel even when the run throws, and both are undone before any
        // message box appears.
        ui::WaitCursor wait;
        taskPanel()->setEnabled(false);
        struct Enable
        {
            QWidget* panel;
            ~Enable() { panel->setEnabled(true); }
        } enable{taskPanel()};
        outcome = run_spreadsheet_export(m_store, m_used, m_rows.all, m_rows.selected, target);
    }
    switch (outcome.status) {
    case SpreadsheetExportOutcome::Status::Written:
        m_ctx.boxes->information(this, successText(target));
        // Only success closes the dialog; after an error it stays open with the fields and target
        // kept, ready for another try.
        accept();
        break;
    case SpreadsheetExportOutcome::Status::TooManyRows:
        // The too-many-rows message already names the limit, so it is shown without FailedText.
        m_ctx.boxes->error(this, outcome.detail);
        break;
    case SpreadsheetExportOutcome::Status::WriteFailed:
        // The general message alone would leave the user guessing what to change.
        m_ctx.boxes->error(this, FailedText + QStringLiteral("\n\n") + outcome.detail);
        break;
    }
}

} // namespace korvel::exporting
