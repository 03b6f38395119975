#pragma once

#include "app/WindowPart.h"

#include <QObject>

namespace korvel::online {
class LookupService;
}

namespace korvel::statistics {
class StatisticsDialog;
}

namespace korvel::ui {
class WindowShortcuts;
}

namespace korvel::wishlist {
class WishlistDialog;
}

namespace korvel::app {

// The collection beyond the list: "Datei" > "Importieren..." (another catalog program's
// collection into this catalog), "Wunschliste" > "Meine DVD Wunschliste" and "Extras" >
// "Statistik..." (Ctrl+G), the collection at a glance.
class CollectionCommands : public QObject
{
    Q_OBJECT

  public:
    explicit CollectionCommands(const WindowPart& part);
    ~CollectionCommands() override;

    void addImportEntry(QMenu* file);
    void addWishlistMenu(QMenuBar* bar);
    void addStatisticsEntry(QMenu* extras);
    void addKeys(ui::WindowShortcuts& keys);
    // The wishlist takes DVDs over through the lookup service, created after the catalog
    // opened.
    void buildWishlist(online::LookupService& lookup);

    void importCollection();
    void openWishlist();
    void openStatistics();

  signals:
    // An entry listed in the statistics window was double-clicked.
    void detailsRequested(int key);

  private:
    const WindowPart& m_w;
    wishlist::WishlistDialog* m_wishlist = nullptr;
    statistics::StatisticsDialog* m_statistics = nullptr;
};

} // namespace korvel::app
