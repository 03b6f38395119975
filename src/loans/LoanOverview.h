#pragma once

#include <QList>
#include <QString>

namespace korvel::store {
class CatalogStore;
}

namespace korvel::loans {

// What the loan overview lists: every lent entry of the catalog, read with a query of its own.
namespace LoanOverview {

// The overview's columns; a header click sorts by the column's catalog column, ascending.
enum class Column
{
    Titel,
    An,
    Datum,
    Anmerkungen,
    Nummer
};

struct Row
{
    QString title;    // titel
    QString borrower; // verliehen_an
    QString date;     // verliehen_datum
    QString remark;   // verliehen_kommentar
    int key = 0;      // nummer
};

// "select *from haupt where verliehen = 'Ja' order by " and the column's catalog column.
QString queryFor(Column column);
// The lent entries in that order (texts in the catalog's text order: the date as its text,
// so "01.12.2004" comes before "02.01.2004"). The main haupt component is closed while the
// query runs and opened again afterwards if it was open.
QList<Row> load(store::CatalogStore& store, Column order = Column::An);

} // namespace LoanOverview
} // namespace korvel::loans
