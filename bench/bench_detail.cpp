// Opening the detail window for entries of a 100,000-entry catalog (every second one with a
// cover thumbnail), each with a long HTML comment: reading the entry with its audio and
// subtitle rows, working out the content, filling the window and painting it once
// (offscreen). The baseline is reading the same entry's three record sets with plain
// sqlite3_step, every column of every row.
#include "BenchCatalog.h"

#include "detail/CoverViewer.h"
#include "detail/DetailContent.h"
#include "detail/DetailWindow.h"
#include "store/CatalogStore.h"
#include "ui/AppContext.h"
#include "ui/Desktop.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

using namespace korvel;

namespace {

class SilentBoxes : public ui::MessageBoxes
{
  public:
    Button show(QWidget*, Kind, const QString& text, Buttons) override
    {
        qFatal("unexpected message: %s", qPrintable(text));
    }
};

class NoDesktop : public ui::Desktop
{
  public:
    bool openUrl(const QUrl&) override { return false; }
    bool startProgram(const QString&) override { return false; }
};

// Builds forty sections, each with bold, italic, underlined and linked text, numbered through %1.
QString longComment()
{
    QString html;
    for (int i = 0; i < 40; ++i)
        html += QStringLiteral("<b>Abschnitt %1:</b> Eine ausführliche Anmerkung zur Fassung, "
                               "zum Bild und zum Ton, mit <i>Hervorhebungen</i>, "
                               "<u>Unterstreichungen</u> und einem "
                               "<a href=\"https://example.org/%1\">Verweis</a>.<br>")
                    .arg(i);
    return html;
}

// Baseline: reads the entry's haupt, sprachen and untertitel rows through freshly prepared
// statements, summing the byte length of every column so each value is really fetched.
qint64 plainRead(sqlite3* db, int key)
{
    qint64 sink = 0;
    for (const char* sql :
         {"select * from haupt where nummer = ?", "select * from sprachen where nummer = ?",
          "select * from untertitel where nummer = ?"}) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        sqlite3_bind_int(st, 1, key);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                sink += sqlite3_column_bytes(st, c);
        sqlite3_finalize(st);
    }
    return sink;
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication exists, since the platform plugin is chosen when it is
    // constructed; offscreen lets the window paint without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const int n = 100000;
    const QString path = dir.filePath(QStringLiteral("detail.mdb"));
    bench::generateCollection(path, n);

    store::CatalogStore s;
    s.database().setPath(path);
    s.database().connect();
    // ensureEntryIndexes runs before any timing, so every measured lookup by key meets the same
    // catalog.
    s.database().ensureEntryIndexes();
    QList<int> keys;
    for (int k = 0; k < 40; ++k)
        keys << 1 + int((qint64(k) * 7919 * 13 + 5) % n); // spread, with and without a cover
    // Only the measured keys get the long comment.
    for (int key : keys)
        s.database().execute(QStringLiteral("update haupt set kommentar = :k where nummer = :n"),
                             {{QStringLiteral("k"), longComment()}, {QStringLiteral("n"), key}});

    SilentBoxes boxes;
    NoDesktop desktop;
    ui::AppContext context;
    context.boxes = &boxes;
    context.desktop = &desktop;
    detail::CoverViewer viewer;
    // One window is reused for every opening.
    detail::DetailWindow window(context, s, &viewer);

    qint64 sink = 0;
    const auto plainRound = [&] {
        QElapsedTimer t;
        t.start();
        for (int key : keys)
            sink += plainRead(s.database().handle(), key);
        // Returns the mean milliseconds per key over the whole round.
        return t.nsecsElapsed() / 1e6 / keys.size();
    };
    double openTotal = 0, worst = 0;
    // Each opening is timed from loading the record to the end of the synchronous repaint; hiding
    // and event processing fall outside the timer.
    const auto openRound = [&] {
        openTotal = 0;
        worst = 0;
        for (int key : keys) {
            QElapsedTimer t;
            t.start();
            const auto record = detail::loadDetailRecord(s, key);
            window.showEntry(detail::detailContent(*record, {}));
            window.repaint(); // the first paint, at once
            const double ms = t.nsecsElapsed() / 1e6;
            openTotal += ms;
            worst = std::max(worst, ms);
            window.hide(); // closing is not part of opening
            // Pending events from hiding are handled before the next key, so they do not land in
            // its measurement.
            QCoreApplication::processEvents();
        }
        return openTotal / keys.size();
    };
    // One untimed round of each comes first; only the second rounds are reported.
    plainRound();
    openRound(); // warm: fonts, pictures, the prepared statements
    const double plain = plainRound();
    const double open = openRound();
    out << QStringLiteral("%1 entries, %2 openings (half with a cover thumbnail, each with a "
                          "%3-character comment): plain read of the three record sets %4 ms | "
                          "detail window fill + first paint %5 ms per opening (worst %6 ms), "
                          "ratio %7 | goal: under 50 ms per opening\n")
               .arg(n)
               .arg(keys.size())
               .arg(longComment().size())
               .arg(plain, 0, 'f', 3)
               .arg(open, 0, 'f', 2)
               .arg(worst, 0, 'f', 2)
               .arg(open / plain, 0, 'f', 0);
    // Reading sink gives the summed byte counts a use.
    if (sink == 42)
        out << "";
    return 0;
}
