// The main window's import, wishlist and statistics commands.
#include "app/CollectionCommands.h"

#include "import/ImportDialog.h"
#include "statistics/StatisticsDialog.h"
#include "store/CatalogStore.h"
#include "ui/WindowShortcuts.h"
#include "wishlist/WishlistDialog.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace korvel::app {

CollectionCommands::CollectionCommands(const WindowPart& part) : QObject(part.window), m_w(part)
{
    m_statistics = new statistics::StatisticsDialog(m_w.ctx, m_w.store, m_w.window);
    connect(m_statistics, &statistics::StatisticsDialog::detailsRequested, this,
            &CollectionCommands::detailsRequested);
}

CollectionCommands::~CollectionCommands()
{
    // The wishlist and statistics windows refer to the catalog (and the lookup service),
    // which the window lets go before its children would go.
    delete m_wishlist;
    delete m_statistics;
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

void CollectionCommands::addStatisticsEntry(QMenu* extras)
{
    m_w.addCommand(extras, "Statistik1", QStringLiteral("Statistik...\tStrg+G"),
                   [this] { openStatistics(); });
}

void CollectionCommands::addKeys(ui::WindowShortcuts& keys)
{
    m_w.addKey(keys, QKeySequence(Qt::CTRL | Qt::Key_G), [this] { openStatistics(); });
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

void CollectionCommands::openStatistics()
{
    if (!m_statistics->isVisible())
        m_statistics->move(m_w.window->geometry().center() - m_statistics->rect().center());
    m_statistics->show();
    m_statistics->raise();
    m_statistics->activateWindow();
}

} // namespace korvel::app
