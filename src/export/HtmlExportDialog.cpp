#include "export/HtmlExportDialog.h"

#include "export/ExportError.h"
#include "export/HtmlExport.h"
#include "export/TemplateEngine.h"
#include "export/TemplateImportDialog.h"
#include "export/TemplateList.h"
#include "ui/AppContext.h"
#include "ui/Desktop.h"
#include "ui/FileChooser.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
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
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_ctx(context), m_store(store), m_rows(std::move(rows))
{
    setObjectName(QStringLiteral("TForm29"));
    setFont(ui::programFont());
    setWindowTitle(QStringLiteral("HTML Export"));
    setFixedSize(618, 275);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 8, 8);
    auto* panel = new ui::TaskPanel(this);
    panel->setFixedWidth(170);
    ui::TaskBox* tasks = panel->addBox(QStringLiteral("XPTask1"), QStringLiteral("Aufgaben"));
    const auto link = [this](ui::TaskSection* section, const char* name, const QString& text,
                             std::function<void()> fn) {
        connect(section->addLink(QString::fromLatin1(name), text), &ui::HoverLink::clicked, this,
                [this, fn] { command(fn); });
    };
    link(tasks->addSection(QStringLiteral("Infos")), "abschliessen", QStringLiteral("Exportieren"),
         [this] { exportChosen(); });
    ui::TaskSection* templates = tasks->addSection(QStringLiteral("Templates"));
    link(templates, "XPHoverLabel1", QStringLiteral("Importieren"), [this] { importTemplate(); });
    link(templates, "XPHoverLabel2", QStringLiteral("Entfernen"), [this] { removeChosen(); });
    link(tasks->addSection(QStringLiteral("Fenster")), "XPHoverLabel3", QStringLiteral("Schließen"),
         [this] { close(); });
    panel->addStretch();
    row->addWidget(panel);

    m_settings = new QGroupBox(QStringLiteral("Einstellungen für Export"), this);
    m_settings->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(m_settings);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);

    m_list = new QTreeWidget(m_settings);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHeaderLabels({QStringLiteral("Template"), QStringLiteral("Beschreibung"),
                             QStringLiteral("Quelle"), QStringLiteral("Profildatei")});
    m_list->header()->resizeSection(NameColumn, 200);
    for (int c : {DescriptionColumn, SourceColumn, DescriptionFileColumn})
        m_list->setColumnHidden(c, true);
    // Rows alternate cream (even) and white (odd).
    m_list->setAlternatingRowColors(true);
    QPalette listColours = m_list->palette();
    listColours.setColor(QPalette::Base, QColor(255, 251, 240));
    listColours.setColor(QPalette::AlternateBase, Qt::white);
    m_list->setPalette(listColours);
    grid->addWidget(m_list, 0, 0, 3, 1);

    auto* describe = new QGroupBox(QStringLiteral("Beschreibung"), m_settings);
    describe->setObjectName(QStringLiteral("GroupBox2"));
    auto* describeLayout = new QGridLayout(describe);
    describeLayout->setContentsMargins(4, 2, 4, 2);
    m_memo = new QPlainTextEdit(describe);
    m_memo->setObjectName(QStringLiteral("Memo2"));
    m_memo->setReadOnly(true);
    describeLayout->addWidget(m_memo, 0, 0, 1, 2);
    describeLayout->addWidget(new QLabel(QStringLiteral("Quelle:"), describe), 1, 0);
    m_source = new ui::HoverLink(QStringLiteral("quelle"), QString(), describe);
    m_source->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    describeLayout->addWidget(m_source, 1, 1);
    grid->addWidget(describe, 0, 1);

    auto* choice = new QGroupBox(QStringLiteral("Zu exportierende Informationen"), m_settings);
    choice->setObjectName(QStringLiteral("RadioGroup1"));
    auto* choiceLayout = new QVBoxLayout(choice);
    choiceLayout->setContentsMargins(4, 0, 4, 0);
    choiceLayout->setSpacing(0);
    m_all = new QRadioButton(QStringLiteral("Gesamte Übersicht"), choice);
    m_all->setObjectName(QStringLiteral("RadioItem0"));
    m_selected = new QRadioButton(QStringLiteral("Nur markierte Filme"), choice);
    m_selected->setObjectName(QStringLiteral("RadioItem1"));
    choiceLayout->addWidget(m_all);
    choiceLayout->addWidget(m_selected);
    grid->addWidget(choice, 1, 1);

    auto* targetRow = new QWidget(m_settings);
    auto* targetLayout = new QHBoxLayout(targetRow);
    targetLayout->setContentsMargins(0, 0, 0, 0);
    targetLayout->addWidget(new QLabel(QStringLiteral("Zieldatei:"), targetRow));
    m_target = new QLineEdit(targetRow);
    m_target->setObjectName(QStringLiteral("be1"));
    m_target->setReadOnly(true);
    QAction* browse = m_target->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                          QLineEdit::TrailingPosition);
    browse->setObjectName(QStringLiteral("be1Button"));
    targetLayout->addWidget(m_target, 1);
    grid->addWidget(targetRow, 2, 1);

    m_openAfter = new QCheckBox(QStringLiteral("Datei nach Export im Browser öffnen"), m_settings);
    m_openAfter->setObjectName(QStringLiteral("CheckBox1"));
    grid->addWidget(m_openAfter, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    row->addWidget(m_settings, 1);

    m_progress = new ui::ProgressWindow(this);

    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { rowChosen(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this] { command([this] { exportChosen(); }); });
    connect(m_source, &ui::HoverLink::clicked, this, [this] { command([this] { openSource(); }); });
    connect(browse, &QAction::triggered, this, [this] { command([this] { chooseTarget(); }); });
    for (QRadioButton* b : {m_all, m_selected})
        connect(b, &QRadioButton::clicked, this, [this] { radioChosen(); });
}

HtmlExportDialog::~HtmlExportDialog() = default;

void HtmlExportDialog::command(const std::function<void()>& fn)
{
    ui::guarded(*m_ctx.boxes, this, fn);
}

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

void HtmlExportDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        command([this] { reset(); });
}

void HtmlExportDialog::reset()
{
    m_target->clear();
    clearChoice();
    (m_rows.selected.size() > 1 ? m_selected : m_all)->setChecked(true);
    load_template_list();
}

void HtmlExportDialog::clearChoice()
{
    m_memo->clear();
    m_source->clear();
    m_source->setEnabled(false);
}

void HtmlExportDialog::load_template_list()
{
    m_list->clear();
    for (const TemplateListRow& r : TemplateList::load_template_list(templatesFolder())) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(NameColumn, r.name);
        item->setText(DescriptionColumn, r.description);
        item->setText(SourceColumn, r.sourceFile);
        item->setText(DescriptionFileColumn, r.descriptionFile);
    }
}

QTreeWidgetItem* HtmlExportDialog::chosenItem() const
{
    const QList<QTreeWidgetItem*> items = m_list->selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

TemplateListRow HtmlExportDialog::rowOf(const QTreeWidgetItem* item) const
{
    return {item->text(NameColumn), item->text(DescriptionColumn), item->text(SourceColumn),
            item->text(DescriptionFileColumn)};
}

void HtmlExportDialog::rowChosen()
{
    const QTreeWidgetItem* item = chosenItem();
    if (!item) {
        clearChoice();
        return;
    }
    m_memo->setPlainText(item->text(DescriptionColumn));
    m_source->setText(item->text(SourceColumn));
    m_source->setEnabled(true);
}

void HtmlExportDialog::openSource()
{
    if (m_source->text().isEmpty())
        return;
    m_ctx.desktop->openUrl(
        QUrl::fromLocalFile(QDir(templatesFolder()).absoluteFilePath(m_source->text())));
}

void HtmlExportDialog::radioChosen()
{
    // Without a selection in the list only the whole list can be exported.
    if (m_rows.selected.isEmpty())
        m_all->setChecked(true);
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
    const QTreeWidgetItem* item = chosenItem();
    if (!item)
        return;
    if (m_target->text().isEmpty())
        chooseTarget();
    const QString target = m_target->text();
    if (target.isEmpty())
        return;
    const QList<qint64>& keys = m_selected->isChecked() ? m_rows.selected : m_rows.all;
    if (keys.isEmpty()) {
        m_ctx.boxes->information(this, NoEntriesText);
        return;
    }
    {
        ui::WaitCursor wait;
        // The engine lets events through while it runs: no second command of this dialog may
        // start on the shared query meanwhile.
        QList<QWidget*> controls;
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isWindow() && w->isEnabled())
                controls << w;
        for (QWidget* w : controls)
            w->setEnabled(false);
        const auto enableAgain = qScopeGuard([&controls] {
            for (QWidget* w : controls)
                w->setEnabled(true);
        });
        WindowProgress progress(*m_progress, m_list);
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
    const QTreeWidgetItem* item = chosenItem();
    if (!item)
        return;
    if (m_ctx.boxes->show(this, ui::MessageBoxes::Kind::Confirmation, RemoveText,
                          ui::MessageBoxes::Yes | ui::MessageBoxes::No) == ui::MessageBoxes::No)
        return;
    const QString path = QDir(templatesFolder()).filePath(item->text(DescriptionFileColumn));
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw ExportError(QStringLiteral("Die Datei \"%1\" kann nicht gelöscht werden.")
                              .arg(QDir::toNativeSeparators(path)));
    m_target->clear();
    clearChoice();
    load_template_list();
}

void HtmlExportDialog::importTemplate()
{
    TemplateImportDialog dialog(m_ctx, templatesFolder(), this);
    // Centred across the settings group, and at the height of this dialog's middle.
    const QPoint groupCentre = m_settings->mapToGlobal(m_settings->rect().center());
    const QPoint ownCentre = frameGeometry().center();
    dialog.move(groupCentre.x() - dialog.width() / 2, ownCentre.y() - dialog.height() / 2);
    dialog.exec();
    load_template_list();
    clearChoice();
}

} // namespace korvel::exporting
