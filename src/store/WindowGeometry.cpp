/*
 * Reads and writes the positions of the main window and its dialogs in the row of table prg,
 * through a RecordSet. Each function reopens the set with "select *from prg" before using it and
 * closes it before returning, so none depends on the state another left behind. restore creates
 * the row when the table is empty, centred from the desktop and window sizes, and then reads it.
 * save and the dialog functions change only an existing row and do nothing without one.
 */
#include "store/WindowGeometry.h"

#include "store/RecordSet.h"

#include <algorithm>

namespace korvel::store {

QRect WindowGeometry::placement() const
{
    // Only the position is clamped. Example: stored (-8,-8,800,600) gives (0,0,800,600).
    return QRect(std::max(0, xpos), std::max(0, ypos), width, height);
}

namespace GeometryRow {

namespace {
// Truncating integer division as the geometry row has always been computed.
int half(int v)
{
    // Rounds toward zero: 1919 gives 959, and -3 gives -1.
    return v / 2;
}

void openRow(store::RecordSet& prg)
{
    // Closing first means every call starts from a freshly opened query, whatever state the set
    // was left in.
    prg.close();
    prg.setSql({QStringLiteral("select *from prg")});
    prg.open();
}
} // namespace

WindowGeometry restore(store::RecordSet& prg, QSize desktop, QSize window)
{
    openRow(prg);
    if (prg.atEnd()) {
        prg.append();
        prg.setInteger(QStringLiteral("fullscreen"), 0);
        // Example: a 1920×1080 desktop and an 800×600 window give xpos 560 and ypos 240. A window
        // larger than the desktop gets a negative position, which placement raises to 0.
        prg.setInteger(QStringLiteral("xpos"), half(desktop.width()) - half(window.width()));
        prg.setInteger(QStringLiteral("ypos"), half(desktop.height()) - half(window.height()));
        prg.setInteger(QStringLiteral("width"), window.width());
        prg.setInteger(QStringLiteral("height"), window.height());
        // Every dialog pair starts at -1, meaning not placed yet.
        for (const char* c : {"form2x", "form2y", "form3x", "form3y", "form4x", "form4y"})
            prg.setInteger(QString::fromLatin1(c), -1);
        prg.post();
        // Reopening after the post makes the reads below come from the stored row.
        openRow(prg);
    }
    WindowGeometry g;
    g.xpos = int(prg.integer(QStringLiteral("xpos")));
    g.ypos = int(prg.integer(QStringLiteral("ypos")));
    g.width = int(prg.integer(QStringLiteral("width")));
    g.height = int(prg.integer(QStringLiteral("height")));
    g.fullscreen = prg.integer(QStringLiteral("fullscreen")) != 0;
    prg.close();
    return g;
}

void save(store::RecordSet& prg, bool maximized, const QRect& geometry)
{
    openRow(prg);
    if (prg.atEnd()) {
        prg.close();
        return;
    }
    // When maximized, the last normal geometry stays in the row.
    prg.edit();
    if (maximized) {
        prg.setInteger(QStringLiteral("fullscreen"), 1);
    } else {
        prg.setInteger(QStringLiteral("fullscreen"), 0);
        prg.setInteger(QStringLiteral("xpos"), geometry.x());
        prg.setInteger(QStringLiteral("ypos"), geometry.y());
        prg.setInteger(QStringLiteral("width"), geometry.width());
        prg.setInteger(QStringLiteral("height"), geometry.height());
    }
    prg.post();
    prg.close();
}

QPoint dialogPosition(store::RecordSet& prg, const QString& xColumn, const QString& yColumn)
{
    openRow(prg);
    QPoint p(-1, -1);
    if (!prg.atEnd()) {
        // A NULL column reads as -1, the same as an unplaced dialog.
        p.setX(prg.isNull(xColumn) ? -1 : int(prg.integer(xColumn)));
        p.setY(prg.isNull(yColumn) ? -1 : int(prg.integer(yColumn)));
    }
    prg.close();
    return p;
}

void saveDialogPosition(store::RecordSet& prg, const QString& xColumn, const QString& yColumn,
                        QPoint position)
{
    openRow(prg);
    // Without a row nothing is saved, so saving has no effect until restore has created the row.
    if (!prg.atEnd()) {
        prg.edit();
        prg.setInteger(xColumn, position.x());
        prg.setInteger(yColumn, position.y());
        prg.post();
    }
    prg.close();
}

} // namespace GeometryRow
} // namespace korvel::store
