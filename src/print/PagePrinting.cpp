#include "print/PagePrinting.h"

#include "print/RecordedPages.h"

#include <QPainter>
#include <QPrinter>

namespace korvel::print {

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
    bool first = true;
    for (const QPicture& page : pages.pages()) {
        if (!first)
            printer.newPage();
        first = false;
        painter.save();
        // Replaying a picture already scales it from its own resolution to the printer's;
        // what is left is the step from tenths of a millimetre to the picture's units.
        painter.scale(page.logicalDpiX() / 254.0, page.logicalDpiY() / 254.0);
        painter.drawPicture(0, 0, page);
        painter.restore();
    }
    return painter.end();
}

} // namespace korvel::print
