// The two exports as their dialogs run them: the spreadsheet export of 60,000 entries with ten
// fields (read, formatted and written to the file) and the HTML export of 10,000 entries
// through the standard template (stylesheet copied, page written), each against a plain
// sqlite3_step read of the same rows in the same run. The entries are taken in the list's
// title order, as the dialogs get them.
#include "BenchCatalog.h"

#include "export/HtmlExport.h"
#include "export/SpreadsheetExport.h"
#include "export/StandardTemplates.h"
#include "export/TemplateList.h"
#include "store/CatalogDatabase.h"
#include "store/CatalogStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

using namespace korvel;

namespace {

// Returns all keys ordered by titel under KORVEL_TEXT, the order the exports receive them in. That
// collation is not built into SQLite, so the handle must come from a connection on which it is
// registered.
QList<qint64> keysInTitleOrder(sqlite3* h)
{
    QList<qint64> keys;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "select nummer from haupt order by titel collate KORVEL_TEXT", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        keys << sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return keys;
}

// Every column of the statement's rows turned into text, as a reader of the rows would.
double plainRead(sqlite3* h, const char* sql, qint64& sink)
{
    // Best of three runs; the statement is prepared anew inside each run, so preparation is part
    // of the time.
    return bench::bestOf(3, [&] {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &q, nullptr);
        const int columns = sqlite3_column_count(q);
        while (sqlite3_step(q) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c)
                sink += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, c)),
                                          sqlite3_column_bytes(q, c))
                            .size();
        sqlite3_finalize(q);
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    qint64 sink = 0;
    // Cleared by any section that misses its goal or, for the spreadsheet, fails to write.
    bool allWithinGoals = true;

    {
        // Each section builds its own file and store in its own scope, so nothing is shared with
        // the section after it.
        const int n = 60000;
        const QString path = dir.filePath(QStringLiteral("sheet.mdb"));
        bench::generateCollection(path, n);
        store::CatalogStore s;
        s.database().setPath(path);
        s.database().connect();
        // All 60,000 keys, in title order.
        const QList<qint64> keys = keysInTitleOrder(s.database().handle());
        const QStringList captions{QStringLiteral("Titel"),      QStringLiteral("Darsteller"),
                                   QStringLiteral("Regie"),      QStringLiteral("Genre"),
                                   QStringLiteral("Spieldauer"), QStringLiteral("Preis"),
                                   QStringLiteral("Wertung"),    QStringLiteral("Medientyp"),
                                   QStringLiteral("Nummer"),     QStringLiteral("Eingabedatum")};
        // Selects ten columns, as many as there are captions, for each row of haupt.
        const double plain = plainRead(s.database().handle(),
                                       "select titel, darsteller, regie, genre, laufzeit, preis, "
                                       "wertung, dvdtyp, visiblenr, eingabedatum from haupt",
                                       sink);
        const QString target = dir.filePath(QStringLiteral("export.xls"));
        exporting::SpreadsheetExportOutcome outcome;
        // outcome keeps the last run's result, which decides ok.
        const double run = bench::bestOf(
            3, [&] { outcome = exporting::run_spreadsheet_export(s, captions, keys, {}, target); });
        const bool ok = outcome.status == exporting::SpreadsheetExportOutcome::Status::Written;
        // A run counts only if the file was written and the best time stays below 3000 ms.
        allWithinGoals &= ok && run < 3000;
        // Sizes are in whole KB by integer division; a failure appends its detail text to the
        // line.
        out << QStringLiteral("spreadsheet export, %1 entries x %2 fields (%3 KB written%4): "
                              "%5 ms; plain sqlite3_step of the same rows %6 ms; ratio %7; "
                              "goal under 3000 ms\n")
                   .arg(keys.size())
                   .arg(captions.size())
                   .arg(QFileInfo(target).size() / 1024)
                   .arg(ok ? QString() : QStringLiteral(", FAILED: ") + outcome.detail)
                   .arg(run, 0, 'f', 1)
                   .arg(plain, 0, 'f', 1)
                   .arg(run / plain, 0, 'f', 2);
        // Flushed so the first result is printed before the second catalog is generated.
        out.flush();
    }

    {
        const int n = 10000;
        const QString path = dir.filePath(QStringLiteral("page.mdb"));
        bench::generateCollection(path, n);
        store::CatalogStore s;
        s.database().setPath(path);
        s.database().connect();
        const QList<qint64> keys = keysInTitleOrder(s.database().handle());
        // Templates are installed into the temporary folder and listed from there.
        const QString templates = dir.filePath(QStringLiteral("Templates"));
        exporting::StandardTemplates::install(templates);
        // Takes the first row of the installed template list; value(0) gives a default row if the
        // list is empty.
        const exporting::TemplateListRow standard =
            exporting::TemplateList::load_template_list(templates).value(0);
        // The HTML baseline reads every column, not a chosen set.
        const double plain = plainRead(s.database().handle(), "select *from haupt", sink);
        // The out folder exists before the export writes target inside it.
        QDir().mkpath(dir.filePath(QStringLiteral("out")));
        const QString target = dir.filePath(QStringLiteral("out/sammlung.htm"));
        const double run = bench::bestOf(
            3, [&] { exporting::run_html_export(s, templates, standard, keys, target); });
        allWithinGoals &= run < 2000;
        out << QStringLiteral("HTML export, %1 entries through \"%2\" (%3 KB written): %4 ms; "
                              "plain sqlite3_step of the same rows %5 ms; ratio %6; goal under "
                              "2000 ms\n")
                   .arg(keys.size())
                   .arg(standard.name)
                   .arg(QFileInfo(target).size() / 1024)
                   .arg(run, 0, 'f', 1)
                   .arg(plain, 0, 'f', 1)
                   .arg(run / plain, 0, 'f', 2);
    }
    if (sink == 42)
        out << "";
    // One closing line tells whether every section met its goal.
    out << (allWithinGoals ? QStringLiteral("all within their goals\n")
                           : QStringLiteral("GOAL MISSED\n"));
    return 0;
}
