/*
 * Creates synthetic catalog files for the benchmarks and times callables. generateCatalog makes an
 * empty file, lays down the schema through the store classes, then fills the haupt, sprachen and
 * untertitel tables with raw prepared sqlite3 statements inside one transaction, all drawn from a
 * fixed-seed generator. generateCollection reopens that finished file through a fresh
 * CatalogDatabase to add thumbnails and lending data. dropEntryIndexes edits a file through its
 * own sqlite3 connection, and bestOf only measures.
 */
#include "BenchCatalog.h"

#include "entry/Thumbnail.h"
#include "store/CatalogDatabase.h"
#include "store/CatalogSchema.h"
#include "store/CatalogStore.h"
#include "store/SchemaUpgrade.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <sqlite3.h>

#include <limits>

namespace korvel::bench {

namespace {
// Umlauts in the pool mean the stored text contains multi-byte UTF-8 characters.
const QStringList kWords{
    QStringLiteral("Der"),      QStringLiteral("Herr"),     QStringLiteral("Ringe"),
    QStringLiteral("Matrix"),   QStringLiteral("Nacht"),    QStringLiteral("Stadt"),
    QStringLiteral("König"),    QStringLiteral("Rückkehr"), QStringLiteral("Ärger"),
    QStringLiteral("Schatten"), QStringLiteral("Sturm"),    QStringLiteral("Liebe"),
    QStringLiteral("Zeit"),     QStringLiteral("Reise"),    QStringLiteral("Spiel")};
const QStringList kNames{QStringLiteral("Keanu Reeves"),     QStringLiteral("Carrie-Anne Moss"),
                         QStringLiteral("Götz George"),      QStringLiteral("Til Schweiger"),
                         QStringLiteral("Moritz Bleibtreu"), QStringLiteral("Franka Potente"),
                         QStringLiteral("Jürgen Vogel"),     QStringLiteral("Sophie Müller")};

// Picks n items uniformly, with repetition, and joins them with single spaces; each pick advances
// r, so the order of calls fixes the content.
QString words(QRandomGenerator& r, int n, const QStringList& from)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << from[int(r.bounded(from.size()))];
    return out.join(QLatin1Char(' '));
}
} // namespace

void generateCatalog(const QString& path, int entries)
{
    QFile::remove(path);
    store::CatalogDatabase::createEmptyFile(path);
    store::CatalogStore catalog;
    store::CatalogDatabase& db = catalog.database();
    db.setPath(path);
    db.connect();
    store::CatalogSchema::createEmptyCatalog(db);
    // The schema passes through store::updateto16 before any row is inserted, so the inserts run
    // against the schema as that step leaves it.
    store::updateto16(catalog);
    // With a fixed seed, equal arguments give equal content on every run.
    QRandomGenerator r(42);
    store::Transaction t(db);
    sqlite3* h = db.handle();
    sqlite3_stmt* main = nullptr;
    sqlite3_stmt* audio = nullptr;
    sqlite3_stmt* sub = nullptr;
    // There are fifteen placeholders. Columns that are equal for every entry, such as dvdtyp,
    // verliehen and medienanzahl, are literals in the SQL.
    sqlite3_prepare_v2(
        h,
        "insert into haupt (nummer,titel,darsteller,regie,musik,genre,datum,laufzeit,"
        "dvdtyp,mastering,bildtyp,bildformat,beschreibung,fsk,wertung,verliehen,"
        "originaltitel,ean,region,preis,visiblenr,eingabedatum,medienanzahl) values "
        "(?,?,?,?,?,?,?,?,'DVD-9','Original-DVD','0','1',?,?,?,'Nein',?,?,'2',?,?,"
        "'2026-01-02 00:00:00',1)",
        -1, &main, nullptr);
    sqlite3_prepare_v2(h,
                       "insert into sprachen (nummer,sprache,tonformat,kanaele) values (?,?,?,?)",
                       -1, &audio, nullptr);
    sqlite3_prepare_v2(h, "insert into untertitel (nummer,sprache,attribute) values (?,?,?)", -1,
                       &sub, nullptr);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because b is destroyed when
    // the lambda returns.
    const auto text = [](sqlite3_stmt* st, int i, const QString& s) {
        const QByteArray b = s.toUtf8();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    };
    // sqlite3_reset keeps the old bindings, so each pass rebinds every parameter and nothing
    // carries over from the previous entry; entries of 0 or less write no rows.
    for (int n = 1; n <= entries; ++n) {
        text(main, 1, QString::number(n));
        text(main, 2, words(r, 2 + int(r.bounded(4)), kWords));
        text(main, 3, words(r, 4 + int(r.bounded(6)), kNames));
        text(main, 4, words(r, 1, kNames));
        text(main, 5, words(r, 1, kNames));
        text(main, 6, QStringLiteral("Drama"));
        // Derived fields cycle with n: for n = 100, datum is 1950 + 25 = 1975, laufzeit 80 + 10 =
        // 90, wertung 100 % 11 = 1 and preis 9.99 + 0 = 9.99.
        text(main, 7, QString::number(1950 + n % 75));
        text(main, 8, QString::number(80 + n % 90));
        text(main, 9, words(r, 60 + int(r.bounded(60)), kWords));
        text(main, 10, QStringLiteral("12"));
        sqlite3_bind_int(main, 11, n % 11);
        text(main, 12, words(r, 3, kWords));
        text(main, 13, QStringLiteral("400638133393"));
        sqlite3_bind_double(main, 14, 9.99 + n % 20);
        sqlite3_bind_int(main, 15, n);
        sqlite3_step(main);
        sqlite3_reset(main);
        // Both languages bind the same nummer n, which ties these rows to the entry just inserted.
        for (const char* lang : {"Deutsch", "Englisch"}) {
            sqlite3_bind_int(audio, 1, n);
            text(audio, 2, QString::fromLatin1(lang));
            text(audio, 3, QStringLiteral("Dolby AC-3"));
            text(audio, 4, QStringLiteral("5.1"));
            sqlite3_step(audio);
            sqlite3_reset(audio);
            sqlite3_bind_int(sub, 1, n);
            text(sub, 2, QString::fromLatin1(lang));
            text(sub, 3, QStringLiteral("caption/normal size char"));
            sqlite3_step(sub);
            sqlite3_reset(sub);
        }
    }
    sqlite3_finalize(main);
    sqlite3_finalize(audio);
    sqlite3_finalize(sub);
    t.commit();
}

void generateCollection(const QString& path, int entries)
{
    generateCatalog(path, entries);
    // a cover scan of 600 x 850 with some structure, made into a thumbnail as the program does
    QTemporaryDir dir;
    // The scan is tiles of 10 x 10 pixels with hue (x + y) / 6 plus 0 to 39, mod 360; for example,
    // the tile at x = 590, y = 840 gets a hue from 238 to 277.
    QImage scan(600, 850, QImage::Format_RGB32);
    QRandomGenerator r(7);
    {
        QPainter p(&scan);
        for (int y = 0; y < scan.height(); y += 10)
            for (int x = 0; x < scan.width(); x += 10)
                p.fillRect(x, y, 10, 10,
                           QColor::fromHsv(int((x + y) / 6 + r.bounded(40)) % 360, 160, 200));
        p.setBrush(Qt::black);
        p.drawEllipse(QPoint(300, 400), 180, 120); // no text: a core program has no fonts
    }
    const QString scanPath = dir.filePath(QStringLiteral("cover.jpg"));
    scan.save(scanPath, "JPEG", 90);
    // The thumbnail bytes are held in memory, so the scan file can vanish with dir; an empty
    // result aborts the run.
    const QByteArray thumb = entry::Thumbnail::fromFile(scanPath);
    if (thumb.isEmpty())
        qFatal("no thumbnail");

    // A fresh connection is opened because the store used inside generateCatalog is gone once that
    // function returns.
    store::CatalogDatabase db;
    db.setPath(path);
    db.connect();
    store::Transaction t(db);
    // Even keys get the same thumbnail and a cover path built from nummer, e.g. C:\Cover\4.jpg for
    // 4.
    db.execute(QStringLiteral(
                   "update haupt set cover_thumb = :t, cover = 'C:\\Cover\\' || nummer || '.jpg' "
                   "where nummer % 2 = 0"),
               {{QStringLiteral("t"), thumb}});
    // Keys divisible by 40 are also even, so every lent entry also has a thumbnail.
    db.execute(QStringLiteral("update haupt set verliehen = 'Ja', verliehen_an = 'Eva Schmidt', "
                              "verliehen_datum = '01.02.2026', verliehen_kommentar = 'bis Ostern' "
                              "where nummer % 40 = 0"));
    t.commit();
}

void dropEntryIndexes(const QString& path)
{
    sqlite3* h = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &h);
    // "if exists" makes this harmless on a file without the indexes; sqlite3_exec runs the three
    // statements in order.
    sqlite3_exec(h,
                 "drop index if exists haupt_nummer; drop index if exists sprachen_nummer; "
                 "drop index if exists untertitel_nummer",
                 nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

double bestOf(int runs, const std::function<void()>& fn)
{
    // The value starts at the largest double, so runs of 0 or less return that value.
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        fn();
        // Keeps the minimum in milliseconds: runs of 12.4, 11.9 and 12.1 ms give 11.9.
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace korvel::bench
