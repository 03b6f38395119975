// The main window's export commands: the dialogs get the list's rows as plain values.
#include "app/MainWindow.h"

#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "export/HtmlExportDialog.h"
#include "export/SpreadsheetExportDialog.h"

namespace korvel::app {

// Collects the catalog keys of every list row, in list order, and of the selected rows. Rows whose
// key is kNoKey are left out of both.
entry::ListRows MainWindow::listRows() const
{
    entry::ListRows rows;
    const int count = m_listModel->rowCount();
    rows.all.reserve(count);
    for (int row = 0; row < count; ++row)
        if (const int key = m_listModel->keyOfRow(row); key != MovieListModel::kNoKey)
            rows.all << key;
    for (int row : m_list->selectedRows())
        if (const int key = m_listModel->keyOfRow(row); key != MovieListModel::kNoKey)
            rows.selected << key;
    return rows;
}

void MainWindow::exportHtml()
{
    exporting::HtmlExportDialog dialog(m_ctx, m_store, listRows(), this);
    dialog.setOpenInBrowser(m_htmlExportOpensBrowser);
    // The dialog is placed so its centre sits on the window's centre.
    dialog.move(geometry().center() - dialog.rect().center());
    dialog.exec();
    // The browser choice is kept in the window and offered again at the next HTML export in this
    // run.
    m_htmlExportOpensBrowser = dialog.openInBrowser();
}

void MainWindow::exportSpreadsheet()
{
    exporting::SpreadsheetExportDialog dialog(m_ctx, m_store, listRows(), this);
    dialog.move(geometry().center() - dialog.rect().center());
    dialog.exec();
}

} // namespace korvel::app
