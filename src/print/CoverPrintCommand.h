#pragma once

#include <QString>

class QWidget;

namespace korvel::ui {
struct AppContext;
}

namespace korvel::print {

class CoverTargetDialog;

// Prints an entry's cover file on a case insert: asks for the insert kind beside the window
// that asked (20 pixels right of and below its top left corner) and for the printer, then
// prints one landscape page. Nothing happens without a path; a missing or unreadable file is
// reported and nothing is asked or printed.
void printCover(ui::AppContext& context, CoverTargetDialog& target, QWidget* window,
                const QString& coverPath);

} // namespace korvel::print
