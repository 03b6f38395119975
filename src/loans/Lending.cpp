#include "loans/Lending.h"

#include "store/CatalogStore.h"

namespace korvel::loans {

namespace {
const QString kNummer = QStringLiteral("nummer");

// Writes the four loan columns of each entry through the shared haupt component, whose own
// query, bound values and open state are put back afterwards (the other windows rely on
// them). One prepared lookup and one prepared write serve every entry.
// Returns the keys of the entries found and written.
QList<int> writeLoans(store::CatalogStore& store, const QList<int>& keys, const QString& state,
                      const LentSet::Loan& loan)
{
    store::RecordSet& haupt = store.haupt();
    return store::keepingOpen(haupt, [&] {
        QList<int> written;
        store::Transaction t(store.database());
        {
            store::BorrowedQuery q(haupt,
                                   {QStringLiteral("select *from haupt where nummer = :nummer")},
                                   {{kNummer, keys.value(0)}});
            bool first = true;
            for (int key : keys) {
                if (!first) {
                    q->bind(kNummer, key);
                    q->requery();
                }
                first = false;
                if (q->atEnd())
                    continue; // deleted meanwhile: nothing left to lend or take back
                q->edit();
                q->setText(QStringLiteral("verliehen"), state);
                q->setText(QStringLiteral("verliehen_an"), loan.borrower);
                q->setText(QStringLiteral("verliehen_datum"), loan.date);
                q->setText(QStringLiteral("verliehen_kommentar"), loan.remark);
                q->post();
                written << key;
            }
        }
        t.commit();
        return written;
    });
}
} // namespace

void lend(store::CatalogStore& store, const QList<int>& keys, const LentSet::Loan& loan)
{
    if (keys.isEmpty())
        return;
    // the windows hear of the loans once every entry is written
    store.events().announceLoans(writeLoans(store, keys, QStringLiteral("Ja"), loan));
}

void retournieren(store::CatalogStore& store, const QList<int>& keys)
{
    if (keys.isEmpty())
        return;
    writeLoans(store, keys, QStringLiteral("Nein"), {});
    // an entry that was not lent is written as returned too: every key is announced
    store.events().announceLoans(keys);
}

} // namespace korvel::loans
