/*
 * Records each printed page into its own QPicture through a painter that lives only while that
 * page is open, and replays the finished pictures onto another painter. Call beginDocument, draw
 * on canvas, call newPage between pages, then endDocument. setLandscape must come before a page
 * starts, because each page takes its bounding rectangle from the orientation when it opens.
 */
#include "print/RecordedPages.h"

#include <QFont>
#include <QPainter>

namespace korvel::print {

RecordedPages::RecordedPages() = default;
RecordedPages::~RecordedPages()
{
    // Ending the painter finishes the recording before the picture it paints on is destroyed.
    if (m_painter)
        m_painter->end();
}
RecordedPages::RecordedPages(RecordedPages&&) noexcept = default;
RecordedPages& RecordedPages::operator=(RecordedPages&&) noexcept = default;

void RecordedPages::setLandscape(bool landscape)
{
    m_landscape = landscape;
}

QSize RecordedPages::paperSize() const
{
    return m_landscape ? QSize(PaperHeight, PaperWidth) : QSize(PaperWidth, PaperHeight);
}

void RecordedPages::beginDocument()
{
    if (m_painter)
        m_painter->end();
    m_painter.reset();
    // An open page is discarded here, not appended as closePage would do.
    m_current.reset();
    m_pages.clear();
    newPage();
}

QPainter& RecordedPages::canvas()
{
    Q_ASSERT(m_painter);
    return *m_painter;
}

void RecordedPages::newPage()
{
    closePage();
    m_current = std::make_unique<QPicture>();
    m_current->setBoundingRect(QRect(QPoint(0, 0), paperSize()));
    m_painter = std::make_unique<QPainter>(m_current.get());
    m_painter->setPen(Qt::black);
    m_painter->setBrush(Qt::white);
    QFont font(QStringLiteral("Arial"));
    m_painter->setFont(font);
}

void RecordedPages::endDocument()
{
    closePage();
}

void RecordedPages::play(QPainter& painter, int page) const
{
    // at() requires page to be a valid index into pages().
    const QPicture& picture = m_pages.at(page);
    const QPaintDevice* device = painter.device();
    painter.save();
    // Replaying scales from the picture's resolution to the device's by itself.
    painter.scale(double(picture.logicalDpiX()) / device->logicalDpiX(),
                  double(picture.logicalDpiY()) / device->logicalDpiY());
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.setFont(QFont(QStringLiteral("Arial")));
    painter.drawPicture(0, 0, picture);
    painter.restore();
}

void RecordedPages::closePage()
{
    // Without an open page this does nothing, so endDocument after endDocument adds no page.
    if (!m_painter)
        return;
    m_painter->end();
    m_painter.reset();
    m_pages.append(*m_current);
    m_current.reset();
}

} // namespace korvel::print
