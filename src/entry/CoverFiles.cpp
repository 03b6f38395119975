/*
 * Locates a cover picture when the stored path may no longer name a file. It tries the stored path
 * first, then the bare file name in each folder given, and last a case-insensitive match within
 * each folder's listing.
 */
#include "entry/CoverFiles.h"

#include <QDir>
#include <QFileInfo>

namespace korvel::entry {

QString coverFileName(const QString& storedPath)
{
    qsizetype cut = -1;
    // The cut falls after the last backslash, slash or colon: "D:\Cover\matrix.jpg" gives
    // "matrix.jpg", and a name with none of these gives a cut of -1, so the whole string is kept.
    for (const QChar separator : {QLatin1Char('\\'), QLatin1Char('/'), QLatin1Char(':')})
        cut = std::max(cut, storedPath.lastIndexOf(separator));
    return storedPath.mid(cut + 1);
}

QString catalogCoverFolder(const QString& catalogPath)
{
    return QFileInfo(catalogPath).absoluteDir().filePath(QStringLiteral("Cover"));
}

QString findCoverFile(const QString& storedPath, const QStringList& folders)
{
    if (storedPath.isEmpty())
        return {};
    // A stored path that still names a file is taken as it is.
    if (QFileInfo(storedPath).isFile())
        return storedPath;
    const QString name = coverFileName(storedPath);
    if (name.isEmpty())
        return {};
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QString inFolder = QDir(folder).filePath(name);
        if (QFileInfo(inFolder).isFile())
            return inFolder;
    }
    // Windows does not tell "Matrix.JPG" from "matrix.jpg": a catalog made there may name
    // its pictures either way
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QDir dir(folder);
        // Hidden files are included. The list is sorted by name, so among names that differ only
        // in case the first in sort order is returned.
        const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString& file : files)
            if (file.compare(name, Qt::CaseInsensitive) == 0)
                return dir.filePath(file);
    }
    return {};
}

} // namespace korvel::entry
