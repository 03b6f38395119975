#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace korvel::store {
class CatalogStore;
}

namespace korvel::wishlist {

// One row of the wishlist table.
struct WishEntry
{
    int nummer = 0;
    QString titel;
    QString releasedatum;
    double preis = 0;
    QString internetlink; // the information page
    QString kauflink;     // the shop page
};

// The wishlist table: reading it in an order, numbering, adding, changing and removing
// entries. Everything runs on the store's wunschliste component.
namespace Wishlist {

// The columns of the wishlist window's list, in order; nummer, Kauflink and Link are hidden.
enum class Column
{
    Nummer,
    Titel,
    Release,
    Preis,
    Kauflink,
    Link
};

// "select *from wunschliste order by " and the column the caption names ("Release" is the
// column releasedatum; the others are their caption).
QString queryFor(Column order);
QString captionOf(Column column);

// Every entry in the given order. The first loading shows the entries by release date.
QList<WishEntry> load(store::CatalogStore& store, Column order = Column::Release);

// The entry with that number as it is stored, its texts cut to the widths of their columns;
// nothing when no entry has the number.
std::optional<WishEntry> read(store::CatalogStore& store, int number);

// The price as the list shows it: two decimals with a point and " €" (12.5 -> "12.50 €").
QString priceText(double price);

// The price as typed: empty is 0; a decimal point or a German decimal comma; surrounding
// blanks do not count. Nothing when the text is no price at all (letters, two separators,
// not finite).
std::optional<double> parsePrice(const QString& text);

// The highest number in the table + 1, or 1 for an empty table.
int nextNumber(store::CatalogStore& store);

// Appends the entry under the next number and returns that number.
int add(store::CatalogStore& store, const WishEntry& entry);

// Writes title, release date, price and both links of the entry with that number; its
// number stays. False when no entry has the number.
bool change(store::CatalogStore& store, const WishEntry& entry);

// Removes the entries with these numbers, all or none; numbers no entry has are skipped.
void remove(store::CatalogStore& store, const QList<int>& numbers);

} // namespace Wishlist
} // namespace korvel::wishlist
