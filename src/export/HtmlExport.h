#pragma once

#include "export/TemplateList.h"

#include <QList>
#include <QString>

namespace korvel::store {
class CatalogStore;
}

namespace korvel::exporting {

class ExportProgress;

// A chosen file name that has no extension gets the given one ("htm", "xls", "the").
QString withDefaultSuffix(const QString& path, const QString& suffix);

// The HTML export as the export dialog runs it: the stylesheets the template's description
// names are copied beside the target, then the template is expanded over the entries (their
// keys in list order) into the target. The page reaches the target only when it is complete:
// a failed run leaves an earlier file there as it was. Throws ExportError for files that
// cannot be read or written, StoreError for catalog errors.
void run_html_export(store::CatalogStore& store, const QString& templatesFolder,
                     const TemplateListRow& chosen, const QList<qint64>& entryKeys,
                     const QString& targetPath, ExportProgress* progress = nullptr);

} // namespace korvel::exporting
