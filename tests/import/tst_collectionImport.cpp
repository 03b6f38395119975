/*
 * Tests how importing::importEntries writes entries into a catalog: keys and visible numbers,
 * duplicate handling, cover files and thumbnails, loans, text folding, and undoing everything on
 * failure or cancel. Each test builds its input either directly as ImportedEntry values through
 * film and films, or through the Tellico and CSV readers, with zipped collections written by
 * writeZip. A TempCatalog gives each test a catalog that starts empty, and covers land in a Cover
 * folder beside its file. rows and stored read the results back through store::RecordSet.
 * options() fixes the entry day, the thumbnail function and the duplicate choice, and a test
 * changes its progress, cancel, beforeEntry or cover-size settings on a copy before the call.
 */
#include "ZipFixture.h"
#include "entry/EntryFields.h"
#include "entry/EntrySave.h"
#include "entry/Thumbnail.h"
#include "import/CollectionImport.h"
#include "import/CsvReader.h"
#include "import/TellicoReader.h"
#include "store/CatalogSchema.h"
#include "store/EntryNumbers.h"
#include "store/StoreError.h"

#include "support/TempCatalog.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QTextDocument>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace korvel;
using importing::Duplicates;
using importing::ImportedEntry;
using importing::ImportOptions;
using testsupport::TempCatalog;
using testsupport::writeZip;

namespace {
// Builds one entry with the given title, a fixed director, two audio tracks and one subtitle. Each
// imported film therefore writes two rows to sprachen and one to untertitel. The umlaut in the
// director checks that non-ASCII text survives the store.
ImportedEntry film(const QString& titel)
{
    ImportedEntry in;
    in.entry.titel = titel;
    in.entry.regie = QStringLiteral("Regisseurin Ärger");
    in.entry.audio = {{u"Deutsch"_s, u"Dolby AC-3"_s, u"5.1"_s},
                      {u"Englisch"_s, u"DTS"_s, u"5.1"_s}};
    in.entry.subtitles = {{u"Deutsch"_s, u"caption/normal size char"_s}};
    return in;
}

// Returns n entries titled "Film 1" to "Film n"; an n of zero or less gives an empty list. Titles
// count from 1, so they match the entry numbers that the expected error messages name.
QList<ImportedEntry> films(int n)
{
    QList<ImportedEntry> list;
    for (int i = 1; i <= n; ++i)
        list << film(QStringLiteral("Film %1").arg(i));
    return list;
}

// Encodes a solid w by h picture as PNG bytes in memory. Tests use the pixel size to predict
// thumbnail sizes and the byte count to set cover limits.
QByteArray png(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Returns how many rows the given query yields in the test catalog.
int rows(TempCatalog& cat, const QString& sql)
{
    store::RecordSet rs(cat.db(), QStringLiteral("probe"), {sql});
    rs.open();
    return rs.recordCount();
}

// Reads one column of the haupt row whose nummer is key. When no row has that key it returns a
// null QVariant, so toString gives an empty string and toInt gives zero instead of failing.
QVariant stored(TempCatalog& cat, int key, const QString& column)
{
    store::RecordSet rs(cat.db(), QStringLiteral("probe"),
                        {QStringLiteral("select *from haupt where nummer = :k")});
    rs.bind(QStringLiteral("k"), key);
    rs.open();
    return rs.atEnd() ? QVariant() : rs.value(column);
}

// The trailing slash lets file names be appended directly.
const QString kData = QStringLiteral(KORVEL_TEST_DATA "/import/");

// A video collection whose entries have the given <cover> texts ("" for none), with images
// embedded as <image> elements (id and bytes).
QByteArray collection(const QStringList& covers,
                      const QList<std::pair<QString, QByteArray>>& embedded = {})
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<tellico syntaxVersion=\"11\"><collection title=\"Filme\" type=\"3\">";
    for (int i = 0; i < covers.size(); ++i) {
        // Ids and titles count from 1, so the cover text at index i belongs to "Film i+1".
        xml += QStringLiteral("<entry id=\"%1\"><title>Film %1</title>").arg(i + 1).toUtf8();
        // An empty cover text leaves the element out, which is how the tests make an entry without
        // a cover. The text is HTML-escaped so that a path containing & or < still gives
        // well-formed XML.
        if (!covers[i].isEmpty())
            xml += "<cover>" + covers[i].toHtmlEscaped().toUtf8() + "</cover>";
        xml += "</entry>";
    }
    if (!embedded.isEmpty()) {
        xml += "<images>";
        // Every image declares format PNG and a size of 1 by 1 whatever its bytes hold. The
        // embedded-text row of onlyPicturesBecomeCovers still expects no cover from it.
        for (const auto& [id, data] : embedded)
            xml += "<image id=\"" + id.toUtf8() + "\" format=\"PNG\" width=\"1\" height=\"1\">" +
                   data.toBase64() + "</image>";
        xml += "</images>";
    }
    return xml + "</collection></tellico>";
}

// Fixes the entry day so that eingabedatum can be compared exactly. It also uses the real
// thumbnail function, so cover_thumb holds JPEG bytes a test can decode.
ImportOptions options(Duplicates d = Duplicates::Import)
{
    ImportOptions o;
    o.duplicates = d;
    o.today = QDate(2026, 12, 13);
    o.thumbnail = entry::Thumbnail::fromFile;
    return o;
}
} // namespace

// Each slot is one test. A slot ending in _data fills the rows that QtTest passes, one run per
// row, to the slot of the same name.
class TestCollectionImport : public QObject
{
    Q_OBJECT

  private slots:
    void keysAndNumbersInOrder();
    void duplicates_data();
    void duplicates();
    void coversBecomeFilesWithThumbnails();
    void onlyPicturesBecomeCovers_data();
    void onlyPicturesBecomeCovers();
    void zipCoversReadOneAtATime();
    void coversOfOneImportAreCapped();
    void loansOntoLoanColumns();
    void nothingLandsOnFailureOrCancel_data();
    void nothingLandsOnFailureOrCancel();
    void entriesWithoutTitleSkipped_data();
    void entriesWithoutTitleSkipped();
    void manyEntriesShareOneCoverName();
    void skipComparesAsTheCatalog_data();
    void skipComparesAsTheCatalog();
    void longTitleReimportedIsSkipped();
    void commentsStoredAsTheEditorKeepsThem_data();
    void commentsStoredAsTheEditorKeepsThem();
    void oneLineFieldsLoseTheirBreaks_data();
    void oneLineFieldsLoseTheirBreaks();
    void coverPathFitsItsColumn_data();
    void coverPathFitsItsColumn();
};

void TestCollectionImport::keysAndNumbersInOrder()
{
    TempCatalog cat;
    // The arguments are key, visible number and columns, as the later checks of nummer and
    // visiblenr bear out: existing keys 5 and 6 hold visible numbers 1 and 3.
    cat.insertEntry(5, 1, {{u"titel"_s, u"Alt"_s}});
    cat.insertEntry(6, 3, {{u"titel"_s, u"Älter"_s}});
    // numbers must list the visible numbers the catalog already uses. importEntries reads it to
    // fill gaps and extends it in place.
    store::EntryNumbers numbers;
    numbers.addnumber(1);
    numbers.addnumber(3);
    QList<int> percents;
    ImportOptions o = options();
    // Records every percentage the import reports, one call per written entry.
    o.progress = [&](int p) { percents << p; };

    const auto out = importing::importEntries(cat.store(), numbers, films(3), o);

    QCOMPARE(out.imported, 3);
    // The percentage is the integer share after each entry: 100/3 = 33, 200/3 = 66, 300/3 = 100.
    QCOMPARE(percents, (QList<int>{33, 66, 100}));
    // keys follow the highest key; visible numbers fill the gap first, as the add command does
    QCOMPARE(stored(cat, 7, u"titel"_s).toString(), QStringLiteral("Film 1"));
    QCOMPARE(stored(cat, 7, u"visiblenr"_s).toInt(), 2);
    QCOMPARE(stored(cat, 8, u"titel"_s).toString(), QStringLiteral("Film 2"));
    QCOMPARE(stored(cat, 8, u"visiblenr"_s).toInt(), 4);
    QCOMPARE(stored(cat, 9, u"visiblenr"_s).toInt(), 5);
    QCOMPARE(stored(cat, 9, u"regie"_s).toString(), QStringLiteral("Regisseurin Ärger"));
    QCOMPARE(stored(cat, 9, u"eingabedatum"_s).toDate(), QDate(2026, 12, 13));
    // Key 8 is Film 2, whose two audio tracks give two sprachen rows. Key 9's single subtitle
    // gives one untertitel row.
    QCOMPARE(rows(cat, u"select *from sprachen where nummer = 8"_s), 2);
    QCOMPARE(rows(cat, u"select *from untertitel where nummer = 9"_s), 1);
    // The shared list now holds the two old numbers and the three new ones, in ascending order.
    QCOMPARE(numbers.numbers(), (QList<int>{1, 2, 3, 4, 5}));
}

void TestCollectionImport::duplicates_data()
{
    QTest::addColumn<Duplicates>("choice");
    QTest::addColumn<int>("imported");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<int>("matrixRows");
    // With "import anyway" all three land. The 'Matrix' query then counts the old row plus MATRIX
    // plus Matrix, so this database compares that column without regard to case. With "skip" only
    // Brazil is added.
    QTest::newRow("import anyway") << Duplicates::Import << 3 << 0 << 3;
    QTest::newRow("skip") << Duplicates::Skip << 1 << 2 << 1;
}

void TestCollectionImport::duplicates()
{
    QFETCH(Duplicates, choice);
    QFETCH(int, imported);
    QFETCH(int, skipped);
    QFETCH(int, matrixRows);
    TempCatalog cat;
    cat.insertEntry(1, 1, {{u"titel"_s, u"Matrix"_s}});
    store::EntryNumbers numbers;
    numbers.addnumber(1);
    // one duplicate by case, one repeated inside the file, one new
    const QList<ImportedEntry> in{film(u"MATRIX"_s), film(u"Brazil"_s), film(u"Matrix"_s)};

    const auto out = importing::importEntries(cat.store(), numbers, in, options(choice));

    QCOMPARE(out.imported, imported);
    QCOMPARE(out.skipped, skipped);
    QCOMPARE(rows(cat, u"select *from haupt where titel = 'Matrix'"_s), matrixRows);
    QCOMPARE(rows(cat, u"select *from haupt where titel = 'Brazil'"_s), 1);
    // Each imported entry adds exactly one visible number, and skipped ones add none.
    QCOMPARE(numbers.size(), 1 + imported);
}

void TestCollectionImport::coversBecomeFilesWithThumbnails()
{
    TempCatalog cat;
    QTemporaryDir elsewhere;
    const QString referenced = elsewhere.filePath(u"poster.png"_s);
    {
        QFile f(referenced);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(png(300, 450));
    }
    QList<ImportedEntry> in = films(5);
    in[0].coverName = u"../../boese.png"_s; // a path in the file never leaves the cover folder
    in[0].coverData = png(400, 600);
    in[1].coverName = u"boese.png"_s; // the same name again gets a name of its own
    in[1].coverData = png(200, 100);
    in[2].coverFile = referenced;
    in[3].coverFile = elsewhere.filePath(u"fehlt.png"_s); // missing: imported without cover
    store::EntryNumbers numbers;

    importing::importEntries(cat.store(), numbers, in, options());

    // Covers are copied into a Cover folder beside the catalog file, not left where the collection
    // had them.
    const QDir covers(QFileInfo(cat.path()).absolutePath() + u"/Cover"_s);
    // The leading ../.. of entry 1 is dropped, so its file is boese.png. Entry 2 asks for the same
    // name and gets the suffix -2 before the extension.
    QCOMPARE(covers.entryList(QDir::Files, QDir::Name),
             (QStringList{u"boese-2.png"_s, u"boese.png"_s, u"poster.png"_s}));
    QCOMPARE(QDir::fromNativeSeparators(stored(cat, 1, u"cover"_s).toString()),
             covers.filePath(u"boese.png"_s));
    QCOMPARE(QDir::fromNativeSeparators(stored(cat, 2, u"cover"_s).toString()),
             covers.filePath(u"boese-2.png"_s));
    QCOMPARE(QDir::fromNativeSeparators(stored(cat, 3, u"cover"_s).toString()),
             covers.filePath(u"poster.png"_s));
    QVERIFY(QFile::exists(referenced)); // copied, not moved
    // Thumbnails are stored as JPEG. Key 1's 400 by 600 picture is expected to give the same
    // thumbnail size as 300 by 450, both being 2:3, which the loop relies on.
    for (int key : {1, 2, 3}) {
        const QImage thumb =
            QImage::fromData(stored(cat, key, u"cover_thumb"_s).toByteArray(), "JPEG");
        QVERIFY2(!thumb.isNull(), qPrintable(QString::number(key)));
        QCOMPARE(thumb.size(),
                 entry::Thumbnail::sizeFor(key == 2 ? QSize(200, 100) : QSize(300, 450)));
    }
    // Entry 4's missing file leaves its cover column empty, just as entry 5, which named no cover
    // at all.
    QVERIFY(stored(cat, 4, u"cover"_s).toString().isEmpty());
    QVERIFY(stored(cat, 5, u"cover_thumb"_s).toByteArray().isEmpty());
}

// A collection may name any local file as a cover; only a picture, judged by its content, is
// copied beside the catalog. The entry is imported either way.
void TestCollectionImport::onlyPicturesBecomeCovers_data()
{
    QTest::addColumn<QString>("cover");    // "@" stands for a temporary folder
    QTest::addColumn<QString>("expected"); // the cover file's name, empty for none
    const QString linked = kData + u"covers/linked.png"_s;
    // A picture in the test data, referenced by an absolute path.
    QTest::newRow("a small PNG") << linked << "linked.png";
    QTest::newRow("a small PNG as file URL") << u"file://"_s + linked << "linked.png";
    // PNG bytes under a .jpg name are accepted, because the content decides and not the suffix.
    QTest::newRow("a PNG named .jpg") << "@/bild.jpg"
                                      << "bild.jpg";
    // A text file with a picture's name is refused.
    QTest::newRow("text named cover.jpg") << kData + u"covers/cover.jpg"_s << "";
    QTest::newRow("/etc/passwd") << "/etc/passwd"
                                 << "";
    QTest::newRow("a file URL to a key") << "file:///home/u/.ssh/id_rsa"
                                         << "";
    QTest::newRow("a file URL to /etc/passwd") << "file:///etc/passwd"
                                               << "";
    QTest::newRow("a device") << "/dev/zero"
                              << "";
    QTest::newRow("a folder") << kData + u"covers"_s << "";
    // A file one byte over kMaxImageBytes is refused even though it starts as a valid PNG.
    QTest::newRow("larger than a cover may be") << "@/gross.png"
                                                << "";
    QTest::newRow("an empty file") << "@/leer.png"
                                   << "";
    // Names without a folder match the ids of embedded images. The file's text is stored under a
    // picture's name and is refused as well.
    QTest::newRow("embedded PNG") << "eingebettet.png"
                                  << "eingebettet.png";
    QTest::newRow("embedded text") << "text.jpg"
                                   << "";
}

void TestCollectionImport::onlyPicturesBecomeCovers()
{
    QFETCH(QString, cover);
    QFETCH(QString, expected);
    QTemporaryDir temp;
    {
        // bild.jpg holds PNG bytes, so the suffix disagrees with the content.
        QFile f(temp.filePath(u"bild.jpg"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(png(30, 40));
    }
    {
        // a real picture's start, then more than a cover may hold: made sparse
        QFile f(temp.filePath(u"gross.png"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(png(30, 40));
        // Growing the file to exactly one byte over the limit tests the boundary itself.
        QVERIFY(f.resize(importing::TellicoReader::kMaxImageBytes + 1));
    }
    {
        QFile f(temp.filePath(u"leer.png"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Turns a row's "@" into the temporary folder where the three files above lie.
    cover.replace(u'@', temp.path());
    // Both embedded images are present in every row, but the Cover folder may only ever hold the
    // one cover that the row names.
    const QByteArray xml = collection(
        {cover}, {{u"eingebettet.png"_s, png(30, 40)}, {u"text.jpg"_s, "Dies ist kein Bild.\n"}});
    const importing::ReadResult read = importing::TellicoReader::readXml(xml, temp.path());
    // Reading succeeds in every row. An unusable cover is dropped for its entry alone and does not
    // fail the file.
    QCOMPARE(read.error, QString());
    TempCatalog cat;
    store::EntryNumbers numbers;

    const auto out = importing::importEntries(cat.store(), numbers, read.entries, options());

    QCOMPARE(out.imported, 1);
    QCOMPARE(stored(cat, 1, u"titel"_s).toString(), QStringLiteral("Film 1"));
    const QDir covers(QFileInfo(cat.path()).absolutePath() + u"/Cover"_s);
    if (expected.isEmpty()) {
        QVERIFY(stored(cat, 1, u"cover"_s).toString().isEmpty());
        QVERIFY(stored(cat, 1, u"cover_thumb"_s).toByteArray().isEmpty());
        // A refused cover leaves no file behind: either the import made no Cover folder, or the
        // folder is empty.
        QVERIFY(!covers.exists() || covers.isEmpty());
        return;
    }
    QCOMPARE(covers.entryList(QDir::Files), QStringList{expected});
    QCOMPARE(QDir::fromNativeSeparators(stored(cat, 1, u"cover"_s).toString()),
             covers.filePath(expected));
    QVERIFY(!QImage::fromData(stored(cat, 1, u"cover_thumb"_s).toByteArray(), "JPEG").isNull());
}

// The covers of a zipped collection come out of the archive as each entry is written; a member
// larger than a cover may be leaves its entry without one and fails nothing.
void TestCollectionImport::zipCoversReadOneAtATime()
{
    QTemporaryDir temp;
    const QString path = temp.filePath(u"filme.tc"_s);
    // The PNG start makes the member look like a picture. The appended zeros push it past
    // kMaxImageBytes by the size of the PNG itself.
    const QByteArray bomb =
        png(10, 10) + QByteArray(importing::TellicoReader::kMaxImageBytes, '\0');
    // The five entries are: two whose members exist, one with the oversized member, one naming a
    // member the archive lacks, and one without a cover element.
    QVERIFY(writeZip(
        path, {{u"tellico.xml"_s,
                collection({u"eins.png"_s, u"zwei.png"_s, u"riesig.png"_s, u"fehlt.png"_s, u""_s})},
               {u"images/eins.png"_s, png(300, 450)},
               {u"images/zwei.png"_s, png(200, 100)},
               {u"images/riesig.png"_s, bomb}}));
    const importing::ReadResult read = importing::TellicoReader::readFile(path);
    QCOMPARE(read.error, QString());
    QCOMPARE(read.entries.size(), 5);
    TempCatalog cat;
    store::EntryNumbers numbers;

    const auto out = importing::importEntries(cat.store(), numbers, read.entries, options());

    QCOMPARE(out.imported, 5);
    const QDir covers(QFileInfo(cat.path()).absolutePath() + u"/Cover"_s);
    // Only the two usable members become files; the other three entries are imported without cover
    // and thumbnail.
    QCOMPARE(covers.entryList(QDir::Files, QDir::Name),
             (QStringList{u"eins.png"_s, u"zwei.png"_s}));
    QCOMPARE(QDir::fromNativeSeparators(stored(cat, 1, u"cover"_s).toString()),
             covers.filePath(u"eins.png"_s));
    QCOMPARE(QDir::fromNativeSeparators(stored(cat, 2, u"cover"_s).toString()),
             covers.filePath(u"zwei.png"_s));
    for (int key : {1, 2}) {
        const QImage thumb =
            QImage::fromData(stored(cat, key, u"cover_thumb"_s).toByteArray(), "JPEG");
        QCOMPARE(thumb.size(),
                 entry::Thumbnail::sizeFor(key == 1 ? QSize(300, 450) : QSize(200, 100)));
    }
    for (int key : {3, 4, 5}) {
        QVERIFY(stored(cat, key, u"cover"_s).toString().isEmpty());
        QVERIFY(stored(cat, key, u"cover_thumb"_s).toByteArray().isEmpty());
    }
}

// One picture named by every entry is written once for each of them, but not without end: past
// what one import's covers may take together it fails, and nothing is left behind.
void TestCollectionImport::coversOfOneImportAreCapped()
{
    QTemporaryDir temp;
    const QString path = temp.filePath(u"filme.tc"_s);
    const QByteArray picture = png(300, 450);
    QVERIFY(writeZip(
        path, {{u"tellico.xml"_s, collection({u"a.png"_s, u"a.png"_s, u"a.png"_s, u"a.png"_s})},
               {u"images/a.png"_s, picture}}));
    const importing::ReadResult read = importing::TellicoReader::readFile(path);
    QCOMPARE(read.entries.size(), 4);
    TempCatalog cat;
    store::EntryNumbers numbers;
    ImportOptions o = options();
    // The cap allows three copies. The fourth would bring the total to 4 × picture.size(), so the
    // import throws on entry 4.
    o.coverBytes = 3 * picture.size();
    try {
        importing::importEntries(cat.store(), numbers, read.entries, o);
        QFAIL("the fourth cover was written");
    } catch (const store::StoreError& e) {
        QCOMPARE(e.message(), u"Der Eintrag 4 (\"Film 4\") konnte nicht importiert werden: Die "
                              "Cover der Sammlung sind zusammen zu groß für einen Import.\nEs "
                              "wurde nichts importiert."_s);
    }
    // The failure undoes the three rows already written, and the Cover folder the import created
    // is removed too.
    QCOMPARE(rows(cat, u"select *from haupt"_s), 0);
    QVERIFY(!QFileInfo::exists(QFileInfo(cat.path()).absolutePath() + u"/Cover"_s));

    // A cap of exactly four copies succeeds, so a total equal to the cap is allowed.
    o.coverBytes = 4 * picture.size();
    QCOMPARE(importing::importEntries(cat.store(), numbers, read.entries, o).imported, 4);
    // Four files, one per entry, although every entry asked for a.png.
    QCOMPARE(QDir(QFileInfo(cat.path()).absolutePath() + u"/Cover"_s).entryList(QDir::Files).size(),
             4);
}

void TestCollectionImport::loansOntoLoanColumns()
{
    TempCatalog cat;
    QList<ImportedEntry> in = films(4);
    in[0].loan =
        importing::ImportedLoan{u"Jürgen Weiß"_s, QDate(2024, 3, 7), u"Bitte bald zurück"_s};
    // A loan without a date still marks the entry as lent and leaves the date and remark columns
    // empty.
    in[2].loan = importing::ImportedLoan{u"Ana"_s, QDate()};
    // no longer than the lend dialog takes them: 50 characters of borrower, 100 of remark
    in[3].loan = importing::ImportedLoan{QString(60, u'ä'), QDate(2024, 1, 2), QString(150, u'ß')};
    store::EntryNumbers numbers;

    importing::importEntries(cat.store(), numbers, in, options());

    QCOMPARE(stored(cat, 1, u"verliehen"_s).toString(), QStringLiteral("Ja"));
    QCOMPARE(stored(cat, 1, u"verliehen_an"_s).toString(), QStringLiteral("Jürgen Weiß"));
    // The loan date is stored as text, day.month.year, with two-digit day and month.
    QCOMPARE(stored(cat, 1, u"verliehen_datum"_s).toString(), QStringLiteral("07.03.2024"));
    QCOMPARE(stored(cat, 1, u"verliehen_kommentar"_s).toString(),
             QStringLiteral("Bitte bald zurück"));
    // An entry without a loan must not read "Ja"; the test does not fix what the column holds
    // instead.
    QVERIFY(stored(cat, 2, u"verliehen"_s).toString() != QStringLiteral("Ja"));
    QCOMPARE(stored(cat, 3, u"verliehen"_s).toString(), QStringLiteral("Ja"));
    QCOMPARE(stored(cat, 3, u"verliehen_datum"_s).toString(), QString());
    QCOMPARE(stored(cat, 3, u"verliehen_kommentar"_s).toString(), QString());
    // Longer texts are cut to 50 characters for the borrower and 100 for the remark, and are not
    // refused.
    QCOMPARE(stored(cat, 4, u"verliehen_an"_s).toString(), QString(50, u'ä'));
    QCOMPARE(stored(cat, 4, u"verliehen_kommentar"_s).toString(), QString(100, u'ß'));
    QCOMPARE(rows(cat, u"select *from haupt where verliehen = 'Ja'"_s), 3);
}

void TestCollectionImport::nothingLandsOnFailureOrCancel_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("message");
    // The message wraps the thrown StoreError's text with the entry's number and title, and then
    // says that nothing was imported.
    QTest::newRow("failure on the 50th") << "throw"
                                         << "Der Eintrag 50 (\"Film 50\") konnte nicht importiert "
                                            "werden: Schreibfehler\nEs wurde nichts importiert.";
    // An unreadable price fails its entry in the same way, with the store's currency-format text
    // in the message.
    QTest::newRow("a price that is none")
        << "price"
        << "Der Eintrag 50 (\"Film 50\") konnte nicht importiert werden: Ein ungültiges "
           "Währungsformat wurde angegeben. Das korrekte Format ist \"1000,00\" oder "
           "\"1000.00\"\nEs wurde nichts importiert.";
    // The cancel rows expect no exception, so their message stays empty.
    QTest::newRow("cancelled after 60") << "cancel" << QString();
    QTest::newRow("cancelled at 100 %") << "cancel at end" << QString();
}

void TestCollectionImport::nothingLandsOnFailureOrCancel()
{
    QFETCH(QString, how);
    QFETCH(QString, message);
    TempCatalog cat;
    // An old entry with key 1 and visible number 7, which has to survive every row untouched.
    cat.insertEntry(1, 7, {{u"titel"_s, u"Vorher"_s}});
    store::EntryNumbers numbers;
    numbers.addnumber(7);
    QList<ImportedEntry> in = films(100);
    // Every entry has a cover, and every third one, at indexes 0, 3 and so on up to 99 (34 in
    // all), has a loan. Cover files and loan columns are therefore already written before the
    // failure point.
    for (int i = 0; i < 100; ++i) {
        in[i].coverName = u"c.png"_s;
        in[i].coverData = png(20, 30);
        if (i % 3 == 0)
            in[i].loan = importing::ImportedLoan{u"Ana"_s, QDate(2024, 1, 2)};
    }
    ImportOptions o = options();
    int written = 0;
    // Receives the zero-based index just before each entry is written. Index 49 is entry 50, which
    // the expected messages name.
    o.beforeEntry = [&](int i) {
        written = i;
        if (how == u"throw"_s && i == 49)
            throw store::StoreError(u"Schreibfehler"_s);
    };
    if (how == u"price"_s)
        in[49].entry.preis = u"zwölf Euro"_s;
    if (how == u"cancel"_s)
        o.cancelled = [&] { return written == 59; };
    // "Abbrechen" pressed while the last entry was written: only the progress shows it
    bool cancelPressed = false;
    if (how == u"cancel at end"_s) {
        // The progress report of 100 only arrives after the last entry. The import must still see
        // the cancel that follows it and undo all 100 entries.
        o.progress = [&](int p) { cancelPressed = cancelPressed || p == 100; };
        o.cancelled = [&] { return cancelPressed; };
    }

    try {
        const auto out = importing::importEntries(cat.store(), numbers, in, o);
        // Only reached without an exception, which the data allows just for the cancel rows.
        QVERIFY(how.startsWith(u"cancel"_s));
        QVERIFY(out.cancelled);
        QCOMPARE(out.imported, 0);
    } catch (const store::StoreError& e) {
        QVERIFY(!how.startsWith(u"cancel"_s));
        QCOMPARE(e.message(), message);
    }

    // Every row gets at least as far as entry 50, so each one has real writes to undo.
    QVERIFY(written >= 49);
    // Only the old row remains. None of the written entries left a language, subtitle or loan row,
    // and the shared number list is back to just 7.
    QCOMPARE(rows(cat, u"select *from haupt"_s), 1);
    QCOMPARE(rows(cat, u"select *from sprachen"_s), 0);
    QCOMPARE(rows(cat, u"select *from untertitel"_s), 0);
    QCOMPARE(rows(cat, u"select *from haupt where verliehen = 'Ja'"_s), 0);
    QCOMPARE(numbers.numbers(), QList<int>{7});
    // the folder the import made for its covers goes with them
    QVERIFY(!QFileInfo::exists(QFileInfo(cat.path()).absolutePath() + u"/Cover"_s));
    // the catalog still takes an import afterwards
    QCOMPARE(importing::importEntries(cat.store(), numbers, films(2), options()).imported, 2);
    // The old row plus the two new ones.
    QCOMPARE(rows(cat, u"select *from haupt"_s), 3);
}

void TestCollectionImport::entriesWithoutTitleSkipped_data()
{
    QTest::addColumn<Duplicates>("choice");
    QTest::newRow("import anyway") << Duplicates::Import;
    QTest::newRow("skip duplicates") << Duplicates::Skip;
}

void TestCollectionImport::entriesWithoutTitleSkipped()
{
    QFETCH(Duplicates, choice);
    TempCatalog cat;
    store::EntryNumbers numbers;
    // rows of separators only, and a row whose title is only blanks
    const QByteArray csv = "Titel;Regie;Genre\n"
                           ";;\n"
                           "Erster Film;Ana;Drama\n"
                           "  ;Bert;Komödie\n"
                           ";;\n"
                           "Zweiter Film;;\n";
    namespace Csv = importing::CsvReader;
    // detectFormat picks the separator from the text. The mapping comes from proposeMapping on the
    // heading row, so Titel feeds the title.
    const Csv::Table table = Csv::parse(csv, Csv::detectFormat(csv));
    const importing::ReadResult read = Csv::readEntries(table, Csv::proposeMapping(table.heading));
    QVERIFY(read.error.isEmpty());

    const auto out = importing::importEntries(cat.store(), numbers, read.entries, options(choice));

    // The two separator-only rows and the blank title count as skipped under both choices. Entries
    // without a title are skipped whatever the duplicate setting is.
    QCOMPARE(out.imported, 2);
    QCOMPARE(out.skipped, 3);
    QCOMPARE(rows(cat, u"select *from haupt"_s), 2);
    // Checks that no stored title is empty or consists only of blanks.
    QCOMPARE(rows(cat, u"select *from haupt where trim(coalesce(titel, '')) = ''"_s), 0);
    QCOMPARE(stored(cat, 1, u"titel"_s).toString(), QStringLiteral("Erster Film"));
    QCOMPARE(stored(cat, 2, u"titel"_s).toString(), QStringLiteral("Zweiter Film"));
    // Skipped rows take neither a key nor a visible number, so the two films get 1 and 2.
    QCOMPARE(numbers.numbers(), (QList<int>{1, 2}));
}

// "cover.jpg" in every folder of a collection, or one embedded picture named by all entries:
// each entry gets a file of its own, and files already in the cover folder stay untouched.
void TestCollectionImport::manyEntriesShareOneCoverName()
{
    TempCatalog cat;
    const QDir covers(QFileInfo(cat.path()).absolutePath() + u"/Cover"_s);
    QVERIFY(QDir().mkpath(covers.path()));
    // Two files already in the Cover folder, with non-picture text, whose names the import has to
    // go around.
    for (const QString& name : {u"cover.png"_s, u"cover-3.png"_s}) {
        QFile f(covers.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("schon da");
    }
    const QByteArray picture = png(2, 2);
    // 2000 entries show that the suffixes keep counting well past the names already taken.
    QList<ImportedEntry> in = films(2000);
    for (ImportedEntry& e : in) {
        e.coverName = u"cover.png"_s;
        e.coverData = picture;
    }
    store::EntryNumbers numbers;
    ImportOptions o = options();
    o.thumbnail = nullptr; // the names are under test, not the thumbnails

    QCOMPARE(importing::importEntries(cat.store(), numbers, in, o).imported, 2000);

    QSet<QString> paths;
    for (int key = 1; key <= 2000; ++key) {
        const QString path = QDir::fromNativeSeparators(stored(cat, key, u"cover"_s).toString());
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        paths << path;
    }
    // Every entry got a file of its own, and all the stored paths exist.
    QCOMPARE(paths.size(), 2000);
    QVERIFY(!paths.contains(covers.filePath(u"cover.png"_s)));
    QVERIFY(!paths.contains(covers.filePath(u"cover-3.png"_s)));
    // cover.png is taken, so key 1 gets cover-2. cover-3 is taken, so key 2 gets cover-4. From
    // then on key k gets cover-(k+2), which gives key 2000 cover-2002.
    QCOMPARE(QDir::fromNativeSeparators(stored(cat, 1, u"cover"_s).toString()),
             covers.filePath(u"cover-2.png"_s));
    QCOMPARE(QDir::fromNativeSeparators(stored(cat, 2, u"cover"_s).toString()),
             covers.filePath(u"cover-4.png"_s));
    QCOMPARE(QDir::fromNativeSeparators(stored(cat, 2000, u"cover"_s).toString()),
             covers.filePath(u"cover-2002.png"_s));
    // The files that were there before keep their content; nothing was overwritten.
    for (const QString& name : {u"cover.png"_s, u"cover-3.png"_s}) {
        QFile f(covers.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("schon da"));
    }

    // a later import finds the files of the earlier one
    const auto again = importing::importEntries(cat.store(), numbers, in.mid(0, 2), o);
    QCOMPARE(again.imported, 2);
    // The two new entries get keys 2001 and 2002, and the second of them gets cover-2004 after
    // cover-2003.
    QCOMPARE(QDir::fromNativeSeparators(stored(cat, 2002, u"cover"_s).toString()),
             covers.filePath(u"cover-2004.png"_s));
    // The two old files, the 2000 from the first import and the 2 from the second.
    QCOMPARE(covers.entryList(QDir::Files).size(), 2004);
}

// "Überspringen" finds a title as the catalog's own comparison does (case does not count,
// accents and ß do, blanks too), and as the title will be stored.
void TestCollectionImport::skipComparesAsTheCatalog_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("imported");
    QTest::addColumn<bool>("skipped");
    // Only case is ignored. Umlauts against their base letters, ß against ss, and a trailing blank
    // all count as different titles.
    QTest::newRow("same") << "Das Boot"
                          << "Das Boot" << true;
    QTest::newRow("other case") << "Das Boot"
                                << "DAS BOOT" << true;
    QTest::newRow("umlauts in other case") << "Ärger im Büro"
                                           << "ÄRGER IM BÜRO" << true;
    QTest::newRow("umlaut against its base letter") << "Ärger im Büro"
                                                    << "Arger im Buro" << false;
    QTest::newRow("ß against ss") << "Die Straße"
                                  << "Die Strasse" << false;
    QTest::newRow("trailing blank") << "Das Boot"
                                    << "Das Boot " << false;
    // Upper- and lower-case Greek count as different titles, while upper- and lower-case German
    // umlauts count as the same.
    QTest::newRow("Greek letters keep their case") << "Ωμέγα"
                                                   << "ΩΜΈΓΑ" << false;
    // The CRLF is stored as a single blank, so the folded title equals the existing one.
    QTest::newRow("line break in the title") << "Zurück in die Zukunft Teil II"
                                             << "Zurück in die Zukunft\r\nTeil II" << true;
}

void TestCollectionImport::skipComparesAsTheCatalog()
{
    QFETCH(QString, existing);
    QFETCH(QString, imported);
    QFETCH(bool, skipped);
    TempCatalog cat;
    cat.insertEntry(1, 1, {{u"titel"_s, existing}});
    store::EntryNumbers numbers;
    numbers.addnumber(1);
    // the catalog's own check agrees (the title as it will be stored)
    QCOMPARE(entry::titleExists(cat.store().haupt(), QString(imported).replace(u"\r\n"_s, u" "_s)),
             skipped);

    const auto out =
        importing::importEntries(cat.store(), numbers, {film(imported)}, options(Duplicates::Skip));

    // Exactly one entry is imported or skipped, and the row count grows only when it is imported.
    QCOMPARE(out.skipped, skipped ? 1 : 0);
    QCOMPARE(out.imported, skipped ? 0 : 1);
    QCOMPARE(rows(cat, u"select *from haupt"_s), skipped ? 1 : 2);
    // An imported title is stored without a line feed.
    if (!skipped)
        QVERIFY(!stored(cat, 2, u"titel"_s).toString().contains(u'\n'));
}

// A title longer than the column is stored cut; importing the same file again must find it.
void TestCollectionImport::longTitleReimportedIsSkipped()
{
    // leftJustified with truncation pads with dots or cuts, so the title has exactly 100
    // characters.
    const QString title = QString(u"Die unglaublich lange Geschichte vom Mann, der auszog, "
                                  "das Fürchten zu lernen, Teil eins von sehr vielen Teilen"_s)
                              .leftJustified(100, u'.', true);
    QCOMPARE(title.size(), 100);
    TempCatalog cat;
    store::EntryNumbers numbers;
    QCOMPARE(importing::importEntries(cat.store(), numbers, {film(title)}, options()).imported, 1);
    // Only the first 80 characters are stored.
    QCOMPARE(stored(cat, 1, u"titel"_s).toString(), title.left(80));

    // The second import has to compare the title as stored, the 80-character prefix. Comparing the
    // full 100 characters would find no match.
    const auto again =
        importing::importEntries(cat.store(), numbers, {film(title)}, options(Duplicates::Skip));

    QCOMPARE(again.skipped, 1);
    QCOMPARE(again.imported, 0);
    QCOMPARE(rows(cat, u"select *from haupt"_s), 1);
}

// The comment column holds the tagged text the detail window renders; an imported comment is
// plain text and must show as written.
void TestCollectionImport::commentsStoredAsTheEditorKeepsThem_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("tagged");
    QTest::addColumn<QString>("shown");
    // as the comment editor keeps a typed "&": escaped only where it would start a reference
    QTest::newRow("characters HTML would swallow") << "Tom & Jerry <3"
                                                   << "Tom & Jerry &lt;3"
                                                   << "Tom & Jerry <3";
    // Only < is escaped; > stays as typed.
    QTest::newRow("a tag as text") << "Fassung <b>ungekürzt</b> > Kino"
                                   << "Fassung &lt;b>ungekürzt&lt;/b> > Kino"
                                   << "Fassung <b>ungekürzt</b> > Kino";
    // An & that starts no name followed by a semicolon is kept as typed.
    QTest::newRow("ampersands that start no reference") << "AT&T, Preis & Leistung, 5 && 6 &"
                                                        << "AT&T, Preis & Leistung, 5 && 6 &"
                                                        << "AT&T, Preis & Leistung, 5 && 6 &";
    // Anything that reads as a reference has its & escaped, including unknown names such as &T;.
    QTest::newRow("references as text") << "&auml; &#228; &#xE4; &T;"
                                        << "&amp;auml; &amp;#228; &amp;#xE4; &amp;T;"
                                        << "&auml; &#228; &#xE4; &T;";
    QTest::newRow("two lines") << "Erste Zeile\nZweite Zeile"
                               << "Erste Zeile<br>Zweite Zeile"
                               << "Erste Zeile\nZweite Zeile";
    // Each CRLF becomes one <br>, so the empty line gives two <br> in a row.
    QTest::newRow("Windows line breaks") << "Eins\r\nZwei\r\n\r\nVier"
                                         << "Eins<br>Zwei<br><br>Vier"
                                         << "Eins\nZwei\n\nVier";
    QTest::newRow("a reference as text") << "&amp; bleibt"
                                         << "&amp;amp; bleibt"
                                         << "&amp; bleibt";
    QTest::newRow("none") << ""
                          << ""
                          << "";
}

void TestCollectionImport::commentsStoredAsTheEditorKeepsThem()
{
    QFETCH(QString, plain);
    QFETCH(QString, tagged);
    QFETCH(QString, shown);
    TempCatalog cat;
    store::EntryNumbers numbers;
    ImportedEntry in = film(u"Mit Kommentar"_s);
    in.entry.kommentar = plain;

    importing::importEntries(cat.store(), numbers, {in}, options());

    const QString kommentar = stored(cat, 1, u"kommentar"_s).toString();
    // The stored column holds the tagged form, not the plain text.
    QCOMPARE(kommentar, tagged);
    // rendered the way the detail window renders a comment
    QTextDocument document;
    // Rendering the stored text must give back the plain comment, with CRLF reduced to a line
    // feed.
    document.setHtml(kommentar);
    QCOMPARE(document.toPlainText(), shown);
}

// A one-line control of the add dialog holds no line break: an imported field is folded as
// the title is; the multi-line fields keep theirs.
void TestCollectionImport::oneLineFieldsLoseTheirBreaks_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("cast") << "darsteller"
                          << "Anna Ärger (Heldin),\nBert Bös"
                          << "Anna Ärger (Heldin), Bert Bös";
    QTest::newRow("director with Windows break") << "regie"
                                                 << "Regisseurin\r\nÄrger"
                                                 << "Regisseurin Ärger";
    // A lone carriage return is folded just as a line feed is.
    QTest::newRow("original title") << "originaltitel"
                                    << "Back\rto the Future"
                                    << "Back to the Future";
    QTest::newRow("genre") << "genre"
                           << "Drama\nKomödie"
                           << "Drama Komödie";
    QTest::newRow("medium type") << "dvdtyp"
                                 << "Blu-ray\nDisc"
                                 << "Blu-ray Disc";
    QTest::newRow("producer") << "produzent"
                              << "Erste\nZweite"
                              << "Erste Zweite";
    // The Unicode line separator is folded like the other breaks.
    QTest::newRow("costumes with a line separator")
        << "kostueme" << QString(u"Jäger"_s) + QChar(0x2028) + u"Schneider"_s << "Jäger Schneider";
    // Multi-line fields keep their line breaks.
    QTest::newRow("description keeps its lines") << "beschreibung"
                                                 << "Erste Zeile\nZweite Zeile"
                                                 << "Erste Zeile\nZweite Zeile";
    QTest::newRow("extras keep their lines") << "dvdextras"
                                             << "Trailer\nMaking-of"
                                             << "Trailer\nMaking-of";
}

void TestCollectionImport::oneLineFieldsLoseTheirBreaks()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    ImportedEntry in = film(u"Mit Zeilen"_s);
    // Looks up the field description by its column name. text points to the entry's QString
    // member, so the row's text is written into whichever field the name selects. A field without
    // a text member fails the QVERIFY.
    const auto fields = entry::EntryFields::all();
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&](const auto& f) { return QLatin1String(f.name) == column; });
    QVERIFY(field != fields.end() && field->text);
    in.entry.*field->text = text;
    TempCatalog cat;
    store::EntryNumbers numbers;

    QCOMPARE(importing::importEntries(cat.store(), numbers, {in}, options()).imported, 1);

    // CRLF is reduced to a line feed before comparing, so the multi-line rows pass whether the
    // store keeps \n or \r\n.
    QCOMPARE(stored(cat, 1, column).toString().replace(u"\r\n"_s, u"\n"_s), expected);
}

// The cover column holds 255 characters: below a deep catalog folder the name is shortened so
// that the stored path still names the file; where not even a short name fits, the entry comes
// without a cover and no file is left behind.
void TestCollectionImport::coverPathFitsItsColumn_data()
{
    QTest::addColumn<int>("coverFolderLength");
    QTest::addColumn<bool>("withCover");
    // The 120-character name has to shrink to at most 255 − 201 = 54 characters, the folder and
    // its separator taking 201.
    QTest::newRow("deep folder") << 200 << true;
    // The folder and its separator leave 16 characters for the file name. The test expects that to
    // hold a shortened name.
    QTest::newRow("room for a short name only") << 238 << true;
    // Only 15 characters remain, and the test expects that to be too few for any name.
    QTest::newRow("too deep for any name") << 239 << false;
    QTest::newRow("far too deep") << 300 << false;
}

void TestCollectionImport::coverPathFitsItsColumn()
{
    QFETCH(int, coverFolderLength);
    QFETCH(bool, withCover);
    QTemporaryDir root;
    // folders of at most 50 characters until "<folder>/Cover" has the wanted length
    QString folder = root.path();
    // The length of "/Cover" is subtracted so that the catalog folder itself is built.
    const int wanted = coverFolderLength - int(QStringLiteral("/Cover").size());
    while (folder.size() < wanted) {
        // Parts are at most 50 characters; the −1 leaves room for the slash. Worked through for a
        // 20-character root and a length of 200: wanted is 194, parts of 50 take the folder to 71,
        // 122 and 173, and a last part of 20 ends it at 194.
        const int part = std::min(50, int(wanted - folder.size()) - 1);
        folder += u'/' + QString(std::max(part, 1), u'o');
    }
    QCOMPARE(folder.size() + 6, coverFolderLength);
    QVERIFY(QDir().mkpath(folder));
    const QString catalogPath = folder + u"/movies.mdb"_s;
    // The catalog is created by hand so that its Cover folder lies at the exact depth built above.
    store::CatalogSchema::createDefaultCatalogFile(catalogPath);
    store::CatalogStore catalog;
    catalog.database().setPath(catalogPath);
    catalog.database().connect();
    // 116 letters plus ".png" make a 120-character name, far more than any row leaves room for.
    const QString longName = QString(116, u'c') + u".png"_s;
    QList<ImportedEntry> in = films(2);
    for (ImportedEntry& e : in) {
        e.coverName = longName; // the same long name twice: each gets a file of its own
        e.coverData = png(20, 30);
    }
    store::EntryNumbers numbers;

    // Both entries are imported in every row, even when their covers are dropped.
    QCOMPARE(importing::importEntries(catalog, numbers, in, options()).imported, 2);

    QStringList paths;
    for (int key : {1, 2}) {
        store::RecordSet rs(catalog.database(), QStringLiteral("probe"),
                            {QStringLiteral("select cover from haupt where nummer = :k")});
        rs.bind(QStringLiteral("k"), key);
        rs.open();
        QVERIFY(!rs.atEnd());
        paths << QDir::fromNativeSeparators(rs.value(QStringLiteral("cover")).toString());
    }
    const QDir covers(folder + u"/Cover"_s);
    if (!withCover) {
        // Where no name fits, both cover columns are empty and the Cover folder holds no files.
        QCOMPARE(paths, (QStringList{QString(), QString()}));
        QVERIFY(covers.isEmpty(QDir::Files));
        return;
    }
    // The same long name still gives two different files.
    QVERIFY(paths[0] != paths[1]);
    for (const QString& path : std::as_const(paths)) {
        // Each stored path fits the column, names an existing file directly in the Cover folder
        // and keeps the .png suffix.
        QVERIFY2(path.size() <= 255, qPrintable(path));
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QCOMPARE(QFileInfo(path).absolutePath(), covers.absolutePath());
        QVERIFY(path.endsWith(u".png"_s));
    }
    // Exactly two files, so no shortening attempt left a stray file behind.
    QCOMPARE(covers.entryList(QDir::Files).size(), 2);
}

// Creates the application object that QImage and QTextDocument need, and runs the private slots in
// order of declaration, each _data slot ahead of its test.
QTEST_MAIN(TestCollectionImport)
#include "tst_collectionImport.moc"
