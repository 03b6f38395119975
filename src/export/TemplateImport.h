#pragma once

#include <QString>

namespace korvel::exporting {

// Bringing a user's template into the "Templates" folder: the files are copied there and a
// description file names them.
namespace TemplateImport {

// What the import dialog collects.
struct Request
{
    QString name;           // "Bezeichnung"
    QString description;    // "Beschreibung"
    QString templatePath;   // the template file wherever it is
    QString stylesheetPath; // optional
};

// Whether the file lies in the templates folder itself (whose files are already known).
bool isInTemplatesFolder(const QString& templatesFolder, const QString& filePath);

// The description file the save dialog's answer stands for: only its name counts, with
// ".the" added when it has no extension, always inside the templates folder.
QString descriptionPath(const QString& templatesFolder, const QString& chosenPath);

// Copies the template (and stylesheet) line by line into the folder, replacing files of the
// same names, then writes the description file. The description is written last so that a
// failed copy never leaves a listed template without its page. A description of several
// lines is joined into one, which the file format needs. Throws ExportError.
void import(const QString& templatesFolder, const QString& descriptionFile, const Request& request);

} // namespace TemplateImport
} // namespace korvel::exporting
