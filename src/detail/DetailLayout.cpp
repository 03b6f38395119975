/*
 * Lays out the detail window's texts by pixel width, measuring each text through a TextWidth
 * callback. That callback can be real font metrics or a fixed width per character. shortenTitle
 * and wrapText fit a text into a line width, layoutExtras builds the page-2 extras lines on top of
 * wrapText, and ScrollRange keeps the clamped offset that the window's scroll boxes move by.
 */
#include "detail/DetailLayout.h"

#include <algorithm>

namespace korvel::detail {

ShortTitle shortenTitle(const QString& fullTitle, int lineWidth, const TextWidth& width)
{
    const QString dots = QStringLiteral("...");
    QString measured = fullTitle;
    QString kept = fullTitle;
    bool cut = false;
    // Each pass measures the kept part plus "...". With 10 px per character and a 50 px line,
    // "Abcdefgh" shrinks to "Ab..." (50 px) with cut true. A title that fits is returned
    // untouched, and a title that loses every character becomes just "...".
    while (!kept.isEmpty() && width(measured) > lineWidth) {
        kept.chop(1);
        measured = kept + dots;
        cut = true;
    }
    return {cut ? kept + dots : fullTitle, cut};
}

QStringList wrapText(const QString& text, int lineWidth, const TextWidth& width)
{
    QStringList lines;
    QString line;
    // Cuts off the longest prefix that fits, but never less than one character, and returns the
    // rest. With 10 px per character and a 30 px line, "abcdefg" emits "abc" and "def" and returns
    // "g" to begin the next line.
    const auto breakLong = [&](QString word) {
        // a word that no line holds is broken where it has to be
        while (width(word) > lineWidth && word.size() > 1) {
            int n = int(word.size()) - 1;
            while (n > 1 && width(word.left(n)) > lineWidth)
                --n;
            lines << word.left(n);
            word = word.mid(n);
        }
        return word;
    };
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (width(candidate) <= lineWidth) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line = breakLong(word);
    }
    // Text without words still yields one empty line, so the result is never an empty list.
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

ExtrasLayout layoutExtras(const QStringList& entries, const TextWidth& width)
{
    ExtrasLayout layout;
    int top = ExtrasLayout::kFirstTop;
    for (const QString& entry : entries) {
        if (entry.isEmpty())
            continue;
        const QStringList wrapped = wrapText(entry, ExtrasLayout::kWrapWidth, width);
        for (int i = 0; i < wrapped.size(); ++i) {
            layout.lines.append({wrapped[i], top, i == 0});
            top += ExtrasLayout::kLineHeight;
        }
        top += ExtrasLayout::kEntryGap;
    }
    // Two one-line entries get tops 6 and 30, so the last bottom is 44 and the limit is 4.
    if (!layout.lines.isEmpty())
        layout.scrollLimit = std::max(0, layout.lines.last().top + ExtrasLayout::kLineHeight - 40);
    return layout;
}

bool ScrollRange::scroll(int steps)
{
    // With limit 50 and step 22, scroll(3) from 0 clamps to 50; scrolling down again returns false
    // and leaves the offset alone.
    const int next = std::clamp(m_offset + steps * m_step, 0, m_limit);
    if (next == m_offset)
        return false;
    m_offset = next;
    return true;
}

} // namespace korvel::detail
