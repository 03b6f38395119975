#pragma once

#include "print/RecordedPages.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QFontMetricsF;

namespace korvel::store {
class CatalogStore;
}

namespace korvel::print {

struct PrintProfile;
struct ProfileFont;

// The rows to print: per entry its key, the printed text of every field of the profile (in
// profile order) and its loan flag as stored. Drawing consumes the cell texts: what a page
// did not take stays in the cell for the next page.
struct PrintTable
{
    struct Row
    {
        qint64 key = 0;
        QStringList cells;
        QString lent; // "verliehen" as stored
    };

    QStringList captions; // the profile's field captions
    QList<Row> rows;
};

// The columns of the profile's fields, without rows.
PrintTable createprintlist(const PrintProfile& profile);

// Reads the entries (keys in list order) one by one by their key into rows; progress gets
// the percent done after each entry read. The store's shared haupt query is left closed
// with its SQL text as it was.
void populateprintlist(PrintTable& table, store::CatalogStore& store, const QList<qint64>& keys,
                       const std::function<void(int percent)>& progress = {});

// Lays the table out as the profile's pages (orientation from the profile). Works on a copy
// of the table, since drawing consumes the cells.
RecordedPages layOutTable(PrintTable table, const PrintProfile& profile);

// Lays the entries (keys in list order) out as the profile's table into recorded pages,
// reading each entry by its key; progress gets the percent done after each entry read.
// The orientation comes from the profile.
RecordedPages layOutList(store::CatalogStore& store, const PrintProfile& profile,
                         const QList<qint64>& keys,
                         const std::function<void(int percent)>& progress = {});

// Page geometry in tenths of a millimetre.
namespace ListGeometry {
int widthBase(bool landscape);   // 100 % of a column width: 1861 portrait, 2731 landscape
int bottomLimit(bool landscape); // 2791 portrait, 1921 landscape
int columnWidth(int widthBase, int percent);
} // namespace ListGeometry

// The font of a field on the page: the size becomes a character height of size * 96 / 72
// page units (the same on every machine), at least 1 and never taller than a page.
// sizeDelta is added to the size first (headings print 4 larger).
QFont calculate_font(const ProfileFont& font, int sizeDelta = 0);
int pagePixelSize(int size);

// One line split off a cell text for a column of the given width.
struct RowSplit
{
    QString line; // a line broken at a blank keeps that blank
    QString rest; // the text for the following lines
};

// Breaks at the last blank of what fits (width of the text + 6 at most the column width), or
// inside the word when there is none. A column too narrow for a single character takes no
// text at all: line and rest come back empty.
RowSplit calculate_rowstring(const std::function<qreal(const QString&)>& textWidth, int width,
                             const QString& text);
RowSplit calculate_rowstring(const QFontMetricsF& metrics, int width, const QString& text);

} // namespace korvel::print
