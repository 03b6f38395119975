/*
 * Builds a small catalog whose figures and charts the statistics tests have worked out by hand.
 * fillStatisticsFixture writes seven main entries, nine audio rows and three wishes into the given
 * database through testsupport::insertRow. fixtureToday supplies the day that the per-year and
 * loan-length figures are measured from. texts turns UTF-8 literals into the QStringList form that
 * the tests compare chart labels and listed entries with.
 */
#pragma once

// A small collection with known figures and charts: prices with binary noise, NULLs where
// the catalog allows them, years inside free texts, genres and medium types written in
// different case, loan dates that are no dates, an entry with two spellings of one language,
// entries whose tracks of one language were not written one after the other.

#include "support/TempCatalog.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

namespace korvel::test {

// Texts written in UTF-8 in the source, for the expected labels.
inline QStringList texts(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* t : list)
        out << QString::fromUtf8(t);
    return out;
}

// "today" for the fixture's figures (this year 2026, last year 2025).
inline QDate fixtureToday()
{
    return QDate(2026, 6, 15);
}

inline void fillStatisticsFixture(store::CatalogDatabase& db)
{
    const QVariant null;
    // Wraps a UTF-8 literal as a text QVariant so that umlauts reach the catalog intact; null, a
    // default QVariant, is what the rows use for their NULL columns.
    const auto t = [](const char* text) { return QVariant(QString::fromUtf8(text)); };
    struct Row
    {
        // One main-table row, with fields in the order of the initializers below; key is the
        // number the audio rows refer to, and visible is the number the tests list after a #.
        int key;
        QVariant visible, title, genre, datum, fsk, dvdtyp, wertung, laufzeit, preis, discs, added,
            lent, lentOn, lentTo;
    };
    const QVariant ja = t("Ja"), nein = t("Nein");
    // Worked figures: discs are NULL for Alpha and Epsilon and count one each, so 1+2+3+1+1+1+1 =
    // 10. Five prices are set, but Epsilon's 0.0 is not counted, leaving 8.13+0.1+0.2+20 = 28.43
    // over four entries. Ratings 0, NULL and 15 are no rating, so 8, 6, 10 and 4 average 7.
    const QList<Row> rows = {
        {1, 10, t("Alpha"), t("Drama"), t("ca. 1979"), t("16"), t("DVD-9"), 8, t("120"),
         8.130000000000001, null, t("2026-02-01 00:00:00"), ja, t("07.03.2004"), t("Eva")},
        {2, 20, t("Beta"), t("drama"), t("2004/2005"), t("16"), t("dvd-9"), 6, t("90 min"), 0.1, 2,
         t("2025-05-05 00:00:00"), ja, t("gestern"), t("Max")},
        {3, 30, t("Gamma"), t("Komödie"), t("1985"), t("12"), t("DVD-5"), 0, t("95"), null, 3,
         t("2025-12-31 00:00:00"), nein, null, null},
        {4, 40, t("Delta"), t("KOMÖDIE"), t(""), t(""), t("DVD-9"), null, t("1:45"), 0.2, 1,
         t("2024-01-01 00:00:00"), ja, t("31.02.2003"), t("Ida")},
        {5, 50, t("Epsilon"), t(" Komodie "), t("1989"), t("o. A."), null, 10, t(" 45 "), 0.0, null,
         null, ja, t("1.4.2010"), t("Udo")},
        {6, 60, t("Zeta"), null, t("Frühjahr 79"), t("18"), t("VHS"), 15, t(""), 20, 1,
         t("2026-03-03 00:00:00"), nein, null, null},
        {7, null, t("Eta"), t("Komödie"), t("12.03.1985"), t("12"), t("DVD-5"), 4, t("100"), null,
         1, t("2025-07-01 00:00:00"), nein, null, null},
    };
    for (const Row& r : rows)
        testsupport::insertRow(db, QStringLiteral("haupt"),
                               {{QStringLiteral("nummer"), r.key},
                                {QStringLiteral("visiblenr"), r.visible},
                                {QStringLiteral("titel"), r.title},
                                {QStringLiteral("genre"), r.genre},
                                {QStringLiteral("datum"), r.datum},
                                {QStringLiteral("fsk"), r.fsk},
                                {QStringLiteral("dvdtyp"), r.dvdtyp},
                                {QStringLiteral("wertung"), r.wertung},
                                {QStringLiteral("laufzeit"), r.laufzeit},
                                {QStringLiteral("preis"), r.preis},
                                {QStringLiteral("medienanzahl"), r.discs},
                                {QStringLiteral("eingabedatum"), r.added},
                                {QStringLiteral("verliehen"), r.lent},
                                {QStringLiteral("verliehen_datum"), r.lentOn},
                                {QStringLiteral("verliehen_an"), r.lentTo}});
    // Entry 1's two English rows and entry 7's two German rows are split by other entries, and
    // entry 2 has both spellings of German. Counting per entry therefore gives Deutsch 3 (entries
    // 1, 2 and 7), Englisch 2 and Französisch 1.
    const QList<std::pair<int, QString>> audio = {
        {1, QString::fromUtf8("Deutsch")},     {7, QString::fromUtf8("Deutsch")},
        {1, QString::fromUtf8("Englisch")},    {2, QString::fromUtf8("deutsch")},
        {2, QString::fromUtf8("Deutsch")},     {3, QString::fromUtf8("Englisch")},
        {4, QString::fromUtf8("Französisch")}, {7, QString::fromUtf8("Deutsch")},
        {1, QString::fromUtf8("Englisch")}};
    for (const auto& [key, language] : audio)
        testsupport::insertRow(db, QStringLiteral("sprachen"),
                               {{QStringLiteral("nummer"), key},
                                {QStringLiteral("sprache"), language},
                                {QStringLiteral("tonformat"), QStringLiteral("Dolby AC-3")}});
    // The NULL-priced wish still counts as a wish but adds nothing to the sum: 9.99 + 0.01 =
    // 10.00.
    const QList<QVariant> wishes = {9.99, 0.01, null};
    int n = 1;
    for (const QVariant& price : wishes)
        testsupport::insertRow(db, QStringLiteral("wunschliste"),
                               {{QStringLiteral("nummer"), n++},
                                {QStringLiteral("titel"), QStringLiteral("Wunsch %1").arg(n)},
                                {QStringLiteral("preis"), price}});
}

} // namespace korvel::test
