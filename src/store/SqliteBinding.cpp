/*
 * Converts values between Qt and SQLite statements, and converts stored date text to QDateTime or
 * to display form. bindValue picks the sqlite3_bind call that matches a QVariant's type. bindNamed
 * finds each map key as a named parameter and hands it to bindValue. columnValue works the other
 * way, choosing the QVariant type from the column's storage class. Dates are kept as "yyyy-MM-dd
 * HH:mm:ss" text: dateToStored writes them, and dateFromStored and displayDate read them by
 * checking fixed character positions instead of calling a general parser.
 */
#include "store/SqliteBinding.h"

#include <sqlite3.h>

namespace korvel::store {

QString dateToStored(const QDateTime& dt)
{
    // Fixed-width, zero-padded fields make these texts compare in time order as plain strings, for
    // four-digit years.
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime dateFromStored(const QString& text)
{
    // hand-parsed: QDateTime::fromString costs tens of microseconds, too much for list fills
    const auto num = [&](int from, int len, int& out) {
        // Fails when the text is too short for the field, so nothing is read past its end.
        if (text.size() < from + len)
            return false;
        int v = 0;
        for (int i = from; i < from + len; ++i) {
            const QChar c = text[i];
            if (!c.isDigit())
                return false;
            // Example: "2026" builds up as 2, 20, 202, 2026.
            v = v * 10 + c.digitValue();
        }
        out = v;
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The date part is required, but the separators at positions 4 and 7 are not checked;
    // "2026-12-11" alone parses, with time 00:00:00.
    if (!num(0, 4, y) || !num(5, 2, mo) || !num(8, 2, d))
        return {};
    // A time is read only from 19 characters on. num may already have written h or mi before a
    // later field fails, so all three are reset and a malformed time becomes midnight instead of
    // failing the date.
    if (text.size() >= 19 && !(num(11, 2, h) && num(14, 2, mi) && num(17, 2, s)))
        h = mi = s = 0;
    const QDate date(y, mo, d);
    // QDate rejects values such as month 13 or 31 February; the result is then an invalid
    // QDateTime.
    if (!date.isValid())
        return {};
    return QDateTime(date, QTime(h, mi, s));
}

QString displayDate(const QString& stored)
{
    // plain character moves: building QDateTime values costs microseconds each
    const auto digitsAt = [&](std::initializer_list<int> pos) {
        for (int p : pos)
            if (p >= stored.size() || !stored[p].isDigit())
                return false;
        return true;
    };
    // Any text not shaped like yyyy-MM-dd is returned untouched.
    if (stored.size() < 10 || !digitsAt({0, 1, 2, 3, 5, 6, 8, 9}) || stored[4] != u'-' ||
        stored[7] != u'-')
        return stored;
    // Example: "2026-12-11 14:05:00" gives "11.12.2026 14:05:00", and "2026-12-11 00:00:00" gives
    // "11.12.2026".
    QString out =
        stored.mid(8, 2) + QLatin1Char('.') + stored.mid(5, 2) + QLatin1Char('.') + stored.left(4);
    // The time part is copied as it stands, without a digit check.
    if (stored.size() >= 19 && stored.mid(11, 8) != QLatin1String("00:00:00"))
        out += QLatin1Char(' ') + stored.mid(11, 8);
    return out;
}

void bindValue(sqlite3_stmt* st, int index, const QVariant& value)
{
    // An invalid QVariant and a null one of any type both bind SQL NULL.
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Bool binds as 0 or 1.
        sqlite3_bind_int64(st, index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because b is destroyed
        // when this case ends.
        sqlite3_bind_blob64(st, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate:
        // A QDate binds as its midnight, so it is stored in the same full form as a QDateTime. The
        // temporary UTF-8 array lives until the call returns, and SQLite copies it.
        sqlite3_bind_text(st, index, dateToStored(value.toDate().startOfDay()).toUtf8().constData(),
                          -1, SQLITE_TRANSIENT);
        break;
    case QMetaType::QDateTime:
        sqlite3_bind_text(st, index, dateToStored(value.toDateTime()).toUtf8().constData(), -1,
                          SQLITE_TRANSIENT);
        break;
    default: {
        // Every other type, QString included, binds as its toString() text in UTF-8.
        const QByteArray t = value.toString().toUtf8();
        sqlite3_bind_text64(st, index, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                            SQLITE_UTF8);
        break;
    }
    }
}

QVariant columnValue(sqlite3_stmt* st, int index)
{
    // The storage class of the value in the current row decides the QVariant type; the declared
    // column type plays no part.
    switch (sqlite3_column_type(st, index)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, index));
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(st, index);
        // The length is asked for after the blob is fetched, so it describes the bytes just
        // returned.
        return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st, index)));
    }
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, index));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(st, index)));
    }
    }
}

void bindNamed(sqlite3_stmt* st, const QVariantMap& params)
{
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        QString key = it.key();
        // "title" and ":title" both address the parameter ":title".
        if (!key.startsWith(QLatin1Char(':')))
            key.prepend(QLatin1Char(':'));
        const int idx = sqlite3_bind_parameter_index(st, key.toUtf8().constData());
        // An index of 0 means the statement has no such parameter, and the entry is skipped.
        // Parameters missing from the map keep what they held, which is NULL on a fresh statement.
        if (idx > 0)
            bindValue(st, idx, it.value());
    }
}

} // namespace korvel::store
