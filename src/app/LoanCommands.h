#pragma once

#include "app/WindowPart.h"

#include <QObject>

namespace korvel::loans {
class LendDialog;
class LoanOverviewDialog;
} // namespace korvel::loans

namespace korvel::app {

class MovieListPart;

// Loans (menu "Verleih" and the list menu's "Verleih"): lending the selected entries through
// the lend dialog, returning them, the overview. The list and the panel follow the catalog's
// announcement of the loans.
class LoanCommands : public QObject
{
    Q_OBJECT

  public:
    LoanCommands(const WindowPart& part, MovieListPart& list);

    // The "Verleih" menu (Verleih2) with its entries, enabled by the current row as it opens.
    void addMenu(QMenuBar* bar);
    // Whether the current row can be lent or given back (the menus' enabling).
    bool currentRowLent() const;
    bool hasCurrentRow() const;

    void openLendDialog();
    void returnSelected();
    void openLoanOverview();

  private:
    void lendSelected();

    const WindowPart& m_w;
    MovieListPart& m_list;
    loans::LendDialog* m_lendDialog = nullptr;
    loans::LoanOverviewDialog* m_overview = nullptr;
};

} // namespace korvel::app
