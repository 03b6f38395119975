// The main window's wishlist: the window TForm22 and, through it, the partner's pages.
#include "app/MainWindow.h"
#include "wishlist/WishlistDialog.h"

namespace korvel::app {

void MainWindow::buildWishlist()
{
    m_wishlist = new wishlist::WishlistDialog(m_ctx, m_store, *m_lookup, this);
}

void MainWindow::openWishlist()
{
    if (!m_wishlist) // no catalog was opened
        return;
    m_wishlist->move(x() + 100, y() + 60);
    m_wishlist->show();
    m_wishlist->raise();
    m_wishlist->activateWindow();
}

} // namespace korvel::app
