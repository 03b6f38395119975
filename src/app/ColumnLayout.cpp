/*
 * Turns the two stored values, comma-separated column captions and comma-separated widths, into
 * list columns and back. Parsing pairs each caption with the width at the same position;
 * serializing ends every item with a comma, which items() drops again.
 */
#include "app/ColumnLayout.h"

#include "entry/ColumnVocabulary.h"

#include <QStringList>

namespace korvel::app::ColumnLayout {

namespace {
// Drops one trailing empty item: "A,B," gives A and B, and "" gives an empty list.
QStringList items(const QString& value)
{
    QStringList out = value.split(QLatin1Char(','));
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}
} // namespace

QList<ListColumn> parse(const QString& sortValue, const QString& sizeValue)
{
    const QStringList captions = items(sortValue);
    const QStringList widths = items(sizeValue);
    QList<ListColumn> columns;
    for (int i = 0; i < captions.size(); ++i) {
        if (!entry::ColumnVocabulary::captions().contains(captions[i]))
            continue;
        bool ok = false;
        // A missing, non-numeric or negative width becomes kDefaultWidth; widths keep their
        // position, so a dropped caption still uses up its width.
        const int w = i < widths.size() ? widths[i].trimmed().toInt(&ok) : 0;
        columns.append({captions[i], ok && w >= 0 ? w : kDefaultWidth});
    }
    return columns;
}

Values serialize(const QList<ListColumn>& columns)
{
    Values v;
    for (const ListColumn& c : columns) {
        v.sort += c.caption + QLatin1Char(',');
        v.size += QString::number(c.width) + QLatin1Char(',');
    }
    return v;
}

} // namespace korvel::app::ColumnLayout
