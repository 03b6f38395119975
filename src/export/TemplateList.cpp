/*
 * Reads and writes the ".the" description files of the templates folder, and copies template and
 * stylesheet files as text through Cp1252. A description file holds the header line, then Name=,
 * Beschreibung= and Quelldatei= lines in that order, optionally followed by a Stylesheet= line.
 * Reading cuts the prefixes off by their lengths instead of comparing them. Each file name taken
 * from a description is checked with isPlainRelativeName before it is joined to a folder.
 */
#include "export/TemplateList.h"

#include "common/Cp1252.h"
#include "common/GermanCollation.h"
#include "export/ExportError.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace korvel::exporting::TemplateList {

namespace {
const QString kHeader = QStringLiteral("[Template]");
const QString kStylesheet = QStringLiteral("Stylesheet=");
} // namespace

bool isPlainRelativeName(const QString& name)
{
    // The colon test rules out drive names such as "C:x", and with them any name that contains a
    // colon.
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.contains(QLatin1Char(':')))
        return false;
    const QStringList parts = QDir::fromNativeSeparators(name).split(QLatin1Char('/'));
    // "css/a.css" passes; "../a.css", "a//b.css" and "a/" fail because of a ".." or an empty part.
    return std::none_of(parts.cbegin(), parts.cend(), [](const QString& p) {
        return p.isEmpty() || p == QLatin1String(".") || p == QLatin1String("..");
    });
}

std::optional<TemplateListRow> rowFromLines(const QStringList& lines, const QString& fileName)
{
    // With fewer than four lines, or a different first line, the file is not taken as a
    // description.
    if (lines.size() < 4 || lines[0] != kHeader)
        return std::nullopt;
    // 11, 5 and 13 are the lengths of "Quelldatei=", "Name=" and "Beschreibung=", the prefixes
    // writeDescription puts in front of each value.
    const QString source = lines[3].mid(11);
    if (!isPlainRelativeName(source))
        return std::nullopt;
    return TemplateListRow{lines[1].mid(5), lines[2].mid(13), source, fileName};
}

QList<TemplateListRow> load_template_list(const QString& templatesFolder)
{
    QList<TemplateListRow> rows;
    const QDir dir(templatesFolder);
    // Regular files only: a FIFO or a link to a device would stall the dialog.
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.the")}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo& info : files) {
        QStringList lines;
        // Only four lines are read from each file; a file that cannot be read is left out of the
        // list without an error.
        if (!Cp1252::readFirstLines(info.filePath(), 4, lines))
            continue;
        const auto row = rowFromLines(lines, info.fileName());
        // The template is taken from the folder itself, like its stylesheets.
        if (!row || !QFileInfo(dir.filePath(row->sourceFile)).isFile())
            continue;
        rows.append(*row);
    }
    // Entries with equal names keep the order in which the folder listing gave them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TemplateListRow& a, const TemplateListRow& b) {
                         return GermanCollation::compare(a.name, b.name) < 0;
                     });
    return rows;
}

QStringList stylesheets(const QString& descriptionPath)
{
    QStringList lines;
    if (!Cp1252::readLines(descriptionPath, lines))
        throw ExportError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.")
                              .arg(QDir::toNativeSeparators(descriptionPath)));
    return stylesheetsFromLines(lines);
}

QStringList stylesheetsFromLines(const QStringList& lines)
{
    QStringList names;
    for (const QString& line : lines)
        if (line.startsWith(kStylesheet))
            names << line.mid(kStylesheet.size());
    return names;
}

void copy_stylesheets(const QString& templatesFolder, const QString& descriptionPath,
                      const QString& targetFolder)
{
    for (const QString& name : stylesheets(descriptionPath)) {
        // An empty "Stylesheet=" line is skipped rather than treated as a name.
        if (name.isEmpty())
            continue;
        // One check covers both folders, since the same name is joined to the templates folder and
        // to the target folder.
        if (!isPlainRelativeName(name))
            throw ExportError(
                QStringLiteral("Der Stylesheet-Name \"%1\" verweist aus dem Ordner hinaus.")
                    .arg(name));
        const QString from = QDir(templatesFolder).filePath(name);
        const QString to = QDir(targetFolder).filePath(name);
        copyTemplateFile(from, to);
    }
}

void copyTemplateFile(const QString& from, const QString& to)
{
    QStringList lines;
    // The whole file is read before writing starts, so a failed read leaves the target untouched.
    if (!Cp1252::readLines(from, lines))
        throw ExportError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.")
                              .arg(QDir::toNativeSeparators(from)));
    QString reason;
    if (!Cp1252::writeLines(to, lines, &reason))
        throw ExportError(cannotWriteMessage(to, reason));
}

bool writeDescription(const QString& path, const TemplateDescription& d)
{
    QStringList lines{kHeader, QStringLiteral("Name=") + d.name,
                      QStringLiteral("Beschreibung=") + d.description,
                      QStringLiteral("Quelldatei=") + d.sourceFile};
    // The stylesheet line comes fifth, and only when a stylesheet was given; stylesheetsFromLines
    // finds it at any position.
    if (!d.stylesheet.isEmpty())
        lines << kStylesheet + d.stylesheet;
    return Cp1252::writeLines(path, lines);
}

} // namespace korvel::exporting::TemplateList
