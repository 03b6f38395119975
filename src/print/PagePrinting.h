#pragma once

#include <QList>
#include <QPageRanges>
#include <QPrinter>
#include <QSize>
#include <QSizeF>
#include <QString>

namespace korvel::print {

class RecordedPages;

// The scale from recorded page units to printer dots that shows the whole recorded paper
// on the printer's paper (both in the same orientation), keeping its shape. Where the
// printer took the recorded paper size this is its resolution / 254.
double pageScale(const QSizeF& printerPaperDots, const QSize& recordedPaper);

// The recorded pages (counted from 0) that a printer's page choice asks for, in order:
// every page; for a range of page numbers (counted from 1) the pages in it, numbers past the
// last page left out, and every page when the range names none; the page on show
// (currentPage, from 0) when there is one, else every page. A choice of selected items is
// never offered and prints every page.
QList<int> chosenPages(QPrinter::PrintRange range, const QPageRanges& ranges, int pageCount,
                       int currentPage = -1);
QList<int> chosenPages(const QPrinter& printer, int pageCount, int currentPage = -1);

// The warning when the chosen range lies wholly past the last page.
QString nothingChosenText(const QPrinter& printer, int pageCount);

enum class PrintOutcome
{
    Printed,
    NothingChosen, // the chosen range holds none of the pages: no job was started
    NotStarted     // the printer could not start the job
};

// Sends the recorded pages the printer's page choice names (chosenPages()) to the printer,
// one printer page each, with the printer's paper size and orientation set from the pages.
PrintOutcome printPages(const RecordedPages& pages, QPrinter& printer, int currentPage = -1,
                        const QString& jobTitle = QStringLiteral("DVD Korvel MovieList"));

} // namespace korvel::print
