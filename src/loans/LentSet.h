#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

namespace korvel::store {
class CatalogStore;
}

namespace korvel::loans {

// The lent entries of the open catalog, kept in memory: the list colours their rows and the
// info panel shows the loan.
class LentSet
{
  public:
    struct Loan
    {
        QString borrower;
        QString date;
        QString remark;
    };

    // Keeps the set with the catalog from now on: it reloads when another catalog opens,
    // re-reads the entries whose loans changed (an import announces the loans it brings),
    // and forgets deleted entries. Connected before the views, so they read it up to date.
    // run carries each re-read out (the window runs it through its error display, so that a
    // failed read never reaches the writer whose data has landed); empty: run directly.
    using Runner = std::function<void(const std::function<void()>&)>;
    void follow(store::CatalogStore& store, Runner run = {});

    // Empties the set and fills it from the catalog's lent entries; the list query of the
    // haupt component is put back afterwards.
    void reload(store::CatalogStore& store);
    // Re-reads the loan of these entries only (a key no longer in the catalog leaves the set).
    void reloadKeys(store::CatalogStore& store, const QList<int>& keys);
    bool contains(int key) const { return m_loans.contains(key); }
    const QHash<int, Loan>& loans() const { return m_loans; }
    void insert(int key, const Loan& loan) { m_loans.insert(key, loan); }
    void remove(int key) { m_loans.remove(key); }

  private:
    QHash<int, Loan> m_loans;
    QObject m_follower; // ends the subscription with the set
};

} // namespace korvel::loans
