#pragma once

#include "import/ImportedEntry.h"

#include "jet/JetConversion.h"

#include <QStringList>

namespace korvel::importing::CatalogReader {

// Every entry of a catalog of this program's layout, in key order, as the import writes them:
// the entry's fields with its audio and subtitle rows, its loan, its thumbnail and the day it
// was added. A cover whose stored path names no file here is looked for by its file name in
// coverFolders (the folders the catalog came with). The comment is in the comment editor's
// form already. A catalog that cannot be read gives its German message and no entries.
ReadResult readCatalog(const QString& catalogPath, const QStringList& coverFolders);

// A Jet catalog from Windows: converted into a temporary catalog of ours first (which brings
// an older layout up to today's), then read as above, with covers looked for in the "Cover"
// folder beside the Jet file and in the Jet file's own folder. The Jet file is only read.
// progress follows the conversion and may cancel it (the result is then its message).
ReadResult readJetCatalog(const QString& jetPath, const jet::Progress& progress = {});

} // namespace korvel::importing::CatalogReader
