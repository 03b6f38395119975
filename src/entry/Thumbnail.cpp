/*
 * Makes a JPEG thumbnail from a picture file. sizeFor() fits the picture's aspect ratio to a
 * height of 169, unless that would be wider than 265. fromFile() reads, scales and encodes the
 * picture, and returns an empty array on any failure.
 */
#include "entry/Thumbnail.h"

#include "common/Rounding.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace korvel::entry::Thumbnail {

QSize sizeFor(QSize picture)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return {};
    const double r = double(picture.width()) / picture.height();
    int height = 169;
    // A 4:3 picture gives 225 × 169. A 16:9 picture would need 300, so it becomes 265 × 149.
    int width = roundHalfEven(169 * r);
    if (width > 265) {
        width = 265;
        height = roundHalfEven(265 / r);
    }
    return QSize(std::max(1, width), std::max(1, height));
}

QByteArray fromFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    // The pixels are used as stored, without applying an orientation the file may record.
    reader.setAutoTransform(false);
    const QImage picture = reader.read();
    if (picture.isNull())
        return {};
    const QImage scaled =
        picture.scaled(sizeFor(picture.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Converting to RGB32 drops any alpha before the JPEG is written at quality 90; a failed save
    // also yields an empty array.
    if (!scaled.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 90))
        return {};
    return bytes;
}

} // namespace korvel::entry::Thumbnail
