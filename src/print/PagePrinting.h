#pragma once

#include <QString>

class QPrinter;

namespace korvel::print {

class RecordedPages;

// Sends every recorded page to the printer, one printer page each, with the printer's paper
// size and orientation set from the pages. False when the printer could not start the job.
bool printPages(const RecordedPages& pages, QPrinter& printer,
                const QString& jobTitle = QStringLiteral("DVD Korvel MovieList"));

} // namespace korvel::print
