#pragma once

#include <QColor>

namespace korvel {

// The background of a list row: cream at even positions (the first row is position 0),
// white at odd ones, so that long rows can be followed across the list.
inline QColor alternatingRowColour(int row)
{
    return row % 2 == 0 ? QColor(255, 251, 240) : QColor(255, 255, 255);
}

// The background of a lent entry's row in the movie list.
inline QColor lentRowColour()
{
    return QColor(196, 200, 225);
}

} // namespace korvel
