/*
 * Turns each Picture value into a pixmap by rendering the matching SVG from the detail resources
 * at the SVG's own size. Each picture is rendered once, cached, and then served from the cache.
 * starPicture, regionPicture and badgePicture map the content enums onto Picture values, so the
 * window never names files itself.
 */
#include "detail/DetailPictures.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

static void initDetailResources()
{
    // the pictures live in a static library: its resources are registered by hand
    Q_INIT_RESOURCE(detail);
}

namespace korvel::detail {

namespace {
QString fileOf(Picture which)
{
    // The index is int(which), so this list must follow the order of the Picture enum. For
    // example, Region0 is 12 and reads "region0", and CoverPlaceholder is 19 and reads
    // "cover_placeholder".
    static const char* const names[] = {
        "star_full", "star_half", "star_empty", "fsk0",       "fsk6",
        "fsk12",     "fsk16",     "fsk18",      "fsk_jk",     "fsk_ungeprueft",
        "verbot",    "haken",     "region0",    "region1",    "region2",
        "region3",   "region4",   "region5",    "region6",    "cover_placeholder",
        "bullet",    "arrow_up",  "arrow_down", "arrow_left", "arrow_right",
        "close"};
    return QStringLiteral(":/detail/pictures/%1.svg").arg(QString::fromLatin1(names[int(which)]));
}
} // namespace

QPixmap picture(Picture which)
{
    // Keyed by the enum's integer value; pictures already rendered are returned from here without
    // touching the resources.
    static QHash<int, QPixmap> cache;
    const auto found = cache.constFind(int(which));
    if (found != cache.constEnd())
        return *found;
    // The static initialiser makes the resource registration run exactly once, on the first
    // picture that is not yet cached.
    static const bool registered = (initDetailResources(), true);
    Q_UNUSED(registered)
    QSvgRenderer svg(fileOf(which));
    QImage image(svg.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    // A transparent fill keeps the parts outside the SVG's shapes see-through in the pixmap.
    image.fill(Qt::transparent);
    QPainter p(&image);
    svg.render(&p);
    p.end();
    const QPixmap pixmap = QPixmap::fromImage(image);
    cache.insert(int(which), pixmap);
    return pixmap;
}

Picture starPicture(Star star)
{
    switch (star) {
    case Star::Full:
        return Picture::StarFull;
    case Star::Half:
        return Picture::StarHalf;
    case Star::Empty:
        break;
    }
    return Picture::StarEmpty;
}

Picture regionPicture(int region)
{
    // Clamped to 0..6 so every region maps to one of the seven region pictures: 9 gives Region6,
    // and -1 gives Region0.
    return Picture(int(Picture::Region0) + std::clamp(region, 0, 6));
}

QPixmap badgePicture(AgeBadge badge)
{
    switch (badge) {
    case AgeBadge::None:
        return {};
    case AgeBadge::Fsk0:
        return picture(Picture::Fsk0);
    case AgeBadge::Fsk6:
        return picture(Picture::Fsk6);
    case AgeBadge::Fsk12:
        return picture(Picture::Fsk12);
    case AgeBadge::Fsk16:
        return picture(Picture::Fsk16);
    case AgeBadge::Fsk18:
        return picture(Picture::Fsk18);
    case AgeBadge::JK:
        return picture(Picture::FskJK);
    case AgeBadge::Unchecked:
        return picture(Picture::FskUnchecked);
    case AgeBadge::Prohibited:
        return picture(Picture::Prohibited);
    case AgeBadge::Allowed:
        return picture(Picture::Allowed);
    }
    // Reached only for a value outside the enum; the caller gets a null pixmap, as it does for
    // None.
    return {};
}

} // namespace korvel::detail
