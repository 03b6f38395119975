// The program's start with a catalog of 10,000 and 100,000 entries (every second one with a
// cover thumbnail, every 40th lent) up to the first painted list (offscreen), whole and step by
// step, against a plain sqlite3 read of the list's columns of every entry in the same run.
// The steps are timed through the same classes the main window uses, one after the other:
// settings and catalog open (start-up), list fill with the used numbers (the list fill
// collects them), lent set, quicklinks, window geometry row, first paint of the list. Then
// the main window itself is made, shown and painted, as the program starts.
// Also the info panel as the user sees it: a row selected in the started window, per
// selection.
#include "BenchCatalog.h"

#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/Startup.h"
#include "common/Settings.h"
#include "entry/ColumnVocabulary.h"
#include "loans/LentSet.h"
#include "store/CatalogStore.h"
#include "store/EntryNumbers.h"
#include "store/WindowGeometry.h"
#include "ui/AppContext.h"
#include "ui/Desktop.h"
#include "ui/FileChooser.h"
#include "ui/MessageBoxes.h"
#include "ui/Quicklinks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

using namespace korvel;

namespace {

double msSince(QElapsedTimer& t)
{
    const double ms = t.nsecsElapsed() / 1e6;
    t.restart();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settingsDir, programDir, dataDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QTextStream out(stdout);

    for (int n : {10000, 100000}) {
        const QString path = dataDir.filePath(QStringLiteral("start%1.mdb").arg(n));
        bench::generateCollection(path, n);
        const QStringList arguments{QStringLiteral("opendb=") + path};

        qint64 sink = 0;
        // warm the file cache and measure the baseline: the list's columns of every entry
        const double plain = bench::bestOf(3, [&] {
            sqlite3* h = nullptr;
            sqlite3_open(path.toUtf8().constData(), &h);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(
                h,
                "select nummer, visiblenr, titel, darsteller, regie, musik, genre, laufzeit "
                "from haupt",
                -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < 8; ++c)
                    sink +=
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                          sqlite3_column_bytes(st, c))
                            .size();
            sqlite3_finalize(st);
            sqlite3_close(h);
        });

        // step by step
        double open = 0, connect = 0, fill = 0, lent = 0, links = 0, geometry = 0, paint = 0;
        const int runs = 3;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer t;
            {
                t.start();
                store::CatalogStore bare;
                bare.database().setPath(path);
                bare.database().connect();
                connect += msSince(t);
            }
            korvel::Settings settings;
            store::CatalogStore store;
            t.restart();
            const app::StartupState state =
                app::Startup::open(settings, store, arguments, programDir.path());
            open += msSince(t);
            if (state.failed)
                qFatal("start failed");

            app::MovieListModel model;
            QList<app::MovieListModel::Column> columns;
            for (const app::ListColumn& c : state.columns)
                columns.append({c.caption, c.width});
            model.setColumns(columns, QStringLiteral("keines"));
            store::EntryNumbers numbers;
            t.restart();
            {
                const store::WindowGeometry g =
                    store::GeometryRow::restore(store.prg(), QSize(1280, 900), QSize(988, 634));
                sink += g.placement().width();
            }
            geometry += msSince(t);
            loans::LentSet lentSet;
            lentSet.reload(store);
            lent += msSince(t);
            sink += ui::Quicklinks::forForm(store.favoritendb(), 0).size();
            links += msSince(t);
            model.setLentKeys(QSet<int>(lentSet.loans().keyBegin(), lentSet.loans().keyEnd()));
            model.fill(store, numbers);
            fill += msSince(t);
            app::MovieListView view;
            view.setModel(&model);
            view.resize(800, 560);
            view.show();
            view.header()->resizeSection(0, 0);
            QApplication::processEvents();
            sink += view.grab().width();
            paint += msSince(t);
            app::Startup::releaseCatalog(store);
        }
        const auto line = [&](const char* step, double ms) {
            out << QStringLiteral("  %1 %2 ms (ratio %3)\n")
                       .arg(QString::fromLatin1(step), -44)
                       .arg(ms / runs, 8, 'f', 1)
                       .arg(ms / runs / plain, 0, 'f', 2);
        };
        out << QStringLiteral(
                   "%1 entries, plain read of the list's columns %2 ms; steps (mean of %3):\n")
                   .arg(n)
                   .arg(plain, 0, 'f', 1)
                   .arg(runs);
        line("start-up: settings, profiles, catalog open", open);
        line("  of which a bare catalog connect", connect);
        line("window geometry row", geometry);
        line("lent set", lent);
        line("quicklinks", links);
        line("list fill with the used numbers", fill);
        line("first paint of the list", paint);

        // the main window as the program makes it, to the first painted list
        double made = 0, shown = 0, painted = 0, info = 0;
        int selections = 0;
        for (int run = 0; run < runs; ++run) {
            korvel::Settings settings;
            ui::WidgetMessageBoxes boxes;
            ui::DialogFileChooser files;
            ui::SystemDesktop desktop;
            ui::AppContext context;
            context.settings = &settings;
            context.boxes = &boxes;
            context.files = &files;
            context.desktop = &desktop;
            context.programDir = programDir.path();
            QElapsedTimer t;
            t.start();
            auto window = std::make_unique<app::MainWindow>(context, arguments);
            made += msSince(t);
            window->show();
            shown += msSince(t);
            QApplication::processEvents();
            sink += window->grab().width();
            painted += msSince(t);

            // the info panel per selection: a row chosen, the panel filled and painted
            auto* view = window->findChild<app::MovieListView*>();
            const int rows = view->model()->rowCount();
            for (int i = 0; i < 10; ++i) {
                view->setCurrentIndex(
                    view->model()->index(int((qint64(i) * 7919 * 13 + 5) % rows), 1));
                emit view->showSelectedRequested();
                QApplication::processEvents();
                sink += window->grab().width();
                ++selections;
            }
            info += msSince(t);
            window->close();
        }
        const double whole = (made + shown + painted) / runs;
        out << QStringLiteral("  main window made %1 ms, shown (list filled) %2 ms, painted %3 ms: "
                              "start to first painted list %4 ms (ratio %5)\n")
                   .arg(made / runs, 0, 'f', 1)
                   .arg(shown / runs, 0, 'f', 1)
                   .arg(painted / runs, 0, 'f', 1)
                   .arg(whole, 0, 'f', 1)
                   .arg(whole / plain, 0, 'f', 2);
        out << QStringLiteral(
                   "  info panel in the window, per selection (filled and painted): %1 ms "
                   "(ratio %2)\n")
                   .arg(info / selections, 0, 'f', 2)
                   .arg(info / selections / plain, 0, 'f', 3);
        out.flush();
        if (sink == 42)
            out << "";
    }
    return 0;
}
