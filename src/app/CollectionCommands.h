#pragma once

#include "app/WindowPart.h"

#include <QObject>

namespace korvel::online {
class LookupService;
}

namespace korvel::wishlist {
class WishlistDialog;
}

namespace korvel::app {

// The collection beyond the list: "Datei" > "Importieren..." (another catalog program's
// collection into this catalog) and "Wunschliste" > "Meine DVD Wunschliste".
class CollectionCommands : public QObject
{
    Q_OBJECT

  public:
    explicit CollectionCommands(const WindowPart& part);
    ~CollectionCommands() override;

    void addImportEntry(QMenu* file);
    void addWishlistMenu(QMenuBar* bar);
    // The wishlist takes DVDs over through the lookup service, created after the catalog
    // opened.
    void buildWishlist(online::LookupService& lookup);

    void importCollection();
    void openWishlist();

  private:
    const WindowPart& m_w;
    wishlist::WishlistDialog* m_wishlist = nullptr;
};

} // namespace korvel::app
