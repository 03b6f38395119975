#include "print/PrintDialog.h"

#include "common/Settings.h"
#include "print/ListLayout.h"
#include "print/PagePrinting.h"
#include "print/PrintProfile.h"
#include "print/ProfileEditor.h"
#include "print/RecordedPages.h"
#include "ui/AppContext.h"
#include "ui/GridDelegate.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "ui/PathLabel.h"
#include "ui/SystemDialogs.h"
#include "ui/TaskPanel.h"
#include "ui/WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvel::print {

namespace {

enum Column
{
    NameColumn,
    DescriptionColumn,
    FileColumn
};

} // namespace

PrintDialog::PrintDialog(ui::AppContext& context, store::CatalogStore& store, entry::ListRows rows,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_ctx(context), m_store(store), m_rows(std::move(rows))
{
    setObjectName(QStringLiteral("TForm17"));
    setWindowTitle(QStringLiteral("Druckoptionen"));
    setFixedSize(617, 266);
    setFont(ui::programFont());
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 8, 8);
    auto* panel = new ui::TaskPanel(this);
    panel->setFixedWidth(170);
    ui::TaskBox* tasks = panel->addBox(QStringLiteral("XPTask1"), QStringLiteral("Aufgaben"));
    // every link runs its command guarded, like all of the program's commands
    const auto link = [this](ui::TaskSection* section, const char* name, const QString& text,
                             std::function<void()> fn) {
        return section->addCommand(QString::fromLatin1(name), text, *m_ctx.boxes, std::move(fn));
    };
    link(tasks->addSection(QStringLiteral("Infos")), "abschliessen", QStringLiteral("Drucken"),
         [this] { printChosen(); });
    ui::TaskSection* profiles = tasks->addSection(QStringLiteral("Profil"));
    link(profiles, "XPHoverLabel1", QStringLiteral("Verwalten"), [this] { manageProfiles(); });
    m_remove =
        link(profiles, "XPHoverLabel2", QStringLiteral("Entfernen"), [this] { removeChosen(); });
    m_remove->setEnabled(false);
    link(tasks->addSection(QStringLiteral("Fenster")), "XPHoverLabel3", QStringLiteral("Schließen"),
         [this] { close(); });
    panel->addStretch();
    row->addWidget(panel);

    auto* setup = new QGroupBox(QStringLiteral("Styles-Setup"), this);
    setup->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(setup);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);

    m_list = new QTreeWidget(setup);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHeaderLabels(
        {QStringLiteral("Profile"), QStringLiteral("Beschreibung"), QStringLiteral("Quelle")});
    m_list->header()->resizeSection(NameColumn, 200);
    m_list->header()->setSectionsClickable(false);
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnHidden(DescriptionColumn, true);
    m_list->setColumnHidden(FileColumn, true);
    m_list->setItemDelegate(new ui::GridDelegate(m_list));
    m_list->setFixedSize(210, ListHeight);
    m_list->viewport()->installEventFilter(this);
    grid->addWidget(m_list, 0, 0, 2, 1, Qt::AlignTop);

    auto* progressRow = new QWidget(setup);
    auto* progressLayout = new QHBoxLayout(progressRow);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    m_progressLabel = new QLabel(QStringLiteral("Fortschritt:"), progressRow);
    m_progressLabel->setObjectName(QStringLiteral("fortschritt"));
    m_progress = new QProgressBar(progressRow);
    m_progress->setObjectName(QStringLiteral("pg1"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(16);
    progressLayout->addWidget(m_progressLabel);
    progressLayout->addWidget(m_progress, 1);
    grid->addWidget(progressRow, 2, 0);
    m_progressLabel->hide();
    m_progress->hide();

    auto* describe = new QGroupBox(QStringLiteral("Beschreibung"), setup);
    describe->setObjectName(QStringLiteral("GroupBox2"));
    auto* describeLayout = new QGridLayout(describe);
    describeLayout->setContentsMargins(4, 2, 4, 2);
    m_memo = new QPlainTextEdit(describe);
    m_memo->setObjectName(QStringLiteral("Memo2"));
    m_memo->setReadOnly(true);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    describeLayout->addWidget(m_memo, 0, 0, 1, 2);
    describeLayout->addWidget(new QLabel(QStringLiteral("Quelle:"), describe), 1, 0);
    // a long file name is shortened, so that choosing a profile leaves the groups in place
    m_source = new ui::PathLabel(ui::PathLabel::Fit::Elide, describe);
    m_source->setObjectName(QStringLiteral("quelle"));
    m_source->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_source->setCursor(Qt::PointingHandCursor);
    describeLayout->addWidget(m_source, 1, 1);
    describeLayout->setColumnStretch(1, 1);
    grid->addWidget(describe, 0, 1);

    auto* choice = new QGroupBox(QStringLiteral("Zu druckende Informationen"), setup);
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
    grid->addWidget(choice, 1, 1, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    row->addWidget(setup, 1);

    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { rowChosen(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this] { command([this] { printChosen(); }); });
}

PrintDialog::~PrintDialog() = default;

void PrintDialog::command(const std::function<void()>& fn)
{
    ui::guarded(*m_ctx.boxes, this, fn);
}

QString PrintDialog::profileFolder() const
{
    return QDir(m_ctx.programDir).filePath(QStringLiteral("Druckprofile"));
}

void PrintDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        command([this] { reset(); });
}

void PrintDialog::reset()
{
    // A stored edge wins over the place the opener chose; each edge on its own.
    QPoint place = pos();
    bool stored = false;
    bool ok = false;
    if (const int left = m_ctx.settings->text(Settings::PrintDialogX).toInt(&ok); ok) {
        place.setX(left);
        stored = true;
    }
    if (const int top = m_ctx.settings->text(Settings::PrintDialogY).toInt(&ok); ok) {
        place.setY(top);
        stored = true;
    }
    if (stored)
        move(place);
    (m_rows.selected.size() >= 2 ? m_selected : m_all)->setChecked(true);
    m_remove->setEnabled(false);
    load_template_list();
}

void PrintDialog::done(int result)
{
    if (isVisible())
        command([this] {
            m_ctx.settings->setText(Settings::PrintDialogX, QString::number(x()));
            m_ctx.settings->setText(Settings::PrintDialogY, QString::number(y()));
        });
    QDialog::done(result);
}

void PrintDialog::load_template_list()
{
    {
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        int i = 0;
        for (const ProfileListEntry& e : print::load_template_list(profileFolder())) {
            auto* item = new QTreeWidgetItem(m_list);
            item->setText(NameColumn, e.name);
            item->setText(DescriptionColumn, e.description);
            item->setText(FileColumn, e.fileName);
            item->setBackground(NameColumn, ui::rowColour(i++));
        }
    }
    clearChoice();
}

bool PrintDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A click beside the rows leaves no profile chosen.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_list->itemAt(mouse->position().toPoint()))
            m_list->clearSelection();
    }
    return QDialog::eventFilter(watched, event);
}

QTreeWidgetItem* PrintDialog::chosenItem() const
{
    const QList<QTreeWidgetItem*> items = m_list->selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

void PrintDialog::clearChoice()
{
    m_memo->clear();
    m_source->clear();
    m_source->setEnabled(false);
    m_remove->setEnabled(chosenItem() != nullptr);
}

void PrintDialog::rowChosen()
{
    const QTreeWidgetItem* item = chosenItem();
    if (!item) {
        clearChoice();
        return;
    }
    m_memo->setPlainText(item->text(DescriptionColumn));
    m_source->setText(item->text(FileColumn));
    m_source->setEnabled(true);
    m_remove->setEnabled(true);
}

QList<qint64> PrintDialog::chosenKeys() const
{
    // "Nur markierte Filme" without a selected row prints the heading alone.
    return m_selected->isChecked() ? m_rows.selected : m_rows.all;
}

void PrintDialog::showProgress(bool shown)
{
    m_progress->setValue(0);
    m_progressLabel->setVisible(shown);
    m_progress->setVisible(shown);
    m_list->setFixedHeight(shown ? ListHeightWhilePrinting : ListHeight);
}

void PrintDialog::printChosen()
{
    const QTreeWidgetItem* item = chosenItem();
    if (!item)
        return;
    const QString path = QDir(profileFolder()).filePath(item->text(FileColumn));
    QPrinter printer(QPrinter::HighResolution);
    // The pages are laid out after the printer is chosen: their count is not known yet.
    if (!m_ctx.dialogs->choosePrinter(this, printer, {.pageRange = true}))
        return;
    showProgress(true);
    const auto hideProgress = qScopeGuard([this] { showProgress(false); });
    // The file may have changed since the list was read.
    const std::optional<PrintProfile> profile = PrintProfile::read(path);
    if (!profile) {
        m_ctx.boxes->error(this, PrintProfile::invalidFormatMessage());
        return;
    }
    PrintOutcome outcome = PrintOutcome::Printed;
    int pageCount = 0;
    {
        ui::WaitCursor wait;
        const RecordedPages pages =
            layOutList(m_store, *profile, chosenKeys(), [this](int percent) {
                m_progress->setValue(percent);
                m_progress->repaint();
            });
        pageCount = int(pages.pages().size());
        outcome = printPages(pages, printer);
    }
    if (outcome == PrintOutcome::NothingChosen)
        m_ctx.boxes->warning(this, nothingChosenText(printer, pageCount));
    else if (outcome == PrintOutcome::NotStarted)
        m_ctx.boxes->error(this, PrintFailedText);
}

void PrintDialog::removeChosen()
{
    const QTreeWidgetItem* item = chosenItem();
    if (!item)
        return;
    if (m_ctx.boxes->show(this, ui::MessageBoxes::Kind::Confirmation, RemoveText,
                          ui::MessageBoxes::Yes | ui::MessageBoxes::No) != ui::MessageBoxes::Yes)
        return;
    const QString path = QDir(profileFolder()).filePath(item->text(FileColumn));
    if (QFileInfo::exists(path) && !QFile::remove(path))
        m_ctx.boxes->error(this, QStringLiteral("Die Datei \"%1\" kann nicht gelöscht werden.")
                                     .arg(QDir::toNativeSeparators(path)));
    load_template_list();
}

void PrintDialog::manageProfiles()
{
    ProfileEditor editor(m_ctx, m_store, chosenKeys(), this);
    // Centred over this dialog, but whole on the screen.
    QRect place(frameGeometry().center() - editor.rect().center(), editor.size());
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        place.moveLeft(qBound(area.left(), place.left(), area.right() - place.width()));
        place.moveTop(qBound(area.top(), place.top(), area.bottom() - place.height()));
    }
    editor.move(place.topLeft());
    editor.exec();
    load_template_list();
}

} // namespace korvel::print
