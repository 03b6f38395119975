/*
 * The HTML export dialog: a task panel of commands beside a list of templates from the Templates
 * folder under the program directory, a read-only target field and a choice between all and only
 * the selected entries. Choosing a row shows its description and source. Exporting runs
 * run_html_export on the chosen row's files with the keys of all or only the selected rows, behind
 * a progress window, with the dialog's controls disabled. Templates are imported through
 * TemplateImportDialog or removed by deleting their description file, and the list is reloaded
 * after either.
 */
#include "export/HtmlExportDialog.h"

#include "export/ExportError.h"
#include "export/HtmlExport.h"
#include "export/TemplateEngine.h"
#include "export/TemplateImportDialog.h"
#include "export/TemplateList.h"
#include "ui/AppContext.h"
#include "ui/Desktop.h"
#include "ui/FileChooser.h"
#include "ui/MessageBoxes.h"
#include "ui/ProfileChoice.h"
#include "ui/ProgressWindow.h"
#include "ui/TaskPanel.h"
#include "ui/WaitCursor.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace korvel::exporting {

namespace {

// The column order of the template list. It matches the headings given to ProfileChoice, and rowOf
// reads the same columns back into a TemplateListRow.
enum Column
{
    NameColumn,
    DescriptionColumn,
    SourceColumn,
    DescriptionFileColumn
};

const QString kTargetFilter = QStringLiteral("Html-Dateien (*.htm);;Alle Dateien (*.*)");

// The progress window as the export shows it: "Exportieren", no text lines, a 160 pixel bar
// in a 185 pixel window over the template list; its own sizes come back at the end.
class WindowProgress : public ExportProgress
{
  public:
    // The window's own maximum width and bar width are saved here, so the destructor can restore
    // them; the export layout is applied now.
    WindowProgress(ui::ProgressWindow& window, const QWidget* over)
        : m_window(window), m_over(over), m_width(window.maximumWidth()),
          m_barWidth(window.barWidth())
    {
        m_window.setWindowTitle(QStringLiteral("Exportieren"));
        m_window.firstLine()->hide();
        m_window.secondLine()->hide();
        m_window.setBarWidth(160);
        m_window.bar()->setValue(0);
        m_window.setFixedWidth(185);
    }
    // This runs on every exit from the export scope, whether or not an exception was thrown, so
    // the window ends up hidden and back in its earlier layout.
    ~WindowProgress() override
    {
        m_window.hide();
        m_window.setBarWidth(m_barWidth);
        m_window.setFixedWidth(m_width);
        m_window.firstLine()->show();
        m_window.secondLine()->show();
    }
    WindowProgress(const WindowProgress&) = delete;
    WindowProgress& operator=(const WindowProgress&) = delete;

    // Each run starts from an empty bar, centred over the widget given at construction.
    void show() override
    {
        m_window.bar()->setValue(0);
        m_window.centreOver(m_over);
        m_window.show();
    }
    void setPosition(int percent) override { m_window.bar()->setValue(percent); }
    void hide() override { m_window.hide(); }

  private:
    ui::ProgressWindow& m_window;
    const QWidget* m_over;
    int m_width;
    int m_barWidth;
};

} // namespace

HtmlExportDialog::HtmlExportDialog(ui::AppContext& context, store::CatalogStore& store,
                                   entry::ListRows rows, QWidget* parent)
    : ui::TaskDialog(*context.boxes, parent,
                     {.objectName = QStringLiteral("TForm29"),
                      .caption = QStringLiteral("HTML Export"),
                      .size = {618, 275},
                      .panelWidth = 170}),
      m_ctx(context), m_store(store), m_rows(std::move(rows))
{
    // These links call their handlers directly, while the list, the source link and the browse
    // action below go through command().
    addLink(addSection(QStringLiteral("Infos")), QStringLiteral("abschliessen"),
            QStringLiteral("Exportieren"), [this] { exportChosen(); });
    ui::TaskSection* templates = addSection(QStringLiteral("Templates"));
    addLink(templates, QStringLiteral("XPHoverLabel1"), QStringLiteral("Importieren"),
            [this] { importTemplate(); });
    addLink(templates, QStringLiteral("XPHoverLabel2"), QStringLiteral("Entfernen"),
            [this] { removeChosen(); });
    addLink(addSection(QStringLiteral("Fenster")), QStringLiteral("XPHoverLabel3"),
            QStringLiteral("Schließen"), [this] { close(); });

    auto* source = new ui::HoverLink(QStringLiteral("quelle"), QString());
    m_choice = new ui::ProfileChoice({QStringLiteral("Einstellungen für Export"),
                                      {QStringLiteral("Template"), QStringLiteral("Beschreibung"),
                                       QStringLiteral("Quelle"), QStringLiteral("Profildatei")},
                                      QStringLiteral("Zu exportierende Informationen")},
                                     source, this);
    QGridLayout* grid = m_choice->grid();
    QTreeWidget* list = m_choice->list();
    // Rows alternate cream (even) and white (odd).
    list->setAlternatingRowColors(true);
    QPalette listColours = list->palette();
    listColours.setColor(QPalette::Base, QColor(255, 251, 240));
    listColours.setColor(QPalette::AlternateBase, Qt::white);
    list->setPalette(listColours);
    // The template list takes rows 0 to 2 of the first column. The description, the target row and
    // the checkbox sit to its right and below it.
    grid->addWidget(list, 0, 0, 3, 1);
    grid->addWidget(m_choice->choice(), 1, 1);

    auto* targetRow = new QWidget(m_choice);
    auto* targetLayout = new QHBoxLayout(targetRow);
    targetLayout->setContentsMargins(0, 0, 0, 0);
    targetLayout->addWidget(new QLabel(QStringLiteral("Zieldatei:"), targetRow));
    m_target = new QLineEdit(targetRow);
    m_target->setObjectName(QStringLiteral("be1"));
    // The field is read-only, so the target is set only through the browse action, which adds the
    // default htm suffix.
    m_target->setReadOnly(true);
    QAction* browse = m_target->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                          QLineEdit::TrailingPosition);
    browse->setObjectName(QStringLiteral("be1Button"));
    targetLayout->addWidget(m_target, 1);
    grid->addWidget(targetRow, 2, 1);

    m_openAfter = new QCheckBox(QStringLiteral("Datei nach Export im Browser öffnen"), m_choice);
    m_openAfter->setObjectName(QStringLiteral("CheckBox1"));
    grid->addWidget(m_openAfter, 3, 0, 1, 2);
    workRow()->addWidget(m_choice, 1);

    m_progress = new ui::ProgressWindow(this);

    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { rowChosen(); });
    connect(list, &QTreeWidget::itemDoubleClicked, this,
            [this] { command([this] { exportChosen(); }); });
    connect(source, &ui::HoverLink::clicked, this, [this] { command([this] { openSource(); }); });
    connect(browse, &QAction::triggered, this, [this] { command([this] { chooseTarget(); }); });
    // Both radio buttons run radioChosen, which switches back to all entries when no rows are
    // selected.
    for (QRadioButton* b : {m_choice->allEntries(), m_choice->onlySelected()})
        connect(b, &QRadioButton::clicked, this, [this] { radioChosen(); });
}

HtmlExportDialog::~HtmlExportDialog() = default;

void HtmlExportDialog::setOpenInBrowser(bool open)
{
    m_openAfter->setChecked(open);
}

bool HtmlExportDialog::openInBrowser() const
{
    return m_openAfter->isChecked();
}

QString HtmlExportDialog::templatesFolder() const
{
    return QDir(m_ctx.programDir).filePath(QStringLiteral("Templates"));
}

void HtmlExportDialog::firstShow()
{
    reset();
}

void HtmlExportDialog::reset()
{
    m_target->clear();
    m_choice->clearChosen();
    m_choice->preselect(m_rows.selected.size());
    load_template_list();
}

void HtmlExportDialog::load_template_list()
{
    QTreeWidget* list = m_choice->list();
    list->clear();
    // Each row from TemplateList::load_template_list becomes one item, with its four texts in
    // Column order. clear() above also drops the chosen row.
    for (const TemplateListRow& r : TemplateList::load_template_list(templatesFolder())) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(NameColumn, r.name);
        item->setText(DescriptionColumn, r.description);
        item->setText(SourceColumn, r.sourceFile);
        item->setText(DescriptionFileColumn, r.descriptionFile);
    }
}

TemplateListRow HtmlExportDialog::rowOf(const QTreeWidgetItem* item) const
{
    return {item->text(NameColumn), item->text(DescriptionColumn), item->text(SourceColumn),
            item->text(DescriptionFileColumn)};
}

void HtmlExportDialog::rowChosen()
{
    if (const QTreeWidgetItem* item = m_choice->chosenItem())
        m_choice->showChosen(item->text(DescriptionColumn), item->text(SourceColumn));
    else
        m_choice->clearChosen();
}

void HtmlExportDialog::openSource()
{
    // The source link's text is the source file name relative to the templates folder. An empty
    // text opens nothing.
    const QString source = m_choice->source()->text();
    if (source.isEmpty())
        return;
    m_ctx.desktop->openUrl(QUrl::fromLocalFile(QDir(templatesFolder()).absoluteFilePath(source)));
}

void HtmlExportDialog::radioChosen()
{
    // Without a selection in the list only the whole list can be exported.
    if (m_rows.selected.isEmpty())
        m_choice->allEntries()->setChecked(true);
}

void HtmlExportDialog::chooseTarget()
{
    const QString chosen = m_ctx.files->saveFile(this, QStringLiteral("Zieldatei festlegen"),
                                                 kTargetFilter, m_target->text());
    if (!chosen.isEmpty())
        m_target->setText(withDefaultSuffix(chosen, QStringLiteral("htm")));
}

void HtmlExportDialog::exportChosen()
{
    const QTreeWidgetItem* item = m_choice->chosenItem();
    if (!item)
        return;
    // Without a target, the file chooser opens first. Cancelling it leaves the target empty, and
    // the export stops below.
    if (m_target->text().isEmpty())
        chooseTarget();
    const QString target = m_target->text();
    if (target.isEmpty())
        return;
    // The keys are in list order, which is the order run_html_export writes the entries in.
    const QList<qint64>& keys =
        m_choice->onlySelected()->isChecked() ? m_rows.selected : m_rows.all;
    // E.g. "only selected" with no selected rows, or an empty list, stops here with NoEntriesText.
    if (keys.isEmpty()) {
        m_ctx.boxes->information(this, NoEntriesText);
        return;
    }
    {
        ui::WaitCursor wait;
        // The engine lets events through while it runs: no second command of this dialog may
        // start on the shared query meanwhile.
        QList<QWidget*> controls;
        // Only direct child widgets that are enabled now are switched off. The guard then
        // re-enables exactly those and leaves controls that were already disabled as they were.
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isWindow() && w->isEnabled())
                controls << w;
        for (QWidget* w : controls)
            w->setEnabled(false);
        const auto enableAgain = qScopeGuard([&controls] {
            for (QWidget* w : controls)
                w->setEnabled(true);
        });
        // Declared after the guard, so it is destroyed first: the progress window is hidden and
        // restored before the controls come back.
        WindowProgress progress(*m_progress, m_choice->list());
        // An exception leaves this block through both guards and skips the browser, the message
        // and accept() below.
        run_html_export(m_store, templatesFolder(), rowOf(item), keys, target, &progress);
    }
    if (m_openAfter->isChecked())
        m_ctx.desktop->openUrl(QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
    else
        m_ctx.boxes->information(this, SuccessText);
    accept();
}

void HtmlExportDialog::removeChosen()
{
    const QTreeWidgetItem* item = m_choice->chosenItem();
    if (!item)
        return;
    if (m_ctx.boxes->show(this, ui::MessageBoxes::Kind::Confirmation, RemoveText,
                          ui::MessageBoxes::Yes | ui::MessageBoxes::No) == ui::MessageBoxes::No)
        return;
    const QString path = QDir(templatesFolder()).filePath(item->text(DescriptionFileColumn));
    // Only the description file is deleted, and one already gone counts as removed. A failed
    // deletion throws ExportError naming the path.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw ExportError(QStringLiteral("Die Datei \"%1\" kann nicht gelöscht werden.")
                              .arg(QDir::toNativeSeparators(path)));
    // The target and the shown details are cleared because the removed template was the chosen
    // one.
    m_target->clear();
    m_choice->clearChosen();
    load_template_list();
}

void HtmlExportDialog::importTemplate()
{
    TemplateImportDialog dialog(m_ctx, templatesFolder(), this);
    // Centred across the settings group, and at the height of this dialog's middle.
    const QPoint groupCentre = m_choice->mapToGlobal(m_choice->rect().center());
    const QPoint ownCentre = frameGeometry().center();
    // The import dialog's own size is used, so its centre lands at the group's horizontal centre
    // and at this dialog's vertical centre.
    dialog.move(groupCentre.x() - dialog.width() / 2, ownCentre.y() - dialog.height() / 2);
    dialog.exec();
    // The list is reloaded whatever exec returns, since its result is not checked.
    load_template_list();
    m_choice->clearChosen();
}

} // namespace korvel::exporting
