#pragma once

#include <QString>

namespace korvel::store {
class CatalogStore;
}

namespace korvel::detail {

// A chosen folder as the prefix of cover paths: native separators, ending in one.
QString coverFolderPrefix(const QString& folder);

// Points every entry's cover at the same file name in the new folder (a prefix as
// coverFolderPrefix gives it). Entries without a cover stay as they are; thumbnails stay.
// All paths change together or, when a write fails, none does. Returns the entries changed.
int relocateCovers(store::CatalogStore& store, const QString& folderPrefix);

} // namespace korvel::detail
