#pragma once

#include "detail/DetailContent.h"

#include <QPixmap>

namespace korvel::detail {

// The detail window's pictures, drawn from the SVG files in the resources at their own size.
enum class Picture
{
    StarFull,
    StarHalf,
    StarEmpty,
    Fsk0,
    Fsk6,
    Fsk12,
    Fsk16,
    Fsk18,
    FskJK,
    FskUnchecked,
    Prohibited,
    Allowed,
    Region0,
    CoverPlaceholder = Region0 + 7,
    Bullet,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    Close
};

QPixmap picture(Picture which);
Picture starPicture(Star star);
// Picture::Region0 + region
Picture regionPicture(int region);
// The badge's picture; AgeBadge::None has none (a null pixmap).
QPixmap badgePicture(AgeBadge badge);

} // namespace korvel::detail
