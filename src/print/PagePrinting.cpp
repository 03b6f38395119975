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
    // positions in tenths of a millimetre land exactly on the printer's dots this way
    painter.scale(printer.resolution() / 254.0, printer.resolution() / 254.0);
    for (int i = 0; i < pages.pages().size(); ++i) {
        if (i > 0)
            printer.newPage();
        pages.play(painter, i);
    }
    return painter.end();
}

} // namespace korvel::print
