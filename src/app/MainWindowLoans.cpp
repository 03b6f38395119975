// The main window's loan commands: lending through the lend dialog, returning, the overview.
#include "app/InfoPanelWidget.h"
#include "app/ListMenu.h"
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "loans/LendDialog.h"
#include "loans/Lending.h"
#include "loans/LoanOverviewDialog.h"
#include "ui/AppContext.h"
#include "ui/MessageBoxes.h"

#include <QAction>
#include <QMenu>

namespace korvel::app {

void MainWindow::buildLoans()
{
    m_lendDialog = new loans::LendDialog(this);
    connect(m_lendDialog, &loans::LendDialog::lendRequested, this,
            [this] { ui::guarded(*m_ctx.boxes, m_lendDialog, [this] { lendSelected(); }); });
    m_loanOverview = new loans::LoanOverviewDialog(m_ctx, m_store, this);
}

QList<int> MainWindow::selectedKeys() const
{
    QList<int> keys;
    for (int row : m_list->selectedRows())
        keys << m_listModel->keyOfRow(row);
    return keys;
}

void MainWindow::prepareLoanMenu()
{
    const int row = m_list->currentRow();
    const ListMenuState state = ListMenuState::forSelection(
        row >= 0, row >= 0 && m_lent.contains(m_listModel->keyOfRow(row)));
    m_lendAction->setEnabled(state.lend);
    m_returnAction->setEnabled(state.giveBack);
}

void MainWindow::openLendDialog()
{
    const QList<int> rows = m_list->selectedRows();
    QString titleLine;
    if (!rows.isEmpty()) {
        const QString title =
            m_listModel->cell(rows.first(), m_listModel->getfieldpos(QStringLiteral("Titel")));
        const QString number =
            m_listModel->cell(rows.first(), m_listModel->getfieldpos(QStringLiteral("Nummer")));
        titleLine = title + QStringLiteral(" (") + number + QStringLiteral(")");
    }
    // centred over the list, halves cut toward zero
    const QPoint list = m_list->mapTo(this, QPoint(0, 0));
    const QSize size = m_lendDialog->size();
    const QPoint topLeft(x() + list.x() + m_list->width() / 2 - size.width() / 2,
                         y() + list.y() + m_list->height() / 2 - size.height() / 2);
    m_lendDialog->openFor(titleLine, m_ctx.today().toString(QStringLiteral("dd.MM.yyyy")), topLeft);
}

void MainWindow::lendSelected()
{
    const QList<int> keys = selectedKeys();
    if (keys.isEmpty())
        return;
    loans::lend(m_store, keys, m_lendDialog->loan());
    m_lendDialog->close();
}

void MainWindow::returnSelected()
{
    const QList<int> keys = selectedKeys();
    if (keys.isEmpty())
        return;
    loans::retournieren(m_store, keys);
}

void MainWindow::openLoanOverview()
{
    m_store.closeEntrySets();
    m_loanOverview->move(x() + 160, y() + 40);
    m_loanOverview->show();
    m_loanOverview->raise();
    m_loanOverview->activateWindow();
}

} // namespace korvel::app
