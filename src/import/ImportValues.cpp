/*
 * Turns single spreadsheet or catalog cells into the values the entry form holds (prices, age
 * ratings, ratings, running times, years, region codes, counts, loan dates), plus two tests on a
 * file's first bytes. Each public function stands alone and answers a text that does not fit with
 * an empty string, 0, -1, nothing or an invalid date, except ageRating, which keeps an unknown
 * text as written. The unnamed helpers carry the shared steps: compact folds text for comparison,
 * decimal reads either separator, and scaled maps any scale onto 0..10 for both the star and the
 * fraction paths of rating.
 */
#include "import/ImportValues.h"

#include "entry/DomainLists.h"
#include "entry/EntryRules.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace korvel::importing::ImportValues {

namespace {

// Keeps only letters and digits, lowercased, so "FSK 12" and "fsk-12" both fold to "fsk12"; list
// texts and age rating keys are compared in this form.
QString compact(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            out += c.toLower();
    return out;
}

// A number written with "." or "," as its decimal separator.
std::optional<double> decimal(QString text)
{
    // Callers strip thousands marks first, so only a decimal mark is left; the C locale then reads
    // "12.99" whatever the system locale is.
    text.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // Negative, infinite and NaN values count as no number, which callers turn into 0 or an empty
    // text.
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

// value out of scale onto the ratings 0..10, halves rounded up
int scaled(double value, double scale)
{
    // A scale that is zero, negative or NaN, or a value above the scale, gives 0 rather than a
    // rating over 10; 3 of 5 gives floor(6 + 0.5) = 6, 2.25 of 5 gives floor(4.5 + 0.5) = 5.
    if (!(scale > 0) || value < 0 || value > scale)
        return 0;
    // the small margin keeps 4.5 from landing at 4.4999... after the division
    return int(std::floor(value * 10.0 / scale + 0.5 + 1e-9));
}

std::optional<int> starRating(const QString& text)
{
    // A half star adds 0.5; any other character that is not blank means no star rating, and rating
    // tries its later forms.
    double filled = 0;
    int empty = 0;
    for (const QChar c : text) {
        if (c == u'★' || c == u'*')
            filled += 1;
        else if (c == u'☆')
            ++empty;
        else if (c == u'½')
            filled += 0.5;
        else if (!c.isSpace())
            return std::nullopt;
    }
    // A text of blanks only holds no stars.
    if (filled == 0 && empty == 0)
        return std::nullopt;
    // without empty stars the scale is five stars, or ten when more are filled
    const double scale = empty > 0 ? std::ceil(filled) + empty : (filled <= 5 ? 5 : 10);
    // "★★★☆☆" is 3 of 5, so 6; "★★½☆☆" is 2.5 of ceil(2.5) + 2 = 5, so 5; seven asterisks are 7 of
    // 10, so 7; more than ten filled stars give 0.
    return scaled(filled, scale);
}

int ratingOfListText(const QString& text)
{
    // The list index is the rating; an exact folded match wins over a prefix match, and an empty
    // text takes only an item that folds to empty, else 0.
    const QStringList& items = entry::DomainLists::ratings();
    const QString wanted = compact(text);
    for (int i = 0; i < items.size(); ++i)
        if (compact(items[i]) == wanted)
            return i;
    for (int i = 0; i < items.size(); ++i)
        if (!wanted.isEmpty() && compact(items[i]).startsWith(wanted))
            return i;
    return 0;
}

// "1.299", "1,299,000": every group after the first holds three digits
bool groupsOfThousands(const QStringList& groups)
{
    // The first group holds one to three digits: "1.299" splits into "1" and "299" and passes,
    // "12.34" fails since "34" is no group of three.
    if (groups.first().isEmpty() || groups.first().size() > 3)
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3)
            return false;
    return true;
}

} // namespace

QString price(const QString& text)
{
    // Currency words and signs, every blank and a trailing ",-" or ".--" go first, so "EUR 12,99"
    // becomes "12,99" and "12,-" becomes "12".
    static const QRegularExpression currency(
        QStringLiteral("euro|eur|usd|chf|gbp|[€$£\\s]|[.,]-+$"),
        QRegularExpression::CaseInsensitiveOption);
    // Only digit runs joined by single dots or commas may remain; anything else, an empty cell
    // too, gives an empty result.
    static const QRegularExpression shape(QStringLiteral("^[0-9]+([.,][0-9]+)*$"));
    QString t = text;
    t.remove(currency);
    if (!shape.match(t).hasMatch())
        return {};
    const qsizetype lastDot = t.lastIndexOf(u'.');
    const qsizetype lastComma = t.lastIndexOf(u',');
    QString whole = t;
    QString fraction;
    if (lastDot >= 0 && lastComma >= 0) {
        // both: the last one separates the cents, the other one the thousands
        const qsizetype at = std::max(lastDot, lastComma);
        const QChar thousands = lastDot > lastComma ? u',' : u'.';
        whole = t.left(at);
        fraction = t.mid(at + 1);
        // The decimal mark may appear once and what stands before it must be thousands groups:
        // "1.299,00" gives 1299 and 00, "1,2.99" fails since "1,2" is no grouping.
        if (whole.contains(t[at]) || !groupsOfThousands(whole.split(thousands)))
            return {};
    } else if (lastDot >= 0 || lastComma >= 0) {
        const QChar mark = lastDot >= 0 ? u'.' : u',';
        const QStringList parts = t.split(mark);
        // one mark before other than three digits is the decimal separator; a price has no
        // third decimal, so "1.299" is a thousand and more
        if (parts.size() == 2 && parts[1].size() != 3) {
            whole = parts[0];
            fraction = parts[1];
        } else if (!groupsOfThousands(parts)) {
            return {};
        }
    }
    // Only thousands marks are left in whole, so "1.299,00" reaches decimal as "1299.00".
    whole.remove(u'.');
    whole.remove(u',');
    const auto value = decimal(fraction.isEmpty() ? whole : whole + u'.' + fraction);
    return value ? entry::EntryRules::priceText(*value) : QString();
}

QString ageRating(const QString& text)
{
    QString key = compact(text);
    // Prefixes come off in this order, so "freigegebenab16jahren" loses "freigegeben", then "ab";
    // one suffix at most is cut, never the whole key, leaving "16".
    for (const QLatin1String prefix :
         {QLatin1String("fsk"), QLatin1String("freigegeben"), QLatin1String("ab")})
        if (key.startsWith(prefix))
            key.remove(0, prefix.size());
    for (const QLatin1String suffix :
         {QLatin1String("jahren"), QLatin1String("jahre"), QLatin1String("j")})
        if (key.endsWith(suffix) && key.size() > suffix.size()) {
            key.chop(suffix.size());
            break;
        }
    static const QHash<QString, QString> known{
        {QStringLiteral("0"), QStringLiteral("o. A.")},
        {QStringLiteral("oa"), QStringLiteral("o. A.")},
        {QStringLiteral("ohnealtersbeschränkung"), QStringLiteral("o. A.")},
        {QStringLiteral("ohnealtersbeschraenkung"), QStringLiteral("o. A.")},
        {QStringLiteral("6"), QStringLiteral("6")},
        {QStringLiteral("12"), QStringLiteral("12")},
        {QStringLiteral("16"), QStringLiteral("16")},
        {QStringLiteral("18"), QStringLiteral("18")},
        {QStringLiteral("keinejugendfreigabe"), QStringLiteral("18")},
        {QStringLiteral("jkspio"), QStringLiteral("JK/SPIO")},
        {QStringLiteral("spiojk"), QStringLiteral("JK/SPIO")},
        {QStringLiteral("ungeprüft"), QStringLiteral("ungeprüft")},
        {QStringLiteral("ungeprueft"), QStringLiteral("ungeprüft")}};
    // An unknown key gives back the cell as written, not its folded form.
    return known.value(key, text);
}

int rating(const QString& text)
{
    if (text.isEmpty())
        return 0;
    // Stars first, then a fraction, then a bare number on a 0..10 scale, the rating list last:
    // "4/5" gives 8, "3 von 5" gives 6, "7,5" gives 8.
    if (const auto stars = starRating(text))
        return *stars;
    static const QRegularExpression fraction(
        QStringLiteral("^([0-9]+(?:[.,][0-9]+)?)\\s*(?:/|von|aus|of|out of)\\s*"
                       "([0-9]+(?:[.,][0-9]+)?)$"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = fraction.match(text); m.hasMatch()) {
        const auto value = decimal(m.captured(1));
        const auto scale = decimal(m.captured(2));
        // A top above the bottom or a bottom of 0 gives 0 through scaled.
        return value && scale ? scaled(*value, *scale) : 0;
    }
    static const QRegularExpression number(QStringLiteral("^[0-9]+(?:[.,][0-9]+)?$"));
    if (number.match(text).hasMatch()) {
        const auto value = decimal(text);
        // A number above 10 gives 0, not the top rating.
        return value ? scaled(*value, 10) : 0;
    }
    return ratingOfListText(text);
}

QString runningTime(const QString& text)
{
    static const QRegularExpression minutesOnly(
        QStringLiteral("^([0-9]+)\\s*(?:m|min|mins|minuten|minutes?)?\\.?$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression clock(
        QStringLiteral("^([0-9]+):([0-5][0-9])(?::[0-5][0-9])?$"));
    static const QRegularExpression hours(
        QStringLiteral("^([0-9]+)\\s*(?:h|std|stunden?|hours?|hrs?)\\.?\\s*"
                       "(?:([0-5]?[0-9])\\s*(?:m|min|minuten|minutes?)?\\.?)?$"),
        QRegularExpression::CaseInsensitiveOption);
    // -1 stands for no match, so an unmatched text ends empty like one over four digits.
    qint64 minutes = -1;
    // A capture is cut to nine digits before conversion, so no digit run overflows; a cut value
    // still exceeds 9999 and is refused. A missing minutes group counts as 0.
    const auto capturedNumber = [](const QRegularExpressionMatch& m, int n) {
        return m.captured(n).isEmpty() ? 0 : m.captured(n).left(9).toLongLong();
    };
    // "120 min" takes the first pattern, "2:00" the clock for 120, "2h 00m" the hours pattern,
    // also 120; a clock's third part is seconds and is dropped.
    if (const auto m = minutesOnly.match(text); m.hasMatch())
        minutes = capturedNumber(m, 1);
    else if (const auto c = clock.match(text); c.hasMatch())
        minutes = capturedNumber(c, 1) * 60 + capturedNumber(c, 2);
    else if (const auto h = hours.match(text); h.hasMatch())
        minutes = capturedNumber(h, 1) * 60 + capturedNumber(h, 2);
    // the field holds four digits
    if (minutes < 0 || minutes > 9999)
        return {};
    return QString::number(minutes);
}

QString year(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,12}$"));
    static const QRegularExpression isoDate(
        QStringLiteral("^([0-9]{4})[-/][0-9]{1,2}(?:[-/][0-9]{1,2}(?:[T ].*)?)?$"));
    static const QRegularExpression dayFirst(
        QStringLiteral("^[0-9]{1,2}[./-][0-9]{1,2}[./-]([0-9]{4})$"));
    // A bare run of up to twelve digits returns unchanged; longer runs and texts like "ca. 1979"
    // give empty.
    if (digits.match(text).hasMatch())
        return text;
    if (const auto m = isoDate.match(text); m.hasMatch())
        return m.captured(1);
    if (const auto m = dayFirst.match(text); m.hasMatch())
        return m.captured(1);
    return {};
}

std::optional<QString> regionCode(const QString& text)
{
    // "Region 2", "RC2", "2": the first code of the DVD regions
    static const QRegularExpression region(QStringLiteral("^\\D*([0-6])\\b"));
    const auto m = region.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

int leadingCount(const QString& text)
{
    // The lookahead makes a run longer than nine digits give -1 instead of its first nine, so the
    // value always fits an int.
    static const QRegularExpression count(QStringLiteral("^\\s*([0-9]{1,9})(?![0-9])"));
    const auto m = count.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QDate loanDate(const QString& text)
{
    static const QRegularExpression dotted(
        QStringLiteral("^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4}|[0-9]{2})$"));
    static const QRegularExpression iso(QStringLiteral("^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$"));
    static const QRegularExpression slashed(
        QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"));
    const QString t = text.trimmed();
    const auto at = [](const QRegularExpressionMatch& m, int n) { return m.captured(n).toInt(); };
    if (const auto m = dotted.match(t); m.hasMatch()) {
        int year = at(m, 3);
        // Two-digit years 80..99 become 19xx: "07.03.24" is 7 March 2024, "1.1.85" is 1 January
        // 1985.
        if (m.captured(3).size() == 2)
            year += year <= 79 ? 2000 : 1900;
        // An impossible day or month, such as "31.02.2024", gives an invalid QDate just as no
        // match does.
        return QDate(year, at(m, 2), at(m, 1));
    }
    if (const auto m = iso.match(t); m.hasMatch())
        return QDate(at(m, 1), at(m, 2), at(m, 3));
    // Slashes are read day first, so "07/03/2024" is 7 March.
    if (const auto m = slashed.match(t); m.hasMatch())
        return QDate(at(m, 3), at(m, 2), at(m, 1));
    return {};
}

bool looksBinary(const QByteArray& head)
{
    // Only the first kilobyte is searched, however long head is.
    constexpr qsizetype kProbeBytes = 1024;
    return head.left(kProbeBytes).contains('\0');
}

bool looksLikeTellico(const QByteArray& head)
{
    // A zip's local header or the end record of an empty zip.
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
        return true;
    // A UTF-8 byte order mark and leading blanks are skipped; the next byte must be "<", so a head
    // of blanks only is not Tellico.
    qsizetype i = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < head.size() &&
           (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n'))
        ++i;
    return i < head.size() && head[i] == '<';
}

} // namespace korvel::importing::ImportValues
