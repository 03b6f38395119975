#pragma once

#include <QList>
#include <QPicture>
#include <QSize>

#include <memory>

class QPainter;

namespace korvel::print {

// The pages of one print run, each recorded once as a picture in tenths of a millimetre on
// the paper, to be shown in the preview and replayed onto a printer. Paper 2101 x 2971 in
// portrait with margins of 60 on every side; landscape swaps width and height.
class RecordedPages
{
  public:
    static constexpr int PaperWidth = 2101;
    static constexpr int PaperHeight = 2971;
    static constexpr int Margin = 60;

    RecordedPages();
    ~RecordedPages();
    RecordedPages(RecordedPages&&) noexcept;
    RecordedPages& operator=(RecordedPages&&) noexcept;

    void setLandscape(bool landscape);
    bool landscape() const { return m_landscape; }
    QSize paperSize() const; // in the current orientation

    // Discards earlier pages and starts page 1.
    void beginDocument();
    // The canvas of the current page (only between beginDocument and endDocument).
    QPainter& canvas();
    // Closes the current page and starts a fresh one: black pen, white brush, Arial.
    void newPage();
    void endDocument();

    const QList<QPicture>& pages() const { return m_pages; }

    // Draws a page with the painter, whose coordinates must be tenths of a millimetre. The
    // painter starts from a fresh page's pen, brush and font: a picture leaves out what
    // equals the defaults it was recorded with.
    void play(QPainter& painter, int page) const;

  private:
    void closePage();

    bool m_landscape = false;
    QList<QPicture> m_pages;
    std::unique_ptr<QPicture> m_current;
    std::unique_ptr<QPainter> m_painter;
};

} // namespace korvel::print
