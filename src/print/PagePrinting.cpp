#include "print/PagePrinting.h"

#include "print/RecordedPages.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace korvel::print {

double pageScale(const QSizeF& printerPaperDots, const QSize& recordedPaper)
{
    if (recordedPaper.isEmpty() || printerPaperDots.isEmpty())
        return 1.0;
    return std::min(printerPaperDots.width() / recordedPaper.width(),
                    printerPaperDots.height() / recordedPaper.height());
}

bool printPages(const RecordedPages& pages, QPrinter& printer, const QString& jobTitle)
{
    printer.setDocName(jobTitle);
    printer.setFullPage(true);
    const QSize paper = pages.paperSize();
    const QSize portrait = pages.landscape() ? paper.transposed() : paper;
    printer.setPageSize(QPageSize(QSizeF(portrait.width() / 10.0, portrait.height() / 10.0),
                                  QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    printer.setPageOrientation(pages.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // A printer may not take the paper size asked for and fall back to another paper: the
    // page is scaled to the paper it really has.
    const double scale = pageScale(printer.paperRect(QPrinter::DevicePixel).size(), paper);
    painter.scale(scale, scale);
    for (int i = 0; i < pages.pages().size(); ++i) {
        if (i > 0)
            printer.newPage();
        pages.play(painter, i);
    }
    return painter.end();
}

} // namespace korvel::print
