#pragma once

#include <QString>

class QWidget;

namespace korvel::ui {
struct AppContext;
}

namespace korvel::print {

class CoverTargetDialog;

// Prints an entry's cover file on a case insert: asks for the insert kind 20 pixels right of
// and below anchor's top left corner (the detail window, whichever window asked) and for the
// printer, then prints one landscape page. window is the window that asked: it owns the
// target dialog while it shows, the printer dialog and the messages. Nothing happens without
// a path; a missing or unreadable file is reported and nothing is asked or printed.
void printCover(ui::AppContext& context, CoverTargetDialog& target, const QWidget* anchor,
                QWidget* window, const QString& coverPath);

} // namespace korvel::print
