#include "statistics/CollectionStatistics.h"

#include "common/GermanCollation.h"
#include "entry/DomainLists.h"
#include "entry/EntryRules.h"
#include "store/CatalogStore.h"
#include "store/Tally.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>

namespace korvel::statistics {

namespace {

const QString kCount = QStringLiteral("n");

// The entry columns this catalog has. Older layouts lack the later ones (loans, age rating,
// rating, price, visible number, date of entry, number of discs), and a catalog opened at
// start-up is read as it is: a missing column reads as NULL, as an entry that leaves it empty.
class EntryColumns
{
  public:
    explicit EntryColumns(store::CatalogStore& store)
    {
        for (const store::CatalogDatabase::Column& c :
             store.database().columns(QStringLiteral("haupt")))
            m_names.insert(c.name.toLower());
    }
    QString operator()(const char* name) const
    {
        return m_names.contains(QLatin1String(name)) ? QString::fromLatin1(name)
                                                     : QStringLiteral("null");
    }

  private:
    QSet<QString> m_names;
};

// The value each chart counts, as one expression over haupt (sprachen for the languages);
// the entries of a bar are found again through the same expression, so both agree on every
// stored form. NULL and empty are one; the rest (blanks around a name, case) is judged when
// the counted values become bars, on the few distinct values rather than on every row.
QString valueExpression(ChartKind kind, const EntryColumns& col)
{
    const auto orEmpty = [](const QString& value) {
        return QStringLiteral("coalesce(%1, '')").arg(value);
    };
    switch (kind) {
    case ChartKind::Genre:
        return orEmpty(col("genre"));
    case ChartKind::Decade:
        return orEmpty(col("datum"));
    case ChartKind::AgeRating:
        return orEmpty(col("fsk"));
    case ChartKind::MediumType:
        return orEmpty(col("dvdtyp"));
    case ChartKind::Rating:
        return orEmpty(col("wertung"));
    case ChartKind::AudioLanguage:
        return orEmpty(QStringLiteral("sprache"));
    case ChartKind::AddedPerYear:
        return orEmpty(QStringLiteral("substr(%1, 1, 4)").arg(col("eingabedatum")));
    }
    return {};
}

QLocale german()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

// A query of its own over the connection: no shared component is touched.
struct Query
{
    Query(store::CatalogStore& store, const QString& sql, const QVariantMap& params = {})
        : rs(store.database(), QStringLiteral("statistik"), {sql})
    {
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            rs.bind(it.key(), it.value());
        rs.open();
    }
    store::RecordSet rs;
};

// Distinct stored values with their counts, as the catalog tallied them (byte for byte).
struct Group
{
    QString value; // as stored
    int count = 0;
    QString name = {}; // what a chart calls it
};

QList<Group> groupsOf(const QVariant& tally)
{
    QList<Group> groups;
    for (const store::TallyItem& item : store::readTally(tally.toByteArray()))
        groups.append({item.value, int(item.count)});
    return groups;
}

// Values that the catalog's text order holds equal ("Drama", "drama") become one bar, named
// by the spelling most entries use.
QList<Bar> mergeEqualTexts(QList<Group> groups)
{
    for (Group& g : groups)
        g.name = g.value.trimmed(); // blanks around a name do not count
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        const int c = GermanCollation::compare(a.name, b.name);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    QList<Bar> bars;
    int labelCount = 0;
    for (const Group& g : groups) {
        if (bars.isEmpty() || GermanCollation::compare(bars.last().label, g.name) != 0) {
            bars.append({g.name, 0, {}});
            labelCount = 0;
        }
        Bar& bar = bars.last();
        bar.count += g.count;
        bar.members << g.value;
        if (g.count > labelCount) {
            bar.label = g.name;
            labelCount = g.count;
        }
    }
    return bars;
}

void byCountDescending(QList<Bar>& bars)
{
    std::stable_sort(bars.begin(), bars.end(),
                     [](const Bar& a, const Bar& b) { return a.count > b.count; });
}

// The empty value gets a name and goes last.
void nameEmpty(QList<Bar>& bars, const QString& name)
{
    for (qsizetype i = 0; i < bars.size(); ++i) {
        if (bars[i].label.isEmpty()) {
            Bar empty = bars.takeAt(i);
            empty.label = name;
            bars.append(empty);
            return;
        }
    }
}

// The values of a domain list first, in its order, then the others in text order.
void inListOrder(QList<Bar>& bars, const QStringList& list)
{
    const auto rank = [&list](const Bar& b) {
        for (qsizetype i = 0; i < list.size(); ++i)
            if (GermanCollation::compare(list[i], b.label) == 0)
                return i;
        return list.size();
    };
    std::stable_sort(bars.begin(), bars.end(),
                     [&rank](const Bar& a, const Bar& b) { return rank(a) < rank(b); });
}

Chart textChart(const QList<Group>& groups, ChartKind kind, const QString& emptyName)
{
    Chart chart{kind, {}};
    chart.bars = mergeEqualTexts(groups);
    switch (kind) {
    case ChartKind::Genre: {
        // entries without a genre are their own bar, last, however many genres there are
        std::optional<Bar> none;
        for (qsizetype i = 0; i < chart.bars.size(); ++i)
            if (chart.bars[i].label.isEmpty()) {
                none = chart.bars.takeAt(i);
                break;
            }
        byCountDescending(chart.bars);
        // a "Weitere" standing for one genre only would hide its name: it is shown itself
        if (chart.bars.size() > kLargestGenres + 1) {
            Bar rest{QStringLiteral("Weitere"), 0, {}};
            for (qsizetype i = kLargestGenres; i < chart.bars.size(); ++i) {
                rest.count += chart.bars[i].count;
                rest.members << chart.bars[i].members;
            }
            chart.bars.resize(kLargestGenres);
            chart.bars.append(rest);
        }
        if (none) {
            none->label = emptyName;
            chart.bars.append(*none);
        }
        return chart;
    }
    case ChartKind::AgeRating:
        inListOrder(chart.bars, entry::DomainLists::ageRatings());
        break;
    case ChartKind::MediumType:
        inListOrder(chart.bars, entry::DomainLists::mediumTypes());
        break;
    default:
        break;
    }
    nameEmpty(chart.bars, emptyName);
    return chart;
}

// Whether value is one of the bar's stored values, byte for byte; the values are bound as one
// list (membersParam).
QString isMemberOf(const QString& value)
{
    return QStringLiteral(
               "cast(%1 as blob) in (select cast(value as blob) from json_each(:members))")
        .arg(value);
}

QVariantMap membersParam(const Bar& bar)
{
    QJsonArray members;
    for (const QString& m : bar.members)
        members.append(m);
    return {{QStringLiteral("members"),
             QString::fromUtf8(QJsonDocument(members).toJson(QJsonDocument::Compact))}};
}

// Track rows left behind by an entry that no longer exists count for nothing: their entries
// could not be listed. Such rows are rare, and checking every row against the entries would
// double the time of the count: they are looked for once, on the two key indexes alone, and
// the rows are checked only when there are some. The condition to add to a query of sprachen.
QString ofAnEntry(store::CatalogStore& store)
{
    Query q(store, QStringLiteral("select exists (select 1 from (select distinct nummer from "
                                  "sprachen) s where not exists (select 1 from haupt h where "
                                  "h.nummer = s.nummer)) as n"));
    return q.rs.value(kCount).toLongLong() != 0
               ? QStringLiteral("nummer in (select nummer from haupt)")
               : QStringLiteral("1");
}

Chart audioChart(store::CatalogStore& store, const EntryColumns& col)
{
    Chart chart{ChartKind::AudioLanguage, {}};
    if (!store.database().hasTable(QStringLiteral("sprachen")))
        return chart;
    const QString existing = ofAnEntry(store);
    // An entry counts once per language, however many tracks it has in it: the tally sees
    // each entry's rows together (the entry key's index gives them in that order).
    Query q(store, QStringLiteral("select korvel_tally_per_entry(v, nummer) as t from (select "
                                  "nummer, %1 as v from sprachen where %2 order by nummer)")
                       .arg(valueExpression(ChartKind::AudioLanguage, col), existing));
    chart.bars = mergeEqualTexts(groupsOf(q.rs.value(QStringLiteral("t"))));
    // Spellings merged into one language may meet in one entry ("Deutsch" and "deutsch"):
    // such a language is counted again as a whole.
    for (Bar& bar : chart.bars) {
        if (bar.members.size() < 2)
            continue;
        // by the stored spellings, as the bar's entries are listed: a trimmed comparison with
        // the bar's name would miss entries that only know another spelling ("deutsch")
        Query again(
            store,
            QStringLiteral("select count(distinct nummer) as n from sprachen where %1 and %2")
                .arg(isMemberOf(valueExpression(ChartKind::AudioLanguage, col)), existing),
            membersParam(bar));
        bar.count = again.rs.text(kCount).toInt();
    }
    byCountDescending(chart.bars);
    nameEmpty(chart.bars, QStringLiteral("ohne Angabe"));
    return chart;
}

// Bars by a year found in each value, in year order, and one bar for the values without one.
// bucket: the bar's key for a year (the year itself, or its decade).
Chart yearChart(ChartKind kind, const QList<Group>& groups,
                const std::function<std::optional<int>(const QString&)>& yearOf,
                const std::function<int(int)>& bucket, const QString& suffix, const QString& noYear)
{
    Chart chart{kind, {}};
    QMap<int, Bar> years;
    Bar none{noYear, 0, {}};
    for (const Group& g : groups) {
        const std::optional<int> year = yearOf(g.value);
        Bar& bar = year ? years[bucket(*year)] : none;
        bar.count += g.count;
        bar.members << g.value;
    }
    for (auto it = years.begin(); it != years.end(); ++it) {
        it->label = QString::number(it.key()) + suffix;
        chart.bars.append(*it);
    }
    if (none.count > 0)
        chart.bars.append(none);
    return chart;
}

Chart decadeChart(const QList<Group>& groups)
{
    return yearChart(
        ChartKind::Decade, groups, yearIn, [](int year) { return year / 10 * 10; },
        QStringLiteral("er"), QStringLiteral("ohne Jahr"));
}

// A rating as the entry dialogs read it: a whole number 0 to 10, anything else none (0).
int ratingOf(const QString& stored)
{
    bool ok = false;
    const int n = stored.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= 10 ? n : 0;
}

std::optional<int> yearOfStoredDate(const QString& year)
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (!fourDigits.match(year).hasMatch())
        return std::nullopt;
    return year.toInt();
}

Chart ratingChart(const QList<Group>& groups)
{
    Chart chart{ChartKind::Rating, {}};
    for (int i = 0; i <= 10; ++i)
        chart.bars.append({i == 0 ? QStringLiteral("keine") : QString::number(i), 0, {}});
    for (const Group& g : groups) {
        Bar& bar = chart.bars[ratingOf(g.value)];
        bar.count += g.count;
        bar.members << g.value;
    }
    return chart;
}

Chart addedChart(const QList<Group>& groups)
{
    return yearChart(
        ChartKind::AddedPerYear, groups, yearOfStoredDate, [](int year) { return year; }, QString(),
        QStringLiteral("ohne Datum"));
}

// One pass over the entries gives every figure and the entries' charts: sums, and a tally of
// each charted value, so the columns stored behind the cover picture are read once and
// nothing is sorted.
void entriesPass(store::CatalogStore& store, const EntryColumns& col, const QDate& today,
                 Overview& out)
{
    const QString sql =
        QStringLiteral(
            "select count(*) as n, sum(coalesce(%1, 1)) as discs, total(%2) as value, "
            "count(case when %2 > 0 then 1 end) as priced, "
            "total(case when %2 > 0 then %2 end) as pricedsum, korvel_tally(%3) as minutes, "
            "korvel_tally(%4) as genre, korvel_tally(%5) as decade, korvel_tally(%6) as fsk, "
            "korvel_tally(%7) as medium, korvel_tally(%8) as rating, korvel_tally(%9) as added, "
            "korvel_tally(case when %10 = 'Ja' then coalesce(%11, '') end, nummer) as loans "
            "from haupt")
            .arg(col("medienanzahl"), col("preis"), col("laufzeit"),
                 valueExpression(ChartKind::Genre, col), valueExpression(ChartKind::Decade, col),
                 valueExpression(ChartKind::AgeRating, col),
                 valueExpression(ChartKind::MediumType, col),
                 valueExpression(ChartKind::Rating, col),
                 valueExpression(ChartKind::AddedPerYear, col))
            .arg(col("verliehen"), col("verliehen_datum"));
    Figures& f = out.figures;
    QList<store::TallyItem> loans;
    QList<Group> ratings;
    {
        Query q(store, sql);
        const store::RecordSet& r = q.rs;
        f.entries = int(r.value(kCount).toLongLong());
        f.discs = r.value(QStringLiteral("discs")).toLongLong();
        f.value = r.value(QStringLiteral("value")).toDouble();
        f.pricedEntries = int(r.value(QStringLiteral("priced")).toLongLong());
        if (f.pricedEntries > 0)
            f.averagePrice = r.value(QStringLiteral("pricedsum")).toDouble() / f.pricedEntries;
        // running times as the entry dialogs take them: a whole number of minutes (blanks
        // around it do not count); "ca. 90" or "1:45" are none
        for (const Group& g : groupsOf(r.value(QStringLiteral("minutes"))))
            if (const auto n = entry::EntryRules::toWholeNumber(g.value.trimmed()); n && *n > 0)
                f.runningMinutes += qint64(*n) * g.count;
        const auto tally = [&r](const char* column) {
            return groupsOf(r.value(QString::fromLatin1(column)));
        };
        ratings = tally("rating");
        const QList<Group> added = tally("added");
        out.charts = {
            textChart(tally("genre"), ChartKind::Genre, QStringLiteral("ohne Genre")),
            decadeChart(tally("decade")),
            // "o. A." is a rating of its own ("ohne Altersbeschränkung"): the missing one is
            // named so that the two are not mistaken for each other
            textChart(tally("fsk"), ChartKind::AgeRating, QStringLiteral("nicht angegeben")),
            textChart(tally("medium"), ChartKind::MediumType, QStringLiteral("ohne Angabe")),
            ratingChart(ratings), Chart{ChartKind::AudioLanguage, {}}, addedChart(added)};
        loans = store::readTally(r.value(QStringLiteral("loans")).toByteArray());
    }

    int rated = 0, ratingSum = 0;
    for (const Group& g : ratings) {
        const int rating = ratingOf(g.value);
        if (rating > 0) {
            rated += g.count;
            ratingSum += rating * g.count;
        }
    }
    if (rated > 0)
        f.averageRating = double(ratingSum) / rated;
    for (const Bar& b : out.chart(ChartKind::AddedPerYear).bars) {
        if (b.label == QString::number(today.year()))
            f.addedThisYear = b.count;
        else if (b.label == QString::number(today.year() - 1))
            f.addedLastYear = b.count;
    }

    std::optional<QDate> oldest;
    qint64 oldestKey = 0;
    for (const store::TallyItem& loan : loans) {
        f.lent += int(loan.count);
        const std::optional<QDate> since = loanDate(loan.value);
        if (!since)
            f.undatedLoans += int(loan.count);
        if (since &&
            (!oldest || *since < *oldest || (*since == *oldest && loan.firstKey < oldestKey))) {
            oldest = since;
            oldestKey = loan.firstKey;
        }
    }
    if (oldest) {
        Query q(store,
                QStringLiteral("select titel, %1 as verliehen_an from haupt where nummer = :nummer")
                    .arg(col("verliehen_an")),
                {{QStringLiteral("nummer"), oldestKey}});
        if (!q.rs.atEnd())
            f.longestLoan = Figures::Loan{int(oldestKey), q.rs.text(QStringLiteral("titel")),
                                          q.rs.text(QStringLiteral("verliehen_an")), *oldest};
    }
}

void wishes(store::CatalogStore& store, Figures& f)
{
    if (!store.database().hasTable(QStringLiteral("wunschliste")))
        return;
    Query q(store, QStringLiteral("select count(*) as n, total(preis) as p from wunschliste"));
    f.wishes = int(q.rs.value(kCount).toLongLong());
    f.wishValue = q.rs.value(QStringLiteral("p")).toDouble();
}

QString numberText(qint64 n)
{
    return german().toString(n);
}

QString counted(qint64 n, const char* one, const char* many)
{
    return numberText(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? one : many);
}

} // namespace

int Chart::total() const
{
    int sum = 0;
    for (const Bar& b : bars)
        sum += b.count;
    return sum;
}

const Chart& Overview::chart(ChartKind kind) const
{
    for (const Chart& c : charts)
        if (c.kind == kind)
            return c;
    static const Chart none;
    return none;
}

QString chartTitle(ChartKind kind)
{
    switch (kind) {
    case ChartKind::Genre:
        return QStringLiteral("Filme je Genre");
    case ChartKind::Decade:
        return QStringLiteral("Filme je Jahrzehnt");
    case ChartKind::AgeRating:
        return QStringLiteral("Filme je Altersfreigabe");
    case ChartKind::MediumType:
        return QStringLiteral("Filme je Medientyp");
    case ChartKind::Rating:
        return QStringLiteral("Filme je Wertung");
    case ChartKind::AudioLanguage:
        return QStringLiteral("Filme je Tonsprache");
    case ChartKind::AddedPerYear:
        return QStringLiteral("Neu erfasste Filme je Jahr");
    }
    return {};
}

QString categoryAxisTitle(ChartKind kind)
{
    switch (kind) {
    case ChartKind::Genre:
        return QStringLiteral("Genre");
    case ChartKind::Decade:
        return QStringLiteral("Jahrzehnt (Datum)");
    case ChartKind::AgeRating:
        return QStringLiteral("Altersfreigabe (FSK)");
    case ChartKind::MediumType:
        return QStringLiteral("Medientyp");
    case ChartKind::Rating:
        return QStringLiteral("Wertung (0 bis 10)");
    case ChartKind::AudioLanguage:
        return QStringLiteral("Tonsprache");
    case ChartKind::AddedPerYear:
        return QStringLiteral("Jahr der Erfassung");
    }
    return {};
}

QString countAxisTitle(ChartKind)
{
    return QStringLiteral("Anzahl Filme");
}

Overview compute(store::CatalogStore& store, const QDate& today)
{
    Overview out;
    const EntryColumns columns(store);
    entriesPass(store, columns, today, out);
    for (Chart& c : out.charts)
        if (c.kind == ChartKind::AudioLanguage)
            c = audioChart(store, columns);
    wishes(store, out.figures);
    return out;
}

QList<BarEntry> entriesOf(store::CatalogStore& store, ChartKind kind, const Bar& bar)
{
    const EntryColumns col(store);
    if (kind == ChartKind::AudioLanguage && !store.database().hasTable(QStringLiteral("sprachen")))
        return {};
    // the bar's values go in as one bound list; only its entries are read and sorted
    const QString sql =
        kind == ChartKind::AudioLanguage
            ? QStringLiteral("select nummer, titel, %1 as visiblenr from haupt where nummer in "
                             "(select nummer from sprachen where %2) order by titel, nummer")
                  .arg(col("visiblenr"), isMemberOf(valueExpression(kind, col)))
            : QStringLiteral("select nummer, titel, %1 as visiblenr from haupt where %2 order by "
                             "titel, nummer")
                  .arg(col("visiblenr"), isMemberOf(valueExpression(kind, col)));
    QList<BarEntry> out;
    Query q(store, sql, membersParam(bar));
    store::RecordSet& r = q.rs;
    const int k = r.fieldIndex(QStringLiteral("nummer")), t = r.fieldIndex(QStringLiteral("titel")),
              nr = r.fieldIndex(QStringLiteral("visiblenr"));
    for (; !r.atEnd(); r.next())
        out.append({r.text(k).toInt(), r.text(t), r.text(nr)});
    return out;
}

std::optional<int> yearIn(const QString& text)
{
    static const QRegularExpression standalone(QStringLiteral("(?<![0-9])[0-9]{4}(?![0-9])"));
    auto it = standalone.globalMatch(text);
    while (it.hasNext()) {
        const int year = it.next().captured().toInt();
        if (year >= 1850 && year <= 2199)
            return year;
    }
    return std::nullopt;
}

std::optional<QDate> loanDate(const QString& text)
{
    static const QRegularExpression german(
        QStringLiteral(R"(^\s*([0-9]{1,2})\.([0-9]{1,2})\.([0-9]{4})\s*$)"));
    static const QRegularExpression iso(
        QStringLiteral(R"(^\s*([0-9]{4})-([0-9]{2})-([0-9]{2})\s*$)"));
    QDate d;
    if (const auto m = german.match(text); m.hasMatch())
        d = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    else if (const auto m2 = iso.match(text); m2.hasMatch())
        d = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString moneyText(double amount)
{
    // cents as the catalog means them: 8.130000000000001 is 8,13
    const double cents = std::round(amount * 100.0) / 100.0;
    return german().toString(cents, 'f', 2) + QStringLiteral(" €");
}

QList<std::pair<QString, QString>> figureLines(const Figures& f, const QDate& today)
{
    const QLocale de = german();
    const QString none = QStringLiteral("–");
    QList<std::pair<QString, QString>> lines;
    lines.append({QStringLiteral("Filme"), numberText(f.entries)});
    lines.append({QStringLiteral("Datenträger"), numberText(f.discs)});
    lines.append({QStringLiteral("Wert der Sammlung"), moneyText(f.value)});
    lines.append({QStringLiteral("Durchschnittspreis"),
                  f.averagePrice ? QStringLiteral("%1 (%2 mit Preis)")
                                       .arg(moneyText(*f.averagePrice),
                                            counted(f.pricedEntries, "Film", "Filme"))
                                 : none});
    lines.append({QStringLiteral("Durchschnittliche Wertung"),
                  f.averageRating
                      ? QStringLiteral("%1 von 10").arg(de.toString(*f.averageRating, 'f', 1))
                      : none});
    lines.append({QStringLiteral("Gesamtlaufzeit"),
                  QStringLiteral("%1 Stunden").arg(de.toString(f.runningMinutes / 60.0, 'f', 1))});
    lines.append({QStringLiteral("Verliehen"), numberText(f.lent)});
    lines.append({QStringLiteral("Neu erfasst %1").arg(today.year()), numberText(f.addedThisYear)});
    lines.append(
        {QStringLiteral("Neu erfasst %1").arg(today.year() - 1), numberText(f.addedLastYear)});
    lines.append(
        {QStringLiteral("Wünsche"),
         QStringLiteral("%1 (zusammen %2)").arg(numberText(f.wishes), moneyText(f.wishValue))});
    QString longest = none;
    if (f.longestLoan) {
        const Figures::Loan& loan = *f.longestLoan;
        const QString to =
            loan.borrower.trimmed().isEmpty() ? QString() : QStringLiteral(" an ") + loan.borrower;
        longest = QStringLiteral("%1%2, seit %3 (%4)")
                      .arg(loan.title, to, loan.since.toString(QStringLiteral("dd.MM.yyyy")),
                           counted(loan.since.daysTo(today), "Tag", "Tage"));
    } else if (f.undatedLoans > 0) {
        // lent, but since when no loan says
        longest = QStringLiteral("%1 (%2 ohne Datum)").arg(none, numberText(f.undatedLoans));
    }
    lines.append({QStringLiteral("Am längsten verliehen"), longest});
    return lines;
}

} // namespace korvel::statistics
