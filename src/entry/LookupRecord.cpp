/*
 * Turns the detail reply's element-to-value pairs into the values an entry form takes.
 * fromDetails() looks up each element and sends those that need it through the LookupRules
 * helpers, which set defaults, cut or bound values, and leave the optional fields empty when a
 * value is unusable.
 */
#include "entry/LookupRecord.h"

#include "entry/EntryRules.h"

namespace korvel::entry {

namespace LookupRules {

QString ageRating(const QString& fetched)
{
    const QString text = fetched.isEmpty() ? QStringLiteral("o. A.") : fetched;
    // every test looks at the same text; a later hit overrides an earlier one
    QString result = text;
    if (text.contains(QLatin1String("o. A.")))
        result = QStringLiteral("o. A.");
    if (text.contains(QLatin1Char('J')))
        result = QStringLiteral("18");
    if (text.contains(QLatin1String("Jugendfreigabe")))
        result = QStringLiteral("18");
    if (text.contains(QLatin1String("SPIO")))
        result = QStringLiteral("JK/SPIO");
    return result;
}

QStringList extrasLines(const QString& fetched)
{
    QStringList lines;
    QString rest = fetched;
    // The second separator cuts only what follows the last "<br>": "A , B<br>C , D" gives "A , B",
    // "C", "D".
    for (const QString& separator : {QStringLiteral("<br>"), QStringLiteral(" , ")}) {
        for (int at = rest.indexOf(separator); at >= 0; at = rest.indexOf(separator)) {
            lines << rest.left(at);
            rest = rest.mid(at + separator.size());
        }
    }
    lines << rest;
    lines.removeAll(QString());
    return lines;
}

QString productionYear(const QString& fetched)
{
    return fetched.right(4);
}

QString price(const QString& fetched)
{
    return fetched.isEmpty() || fetched == QLatin1String("0") ? QStringLiteral("0.00") : fetched;
}

std::optional<QString> mediaCount(const QString& fetched)
{
    bool ok = false;
    // " 3 " gives 3 and "150" is capped to 99; "0", "-2", "x" or an empty value give nothing.
    const int count = fetched.trimmed().toInt(&ok);
    if (!ok || count <= 0)
        return std::nullopt;
    return EntryRules::mediaCountText(std::min(count, 99));
}

std::optional<int> regionIndex(const QString& fetched)
{
    bool ok = false;
    const int code = fetched.toInt(&ok);
    if (!ok || code < 0 || code > 6)
        return std::nullopt;
    return code;
}

} // namespace LookupRules

LookupRecord LookupRecord::fromDetails(const QHash<QString, QString>& d, bool extendedCast)
{
    // A missing element reads as an empty string, so every field has a value before the defaults
    // apply.
    const auto value = [&d](const char* name) { return d.value(QString::fromUtf8(name)); };
    const auto orDashes = [](const QString& v) { return v.isEmpty() ? QStringLiteral("---") : v; };

    LookupRecord r;
    r.titel = value("Filmtitel");
    r.fetchedCast = value("Darsteller");
    const QString extended = value("Darsteller_EXT");
    // The extended cast is used only when the option is on and the reply carries it; otherwise the
    // form gets the plain one.
    r.darsteller = extendedCast && !extended.isEmpty() ? extended : r.fetchedCast;
    r.regie = value("Regie");
    r.musik = orDashes(value("Musik"));
    r.datum = LookupRules::productionYear(value("Herstellungsjahr"));
    r.fsk = LookupRules::ageRating(value("FSK"));
    r.genre = orDashes(value("Genre"));
    r.laufzeit = value("Laufzeit");
    r.drehbuch = orDashes(value("Buch"));
    r.produzent = orDashes(value("Produzent"));
    r.kostueme = orDashes(value("Kostüme"));
    r.effekte = orDashes(value("Effekte"));
    r.beschreibung = value("Filminhalt");
    r.ean = value("EAN");
    r.preis = LookupRules::price(value("Amazonpreis"));
    r.medienanzahl = LookupRules::mediaCount(value("CDAnzahl"));
    r.originaltitel = orDashes(value("Originaltitel"));
    r.region = LookupRules::regionIndex(value("Regionalcode"));
    r.dvdextras = LookupRules::extrasLines(value("Extras"));
    return r;
}

} // namespace korvel::entry
