#pragma once

#include "loans/LentSet.h"

#include <QList>

namespace korvel::store {
class CatalogStore;
}

namespace korvel::loans {

// Records that the entries are lent: verliehen "Ja" and the loan's borrower, date and remark
// exactly as typed, in the given order. All entries or none: when one of them cannot be
// written the catalog stays as it was and the error is passed on. An entry lent again gets
// the new loan in place of the old one. The entries written are announced as loansChanged.
void lend(store::CatalogStore& store, const QList<int>& keys, const LentSet::Loan& loan);

// retournieren for each entry: verliehen "Nein" and the three loan columns emptied, and the
// loans are announced. Entries that were not lent are written as returned too. All
// entries or none, as for lend().
void retournieren(store::CatalogStore& store, const QList<int>& keys);

} // namespace korvel::loans
