// Description files, the template list, the stylesheet copy and the standard template set.
#include "export/ExportError.h"
#include "export/StandardTemplates.h"
#include "export/TemplateList.h"

#include "common/Cp1252.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <new>

using namespace Qt::StringLiterals;

using namespace korvel;
using namespace korvel::exporting;

// Each test builds its own templates folder in a temporary directory, so the tests share no files.
class tst_TemplateList : public QObject
{
    Q_OBJECT

  private slots:
    void listingRules();
    void specialFilesLeftOut_data();
    void specialFilesLeftOut();
    void hugeFileReadOnlyAtItsHead();
    void templateOutsideTheFolderLeftOut_data();
    void templateOutsideTheFolderLeftOut();
    void lineEndsOfEveryKind();
    void stylesheetCopy();
    void stylesheetErrors_data();
    void stylesheetErrors();
    void standardSetInstalledOnce();

  private:
    // QVERIFY inside a helper returns only from the helper; the failure is recorded, but the
    // calling test goes on.
    static void write(const QString& path, const QStringList& lines)
    {
        QVERIFY(Cp1252::writeLines(path, lines));
    }
};

void tst_TemplateList::listingRules()
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    write(d.filePath(u"seite.htm"_s), {u"<html>"_s});
    write(d.filePath(u"b.the"_s),
          {u"[Template]"_s, u"Name=Zebra"_s, u"Beschreibung=Letzte"_s, u"Quelldatei=seite.htm"_s});
    // The Stylesheet line does not affect whether a template is listed.
    write(d.filePath(u"a.the"_s), {u"[Template]"_s, u"Name=Ägypten"_s, u"Beschreibung=Mit Umlaut"_s,
                                   u"Quelldatei=seite.htm"_s, u"Stylesheet=x.css"_s});
    // Key names are not checked; a fixed prefix is cut off by length. "Titel=Affe" minus the five
    // characters of "Name=" gives "=Affe", and "Info:Kein Präfix geprüft" minus the 13 of
    // "Beschreibung=" gives "fix geprüft". "Datei:" and five blanks match the 11 of "Quelldatei=".
    write(d.filePath(u"c.the"_s), {u"[Template]"_s, u"Titel=Affe"_s, u"Info:Kein Präfix geprüft"_s,
                                   u"Datei:     seite.htm"_s});
    // The header line is case sensitive: "[template]" is not listed.
    write(d.filePath(u"falsch.the"_s),
          {u"[template]"_s, u"Name=Klein"_s, u"Beschreibung="_s, u"Quelldatei=seite.htm"_s});
    // Left out because the source file weg.htm does not exist.
    write(d.filePath(u"fehlt.the"_s),
          {u"[Template]"_s, u"Name=Fehlt"_s, u"Beschreibung="_s, u"Quelldatei=weg.htm"_s});
    // Left out because it has no source line at all.
    write(d.filePath(u"kurz.the"_s), {u"[Template]"_s, u"Name=Kurz"_s, u"Beschreibung="_s});
    // An empty source names the folder itself, which is no file, so the template is left out.
    write(d.filePath(u"ordner.the"_s),
          {u"[Template]"_s, u"Name=Ordner"_s, u"Beschreibung="_s, u"Quelldatei="_s});
    // Only files ending in .the are read as descriptions.
    write(d.filePath(u"anders.txt"_s),
          {u"[Template]"_s, u"Name=Anders"_s, u"Beschreibung="_s, u"Quelldatei=seite.htm"_s});

    const QList<TemplateListRow> rows = TemplateList::load_template_list(dir.path());
    QStringList names;
    for (const TemplateListRow& r : rows)
        names << r.name;
    // Rows are sorted by name, with Ägypten between =Affe and Zebra.
    QCOMPARE(names, (QStringList{u"=Affe"_s, u"Ägypten"_s, u"Zebra"_s}));
    QCOMPARE(rows[0].description, QStringLiteral("fix geprüft"));
    QCOMPARE(rows[1].description, QStringLiteral("Mit Umlaut"));
    QCOMPARE(rows[1].sourceFile, QStringLiteral("seite.htm"));
    QCOMPARE(rows[1].descriptionFile, QStringLiteral("a.the"));
    // A folder that does not exist gives an empty list, not an error.
    QVERIFY(TemplateList::load_template_list(d.filePath(u"gibtsnicht"_s)).isEmpty());
}

void tst_TemplateList::specialFilesLeftOut_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("FIFO") << false;
    QTest::newRow("link to a FIFO") << true;
}

// Opening a FIFO for reading waits for a writer that never comes: the list must not try.
void tst_TemplateList::specialFilesLeftOut()
{
    QFETCH(bool, throughLink);
    QTemporaryDir dir;
    const QDir d(dir.path());
    QVERIFY(d.mkdir(u"Templates"_s));
    const QDir t(d.filePath(u"Templates"_s));
    write(t.filePath(u"seite.htm"_s), {u"<html>"_s});
    write(t.filePath(u"a.the"_s),
          {u"[Template]"_s, u"Name=Echt"_s, u"Beschreibung="_s, u"Quelldatei=seite.htm"_s});
    // Either the FIFO lies in the templates folder as rohr.the, or it lies outside and only a link
    // named rohr.the points to it.
    const QString fifo = throughLink ? d.filePath(u"rohr"_s) : t.filePath(u"rohr.the"_s);
    QVERIFY(testsupport::makeFifo(fifo));
    if (throughLink)
        QVERIFY(QFile::link(fifo, t.filePath(u"rohr.the"_s)));

    QList<TemplateListRow> rows;
    // The listing runs while the FIFO is watched; the check fails if the list waited on it.
    QVERIFY2(testsupport::returnsWhileFifosStayQuiet(
                 [&] { rows = TemplateList::load_template_list(t.path()); }, {fifo}),
             "the list waited on the FIFO");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].name, QStringLiteral("Echt"));
}

// A description file is looked at only as far as its first four lines: one that goes on for
// gigabytes is listed without being read whole.
void tst_TemplateList::hugeFileReadOnlyAtItsHead()
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    write(d.filePath(u"seite.htm"_s), {u"<html>"_s});
    // A sparse file of 16 GiB that starts with a valid four-line description and takes almost no
    // disk space.
    QVERIFY(testsupport::makeSparseFile(
        d.filePath(u"gross.the"_s),
        "[Template]\r\nName=Gross\r\nBeschreibung=Viel\r\nQuelldatei=seite.htm\r\n",
        qint64(16) << 30));
    QList<TemplateListRow> rows;
    {
        // Address space is capped at 1 GiB for this block only, so reading the whole file would
        // fail with bad_alloc.
        testsupport::AddressSpaceLimit limit(qint64(1) << 30);
        // Without an active limit the test would pass even if the list read everything.
        QVERIFY(limit.active());
        try {
            rows = TemplateList::load_template_list(d.path());
        } catch (const std::bad_alloc&) {
            QFAIL("the list tried to read the whole file");
        }
    }
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].name, QStringLiteral("Gross"));
    QCOMPARE(rows[0].description, QStringLiteral("Viel"));
}

void tst_TemplateList::templateOutsideTheFolderLeftOut_data()
{
    QTest::addColumn<QString>("source"); // "@" stands for the test's own folder
    QTest::newRow("parent folder") << "../draussen.htm";
    QTest::newRow("down and further up") << "leer/../../draussen.htm";
    QTest::newRow("absolute path") << "@/draussen.htm";
}

// Like its stylesheets, the template itself is taken from the templates folder only.
void tst_TemplateList::templateOutsideTheFolderLeftOut()
{
    QFETCH(QString, source);
    QTemporaryDir dir;
    const QDir d(dir.path());
    // The empty folder leer must exist so that "leer/../../draussen.htm" resolves through it.
    QVERIFY(d.mkpath(u"Templates/leer"_s));
    const QDir t(d.filePath(u"Templates"_s));
    write(d.filePath(u"draussen.htm"_s), {u"<html>"_s});
    write(t.filePath(u"seite.htm"_s), {u"<html>"_s});
    // Replacing "@" with the test folder gives an absolute path to draussen.htm.
    source.replace(u"@"_s, d.path());
    // The source must name a real file, so the template is left out for lying outside the folder
    // and not for being missing.
    QVERIFY(QFileInfo(t.filePath(source)).isFile());
    write(t.filePath(u"hinaus.the"_s),
          {u"[Template]"_s, u"Name=Hinaus"_s, u"Beschreibung="_s, u"Quelldatei="_s + source});
    write(t.filePath(u"gut.the"_s),
          {u"[Template]"_s, u"Name=Gut"_s, u"Beschreibung="_s, u"Quelldatei=seite.htm"_s});

    const QList<TemplateListRow> rows = TemplateList::load_template_list(t.path());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].name, QStringLiteral("Gut"));
}

// Files from other systems: CR alone, LF alone and CR LF all end a line.
void tst_TemplateList::lineEndsOfEveryKind()
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    write(d.filePath(u"seite.htm"_s), {u"<html>"_s});
    const auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile f(d.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // No line end after the last line. The stylesheet lines come after the first four lines and
    // are still found by stylesheets().
    put(u"cr.the"_s, "[Template]\rName=Nur CR\rBeschreibung=Alt\rQuelldatei=seite.htm\r"
                     "Stylesheet=a.css\rStylesheet=b.css");
    put(u"lf.the"_s, "[Template]\nName=Nur LF\nBeschreibung=Unix\nQuelldatei=seite.htm\n");
    // A different line end after each line, and an empty description, which reads as a null
    // string.
    put(u"mix.the"_s, "[Template]\r\nName=Gemischt\rBeschreibung=\nQuelldatei=seite.htm");

    const QList<TemplateListRow> rows = TemplateList::load_template_list(d.path());
    // Sorted by name: Gemischt, Nur CR, Nur LF.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].name, QStringLiteral("Gemischt"));
    QCOMPARE(rows[0].description, QString());
    QCOMPARE(rows[0].sourceFile, QStringLiteral("seite.htm"));
    QCOMPARE(rows[1].name, QStringLiteral("Nur CR"));
    QCOMPARE(rows[1].description, QStringLiteral("Alt"));
    QCOMPARE(rows[1].sourceFile, QStringLiteral("seite.htm"));
    QCOMPARE(rows[2].name, QStringLiteral("Nur LF"));
    QCOMPARE(TemplateList::stylesheets(d.filePath(u"cr.the"_s)),
             (QStringList{u"a.css"_s, u"b.css"_s}));
}

void tst_TemplateList::stylesheetCopy()
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    QVERIFY(d.mkpath(u"Templates"_s) && d.mkpath(u"Ziel"_s));
    const QString templates = d.filePath(u"Templates"_s);
    QFile css(QDir(templates).filePath(u"a.css"_s));
    QVERIFY(css.open(QIODevice::WriteOnly));
    // LF line ends only and no line end after the last line.
    css.write("body {}\nh1 { color: red; }"); // LF only, no final line end
    css.close();
    write(QDir(templates).filePath(u"b.css"_s), {u"td {}"_s});
    const QString the = QDir(templates).filePath(u"t.the"_s);
    // "Stylesheet=" gives an empty entry, while a line without the prefix, such as "Kommentar", is
    // skipped.
    write(the, {u"[Template]"_s, u"Name=T"_s, u"Beschreibung="_s, u"Quelldatei=t.htm"_s,
                u"Stylesheet=a.css"_s, u"Stylesheet="_s, u"Kommentar"_s, u"Stylesheet=b.css"_s});
    QCOMPARE(TemplateList::stylesheets(the), (QStringList{u"a.css"_s, u""_s, u"b.css"_s}));
    // The empty entry does not make the copy fail.
    TemplateList::copy_stylesheets(templates, the, d.filePath(u"Ziel"_s));
    QFile copied(d.filePath(u"Ziel/a.css"_s));
    QVERIFY(copied.open(QIODevice::ReadOnly));
    // The copy ends each line in CR LF and adds a line end after the last line.
    QCOMPARE(copied.readAll(), QByteArray("body {}\r\nh1 { color: red; }\r\n"));
    QVERIFY(QFile::exists(d.filePath(u"Ziel/b.css"_s)));
}

void tst_TemplateList::stylesheetErrors_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("missing stylesheet") << "Stylesheet=fehlt.css";
    QTest::newRow("leads out of the folder") << "Stylesheet=../geheim.css";
    // A missing file, a relative path that leaves the folder, and an absolute path all throw.
    QTest::newRow("absolute path") << "Stylesheet=/etc/passwd";
}

void tst_TemplateList::stylesheetErrors()
{
    QFETCH(QString, line);
    QTemporaryDir dir;
    const QDir d(dir.path());
    QVERIFY(d.mkpath(u"Templates/sub"_s) && d.mkpath(u"Ziel"_s));
    write(d.filePath(u"geheim.css"_s), {u"x"_s});
    const QString the = d.filePath(u"Templates/t.the"_s);
    write(the, {u"[Template]"_s, u"Name=T"_s, u"Beschreibung="_s, u"Quelldatei=t.htm"_s, line});
    QVERIFY_THROWS_EXCEPTION(
        ExportError,
        TemplateList::copy_stylesheets(d.filePath(u"Templates"_s), the, d.filePath(u"Ziel/sub"_s)));
    // The file outside the templates folder must not be copied into the target.
    QVERIFY(!QFile::exists(d.filePath(u"Ziel/geheim.css"_s)));
    // Reading the stylesheets of a description file that does not exist throws as well.
    QVERIFY_THROWS_EXCEPTION(ExportError,
                             TemplateList::stylesheets(d.filePath(u"Templates/fehlt.the"_s)));
}

void tst_TemplateList::standardSetInstalledOnce()
{
    QTemporaryDir dir;
    const QString templates = QDir(dir.path()).filePath(u"Templates"_s);
    // A user's own stylesheet of the same name stays.
    QVERIFY(QDir().mkpath(templates));
    // A stylesheet of the user's with the same name as a standard one is in place before
    // installing.
    write(QDir(templates).filePath(u"layoutindex.css"_s), {u"/* meins */"_s});
    QVERIFY(StandardTemplates::install(templates));
    QStringList css;
    QVERIFY(Cp1252::readLines(QDir(templates).filePath(u"layoutindex.css"_s), css));
    // Install does not overwrite the user's stylesheet.
    QCOMPARE(css, QStringList{u"/* meins */"_s});

    const QList<TemplateListRow> rows = TemplateList::load_template_list(templates);
    // The standard set adds exactly one template to the list.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].name, QStringLiteral("Korvel Standard Gray"));
    QVERIFY(rows[0].description.startsWith(QStringLiteral("Korvel Standard Gray präsentiert")));
    QVERIFY(rows[0].description.endsWith(QStringLiteral("zu brillieren :-)")));
    QCOMPARE(rows[0].sourceFile, QStringLiteral("korv_standard.htm"));
    QCOMPARE(TemplateList::stylesheets(QDir(templates).filePath(rows[0].descriptionFile)),
             QStringList{u"layoutindex.css"_s});

    QFile the(QDir(templates).filePath(StandardTemplates::descriptionFileName()));
    QVERIFY(the.open(QIODevice::ReadOnly));
    QVERIFY(the.readAll().contains("pr\xe4sentiert")); // Windows-1252 on disk

    QStringList page;
    QVERIFY(Cp1252::readLines(QDir(templates).filePath(u"korv_standard.htm"_s), page));
    for (const char* token : {"<%%WHILE NOT EOF%%>", "<%%MOVE NEXT%%>", "<%%END NOT EOF%%>"})
        QVERIFY(page.contains(QString::fromLatin1(token)));
    // The standard page moves on twice per pass, which is why its table rows alternate between the
    // two classes.
    QCOMPARE(page.count(u"<%%MOVE NEXT%%>"_s), 2);
    const QString html = page.join(u'\n');
    QVERIFY(html.contains(u"charset=iso-8859-1"_s));
    QVERIFY(html.contains(u"id=\"haupttabelle\""_s));
    QVERIFY(html.contains(u"<td class=\"titel\" width=\"50%\">Titel</td>"_s));

    // Installing again leaves every file alone.
    write(QDir(templates).filePath(u"korv_standard.htm"_s), {u"geändert"_s});
    QVERIFY(StandardTemplates::install(templates));
    QVERIFY(Cp1252::readLines(QDir(templates).filePath(u"korv_standard.htm"_s), page));
    QCOMPARE(page, QStringList{u"geändert"_s});
}

QTEST_GUILESS_MAIN(tst_TemplateList)
#include "tst_TemplateList.moc"
