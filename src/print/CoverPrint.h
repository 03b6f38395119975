#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class QImage;
class QPaintDevice;
class QPainter;

namespace korvel::print {

// The case inserts a cover can be printed for, in the order the target dialog offers them.
enum class CoverInsert
{
    DvdCase, // "Cover: DVD (Amaray-Box)"
    CdFront, // "Cover: CD (Front)"
    CdBack   // "Cover: CD (Back)"
};

// A rectangle on the paper in whole millimetres from the top left corner of the printable
// area; right and bottom are the far edges (the insert is right - left millimetres wide).
struct MillimetreBox
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const MillimetreBox&) const = default;
};

QList<CoverInsert> coverInserts();
QString coverInsertCaption(CoverInsert insert);
MillimetreBox coverInsertBox(CoverInsert insert);

// Millimetres on the paper to device pixels of a printer, each axis on its own: a printer
// may resolve more finely across than down.
class MillimetreMapping
{
  public:
    // pixels across the printable area over its width in millimetres, likewise down.
    MillimetreMapping(double pixelsAcross, double millimetresAcross, double pixelsDown,
                      double millimetresDown);
    // The device's printable area in pixels over its physical size.
    static MillimetreMapping fromDevice(const QPaintDevice& device);

    double pixelsPerMillimetreAcross() const { return m_across; }
    double pixelsPerMillimetreDown() const { return m_down; }

    // The device pixel of a point; exact halves go to the even neighbour.
    QPoint toDevice(double xMillimetres, double yMillimetres) const;
    // The device pixels a box covers: from its top left corner up to, not including, its
    // bottom right corner.
    QRect toDevice(const MillimetreBox& box) const;

  private:
    double m_across;
    double m_down;
};

// Reads a picture file by its content, whatever its name says; a null image when the file
// holds no picture the program can read.
QImage loadCoverPicture(const QString& path);

// Draws the picture stretched into the insert's rectangle, proportions not kept, and the
// rectangle's frame over it in black, one device pixel wide, as the line to cut along.
void drawCover(QPainter& painter, const MillimetreMapping& mapping, const QImage& picture,
               CoverInsert insert);

} // namespace korvel::print
