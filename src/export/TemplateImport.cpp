/*
 * Copies a template and its optional stylesheet into the templates folder, records them in a
 * description file, and answers the two path questions the import dialog asks first. Folder
 * comparisons use canonical paths, so links and ".." parts in either path lead to the same folder
 * string.
 */
#include "export/TemplateImport.h"

#include "common/Cp1252.h"
#include "export/ExportError.h"
#include "export/HtmlExport.h"
#include "export/TemplateList.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace korvel::exporting::TemplateImport {

namespace {

// The folder holding the path, resolved through links; when that folder does not exist its
// canonical path is empty, and the cleaned absolute path is used instead, e.g. "/x/a/../b/t.htm"
// gives "/x/b".
QString folderOf(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = QFileInfo(info.absolutePath()).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absolutePath()) : canonical;
}

} // namespace

bool isInTemplatesFolder(const QString& templatesFolder, const QString& filePath)
{
    // An empty path, such as a stylesheet that was never chosen, never counts as inside.
    if (filePath.isEmpty())
        return false;
    const QString canonical = QFileInfo(templatesFolder).canonicalFilePath();
    const QString folder = canonical.isEmpty()
                               ? QDir::cleanPath(QFileInfo(templatesFolder).absoluteFilePath())
                               : canonical;
    // Only the folder itself matches: a file in a subfolder of the templates folder gives false.
    return folderOf(filePath) == folder;
}

QString descriptionPath(const QString& templatesFolder, const QString& chosenPath)
{
    const QString name = QFileInfo(chosenPath).fileName();
    // An empty answer from the save dialog gives an empty name and so an empty path, which the
    // caller reads as nothing to import.
    if (name.isEmpty())
        return {};
    return QDir(templatesFolder).filePath(withDefaultSuffix(name, QStringLiteral("the")));
}

void import(const QString& templatesFolder, const QString& descriptionFile, const Request& request)
{
    const QDir folder(templatesFolder);
    if (!folder.exists() && !QDir().mkpath(templatesFolder))
        throw ExportError(QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.")
                              .arg(QDir::toNativeSeparators(templatesFolder)));
    TemplateDescription d;
    d.name = request.name;
    d.description = request.description;
    // Each run of line breaks, together with the blanks around it, becomes one space, e.g. "a \r\n
    // b" gives "a b".
    d.description.replace(QRegularExpression(QStringLiteral("\\s*[\\r\\n]+\\s*")),
                          QStringLiteral(" "));
    d.sourceFile = QFileInfo(request.templatePath).fileName();
    TemplateList::copyTemplateFile(request.templatePath, folder.filePath(d.sourceFile));
    if (!request.stylesheetPath.isEmpty()) {
        d.stylesheet = QFileInfo(request.stylesheetPath).fileName();
        TemplateList::copyTemplateFile(request.stylesheetPath, folder.filePath(d.stylesheet));
    }
    if (!TemplateList::writeDescription(descriptionFile, d))
        throw ExportError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.")
                              .arg(QDir::toNativeSeparators(descriptionFile)));
}

} // namespace korvel::exporting::TemplateImport
