#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

class QPrinter;

namespace korvel::print {

class RecordedPages;

// Sends every recorded page to the printer, one printer page each, with the printer's paper
// size and orientation set from the pages. False when the printer could not start the job.
// The scale from recorded page units to printer dots that shows the whole recorded paper
// on the printer's paper (both in the same orientation), keeping its shape. Where the
// printer took the recorded paper size this is its resolution / 254.
double pageScale(const QSizeF& printerPaperDots, const QSize& recordedPaper);

bool printPages(const RecordedPages& pages, QPrinter& printer,
                const QString& jobTitle = QStringLiteral("DVD Korvel MovieList"));

} // namespace korvel::print
