/*
 * Maps the printable field captions to their database column names and turns stored values into
 * print text. One static table feeds two caches built once, on first call: the caption list in
 * table order and a caption-to-column hash. Captions outside the table pass through column and
 * printedText unchanged.
 */
#include "print/PrintFields.h"

#include "entry/DomainLists.h"

#include <QHash>

namespace korvel::print::PrintFields {

namespace {

struct Field
{
    const char* caption;
    const char* column;
};

// Two captions can share a column. "Darsteller" and "Darsteller Ext" both read darsteller, and
// heading prints the latter under the former's name.
const Field table[] = {
    {"Bildformat", "bildformat"},
    {"Bildtyp", "bildtyp"},
    {"Buch", "buch"},
    {"Darsteller", "darsteller"},
    {"Darsteller Ext", "darsteller"},
    {"Datum", "datum"},
    {"DVD-Extras", "dvdextras"},
    {"Dvdtyp", "dvdtyp"},
    {"EAN", "ean"},
    {"Effekte", "visuelle_effekte"},
    {"FSK", "fsk"},
    {"Genre", "genre"},
    {"Inhaltsangabe", "beschreibung"},
    {"Kommentar", "kommentar"},
    {"Kostüme", "kostueme"},
    {"Laufzeit", "laufzeit"},
    {"Mastering", "mastering"},
    {"Medienanzahl", "medienanzahl"},
    {"Musik", "musik"},
    {"Nummer", "visiblenr"},
    {"Originaltitel", "originaltitel"},
    {"Preis", "preis"},
    {"Produzent", "produzent"},
    {"Regie", "regie"},
    {"Region", "region"},
    {"Titel", "titel"},
    {"Wertung", "wertung"},
};

const QHash<QString, QString>& columns()
{
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        for (const Field& f : table)
            m.insert(QString::fromUtf8(f.caption), QString::fromUtf8(f.column));
        return m;
    }();
    return map;
}

} // namespace

const QStringList& captions()
{
    static const QStringList list = [] {
        QStringList l;
        for (const Field& f : table)
            l << QString::fromUtf8(f.caption);
        return l;
    }();
    return list;
}

bool isCaption(const QString& caption)
{
    return columns().contains(caption);
}

QString column(const QString& caption)
{
    // An unknown caption is returned as its own column name, so "Foo" gives "Foo".
    return columns().value(caption, caption);
}

QString heading(const QString& caption)
{
    return caption == QLatin1String("Darsteller Ext") ? QStringLiteral("Darsteller") : caption;
}

// Removes each parenthesised part together with its brackets, so "Anna (Rolle) Berg" gives "Anna
// Berg". An opening bracket without a closing one is removed on its own. The search restarts at
// open because the removal has shifted the rest of the text there.
QString withoutParenthesised(const QString& text)
{
    QString result = text;
    for (qsizetype open = result.indexOf(QLatin1Char('(')); open >= 0;
         open = result.indexOf(QLatin1Char('('), open)) {
        const qsizetype close = result.indexOf(QLatin1Char(')'), open + 1);
        result.remove(open, close < 0 ? 1 : close - open + 1);
    }
    return result;
}

QString printedText(const QString& caption, const QString& stored)
{
    // Only "0" prints as 4:3, and any other value, empty included, prints as 16:9. Bildtyp instead
    // treats empty like "0".
    if (caption == QLatin1String("Bildformat"))
        return stored == QLatin1String("0") ? QStringLiteral("4:3") : QStringLiteral("16:9");
    if (caption == QLatin1String("Bildtyp"))
        return stored.isEmpty() || stored == QLatin1String("0") ? QStringLiteral("PAL")
                                                                : QStringLiteral("NTSC");
    if (caption == QLatin1String("Darsteller"))
        return withoutParenthesised(stored);
    if (caption == QLatin1String("Laufzeit"))
        return stored + QStringLiteral(" min.");
    if (caption == QLatin1String("Wertung")) {
        // A value that names no rating (damaged or foreign data) is printed as stored.
        // No rating stored reads as none given, like a stored 0.
        if (stored.trimmed().isEmpty())
            return QStringLiteral("0");
        bool ok = false;
        // The number is read from the trimmed text, so " 2" prints ratings[2]. A stored "0" is
        // returned as "0" before any lookup.
        const int index = stored.trimmed().toInt(&ok);
        const QStringList& ratings = entry::DomainLists::ratings();
        if (stored == QLatin1String("0") || !ok || index < 0 || index >= ratings.size())
            return stored;
        return ratings[index];
    }
    return stored;
}

} // namespace korvel::print::PrintFields
