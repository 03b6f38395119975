#pragma once

#include <QColor>
#include <QFont>

namespace korvel::ui {

// The program's one font: Arial at 11 pixels, on every window and list.
QFont programFont();

// The background of a list row: even rows cream, odd rows white.
QColor rowColour(int row);

// The background of a lent entry's row in the movie list.
QColor lentRowColour();

// Charts: the bars, the bar whose entries are listed, the axes with their texts, and the
// grid lines behind the bars.
QColor chartBarColour();
QColor chartChosenBarColour();
QColor chartAxisColour();
QColor chartGridColour();

} // namespace korvel::ui
