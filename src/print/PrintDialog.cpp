/*
 * Dialog that lists the profile files of the program's "Druckprofile" folder and prints the chosen
 * keys with one of them. Choosing a row shows the row's description and source and enables
 * removal, and clearChoice keeps the remove link in step when no row is chosen. Printing first
 * asks for a printer, then rereads the profile file and lays out the rows with a progress bar. It
 * then prints and reports an empty page choice or a failed job. The list is reloaded after a
 * removal and after the profile editor closes.
 */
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
#include "ui/ProfileChoice.h"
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
    : ui::TaskDialog(*context.boxes, parent,
                     {.objectName = QStringLiteral("TForm17"),
                      .caption = QStringLiteral("Druckoptionen"),
                      .size = {617, 266},
                      .white = true,
                      .panelWidth = 170}),
      m_ctx(context), m_store(store), m_rows(std::move(rows))
{
    rememberPlace(*m_ctx.settings, Settings::PrintDialogX, Settings::PrintDialogY);
    addLink(addSection(QStringLiteral("Infos")), QStringLiteral("abschliessen"),
            QStringLiteral("Drucken"), [this] { printChosen(); });
    ui::TaskSection* profiles = addSection(QStringLiteral("Profil"));
    addLink(profiles, QStringLiteral("XPHoverLabel1"), QStringLiteral("Verwalten"),
            [this] { manageProfiles(); });
    m_remove = addLink(profiles, QStringLiteral("XPHoverLabel2"), QStringLiteral("Entfernen"),
                       [this] { removeChosen(); });
    // The link stays disabled until a row is chosen. rowChosen and clearChoice keep it matching
    // the selection.
    m_remove->setEnabled(false);
    addLink(addSection(QStringLiteral("Fenster")), QStringLiteral("XPHoverLabel3"),
            QStringLiteral("Schließen"), [this] { close(); });

    // a long file name is shortened, so that choosing a profile leaves the groups in place
    auto* source = new ui::PathLabel(ui::PathLabel::Fit::Elide);
    source->setCursor(Qt::PointingHandCursor);
    m_choice = new ui::ProfileChoice(
        {QStringLiteral("Styles-Setup"),
         {QStringLiteral("Profile"), QStringLiteral("Beschreibung"), QStringLiteral("Quelle")},
         QStringLiteral("Zu druckende Informationen"),
         true},
        source, this);
    QGridLayout* grid = m_choice->grid();
    QTreeWidget* list = m_choice->list();
    list->setItemDelegate(new ui::GridDelegate(list));
    list->setFixedSize(210, ListHeight);
    // The filter sits on the viewport, so clicks on empty space below the rows reach eventFilter.
    list->viewport()->installEventFilter(this);
    // The list spans rows 0–1 of column 0, and the progress row goes below it in row 2.
    grid->addWidget(list, 0, 0, 2, 1, Qt::AlignTop);

    auto* progressRow = new QWidget(m_choice);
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
    // The progress row stays hidden until printing. showProgress shows it and shrinks the list
    // from 216 to 188 to make room.
    m_progressLabel->hide();
    m_progress->hide();

    m_choice->memo()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(m_choice->choice(), 1, 1, 2, 1);
    grid->setRowStretch(0, 1);
    workRow()->addWidget(m_choice, 1);

    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { rowChosen(); });
    connect(list, &QTreeWidget::itemDoubleClicked, this,
            [this] { command([this] { printChosen(); }); });
}

PrintDialog::~PrintDialog() = default;

QString PrintDialog::profileFolder() const
{
    return QDir(m_ctx.programDir).filePath(QStringLiteral("Druckprofile"));
}

void PrintDialog::firstShow()
{
    m_choice->preselect(m_rows.selected.size());
    m_remove->setEnabled(false);
    load_template_list();
}

void PrintDialog::load_template_list()
{
    {
        QTreeWidget* list = m_choice->list();
        // Blocking signals keeps clear() and refilling from calling rowChosen for each change.
        // clearChoice then resets the panel once afterwards.
        const QSignalBlocker quiet(list);
        list->clear();
        int i = 0;
        for (const ProfileListEntry& e : print::load_template_list(profileFolder())) {
            auto* item = new QTreeWidgetItem(list);
            item->setText(NameColumn, e.name);
            item->setText(DescriptionColumn, e.description);
            item->setText(FileColumn, e.fileName);
            // Only the name column gets the alternating colour taken from the row index.
            item->setBackground(NameColumn, ui::rowColour(i++));
        }
    }
    clearChoice();
}

bool PrintDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A click beside the rows leaves no profile chosen.
    QTreeWidget* list = m_choice->list();
    if (watched == list->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Clearing the selection emits itemSelectionChanged, so rowChosen runs and clearChoice
        // empties the panel.
        if (!list->itemAt(mouse->position().toPoint()))
            list->clearSelection();
    }
    // The event is passed on, so the click still acts normally on the list.
    return ui::TaskDialog::eventFilter(watched, event);
}

void PrintDialog::clearChoice()
{
    m_choice->clearChosen();
    m_remove->setEnabled(m_choice->chosenItem() != nullptr);
}

void PrintDialog::rowChosen()
{
    const QTreeWidgetItem* item = m_choice->chosenItem();
    if (!item) {
        clearChoice();
        return;
    }
    // The description and file name are read from the row's own columns rather than from the file.
    m_choice->showChosen(item->text(DescriptionColumn), item->text(FileColumn));
    m_remove->setEnabled(true);
}

QList<qint64> PrintDialog::chosenKeys() const
{
    // "Nur markierte Filme" without a selected row prints the heading alone.
    return m_choice->onlySelected()->isChecked() ? m_rows.selected : m_rows.all;
}

void PrintDialog::showProgress(bool shown)
{
    // The bar is reset both when shown and when hidden, so every run starts from 0.
    m_progress->setValue(0);
    m_progressLabel->setVisible(shown);
    m_progress->setVisible(shown);
    m_choice->list()->setFixedHeight(shown ? ListHeightWhilePrinting : ListHeight);
}

void PrintDialog::printChosen()
{
    const QTreeWidgetItem* item = m_choice->chosenItem();
    if (!item)
        return;
    // The row holds only the file name, which is joined to the profile folder here.
    const QString path = QDir(profileFolder()).filePath(item->text(FileColumn));
    QPrinter printer(QPrinter::HighResolution);
    // The pages are laid out after the printer is chosen: their count is not known yet.
    if (!m_ctx.dialogs->choosePrinter(this, printer, {.pageRange = true}))
        return;
    // The scope guard hides the progress on every return, including the one for an unreadable
    // profile.
    showProgress(true);
    const auto hideProgress = qScopeGuard([this] { showProgress(false); });
    // The file may have changed since the list was read.
    const std::optional<PrintProfile> profile = PrintProfile::read(path);
    if (!profile) {
        m_ctx.boxes->error(this, PrintProfile::invalidFormatMessage());
        return;
    }
    PrintOutcome outcome = PrintOutcome::Printed;
    // pageCount is kept outside the block because the pages are destroyed when the block ends, yet
    // the count is still needed for the warning.
    int pageCount = 0;
    {
        // The wait cursor is scoped to layout and printing, so the normal cursor is back before
        // any message box opens.
        ui::WaitCursor wait;
        const RecordedPages pages =
            layOutList(m_store, *profile, chosenKeys(), [this](int percent) {
                m_progress->setValue(percent);
                // repaint() paints at once, since layout runs in this call without returning to
                // the event loop.
                m_progress->repaint();
            });
        pageCount = int(pages.pages().size());
        outcome = printPages(pages, printer);
    }
    // A printed outcome needs no message.
    if (outcome == PrintOutcome::NothingChosen)
        m_ctx.boxes->warning(this, nothingChosenText(printer, pageCount));
    else if (outcome == PrintOutcome::NotStarted)
        m_ctx.boxes->error(this, PrintFailedText);
}

void PrintDialog::removeChosen()
{
    const QTreeWidgetItem* item = m_choice->chosenItem();
    if (!item)
        return;
    // Only an explicit Yes goes on to delete the file.
    if (m_ctx.boxes->show(this, ui::MessageBoxes::Kind::Confirmation, RemoveText,
                          ui::MessageBoxes::Yes | ui::MessageBoxes::No) != ui::MessageBoxes::Yes)
        return;
    const QString path = QDir(profileFolder()).filePath(item->text(FileColumn));
    // A file that is already gone counts as removed. The list is reloaded either way, so the stale
    // row disappears.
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
        // The position is clamped to the available area. For example, with area.right() 1919 and a
        // width of 400, the left edge stays at most 1519.
        place.moveLeft(qBound(area.left(), place.left(), area.right() - place.width()));
        place.moveTop(qBound(area.top(), place.top(), area.bottom() - place.height()));
    }
    editor.move(place.topLeft());
    editor.exec();
    // Reloading shows whatever the folder holds once the editor has closed.
    load_template_list();
}

} // namespace korvel::print
