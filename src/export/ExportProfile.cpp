/*
 * Reads, writes and names export profile files and maps their lines onto the dialog's fields. read
 * gives the trimmed, non-empty lines of a regular file. names and fileName translate between
 * profile names and .prf paths in a folder. isValidName checks a typed name before it becomes a
 * path. offeredCaptions and apply match profile lines against the ExportFields captions without
 * regard to case.
 */
#include "export/ExportProfile.h"

#include "common/Cp1252.h"
#include "export/ExportFields.h"

#include <QDir>
#include <QFileInfo>

namespace korvel::exporting::ExportProfile {

std::optional<QStringList> read(const QString& path)
{
    QStringList lines;
    // A missing path, a folder or a failed read all give nullopt. A file that reads but holds only
    // blank lines gives an empty list.
    if (!QFileInfo(path).isFile() || !Cp1252::readLines(path, lines))
        return std::nullopt;
    return captionsFromLines(lines);
}

QStringList captionsFromLines(const QStringList& lines)
{
    QStringList captions;
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        if (!t.isEmpty())
            captions << t;
    }
    return captions;
}

bool write(const QString& path, const QStringList& captions)
{
    return Cp1252::writeLines(path, captions);
}

QStringList names(const QString& folder)
{
    QStringList result;
    // Regular files only: loading a FIFO or a device offered here would stall the dialog.
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.prf")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& fi : files)
        if (fi.isFile())
            result << fi.completeBaseName();
    return result;
}

QString fileName(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name + QStringLiteral(".prf"));
}

bool isValidName(const QString& name)
{
    // E.g. " Liste", "Liste.", ".x" and "a..b" are all refused before any single character is
    // checked.
    if (name.isEmpty() || name.contains(QStringLiteral("..")) || name.trimmed() != name ||
        name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char('.')))
        return false;
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || forbidden.contains(c))
            return false;
    return true;
}

QString invalidNameMessage()
{
    return QStringLiteral("Der Profilname ist als Dateiname nicht zulässig. Er darf weder leer "
                          "sein noch mit einem Leerzeichen oder Punkt beginnen oder enden, "
                          "keine Ordnerangabe (\"..\") und keines der Zeichen "
                          "\\ / : * ? \" < > | enthalten.");
}

QStringList offeredCaptions(const QStringList& profileCaptions)
{
    QStringList result;
    const QStringList& offered = ExportFields::captions();
    for (const QString& line : profileCaptions)
        for (const QString& caption : offered)
            if (caption.compare(line, Qt::CaseInsensitive) == 0) {
                result << caption;
                break;
            }
    return result;
}

Lists apply(const QStringList& profileCaptions)
{
    Lists lists{{}, ExportFields::captionsAfterProfile()};
    for (const QString& caption : profileCaptions) {
        // The caption goes into used as the profile spells it, even when no offered field matches.
        // Only an existing match is taken out of available.
        lists.used << caption;
        for (qsizetype i = 0; i < lists.available.size(); ++i) {
            if (lists.available[i].compare(caption, Qt::CaseInsensitive) == 0) {
                lists.available.removeAt(i);
                break;
            }
        }
    }
    return lists;
}

} // namespace korvel::exporting::ExportProfile
