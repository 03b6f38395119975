/*
 * Builds the overview's query and reads the lent entries into rows. queryFor appends the catalog
 * column for the chosen Column to a fixed filter on verliehen = 'Ja'. load runs that query on a
 * separate record set named "verliehen_tabelle". Meanwhile the shared haupt component is closed,
 * and keepingOpen restores it when load is done.
 */
#include "loans/LoanOverview.h"

#include "store/CatalogStore.h"

namespace korvel::loans::LoanOverview {

QString queryFor(Column column)
{
    QString field;
    // The field name is appended unquoted, and only these five fixed names can reach the query.
    switch (column) {
    case Column::Titel:
        field = QStringLiteral("titel");
        break;
    case Column::An:
        field = QStringLiteral("verliehen_an");
        break;
    case Column::Datum:
        field = QStringLiteral("verliehen_datum");
        break;
    case Column::Anmerkungen:
        field = QStringLiteral("verliehen_kommentar");
        break;
    case Column::Nummer:
        field = QStringLiteral("nummer");
        break;
    }
    // For example, Column::Datum gives "select *from haupt where verliehen = 'Ja' order by
    // verliehen_datum".
    return QStringLiteral("select *from haupt where verliehen = 'Ja' order by ") + field;
}

QList<Row> load(store::CatalogStore& store, Column order)
{
    store::RecordSet& haupt = store.haupt();
    return store::keepingOpen(haupt, [&] {
        // haupt is closed before the separate set opens, and keepingOpen restores it after the
        // lambda returns.
        haupt.close();
        QList<Row> rows;
        {
            // a component of its own, so that no shared query is changed
            store::RecordSet q(store.database(), QStringLiteral("verliehen_tabelle"),
                               {queryFor(order)});
            q.open();
            const int title = q.fieldIndex(QStringLiteral("titel"));
            const int borrower = q.fieldIndex(QStringLiteral("verliehen_an"));
            const int date = q.fieldIndex(QStringLiteral("verliehen_datum"));
            const int remark = q.fieldIndex(QStringLiteral("verliehen_kommentar"));
            const int key = q.fieldIndex(QStringLiteral("nummer"));
            for (; !q.atEnd(); q.next())
                rows.append({q.text(title), q.text(borrower), q.text(date), q.text(remark),
                             q.text(key).toInt()});
            // The set is closed inside its block, before keepingOpen puts haupt back.
            q.close();
        }
        return rows;
    });
}

} // namespace korvel::loans::LoanOverview
