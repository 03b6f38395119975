/*
 * Covers the drawing side of cover printing without any windows: the offered inserts and their
 * captions, how MillimetreMapping rounds millimetres to device pixels, where each insert's
 * rectangle falls on a page of unequal resolution, how drawCover paints the frame and the
 * stretched picture, and how loadCoverPicture reads files. Every test draws only into QImages.
 */
#include "print/CoverPrint.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace korvel;
using namespace korvel::print;

// Lets CoverInsert be used as a QTest data column.
Q_DECLARE_METATYPE(korvel::print::CoverInsert)

namespace {
// 600 dots per inch is 600 / 0.0254 ≈ 23622.05 dots per metre, and 300 dpi gives 11811.
constexpr int kDotsPerMetre600 = 23622; // 600 dpi
constexpr int kDotsPerMetre300 = 11811; // 300 dpi

// A page's printable area as a printer of 600 dpi across and 300 dpi down sees it.
QImage page600x300()
{
    // 6800 pixels at 600 dpi is about 287.9 mm across, and 2400 pixels at 300 dpi is 203.2 mm
    // down.
    QImage page(6800, 2400, QImage::Format_RGB32);
    page.setDotsPerMeterX(kDotsPerMetre600);
    page.setDotsPerMeterY(kDotsPerMetre300);
    page.fill(Qt::white);
    return page;
}
} // namespace

// Case inserts, the millimetre mapping and the drawn cover.
class TestCoverPrint : public QObject
{
    Q_OBJECT

  private slots:
    void insertsAsOffered()
    {
        // Order and captions are both compared exactly.
        QCOMPARE(coverInserts(), (QList<CoverInsert>{CoverInsert::DvdCase, CoverInsert::CdFront,
                                                     CoverInsert::CdBack}));
        QCOMPARE(coverInsertCaption(CoverInsert::DvdCase),
                 QStringLiteral("Cover: DVD (Amaray-Box)"));
        QCOMPARE(coverInsertCaption(CoverInsert::CdFront), QStringLiteral("Cover: CD (Front)"));
        QCOMPARE(coverInsertCaption(CoverInsert::CdBack), QStringLiteral("Cover: CD (Back)"));
    }

    void halvesGoToTheEvenPixel_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QPoint>("pixel");
        // 2.5 pixels per millimetre across, 1.5 down
        QTest::newRow("2.5 and 1.5") << 1.0 << 1.0 << QPoint(2, 2);
        // 7.5 goes up to the even 8, while 4.5 goes down to the even 4.
        QTest::newRow("7.5 and 4.5") << 3.0 << 3.0 << QPoint(8, 4);
        // 12.5 goes down to 12, and 10.5 goes down to 10: both halves land on the even neighbour.
        QTest::newRow("12.5 and 10.5") << 5.0 << 7.0 << QPoint(12, 10);
        // 5 and 3 exactly, so there is nothing to round.
        QTest::newRow("no half") << 2.0 << 2.0 << QPoint(5, 3);
        // 2.525 and 1.515 are not exact halves, so they round to the nearest pixel, 3 and 2.
        QTest::newRow("just above a half") << 1.01 << 1.01 << QPoint(3, 2);
    }
    void halvesGoToTheEvenPixel()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QPoint, pixel);
        const MillimetreMapping mapping(1000, 400, 600, 400);
        QCOMPARE(mapping.toDevice(x, y), pixel);
    }

    void rectanglesOnAPrinterOf600By300Dpi_data()
    {
        QTest::addColumn<CoverInsert>("insert");
        QTest::addColumn<QRect>("pixels");
        // 600 / 25.4 pixels per millimetre across, 300 / 25.4 down
        QTest::newRow("DVD") << CoverInsert::DvdCase
                             << QRect(QPoint(236, 118), QPoint(6685, 2291) - QPoint(1, 1));
        // 132 mm × 23.622 ≈ 3118.1 and 131 mm × 11.811 ≈ 1547.2, which gives 122 × 121 mm.
        QTest::newRow("CD front") << CoverInsert::CdFront
                                  << QRect(QPoint(236, 118), QPoint(3118, 1547) - QPoint(1, 1));
        // 161 mm × 23.622 ≈ 3803.1 and 128 mm × 11.811 ≈ 1511.8, which gives 151 × 118 mm.
        QTest::newRow("CD back") << CoverInsert::CdBack
                                 << QRect(QPoint(236, 118), QPoint(3803, 1512) - QPoint(1, 1));
    }
    void rectanglesOnAPrinterOf600By300Dpi()
    {
        QFETCH(CoverInsert, insert);
        QFETCH(QRect, pixels);
        QImage page = page600x300();
        // The mapping is taken from the image's dots per metre, so across and down use different
        // scales.
        const MillimetreMapping mapping = MillimetreMapping::fromDevice(page);
        QCOMPARE(mapping.toDevice(coverInsertBox(insert)), pixels);

        // a picture of two halves, red and blue, stretched over the whole rectangle
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QPainter(&picture).fillRect(20, 0, 20, 40, Qt::blue);
        {
            QPainter painter(&page);
            drawCover(painter, mapping, picture, insert);
        }
        const int midY = pixels.center().y();
        const int midX = pixels.center().x();
        const QRgb black = qRgb(0, 0, 0);
        const QRgb white = qRgb(255, 255, 255);
        // the frame lies on the rectangle's outermost pixels, nothing outside it
        QCOMPARE(page.pixel(pixels.left(), midY), black);
        QCOMPARE(page.pixel(pixels.right(), midY), black);
        QCOMPARE(page.pixel(midX, pixels.top()), black);
        QCOMPARE(page.pixel(midX, pixels.bottom()), black);
        QCOMPARE(page.pixel(pixels.left() - 1, midY), white);
        QCOMPARE(page.pixel(pixels.right() + 1, midY), white);
        QCOMPARE(page.pixel(midX, pixels.top() - 1), white);
        QCOMPARE(page.pixel(midX, pixels.bottom() + 1), white);
        // inside: the picture's halves, each over half the width, from edge to edge
        QCOMPARE(page.pixel(pixels.left() + 2, midY), qRgb(255, 0, 0));
        // A quarter of the width in from the left lies inside the red half, and two pixels below
        // the top it lies just inside the frame.
        QCOMPARE(page.pixel(pixels.left() + pixels.width() / 4, pixels.top() + 2), qRgb(255, 0, 0));
        QCOMPARE(page.pixel(pixels.right() - pixels.width() / 4, pixels.bottom() - 2),
                 qRgb(0, 0, 255));
        QCOMPARE(page.pixel(pixels.right() - 2, midY), qRgb(0, 0, 255));
    }

    void theFrameDoesNotCoverThePicture()
    {
        // a clear brush: drawing the frame leaves the picture inside it as it was
        QImage page(200, 200, QImage::Format_RGB32);
        page.fill(Qt::white);
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::green);
        {
            QPainter painter(&page);
            painter.setBrush(Qt::yellow);
            // With one pixel per millimetre the CD front insert spans x from 10 to 131, so the
            // frame lies on columns 10 and 131 and column 132 is outside it.
            drawCover(painter, MillimetreMapping(1, 1, 1, 1), picture, CoverInsert::CdFront);
            // drawCover restores the caller's brush after drawing the frame.
            QCOMPARE(painter.brush().color(), QColor(Qt::yellow)); // left as it was
        }
        QCOMPARE(page.pixel(60, 60), qRgb(0, 255, 0));
        QCOMPARE(page.pixel(10, 60), qRgb(0, 0, 0));
        QCOMPARE(page.pixel(131, 60), qRgb(0, 0, 0));
        QCOMPARE(page.pixel(132, 60), qRgb(255, 255, 255));
    }

    void picturesAreReadByTheirContent()
    {
        QTemporaryDir dir;
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // a PNG file that carries a JPEG name, and a bitmap
        const QString misnamed = dir.filePath(QStringLiteral("front.jpg"));
        // The file carries a .jpg name but holds PNG data, so only reading by content can load it.
        QVERIFY(picture.save(misnamed, "PNG"));
        const QString bitmap = dir.filePath(QStringLiteral("front.bmp"));
        QVERIFY(picture.save(bitmap, "BMP"));
        QCOMPARE(loadCoverPicture(misnamed).size(), QSize(30, 20));
        QCOMPARE(loadCoverPicture(bitmap).size(), QSize(30, 20));

        const QString text = dir.filePath(QStringLiteral("kaputt.jpg"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kein Bild");
        file.close();
        // A file with text in it and a path that does not exist both give a null image.
        QVERIFY(loadCoverPicture(text).isNull());
        QVERIFY(loadCoverPicture(dir.filePath(QStringLiteral("fehlt.jpg"))).isNull());
    }
};

// Runs without a GUI application, since every test paints only into QImages.
QTEST_GUILESS_MAIN(TestCoverPrint)
#include "tst_coverPrint.moc"
