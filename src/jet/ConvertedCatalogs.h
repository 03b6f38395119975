#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace korvel {
class Settings;
}

namespace korvel::jet {

// Where the catalog converted from a Jet file goes, and which Jet file a catalog was converted
// from, so that opening the same Jet file again offers that catalog instead of converting twice.
// The pairs are kept in the settings: the Jet file itself is never written to.
class ConvertedCatalogs
{
  public:
    // Whether a new file can be made in a folder; tests stand in for a read-only medium.
    using FolderProbe = std::function<bool(const QString& folder)>;

    // dataFolder: the per-user data folder, taken where the Jet file's folder cannot be written.
    explicit ConvertedCatalogs(Settings& settings, QString dataFolder, FolderProbe probe = {});

    // The catalog converted from this Jet file before, when it still exists and the Jet file
    // is as it was then (its size and time of change); else "". A newer file copied to the
    // same place is a new conversion.
    QString earlierConversion(const QString& jetPath) const;

    // A path for a new conversion of jetPath that names no existing file: beside the Jet file
    // as "<name> (umgewandelt).mdb" (then " 2", " 3", ...), or in the data folder where the
    // Jet file's folder cannot be written.
    QString newTarget(const QString& jetPath) const;

    // Records that catalogPath was converted from jetPath as the file is now (one catalog per
    // Jet file).
    void remember(const QString& jetPath, const QString& catalogPath);

    // The Jet file a catalog was converted from, or "" (its folder may hold the covers).
    QString sourceOf(const QString& catalogPath) const;

  private:
    // The setting's lines as their fields: Jet path, catalog path and (from newer lines) the
    // Jet file's version; lines with fewer than two fields left out.
    QList<QStringList> records() const;
    static QString key(const QString& path);
    // The Jet file as it is now: size and time of change.
    static QString version(const QString& path);

    Settings& m_settings;
    QString m_dataFolder;
    FolderProbe m_probe;
};

} // namespace korvel::jet
