#include "print/ListLayout.h"

#include "common/Rounding.h"
#include "print/PrintFields.h"
#include "print/PrintProfile.h"
#include "store/CatalogStore.h"
#include "store/RecordSet.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace korvel::print {

namespace {

constexpr int kMargin = RecordedPages::Margin;
// The paper holds no character taller than this; larger sizes print nothing either way.
constexpr int kLargestPixelSize = 4000;
constexpr int kLargestPercent = 10000;

QString ellipsised(const QString& line)
{
    const qsizetype keep = line.endsWith(QLatin1Char(' ')) ? line.size() - 1 : line.size() - 2;
    return line.left(std::max<qsizetype>(keep, 0)) + QStringLiteral("...");
}

// A field of the profile as the page sees it.
struct Column
{
    int width = 0;
    int maxLines = 1;
    QFont font;
    QFontMetricsF metrics{QFont()};
    int lineHeight = 0; // the text height of a line
    int ascent = 0;     // from the top of a line to its base line
    QColor fontColour;
    QColor background;

    RowSplit split(const QString& text) const { return calculate_rowstring(metrics, width, text); }
};

// A picture stores text by its base line and, replayed, puts the text's top that far above
// it in whole units: drawn this far below the top, the text's top lands where it was meant.
int baselineOffset(const QFont& font)
{
    return QFontMetrics(font).ascent();
}

int textHeight(const QFontMetricsF& metrics)
{
    return std::max(1, qCeil(metrics.height()));
}

class ListPainter
{
  public:
    ListPainter(PrintTable& table, const PrintProfile& profile, RecordedPages& pages)
        : m_table(table), m_profile(profile), m_pages(pages), m_landscape(profile.orientation != 0),
          m_bottom(ListGeometry::bottomLimit(m_landscape))
    {
        const int base = ListGeometry::widthBase(m_landscape);
        for (const ProfileField& field : profile.fields) {
            Column c;
            c.width = ListGeometry::columnWidth(base, field.widthPercent());
            c.maxLines = field.maxLines();
            c.font = calculate_font(field.parsedFont());
            c.metrics = QFontMetricsF(c.font);
            c.lineHeight = textHeight(c.metrics);
            c.ascent = baselineOffset(c.font);
            c.fontColour = colourFromValue(field.fontColourValue());
            c.background = colourFromValue(field.backgroundValue());
            m_columns << c;
        }
    }

    // The heading row on the first page; returns the top of the first data row.
    int printheaders()
    {
        QPainter& p = m_pages.canvas();
        int height = 0;
        for (const ProfileField& field : m_profile.fields) {
            // measured in the field's own style, although drawn bold
            const QFont measured = calculate_font(field.parsedFont(), 4);
            height = std::max(height, textHeight(QFontMetricsF(measured)) + 3);
        }
        int x = kMargin;
        const int y = kMargin;
        for (int i = 0; i < m_columns.size(); ++i) {
            const Column& c = m_columns[i];
            ProfileFont headingFont = m_profile.fields[i].parsedFont();
            headingFont.style = ProfileFont::Bold;
            const QFont font = calculate_font(headingFont, 4);
            p.setBrush(c.background);
            m_rectPen = c.fontColour;
            p.setPen(m_rectPen);
            p.drawRect(QRectF(x, y, c.width, height + 4));
            // the heading keeps the page's text colour, black on a fresh page
            p.setPen(Qt::black);
            p.setFont(font);
            p.drawText(QPointF(x + 4, y + 3 + baselineOffset(font)),
                       PrintFields::heading(m_profile.fields[i].caption));
            p.setPen(m_rectPen);
            x += c.width;
        }
        return kMargin + height + 4;
    }

    void printdata(int top)
    {
        int y = top;
        for (PrintTable::Row& row : m_table.rows) {
            for (;;) {
                // the lines do not depend on where the row stands: broken once per page
                const QList<CellLines> lines = breakRow(row);
                const int bottom = rowBottom(lines, y);
                // A page with nothing on it is as good as it gets: a line that does not fit
                // there is dropped while drawing instead of turning page after page.
                if (!firstLinesFit(y, bottom) && !m_freshPage) {
                    startPage(y);
                    continue;
                }
                if (!drawRow(row, lines, y, bottom)) {
                    y = bottom;
                    m_freshPage = false;
                    break;
                }
                startPage(y);
            }
        }
    }

  private:
    // The lines of a cell up to its limit, each with the text after it.
    using CellLines = QList<RowSplit>;

    void startPage(int& y)
    {
        m_pages.newPage();
        m_rectPen = Qt::black;
        m_freshPage = true;
        y = kMargin;
    }

    QList<CellLines> breakRow(const PrintTable::Row& row) const
    {
        QList<CellLines> cells;
        cells.reserve(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i) {
            const Column& c = m_columns[i];
            CellLines lines;
            QString text = row.cells.value(i);
            for (int k = 1; k <= c.maxLines; ++k) {
                lines << c.split(text);
                if (lines.last().rest.isEmpty())
                    break;
                text = lines.last().rest;
            }
            cells << lines;
        }
        return cells;
    }

    // The bottom of the row at y: its tallest cell, the cells' lines up to their limits.
    int rowBottom(const QList<CellLines>& lines, int y) const
    {
        int bottom = y;
        for (int i = 0; i < m_columns.size(); ++i)
            bottom = std::max(bottom, y + int(lines[i].size()) * (m_columns[i].lineHeight + 4));
        return bottom > m_bottom ? m_bottom - 1 : bottom;
    }

    bool firstLinesFit(int y, int bottom) const
    {
        return std::none_of(m_columns.cbegin(), m_columns.cend(),
                            [&](const Column& c) { return y + c.lineHeight + 1 > bottom; });
    }

    // Draws the row's cells from y to bottom, consuming their texts; true when text is left
    // for the next page.
    bool drawRow(PrintTable::Row& row, const QList<CellLines>& lines, int y, int bottom)
    {
        QPainter& p = m_pages.canvas();
        const bool marked = m_profile.markLent && row.lent.toUpper() == QLatin1String("JA");
        const QColor mark = colourFromValue(m_profile.markColour);
        if (row.cells.size() < m_columns.size())
            row.cells.resize(m_columns.size());
        bool continued = false;
        int x = kMargin;
        for (int i = 0; i < m_columns.size(); ++i) {
            const Column& c = m_columns[i];
            p.setFont(c.font);
            p.setBrush(marked ? mark : c.background);
            p.setPen(m_rectPen);
            p.drawRect(QRectF(x, y, c.width, bottom - y));
            int lineTop = y;
            for (int k = 1; k <= lines[i].size(); ++k) {
                const RowSplit& split = lines[i][k - 1];
                const bool fits = lineTop + c.lineHeight + 4 <= bottom;
                if (fits) {
                    const bool lastAllowed = k >= c.maxLines && !split.rest.isEmpty();
                    const QString shown = lastAllowed ? ellipsised(split.line) : split.line;
                    if (!shown.isEmpty()) {
                        p.setPen(c.fontColour);
                        p.drawText(QPointF(x + 4, lineTop + 3 + c.ascent), shown);
                        p.setPen(m_rectPen);
                    }
                    row.cells[i] = split.rest;
                } else if (m_freshPage && k == 1) {
                    row.cells[i].clear(); // the line fits on no page; the cell prints empty
                }                         // else the line and the rest stay for the next page
                lineTop += c.lineHeight + 4;
                if (!fits || lineTop >= m_bottom) {
                    continued = continued || !row.cells[i].isEmpty();
                    break;
                }
            }
            x += c.width;
        }
        return continued;
    }

    PrintTable& m_table;
    const PrintProfile& m_profile;
    RecordedPages& m_pages;
    bool m_landscape;
    int m_bottom;
    QList<Column> m_columns;
    QColor m_rectPen = Qt::black;
    bool m_freshPage = false;
};

} // namespace

namespace ListGeometry {

int widthBase(bool landscape)
{
    const int paper = landscape ? RecordedPages::PaperHeight : RecordedPages::PaperWidth;
    return paper - 2 * (kMargin + kMargin);
}

int bottomLimit(bool landscape)
{
    const int paper = landscape ? RecordedPages::PaperWidth : RecordedPages::PaperHeight;
    return paper - kMargin - 2 * kMargin;
}

int columnWidth(int widthBase, int percent)
{
    // a damaged profile's width is kept within what a page could ever show
    return roundHalfEven(widthBase / 100.0 * std::clamp(percent, 0, kLargestPercent));
}

} // namespace ListGeometry

int pagePixelSize(int size)
{
    // as the canvas turns a size into a character height at 96 pixels per inch, rounded
    const qint64 pixels = (qint64(size) * 96 + 36) / 72;
    return int(std::clamp<qint64>(pixels, 1, kLargestPixelSize));
}

QFont calculate_font(const ProfileFont& font, int sizeDelta)
{
    QFont f(font.name);
    f.setPixelSize(
        pagePixelSize(int(std::clamp<qint64>(qint64(font.size) + sizeDelta, -1, 1 << 20))));
    f.setBold(font.style == ProfileFont::Bold || font.style == ProfileFont::BoldItalic);
    f.setItalic(font.style == ProfileFont::Italic || font.style == ProfileFont::BoldItalic);
    // unhinted, so that widths measured here are the widths on paper
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

namespace {

// The line and the rest, given how many characters of the text fit (counted from 1).
RowSplit splitAt(const QString& text, qsizetype fit)
{
    if (fit == 0) // not even one character fits (or there is no text)
        return {};
    qsizetype n = fit;
    const bool shortened = fit < text.size();
    if (shortened && text[n - 1] != QLatin1Char(' '))
        while (n > 1 && text[n - 1] != QLatin1Char(' '))
            --n;
    QString line = text.left(fit);
    if (n > 1 && text[n - 1] == QLatin1Char(' '))
        line = text.left(n); // breaks after the blank, which the line keeps
    if (n == 1)
        n = fit; // no blank to break at: inside the word
    if (line.size() == text.size())
        return {text, {}};
    return {line, text.mid(n)};
}

} // namespace

RowSplit calculate_rowstring(const std::function<qreal(const QString&)>& textWidth, int width,
                             const QString& text)
{
    const auto fits = [&](qsizetype n) { return textWidth(text.left(n)) + 6 <= width; };
    // The longest beginning that fits. Widths of beginnings grow with their length, so it
    // is searched for instead of dropping one character after the other.
    qsizetype fit = text.size();
    if (!fits(fit)) {
        qsizetype low = 1, high = text.size() - 1;
        fit = 0;
        while (low <= high) {
            const qsizetype mid = low + (high - low) / 2;
            if (fits(mid)) {
                fit = mid;
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
    }
    return splitAt(text, fit);
}

RowSplit calculate_rowstring(const QFontMetricsF& metrics, int width, const QString& text)
{
    const auto fits = [&](qsizetype n) {
        return metrics.horizontalAdvance(text, int(n)) + 6 <= width;
    };
    qsizetype fit = text.size();
    if (!fits(fit)) {
        // The characters' own advances tell about where the line ends; the whole beginning
        // measured (kerning and all) then settles it, mostly in two measurements.
        qreal sum = 6;
        fit = 0;
        while (fit < text.size() - 1) {
            sum += metrics.horizontalAdvance(text[fit]);
            if (sum > width)
                break;
            ++fit;
        }
        while (fit > 0 && !fits(fit))
            --fit;
        while (fit + 1 < text.size() && fits(fit + 1))
            ++fit;
    }
    return splitAt(text, fit);
}

PrintTable createprintlist(const PrintProfile& profile)
{
    PrintTable table;
    for (const ProfileField& field : profile.fields)
        table.captions << field.caption;
    return table;
}

void populateprintlist(PrintTable& table, store::CatalogStore& store, const QList<qint64>& keys,
                       const std::function<void(int)>& progress)
{
    table.rows.clear();
    if (keys.isEmpty()) {
        store.haupt().close(); // as after reading: the shared query is left closed
        return;
    }
    const QString key = QStringLiteral("nummer");
    // One prepared statement for all entries, each read by its key; the shared query gets
    // its own SQL text back afterwards and stays closed.
    store::BorrowedQuery q(store.haupt(),
                           {QStringLiteral("select *from haupt where nummer = :nummer")},
                           {{key, keys.first()}});
    QList<int> columns;
    for (const QString& caption : table.captions)
        columns << q->fieldIndex(PrintFields::column(caption));
    const int lent = q->fieldIndex(QStringLiteral("verliehen"));
    table.rows.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (i > 0) {
            q->bind(key, keys[i]);
            q->requery();
        }
        // an entry deleted since the list was filled is left out
        if (!q->atEnd()) {
            PrintTable::Row row;
            row.key = keys[i];
            row.cells.reserve(columns.size());
            for (int c = 0; c < columns.size(); ++c)
                row.cells << PrintFields::printedText(table.captions[c], q->text(columns[c]));
            row.lent = q->text(lent);
            table.rows << std::move(row);
        }
        if (progress)
            progress(roundHalfEven(double(i) * 100.0 / double(keys.size())));
    }
}

RecordedPages layOutTable(PrintTable table, const PrintProfile& profile)
{
    RecordedPages pages;
    pages.setLandscape(profile.orientation != 0);
    pages.beginDocument();
    ListPainter painter(table, profile, pages);
    painter.printdata(painter.printheaders());
    pages.endDocument();
    return pages;
}

RecordedPages layOutList(store::CatalogStore& store, const PrintProfile& profile,
                         const QList<qint64>& keys, const std::function<void(int)>& progress)
{
    PrintTable table = createprintlist(profile);
    populateprintlist(table, store, keys, progress);
    return layOutTable(std::move(table), profile);
}

} // namespace korvel::print
