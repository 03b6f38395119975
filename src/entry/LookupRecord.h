#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvel::entry {

// A detail record of the online lookup as it goes into an entry form: the defaults for empty
// values, the age-rating tests, the extras cut into lines, the year, the region and the
// media count. Fields that are nullopt leave the form's value as it was.
struct LookupRecord
{
    QString titel;
    QString darsteller;
    QString regie;
    QString musik;
    QString datum;
    QString fsk;
    QString genre;
    QString laufzeit;
    QString drehbuch;
    QString produzent;
    QString kostueme;
    QString effekte;
    QString beschreibung;
    QString ean;
    QString preis;
    QString originaltitel;
    QStringList dvdextras;
    std::optional<QString> medienanzahl; // "01".."99"
    std::optional<int> region;           // index into the region list "0".."6"
    QString fetchedCast;                 // the reply's "Darsteller", which the upload sends

    // The record from the detail elements (element name to value). extendedCast: the main
    // window's option "Erweiterte Darsteller-Infos".
    static LookupRecord fromDetails(const QHash<QString, QString>& details, bool extendedCast);
};

namespace LookupRules {
// Empty gives "o. A."; then the four substring tests in order, a later hit winning.
QString ageRating(const QString& fetched);
// Cut at every "<br>" first, then the rest at every " , "; empty lines dropped.
QStringList extrasLines(const QString& fetched);
// The last four characters (the whole value when shorter).
QString productionYear(const QString& fetched);
// "0" and empty give "0.00".
QString price(const QString& fetched);
// A count of discs as the counter shows it; nothing for an empty, zero, negative or
// non-numeric count. Above 99 the counter's top.
std::optional<QString> mediaCount(const QString& fetched);
// The region list's index for an integer code 0 to 6, nothing otherwise.
std::optional<int> regionIndex(const QString& fetched);
} // namespace LookupRules

} // namespace korvel::entry
