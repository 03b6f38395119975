// Every figure and chart of the statistics window over 100,000 entries with two audio rows
// each (some languages written in two spellings, a few entries with both, so that merged
// languages are counted again) and a cover thumbnail on every second, against a plain scan of the
// same columns measured in the same run: once reading each value as the program reads a row, once
// as a bare sqlite3_step loop that only asks for each value's text.
#include "BenchCatalog.h"

#include "statistics/CollectionStatistics.h"
#include "store/CatalogDatabase.h"
#include "store/CatalogStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>

using namespace korvel;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    constexpr int kEntries = 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    bench::generateCollection(path, kEntries);
    {
        // the generated collection has one genre and one age rating: give it the spread of a
        // real one (40 genres in two spellings each, years added, loan dates, prices)
        store::CatalogDatabase db;
        db.setPath(path);
        db.connect();
        store::Transaction t(db);
        db.execute(QStringLiteral(
            "update haupt set genre = case when nummer % 7 = 0 then 'genre ' else 'Genre ' end "
            "|| (nummer % 40), fsk = case nummer % 5 when 0 then 'o. A.' when 1 then '6' "
            "when 2 then '12' when 3 then '16' else '18' end, "
            "dvdtyp = case nummer % 3 when 0 then 'DVD-5' when 1 then 'DVD-9' else 'dvd-9' end, "
            "datum = case when nummer % 9 = 0 then 'ca. ' || datum else datum end, "
            "eingabedatum = (2000 + nummer % 27) || '-03-01 00:00:00', "
            "medienanzahl = case when nummer % 4 = 0 then null else 1 + nummer % 3 end"));
        db.execute(QStringLiteral(
            "update haupt set verliehen_datum = printf('%02d.%02d.%d', 1 + nummer % 28, "
            "1 + nummer % 12, 2000 + nummer % 26) where verliehen = 'Ja'"));
        // "deutsch" beside "Deutsch" and "englisch" beside "Englisch": every fifth entry
        // writes its languages in small letters, every hundredth has German in both forms
        db.execute(
            QStringLiteral("update sprachen set sprache = lower(sprache) where nummer % 5 = 0"));
        db.execute(
            QStringLiteral("insert into sprachen (nummer, sprache, tonformat) select nummer, "
                           "'deutsch', 'Dolby AC-3' from haupt where nummer % 100 = 1"));
        for (int i = 1; i <= 300; ++i)
            db.execute(QStringLiteral("insert into wunschliste (nummer, titel, preis) values "
                                      "(:n, 'Wunsch', :p)"),
                       {{QStringLiteral("n"), i}, {QStringLiteral("p"), 4.99 + i % 10}});
        t.commit();
    }
    store::CatalogDatabase::compactFile(path);

    store::CatalogStore s;
    s.database().setPath(path);
    s.database().connect();
    const QDate today(2026, 6, 15);

    // The baseline: the columns the statistics read, stepped through once as a plain query
    // of all entries and all audio rows, every value read as text.
    qint64 cells = 0;
    const auto scan = [&] {
        cells = 0;
        for (const QString& sql :
             {QStringLiteral("select genre, datum, fsk, dvdtyp, wertung, eingabedatum, "
                             "medienanzahl, preis, laufzeit, verliehen, verliehen_datum, nummer "
                             "from haupt"),
              QStringLiteral("select nummer, sprache from sprachen"),
              QStringLiteral("select preis from wunschliste")}) {
            store::RecordSet q(s.database(), QStringLiteral("scan"), {sql});
            q.open();
            const int columns = int(q.columnNames().size());
            for (; !q.atEnd(); q.next())
                for (int c = 0; c < columns; ++c)
                    cells += q.text(c).size();
        }
    };
    const auto bareScan = [&] {
        cells = 0;
        for (const char* sql :
             {"select genre, datum, fsk, dvdtyp, wertung, eingabedatum, medienanzahl, preis, "
              "laufzeit, verliehen, verliehen_datum, nummer from haupt",
              "select nummer, sprache from sprachen", "select preis from wunschliste"}) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(s.database().handle(), sql, -1, &st, nullptr);
            const int columns = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < columns; ++c)
                    if (sqlite3_column_text(st, c))
                        cells += sqlite3_column_bytes(st, c);
            sqlite3_finalize(st);
        }
    };
    statistics::Overview overview;
    const auto all = [&] { overview = statistics::compute(s, today); };
    double plain = 1e300, bare = 1e300, stats = 1e300;
    for (int round = 0; round < 5; ++round) { // taking turns, so that other load falls on all
        plain = std::min(plain, bench::bestOf(1, scan));
        bare = std::min(bare, bench::bestOf(1, bareScan));
        stats = std::min(stats, bench::bestOf(1, all));
    }
    // a click on the largest genre's bar lists its entries
    const statistics::Chart& genres = overview.chart(statistics::ChartKind::Genre);
    int listed = 0;
    const double click = bench::bestOf(3, [&] {
        listed =
            int(statistics::entriesOf(s, statistics::ChartKind::Genre, genres.bars.first()).size());
    });

    out << QStringLiteral("%1 entries, %2 audio rows: plain scan of the same columns %3 ms "
                          "(baseline)\n")
               .arg(kEntries)
               .arg(2 * kEntries)
               .arg(plain, 0, 'f', 1);
    out << QStringLiteral("the same columns in a bare sqlite3_step loop: %1 ms\n")
               .arg(bare, 0, 'f', 1);
    out << QStringLiteral("all figures and %1 charts: %2 ms, ratio %3 (goal under 200 ms and at "
                          "most 2.0), ratio %4 to the bare loop; %5 entries counted, %6 genre "
                          "bars\n")
               .arg(overview.charts.size())
               .arg(stats, 0, 'f', 1)
               .arg(stats / plain, 0, 'f', 3)
               .arg(stats / bare, 0, 'f', 3)
               .arg(overview.figures.entries)
               .arg(genres.bars.size());
    int recounted = 0;
    for (const statistics::Bar& b : overview.chart(statistics::ChartKind::AudioLanguage).bars)
        recounted += b.members.size() > 1 ? 1 : 0;
    out << QStringLiteral("%1 audio languages counted again over their spellings\n").arg(recounted);
    out << QStringLiteral("the entries of the largest genre's bar (%1) listed in %2 ms, ratio %3\n")
               .arg(listed)
               .arg(click, 0, 'f', 1)
               .arg(click / plain, 0, 'f', 3);
    // The ratio is what a change of ours moves; the time also depends on the machine, so a
    // slow machine reports it without failing the run.
    const bool ratioMet = stats / plain <= 2.0;
    const bool timeMet = stats < 200.0;
    out << (ratioMet ? QStringLiteral("ratio goal met (at most 2.0)\n")
                     : QStringLiteral("RATIO GOAL MISSED: %1 (goal at most 2.0)\n")
                           .arg(stats / plain, 0, 'f', 3));
    out << (timeMet
                ? QStringLiteral("time goal met (under 200 ms)\n")
                : QStringLiteral("time goal missed on this machine: %1 ms (goal under 200 ms)\n")
                      .arg(stats, 0, 'f', 1));
    return ratioMet ? 0 : 1;
}
