// The template engine against a small catalog built in code: tokens and their values, the
// entry loop, the selection, thumbnails and the export run around the shared query.
#include "export/CoverThumbnail.h"
#include "export/ExportError.h"
#include "export/StandardTemplates.h"
#include "export/TemplateEngine.h"

#include "common/Cp1252.h"
#include "store/CatalogDatabase.h"
#include "store/CatalogSchema.h"
#include "store/CatalogStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

using namespace korvel;
using namespace korvel::exporting;

namespace {

// Records each callback as text in call order, so a test can compare the whole sequence at once,
// for example show, the percentages as numbers, then hide.
struct RecordingProgress : ExportProgress
{
    QStringList events;
    void show() override { events << QStringLiteral("show"); }
    void setPosition(int percent) override { events << QString::number(percent); }
    void hide() override { events << QStringLiteral("hide"); }
};

// Encodes a solid image of one colour as JPEG at quality 95 in memory, for storing in the
// cover_thumb column as a real picture.
QByteArray jpegOf(int w, int h, Qt::GlobalColor color)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPEG", 95);
    return bytes;
}

// The bounds are loose because JPEG coding shifts a pure colour by a few steps, so an exact
// comparison with white would fail.
bool isWhite(QRgb c)
{
    return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240;
}
// Same tolerance as isWhite: red must be high while green and blue stay low, which a white or
// blended pixel does not meet.
bool isRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

} // namespace

// Each test gets a fresh copy of one empty catalog and a store connected to it, so entries added
// by one test never show up in another.
class tst_TemplateEngine : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void templateWithoutTokensIsCopied();
    void tokens_data();
    void tokens();
    void everyFieldIsEscaped_data();
    void everyFieldIsEscaped();
    void escapedInTheWrittenPage();
    void charactersBeyondTheCodePageAreKept();
    void codedFields_data();
    void codedFields();
    void loopWalksSelectionInListOrder();
    void missingEntryGivesEmptyFields();
    void eventPumpRunsAfterEveryToken();
    void loopWithoutMoveNextEnds();
    void standardTemplateWithOddEntries();
    void exportWithoutEntries();
    void thumbnails();
    void thumbnailGeometry_data();
    void thumbnailGeometry();
    void exportRunGivesQueryBack();
    void exportRunErrors();

  private:
    // Inserts one row into haupt, with nummer as the key column and each map entry as a further
    // column.
    void addEntry(qint64 nummer, const QVariantMap& values);
    // Runs a fresh engine over the given keys and lines, with thumbnails written into the test's
    // own folder.
    QStringList expand(const QList<qint64>& keys, const QStringList& lines,
                       ExportProgress* progress = nullptr);

    // Lives for the whole test case, so the blank catalog it holds stays available to every test's
    // init.
    QTemporaryDir m_blankDir;
    QString m_blank; // an empty catalog, copied for each test
    // Held by pointer so cleanup can remove the folder and init can create a new one for the next
    // test.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<store::CatalogStore> m_store;
};

// Builds the schema once; each test then copies the finished file rather than building the schema
// again.
void tst_TemplateEngine::initTestCase()
{
    m_blank = m_blankDir.filePath(QStringLiteral("blank.mdb"));
    store::CatalogDatabase::createEmptyFile(m_blank);
    store::CatalogDatabase db;
    db.setPath(m_blank);
    db.connect();
    store::CatalogSchema::createEmptyCatalog(db);
}

// The copy must succeed, because the fresh temporary folder holds no movies.mdb yet; a failed copy
// fails the test before it runs.
void tst_TemplateEngine::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString path = m_dir->filePath(QStringLiteral("movies.mdb"));
    QVERIFY(QFile::copy(m_blank, path));
    m_store = std::make_unique<store::CatalogStore>();
    m_store->database().setPath(path);
    m_store->database().connect();
}

// The store is released before its folder, because the database file it has open lives in that
// folder.
void tst_TemplateEngine::cleanup()
{
    m_store.reset();
    m_dir.reset();
}

// Columns and placeholders are built from the same pass over the map, so they stay in the same
// order. For example, addEntry(3, {{titel, X}}) runs "insert into haupt (nummer,titel) values
// (:nummer,:titel)" with nummer bound to 3.
void tst_TemplateEngine::addEntry(qint64 nummer, const QVariantMap& values)
{
    QStringList columns{QStringLiteral("nummer")};
    QStringList marks{QStringLiteral(":nummer")};
    QVariantMap params = values;
    params.insert(QStringLiteral("nummer"), nummer);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << it.key();
        marks << QLatin1Char(':') + it.key();
    }
    m_store->database().execute(
        QStringLiteral("insert into haupt (%1) values (%2)")
            .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
        params);
}

QStringList tst_TemplateEngine::expand(const QList<qint64>& keys, const QStringList& lines,
                                       ExportProgress* progress)
{
    // The thumbnail folder is m_dir, which is where the thumbnails test looks for 1.jpg and the
    // other files.
    TemplateEngine engine(m_store->haupt(), keys, m_dir->path(), progress);
    return engine.expand(lines);
}

void tst_TemplateEngine::templateWithoutTokensIsCopied()
{
    addEntry(1, {{u"titel"_s, u"Alien"_s}});
    // A single percent sign, as in "100%" or "<b>%</b>", is no delimiter, and a line without a
    // token comes back unchanged, empty line included.
    const QStringList lines{u"<html>"_s, u""_s, u"  100% sicher"_s, u"<b>%</b>"_s, u"</html>"_s};
    QCOMPARE(expand({1}, lines), lines);
}

void tst_TemplateEngine::tokens_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("out");
    QTest::newRow("unknown token gives its name") << "<td>%%FOO BAR%%</td>"
                                                  << "<td>FOO BAR</td>";
    QTest::newRow("names are upper case") << "%%titel%%"
                                          << "titel";
    // A line that is only a control token in angle brackets becomes an empty line; once indented,
    // it keeps its blanks and the brackets, and only the token itself goes.
    QTest::newRow("MOVE NEXT alone in angle brackets gives an empty line") << "<%%MOVE NEXT%%>"
                                                                           << "";
    QTest::newRow("indented it keeps the blanks and <>") << "  <%%MOVE NEXT%%>"
                                                         << "  <>";
    QTest::newRow("LINK gives nothing") << "a%%LINK%%b"
                                        << "ab";
    // Field values are HTML-escaped: the title "Tom & <Jerry>" of entry 3 becomes "Tom &amp;
    // &lt;Jerry&gt;".
    QTest::newRow("title with & and < reads as text") << "<td>%%TITEL%%</td>"
                                                      << "<td>Tom &amp; &lt;Jerry&gt;</td>";
    // Text between delimiters that is no known name is written out as it stands and is not
    // escaped, because it is the template's own markup.
    QTest::newRow("the template's own text stays as it is") << "%%<b>A & B</b>%%"
                                                            << "<b>A & B</b>";
    // NR gives the visiblenr column (17) and ABS_NR gives the entry's nummer key (3).
    QTest::newRow("several tokens on a line") << "%%NR%%|%%ABS_NR%%|%%GENRE%%"
                                              << "17|3|Komödie";
    // DAUER adds " min." to laufzeit, so "95" becomes "95 min.".
    QTest::newRow("running time") << "%%DAUER%%"
                                  << "95 min.";
    // Rating 7 maps to "Gut" in the rating list.
    QTest::newRow("rating from the list") << "%%WERTUNG%%"
                                          << "Gut";
    QTest::newRow("umlaut token") << "%%KOSTÜME%%"
                                  << "Ruth";
    QTest::newRow("screenplay and effects") << "%%DREHBUCH%%/%%EFFEKTE%%"
                                            << "B/E";
    QTest::newRow("coded texts unchanged") << "%%DVDTYP%% %%MASTERING%% %%REGION%% %%FSK%%"
                                           << "DVD-9 Original-DVD 2 12";
    // Once its delimiter is unmatched, the lone "%%" is dropped and the text around it stays.
    QTest::newRow("unmatched delimiter is removed") << "50%% Rabatt"
                                                    << "50 Rabatt";
    QTest::newRow("empty name") << "a%%%%b"
                                << "ab";
    // Replacement is done in one pass: the "%%TITEL%%" inside the original title's value is
    // written as text and is not expanded again.
    QTest::newRow("value holding delimiters is not read again") << "%%ORIGINALTITEL%%"
                                                                << "100%%TITEL%%";
    QTest::newRow("memo with line break") << "%%BESCHREIBUNG%%"
                                          << "Zeile 1\r\nZeile 2";
}

// All rows expand against the same entry 3, whose columns hold the values the rows expect.
void tst_TemplateEngine::tokens()
{
    QFETCH(QString, line);
    QFETCH(QString, out);
    addEntry(3, {{u"visiblenr"_s, 17},
                 {u"titel"_s, u"Tom & <Jerry>"_s},
                 {u"originaltitel"_s, u"100%%TITEL%%"_s},
                 {u"genre"_s, u"Komödie"_s},
                 {u"laufzeit"_s, u"95"_s},
                 {u"wertung"_s, 7},
                 {u"kostueme"_s, u"Ruth"_s},
                 {u"buch"_s, u"B"_s},
                 {u"visuelle_effekte"_s, u"E"_s},
                 {u"dvdtyp"_s, u"DVD-9"_s},
                 {u"mastering"_s, u"Original-DVD"_s},
                 {u"region"_s, u"2"_s},
                 {u"fsk"_s, u"12"_s},
                 {u"beschreibung"_s, u"Zeile 1\r\nZeile 2"_s}});
    QCOMPARE(expand({3}, {line}), QStringList{out});
}

void tst_TemplateEngine::everyFieldIsEscaped_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("suffix");
    // Each token that maps straight to a column, checked with no suffix; KOSTÜME, DREHBUCH and
    // EFFEKTE show that token and column names differ.
    const std::pair<const char*, const char*> plain[] = {
        {"NR", "visiblenr"},
        {"TITEL", "titel"},
        {"ORIGINALTITEL", "originaltitel"},
        {"GENRE", "genre"},
        {"DARSTELLER", "darsteller"},
        {"REGIE", "regie"},
        {"MUSIK", "musik"},
        {"PRODUZENT", "produzent"},
        {"DREHBUCH", "buch"},
        {"KOSTÜME", "kostueme"},
        {"EFFEKTE", "visuelle_effekte"},
        {"BESCHREIBUNG", "beschreibung"},
        {"DVDEXTRAS", "dvdextras"},
        {"DATUM", "datum"},
        {"EAN", "ean"},
        {"REGION", "region"},
        {"FSK", "fsk"},
        {"DVDTYP", "dvdtyp"},
        {"MASTERING", "mastering"},
    };
    // The row name is the token itself, so a failing field names its token in the test output.
    for (const auto& [token, column] : plain)
        QTest::newRow(token) << QString::fromUtf8(token) << QString::fromLatin1(column)
                             << QString();
    // DAUER is added on its own because its value carries the " min." suffix after the escaped
    // text.
    QTest::newRow("DAUER") << "DAUER"
                           << "laufzeit"
                           << " min.";
}

// Whatever a field holds (a lookup reply, a typed title) reads as text: in an element and in
// an attribute quoted either way.
void tst_TemplateEngine::everyFieldIsEscaped()
{
    QFETCH(QString, token);
    QFETCH(QString, column);
    QFETCH(QString, suffix);
    // The value holds every character that needs escaping in an element or in a quoted attribute:
    // <, >, double quote, single quote and &.
    addEntry(1, {{column, u"<i>\"A\" & 'B'</i>"_s}});
    // Single quotes become &#39; so a value cannot end an attribute quoted with single quotes
    // either.
    const QString escaped = u"&lt;i&gt;&quot;A&quot; &amp; &#39;B&#39;&lt;/i&gt;"_s + suffix;
    // With token TITEL this is <td title="%%TITEL%%" alt='%%TITEL%%'>%%TITEL%%</td>; all three
    // places must give the same escaped text.
    const QString line = QStringLiteral("<td title=\"%%%1%%\" alt='%%%1%%'>%%%1%%</td>").arg(token);
    QCOMPARE(expand({1}, {line}),
             QStringList{QStringLiteral("<td title=\"%1\" alt='%1'>%1</td>").arg(escaped)});
}

// The page is written in Windows-1252: a title in another script reaches the browser as
// numeric references, not as question marks; characters of the code page stay as they are.
void tst_TemplateEngine::charactersBeyondTheCodePageAreKept()
{
    // The title mixes characters outside Windows-1252 (Polish letters, Cyrillic, an emoji) with
    // ones inside it (ó, the en dash, the euro sign).
    addEntry(1, {{u"titel"_s, QStringLiteral("Łódź – Мастер € 🎬")}});
    const QString own = m_dir->filePath(QStringLiteral("titel.htm"));
    // The four loop tokens sit on lines of their own, so each of those lines is written as an
    // empty line.
    QVERIFY(Cp1252::writeLines(own, {u"<%%WHILE NOT EOF%%>"_s, u"<p>%%TITEL%%</p>"_s,
                                     u"<%%MOVE NEXT%%>"_s, u"<%%END NOT EOF%%>"_s}));
    const QString target = m_dir->filePath(QStringLiteral("titel-out.htm"));
    run_template_export(*m_store, {1}, own, target);
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Lines end in CR LF. The characters inside the code page come out as single bytes, and the
    // others as decimal references. The emoji is one code point beyond the BMP and gives one
    // reference, not one for each UTF-16 half.
    QCOMPARE(written.readAll(), QByteArray("\r\n<p>&#321;\xF3"
                                           "d&#378; \x96 "
                                           "&#1052;&#1072;&#1089;&#1090;&#1077;&#1088; \x80 "
                                           "&#127916;</p>\r\n\r\n\r\n"));
}

// The written pages as a browser gets them: the standard page with titles that would break
// it (or run a script and hide every later entry), and a template of the user's that puts
// fields into attributes.
void tst_TemplateEngine::escapedInTheWrittenPage()
{
    const QString templates = m_dir->filePath(QStringLiteral("Templates"));
    QVERIFY(StandardTemplates::install(templates));
    // A title cut to its 80 characters may end inside a script.
    const QString cut = QString(68, u'x') + QStringLiteral("<script>aler");
    QCOMPARE(cut.size(), 80);
    addEntry(1, {{u"visiblenr"_s, 1}, {u"titel"_s, u"Tom & Jerry <3"_s}, {u"genre"_s, u"Trick"_s}});
    // A double quote in the running time must be escaped too, not only in the title.
    addEntry(2, {{u"visiblenr"_s, 2}, {u"titel"_s, cut}, {u"laufzeit"_s, u"9\"0"_s}});
    addEntry(3, {{u"visiblenr"_s, 3}, {u"titel"_s, u"Zorro"_s}, {u"wertung"_s, 9}});
    const QString target = m_dir->filePath(QStringLiteral("grau.htm"));
    run_template_export(*m_store, {1, 2, 3},
                        QDir(templates).filePath(QStringLiteral("korv_standard.htm")), target);
    QStringList lines;
    QVERIFY(Cp1252::readLines(target, lines));
    QStringList cells;
    // Only the body cells of the standard page carry these two classes, so this keeps the table
    // rows and drops the header and other markup.
    for (const QString& l : lines)
        if (l.contains(QLatin1String("class=\"hervor\"")) ||
            l.contains(QLatin1String("class=\"ab\"")))
            cells << l;
    // Builds one expected table row as five lines, each with four spaces of indent and the given
    // class.
    const auto row = [](const char* cls, const QStringList& values) {
        QStringList out;
        for (const QString& v : values)
            out << QStringLiteral("    <td class=\"%1\">%2</td>").arg(QLatin1String(cls), v);
        return out;
    };
    const QString cutText = QString(68, u'x') + QStringLiteral("&lt;script&gt;aler");
    // Five cells per entry: NR, TITEL, GENRE, DAUER, WERTUNG. Rows alternate between hervor and
    // ab. The pass for entry 3 goes on to a fourth, empty ab row past the end, where even DAUER
    // and WERTUNG give nothing. Entries with no rating give "keine Wertung", and 9 gives
    // "Ausgezeichnet".
    QCOMPARE(cells,
             row("hervor",
                 {u"1"_s, u"Tom &amp; Jerry &lt;3"_s, u"Trick"_s, u" min."_s, u"keine Wertung"_s}) +
                 row("ab", {u"2"_s, cutText, u""_s, u"9&quot;0 min."_s, u"keine Wertung"_s}) +
                 row("hervor", {u"3"_s, u"Zorro"_s, u""_s, u" min."_s, u"Ausgezeichnet"_s}) +
                 row("ab", {u""_s, u""_s, u""_s, u""_s, u""_s}));
    // Checked over the whole page, not only the cells, so no unescaped script tag slips in
    // anywhere.
    QVERIFY(!lines.join(QString()).contains(QLatin1String("<script")));

    // A user's template with fields in attributes, byte for byte.
    const QString own = m_dir->filePath(QStringLiteral("eigen.htm"));
    QVERIFY(Cp1252::writeLines(own, {u"<%%WHILE NOT EOF%%>"_s,
                                     u"<a href=\"%%THUMB%%\" title=\"%%TITEL%%\">%%GENRE%%</a>"_s,
                                     u"<%%MOVE NEXT%%>"_s, u"<%%END NOT EOF%%>"_s}));
    // The genre tries to close the attribute and add a handler; escaping the quotes keeps it
    // inside the text.
    m_store->database().execute(
        QStringLiteral("update haupt set titel = :t, genre = :g where nummer = 1"),
        {{QStringLiteral("t"), QStringLiteral("Sag \"Tschüss\" & geh")},
         {QStringLiteral("g"), QStringLiteral("\" onmouseover=\"alert(1)")}});
    run_template_export(*m_store, {1, 3}, own, target);
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // THUMB gives the entry's key with ".jpg". Each pass writes the loop lines again from the
    // WHILE line, so the four loop lines appear twice. The ü is a single Windows-1252 byte.
    QCOMPARE(written.readAll(),
             QByteArray("\r\n"
                        "<a href=\"1.jpg\" title=\"Sag &quot;Tsch\xFCss&quot; &amp; geh\">"
                        "&quot; onmouseover=&quot;alert(1)</a>\r\n"
                        "\r\n\r\n\r\n"
                        "<a href=\"3.jpg\" title=\"Zorro\"></a>\r\n"
                        "\r\n\r\n"));
}

void tst_TemplateEngine::codedFields_data()
{
    QTest::addColumn<QVariant>("bildtyp");
    QTest::addColumn<QVariant>("bildformat");
    QTest::addColumn<QVariant>("wertung");
    QTest::addColumn<QString>("out");
    const QVariant null;
    // In these rows bildtyp gives PAL for null or "0" and NTSC otherwise; bildformat gives 4:3
    // only for "0". Rating 0 or null reads "keine Wertung", and with no laufzeit DAUER still
    // writes " min.".
    QTest::newRow("all empty") << null << null << null << "PAL|16:9 Widescreen|keine Wertung| min.";
    QTest::newRow("zeros") << QVariant(u"0"_s) << QVariant(u"0"_s) << QVariant(0)
                           << "PAL|4:3 Fullscreen|keine Wertung| min.";
    QTest::newRow("ones") << QVariant(u"1"_s) << QVariant(u"1"_s) << QVariant(10)
                          << "NTSC|16:9 Widescreen|Spitzenklasse| min.";
    // Rating 11 lies past the end of the rating list and gives an empty text, not an error.
    QTest::newRow("rating beyond the list gives nothing")
        << QVariant(u"2"_s) << QVariant(u"x"_s) << QVariant(11) << "NTSC|16:9 Widescreen|| min.";
}

void tst_TemplateEngine::codedFields()
{
    QFETCH(QVariant, bildtyp);
    QFETCH(QVariant, bildformat);
    QFETCH(QVariant, wertung);
    QFETCH(QString, out);
    // Null QVariants in the map insert SQL NULL, which is the "all empty" case.
    addEntry(1, {{u"bildtyp"_s, bildtyp}, {u"bildformat"_s, bildformat}, {u"wertung"_s, wertung}});
    QCOMPARE(expand({1}, {u"%%BILDTYP%%|%%BILDFORMAT%%|%%WERTUNG%%|%%DAUER%%"_s}),
             QStringList{out});
}

void tst_TemplateEngine::loopWalksSelectionInListOrder()
{
    // Entries 1 to 5 get the titles A to E.
    for (int n = 1; n <= 5; ++n)
        addEntry(n, {{u"titel"_s, QString(QChar(u'A' + n - 1))}});
    RecordingProgress progress;
    // The selection runs in list order, 4 then 2 then 5 (D, B, E), not in key order. Before the
    // loop the first selected entry is current, and after the loop none is, so "nach []" is empty.
    const QStringList out =
        expand({4, 2, 5},
               {u"vor %%TITEL%%"_s, u"<%%WHILE NOT EOF%%>"_s, u"<li>%%TITEL%%</li>"_s,
                u"<%%MOVE NEXT%%>"_s, u"<%%END NOT EOF%%>"_s, u"nach [%%TITEL%%]"_s},
               &progress);
    QCOMPARE(out,
             (QStringList{u"vor D"_s, u""_s, u"<li>D</li>"_s, u""_s, u""_s, u""_s, u"<li>B</li>"_s,
                          u""_s, u""_s, u""_s, u"<li>E</li>"_s, u""_s, u""_s, u"nach []"_s}));
    // After each of the first two MOVE NEXT the position is 1 of 3 and 2 of 3, giving 33 and 67.
    // The third move reaches the end and reports no percentage.
    QCOMPARE(progress.events, (QStringList{u"show"_s, u"33"_s, u"67"_s, u"hide"_s, u"hide"_s}));
}

void tst_TemplateEngine::missingEntryGivesEmptyFields()
{
    addEntry(1, {{u"titel"_s, u"Eins"_s}});
    addEntry(1, {{u"titel"_s, u"Doppelt"_s}}); // no keys in the table: the first row counts
    // The whole loop sits on one line, so each pass gives one output line. Key 9 has no row and
    // gives an empty title, but THUMB still names 9.jpg.
    const QStringList out = expand({9, 1}, {u"%%WHILE NOT EOF%%[%%TITEL%%]%%THUMB%%%%MOVE NEXT%%"
                                            "%%END NOT EOF%%"_s});
    QCOMPARE(out, (QStringList{u"[]9.jpg"_s, u"[Eins]1.jpg"_s}));
}

void tst_TemplateEngine::eventPumpRunsAfterEveryToken()
{
    addEntry(1, {{u"titel"_s, u"Eins"_s}});
    TemplateEngine engine(m_store->haupt(), {1}, m_dir->path());
    int calls = 0;
    // A custom pump replaces the default one, so only the calls of this expansion are counted.
    engine.setEventPump([&] { ++calls; });
    engine.expand({u"kein Token"_s, u"%%TITEL%% %%GENRE%%"_s, u"50%% Rabatt"_s});
    QCOMPARE(calls, 3);

    // The default pump lets the event loop turn during a long expansion. It waits a little
    // between turns, so each progress step here takes longer than that pause: by the next
    // step the loop must have turned, whatever the speed of the machine.
    for (int n = 2; n <= 5; ++n)
        addEntry(n, {{u"titel"_s, QString::number(n)}});
    int turns = 0;
    // A zero-interval timer fires once for each turn of the event loop, so turns counts how often
    // the loop ran.
    QTimer turning;
    turning.setInterval(0);
    connect(&turning, &QTimer::timeout, this, [&] { ++turns; });
    // Records the turn count at each progress step and then sleeps longer than the default pump's
    // pause between turns.
    struct SlowProgress : ExportProgress
    {
        // Points at the test's counter, because the local struct cannot capture it.
        const int* turns = nullptr;
        QList<int> seen;
        void setPosition(int) override
        {
            seen << *turns;
            QThread::msleep(40);
        }
    } progress;
    progress.turns = &turns;
    // Started before expand so the count is already rising when the first progress step arrives.
    turning.start();
    TemplateEngine pumping(m_store->haupt(), {1, 2, 3, 4, 5}, m_dir->path(), &progress);
    pumping.expand(
        {u"%%WHILE NOT EOF%%"_s, u"%%TITEL%%"_s, u"%%MOVE NEXT%%"_s, u"%%END NOT EOF%%"_s});
    turning.stop();
    // Five entries give four progress steps, one after each move that does not reach the end, as
    // in the three-entry loop test.
    QCOMPARE(progress.seen.size(), 4);
    // Each recorded count must exceed the one before, which shows the pump let the loop turn
    // between steps.
    for (int i = 1; i < progress.seen.size(); ++i)
        QVERIFY2(progress.seen[i] > progress.seen[i - 1],
                 qPrintable(QStringLiteral("no event loop turn before step %1").arg(i + 1)));
}

void tst_TemplateEngine::loopWithoutMoveNextEnds()
{
    addEntry(1, {{u"titel"_s, u"Eins"_s}});
    addEntry(2, {{u"titel"_s, u"Zwei"_s}});
    // A body that never moves on would repeat for ever; the loop ends after a pass that did
    // not advance.
    const QStringList out =
        expand({1, 2}, {u"%%WHILE NOT EOF%%"_s, u"%%TITEL%%"_s, u"%%END NOT EOF%%"_s, u"ende"_s});
    // The body is written twice for entry 1 (empty WHILE line, Eins, empty END line each time) and
    // then the loop stops, so "ende" is reached.
    QCOMPARE(out, (QStringList{u""_s, u"Eins"_s, u""_s, u""_s, u"Eins"_s, u""_s, u"ende"_s}));

    // A MOVE NEXT before the WHILE NOT EOF on the loop's first line still loops.
    const QStringList moved = expand(
        {1, 2}, {u"x%%MOVE NEXT%%%%WHILE NOT EOF%%"_s, u"%%TITEL%%"_s, u"%%END NOT EOF%%"_s});
    QCOMPARE(moved, (QStringList{u"x"_s, u"Zwei"_s, u""_s, u"x"_s, u""_s, u""_s}));
}

void tst_TemplateEngine::standardTemplateWithOddEntries()
{
    const QString templates = m_dir->filePath(QStringLiteral("Templates"));
    QVERIFY(StandardTemplates::install(templates));
    QStringList page;
    // The installed standard page is read back as its lines and serves as the template.
    QVERIFY(Cp1252::readLines(QDir(templates).filePath(QStringLiteral("korv_standard.htm")), page));
    addEntry(1, {{u"visiblenr"_s, 1},
                 {u"titel"_s, u"Alien"_s},
                 {u"genre"_s, u"Horror"_s},
                 {u"laufzeit"_s, u"117"_s},
                 {u"wertung"_s, 9}});
    addEntry(2, {{u"visiblenr"_s, 2},
                 {u"titel"_s, u"Brazil"_s},
                 {u"genre"_s, u"Satire"_s},
                 {u"laufzeit"_s, u"142"_s},
                 {u"wertung"_s, 8}});
    addEntry(3, {{u"visiblenr"_s, 3},
                 {u"titel"_s, u"Cube"_s},
                 {u"genre"_s, u"Thriller"_s},
                 {u"laufzeit"_s, u"90"_s},
                 {u"wertung"_s, 6}});
    const QStringList out = expand({1, 2, 3}, page);
    const QString html = out.join(QLatin1Char('\n'));
    // No delimiter may survive, which means every token in the standard page is known or at least
    // removed.
    QVERIFY(!html.contains(QLatin1String("%%")));
    QVERIFY(html.contains(QLatin1String("<title>DVD-Bibliothek - Mein Filmarchiv</title>")));
    // The two rows of the body alternate; the third entry's pass prints empty "ab" cells.
    QStringList cells;
    for (const QString& l : out)
        if (l.contains(QLatin1String("class=\"hervor\"")) ||
            l.contains(QLatin1String("class=\"ab\"")))
            cells << l.trimmed();
    // Four rows of five cells: three entries plus the empty ab row that the second pass prints
    // past the end.
    QCOMPARE(cells.size(), 20);
    QCOMPARE(cells[0], QStringLiteral("<td class=\"hervor\">1</td>"));
    QCOMPARE(cells[1], QStringLiteral("<td class=\"hervor\">Alien</td>"));
    QCOMPARE(cells[3], QStringLiteral("<td class=\"hervor\">117 min.</td>"));
    QCOMPARE(cells[4], QStringLiteral("<td class=\"hervor\">Ausgezeichnet</td>"));
    QCOMPARE(cells[6], QStringLiteral("<td class=\"ab\">Brazil</td>"));
    QCOMPARE(cells[11], QStringLiteral("<td class=\"hervor\">Cube</td>"));
    // Cells 15 to 19 are the row past the end, all empty.
    for (int i = 15; i < 20; ++i)
        QCOMPARE(cells[i], QStringLiteral("<td class=\"ab\"></td>"));
    // A line holding a token always gives one line: the loop lines appear once per pass.
    QCOMPARE(out.size(), page.size() + (page.indexOf(u"<%%END NOT EOF%%>"_s) -
                                        page.indexOf(u"<%%WHILE NOT EOF%%>"_s) + 1));
}

void tst_TemplateEngine::exportWithoutEntries()
{
    const QString templates = m_dir->filePath(QStringLiteral("Templates"));
    QVERIFY(StandardTemplates::install(templates));
    QStringList page;
    QVERIFY(Cp1252::readLines(QDir(templates).filePath(QStringLiteral("korv_standard.htm")), page));
    RecordingProgress progress;
    // With no keys the loop lines appear once with empty fields, so the output has as many lines
    // as the page.
    const QStringList out = expand({}, page, &progress);
    QCOMPARE(out.size(), page.size());
    QVERIFY(out.contains(QStringLiteral("    <td class=\"hervor\"></td>")));
    // Past the end even DAUER writes nothing, so no " min." appears.
    QVERIFY(!out.join(QString()).contains(QLatin1String("min.")));
    // With no entries the progress is shown and hidden with no percentage between.
    QCOMPARE(progress.events, (QStringList{u"show"_s, u"hide"_s, u"hide"_s}));
}

void tst_TemplateEngine::thumbnails()
{
    addEntry(1, {{u"cover_thumb"_s, jpegOf(100, 100, Qt::red)}});
    addEntry(2, {{u"titel"_s, u"ohne Bild"_s}});
    // Bytes that do not decode as an image give no thumbnail file.
    addEntry(3, {{u"cover_thumb"_s, QByteArray("kein Bild")}});
    // An old 1.jpg is put in place first to show that the export overwrites it.
    const QString old = m_dir->filePath(QStringLiteral("1.jpg"));
    QFile f(old);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("alt");
    f.close();

    const QStringList out =
        expand({1, 2, 3}, {u"%%WHILE NOT EOF%%<img src=\"%%THUMB%%\">%%MOVE NEXT%%"
                           "%%END NOT EOF%%"_s});
    // THUMB names a file for every entry, even where no file is written.
    QCOMPARE(out, (QStringList{u"<img src=\"1.jpg\">"_s, u"<img src=\"2.jpg\">"_s,
                               u"<img src=\"3.jpg\">"_s}));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("2.jpg"))));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("3.jpg"))));

    QFile written(old);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QVERIFY(bytes.startsWith("\xFF\xD8")); // replaced by a JPEG
    const QImage thumb = QImage::fromData(bytes);
    // A 100x100 cover fills the 144 high canvas as a 144x144 square at x 36 to 179, so x 20 and x
    // 200 fall in the white margins and x 108 in the cover.
    QCOMPARE(thumb.size(), QSize(217, 144));
    QVERIFY(isWhite(thumb.pixel(20, 72)));
    QVERIFY(isRed(thumb.pixel(108, 72)));
    QVERIFY(isWhite(thumb.pixel(200, 72)));
    // Quality 70: the same bytes as saving the rendered thumbnail at that quality.
    QByteArray expected;
    QBuffer buffer(&expected);
    buffer.open(QIODevice::WriteOnly);
    // The cover is decoded and rendered again here, so the comparison pins the quality to 70 and
    // the rendering to CoverThumbnail::render.
    CoverThumbnail::render(QImage::fromData(jpegOf(100, 100, Qt::red))).save(&buffer, "JPEG", 70);
    QCOMPARE(bytes, expected);
}

void tst_TemplateEngine::thumbnailGeometry_data()
{
    QTest::addColumn<QSize>("cover");
    QTest::addColumn<QRect>("drawn");
    // The canvas is 217x144. A square is scaled to 144x144 and leaves 73 columns free: 36 on the
    // left, 37 on the right.
    QTest::newRow("square: 36 free on the left, 37 on the right")
        << QSize(100, 100) << QRect(36, 0, 144, 144);
    // 289x288 scales to a width of 144.5 and an offset of 36.5; both halves round to the even
    // neighbour, 144 and 36.
    QTest::newRow("half goes to the even neighbour") << QSize(289, 288) << QRect(36, 0, 144, 144);
    // 400x100 is scaled to the full width of 217, giving a height of 54.25, shown as 54, and a top
    // of (144-54)/2 = 45.
    QTest::newRow("wide: full width, centred vertically")
        << QSize(400, 100) << QRect(0, 45, 217, 54);
    // 100x400 is scaled to the full height of 144, giving a width of 36 and a left of (217-36)/2 =
    // 90.5, which rounds to the even 90.
    QTest::newRow("tall") << QSize(100, 400) << QRect(90, 0, 36, 144);
    QTest::newRow("exactly 217 wide") << QSize(217, 144) << QRect(0, 0, 217, 144);
}

void tst_TemplateEngine::thumbnailGeometry()
{
    QFETCH(QSize, cover);
    QFETCH(QRect, drawn);
    // A solid RGB32 source, not a JPEG, so the only colours possible are exact red and the white
    // background.
    QImage img(cover, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QImage thumb = CoverThumbnail::render(img);
    QCOMPARE(thumb.size(), QSize(217, 144));
    QRect red;
    int neither = 0;
    // Grows a rectangle around every red pixel and counts pixels that are neither red nor white,
    // such as blended edge pixels.
    for (int y = 0; y < thumb.height(); ++y)
        for (int x = 0; x < thumb.width(); ++x) {
            const QRgb c = thumb.pixel(x, y);
            if (isRed(c))
                red |= QRect(x, y, 1, 1);
            else if (!isWhite(c))
                ++neither;
        }
    QCOMPARE(neither, 0);
    QCOMPARE(red, drawn);
    // A null image gives a null thumbnail rather than a blank canvas.
    QVERIFY(CoverThumbnail::render(QImage()).isNull());
}

void tst_TemplateEngine::exportRunGivesQueryBack()
{
    addEntry(1, {{u"titel"_s, u"Zorro"_s}});
    addEntry(2, {{u"titel"_s, u"Alien"_s}});
    const QString tpl = m_dir->filePath(QStringLiteral("t.htm"));
    QVERIFY(Cp1252::writeLines(tpl, {u"<%%WHILE NOT EOF%%>"_s, u"%%TITEL%% – €"_s,
                                     u"<%%MOVE NEXT%%>"_s, u"<%%END NOT EOF%%>"_s}));
    store::RecordSet& haupt = m_store->haupt();
    // The record set carries its own list query, with a bound parameter and an order, positioned
    // on its first row (Alien).
    const QStringList listSql{u"select *from haupt where titel <> :t"_s, u"order by titel"_s};
    haupt.setSql(listSql);
    haupt.bind(QStringLiteral("t"), QStringLiteral("x"));
    haupt.open();
    haupt.next();
    const QString target = m_dir->filePath(QStringLiteral("out/export.htm"));
    // The target's folder must exist before the run, since a missing folder makes the export fail.
    QDir().mkpath(m_dir->filePath(QStringLiteral("out")));
    // The export needs its own query on haupt; afterwards the list query, its open state and its
    // current row must be back as they were.
    run_template_export(*m_store, {2, 1}, tpl, target);
    QVERIFY(haupt.isOpen());
    QCOMPARE(haupt.sql(), listSql);
    QCOMPARE(haupt.text(QStringLiteral("titel")), QStringLiteral("Alien"));
    QFile out(target);
    QVERIFY(out.open(QIODevice::ReadOnly));
    // The page follows the key order 2, 1 (Alien, then Zorro), in Windows-1252 with CR LF line
    // ends.
    QCOMPARE(out.readAll(),
             QByteArray("\r\nAlien \x96 \x80\r\n\r\n\r\n\r\nZorro \x96 \x80\r\n\r\n\r\n"));

    haupt.close();
    // A closed record set stays closed after the export, with its SQL kept.
    run_template_export(*m_store, {1}, tpl, target);
    QVERIFY(!haupt.isOpen());
    QCOMPARE(haupt.sql(), listSql);
}

void tst_TemplateEngine::exportRunErrors()
{
    addEntry(1, {{u"titel"_s, u"Zorro"_s}});
    store::RecordSet& haupt = m_store->haupt();
    haupt.setSql({u"select *from haupt"_s});
    haupt.open();
    // A missing template throws ExportError, and the record set keeps its query and stays open.
    QVERIFY_THROWS_EXCEPTION(ExportError,
                             run_template_export(*m_store, {1}, m_dir->filePath(u"fehlt.htm"_s),
                                                 m_dir->filePath(u"x.htm"_s)));
    QVERIFY(haupt.isOpen());
    QCOMPARE(haupt.sql(), QStringList{u"select *from haupt"_s});
    const QString tpl = m_dir->filePath(QStringLiteral("t.htm"));
    QVERIFY(Cp1252::writeLines(tpl, {u"%%TITEL%%"_s}));
    // The message says why the page cannot be written.
    const QString target = m_dir->filePath(u"kein/ordner/x.htm"_s);
    QString message;
    try {
        run_template_export(*m_store, {1}, tpl, target);
    } catch (const ExportError& e) {
        message = e.message();
    }
    // The message names the target and its direct parent folder, both with native separators, even
    // though "kein" is missing as well.
    QCOMPARE(message, QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: Der Ordner "
                                     "\"%2\" existiert nicht.")
                          .arg(QDir::toNativeSeparators(target),
                               QDir::toNativeSeparators(m_dir->filePath(u"kein/ordner"_s))));
    // The record set is open again after the failed write, just as after a good run.
    QVERIFY(haupt.isOpen());
}

// A core application without GUI is enough: QImage works without one, and the event loop still
// turns for the pump test.
QTEST_GUILESS_MAIN(tst_TemplateEngine)
#include "tst_TemplateEngine.moc"
