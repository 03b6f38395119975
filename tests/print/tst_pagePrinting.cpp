#include "PageLog.h"
#include "support/ScriptedDialogs.h"

#include "print/DefaultProfiles.h"
#include "print/ListLayout.h"
#include "print/PagePrinting.h"
#include "store/CatalogStore.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace korvel;

namespace {

QString run(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

print::PrintProfile portraitDefault()
{
    for (const auto& f : print::DefaultProfiles::files())
        if (f.fileName == QLatin1String("Profil Standard Farbe Hoch.tpf"))
            return f.profile;
    return {};
}

} // namespace

class TestPagePrinting : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

  private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("poppler-utils (pdftotext, pdftoppm) are not installed");
    }

    // A catalog of three pages through the default portrait profile, printed as a PDF.
    void pagesOfThePdf()
    {
        test::TestEnvironment env;
        const QString catalog = env.makeCatalog();
        QList<qint64> keys;
        for (int i = 1; i <= 140; ++i) {
            test::TestEnvironment::addEntry(catalog, {{"nummer", i},
                                                      {"visiblenr", i},
                                                      {"titel", QStringLiteral("Film%1").arg(i)},
                                                      {"darsteller", "Anna Berg (Rolle)"},
                                                      {"genre", "Drama"}});
            keys << i;
        }
        store::CatalogStore s;
        s.database().setPath(catalog);
        s.database().connect();
        const print::RecordedPages pages = print::layOutList(s, portraitDefault(), keys);
        QCOMPARE(pages.pages().size(), 3);

        const QString pdf = m_dir.filePath(QStringLiteral("list.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QVERIFY(print::printPages(pages, printer));
        QCOMPARE(printer.docName(), QStringLiteral("DVD Korvel MovieList"));

        int code = -1;
        const QString text = run(QStringLiteral("pdftotext"), {"-layout", pdf, "-"}, &code);
        QCOMPARE(code, 0);
        QStringList pdfPages = text.split(QLatin1Char('\f'));
        if (pdfPages.last().trimmed().isEmpty())
            pdfPages.removeLast();
        QCOMPARE(pdfPages.size(), 3);
        const QRegularExpression title(QStringLiteral("\\bFilm\\d+\\b"));
        for (int p = 0; p < 3; ++p) {
            QStringList recorded;
            for (const QString& t : test::replay(pages, p).textList())
                if (title.match(t).hasMatch())
                    recorded << t;
            QStringList printed;
            for (auto it = title.globalMatch(pdfPages[p]); it.hasNext();)
                printed << it.next().captured();
            QVERIFY(!recorded.isEmpty());
            QCOMPARE(printed, recorded);
            QCOMPARE(pdfPages[p].contains(QStringLiteral("Nummer")), p == 0);
            QVERIFY(pdfPages[p].contains(QStringLiteral("Anna Berg")));
            QVERIFY(!pdfPages[p].contains(QStringLiteral("Rolle")));
        }

        // Paper, positions and font size land as laid out: the heading "Nummer" starts at
        // 64 tenths of a millimetre and is 40 units high (its box about a line high).
        const QString boxes =
            run(QStringLiteral("pdftotext"), {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
        const QRegularExpression page(
            QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
        const auto pm = page.match(boxes);
        QVERIFY(pm.hasMatch());
        QVERIFY(qAbs(pm.captured(1).toDouble() / 72 * 254 - 2101) < 3); // whole points
        QVERIFY(qAbs(pm.captured(2).toDouble() / 72 * 254 - 2971) < 3);
        const QRegularExpression word(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" "
                           "yMax=\"([\\d.]+)\">Nummer<"));
        const auto wm = word.match(boxes);
        QVERIFY2(wm.hasMatch(), qPrintable(boxes.left(600)));
        const double toUnits = 254.0 / 72.0;
        QVERIFY2(qAbs(wm.captured(1).toDouble() * toUnits - 64) < 3,
                 qPrintable(QString::number(wm.captured(1).toDouble() * toUnits)));
        const double height = (wm.captured(3).toDouble() - wm.captured(2).toDouble()) * toUnits;
        QVERIFY2(height > 35 && height < 60, qPrintable(QString::number(height)));

        const QString png = m_dir.filePath(QStringLiteral("page"));
        run(QStringLiteral("pdftoppm"),
            {"-r", "50", "-gray", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, png}, &code);
        QCOMPARE(code, 0);
        QVERIFY(QFileInfo(png + QStringLiteral(".png")).size() > 0);
    }

    void landscapePaper()
    {
        print::PrintProfile prof = portraitDefault();
        prof.orientation = 1;
        print::PrintTable table = print::createprintlist(prof);
        table.rows << print::PrintTable::Row{1, {"1", "Quer", "Jemand", "Krimi"}, {}};
        const QString pdf = m_dir.filePath(QStringLiteral("quer.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QVERIFY(print::printPages(print::layOutTable(table, prof), printer));
        const QString boxes = run(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"});
        const QRegularExpression page(
            QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
        const auto pm = page.match(boxes);
        QVERIFY(pm.hasMatch());
        QVERIFY(qAbs(pm.captured(1).toDouble() / 72 * 254 - 2971) < 3);
        QVERIFY(qAbs(pm.captured(2).toDouble() / 72 * 254 - 2101) < 3);
        QVERIFY(boxes.contains(QStringLiteral(">Quer<")));
    }
};

QTEST_MAIN(TestPagePrinting)
#include "tst_pagePrinting.moc"
