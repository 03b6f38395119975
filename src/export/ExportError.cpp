/*
 * Turns a failed file write into a German reason for the user. writeFailureReason checks the path
 * from the target outward: a folder in the file's place, a file where a folder should be, a
 * missing folder, an unwritable folder, a read-only file, and only then the system's text.
 * cannotWriteMessage puts the file name in front of that reason.
 */
#include "export/ExportError.h"

#include <QDir>
#include <QFileInfo>

namespace korvel::exporting {

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString writeFailureReason(const QString& path, const QString& systemText)
{
    const QFileInfo target(path);
    if (target.isDir())
        return QStringLiteral("\"%1\" ist ein Ordner.").arg(shown(target.absoluteFilePath()));
    const QString folder = target.absolutePath();
    // The nearest part of the path that is there tells why the folder is not.
    QString existing = folder;
    // Climbs until some part of the path exists, and stops at the root, whose parent is itself,
    // even if nothing exists. E.g. for C:/a/b/x.htm with only C:/a present, existing ends as C:/a,
    // so the folder C:/a/b is reported missing.
    while (!QFileInfo::exists(existing)) {
        const QString up = QFileInfo(existing).absolutePath();
        if (up == existing)
            break;
        existing = up;
    }
    const QFileInfo found(existing);
    if (found.exists() && !found.isDir())
        return QStringLiteral("\"%1\" ist kein Ordner.").arg(shown(existing));
    if (existing != folder)
        return QStringLiteral("Der Ordner \"%1\" existiert nicht.").arg(shown(folder));
    if (!found.isWritable())
        return QStringLiteral("Für den Ordner \"%1\" fehlt die Schreibberechtigung.")
            .arg(shown(folder));
    if (target.exists() && !target.isWritable())
        return QStringLiteral("Die Datei ist schreibgeschützt.");
    QString text = systemText.trimmed();
    if (text.isEmpty())
        return QStringLiteral("Unbekannter Fehler des Dateisystems.");
    // The full stop makes the system's text end like the fixed reasons.
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

QString cannotWriteMessage(const QString& path, const QString& systemText)
{
    return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
        .arg(shown(path), writeFailureReason(path, systemText));
}

} // namespace korvel::exporting
