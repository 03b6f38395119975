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
    // giveBack records the return of the entries (catalog, lent set, movie list, info panel)
    // all at once, or throws and changes nothing.
    using GiveBack = std::function<void(const QList<int>& keys)>;

    LoanOverviewDialog(ui::AppContext& context, store::CatalogStore& store, GiveBack giveBack,
                       QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    // Reads the lent entries in the given order.
    void reload(LoanOverview::Column order);
    // "Retourniert": the selected rows in list order.
    void returnSelected();

  protected:
    void firstShow() override;

  private:
    void colourRows();
    void fitColumns();

    ui::AppContext& m_ctx;
    store::CatalogStore& m_store;
    GiveBack m_giveBack;
    QTreeWidget* m_list; // ListView1
};

} // namespace korvel::loans
