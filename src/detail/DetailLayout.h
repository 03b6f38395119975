#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace korvel::detail {

// Width of a text in pixels in some font; the window passes its font metrics, tests a
// fixed width per character.
using TextWidth = std::function<int(const QString&)>;

constexpr int kTitleWidth = 401;

struct ShortTitle
{
    QString text; // what the title line shows
    bool cut = false;
};

// Takes characters off the end while the rest and "..." are wider than the line.
ShortTitle shortenTitle(const QString& fullTitle, int lineWidth, const TextWidth& width);

// Greedy word wrap; a word wider than the line is broken between characters.
QStringList wrapText(const QString& text, int lineWidth, const TextWidth& width);

// The extras list on page 2: each entry word-wrapped, one 14-pixel label per line.
struct ExtrasLine
{
    QString text;
    int top = 0;
    bool bullet = false; // the first line of an entry
};

struct ExtrasLayout
{
    static constexpr int kWrapWidth = 241;
    static constexpr int kLineHeight = 14;
    static constexpr int kFirstTop = 6;
    static constexpr int kEntryGap = 10;
    static constexpr int kScrollStep = 22;

    QList<ExtrasLine> lines;
    int scrollLimit = 0;
};

ExtrasLayout layoutExtras(const QStringList& entries, const TextWidth& width);

// A content offset moved in fixed steps between 0 and a limit.
class ScrollRange
{
  public:
    ScrollRange() = default;
    ScrollRange(int limit, int step) : m_limit(std::max(0, limit)), m_step(step) {}

    int offset() const { return m_offset; }
    int limit() const { return m_limit; }
    // Moves by steps (positive: down); false when it stood at the end already.
    bool scroll(int steps);
    void reset() { m_offset = 0; }

  private:
    int m_offset = 0;
    int m_limit = 0;
    int m_step = 0;
};

} // namespace korvel::detail
