#pragma once

#include <QString>

namespace korvel::importing::HtmlText {

// The plain text of the small HTML another program keeps in a comment: line and paragraph
// breaks become "\n", tags go, character references are decoded. Text without tags keeps
// its line breaks.
QString toPlainText(const QString& html);

} // namespace korvel::importing::HtmlText
