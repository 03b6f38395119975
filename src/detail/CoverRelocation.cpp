/*
 * Moves cover paths to a new folder. coverFolderPrefix normalises the chosen folder.
 * relocateCovers rewrites every haupt row that has a cover inside one transaction, then announces
 * the changed entry numbers through the store's events.
 */
#include "detail/CoverRelocation.h"

#include "entry/CoverFiles.h"

#include "store/CatalogDatabase.h"
#include "store/CatalogStore.h"
#include "store/RecordSet.h"

#include <QDir>
#include <algorithm>

namespace korvel::detail {

QString coverFolderPrefix(const QString& folder)
{
    // For example, "/media/covers" becomes "/media/covers/" on Linux, while a folder that already
    // ends in a separator is left as it is.
    QString prefix = QDir::toNativeSeparators(folder);
    if (!prefix.endsWith(QDir::separator()))
        prefix += QDir::separator();
    return prefix;
}

int relocateCovers(store::CatalogStore& store, const QString& folderPrefix)
{
    const QList<int> changed = store::keepingOpen(store.haupt(), [&] {
        QList<int> written;
        store::Transaction t(store.database());
        {
            store::BorrowedQuery q(store.haupt(), {QStringLiteral("select *from haupt")});
            for (; !q->atEnd(); q->next()) {
                // Only the stored file name is kept, so a cover at any old path becomes prefix
                // plus name.
                const QString name = entry::coverFileName(q->text(QStringLiteral("cover")));
                if (name.isEmpty())
                    continue;
                q->edit();
                q->setText(QStringLiteral("cover"), folderPrefix + name);
                q->post();
                // The numbers of the rewritten rows are collected for the change announcement
                // after the transaction.
                written << int(q->integer(QStringLiteral("nummer")));
            }
        }
        t.commit();
        return written;
    });
    // once haupt is back as the list left it: the views re-read the entries through it
    store.events().announceChanged(changed);
    return int(changed.size());
}

} // namespace korvel::detail
