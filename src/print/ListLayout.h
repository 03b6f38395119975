#pragma once

#include "print/RecordedPages.h"

#include <QList>

#include <functional>

namespace korvel::store {
class CatalogStore;
}

namespace korvel::print {

struct PrintProfile;

// Lays the entries (keys in list order) out as the profile's table into recorded pages,
// reading each entry by its key; progress gets the percent done after each entry read.
// The orientation comes from the profile.
RecordedPages layOutList(store::CatalogStore& store, const PrintProfile& profile,
                         const QList<qint64>& keys,
                         const std::function<void(int percent)>& progress = {});

} // namespace korvel::print
