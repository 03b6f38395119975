// List printing of N entries (default 10,000) through "Profil Standard Farbe Quer.tpf" into
// recorded pages, against a plain sqlite3_step loop over the same rows that draws each
// printed cell's text once into a picture; also the memory the recorded pages take.
//
//   bench_print [entries]
#include "BenchCatalog.h"

#include "print/DefaultProfiles.h"
#include "print/ListLayout.h"
#include "print/PrintFields.h"
#include "print/PrintProfile.h"
#include "store/CatalogStore.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

using namespace korvel;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    // The first argument sets N; text that is not a number gives 0.
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    bench::generateCatalog(path, n);

    const QString folder = dir.filePath(QStringLiteral("Druckprofile"));
    // The default profiles are written into a fresh folder and the landscape colour profile is
    // read back. A profile that cannot be read ends with exit code 1.
    print::DefaultProfiles::writeTo(folder);
    const auto profile = print::PrintProfile::read(
        QDir(folder).filePath(QStringLiteral("Profil Standard Farbe Quer.tpf")));
    if (!profile) {
        out << "profile not readable\n";
        return 1;
    }
    QStringList columns;
    QList<int> widths;
    for (const auto& f : profile->fields) {
        columns << print::PrintFields::column(f.caption);
        // Each field's width is computed from its percentage against 2731.
        widths << print::ListGeometry::columnWidth(2731, f.widthPercent());
    }
    // The baseline draws every cell in the first field's font.
    const QFont font = print::calculate_font(profile->fields.first().parsedFont());

    qint64 sink = 0;
    // The baseline opens its own connection each round and matches the profile's columns to the
    // select * columns by name, ignoring case.
    const double plain = bench::bestOf(3, [&] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "select *from haupt", -1, &st, nullptr);
        QList<int> at;
        for (const QString& c : columns)
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                if (c.compare(QLatin1String(sqlite3_column_name(st, i)), Qt::CaseInsensitive) == 0)
                    at << i;
        QPicture picture;
        QPainter p(&picture);
        p.setFont(font);
        int y = 60;
        while (sqlite3_step(st) == SQLITE_ROW) {
            int x = 60;
            for (int c = 0; c < at.size(); ++c) {
                p.drawText(
                    QPointF(x + 4, y + 35),
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, at[c])),
                                      sqlite3_column_bytes(st, at[c])));
                x += widths.value(c);
            }
            // Rows advance 44 units and start again at 60 once past 1800, e.g. 60, 104, 148, so
            // all rows are drawn on one picture's area.
            y = y > 1800 ? 60 : y + 44;
        }
        p.end();
        // The picture's size goes into sink so the drawing is used.
        sink += picture.size();
        sqlite3_finalize(st);
        sqlite3_close(db);
    });

    // Keys 1 to n, one per generated entry, in order.
    QList<qint64> keys;
    for (int k = 1; k <= n; ++k)
        keys << k;
    store::CatalogStore s;
    s.database().setPath(path);
    s.database().connect();
    print::RecordedPages pages;
    const double layout = bench::bestOf(3, [&] { pages = print::layOutList(s, *profile, keys); });
    // Builds and fills the print table alone, so the reading part of the layout time can be seen
    // apart.
    const double reading = bench::bestOf(3, [&] {
        print::PrintTable table = print::createprintlist(*profile);
        print::populateprintlist(table, s, keys);
    });
    // The memory is summed over the pages kept from the last layout round.
    qint64 bytes = 0;
    for (const QPicture& page : pages.pages())
        bytes += page.size();

    out << QStringLiteral("laying out %1 entries (landscape colour profile): %2 ms, %3 pages, "
                          "%4 MB recorded; plain sqlite3_step drawing each cell once %5 ms; "
                          "ratio %6; reading the entries alone %7 ms\n")
               .arg(n)
               .arg(layout, 0, 'f', 1)
               .arg(pages.pages().size())
               .arg(bytes / 1e6, 0, 'f', 2)
               .arg(plain, 0, 'f', 1)
               .arg(layout / plain, 0, 'f', 2)
               .arg(reading, 0, 'f', 1);
    if (sink == 42)
        out << "";
    return 0;
}
