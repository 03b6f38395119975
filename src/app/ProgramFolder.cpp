/*
 * Decides where the program keeps its data and lays that folder out. choose() keeps the
 * executable's own folder only when it is not an installed tree and a file can be created in it;
 * otherwise it falls back to the user's data folder, which prepareUserFolder() creates together
 * with a default catalog.
 */
#include "app/ProgramFolder.h"

#include "store/CatalogSchema.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace korvel::app::ProgramFolder {

bool isInstalled(const QString& executableFolder)
{
    // The entry is looked up relative to the executable folder, so an executable in <prefix>/bin
    // finds <prefix>/share/applications.
    const QString entry = QStringLiteral("../share/applications/") + QLatin1String(DesktopId) +
                          QStringLiteral(".desktop");
    return QFileInfo(QDir(executableFolder).filePath(entry)).isFile();
}

bool canWrite(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    // QTemporaryFile replaces the XXXXXX suffix with a unique name and removes the file when probe
    // goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".korvel-XXXXXX")));
    return probe.open();
}

QString choose(const QString& executableFolder, const QString& userDataFolder)
{
    if (!isInstalled(executableFolder) && canWrite(executableFolder))
        return executableFolder;
    return userDataFolder;
}

QString prepareUserFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("Der Programmordner \"%1\" kann nicht angelegt werden.")
            .arg(QDir::toNativeSeparators(folder));
    const QString catalog = QDir(folder).filePath(QStringLiteral("movies.mdb"));
    // An existing catalog is never replaced, whatever its content.
    if (QFileInfo::exists(catalog))
        return {};
    try {
        store::CatalogSchema::createDefaultCatalogFile(catalog);
    } catch (const store::StoreError& e) {
        return QStringLiteral("Der Katalog \"%1\" kann nicht angelegt werden.\n%2")
            .arg(QDir::toNativeSeparators(catalog), e.message());
    }
    return {};
}

} // namespace korvel::app::ProgramFolder
