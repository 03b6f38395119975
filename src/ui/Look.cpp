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

} // namespace korvel::ui
