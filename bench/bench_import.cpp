// Importing N entries (default 10,000, no covers) from a generated Tellico XML file and from a
// CSV file into an empty catalog: reading plus the catalog write, against inserting the same
// rows with plain prepared sqlite3_step calls in one transaction. Then the Tellico file again
// with "Überspringen" into the catalog that already holds its entries (all skipped), and N
// entries that all name one embedded cover (a file and a thumbnail for each).
//
//   bench_import [entries]
#include "entry/Thumbnail.h"
#include "import/CollectionImport.h"
#include "import/CsvReader.h"
#include "import/TellicoReader.h"
#include "store/CatalogSchema.h"
#include "store/CatalogStore.h"
#include "store/EntryNumbers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

using namespace korvel;

namespace {

// One generated entry's texts, in the order the CSV heading and the plain insert use them: title,
// director, year, genre, plot.
struct Row
{
    QString title, director, year, genre, plot;
};

// Builds n rows numbered from 1. Directors repeat every 97 rows and years cycle through 70 values
// from 1950, so row 100 gets director 3 and year 1980. Umlauts and a dash keep the texts outside
// ASCII. An n of zero or less gives an empty list.
QList<Row> rows(int n)
{
    QList<Row> out;
    out.reserve(n);
    for (int i = 1; i <= n; ++i)
        out.append({QStringLiteral("Film Nummer %1 – Die Rückkehr").arg(i),
                    QStringLiteral("Regisseur %1").arg(i % 97), QString::number(1950 + i % 70),
                    QStringLiteral("Komödie"),
                    QStringLiteral("Eine Geschichte über Ärger und Glück, Teil %1.").arg(i)});
    return out;
}

// The texts go into the XML as they are, so rows must hold no markup characters; the generated
// ones hold none. Each entry gets an id counting from 1, the same two languages and one subtitle.
QByteArray tellicoXml(const QList<Row>& rows, const QByteArray& sharedCover = {})
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<tellico xmlns=\"http://periapsis.org/tellico/\" syntaxVersion=\"11\">\n"
                   " <collection title=\"Filme\" type=\"3\">\n";
    int id = 0;
    for (const Row& r : rows) {
        x += "  <entry id=\"" + QByteArray::number(++id) + "\">\n   <title>" + r.title.toUtf8() +
             "</title>\n   <year>" + r.year.toUtf8() + "</year>\n   <directors><director>" +
             r.director.toUtf8() + "</director></directors>\n   <genres><genre>" +
             r.genre.toUtf8() + "</genre></genres>\n   <plot>" + r.plot.toUtf8() +
             "</plot>\n   <languages><language>German</language><language>English</language>"
             "</languages>\n   <subtitles><subtitle>German</subtitle></subtitles>\n" +
             (sharedCover.isEmpty() ? QByteArray() : "   <cover>cover.png</cover>\n") +
             "  </entry>\n";
    }
    // With a cover, every entry names cover.png and one images block at the end carries its bytes
    // as base64, so all entries share a single embedded image.
    if (!sharedCover.isEmpty())
        x += "  <images><image id=\"cover.png\" format=\"PNG\" width=\"2\" height=\"2\">" +
             sharedCover.toBase64() + "</image></images>\n";
    x += " </collection>\n</tellico>\n";
    return x;
}

// Semicolon-separated with the heading first. Only the plot is wrapped in quotes; no generated
// field holds a semicolon or a quote, so nothing needs escaping.
QByteArray csv(const QList<Row>& rows)
{
    QByteArray c = "Titel;Regie;Datum;Genre;Inhaltsangabe\n";
    for (const Row& r : rows)
        c += (QStringList{r.title, r.director, r.year, r.genre, u'"' + r.plot + u'"'}.join(u';') +
              u'\n')
                 .toUtf8();
    return c;
}

void write(const QString& path, const QByteArray& bytes)
{
    // Writes nothing, and reports nothing, if the file cannot be opened.
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// The baseline. The schema is created before the timer starts. Timed are opening the file,
// inserting each row into haupt, two sprachen rows and one untertitel row, commit and close, all
// in one transaction with three statements prepared once. Returns milliseconds.
double plainInsert(const QString& path, const QList<Row>& rows)
{
    store::CatalogSchema::createDefaultCatalogFile(path);
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // One transaction around all inserts, so SQLite syncs the file once at commit instead of after
    // every row.
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt *h = nullptr, *a = nullptr, *s = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into haupt (nummer,visiblenr,titel,regie,datum,genre,beschreibung,"
                       "eingabedatum) values (?,?,?,?,?,?,?,?)",
                       -1, &h, nullptr);
    sqlite3_prepare_v2(db, "insert into sprachen (nummer,sprache,tonformat) values (?,?,?)", -1, &a,
                       nullptr);
    sqlite3_prepare_v2(db, "insert into untertitel (nummer,sprache,attribute) values (?,?,?)", -1,
                       &s, nullptr);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because b is destroyed when
    // the lambda returns.
    const auto text = [](sqlite3_stmt* st, int i, const QString& v) {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    };
    int key = 0;
    for (const Row& r : rows) {
        // Keys run from 1 to n. Each is used as both the number and the visible number, and it
        // ties that entry's language and subtitle rows to it.
        ++key;
        sqlite3_bind_int(h, 1, key);
        sqlite3_bind_int(h, 2, key);
        text(h, 3, r.title);
        text(h, 4, r.director);
        text(h, 5, r.year);
        text(h, 6, r.genre);
        text(h, 7, r.plot);
        text(h, 8, QStringLiteral("2026-12-13"));
        sqlite3_step(h);
        // Reset lets the same prepared statement run again for the next row; every parameter is
        // bound afresh each time.
        sqlite3_reset(h);
        // Two language rows per entry, matching the two languages each Tellico entry lists.
        for (const char* lang : {"Deutsch", "Englisch"}) {
            sqlite3_bind_int(a, 1, key);
            text(a, 2, QString::fromUtf8(lang));
            text(a, 3, QString());
            sqlite3_step(a);
            sqlite3_reset(a);
        }
        sqlite3_bind_int(s, 1, key);
        text(s, 2, QStringLiteral("Deutsch"));
        text(s, 3, QString());
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(h);
    sqlite3_finalize(a);
    sqlite3_finalize(s);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Nanoseconds to milliseconds, e.g. 1,500,000 ns gives 1.5.
    return double(timer.nsecsElapsed()) / 1e6;
}

// A 2x2 picture, as small as a cover can be: the bench measures the import, not the pictures.
QByteArray tinyPng()
{
    return QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEElEQVR4nGP4z8AA"
                                  "RAwQCgAf7gP9i18U1AAAAABJRU5ErkJggg==");
}

// Reading (timed with the write) and the import, into a fresh catalog unless it exists.
double import(const QString& catalog, const std::function<importing::ReadResult()>& read,
              int expected, QTextStream& out,
              importing::Duplicates duplicates = importing::Duplicates::Import)
{
    // Created only when missing, so the skip run reuses the catalog the first Tellico run filled.
    if (!QFile::exists(catalog))
        store::CatalogSchema::createDefaultCatalogFile(catalog);
    store::CatalogStore store;
    store.database().setPath(catalog);
    store.database().connect();
    store::EntryNumbers numbers;
    QElapsedTimer timer;
    // The timer starts after connecting, so the result covers reading the file plus writing the
    // entries.
    timer.start();
    const importing::ReadResult r = read();
    const double readMs = double(timer.nsecsElapsed()) / 1e6;
    importing::ImportOptions o;
    o.today = QDate(2026, 12, 13);
    o.thumbnail = entry::Thumbnail::fromFile;
    o.duplicates = duplicates;
    const auto outcome = importing::importEntries(store, numbers, r.entries, o);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // In the skip run, success means every entry was skipped; otherwise it means every entry was
    // imported. Any other count prints a warning with the reader's error.
    const int done = duplicates == importing::Duplicates::Skip ? outcome.skipped : outcome.imported;
    if (done != expected)
        out << "  !! " << (duplicates == importing::Duplicates::Skip ? "skipped " : "imported ")
            << done << " of " << expected << " " << r.error << "\n";
    // The write time is the total minus the read, e.g. 900 ms total with 300 ms reading prints
    // write 600 ms.
    out << "  (read " << qRound(readMs) << " ms, write " << qRound(ms - readMs) << " ms)\n";
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen only when no platform is set, so the bench runs without a display but a chosen
    // platform is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    // QString::toInt gives 0 for an argument that is not a number, which means zero entries.
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    // The temporary directory, with every file and catalog made in it, is removed when main
    // returns.
    QTemporaryDir dir;
    const QList<Row> data = rows(n);
    const QString xmlPath = dir.filePath(QStringLiteral("sammlung.xml"));
    const QString csvPath = dir.filePath(QStringLiteral("sammlung.csv"));
    // Both source files are written before any timer runs.
    write(xmlPath, tellicoXml(data));
    write(csvPath, csv(data));
    // each run starts from an empty catalog of its own
    const auto catalog = [&dir](const char* name) { return dir.filePath(QString::fromUtf8(name)); };

    // Each run writes to its own catalog file, so the plain insert and the imports never see each
    // other's rows.
    const double plain = plainInsert(catalog("plain.mdb"), data);
    out << "entries: " << n << "\nplain sqlite3_step insert: " << qRound(plain) << " ms\n";
    out << "Tellico XML:\n";
    const double tellico = import(
        catalog("tellico.mdb"), [&] { return importing::TellicoReader::readFile(xmlPath); }, n,
        out);
    out << "  total " << qRound(tellico) << " ms, ratio "
        << QString::number(tellico / plain, 'f', 1) << "\n";
    out << "CSV:\n";
    const double csvMs = import(
        catalog("csv.mdb"),
        [&] {
            namespace C = importing::CsvReader;
            QByteArray bytes;
            QString error;
            C::readBytes(csvPath, bytes, error);
            // The format is detected from the bytes, and the heading columns are mapped by the
            // reader's own proposal, with no mapping given by hand.
            const C::Table t = C::parse(bytes, C::detectFormat(bytes));
            return C::readEntries(t, C::proposeMapping(t.heading));
        },
        n, out);
    out << "  total " << qRound(csvMs) << " ms, ratio " << QString::number(csvMs / plain, 'f', 1)
        << "\n";
    out << "Tellico XML again, \"Überspringen\" (all " << n << " skipped):\n";
    // Same file into tellico.mdb, which already holds all n entries from the first Tellico run, so
    // every entry is expected to be skipped.
    const double skipMs = import(
        catalog("tellico.mdb"), [&] { return importing::TellicoReader::readFile(xmlPath); }, n, out,
        importing::Duplicates::Skip);
    out << "  total " << qRound(skipMs) << " ms\n";
    const QString coverPath = dir.filePath(QStringLiteral("cover.xml"));
    // The cover file is written here, outside every timer.
    write(coverPath, tellicoXml(data, tinyPng()));
    out << "Tellico XML, one embedded cover shared by all entries:\n";
    const double coverMs = import(
        catalog("cover.mdb"), [&] { return importing::TellicoReader::readFile(coverPath); }, n,
        out);
    out << "  total " << qRound(coverMs) << " ms\n";
    // Only the first Tellico and CSV imports count toward the goal. The exit code is 0 either way.
    const bool ok = tellico < 3000 && csvMs < 3000;
    out << (ok ? "goal (< 3 s) met\n" : "goal (< 3 s) MISSED\n");
    return 0;
}
