/*
 * Provides SQLite aggregate functions that count, per group, how often each distinct text value
 * occurs, plus a reader for the blob they return. Each step call fetches a heap TallyState through
 * the pointer slot SQLite keeps for the group and adds the row to a hash map keyed by the value's
 * bytes. Counting stops once an allocation has failed. finish serializes the map into a blob and
 * deletes the state. The two step variants differ in what one count means: one per row, or one per
 * run of rows with the same entry. readTally parses the blob back and stops at the first record
 * that does not fit.
 */
#include "store/Tally.h"

#include <sqlite3.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>

namespace korvel::store {

namespace {

struct Counted
{
    qint64 count = 0;
    // Starting at the highest qint64 lets any real key replace it through std::min; finish writes
    // 0 when no key came.
    qint64 firstKey = std::numeric_limits<qint64>::max();
    // Starting at the lowest qint64 means any first entry other than that value is counted.
    qint64 lastEntry = std::numeric_limits<qint64>::min(); // per-entry tallies
};

struct TallyState
{
    std::unordered_map<std::string, Counted> values;
    bool failed = false; // a step ran out of memory: the tally is incomplete
};

// The aggregate's state lives in a pointer that SQLite keeps for the group.
TallyState* state(sqlite3_context* ctx, bool create)
{
    auto** slot =
        static_cast<TallyState**>(sqlite3_aggregate_context(ctx, create ? sizeof(TallyState*) : 0));
    if (!slot)
        return nullptr;
    // A null slot means this is the group's first row.
    if (!*slot && create)
        *slot = new TallyState;
    return *slot;
}

// SQLite is C: no exception may pass through it. A step that cannot allocate reports that
// to SQLite, which ends the statement with "out of memory", and marks the tally so that its
// final step does not hand out a partial count should the statement go on.
template <typename Step> void guardedStep(sqlite3_context* ctx, Step&& step)
{
    TallyState* s = nullptr;
    // new and the map insertion inside step can throw std::bad_alloc.
    try {
        s = state(ctx, true);
        if (!s) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
        // After a failure, the remaining rows of the group are ignored.
        if (!s->failed)
            step(*s);
    } catch (...) {
        if (s)
            s->failed = true;
        sqlite3_result_error_nomem(ctx);
    }
}

std::string valueText(sqlite3_value* v)
{
    const auto* text = sqlite3_value_text(v);
    if (!text)
        return {};
    // Non-text values are turned into text first, so 5 and '5' count as the same value. The byte
    // count keeps values that contain NUL bytes whole.
    return std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_value_bytes(v)));
}

void stepByKey(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    guardedStep(ctx, [&](TallyState& s) {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
            return;
        // operator[] creates a zeroed Counted for a value seen for the first time.
        Counted& c = s.values[valueText(argv[0])];
        ++c.count;
        // A NULL key or a single-argument call leaves firstKey unchanged.
        if (argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL)
            c.firstKey = std::min<qint64>(c.firstKey, sqlite3_value_int64(argv[1]));
    });
}

void stepPerEntry(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guardedStep(ctx, [&](TallyState& s) {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
            return;
        Counted& c = s.values[valueText(argv[0])];
        const qint64 entry = sqlite3_value_int64(argv[1]);
        // Example: rows (7,"a"), (7,"a"), (9,"a") give count 2. Only the last entry is remembered,
        // so rows of entry 7 split by entry 9 would count 7 twice; this is why the input must be
        // ordered by entry.
        if (c.lastEntry != entry) {
            ++c.count;
            c.lastEntry = entry;
            // Here firstKey is the smallest entry that has the value.
            c.firstKey = std::min(c.firstKey, entry);
        }
    });
}

template <typename T> void put(QByteArray& out, T value)
{
    // The value is written as raw bytes in the host's byte order, so the blob is read correctly
    // only with the same byte order.
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T> bool take(const QByteArray& in, qsizetype& at, T& value)
{
    // Fails without reading when fewer bytes remain than the value needs; at advances only on
    // success.
    if (qsizetype(sizeof value) > in.size() - at)
        return false;
    std::memcpy(&value, in.constData() + at, sizeof value);
    at += sizeof value;
    return true;
}

void finish(sqlite3_context* ctx)
{
    TallyState* s = state(ctx, false);
    // the state goes with the group, whatever happens below
    const std::unique_ptr<TallyState> owned(s);
    try {
        if (s && s->failed) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
        QByteArray out;
        if (s) {
            for (const auto& [value, c] : s->values) {
                // Each record is an 8-byte length, the value's bytes, an 8-byte count and an
                // 8-byte firstKey. Example: "ab" seen 3 times with key 5 takes 26 bytes.
                put(out, qint64(value.size()));
                out.append(value.data(), qsizetype(value.size()));
                put(out, c.count);
                put(out, c.firstKey == std::numeric_limits<qint64>::max() ? qint64(0) : c.firstKey);
            }
        }
        sqlite3_result_blob64(ctx, out.constData(), sqlite3_uint64(out.size()), SQLITE_TRANSIENT);
    } catch (...) {
        sqlite3_result_error_nomem(ctx);
    }
}

} // namespace

void registerTally(sqlite3* db)
{
    // One name is registered with 1 and with 2 arguments, and SQLite picks between them by
    // argument count. All three functions share finish.
    sqlite3_create_function_v2(db, "korvel_tally", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               nullptr, stepByKey, finish, nullptr);
    sqlite3_create_function_v2(db, "korvel_tally", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               nullptr, stepByKey, finish, nullptr);
    sqlite3_create_function_v2(db, "korvel_tally_per_entry", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                               nullptr, nullptr, stepPerEntry, finish, nullptr);
}

QList<TallyItem> readTally(const QByteArray& blob)
{
    QList<TallyItem> items;
    qsizetype at = 0;
    while (at < blob.size()) {
        qint64 length = 0;
        TallyItem item;
        // A negative length or one running past the end stops the parse; the items read so far are
        // kept.
        if (!take(blob, at, length) || length < 0 || length > blob.size() - at)
            break;
        item.value = QString::fromUtf8(blob.constData() + at, length);
        at += length;
        // A record that is cut short is dropped entirely.
        if (!take(blob, at, item.count) || !take(blob, at, item.firstKey))
            break;
        items.append(item);
    }
    return items;
}

} // namespace korvel::store
