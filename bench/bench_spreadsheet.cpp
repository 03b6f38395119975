// Writing the spreadsheet export of 100,000 rows x 10 columns, against writing the same texts
// plainly (Windows-1252, tab and line feed between them) to a file in the same run. One
// spreadsheet file addresses at most 65,536 rows, so the rows go into two files of 50,000.
#include "BenchCatalog.h"

#include "common/Cp1252.h"
#include "export/SpreadsheetWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Qt::StringLiterals;

using namespace korvel;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;

    // Part p covers `table.mid(p * perFile, perFile)`: part 0 holds rows 0 to 49,999 and part 1
    // holds rows 50,000 to 99,999. The loop stops at part 2 because 2 * 50,000 is not below
    // 100,000.
    constexpr int rows = 100000, columns = 10, perFile = 50000;
    const QStringList words{u"Zorro"_s,
                            u"Müller"_s,
                            u"Der Pate"_s,
                            u"Kostüme"_s,
                            u"12.5€"_s,
                            u"95 min."_s,
                            u"16:9 Widescreen"_s,
                            u"Spitzenklasse"_s,
                            u"Anna Maria Schmidt"_s,
                            u"DVD-9"_s};
    QList<QStringList> table;
    table.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << words[(r + c) % words.size()] + QString::number(r);
        table << row;
    }

    qint64 spreadsheetBytes = 0;
    const double spreadsheet = bench::bestOf(5, [&] {
        // `bestOf` calls the lambda several times, so the byte count starts again at zero each
        // time and only one run's files are summed.
        spreadsheetBytes = 0;
        for (int part = 0; part * perFile < rows; ++part) {
            const QString path = dir.filePath(QStringLiteral("export%1.xls").arg(part));
            if (!exporting::writeSpreadsheet(path, table.mid(part * perFile, perFile)))
                qFatal("writing failed");
            // The size is read only after `writeSpreadsheet` has returned true for this part.
            spreadsheetBytes += QFileInfo(path).size();
        }
    });

    qint64 plainBytes = 0;
    const double plain = bench::bestOf(5, [&] {
        // Each run reopens the same file with `WriteOnly`, which truncates it, so the size counts
        // one run only.
        QFile f(dir.filePath(QStringLiteral("plain.txt")));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("writing failed");
        QByteArray line;
        for (const QStringList& row : table) {
            // `line` is reused for every row, so its buffer is kept from row to row and only
            // cleared.
            line.clear();
            for (int c = 0; c < row.size(); ++c) {
                line += Cp1252::encode(row[c]);
                // Each of the first nine cells is followed by a tab and the tenth by a line feed.
                line += c + 1 < row.size() ? '\t' : '\n';
            }
            f.write(line);
        }
        f.close();
        // The size is taken after `close()`, so all buffered bytes have reached the file.
        plainBytes = f.size();
    });

    out << "spreadsheet, " << rows << " rows x " << columns << " columns: " << spreadsheet
        << " ms, " << spreadsheetBytes << " bytes\n";
    out << "plain text of the same cells:           " << plain << " ms, " << plainBytes
        << " bytes\n";
    out << "ratio spreadsheet / plain: time " << QString::number(spreadsheet / plain, 'f', 2)
        << ", size " << QString::number(double(spreadsheetBytes) / plainBytes, 'f', 2) << "\n";
    // The exit code is 1 when the spreadsheet export took 1000 ms or more, so a runner can fail on
    // time alone.
    return spreadsheet < 1000 ? 0 : 1;
}
