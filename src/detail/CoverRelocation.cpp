#include "detail/CoverRelocation.h"

#include "store/CatalogDatabase.h"
#include "store/CatalogStore.h"
#include "store/RecordSet.h"

#include <QDir>
#include <algorithm>

namespace korvel::detail {

QString coverFileName(const QString& storedPath)
{
    qsizetype cut = -1;
    for (const QChar separator : {QLatin1Char('\\'), QLatin1Char('/'), QLatin1Char(':')})
        cut = std::max(cut, storedPath.lastIndexOf(separator));
    return storedPath.mid(cut + 1);
}

QString coverFolderPrefix(const QString& folder)
{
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
                const QString name = coverFileName(q->text(QStringLiteral("cover")));
                if (name.isEmpty())
                    continue;
                q->edit();
                q->setText(QStringLiteral("cover"), folderPrefix + name);
                q->post();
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
