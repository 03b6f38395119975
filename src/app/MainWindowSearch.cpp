// The main window's quick search, type-ahead and view setup.
#include "app/InfoPanelWidget.h"
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/SearchController.h"
#include "app/ViewSetupDialog.h"
#include "ui/AppContext.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace korvel::app {

void MainWindow::buildSearchAndViewSetup()
{
    // The controller gets the search box, the clear button, the field chooser, the list and its
    // model; its three signals are wired below to the status bar, the info panel and the loan box.
    m_searchController =
        new SearchController(m_search, m_clearSearch, m_searchField, m_list, m_listModel, this);
    connect(m_searchController, &SearchController::statusTextChanged, this,
            [this](const QString& text) { status(StatusPanel::EntryCount)->setText(text); });
    connect(m_searchController, &SearchController::infoPanelClearRequested, this,
            [this] { clearshortinfo(); });
    connect(m_searchController, &SearchController::loanBoxCollapseRequested, this, [this] {
        // The badge is hidden only when the loan box was open and has just been collapsed.
        if (m_infoPanel->loanBoxOpen()) {
            m_infoPanel->collapseLoanBox();
            m_infoPanel->badge()->hide();
        }
    });
    m_viewSetup = new ViewSetupDialog(*m_ctx.boxes, this);
}

void MainWindow::openViewSetup()
{
    m_viewSetup->prepare(listColumns());
    m_viewSetup->move(frameGeometry().topLeft() + QPoint(200, 40));
    // A cancelled dialog leaves the columns as they were.
    if (m_viewSetup->exec() != QDialog::Accepted)
        return;
    // The chosen columns take the design key caption; announcing the list query afterwards lets
    // its listeners fill the list for the new columns.
    setListColumns(m_viewSetup->columns(), MovieListModel::designKeyCaption());
    m_store.events().announceListQuery();
}

} // namespace korvel::app
