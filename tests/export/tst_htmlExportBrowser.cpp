// The standard template's page as a real browser engine shows it: exported for an odd number
// of entries with their cover thumbnails beside it, it loads without error, its table has one
// filled row per entry (titles shown as the catalog holds them, markup in them as text) and
// every thumbnail is a picture of the export's size.
#include "export/HtmlExport.h"
#include "export/StandardTemplates.h"
#include "export/TemplateList.h"

#include "common/Cp1252.h"
#include "support/TempCatalog.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#ifdef KORVEL_TEST_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <unistd.h>
#endif

using namespace korvel;
using namespace Qt::StringLiterals;

namespace {

QByteArray coverJpeg(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(QColor(200, 40, 40));
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPEG", 80);
    return bytes;
}

#ifdef KORVEL_TEST_WEBENGINE
// Runs a script in the page and waits for its result.
QVariant evaluate(QWebEnginePage& page, const QString& script)
{
    QVariant result;
    bool done = false;
    page.runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    QDeadlineTimer deadline(20000);
    while (!done && !deadline.hasExpired())
        QTest::qWait(20);
    if (!done)
        qFatal("the page gave no answer to %s", qPrintable(script));
    return result;
}
#endif

} // namespace

class TestHtmlExportBrowser : public QObject
{
    Q_OBJECT

  private slots:
    void standardTemplateInABrowser()
    {
#ifndef KORVEL_TEST_WEBENGINE
        QSKIP("built without Qt WebEngine");
#else
        korvel::testsupport::TempCatalog catalog;
        // Titles as a lookup may send them: they show as text, and no script of theirs runs.
        const QString scripted = u"Dune <script>document.title = 'gehackt'</script>"_s;
        const QStringList titles{u"Alien"_s, u"Brazil & Co"_s, u"Casablanca"_s, scripted,
                                 u"Eraserhead"_s};
        for (int k = 1; k <= titles.size(); ++k) {
            QVariantMap more{{u"titel"_s, titles[k - 1]},
                             {u"genre"_s, u"Drama"_s},
                             {u"laufzeit"_s, QString::number(90 + k)},
                             {u"wertung"_s, k}};
            if (k != 3) // one entry without a cover
                more.insert(u"cover_thumb"_s, coverJpeg(100 + 20 * k, 140));
            catalog.insertEntry(k, 100 + k, more);
        }
        QTemporaryDir program;
        const QString templates = QDir(program.path()).filePath(u"Templates"_s);
        QVERIFY(exporting::StandardTemplates::install(templates));
        // The standard page with each entry's thumbnail in its number cell.
        const QString page = QDir(templates).filePath(u"korv_standard.htm"_s);
        QStringList lines;
        QVERIFY(Cp1252::readLines(page, lines));
        for (QString& l : lines)
            l.replace(u"%%NR%%"_s, u"<img class=\"cover\" src=\"%%THUMB%%\"> %%NR%%"_s);
        QVERIFY(Cp1252::writeLines(QDir(templates).filePath(u"bilder.htm"_s), lines));
        const QList<exporting::TemplateListRow> rows =
            exporting::TemplateList::load_template_list(templates);
        QCOMPARE(rows.size(), 1);
        exporting::TemplateListRow chosen = rows[0];
        chosen.sourceFile = u"bilder.htm"_s;

        QTemporaryDir out;
        const QString target = out.filePath(u"sammlung.htm"_s);
        exporting::run_html_export(catalog.store(), templates, chosen, {5, 4, 3, 2, 1}, target);
        for (int k : {1, 2, 4, 5})
            QVERIFY(QFileInfo(out.filePath(QString::number(k) + u".jpg"_s)).isFile());
        QVERIFY(!QFileInfo::exists(out.filePath(u"3.jpg"_s)));
        QVERIFY(QFileInfo(out.filePath(u"layoutindex.css"_s)).isFile());

        QWebEngineProfile profile;
        QWebEnginePage view(&profile);
        QSignalSpy loaded(&view, &QWebEnginePage::loadFinished);
        view.load(QUrl::fromLocalFile(target));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 60000);
        QVERIFY2(loaded[0][0].toBool(), "the page did not load");

        QCOMPARE(evaluate(view, u"document.title"_s).toString(),
                 u"DVD-Bibliothek - Mein Filmarchiv"_s);
        QCOMPARE(evaluate(view, u"document.characterSet"_s).toString().toLower(),
                 u"windows-1252"_s); // how browsers name iso-8859-1
        // The stylesheet beside the page was applied.
        QCOMPARE(evaluate(view, u"getComputedStyle(document.getElementById('titel'))."
                                "backgroundColor"_s)
                     .toString(),
                 u"rgb(212, 208, 200)"_s);
        // One row per entry; with an odd count the last pass adds one row of empty cells.
        const QString rowsScript =
            u"Array.from(document.querySelectorAll('#haupttabelle tr')).filter(r => "
            "r.querySelector('td.hervor, td.ab')).map(r => Array.from(r.cells).map(c => "
            "c.textContent.trim()))"_s;
        const QVariantList tableRows = evaluate(view, rowsScript).toList();
        QCOMPARE(tableRows.size(), 6);
        QStringList shownTitles;
        for (int i = 0; i < 5; ++i)
            shownTitles << tableRows[i].toList().value(1).toString();
        QCOMPARE(shownTitles, (QStringList{u"Eraserhead"_s, scripted, u"Casablanca"_s,
                                           u"Brazil & Co"_s, u"Alien"_s}));
        QCOMPARE(evaluate(view, u"document.scripts.length"_s).toInt(), 0);
        QCOMPARE(tableRows[0].toList().value(0).toString(), u"105"_s);
        QCOMPARE(tableRows[0].toList().value(3).toString(), u"95 min."_s);
        for (const QVariant& cell : tableRows[5].toList())
            QCOMPARE(cell.toString(), QString());
        // Every thumbnail written loads as a 217 x 144 picture; the entry without a cover
        // names a file that is not there.
        const QVariantList sizes =
            evaluate(view, u"Array.from(document.querySelectorAll('img.cover')).map(i => "
                           "[i.getAttribute('src'), i.naturalWidth, i.naturalHeight])"_s)
                .toList();
        QCOMPARE(sizes.size(), 6);
        for (const QVariant& s : sizes) {
            const QVariantList v = s.toList();
            const QString src = v[0].toString();
            if (src == u"3.jpg"_s || src == u".jpg"_s || src.isEmpty())
                continue;
            QCOMPARE(v[1].toInt(), 217);
            QCOMPARE(v[2].toInt(), 144);
        }
#endif
    }
};

int main(int argc, char** argv)
{
#ifdef KORVEL_TEST_WEBENGINE
    // The web engine needs these before the application exists; as root it runs only without
    // its sandbox.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") && ::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    QApplication app(argc, argv);
    TestHtmlExportBrowser test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_htmlExportBrowser.moc"
