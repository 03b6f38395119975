#include "loans/LentSet.h"

#include "store/CatalogStore.h"

namespace korvel::loans {

void LentSet::reload(store::CatalogStore& store)
{
    m_loans.clear();
    // only the loan's columns: whole entries would carry every description and cover
    // picture of the catalog along
    store::BorrowedQuery q(
        store.haupt(), {QStringLiteral("select nummer, verliehen_an, verliehen_datum, "
                                       "verliehen_kommentar from haupt where verliehen = 'Ja'")});
    const int key = q->fieldIndex(QStringLiteral("nummer"));
    const int borrower = q->fieldIndex(QStringLiteral("verliehen_an"));
    const int date = q->fieldIndex(QStringLiteral("verliehen_datum"));
    const int remark = q->fieldIndex(QStringLiteral("verliehen_kommentar"));
    for (; !q->atEnd(); q->next())
        m_loans.insert(q->text(key).toInt(), {q->text(borrower), q->text(date), q->text(remark)});
}

} // namespace korvel::loans
