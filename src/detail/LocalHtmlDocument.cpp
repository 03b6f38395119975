/*
 * Rich-text document with justified, anywhere-wrapping text and no margin. `layOut` sets the width
 * and returns the height. `loadResource` serves images only from local files via `localPath` and
 * hands every other resource type to the base class.
 */
#include "detail/LocalHtmlDocument.h"

#include <QFileInfo>
#include <QImage>
#include <QTextOption>
#include <QUrl>

#include <cmath>

namespace korvel::detail {

namespace {
QString localPath(const QUrl& name)
{
    if (name.isLocalFile())
        return name.toLocalFile();
    // a plain path, also a Windows one ("C:\Bilder\x.jpg" reads as scheme "c")
    const QString text = name.toString();
    if (name.scheme().isEmpty() || (name.scheme().size() == 1 && text.size() > 2))
        return text;
    return {};
}
} // namespace

bool isLocalPicture(const QUrl& name)
{
    return !localPath(name).isEmpty();
}

LocalHtmlDocument::LocalHtmlDocument(QObject* parent) : QTextDocument(parent)
{
    QTextOption option = defaultTextOption();
    option.setAlignment(Qt::AlignJustify);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setDefaultTextOption(option);
    setDocumentMargin(0);
}

int LocalHtmlDocument::layOut(int width)
{
    setTextWidth(width);
    // Rounds up, so a height of 120.3 becomes 121 and the last line is not clipped.
    return int(std::ceil(size().height()));
}

QVariant LocalHtmlDocument::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource)
        return QTextDocument::loadResource(type, name);
    const QString path = localPath(name);
    // A missing path, or one that names a directory, gives an empty result, so no picture is
    // shown.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    const QImage image(path);
    return image.isNull() ? QVariant() : QVariant(image);
}

} // namespace korvel::detail
