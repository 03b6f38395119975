#include "ui/Look.h"

namespace korvel::ui {

QFont programFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    return f;
}

QColor rowColour(int row)
{
    return row % 2 == 0 ? QColor(255, 251, 240) : QColor(255, 255, 255);
}

QColor lentRowColour()
{
    return QColor(196, 200, 225);
}

QColor chartBarColour()
{
    return QColor(84, 110, 170); // a darker shade of the lent rows' blue
}

QColor chartChosenBarColour()
{
    // dark enough for the white count written on it to stay readable (as on the blue bars)
    return QColor(176, 88, 20);
}

QColor chartAxisColour()
{
    return QColor(64, 64, 64);
}

QColor chartGridColour()
{
    return QColor(222, 222, 222);
}

} // namespace korvel::ui
