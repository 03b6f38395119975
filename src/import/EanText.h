#pragma once

#include <QString>

namespace korvel::importing::EanText {

// A bar code as another program or a spreadsheet wrote it, as the entry's EAN field holds it:
// a valid EAN-13 (whose first 12 characters the save stores), or empty when the code is none
// the field would accept. Blanks and dashes are dropped first. An EAN-8 becomes its EAN-13
// (five "0" before it). Twelve digits are ambiguous: this program stores and exports an EAN
// without its check digit, other programs write a UPC-A (whose EAN-13 is the code behind a
// "0"). Only where the source says it is a UPC are they read as one; elsewhere they are an
// EAN without its check digit, so a catalog's own export reads back unchanged.
enum class Twelve
{
    EanWithoutCheckDigit,
    Upc
};
QString ean13(const QString& code, Twelve twelve = Twelve::EanWithoutCheckDigit);

} // namespace korvel::importing::EanText
