/*
 * Replay hands a QPainter a LogDevice whose LogEngine records drawing instead of rasterising it.
 * updateState keeps the latest brush colour, pen colour and transform, and each drawRects,
 * drawPath and drawTextItem call appends an entry, mapped through that transform, to the PageLog
 * the engine's log points at. Pixmaps and polygons leave no entry. The log pointer has to be set
 * before any drawing, since every draw method writes through it.
 */
#pragma once

// Replays a recorded page onto a paint device of its own that notes every rectangle and
// every text with its position in tenths of a millimetre.

#include "print/RecordedPages.h"
#include <QFontMetricsF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>

#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QTextItem>

namespace korvel::test {

struct LoggedRect
{
    QRectF rect;
    QColor brush;
    QColor pen;
};

struct LoggedText
{
    QString text;
    QPointF topLeft; // the top of the text, not its base line
    QFont font;
    QColor colour;
};

struct PageLog
{
    QList<LoggedRect> rects;
    QList<LoggedText> texts;

    // The texts in the order they were drawn, duplicates kept.
    QStringList textList() const
    {
        QStringList l;
        for (const LoggedText& t : texts)
            l << t.text;
        return l;
    }
    // The texts drawn inside the rectangle.
    QStringList textsIn(const QRectF& r) const
    {
        QStringList l;
        for (const LoggedText& t : texts)
            if (r.contains(t.topLeft))
                l << t.text;
        return l;
    }
};

class LogEngine : public QPaintEngine
{
  public:
    // Every feature is declared so that QPainter hands its calls straight to this engine instead
    // of emulating them.
    LogEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // Only the brush and pen colours are kept, so a gradient or pattern is logged as its colour.
    void updateState(const QPaintEngineState& s) override
    {
        if (s.state() & DirtyBrush)
            m_brush = s.brush().color();
        if (s.state() & DirtyPen)
            m_pen = s.pen().color();
        if (s.state() & DirtyTransform)
            m_transform = s.transform();
        if (s.state() & DirtyFont)
            m_font = s.font();
    }
    void drawRects(const QRectF* r, int count) override
    {
        for (int i = 0; i < count; ++i)
            log->rects << LoggedRect{m_transform.mapRect(r[i]), m_brush, m_pen};
    }
    void drawRects(const QRect* r, int count) override
    {
        for (int i = 0; i < count; ++i)
            log->rects << LoggedRect{m_transform.mapRect(QRectF(r[i])), m_brush, m_pen};
    }
    void drawTextItem(const QPointF& p, const QTextItem& ti) override
    {
        // p is the base line; the ascent of the item's font lifts it to the top, so a base line at
        // y 500 with an ascent of 12 is logged at 488.
        const QPointF base = m_transform.map(p);
        log->texts << LoggedText{ti.text(),
                                 QPointF(base.x(), base.y() - QFontMetricsF(ti.font()).ascent()),
                                 ti.font(), m_pen};
    }
    // rectangles arrive as paths
    void drawPath(const QPainterPath& path) override
    {
        // Only the bounding box survives, so any path is logged as a rectangle.
        log->rects << LoggedRect{m_transform.map(path).boundingRect(), m_brush, m_pen};
    }
    // Pictures and polygons are left out of the log.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

    PageLog* log = nullptr;

  private:
    QColor m_brush, m_pen;
    QTransform m_transform;
    QFont m_font;
};

// 3000 units across 300 mm makes ten units a millimetre, which is why the logged positions come
// out in tenths of a millimetre.
class LogDevice : public QPaintDevice
{
  public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    // mutable because paintEngine() is const but has to hand out a non-const engine.
    mutable LogEngine m_engine;

  protected:
    int metric(PaintDeviceMetric m) const override
    {
        static const QPicture picture;
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 3000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 300;
        case PdmDpiX:
        case PdmPhysicalDpiX:
            // The resolution is that of a default QPicture, so fonts are sized here as they would
            // be on a picture.
            return picture.logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return picture.logicalDpiY();
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        // Any metric not listed reads as zero.
        return 0;
    }
};

// A page as the preview and the printer draw it, from a painter that had other colours set.
inline PageLog replay(const print::RecordedPages& pages, int page)
{
    PageLog log;
    LogDevice device;
    device.m_engine.log = &log;
    QPainter p(&device);
    // Green is set before playing, so any green in the log shows that the page took over a colour
    // it never set itself.
    p.setPen(Qt::green);
    p.setBrush(Qt::green);
    pages.play(p, page);
    // Ending here flushes every drawing call into log before it is returned.
    p.end();
    return log;
}

} // namespace korvel::test
