/*
 * Runs the HTML export: the template's stylesheets are copied next to the target, then the
 * template source is expanded into the target file.
 */
#include "export/HtmlExport.h"

#include "export/TemplateEngine.h"

#include <QDir>
#include <QFileInfo>

namespace korvel::exporting {

QString withDefaultSuffix(const QString& path, const QString& suffix)
{
    // E.g. "liste" becomes "liste.htm", while "liste.html" and an empty path stay as given.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + suffix;
}

void run_html_export(store::CatalogStore& store, const QString& templatesFolder,
                     const TemplateListRow& chosen, const QList<qint64>& entryKeys,
                     const QString& targetPath, ExportProgress* progress)
{
    const QDir templates(templatesFolder);
    // The stylesheets go first, into the target's folder.
    TemplateList::copy_stylesheets(templatesFolder, templates.filePath(chosen.descriptionFile),
                                   QFileInfo(targetPath).absolutePath());
    run_template_export(store, entryKeys, templates.filePath(chosen.sourceFile), targetPath,
                        progress);
}

} // namespace korvel::exporting
