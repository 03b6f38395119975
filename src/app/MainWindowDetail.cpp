// The main window's part in the detail window, the cover viewer, cover printing and the cover
// folder.
#include "app/InfoPanelWidget.h"
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "detail/CoverRelocation.h"
#include "detail/CoverViewer.h"
#include "detail/DetailContent.h"
#include "detail/DetailWindow.h"
#include "print/CoverPrintCommand.h"
#include "print/CoverTargetDialog.h"
#include "ui/AppContext.h"
#include "ui/FileChooser.h"
#include "ui/MessageBoxes.h"
#include "ui/WaitCursor.h"

#include <QFileInfo>
#include <QTimer>

namespace korvel::app {

namespace {
const QString kFolderMissing = QStringLiteral("Der angegebene Ordner wurde nicht gefunden.");
const QString kRelocateQuestion =
    QStringLiteral("Alle Cover-Einträge in der Datenbank werden entsprechend dem angegebenen "
                   "Ordner abgeändert. Fortfahren ?");
} // namespace

void MainWindow::buildDetailWindow()
{
    m_coverViewer = new detail::CoverViewer(this);
    m_detail = new detail::DetailWindow(m_ctx, m_store, m_coverViewer, this);
    connect(m_detail, &detail::DetailWindow::closedWith, this,
            [this](bool edit) { detailClosed(edit); });

    // One target dialog for the program's life: it offers the last chosen insert again.
    auto* target = new print::CoverTargetDialog(*m_ctx.boxes, this);
    const auto printFrom = [this, target](QWidget* window) {
        return [this, target, window](const QString& file) {
            // every way in prints the detail window's entry, so the dialog is placed by it
            ui::guarded(*m_ctx.boxes, window,
                        [&] { print::printCover(m_ctx, *target, m_detail, window, file); });
        };
    };
    connect(m_detail, &detail::DetailWindow::coverPrintRequested, this, printFrom(m_detail));
    connect(m_coverViewer, &detail::CoverViewer::coverPrintRequested, this,
            printFrom(m_coverViewer));
    connect(m_infoPanel, &InfoPanelWidget::coverPrintRequested, this, printFrom(this));
}

void MainWindow::showDetails()
{
    const QList<int> rows = m_list->selectedRows();
    if (rows.isEmpty())
        return;
    const auto record = detail::loadDetailRecord(m_store, m_listModel->keyOfRow(rows.first()));
    if (!record)
        return;
    m_detail->showEntry(detail::detailContent(*record, m_state.coverFolder));
}

void MainWindow::detailClosed(bool edit)
{
    if (!edit)
        return;
    // the edit dialog opens once the detail window has gone
    QTimer::singleShot(0, this, [this] { command([this] { editEntry(); }); });
}

void MainWindow::previewCover(const QString& coverFile)
{
    if (!coverFile.isEmpty() && QFileInfo(coverFile).isFile())
        m_coverViewer->openFile(coverFile);
}

void MainWindow::relocateCoverFolder()
{
    const QString folder = m_ctx.files->chooseFolder(this, QStringLiteral("Ordner suchen"));
    if (folder.isEmpty())
        return;
    if (!QFileInfo(folder).isDir()) {
        m_ctx.boxes->error(this, kFolderMissing);
        return;
    }
    if (!m_ctx.boxes->confirm(this, kRelocateQuestion))
        return;
    ui::WaitCursor wait;
    // the list and the panel follow the new paths through the catalog's announcement
    detail::relocateCovers(m_store, detail::coverFolderPrefix(folder));
}

} // namespace korvel::app
