#pragma once

#include <QStringList>

namespace korvel::store {

// The genre names a new or upgraded catalog's genre list starts with: catalog content, so that
// the store can lay it out and every window above can offer the same names.
const QStringList& defaultGenres();

} // namespace korvel::store
