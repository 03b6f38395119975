// The main window's import command: the dialog writes into the catalog, the window shows it.
#include "app/MainWindow.h"

#include "import/ImportDialog.h"

namespace korvel::app {

void MainWindow::importCollection()
{
    // the import writes through the shared queries; nothing may hold them open meanwhile
    m_store.closeEntrySets();
    importing::ImportDialog dialog(m_ctx, m_store, m_numbers, this);
    dialog.move(geometry().center() - dialog.rect().center());
    // the imported entries reach the list, the lent set and an open add dialog through the
    // catalog's announcement of them
    dialog.exec();
}

} // namespace korvel::app
