// The main window's way into printing: the print dialog gets the list's rows as plain values.
#include "app/MainWindow.h"

#include "print/PrintDialog.h"
#include "ui/TaskPanel.h"

namespace korvel::app {

void MainWindow::openPrintDialog()
{
    // The dialog reads entries by key; the list's shared queries must not hold them meanwhile.
    m_store.closeEntrySets();
    print::PrintDialog dialog(m_ctx, m_store, listRows(), this);
    // Beside the task link, unless the dialog has a stored place of its own.
    dialog.move(m_printLink->mapToGlobal(QPoint(20, 20)));
    dialog.exec();
}

} // namespace korvel::app
