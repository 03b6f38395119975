#include "store/EntryNumbers.h"

#include "store/CatalogDatabase.h"
#include "store/RecordSet.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace korvel::store {

namespace {
// Hoare partitioning around the middle element. The smaller side is sorted by recursion and
// the larger one by the loop, so a bad split costs time but never stack depth.
void quicksort(QList<int>& a, qsizetype lo, qsizetype hi)
{
    while (lo < hi) {
        const int pivot = a[lo + (hi - lo) / 2];
        qsizetype i = lo;
        qsizetype j = hi;
        while (i <= j) {
            while (a[i] < pivot)
                ++i;
            while (a[j] > pivot)
                --j;
            if (i <= j) {
                std::swap(a[i], a[j]);
                ++i;
                --j;
            }
        }
        if (j - lo < hi - i) {
            quicksort(a, lo, j);
            lo = i;
        } else {
            quicksort(a, i, hi);
            hi = j;
        }
    }
}
} // namespace

void EntryNumbers::addnumber(int n)
{
    m_numbers.insert(n);
}

void EntryNumbers::deletenumber(int n)
{
    m_numbers.remove(n);
}

int EntryNumbers::getnextfreenumber() const
{
    if (m_numbers.isEmpty())
        return 1;
    const QList<int> a = numbers();
    for (qsizetype i = 0; i + 1 < a.size(); ++i)
        if (a[i] + 1 != a[i + 1])
            return a[i] + 1;
    // the largest number a column can hold has no successor; proposing it again is harmless,
    // as duplicates are allowed
    return a.last() < std::numeric_limits<int>::max() ? a.last() + 1 : a.last();
}

QList<int> EntryNumbers::numbers() const
{
    QList<int> a(m_numbers.cbegin(), m_numbers.cend());
    ArraySort(a);
    return a;
}

void EntryNumbers::ArraySort(QList<int>& values)
{
    if (values.size() > 1)
        quicksort(values, 0, values.size() - 1);
}

int EntryNumbers::nextEntryKey(RecordSet& haupt)
{
    // The last key in key order, found through the key's index instead of reading every
    // entry with its cover picture.
    BorrowedQuery q(haupt, {QStringLiteral("select nummer from haupt"),
                            QStringLiteral("order by nummer desc limit 1")});
    if (q->atEnd())
        return 1;
    return int(q->integer(QStringLiteral("nummer"))) + 1;
}

int EntryNumbers::freeEntryKey(CatalogDatabase& db, int wanted)
{
    // asked of the connection itself, not through the shared haupt component: every saved
    // entry (an import's ten thousand too) pays for it, and the key's index answers at once
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.handle(), "select max(nummer) from haupt", -1, &st, nullptr) !=
        SQLITE_OK)
        db.throwError({});
    const int step = sqlite3_step(st);
    const qint64 highest = step == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    if (step != SQLITE_ROW)
        db.throwError({});
    return int(std::max<qint64>(wanted, highest + 1));
}

} // namespace korvel::store
