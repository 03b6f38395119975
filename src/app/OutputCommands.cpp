// The main window's printing and exports.
#include "app/OutputCommands.h"

#include "app/MovieListPart.h"
#include "export/HtmlExportDialog.h"
#include "export/SpreadsheetExportDialog.h"
#include "print/PrintDialog.h"
#include "store/CatalogStore.h"
#include "ui/AppContext.h"
#include "ui/TaskPanel.h"
#include "ui/WindowShortcuts.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace korvel::app {

// Parented to the window, which deletes it; the part and the list are held by reference and must
// outlive it.
OutputCommands::OutputCommands(const WindowPart& part, MovieListPart& list)
    : QObject(part.window), m_w(part), m_list(list)
{
}

void OutputCommands::addPrintLink(ui::TaskSection* section)
{
    // The link is kept because the print dialog is placed beside it.
    m_printLink = section->addCommand(QStringLiteral("XPHoverLabel4"), QStringLiteral("Drucken"),
                                      *m_w.ctx.boxes, [this] { openPrintDialog(); });
}

void OutputCommands::addExportMenu(QMenuBar* bar)
{
    QMenu* exports = bar->addMenu(QStringLiteral("Export"));
    exports->setObjectName(QStringLiteral("Export1"));
    m_w.addCommand(exports, "HTMLExport1", QStringLiteral("HTML-Export...\tStrg+H"),
                   [this] { exportHtml(); });
    m_w.addCommand(exports, "ExcelExport1", QStringLiteral("Excel-Export...\tStrg+T"),
                   [this] { exportSpreadsheet(); });
}

void OutputCommands::addKeys(ui::WindowShortcuts& keys)
{
    // The keys call the same methods as the menu entries and the task link.
    m_w.addKey(keys, QKeySequence(Qt::CTRL | Qt::Key_D), [this] { openPrintDialog(); });
    m_w.addKey(keys, QKeySequence(Qt::CTRL | Qt::Key_H), [this] { exportHtml(); });
    m_w.addKey(keys, QKeySequence(Qt::CTRL | Qt::Key_T), [this] { exportSpreadsheet(); });
}

void OutputCommands::openPrintDialog()
{
    // The dialog reads entries by key; the list's shared queries must not hold them meanwhile.
    m_w.store.closeEntrySets();
    // The rows are taken as plain values when the dialog opens.
    print::PrintDialog dialog(m_w.ctx, m_w.store, m_list.listRows(), m_w.window);
    // Beside the task link, unless the dialog has a stored place of its own.
    dialog.move(m_printLink->mapToGlobal(QPoint(20, 20)));
    dialog.exec();
}

void OutputCommands::exportHtml()
{
    exporting::HtmlExportDialog dialog(m_w.ctx, m_w.store, m_list.listRows(), m_w.window);
    // The choice is handed into each new dialog and read back after it closes, whatever the
    // result, so it holds across exports while the program runs.
    dialog.setOpenInBrowser(m_htmlExportOpensBrowser);
    // Centres the dialog on the window: a window centre of (600, 400) and a dialog rect centre of
    // (200, 150) put its corner at (400, 250).
    dialog.move(m_w.window->geometry().center() - dialog.rect().center());
    dialog.exec();
    m_htmlExportOpensBrowser = dialog.openInBrowser();
}

void OutputCommands::exportSpreadsheet()
{
    // Same rows and same centring as the HTML export, with no option carried over.
    exporting::SpreadsheetExportDialog dialog(m_w.ctx, m_w.store, m_list.listRows(), m_w.window);
    dialog.move(m_w.window->geometry().center() - dialog.rect().center());
    dialog.exec();
}

} // namespace korvel::app
