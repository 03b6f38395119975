// The main window's import and wishlist commands.
#include "app/CollectionCommands.h"

#include "import/ImportDialog.h"
#include "store/CatalogStore.h"
#include "wishlist/WishlistDialog.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace korvel::app {

CollectionCommands::CollectionCommands(const WindowPart& part) : QObject(part.window), m_w(part) {}

CollectionCommands::~CollectionCommands()
{
    // The wishlist window refers to the catalog and the lookup service, which the window
    // lets go before its children would go.
    delete m_wishlist;
}

void CollectionCommands::addImportEntry(QMenu* file)
{
    m_w.addCommand(file, "Importieren1", QStringLiteral("Importieren..."),
                   [this] { importCollection(); });
}

void CollectionCommands::addWishlistMenu(QMenuBar* bar)
{
    QMenu* wishlist = bar->addMenu(QStringLiteral("Wunschliste"));
    m_w.addCommand(wishlist, "MeineDVDWunschliste1", QStringLiteral("Meine DVD Wunschliste"),
                   [this] { openWishlist(); });
}

void CollectionCommands::buildWishlist(online::LookupService& lookup)
{
    m_wishlist = new wishlist::WishlistDialog(m_w.ctx, m_w.store, lookup, m_w.window);
}

void CollectionCommands::importCollection()
{
    // the import writes through the shared queries; nothing may hold them open meanwhile
    m_w.store.closeEntrySets();
    importing::ImportDialog dialog(m_w.ctx, m_w.store, m_w.numbers, m_w.window);
    dialog.move(m_w.window->geometry().center() - dialog.rect().center());
    // the imported entries reach the list, the lent set and an open add dialog through the
    // catalog's announcement of them
    dialog.exec();
}

void CollectionCommands::openWishlist()
{
    if (!m_wishlist) // no catalog was opened
        return;
    m_wishlist->move(m_w.window->x() + 100, m_w.window->y() + 60);
    m_wishlist->show();
    m_wishlist->raise();
    m_wishlist->activateWindow();
}

} // namespace korvel::app
