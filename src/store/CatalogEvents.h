#pragma once

#include <QList>
#include <QObject>

#include <vector>

namespace korvel::store {

// What the open catalog announces to the windows that show it. Every write of entries,
// loans, quicklinks or the catalog file as a whole announces itself here once; every view
// follows these signals instead of being refreshed by the command that wrote.
//
// An announcement made while a transaction of the catalog is open waits for it: it is
// delivered when the outermost transaction commits, merged with the others of its kind (an
// import of a thousand entries is one entriesAdded), and dropped when the writes it
// announced are rolled back. Views learn only of what has landed.
//
// Subscribers must not throw: the announcement comes after the data landed, so an error
// there would report a write as failed that has succeeded. Window subscribers run their
// refresh through the general error display.
class CatalogEvents : public QObject
{
    Q_OBJECT

  public:
    enum class Kind
    {
        Opened,
        Added,
        Changed,
        Deleted,
        Loans,
        Quicklinks,
        ListQuery,
        Wishes
    };

    // Another catalog is open, or the open one was rebuilt (switch, create and open,
    // convert, upgrade): every view loads afresh.
    void announceOpened() { announce(Kind::Opened, {}); }
    void announceAdded(const QList<int>& keys) { announce(Kind::Added, keys); }
    void announceChanged(const QList<int>& keys) { announce(Kind::Changed, keys); }
    void announceDeleted(const QList<int>& keys) { announce(Kind::Deleted, keys); }
    void announceLoans(const QList<int>& keys) { announce(Kind::Loans, keys); }
    void announceQuicklinks() { announce(Kind::Quicklinks, {}); }
    // The list query (its columns or its order) changed: the list fills afresh.
    void announceListQuery() { announce(Kind::ListQuery, {}); }
    // A wish was added, changed or removed.
    void announceWishes() { announce(Kind::Wishes, {}); }

    // Called by the catalog's transactions: the mark to go back to, the outermost commit,
    // the rollback of the writes since a mark.
    int transactionBegun();
    void transactionCommitted();
    void transactionRolledBack(int mark);

  signals:
    void catalogOpened();
    void entriesAdded(const QList<int>& keys);
    void entriesChanged(const QList<int>& keys);
    void entriesDeleted(const QList<int>& keys);
    void loansChanged(const QList<int>& keys);
    void quicklinksChanged();
    void listQueryChanged();
    void wishesChanged();

  private:
    struct Pending
    {
        Kind kind;
        QList<int> keys;
    };
    void announce(Kind kind, const QList<int>& keys);
    void deliver(const std::vector<Pending>& pending);
    void emitOne(Kind kind, const QList<int>& keys);

    int m_depth = 0;
    std::vector<Pending> m_pending;
};

} // namespace korvel::store
