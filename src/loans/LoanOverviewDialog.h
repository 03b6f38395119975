#pragma once

#include "loans/LoanOverview.h"

#include "ui/TaskDialog.h"

#include <functional>

class QTreeWidget;

namespace korvel::loans {

// TForm16 "Übersicht Verleih": every lent entry with borrower, date and remark, sorted by
// borrower or by the column whose header was clicked; "Retourniert" takes the selected
// entries back.
class LoanOverviewDialog : public ui::TaskDialog
{
    Q_OBJECT

  public:
    // It follows the catalog while shown: loans changed elsewhere, entries deleted or another
    // catalog opened read the list again in its order.
    LoanOverviewDialog(ui::AppContext& context, store::CatalogStore& store,
                       QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    // Reads the lent entries in the given order.
    void reload(LoanOverview::Column order);
    // "Retourniert": the selected rows in list order, all at once or, on an error, none.
    void returnSelected();

  protected:
    void firstShow() override;

  private:
    void colourRows();
    void fitColumns();

    ui::AppContext& m_ctx;
    store::CatalogStore& m_store;
    QTreeWidget* m_list; // ListView1
    LoanOverview::Column m_order = LoanOverview::Column::An;
    bool m_returning = false; // its own return takes its rows out itself
};

} // namespace korvel::loans
