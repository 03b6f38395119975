#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct sqlite3;

namespace korvel::store {

// Counting the distinct values of a column in the same pass as the other aggregates of a
// query, without the sort a GROUP BY costs; a few tallies and sums then read the entries once.
//
//   korvel_tally(value, key)            how often each value occurs, and the smallest key
//                                       (e.g. nummer) that has it
//   korvel_tally_per_entry(value, entry) how many entries have each value, counting an entry
//                                       once however many of its rows carry the value; the
//                                       rows must come ordered by entry
//
// Values are compared byte for byte as text; NULL values are not counted (as count(value)
// does). The result is a blob that readTally() reads.
void registerTally(sqlite3* db);

struct TallyItem
{
    QString value;
    qint64 count = 0;
    qint64 firstKey = 0; // the smallest key; 0 when no row gave one
};

// The result of a tally, in no particular order.
QList<TallyItem> readTally(const QByteArray& blob);

} // namespace korvel::store
