#pragma once

#include "ui/TaskDialog.h"

class QLineEdit;
class QTreeWidget;

namespace korvel::entry {

// TForm26 "Vorgaben": the names the genre drop-down lists offer, to add to and remove from.
class GenreListDialog : public ui::TaskDialog
{
    Q_OBJECT

  public:
    GenreListDialog(ui::AppContext& context, store::CatalogStore& store, QWidget* parent = nullptr);

    void addName();
    void removeSelected();
    void fillList();

  protected:
    void firstShow() override;

  private:
    ui::AppContext& m_ctx;
    store::CatalogStore& m_store;
    QTreeWidget* m_list; // ListView1
    QLineEdit* m_name;   // Edit1
};

} // namespace korvel::entry
