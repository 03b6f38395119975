#pragma once

#include "wishlist/BrowserSession.h"
#include "wishlist/Wishlist.h"

#include "ui/TaskDialog.h"

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvel::online {
class LookupService;
}

namespace korvel::wishlist {

class PartnerWindow;

// TForm22 "DVD Wunschliste": the wanted DVDs with release date, price and links. Without a
// selected row the entry fields add a new entry; with one row selected they change it (the
// title stays); with several only "Entfernen" acts. The partner's pages open from here.
class WishlistDialog : public ui::TaskDialog
{
    Q_OBJECT

  public:
    static inline const QString NewMode = QStringLiteral("Neu hinzufügen");
    static inline const QString ChangeMode = QStringLiteral("Infos ändern");

    WishlistDialog(ui::AppContext& context, store::CatalogStore& store,
                   online::LookupService& lookup, QWidget* parent = nullptr);
    ~WishlistDialog() override;

    QTreeWidget* list() const { return m_list; }
    BrowserSession& browserSession() { return m_session; }
    // The partner browser (or the hand-off to the default browser), made at its first use.
    PartnerWindow* partnerWindow();

    // Reads the list anew in the column's order; the selected entries stay selected and the
    // fields keep their contents.
    void reload(Wishlist::Column order);
    // The task links, the double-click and the shop picture.
    void save();
    void removeSelected();
    void browse();
    void openInfoPage();
    void openShopPage();
    // A DVD from the partner browser becomes a new entry.
    void addTakenOver(const PartnerPages::TakeOverFields& fields);

  protected:
    void firstShow() override;

  private:
    void selectionChanged();
    QList<QTreeWidgetItem*> selectedRows() const;
    void setCells(QTreeWidgetItem* item, const WishEntry& entry);
    void appendRow(const WishEntry& entry);
    void colourRows();
    void setMode(const QString& mode);
    void clearFields();

    ui::AppContext& m_ctx;
    store::CatalogStore& m_store;
    BrowserSession m_session;
    PartnerWindow* m_partner = nullptr;

    QTreeWidget* m_list = nullptr; // ListView1
    QLabel* m_mode = nullptr;      // Label5
    QLineEdit* m_titel = nullptr;
    QLineEdit* m_release = nullptr; // releasedatum
    QLineEdit* m_preis = nullptr;
    QLineEdit* m_url = nullptr;
    QLineEdit* m_amazonlink = nullptr; // hidden
    QToolButton* m_shop = nullptr;     // Image1
};

} // namespace korvel::wishlist
