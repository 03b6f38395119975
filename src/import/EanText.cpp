/*
 * Turns a bar code into a checked EAN-13, or into an empty text when it is not one. Blanks and
 * dashes are dropped, the digit count chooses how the code is widened to thirteen digits, and only
 * a result that passes EntryRules' EAN-13 check is returned.
 */
#include "import/EanText.h"

#include "entry/EntryRules.h"
#include "online/LookupProtocol.h"

#include <algorithm>

namespace korvel::importing::EanText {

QString ean13(const QString& code, Twelve twelve)
{
    QString digits = code;
    digits.removeIf([](QChar c) { return c.isSpace() || c == u'-'; });
    if (!std::all_of(digits.cbegin(), digits.cend(),
                     [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return {};
    QString candidate;
    switch (digits.size()) {
    case 8:
        // leading zeros leave the check digit as it is
        candidate = QStringLiteral("00000") + digits;
        break;
    case 12:
        // For example, the UPC "123456789012" becomes "0123456789012". Without the Upc flag,
        // complete_ean completes the twelve digits.
        candidate = twelve == Twelve::Upc ? QLatin1Char('0') + digits
                                          : online::LookupProtocol::complete_ean(digits);
        break;
    case 13:
        candidate = digits;
        break;
    default:
        return {};
    }
    return entry::EntryRules::isValidEan13(candidate) ? candidate : QString();
}

} // namespace korvel::importing::EanText
