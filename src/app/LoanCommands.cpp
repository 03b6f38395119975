// The main window's loan commands: lending through the lend dialog, returning, the overview.
#include "app/LoanCommands.h"

#include "app/ListMenu.h"
#include "app/MovieListModel.h"
#include "app/MovieListPart.h"
#include "app/MovieListView.h"
#include "loans/LendDialog.h"
#include "loans/Lending.h"
#include "loans/LentSet.h"
#include "loans/LoanOverviewDialog.h"
#include "store/CatalogStore.h"
#include "ui/AppContext.h"
#include "ui/MessageBoxes.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace korvel::app {

LoanCommands::LoanCommands(const WindowPart& part, MovieListPart& list)
    : QObject(part.window), m_w(part), m_list(list)
{
    // The lend dialog is created once and reused; its lendRequested runs lendSelected through
    // ui::guarded with the boxes and the dialog.
    m_lendDialog = new loans::LendDialog(*m_w.ctx.boxes, part.window);
    connect(m_lendDialog, &loans::LendDialog::lendRequested, this,
            [this] { ui::guarded(*m_w.ctx.boxes, m_lendDialog, [this] { lendSelected(); }); });
    // The overview dialog is also built once, parented to the main window, and only shown again
    // later.
    m_overview = new loans::LoanOverviewDialog(m_w.ctx, m_w.store, part.window);
}

void LoanCommands::addMenu(QMenuBar* bar)
{
    QMenu* menu = bar->addMenu(QStringLiteral("Verleih"));
    menu->setObjectName(QStringLiteral("Verleih2"));
    QAction* lend = m_w.addCommand(menu, "Verleihen2", QStringLiteral("Verleihen"),
                                   [this] { openLendDialog(); });
    QAction* giveBack = m_w.addCommand(menu, "Retourniert2", QStringLiteral("Retourniert"),
                                       [this] { returnSelected(); });
    m_w.addCommand(menu, "bersicht1", QStringLiteral("Übersicht"), [this] { openLoanOverview(); });
    // nothing is selected before the list is filled; opening the menu decides afresh
    lend->setEnabled(false);
    giveBack->setEnabled(false);
    // Enabling is recomputed from the current row each time the menu opens, so it follows
    // selection changes without further connections.
    connect(menu, &QMenu::aboutToShow, this, [this, lend, giveBack] {
        const ListMenuState state = ListMenuState::forSelection(hasCurrentRow(), currentRowLent());
        lend->setEnabled(state.lend);
        giveBack->setEnabled(state.giveBack);
    });
}

bool LoanCommands::hasCurrentRow() const
{
    // currentRow is negative when no row is current.
    return m_list.view()->currentRow() >= 0;
}

bool LoanCommands::currentRowLent() const
{
    const int row = m_list.view()->currentRow();
    // The row check comes first, so keyOfRow is never asked for a negative row; "lent" means the
    // row's key is in the shared lent set.
    return row >= 0 && m_w.lent.contains(m_list.model()->keyOfRow(row));
}

void LoanCommands::openLendDialog()
{
    QString titleLine;
    // With nothing selected the dialog opens with an empty title line.
    if (!m_list.selectedKeys().isEmpty())
        titleLine = m_list.selectedCell(QStringLiteral("Titel")) + QStringLiteral(" (") +
                    m_list.selectedCell(QStringLiteral("Nummer")) + QStringLiteral(")");
    // centred over the list, halves cut toward zero
    const QWidget* listView = m_list.view();
    const QWidget* window = m_w.window;
    const QPoint list = listView->mapTo(window, QPoint(0, 0));
    const QSize size = m_lendDialog->size();
    // For example, window x 100, list at x 10, list width 501 and dialog width 300 give 100 + 10 +
    // 250 - 150 = 210.
    const QPoint topLeft(window->x() + list.x() + listView->width() / 2 - size.width() / 2,
                         window->y() + list.y() + listView->height() / 2 - size.height() / 2);
    m_lendDialog->openFor(titleLine, m_w.ctx.today().toString(QStringLiteral("dd.MM.yyyy")),
                          topLeft);
}

void LoanCommands::lendSelected()
{
    const QList<int> keys = m_list.selectedKeys();
    // An empty selection does nothing and leaves the dialog open.
    if (keys.isEmpty())
        return;
    // Every selected key is lent with the same loan, even though the menu's enabling looks only at
    // the current row.
    loans::lend(m_w.store, keys, m_lendDialog->loan());
    m_lendDialog->close();
}

void LoanCommands::returnSelected()
{
    const QList<int> keys = m_list.selectedKeys();
    if (keys.isEmpty())
        return;
    // Every selected key is returned, not just the current row.
    loans::retournieren(m_w.store, keys);
}

void LoanCommands::openLoanOverview()
{
    m_w.store.closeEntrySets();
    // Placed 160 right and 40 below the main window's top-left corner, each time it is opened.
    m_overview->move(m_w.window->x() + 160, m_w.window->y() + 40);
    m_overview->show();
    m_overview->raise();
    m_overview->activateWindow();
}

} // namespace korvel::app
