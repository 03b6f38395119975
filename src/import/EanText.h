#pragma once

#include <QString>

namespace korvel::importing::EanText {

// A bar code as another program or a spreadsheet wrote it, as the entry's EAN field holds it:
// a valid EAN-13 (whose first 12 characters the save stores), or empty when the code is none
// the field would accept. Blanks and dashes are dropped first. An EAN-8 becomes its EAN-13
// (five "0" before it), a UPC-A the same code behind a "0"; twelve digits that are no valid
// UPC-A are taken as an EAN without its check digit, as this program stores and exports one.
QString ean13(const QString& code);

} // namespace korvel::importing::EanText
