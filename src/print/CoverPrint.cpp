#include "print/CoverPrint.h"

#include "common/Rounding.h"

#include <QBrush>
#include <QImage>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace korvel::print {

namespace {
struct InsertKind
{
    CoverInsert insert;
    const char* caption;
    MillimetreBox box;
};

constexpr InsertKind kInserts[] = {
    {CoverInsert::DvdCase, "Cover: DVD (Amaray-Box)", {10, 10, 283, 194}},
    {CoverInsert::CdFront, "Cover: CD (Front)", {10, 10, 132, 131}},
    {CoverInsert::CdBack, "Cover: CD (Back)", {10, 10, 161, 128}},
};

const InsertKind& kind(CoverInsert insert)
{
    for (const InsertKind& k : kInserts)
        if (k.insert == insert)
            return k;
    return kInserts[0];
}

constexpr double kMillimetresPerInch = 25.4;
} // namespace

QList<CoverInsert> coverInserts()
{
    QList<CoverInsert> out;
    for (const InsertKind& k : kInserts)
        out << k.insert;
    return out;
}

QString coverInsertCaption(CoverInsert insert)
{
    return QString::fromUtf8(kind(insert).caption);
}

MillimetreBox coverInsertBox(CoverInsert insert)
{
    return kind(insert).box;
}

MillimetreMapping::MillimetreMapping(double pixelsAcross, double millimetresAcross,
                                     double pixelsDown, double millimetresDown)
    : m_across(millimetresAcross > 0 ? pixelsAcross / millimetresAcross : 0),
      m_down(millimetresDown > 0 ? pixelsDown / millimetresDown : 0)
{
}

MillimetreMapping MillimetreMapping::fromDevice(const QPaintDevice& device)
{
    // widthMM() and heightMM() are whole millimetres: on a page 290 mm across that alone
    // would put a 273 mm insert up to half a millimetre off. The device's physical resolution
    // gives the same size unrounded, for each axis on its own.
    const auto millimetres = [](int pixels, int dpi, int roundedMm) {
        return dpi > 0 ? pixels * kMillimetresPerInch / dpi : double(roundedMm);
    };
    return MillimetreMapping(
        device.width(), millimetres(device.width(), device.physicalDpiX(), device.widthMM()),
        device.height(), millimetres(device.height(), device.physicalDpiY(), device.heightMM()));
}

QPoint MillimetreMapping::toDevice(double xMillimetres, double yMillimetres) const
{
    return {roundHalfEven(xMillimetres * m_across), roundHalfEven(yMillimetres * m_down)};
}

QRect MillimetreMapping::toDevice(const MillimetreBox& box) const
{
    const QPoint topLeft = toDevice(box.left, box.top);
    const QPoint bottomRight = toDevice(box.right, box.bottom);
    return QRect(topLeft, bottomRight - QPoint(1, 1));
}

QImage loadCoverPicture(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

void drawCover(QPainter& painter, const MillimetreMapping& mapping, const QImage& picture,
               CoverInsert insert)
{
    const QRect area = mapping.toDevice(coverInsertBox(insert));
    painter.save();
    painter.setBrush(QBrush(Qt::white, Qt::NoBrush)); // the frame leaves the picture visible
    painter.setPen(QPen(Qt::black, 1));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area, picture);
    // drawRect strokes one pixel past width and height; the frame keeps to the area
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace korvel::print
