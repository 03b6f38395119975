// Opening the wishlist window over 10,000 and 100,000 wanted DVDs (reading the table by
// release date and filling the list) and clicking the "Preis" header (reading it again by
// price). The baseline is a plain sqlite3_step read of the same rows in the same order, every
// column of every row, measured in the same run.
#include "BenchCatalog.h"

#include "common/Settings.h"
#include "online/LookupService.h"
#include "store/CatalogStore.h"
#include "ui/AppContext.h"
#include "ui/Desktop.h"
#include "ui/MessageBoxes.h"
#include "wishlist/WishlistDialog.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>

#include <sqlite3.h>

using namespace korvel;

namespace {

// Any message box during the run ends the program with its text through `qFatal`, so `show` never
// returns and no box can wait for a click offscreen.
class SilentBoxes : public ui::MessageBoxes
{
  public:
    Button show(QWidget*, Kind, const QString& text, Buttons) override
    {
        qFatal("unexpected message: %s", qPrintable(text));
    }
};

// Opening a link or starting a program always reports failure, so nothing outside the run is
// opened.
class NoDesktop : public ui::Desktop
{
  public:
    bool openUrl(const QUrl&) override { return false; }
    bool startProgram(const QString&) override { return false; }
};

// n wanted DVDs with titles, release dates, prices and both links of realistic length.
void fillWishlist(const QString& path, int n)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // All n inserts run in one transaction and are committed once at the end.
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into wunschliste (nummer, titel, releasedatum, preis, "
                       "internetlink, kauflink) values (?, ?, ?, ?, ?, ?)",
                       -1, &st, nullptr);
    for (int i = 1; i <= n; ++i) {
        const QByteArray title =
            QStringLiteral("Wunschfilm %1 – Die erweiterte Fassung").arg((i * 7919) % n).toUtf8();
        // The release date is day.month.year text. For example, i = 30 gives "03.07.1995".
        // Ordering by this column compares the texts, day first.
        const QByteArray release = QStringLiteral("%1.%2.%3")
                                       .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                       .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                       .arg(1995 + i % 30)
                                       .toUtf8();
        const QByteArray info =
            QStringLiteral("https://partner.example/dvddatabase/getinfo.php?dvdid=%1")
                .arg(100000 + i)
                .toUtf8();
        const QByteArray shop =
            QStringLiteral("https://shop.example/exec/obidos/ASIN/B000%1/ref=nosim/partner-21")
                .arg(i, 6, 10, QLatin1Char('0'))
                .toUtf8();
        sqlite3_bind_int(st, 1, i);
        // With `SQLITE_TRANSIENT`, sqlite copies the bytes, so the `QByteArray`s may go away after
        // the step.
        sqlite3_bind_text(st, 2, title.constData(), int(title.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, release.constData(), int(release.size()), SQLITE_TRANSIENT);
        // Prices run from 0.00 to 49.99. For example, i = 2 gives 74 / 100 = 0.74.
        sqlite3_bind_double(st, 4, ((i * 37) % 5000) / 100.0);
        sqlite3_bind_text(st, 5, info.constData(), int(info.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 6, shop.constData(), int(shop.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        // `reset` lets the same statement be stepped again; the next iteration binds all six
        // parameters anew.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Every column of every row in the given order, read straight from the engine.
qint64 plainRead(sqlite3* db, const char* sql)
{
    qint64 sink = 0;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(st);
        for (int c = 0; c < columns; ++c) {
            // A text value adds its byte count; any other value adds its integer value, a price is
            // cut to whole units and NULL adds 0, so every cell is read.
            if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                sink += sqlite3_column_bytes(st, c);
            else
                sink += sqlite3_column_int(st, c);
        }
    }
    sqlite3_finalize(st);
    return sink;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    // Both settings formats point at the temporary directory, so `Settings` reads and writes
    // nothing of the user's own settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    Settings settings;
    SilentBoxes boxes;
    NoDesktop desktop;
    ui::AppContext context;
    context.settings = &settings;
    context.boxes = &boxes;
    context.desktop = &desktop;
    online::LookupService lookup(settings.raw());

    for (int entries : {10000, 100000}) {
        const QString path = dir.filePath(QStringLiteral("wunsch%1.mdb").arg(entries));
        // The catalog holds only 10 entries; only the wishlist size changes between the two
        // passes.
        bench::generateCatalog(path, 10);
        fillWishlist(path, entries);

        sqlite3* raw = nullptr;
        sqlite3_open(path.toUtf8().constData(), &raw);
        qint64 sink = 0;
        const double baseOpen = bench::bestOf(
            5, [&] { sink += plainRead(raw, "select * from wunschliste order by releasedatum"); });
        const double baseSort = bench::bestOf(
            5, [&] { sink += plainRead(raw, "select * from wunschliste order by preis"); });
        // The raw connection is closed before the store opens the same file.
        sqlite3_close(raw);

        store::CatalogStore store;
        store.database().setPath(path);
        store.database().connect();
        wishlist::WishlistDialog dialog(context, store, lookup);
        const double opening = bench::bestOf(5, [&] {
            // Hiding first makes each `show()` a real show of a hidden dialog; a dialog already
            // visible would not be shown again.
            dialog.hide();
            dialog.show(); // reads the table by release date and fills the list
        });
        const double sorting =
            bench::bestOf(5, [&] { dialog.reload(wishlist::Wishlist::Column::Preis); });
        // The row count is taken after the last reload by price.
        const int rows = dialog.list()->topLevelItemCount();

        out << QStringLiteral("%1 wishes: plain sqlite3_step read by release date %2 ms, by "
                              "price %3 ms (baselines)\n")
                   .arg(entries)
                   .arg(baseOpen, 0, 'f', 1)
                   .arg(baseSort, 0, 'f', 1);
        out << QStringLiteral("%1 wishes: opening the wishlist %2 ms, ratio %3; sorting by "
                              "price %4 ms, ratio %5 (%6 rows; goal under 200 ms at 10,000)\n")
                   .arg(entries)
                   .arg(opening, 0, 'f', 1)
                   .arg(opening / baseOpen, 0, 'f', 2)
                   .arg(sorting, 0, 'f', 1)
                   .arg(sorting / baseSort, 0, 'f', 2)
                   .arg(rows);
        out.flush();
        // The test on `sink` keeps the baseline reads in use.
        if (sink == 42)
            out << "";
    }
    return 0;
}
