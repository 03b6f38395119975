#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

namespace korvel::store {
class CatalogStore;
}

namespace korvel::statistics {

// The collection at a glance: what the statistics window shows above its charts. Counted by
// the catalog itself (aggregates), never by reading every entry into memory.
struct Figures
{
    struct Loan
    {
        int key = 0; // nummer
        QString title;
        QString borrower;
        QDate since;
    };

    int entries = 0;
    qint64 discs = 0;      // medienanzahl summed, an entry without one counting as one disc
    double value = 0;      // every stored price summed
    int pricedEntries = 0; // with a price above 0 (an empty price field is stored as 0)
    std::optional<double> averagePrice;  // over the priced entries
    std::optional<double> averageRating; // over the rated entries (wertung 1 to 10)
    qint64 runningMinutes = 0;           // laufzeit where it is a whole number
    int lent = 0;
    int undatedLoans = 0;            // lent with a loan date that is no date
    std::optional<Loan> longestLoan; // the oldest loan date that is a date
    int addedThisYear = 0;
    int addedLastYear = 0;
    int wishes = 0;
    double wishValue = 0;
};

// The charts, in the order the window offers them.
enum class ChartKind
{
    Genre,
    Decade,
    AgeRating,
    MediumType,
    Rating,
    AudioLanguage,
    AddedPerYear
};
inline constexpr std::array kAllCharts{
    ChartKind::Genre,  ChartKind::Decade,        ChartKind::AgeRating,   ChartKind::MediumType,
    ChartKind::Rating, ChartKind::AudioLanguage, ChartKind::AddedPerYear};

struct Bar
{
    QString label;
    int count = 0;
    // The stored values (exactly as the catalog holds them) that this bar stands for; the
    // entries of a bar are those with one of them.
    QStringList members;
};

struct Chart
{
    ChartKind kind = ChartKind::Genre;
    QList<Bar> bars;
    int total() const;
};

// What the chooser and the axes say about a chart.
QString chartTitle(ChartKind kind);
QString categoryAxisTitle(ChartKind kind);
QString countAxisTitle(ChartKind kind); // "Anzahl Filme": every chart counts entries

struct Overview
{
    Figures figures;
    QList<Chart> charts; // one per ChartKind, in the order of kAllCharts
    const Chart& chart(ChartKind kind) const;
};

// One entry of a bar, as the window lists it.
struct BarEntry
{
    int key = 0;           // nummer
    QString title;         // titel
    QString visibleNumber; // visiblenr, empty when the entry has none
};

// The genres shown on their own; the rest is one bar "Weitere" (unless the rest is a single
// genre, which is then shown itself). Entries without a genre are a bar of their own, last.
inline constexpr int kLargestGenres = 12;

// Figures and charts of the open catalog. today decides "this year" and "last year".
Overview compute(store::CatalogStore& store, const QDate& today);

// The entries behind a bar of a chart, by title. kind and bar as compute() returned them.
QList<BarEntry> entriesOf(store::CatalogStore& store, ChartKind kind, const Bar& bar);

// The year a free text such as "ca. 1979", "2004/2005" or "12.03.1985" names: the first
// number of four digits standing alone between 1850 and 2199.
std::optional<int> yearIn(const QString& text);
// A loan date as typed: "7.3.2004", "07.03.2004" or "2004-03-07"; nothing when no such day.
std::optional<QDate> loanDate(const QString& text);

// The figures as the window writes them, caption and value ("Wert der Sammlung",
// "1.234,50 €"); the longest loan, the one long line, comes last.
QList<std::pair<QString, QString>> figureLines(const Figures& figures, const QDate& today);
// Money in German notation: "1.234,50 €".
QString moneyText(double amount);

} // namespace korvel::statistics
