/*
 * Maps the wishlist table to WishEntry values through the store's wunschliste query component.
 * Reads run a select, either ordered by a column or filtered by nummer, and readRows turns the
 * records into entries. add and remove work inside a transaction and announce the change before
 * committing, while change writes a found record. A new number is the highest stored one plus one,
 * and prices pass between text and double in the C locale.
 */
#include "wishlist/Wishlist.h"

#include "store/CatalogStore.h"

#include <QLocale>

#include <cmath>

namespace korvel::wishlist::Wishlist {

namespace {
const QString kNummer = QStringLiteral("nummer");
const QString kByNumber = QStringLiteral("select *from wunschliste where nummer = :nummer");
const QString kTable = QStringLiteral("wunschliste");

// Writes every field but nummer: add sets the number itself first, and change leaves it as stored.
void writeFields(store::RecordSet& rs, const WishEntry& e)
{
    rs.setText(QStringLiteral("titel"), e.titel);
    rs.setText(QStringLiteral("releasedatum"), e.releasedatum);
    rs.setNumber(QStringLiteral("preis"), e.preis);
    rs.setText(QStringLiteral("internetlink"), e.internetlink);
    rs.setText(QStringLiteral("kauflink"), e.kauflink);
}
} // namespace

QString captionOf(Column column)
{
    switch (column) {
    case Column::Nummer:
        return QStringLiteral("nummer");
    case Column::Titel:
        return QStringLiteral("Titel");
    case Column::Release:
        return QStringLiteral("Release");
    case Column::Preis:
        return QStringLiteral("Preis");
    case Column::Kauflink:
        return QStringLiteral("Kauflink");
    case Column::Link:
        return QStringLiteral("Link");
    }
    return {};
}

QString queryFor(Column order)
{
    QString field;
    switch (order) {
    case Column::Release:
        field = QStringLiteral("releasedatum");
        break;
    // Every column other than Release and Link is ordered by its caption, e.g. Titel gives "order
    // by Titel".
    case Column::Link: // the hidden columns cannot be clicked; these name real columns
        field = QStringLiteral("internetlink");
        break;
    default:
        field = captionOf(order);
        break;
    }
    return QStringLiteral("select *from wunschliste order by ") + field;
}

namespace {
// Every row the record set holds from here on.
QList<WishEntry> readRows(store::RecordSet& rs)
{
    const int nummer = rs.fieldIndex(QStringLiteral("nummer"));
    const int titel = rs.fieldIndex(QStringLiteral("titel"));
    const int release = rs.fieldIndex(QStringLiteral("releasedatum"));
    const int preis = rs.fieldIndex(QStringLiteral("preis"));
    const int internet = rs.fieldIndex(QStringLiteral("internetlink"));
    const int kauf = rs.fieldIndex(QStringLiteral("kauflink"));
    QList<WishEntry> rows;
    for (; !rs.atEnd(); rs.next())
        rows.append({rs.text(nummer).toInt(), rs.text(titel), rs.text(release),
                     QLocale::c().toDouble(rs.text(preis)), rs.text(internet), rs.text(kauf)});
    return rows;
}
} // namespace

QList<WishEntry> load(store::CatalogStore& store, Column order)
{
    store::BorrowedQuery rs(store.wunschliste(), {queryFor(order)});
    return readRows(*rs);
}

std::optional<WishEntry> read(store::CatalogStore& store, int number)
{
    // The lambda ends the borrowed query before the result is returned; when several records
    // match, the first is taken.
    const QList<WishEntry> rows = [&] {
        store::BorrowedQuery rs(store.wunschliste(), {kByNumber}, {{kNummer, number}});
        return readRows(*rs);
    }();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QString priceText(double price)
{
    return QString::number(price, 'f', 2) + QStringLiteral(" €");
}

std::optional<double> parsePrice(const QString& text)
{
    // Example: " 12,99 " is trimmed, its comma becomes a point, and it reads as 12.99; "1.299,99"
    // is refused; blanks only give 0.0.
    QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    // one decimal separator, point or comma; a comma and a point together is no price we
    // can read without guessing which is which
    if (t.contains(QLatin1Char(',')) && t.contains(QLatin1Char('.')))
        return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    // A text the C locale reads as infinite or not a number is refused, as is one it cannot read.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int nextNumber(store::CatalogStore& store)
{
    store::RecordSet q(store.database(), QStringLiteral("wunsch_nummer"),
                       {QStringLiteral("select max(nummer) as hoechste from wunschliste")});
    q.open();
    // max over no rows yields a single NULL row, so an empty table gives 1; numbers 3 and 7 give
    // 8.
    const int next = q.atEnd() || q.isNull(QStringLiteral("hoechste"))
                         ? 1
                         : int(q.integer(QStringLiteral("hoechste"))) + 1;
    q.close();
    return next;
}

int add(store::CatalogStore& store, const WishEntry& entry)
{
    // The new number is read and used inside the same transaction.
    store::Transaction t(store.database());
    const int number = nextNumber(store);
    {
        // an updatable query on the table that reads no rows: nothing to sort before appending
        store::BorrowedQuery rs(store.wunschliste(), {kByNumber}, {{kNummer, number}});
        rs->append();
        rs->setInteger(kNummer, number);
        writeFields(*rs, entry);
        rs->post();
    }
    store.events().announceWishes(); // heard with the commit
    t.commit();
    return number;
}

bool change(store::CatalogStore& store, const WishEntry& entry)
{
    store::BorrowedQuery rs(store.wunschliste(), {kByNumber}, {{kNummer, entry.nummer}});
    // Nothing is written or announced when no record has the number; the caller decides what
    // follows.
    const bool found = !rs->atEnd();
    if (found) {
        rs->edit();
        writeFields(*rs, entry);
        rs->post();
        store.events().announceWishes();
    }
    return found;
}

void remove(store::CatalogStore& store, const QList<int>& numbers)
{
    // An empty list opens no transaction and announces nothing.
    if (numbers.isEmpty())
        return;
    store::Transaction t(store.database());
    bool removed = false;
    {
        // One query is opened for the first number, then rebound and requeried for each number in
        // turn.
        store::BorrowedQuery rs(store.wunschliste(), {kByNumber}, {{kNummer, numbers.first()}});
        for (int number : numbers) {
            rs->bind(kNummer, number);
            rs->requery();
            while (!rs->atEnd()) { // every record of the number, should there be more than one
                rs->remove();
                removed = true;
            }
        }
    }
    // If no number matched a record, nothing is announced, but the transaction is still committed.
    if (removed)
        store.events().announceWishes(); // heard with the commit
    t.commit();
}

} // namespace korvel::wishlist::Wishlist
