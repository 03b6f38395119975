#pragma once

#include "wishlist/BrowserSession.h"

class QUrl;
class QWidget;

namespace korvel::ui {
struct AppContext;
}

namespace korvel::wishlist {

// Where the wishlist shows the partner's pages: the partner browser where the program was
// built with a web engine, the user's default browser otherwise.
class PartnerWindow
{
  public:
    virtual ~PartnerWindow() = default;
    // Opens the address and shows the pages (not modal).
    virtual void showPage(const QUrl& url) = 0;
    // The browser window, or nullptr when the pages open in the default browser.
    virtual QWidget* window() = 0;
};

// Whether this build has the partner browser.
bool hasPartnerBrowser();

// Registers the wishlist's pictures (they live in a static library).
void loadWishlistPictures();

// Made once, owned by parent (the wishlist window).
PartnerWindow* makePartnerWindow(ui::AppContext& context, BrowserSession& session, QWidget* parent);

} // namespace korvel::wishlist
