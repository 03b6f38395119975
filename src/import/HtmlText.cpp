/*
 * Converts between the small HTML kept in comments and plain text. toPlainText turns br tags and
 * block ends into line breaks, drops all other tags and then lets decodeReferences resolve
 * character references. fromPlainText escapes only what would read as markup and writes each line
 * break as "<br>". holdsCommentTags tells the two forms apart. The functions share nothing but
 * patterns that are compiled once as statics.
 */
#include "import/HtmlText.h"

#include <QHash>
#include <QRegularExpression>

namespace korvel::importing::HtmlText {

namespace {

// Resolves numeric references and a small set of named ones in a single pass, copying the text
// between matches unchanged. An unknown name or an unusable number is kept as written, so "&foo;"
// survives.
QString decodeReferences(const QString& text)
{
    // The length limits keep each match short: at most 7 decimal or 6 hex digits, and names of 2
    // to 8 letters.
    static const QRegularExpression reference(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]{2,8});"));
    static const QHash<QString, QString> named{{QStringLiteral("amp"), QStringLiteral("&")},
                                               {QStringLiteral("lt"), QStringLiteral("<")},
                                               {QStringLiteral("gt"), QStringLiteral(">")},
                                               {QStringLiteral("quot"), QStringLiteral("\"")},
                                               {QStringLiteral("apos"), QStringLiteral("'")},
                                               {QStringLiteral("nbsp"), QStringLiteral(" ")},
                                               {QStringLiteral("auml"), QStringLiteral("ä")},
                                               {QStringLiteral("ouml"), QStringLiteral("ö")},
                                               {QStringLiteral("uuml"), QStringLiteral("ü")},
                                               {QStringLiteral("Auml"), QStringLiteral("Ä")},
                                               {QStringLiteral("Ouml"), QStringLiteral("Ö")},
                                               {QStringLiteral("Uuml"), QStringLiteral("Ü")},
                                               {QStringLiteral("szlig"), QStringLiteral("ß")},
                                               {QStringLiteral("euro"), QStringLiteral("€")}};
    QString out;
    qsizetype last = 0;
    auto it = reference.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        out += QStringView(text).mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        const QString body = match.captured(1);
        if (body.startsWith(u'#')) {
            bool ok = false;
            const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
            // For example, "#x41" is read as hex 41 and "#65" as decimal 65, and both give "A".
            const uint code = body.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            // no surrogates, no NUL, nothing past the last code point
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t c = code;
                out += QString::fromUcs4(&c, 1);
            } else {
                out += match.captured();
            }
        } else {
            out += named.value(body, match.captured());
        }
    }
    out += QStringView(text).mid(last);
    return out;
}

} // namespace

QString toPlainText(const QString& html)
{
    static const QRegularExpression tag(QStringLiteral("<\\s*/?\\s*[a-zA-Z!]"));
    // Without a "<" that is followed by a letter, "/" or "!", the text counts as plain. Its line
    // breaks are kept and only references are decoded.
    if (!html.contains(tag))
        return decodeReferences(html).trimmed();
    QString text = html;
    // source line breaks are no breaks in HTML
    // (split rather than a pattern: a pattern around a long run of blanks takes quadratic time)
    QStringList sourceLines = text.split(u'\n');
    for (QString& line : sourceLines)
        line = line.trimmed();
    // The lines are joined with a blank so that words on neighbouring source lines do not run
    // together.
    text = sourceLines.join(u' ');
    static const QRegularExpression breakTag(QStringLiteral("<\\s*br\\s*/?\\s*>"),
                                             QRegularExpression::CaseInsensitiveOption);
    text.replace(breakTag, QStringLiteral("\n"));
    static const QRegularExpression blockEnd(QStringLiteral("<\\s*/\\s*(p|div|li|h[1-6]|tr)\\s*>"),
                                             QRegularExpression::CaseInsensitiveOption);
    text.replace(blockEnd, QStringLiteral("\n"));
    static const QRegularExpression anyTag(QStringLiteral("<[^>]*>"));
    // This runs after the br and block-end replacements, so those have already become "\n" before
    // every other tag is dropped.
    text.remove(anyTag);
    // Decoding after tag removal keeps "&lt;b&gt;" as the visible text "<b>" instead of a tag to
    // strip.
    text = decodeReferences(text);
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        line = line.trimmed();
    // Trimming each line drops the blanks that tags leave behind. For example, "<p> a </p>"
    // becomes " a \n", then "a".
    return lines.join(u'\n').trimmed();
}

QString fromPlainText(const QString& text)
{
    // what after a "&" would make it a reference: "&amp;", "&#60;", "&#x3C;"
    static const QRegularExpression referenceBody(
        QStringLiteral("#[0-9]+;|#[xX][0-9a-fA-F]+;|[a-zA-Z][a-zA-Z0-9]*;"));
    QString tagged;
    tagged.reserve(text.size());
    // A "&" is escaped only when the characters after it form a reference body. "Tom & Jerry"
    // stays as it is, while a typed "&amp;" becomes "&amp;amp;" and so shows as typed.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'&' && referenceBody
                             .match(text, i + 1, QRegularExpression::NormalMatch,
                                    QRegularExpression::AnchorAtOffsetMatchOption)
                             .hasMatch())
            tagged += QLatin1String("&amp;");
        else if (c == u'<')
            tagged += QLatin1String("&lt;");
        else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue; // the break follows with the "\n"
        else if (c == u'\n' || c == u'\r')
            tagged += QLatin1String("<br>");
        else
            tagged += c;
    }
    return tagged;
}

bool holdsCommentTags(const QString& text)
{
    static const QRegularExpression tags(
        QStringLiteral("<(br|b|/b|u|/u|i|/i|/a)>|<a href=\"|<img src=\""),
        QRegularExpression::CaseInsensitiveOption);
    // Checking for "<" first spares running the pattern on most plain texts.
    return text.contains(u'<') && tags.match(text).hasMatch();
}

} // namespace korvel::importing::HtmlText
