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
    // A lend request runs lendSelected guarded, with the lend dialog as the window for any error
    // box. The overview returns entries through returnFromOverview.
    m_lendDialog = new loans::LendDialog(*m_ctx.boxes, this);
    connect(m_lendDialog, &loans::LendDialog::lendRequested, this,
            [this] { ui::guarded(*m_ctx.boxes, m_lendDialog, [this] { lendSelected(); }); });
    m_loanOverview = new loans::LoanOverviewDialog(
        m_ctx, m_store, [this](const QList<int>& keys) { returnFromOverview(keys); }, this);
    // returned rows lose their lent colour
    connect(m_loanOverview, &QDialog::finished, this, [this] { m_list->viewport()->update(); });
}

QList<int> MainWindow::selectedKeys() const
{
    QList<int> keys;
    // The keys follow the order of selectedRows.
    for (int row : m_list->selectedRows())
        keys << m_listModel->keyOfRow(row);
    return keys;
}

void MainWindow::prepareLoanMenu()
{
    const int row = m_list->currentRow();
    // The current row counts as lent when its key is in the lent set. A row of -1 means no
    // selection and gives a state with nothing lent.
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
    // Today's date is passed as dd.MM.yyyy text.
    m_lendDialog->openFor(titleLine, m_ctx.today().toString(QStringLiteral("dd.MM.yyyy")), topLeft);
}

void MainWindow::lendSelected()
{
    const QList<int> keys = selectedKeys();
    // Without a selection nothing is lent.
    if (keys.isEmpty())
        return;
    const loans::LentSet::Loan loan = m_lendDialog->loan();
    loans::lend(m_store, m_lent, keys, loan);
    // The store and the lent set are updated by loans::lend, and the list model separately.
    // Repainting the viewport gives the rows their lent colour.
    m_listModel->applyLoan(keys, loan);
    m_lendDialog->close();
    m_list->viewport()->update();
    m_infoPanel->showLoan(loan.borrower, loan.date, loan.remark);
}

void MainWindow::returnSelected()
{
    const QList<int> keys = selectedKeys();
    if (keys.isEmpty())
        return;
    // Returning updates the store and the lent set, then clears the loan in the model and in the
    // info panel.
    loans::retournieren(m_store, m_lent, keys);
    m_listModel->applyLoan(keys, std::nullopt);
    m_infoPanel->closeLoan();
    m_list->viewport()->update();
}

void MainWindow::openLoanOverview()
{
    // The entry sets are closed before the overview opens.
    m_store.closeEntrySets();
    m_loanOverview->move(x() + 160, y() + 40);
    m_loanOverview->show();
    m_loanOverview->raise();
    m_loanOverview->activateWindow();
}

void MainWindow::returnFromOverview(const QList<int>& keys)
{
    loans::retournieren(m_store, m_lent, keys);
    m_listModel->applyLoan(keys, std::nullopt);
    const int shown = m_list->currentRow();
    // The panel closes its loan view only when the row it shows is among the returned keys.
    if (shown >= 0 && keys.contains(m_listModel->keyOfRow(shown)))
        m_infoPanel->closeLoan();
}

} // namespace korvel::app
