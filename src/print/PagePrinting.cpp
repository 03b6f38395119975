/*
 * Turns recorded pages into a print job. chosenPages maps the printer's page choice to page
 * indices counted from 0, and printPages sets the printer's paper size and orientation from the
 * recording. printPages then opens a painter, scales it to the paper the printer really has and
 * replays each chosen page on its own sheet. nothingChosenText words the warning for a choice that
 * holds none of the pages.
 */
#include "print/PagePrinting.h"

#include "print/RecordedPages.h"

#include <QPainter>

#include <algorithm>

namespace korvel::print {

double pageScale(const QSizeF& printerPaperDots, const QSize& recordedPaper)
{
    // Either size empty gives 1.0, so no division by zero happens.
    if (recordedPaper.isEmpty() || printerPaperDots.isEmpty())
        return 1.0;
    // The smaller ratio wins so the whole page fits. For example, 4200×6000 dots on a 2100×2970
    // recording gives min(2.0, 2.02) = 2.0.
    return std::min(printerPaperDots.width() / recordedPaper.width(),
                    printerPaperDots.height() / recordedPaper.height());
}

QList<int> chosenPages(QPrinter::PrintRange range, const QPageRanges& ranges, int pageCount,
                       int currentPage)
{
    // A page on show that lies outside the page count is ignored, and the call falls through to
    // every page.
    if (range == QPrinter::CurrentPage && currentPage >= 0 && currentPage < pageCount)
        return {currentPage};
    QList<int> pages;
    // A range choice that names no pages prints every page, like a plain print-all choice.
    const bool inRange = range == QPrinter::PageRange && !ranges.isEmpty();
    for (int page = 0; page < pageCount; ++page)
        if (!inRange || ranges.contains(page + 1))
            pages << page;
    return pages;
}

QList<int> chosenPages(const QPrinter& printer, int pageCount, int currentPage)
{
    return chosenPages(printer.printRange(), printer.pageRanges(), pageCount, currentPage);
}

QString nothingChosenText(const QPrinter& printer, int pageCount)
{
    if (pageCount <= 0)
        return QStringLiteral("Es wurde nichts gedruckt: Der Ausdruck hat keine Seite.");
    // For example, one page with a range from page 3 reads "nur eine Seite, … beginnt mit Seite
    // 3".
    return QStringLiteral("Es wurde nichts gedruckt: Der Ausdruck hat nur %1, der gewählte "
                          "Seitenbereich beginnt mit Seite %2.")
        .arg(pageCount == 1 ? QStringLiteral("eine Seite")
                            : QStringLiteral("%1 Seiten").arg(pageCount))
        .arg(printer.pageRanges().firstPage());
}

PrintOutcome printPages(const RecordedPages& pages, QPrinter& printer, int currentPage,
                        const QString& jobTitle)
{
    const QList<int> chosen = chosenPages(printer, int(pages.pages().size()), currentPage);
    // Starting the job would print a blank sheet.
    if (chosen.isEmpty())
        return PrintOutcome::NothingChosen;
    printer.setDocName(jobTitle);
    // Full-page mode puts the origin at the paper's edge, which matches the paperRect the scale is
    // taken from.
    printer.setFullPage(true);
    const QSize paper = pages.paperSize();
    // The page size is given in portrait and the orientation is set separately. For example,
    // landscape 2970×2100 becomes 2100×2970, which is 210×297 mm.
    const QSize portrait = pages.landscape() ? paper.transposed() : paper;
    printer.setPageSize(QPageSize(QSizeF(portrait.width() / 10.0, portrait.height() / 10.0),
                                  QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    printer.setPageOrientation(pages.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintOutcome::NotStarted;
    // A printer may not take the paper size asked for and fall back to another paper: the
    // page is scaled to the paper it really has.
    const double scale = pageScale(printer.paperRect(QPrinter::DevicePixel).size(), paper);
    painter.scale(scale, scale);
    for (int i = 0; i < chosen.size(); ++i) {
        // A new sheet comes only between pages, so no blank sheet follows the last one.
        if (i > 0)
            printer.newPage();
        pages.play(painter, chosen[i]);
    }
    // A failing end() counts as a job that did not start.
    return painter.end() ? PrintOutcome::Printed : PrintOutcome::NotStarted;
}

} // namespace korvel::print
