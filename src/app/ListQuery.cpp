/*
 * Converts between the list query's order line and the saved SORTBY/SORTORDER pair, and works out
 * what a header click does. Actor sorting is wrapped as "trim(Darsteller)", and the parsers strip
 * that wrapper again. Query text is joined with CR LF, and the parsers skip the 9 characters of
 * "order by " to reach the key.
 */
#include "app/ListQuery.h"

namespace korvel::app::ListQuery {

namespace {
const QString kDarsteller = QStringLiteral("Darsteller");

// Trims blanks and control characters at both ends.
QString trimmed(const QString& s)
{
    int b = 0, e = int(s.size());
    // Every code point up to 32 counts, so tabs, CR and LF go along with blanks.
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

QString key(const QString& field)
{
    // For example, "Darsteller" becomes "trim(Darsteller)"; every other field passes through
    // unchanged.
    return field == kDarsteller ? QStringLiteral("trim(") + field + QLatin1Char(')') : field;
}

// The sort column named by an order text ("titel", "genre DESC, titel DESC", "trim(x),titel").
QString sortColumnOf(const QString& order)
{
    QString s = order.section(QLatin1Char(','), 0, 0).trimmed();
    const int t = s.indexOf(QLatin1String("trim"));
    if (t >= 0)
        s = s.mid(t + 5).section(QLatin1Char(')'), 0, 0).trimmed();
    return s;
}
} // namespace

QString selectLine()
{
    return QStringLiteral("select *from haupt");
}
QString designOrderLine()
{
    return QStringLiteral("order by titel");
}

QStringList Value::lines() const
{
    QStringList out{select};
    if (!filter.isEmpty())
        out << filter;
    if (!order.isEmpty())
        out << order;
    return out;
}

QString Value::text() const
{
    return lines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString orderLineFromSettings(const QString& sortBy, const QString& sortOrder)
{
    // An empty or "ASC" order is ascending; any other text means descending.
    const bool descending = !sortOrder.isEmpty() && sortOrder != QLatin1String("ASC");
    if (descending)
        return QStringLiteral("order by ") + key(sortBy) + QStringLiteral(" DESC, titel DESC");
    return QStringLiteral("order by ") + key(sortBy) + QStringLiteral(", titel");
}

std::optional<SavedSort> sortForSettings(const QString& queryText)
{
    const int at = queryText.indexOf(QLatin1String("order by"));
    if (at < 0)
        return std::nullopt;
    QString order = QStringLiteral("ASC");
    QString s = queryText.mid(at + 9);
    const int blank = s.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        // DESC counts only directly after the first blank: "genre DESC, titel DESC\r\n" has its
        // blank at 5 and DESC at 6, so it gives "DESC" and s becomes "genre".
        order = s.indexOf(QLatin1String("DESC")) == blank + 1 ? QStringLiteral("DESC")
                                                              : QStringLiteral("ASC");
        s = s.left(blank);
    }
    // With no blank, as in "titel\r\n", the trim removes the CR LF and leaves "titel" with order
    // ASC.
    s = trimmed(s);
    if (s.contains(QLatin1Char(',')))
        s = s.section(QLatin1Char(','), 0, 0);
    const int t = s.indexOf(QLatin1String("trim"));
    if (t >= 0)
        s = trimmed(trimmed(s.mid(t + 5)).section(QLatin1Char(')'), 0, 0));
    if (s.isEmpty())
        return std::nullopt;
    return SavedSort{s, order};
}

QString orderLineAfterClick(const QStringList& lines, const QString& field)
{
    QStringList query = lines;
    // A lone select line is judged as if it carried "order by titel".
    if (query.size() == 1)
        query << designOrderLine();
    const QString text = query.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const int at = text.indexOf(QLatin1String("order by"));
    const QString order = at >= 0 ? text.mid(at + 9).trimmed() : QString();
    // a clause without a secondary key counts as sorted by the clicked column
    bool current = true;
    if (lines.size() >= 2 && order.contains(QLatin1Char(',')))
        current = sortColumnOf(order) == field;
    const bool ascending = !order.contains(QLatin1String("DESC"));
    // Clicking the column already sorted ascending turns it descending: "order by genre,titel"
    // clicked on genre gives "order by genre DESC, titel DESC"; every other case gives the
    // ascending form with ",titel".
    if (ascending && current)
        return QStringLiteral("order by ") + key(field) + QStringLiteral(" DESC, titel DESC");
    return QStringLiteral("order by ") + key(field) + QStringLiteral(",titel");
}

} // namespace korvel::app::ListQuery
