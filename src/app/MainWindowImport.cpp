// The main window's import command: the dialog writes into the catalog, the window shows it.
#include "app/MainWindow.h"

#include "entry/AddDialog.h"
#include "import/ImportDialog.h"

#include <QLineEdit>

namespace korvel::app {

void MainWindow::importCollection()
{
    // the import writes through the shared queries; nothing may hold them open meanwhile
    m_store.closeEntrySets();
    importing::ImportDialog dialog(m_ctx, m_store, m_numbers, this);
    dialog.move(geometry().center() - dialog.rect().center());
    dialog.exec();
    if (dialog.importedCount() == 0)
        return;
    // the imported entries, their visible numbers and their loans join what the list shows
    m_lent.reload(m_store);
    // the list shows every entry again, so a search term left in the box would describe rows
    // it no longer filters
    m_search->clear();
    fillList();
    // an open add dialog took its next key and proposed its number before the import used
    // them; it takes the next free ones, or its next save would give an imported entry's key
    // and number a second time
    if (m_addDialog)
        m_addDialog->takeNextKey();
}

} // namespace korvel::app
