/*
 * Chooses at build time how the wishlist shows the partner's pages. With KORVEL_WEBENGINE defined,
 * makePartnerWindow builds the embedded PartnerBrowser; otherwise it builds a QObject that hands
 * each address to the desktop's browser. The wishlist's picture resources are registered here
 * once.
 */
#include "wishlist/PartnerWindow.h"

#include "ui/AppContext.h"
#include "ui/Desktop.h"

#ifdef KORVEL_WEBENGINE
#include "wishlist/PartnerBrowser.h"
#endif

#include <QObject>
#include <QUrl>
#include <QWidget>

// Q_INIT_RESOURCE cannot be used inside a namespace, hence this helper at file scope.
static void initWishlistResources()
{
    Q_INIT_RESOURCE(wishlist);
}

namespace korvel::wishlist {

void loadWishlistPictures()
{
    // A function-local static runs its initialiser once, however often the pictures are asked for.
    static const bool loaded = [] {
        initWishlistResources();
        return true;
    }();
    Q_UNUSED(loaded);
}

namespace {
// Without a web engine the partner's pages open in the user's default browser.
class DesktopPartnerWindow : public QObject, public PartnerWindow
{
  public:
    DesktopPartnerWindow(ui::AppContext& context, QObject* parent) : QObject(parent), m_ctx(context)
    {
    }
    void showPage(const QUrl& url) override { m_ctx.desktop->openUrl(url); }
    QWidget* window() override { return nullptr; }

  private:
    ui::AppContext& m_ctx;
};
} // namespace

bool hasPartnerBrowser()
{
#ifdef KORVEL_WEBENGINE
    return true;
#else
    return false;
#endif
}

PartnerWindow* makePartnerWindow(ui::AppContext& context, BrowserSession& session, QWidget* parent)
{
#ifdef KORVEL_WEBENGINE
    return new PartnerBrowser(context, session, parent);
#else
    Q_UNUSED(session);
    return new DesktopPartnerWindow(context, parent);
#endif
}

} // namespace korvel::wishlist
