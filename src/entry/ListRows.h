#pragma once

#include <QList>

namespace korvel::entry {

// The movie list as the export and print dialogs see it: the entry keys of its rows in list
// order, and of its selected rows in list order.
struct ListRows
{
    QList<qint64> all;
    QList<qint64> selected;
};

} // namespace korvel::entry
