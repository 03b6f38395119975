#pragma once

#include <QString>

namespace korvel::importing::HtmlText {

// The plain text of the small HTML another program keeps in a comment: line and paragraph
// breaks become "\n", tags go, character references are decoded. Text without tags keeps
// its line breaks.
QString toPlainText(const QString& html);

// The comment as the program keeps it for a plain text, the tagged form the detail window
// renders, as close to what the comment editor stores for typed text as that allows: "<" as
// "&lt;" and "&" as "&amp;" only where it would start a character reference ("&auml;"),
// so that "Tom & Jerry <3" shows as written and stays "Tom & Jerry" when edited; each line
// break as the "<br>" the comment editor inserts for one.
QString fromPlainText(const QString& text);

// Whether a text holds one of the tags the comment editor inserts ("<br>", "<b>", "<u>", "<i>",
// a link, a picture): then it is a comment as this program stores it, not plain text.
bool holdsCommentTags(const QString& text);

} // namespace korvel::importing::HtmlText
