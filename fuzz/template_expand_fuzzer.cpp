// The template engine's line expansion on arbitrary templates over a small catalog: no
// crash, no endless loop, and lines without "%%" outside the loop come out unchanged.
#include "common/Cp1252.h"
#include "export/TemplateEngine.h"
#include "store/CatalogDatabase.h"
#include "store/CatalogSchema.h"
#include "store/CatalogStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// A catalog built in a temporary folder, holding three entries whose titles carry token text and
// markup characters, so that such values reach the expansion.
struct Fixture
{
    QTemporaryDir dir;
    korvel::store::CatalogStore store;

    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("movies.mdb"));
        korvel::store::CatalogDatabase::createEmptyFile(path);
        store.database().setPath(path);
        store.database().connect();
        korvel::store::CatalogSchema::createEmptyCatalog(store.database());
        const char* titles[] = {"Alien %%TITEL%%", "Tom & <Jerry>", "%%MOVE NEXT%%"};
        for (int n = 1; n <= 3; ++n)
            store.database().execute(
                QStringLiteral("insert into haupt (nummer, titel, wertung, laufzeit) values "
                               "(:n, :t, :w, '90')"),
                {{QStringLiteral("n"), n},
                 {QStringLiteral("t"), QString::fromUtf8(titles[n - 1])},
                 {QStringLiteral("w"), n * 5}});
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so the database file and its schema are made on the first input only and reused for
    // the rest of the run.
    static Fixture fixture;
    QStringList lines =
        korvel::Cp1252::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))
            .split(QLatin1Char('\n'));
    // At most 200 lines are expanded, keeping each input's run short.
    if (lines.size() > 200)
        lines = lines.mid(0, 200);
    // Keys 1 to 3 have entries in the fixture; key 7 has none, so the engine also meets a key with
    // no entry.
    korvel::exporting::TemplateEngine engine(fixture.store.haupt(), {1, 2, 3, 7},
                                             fixture.dir.path());
    engine.setEventPump({});
    const QStringList out = engine.expand(lines);
    // The output keeps at least one line per input line and grows to at most six times as many: 10
    // lines may give 10 to 60.
    if (out.size() < lines.size() || out.size() > lines.size() * 6)
        std::abort();
    bool anyToken = false;
    for (const QString& l : lines)
        anyToken = anyToken || l.contains(QLatin1String("%%"));
    // Only when no line contains "%%" must the output equal the input exactly.
    if (!anyToken && out != lines)
        std::abort();
    return 0;
}
