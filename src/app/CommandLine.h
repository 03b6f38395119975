#pragma once

#include <QStringList>

class QTextStream;

namespace korvel::app::CommandLine {

// Whether the arguments (without the program's name) ask for work without a window
// (--convert, --help): then no window system is needed at all.
bool isWindowless(const QStringList& arguments);

// Does that work, writing to out what the user asked for and to err what went wrong. Returns
// the program's exit code.
int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

QString helpText();

} // namespace korvel::app::CommandLine
