/*
 * Announcements made while a transaction is open are queued, with a depth counter tracking
 * nesting, and go out only when the outermost commit brings the depth back to zero. A rollback
 * cuts the queue back to the mark its transaction got at its start, and the outermost rollback
 * empties it. Delivery merges the queued items by kind, drops repeated keys and emits one signal
 * per kind.
 */
#include "store/CatalogEvents.h"

#include <QSet>

#include <exception>

namespace korvel::store {

int CatalogEvents::transactionBegun()
{
    ++m_depth;
    // The mark is the queue length now: with three announcements pending the mark is 3, and a
    // rollback to it keeps those three.
    return int(m_pending.size());
}

void CatalogEvents::transactionCommitted()
{
    // an inner commit keeps its announcements for the outer transaction
    if (m_depth > 0)
        --m_depth;
    if (m_depth > 0 || m_pending.empty())
        return;
    std::vector<Pending> pending;
    // The queue is already empty while the subscribers run, so an announcement they make is never
    // mixed with these.
    pending.swap(m_pending);
    deliver(pending);
}

void CatalogEvents::transactionRolledBack(int mark)
{
    if (m_depth > 0)
        --m_depth;
    // A negative mark, or one past the queue's end, cuts nothing here.
    if (mark >= 0 && mark < int(m_pending.size()))
        m_pending.resize(std::size_t(mark));
    // The outermost rollback also drops what came before an inner transaction's mark.
    if (m_depth == 0)
        m_pending.clear();
}

void CatalogEvents::announce(Kind kind, const QList<int>& keys)
{
    if (m_depth > 0) {
        m_pending.push_back({kind, keys});
        return;
    }
    deliver({{kind, keys}});
}

void CatalogEvents::deliver(const std::vector<Pending>& pending)
{
    // One signal per kind, in the order the kinds were first announced, with the keys in the
    // order written and each key once.
    std::vector<Pending> merged;
    for (const Pending& p : pending) {
        // Queued Added{1,2}, Changed{2}, Added{2,3} merge into Added{1,2,2,3} then Changed{2}; the
        // loop below makes the first Added{1,2,3}.
        auto it = std::find_if(merged.begin(), merged.end(),
                               [&](const Pending& m) { return m.kind == p.kind; });
        if (it == merged.end())
            merged.push_back(p);
        else
            it->keys += p.keys;
    }
    std::exception_ptr first;
    for (Pending& m : merged) {
        QSet<int> seen;
        QList<int> keys;
        keys.reserve(m.keys.size());
        for (int key : std::as_const(m.keys))
            if (!seen.contains(key)) {
                seen.insert(key);
                keys << key;
            }
        // every view hears of every change even when one of them fails
        try {
            emitOne(m.kind, keys);
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    // Only the first subscriber error is raised, after every signal was emitted.
    if (first)
        std::rethrow_exception(first);
}

void CatalogEvents::emitOne(Kind kind, const QList<int>& keys)
{
    switch (kind) {
    case Kind::Opened:
        emit catalogOpened();
        break;
    case Kind::Added:
        emit entriesAdded(keys);
        break;
    case Kind::Changed:
        emit entriesChanged(keys);
        break;
    case Kind::Deleted:
        emit entriesDeleted(keys);
        break;
    case Kind::Loans:
        emit loansChanged(keys);
        break;
    case Kind::Quicklinks:
        emit quicklinksChanged();
        break;
    case Kind::ListQuery:
        emit listQueryChanged();
        break;
    case Kind::Wishes:
        emit wishesChanged();
        break;
    }
}

} // namespace korvel::store
