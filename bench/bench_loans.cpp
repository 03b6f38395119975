// Lending many selected rows at once, and filling the list of a catalog with many lent
// entries, against the list fill of the same catalog without loans measured in the same run.
#include "BenchCatalog.h"

#include "app/MovieListModel.h"
#include "loans/Lending.h"
#include "loans/LentSet.h"
#include "store/CatalogDatabase.h"
#include "store/CatalogStore.h"
#include "store/EntryNumbers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using namespace korvel;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    constexpr int kEntries = 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    bench::generateCatalog(path, kEntries);

    // the same catalog twice: one copy without loans, one with every tenth entry of the list
    // lent through the program and compacted afterwards, so that both files are laid out alike
    const QString lentPath = dir.filePath(QStringLiteral("lent.mdb"));
    QFile::copy(path, lentPath);
    const auto connect = [](store::CatalogStore& s, const QString& file) {
        s.database().setPath(file);
        s.database().connect();
    };
    store::EntryNumbers numbers;
    app::MovieListModel model; // the design columns
    loans::LentSet lent;
    store::CatalogStore s;
    lent.follow(s); // as in the program: the set re-reads what the catalog announces
    connect(s, lentPath);
    model.fill(s, numbers);
    QList<int> tenth;
    for (int row = 0; row < model.rowCount(); row += 10)
        tenth << model.keyOfRow(row);
    QElapsedTimer timer;
    timer.start();
    loans::lend(
        s, tenth,
        {QStringLiteral("Eva Müller"), QStringLiteral("01.02.2004"), QStringLiteral("bis Ostern")});
    const double lendTenth = timer.nsecsElapsed() / 1e6;
    s.database().disconnect();
    store::CatalogDatabase::compactFile(lentPath);
    connect(s, lentPath);
    store::CatalogStore base;
    connect(base, path);

    timer.restart();
    lent.reload(s);
    const double reload = timer.nsecsElapsed() / 1e6;
    const qsizetype lentCount = lent.loans().size();
    loans::LentSet none;
    none.reload(base);

    // the landed fill without loans and the fill with them, taking turns so that other load
    // on the machine falls on all alike; the lent file is also filled with an empty lent set,
    // which parts the cost of the set from that of the file's longer rows
    double plainFill = 1e300, lentFill = 1e300, lentFileOnly = 1e300;
    const auto fill = [&](store::CatalogStore& catalog, const loans::LentSet& set) {
        return bench::bestOf(1, [&] {
            model.setLentKeys(QSet<int>(set.loans().keyBegin(), set.loans().keyEnd()));
            model.fill(catalog, numbers);
        });
    };
    for (int round = 0; round < 5; ++round) {
        plainFill = std::min(plainFill, fill(base, none));
        lentFill = std::min(lentFill, fill(s, lent));
        lentFileOnly = std::min(lentFileOnly, fill(s, none));
    }
    model.setLentKeys(QSet<int>(lent.loans().keyBegin(), lent.loans().keyEnd()));
    // every row's background asked once, as scrolling through the whole list would
    int coloured = 0;
    const double colours = bench::bestOf(3, [&] {
        coloured = 0;
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.data(model.index(row, 1), Qt::BackgroundRole).isValid())
                ++coloured;
    });

    // 1,000 rows selected across the list, lent at once: catalog, lent set and list cells
    QList<int> selected;
    for (int row = 5; row < model.rowCount() && selected.size() < 1000; row += 97)
        selected << model.keyOfRow(row);
    const loans::LentSet::Loan loan{QStringLiteral("Max Mustermann"), QStringLiteral("07.03.2004"),
                                    QStringLiteral("mit Booklet")};
    const double lending = bench::bestOf(3, [&] {
        loans::lend(s, selected, loan);
        model.applyLoans(selected, lent.loans());
    });
    const double returning = bench::bestOf(3, [&] {
        loans::retournieren(s, selected);
        model.applyLoans(selected, lent.loans());
    });

    out << QStringLiteral("%1 entries: fill without loans %2 ms (baseline)\n")
               .arg(kEntries)
               .arg(plainFill, 0, 'f', 1);
    out << QStringLiteral("%1 entries, %2 lent: fill %3 ms, ratio %4 (goal within 1.10); lent "
                          "set loaded at the catalog's opening in %5 ms; all %6 row colours "
                          "asked in %7 ms; the %2 lent in one go in %8 ms\n"
                          "the lent catalog filled with an empty lent set: %9 ms, ratio %10\n")
               .arg(kEntries)
               .arg(lentCount)
               .arg(lentFill, 0, 'f', 1)
               .arg(lentFill / plainFill, 0, 'f', 3)
               .arg(reload, 0, 'f', 1)
               .arg(coloured)
               .arg(colours, 0, 'f', 1)
               .arg(lendTenth, 0, 'f', 1)
               .arg(lentFileOnly, 0, 'f', 1)
               .arg(lentFileOnly / plainFill, 0, 'f', 3);
    out << QStringLiteral("lending %1 selected rows: %2 ms, ratio %3 to the fill (goal under "
                          "1000 ms); returning them: %4 ms, ratio %5\n")
               .arg(selected.size())
               .arg(lending, 0, 'f', 1)
               .arg(lending / plainFill, 0, 'f', 3)
               .arg(returning, 0, 'f', 1)
               .arg(returning / plainFill, 0, 'f', 3);
    return 0;
}
