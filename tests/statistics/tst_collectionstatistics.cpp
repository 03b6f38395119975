/*
 * Checks statistics::compute, figureLines, entriesOf and the text helpers yearIn, loanDate and
 * moneyText against hand-counted answers. Most tests read one shared fixture catalog, compute an
 * Overview for the fixture's today, and compare its Figures or one Chart per ChartKind. entriesOf
 * is then asked for the entries behind a Bar taken from that same Overview. Tests that need other
 * data build their own TempCatalog or older-layout catalog file and compute from that. The small
 * helpers flatten a Chart into labels and counts so that a whole chart compares in one QCOMPARE.
 */
#include "statistics/CollectionStatistics.h"

#include "../store/OldCatalogs.h"
#include "StatisticsFixture.h"

#include <QTest>

using namespace korvel;
using korvel::test::texts;
using statistics::ChartKind;

// Registered so these types can serve as columns of the data-driven tests below.
Q_DECLARE_METATYPE(korvel::statistics::ChartKind)
Q_DECLARE_METATYPE(korvel::test::OldLayout)
Q_DECLARE_METATYPE(korvel::statistics::Figures)

namespace {
QStringList labelsOf(const statistics::Chart& chart)
{
    QStringList out;
    for (const statistics::Bar& b : chart.bars)
        out << b.label;
    return out;
}

QList<int> countsOf(const statistics::Chart& chart)
{
    QList<int> out;
    for (const statistics::Bar& b : chart.bars)
        out << b.count;
    return out;
}

// Returns the bar whose label matches exactly. A label that is not in the chart ends the whole run
// through qFatal, so a data row naming an absent bar fails loudly instead of needing a reference
// to return.
const statistics::Bar& barNamed(const statistics::Chart& chart, const QString& label)
{
    for (const statistics::Bar& b : chart.bars)
        if (b.label == label)
            return b;
    qFatal("no bar %s", qPrintable(label));
}
} // namespace

// The collection's figures and charts, counted by the catalog, on a fixture with known answers.
class TestCollectionStatistics : public QObject
{
    Q_OBJECT

  private slots:
    // the fixture is only read: one catalog serves every test
    void initTestCase()
    {
        m_catalog = std::make_unique<testsupport::TempCatalog>();
        test::fillStatisticsFixture(m_catalog->db());
    }
    void cleanupTestCase() { m_catalog.reset(); }

    void figures()
    {
        // compute reads the whole catalog and returns the figures and every chart at once; passing
        // the fixture's today keeps this year and last year fixed whatever day the test runs.
        const statistics::Overview o =
            statistics::compute(m_catalog->store(), test::fixtureToday());
        const statistics::Figures& f = o.figures;
        QCOMPARE(f.entries, 7);
        QCOMPARE(f.discs, 10); // two entries without a disc count as one each
        // Five entries carry a price, but Epsilon's 0.0 is left out of both the priced count and
        // the average: 28.43 / 4 = 7.1075.
        QCOMPARE(f.pricedEntries, 4);
        // Compared with a tolerance because 8.130000000000001 and the other prices do not add up
        // exactly in binary.
        QVERIFY(qAbs(f.value - 28.43) < 1e-9);
        QVERIFY(f.averagePrice && qAbs(*f.averagePrice - 28.43 / 4) < 1e-9);
        // ratings 8, 6, 10, 4; none, NULL and the stored 15 are no rating
        QVERIFY(f.averageRating && qAbs(*f.averageRating - 7.0) < 1e-9);
        // 120 + 95 + 45 + 100: "90 min", "1:45" and empty texts are no running time
        QCOMPARE(f.runningMinutes, 360);
        // Alpha, Beta, Delta and Epsilon are marked Ja; their unreadable loan dates do not stop
        // them from counting as lent.
        QCOMPARE(f.lent, 4);
        QVERIFY(f.longestLoan);
        // "31.02.2003" is older but no day; "gestern" no date at all
        QCOMPARE(f.longestLoan->key, 1);
        QCOMPARE(f.longestLoan->title, QStringLiteral("Alpha"));
        QCOMPARE(f.longestLoan->borrower, QStringLiteral("Eva"));
        QCOMPARE(f.longestLoan->since, QDate(2004, 3, 7));
        // Alpha and Zeta were added this year, and Beta, Gamma and Eta last year; Delta is older
        // and Epsilon has no date.
        QCOMPARE(f.addedThisYear, 2);
        QCOMPARE(f.addedLastYear, 3);
        QCOMPARE(f.wishes, 3);
        QVERIFY(qAbs(f.wishValue - 10.0) < 1e-9);
    }

    void figureTexts()
    {
        const statistics::Overview o =
            statistics::compute(m_catalog->store(), test::fixtureToday());
        // figureLines turns the same figures into caption and text pairs in this order. Amounts
        // are in German money format, and the average carries its priced count. 360 minutes appear
        // as hours with one decimal. The captions for added entries carry the years of the given
        // today. The day count of the longest loan is grouped with a dot.
        const std::initializer_list<std::pair<const char*, const char*>> lines = {
            {"Filme", "7"},
            {"Datenträger", "10"},
            {"Wert der Sammlung", "28,43 €"},
            {"Durchschnittspreis", "7,11 € (4 Filme mit Preis)"},
            {"Durchschnittliche Wertung", "7,0 von 10"},
            {"Gesamtlaufzeit", "6,0 Stunden"},
            {"Verliehen", "4"},
            {"Neu erfasst 2026", "2"},
            {"Neu erfasst 2025", "3"},
            {"Wünsche", "3 (zusammen 10,00 €)"},
            {"Am längsten verliehen", "Alpha an Eva, seit 07.03.2004 (8.135 Tage)"}};
        QList<std::pair<QString, QString>> expected;
        for (const auto& [caption, value] : lines)
            expected.append({QString::fromUtf8(caption), QString::fromUtf8(value)});
        QCOMPARE(statistics::figureLines(o.figures, test::fixtureToday()), expected);
    }

    void charts_data()
    {
        QTest::addColumn<ChartKind>("kind");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<int>>("counts");
        // Gamma's and Eta's Komödie and Delta's KOMÖDIE make one bar of 3. Epsilon's padded
        // Komodie lacks the umlaut and stays a bar of its own. Zeta's NULL genre is the last bar.
        QTest::newRow("genres equal in the catalog's text order are one")
            << ChartKind::Genre << texts({"Komödie", "Drama", "Komodie", "ohne Genre"})
            << QList<int>{3, 2, 1, 1};
        // 1979, 1985, 1989, 1985 and 2004 are read from the free texts; Delta's empty text and
        // Zeta's two-digit 79 give no year.
        QTest::newRow("decades of years found in the text")
            << ChartKind::Decade << texts({"1970er", "1980er", "2000er", "ohne Jahr"})
            << QList<int>{1, 3, 1, 2};
        QTest::newRow("age ratings in the list's order")
            << ChartKind::AgeRating << texts({"o. A.", "12", "16", "18", "nicht angegeben"})
            << QList<int>{1, 2, 2, 1, 1};
        // Beta's dvd-9 joins DVD-9 for a count of three; Epsilon's NULL type becomes ohne Angabe.
        QTest::newRow("medium types in any case")
            << ChartKind::MediumType << texts({"DVD-5", "DVD-9", "VHS", "ohne Angabe"})
            << QList<int>{2, 3, 1, 1};
        // Gamma's 0, Delta's NULL and Zeta's 15 make up the three in keine; every value from 1 to
        // 10 keeps a bar, even at zero.
        QTest::newRow("ratings 0 to 10, NULL and out of range as none")
            << ChartKind::Rating
            << texts({"keine", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"})
            << QList<int>{3, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1};
        QTest::newRow("an entry counts once per audio language")
            << ChartKind::AudioLanguage << texts({"Deutsch", "Englisch", "Französisch"})
            << QList<int>{3, 2, 1};
        // Epsilon's NULL date of entry is the one counted in ohne Datum.
        QTest::newRow("entries added per year")
            << ChartKind::AddedPerYear << texts({"2024", "2025", "2026", "ohne Datum"})
            << QList<int>{1, 3, 2, 1};
    }
    void charts()
    {
        QFETCH(ChartKind, kind);
        QFETCH(QStringList, labels);
        QFETCH(QList<int>, counts);
        const statistics::Overview o =
            statistics::compute(m_catalog->store(), test::fixtureToday());
        QCOMPARE(labelsOf(o.chart(kind)), labels);
        QCOMPARE(countsOf(o.chart(kind)), counts);
    }

    void entriesOfBar_data()
    {
        QTest::addColumn<ChartKind>("kind");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QStringList>("entries"); // "title #visible number"
        // Entries come back sorted by title, not by key or visible number; Eta has no visible
        // number, so nothing follows its #.
        QTest::newRow("genre of three spellings") << ChartKind::Genre << QStringLiteral("Komödie")
                                                  << texts({"Delta #40", "Eta #", "Gamma #30"});
        QTest::newRow("entries without a year")
            << ChartKind::Decade << QStringLiteral("ohne Jahr") << texts({"Delta #40", "Zeta #60"});
        QTest::newRow("no rating, stored in three ways")
            << ChartKind::Rating << QStringLiteral("keine")
            << texts({"Delta #40", "Gamma #30", "Zeta #60"});
        // Alpha, Beta and Eta each appear once, although Beta and Eta both have two German rows.
        QTest::newRow("a language listed once per entry")
            << ChartKind::AudioLanguage << QStringLiteral("Deutsch")
            << texts({"Alpha #10", "Beta #20", "Eta #"});
        QTest::newRow("added on no known day")
            << ChartKind::AddedPerYear << QStringLiteral("ohne Datum") << texts({"Epsilon #50"});
    }
    void entriesOfBar()
    {
        QFETCH(ChartKind, kind);
        QFETCH(QString, bar);
        QFETCH(QStringList, entries);
        const statistics::Overview o =
            statistics::compute(m_catalog->store(), test::fixtureToday());
        QStringList listed;
        // entriesOf asks the store again for the entries behind the given bar, so the store must
        // still hold the data the Overview was computed from.
        for (const statistics::BarEntry& e :
             statistics::entriesOf(m_catalog->store(), kind, barNamed(o.chart(kind), bar)))
            listed << e.title + QStringLiteral(" #") + e.visibleNumber;
        QCOMPARE(listed, entries);
    }

    void largestGenresAndTheRest()
    {
        testsupport::TempCatalog catalog;
        // genre i has i entries: the twelve largest are 14 down to 3; 1 and 2 are "Weitere"
        int key = 1;
        for (int g = 1; g <= 14; ++g)
            for (int i = 0; i < g; ++i, ++key)
                catalog.insertEntry(key, key,
                                    {{QStringLiteral("titel"), QStringLiteral("Film %1").arg(key)},
                                     {QStringLiteral("genre"), QStringLiteral("Genre %1").arg(g)}});
        const statistics::Overview o = statistics::compute(catalog.store(), test::fixtureToday());
        const statistics::Chart& genres = o.chart(ChartKind::Genre);
        // Twelve genre bars plus Weitere: 105 entries in all, of which 1 + 2 = 3 fall into
        // Weitere.
        QCOMPARE(genres.bars.size(), 13);
        QCOMPARE(genres.bars.first().label, QStringLiteral("Genre 14"));
        QCOMPARE(genres.bars[11].label, QStringLiteral("Genre 3"));
        QCOMPARE(genres.bars.last().label, QStringLiteral("Weitere"));
        QCOMPARE(genres.bars.last().count, 3);
        QStringList rest;
        for (const statistics::BarEntry& e :
             statistics::entriesOf(catalog.store(), ChartKind::Genre, genres.bars.last()))
            rest << e.title;
        // Weitere lists the members of every folded genre, sorted by title.
        QCOMPARE(rest, texts({"Film 1", "Film 2", "Film 3"}));
    }

    void genresBeyondTheLargest_data()
    {
        QTest::addColumn<int>("genres");       // genre g has g entries
        QTest::addColumn<int>("withoutGenre"); // entries with an empty genre, as many NULL
        QTest::addColumn<QStringList>("lastLabels");
        QTest::addColumn<QList<int>>("lastCounts");
        // With 13 genres the twelve largest are 13 down to 2, leaving only Genre 1, which keeps
        // its own bar rather than becoming a Weitere of one genre.
        QTest::newRow("the rest is a single genre: shown itself")
            << 13 << 0 << texts({"Genre 2", "Genre 1"}) << QList<int>{2, 1};
        // Each withoutGenre step adds two entries, one with an empty genre and one with NULL. So 1
        // gives an ohne Genre bar of 2, placed after Weitere, which holds Genres 1 and 2 with 3
        // entries.
        QTest::newRow("entries without a genre beyond the largest: their own bar, last")
            << 14 << 1 << texts({"Genre 3", "Weitere", "ohne Genre"}) << QList<int>{3, 3, 2};
        // Twenty entries without a genre outnumber every genre, yet they still end the chart.
        QTest::newRow("many entries without a genre: last all the same")
            << 13 << 10 << texts({"Genre 2", "Genre 1", "ohne Genre"}) << QList<int>{2, 1, 20};
    }
    void genresBeyondTheLargest()
    {
        QFETCH(int, genres);
        QFETCH(int, withoutGenre);
        QFETCH(QStringList, lastLabels);
        QFETCH(QList<int>, lastCounts);
        testsupport::TempCatalog catalog;
        int key = 1;
        for (int g = 1; g <= genres; ++g)
            for (int i = 0; i < g; ++i, ++key)
                catalog.insertEntry(key, key,
                                    {{QStringLiteral("titel"), QStringLiteral("Film %1").arg(key)},
                                     {QStringLiteral("genre"), QStringLiteral("Genre %1").arg(g)}});
        // Both an empty text and NULL are written, so the counts show that they land in the same
        // bar.
        for (int i = 0; i < withoutGenre; ++i)
            for (const QVariant& none : {QVariant(QStringLiteral("")), QVariant()}) {
                catalog.insertEntry(key, key, {{QStringLiteral("genre"), none}});
                ++key;
            }
        const statistics::Chart genresChart =
            statistics::compute(catalog.store(), test::fixtureToday()).chart(ChartKind::Genre);
        QCOMPARE(labelsOf(genresChart).last(lastLabels.size()), lastLabels);
        QCOMPARE(countsOf(genresChart).last(lastCounts.size()), lastCounts);
        // total() sums the bars, so matching the number of inserted entries shows that no entry is
        // lost or counted twice when genres fold into Weitere: 105 + 2 = 107 in the second row.
        QCOMPARE(genresChart.total(), key - 1);
        // Bars are sorted by count, so the genre with the most entries leads.
        QCOMPARE(labelsOf(genresChart).first(), QStringLiteral("Genre %1").arg(genres));
    }

    // Audio rows count per entry, by every spelling of a language, and only for entries the
    // catalog still has.
    void audioLanguagesOfExistingEntries()
    {
        testsupport::TempCatalog catalog;
        for (int key = 1; key <= 3; ++key)
            catalog.insertEntry(key, key * 10,
                                {{QStringLiteral("titel"), QStringLiteral("Film %1").arg(key)}});
        // Entry 3's two spellings count once. Key 99 has no main row, so neither of its rows
        // counts, and Italienisch gets no bar at all.
        const QList<std::pair<int, QString>> audio = {
            {1, QStringLiteral("Deutsch")},      {2, QStringLiteral("deutsch")},
            {3, QStringLiteral("Deutsch")},      {3, QStringLiteral("deutsch")},
            {99, QStringLiteral("Italienisch")}, // its entry was deleted
            {99, QStringLiteral("Deutsch")}};
        for (const auto& [key, language] : audio)
            catalog.insert(QStringLiteral("sprachen"), {{QStringLiteral("nummer"), key},
                                                        {QStringLiteral("sprache"), language}});
        const statistics::Chart languages =
            statistics::compute(catalog.store(), test::fixtureToday())
                .chart(ChartKind::AudioLanguage);
        QCOMPARE(labelsOf(languages), texts({"Deutsch"}));
        QCOMPARE(countsOf(languages), QList<int>{3});
        QStringList listed;
        for (const statistics::BarEntry& e : statistics::entriesOf(
                 catalog.store(), ChartKind::AudioLanguage, languages.bars.first()))
            listed << e.title;
        QCOMPARE(listed, texts({"Film 1", "Film 2", "Film 3"}));
    }

    // Catalogs of earlier layouts lack the later columns; the window opens them as they are
    // (a catalog opened at start-up is not upgraded), so they are counted as entries that
    // leave those columns empty.
    void olderLayouts_data()
    {
        QTest::addColumn<test::OldLayout>("layout");
        QTest::addColumn<int>("lent");
        QTest::newRow("the first: no loans, no visible numbers, no wishlist")
            << test::OldLayout::First << 0;
        QTest::newRow("visible numbers, no date of entry or number of discs")
            << test::OldLayout::TextNumbers << 1;
    }
    void olderLayouts()
    {
        QFETCH(test::OldLayout, layout);
        QFETCH(int, lent);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("alt.mdb"));
        test::buildCatalog(path, test::oldLayoutStatements(layout));
        store::CatalogStore store;
        store.database().setPath(path);
        store.database().connect();
        // Drama and drama fold into one bar of 2 next to Krimi.
        const QList<std::pair<int, const char*>> genres = {
            {1, "Drama"}, {2, "Krimi"}, {3, "drama"}};
        for (const auto& [key, genre] : genres) {
            QVariantMap row{{QStringLiteral("nummer"), key},
                            {QStringLiteral("titel"), QStringLiteral("Film %1").arg(key)},
                            {QStringLiteral("genre"), QString::fromUtf8(genre)},
                            {QStringLiteral("laufzeit"), QStringLiteral("100")}};
            // Loan values are written only for the TextNumbers layout, matching the one loan its
            // data row expects.
            if (layout == test::OldLayout::TextNumbers && key == 2) {
                row[QStringLiteral("verliehen")] = QStringLiteral("Ja");
                row[QStringLiteral("verliehen_an")] = QStringLiteral("Eva");
                row[QStringLiteral("verliehen_datum")] = QStringLiteral("01.06.2026");
            }
            test::insertRow(store.database(), QStringLiteral("haupt"), row);
            test::insertRow(store.database(), QStringLiteral("sprachen"),
                            {{QStringLiteral("nummer"), key},
                             {QStringLiteral("sprache"), QStringLiteral("Deutsch")}});
        }

        const statistics::Overview o = statistics::compute(store, test::fixtureToday());
        QCOMPARE(o.figures.entries, 3);
        QCOMPARE(o.figures.discs, 3); // one disc each: no entry says otherwise
        QCOMPARE(o.figures.value, 0.0);
        QVERIFY(!o.figures.averageRating);
        // Three entries of 100 minutes each.
        QCOMPARE(o.figures.runningMinutes, 300);
        QCOMPARE(o.figures.lent, lent);
        QCOMPARE(bool(o.figures.longestLoan), lent > 0);
        QCOMPARE(o.figures.wishes, 0);
        // No entry has a date of entry, so all three fall into ohne Datum; fsk is never written,
        // so every entry is nicht angegeben.
        QCOMPARE(labelsOf(o.chart(ChartKind::AddedPerYear)), texts({"ohne Datum"}));
        QCOMPARE(countsOf(o.chart(ChartKind::AddedPerYear)), QList<int>{3});
        QCOMPARE(labelsOf(o.chart(ChartKind::AgeRating)), texts({"nicht angegeben"}));
        QCOMPARE(countsOf(o.chart(ChartKind::Genre)), (QList<int>{2, 1}));
        QCOMPARE(countsOf(o.chart(ChartKind::AudioLanguage)), QList<int>{3});
        QStringList listed;
        for (const statistics::BarEntry& e :
             statistics::entriesOf(store, ChartKind::Genre,
                                   barNamed(o.chart(ChartKind::Genre), QStringLiteral("Drama"))))
            listed << e.title + QStringLiteral(" #") + e.visibleNumber;
        // No visible number is written, so each listed entry ends in a bare #.
        QCOMPARE(listed, texts({"Film 1 #", "Film 3 #"}));
    }

    // The longest loan's line when the loan names nobody, or no loan says since when.
    void longestLoanLine_data()
    {
        QTest::addColumn<statistics::Figures>("figures");
        QTest::addColumn<QString>("line");
        statistics::Figures noBorrower;
        noBorrower.lent = 1;
        // A borrower of only a space is treated as nobody, so the line drops its "an" part; a loan
        // of one day reads with the singular Tag.
        noBorrower.longestLoan = statistics::Figures::Loan{1, QStringLiteral("Alpha"),
                                                           QStringLiteral(" "), QDate(2026, 6, 14)};
        QTest::newRow("lent to nobody named")
            << noBorrower << QStringLiteral("Alpha, seit 14.06.2026 (1 Tag)");
        statistics::Figures undated;
        undated.lent = 2;
        undated.undatedLoans = 2;
        // With no dated loan there is no longest loan, and the undated loans are counted in
        // brackets after the dash.
        QTest::newRow("every loan without a date") << undated << QStringLiteral("– (2 ohne Datum)");
        QTest::newRow("nothing lent") << statistics::Figures{} << QStringLiteral("–");
    }
    void longestLoanLine()
    {
        QFETCH(statistics::Figures, figures);
        QFETCH(QString, line);
        const auto lines = statistics::figureLines(figures, test::fixtureToday());
        // The longest-loan line is the last pair that figureLines returns.
        QCOMPARE(lines.last().first, QStringLiteral("Am längsten verliehen"));
        QCOMPARE(lines.last().second, line);
    }

    void emptyCatalog()
    {
        testsupport::TempCatalog catalog;
        const statistics::Overview o = statistics::compute(catalog.store(), test::fixtureToday());
        QCOMPARE(o.figures.entries, 0);
        QCOMPARE(o.figures.discs, 0);
        QVERIFY(!o.figures.averagePrice);
        QVERIFY(!o.figures.averageRating);
        QVERIFY(!o.figures.longestLoan);
        // Every chart must be empty, not only the genre chart; kAllCharts supplies the kinds to
        // visit.
        for (ChartKind kind : statistics::kAllCharts)
            QCOMPARE(o.chart(kind).total(), 0);
    }

    void yearInText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("year"); // 0: none
        QTest::newRow("about") << QStringLiteral("ca. 1979") << 1979;
        QTest::newRow("two years: the first") << QStringLiteral("2004/2005") << 2004;
        QTest::newRow("German date") << QStringLiteral("12.03.1985") << 1985;
        QTest::newRow("ISO date") << QStringLiteral("1985-03-12") << 1985;
        // Two digits are not expanded into a century, which is why the fixture's Zeta has no
        // decade.
        QTest::newRow("two digits") << QStringLiteral("Frühjahr 79") << 0;
        // 20041 is not read as 2004: a year must be a run of exactly four digits.
        QTest::newRow("five digits") << QStringLiteral("20041") << 0;
        // 0815 here and 3000 below are four digits yet give no year, while 1982 later in the same
        // text does, so four digits alone do not make a year.
        QTest::newRow("no year's number") << QStringLiteral("Folge 0815") << 0;
        QTest::newRow("a number, then a year") << QStringLiteral("3000 Meilen, 1982") << 1982;
        QTest::newRow("empty") << QString() << 0;
    }
    void yearInText()
    {
        QFETCH(QString, text);
        QFETCH(int, year);
        // value_or(0) lets the rows without a year compare against 0.
        QCOMPARE(statistics::yearIn(text).value_or(0), year);
    }

    void loanDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date"); // invalid: no date
        QTest::newRow("as proposed") << QStringLiteral("07.03.2004") << QDate(2004, 3, 7);
        QTest::newRow("short day and month") << QStringLiteral("7.3.2004") << QDate(2004, 3, 7);
        QTest::newRow("ISO") << QStringLiteral("2004-03-07") << QDate(2004, 3, 7);
        // A day that does not exist gives no date rather than rolling over into the next month.
        QTest::newRow("no such day") << QStringLiteral("31.02.2003") << QDate();
        // A two-digit year is refused rather than guessed.
        QTest::newRow("two-digit year") << QStringLiteral("07.03.04") << QDate();
        QTest::newRow("words") << QStringLiteral("gestern") << QDate();
    }
    void loanDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(statistics::loanDate(text).value_or(QDate()), date);
    }

    void moneyInGerman_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        // Rounded to cents before formatting, so the binary noise does not show; the decimal
        // comma, the dot between thousands and the euro sign after a space follow German use.
        QTest::newRow("binary noise") << 8.130000000000001 << QStringLiteral("8,13 €");
        QTest::newRow("thousands") << 1234.5 << QStringLiteral("1.234,50 €");
        QTest::newRow("nothing") << 0.0 << QStringLiteral("0,00 €");
    }
    void moneyInGerman()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(statistics::moneyText(amount), text);
    }

  private:
    std::unique_ptr<testsupport::TempCatalog> m_catalog;
};

QTEST_GUILESS_MAIN(TestCollectionStatistics)
#include "tst_collectionstatistics.moc"
