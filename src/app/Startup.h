#pragma once

#include "app/ListQuery.h"

#include "app/ColumnLayout.h"

#include <QStringList>

#include <functional>

namespace korvel::store {
class CatalogStore;
}

namespace korvel {
class Settings;
}

namespace korvel::app {

// What start-up found and restored, for the main window to apply.
struct StartupState
{
    bool failed = false; // no catalog could be opened: the program ends with exit code 1
    // failed because the catalog named was a Jet file not converted (the user said "Nein",
    // or the conversion failed) and no other catalog was there: its path
    QString unconvertedJet;
    QString catalogPath;
    bool fromCommandLine = false;
    QList<ListColumn> columns; // the list's columns after the key column
    bool columnsFromSettings = false;
    bool discCheck = true;
    bool extendedActorInfos = false;
    QString coverFolder;        // empty: none
    ListQuery::Value listQuery; // the list's order as the settings give it
};

namespace Startup {

// Given a Jet catalog the start would open: the catalog of ours to open in its place (converted
// from it), or "" when there is none.
using JetResolver = std::function<QString(const QString& jetPath)>;

// The settings part of start-up: migrates the old settings key, writes the default print
// profiles, chooses and opens the catalog, restores columns, options, sort (the list query's
// order) and the cover folder. A Jet catalog chosen goes through jetCatalog; the catalog it
// gives is opened and stored in the Database setting. Without one the start goes on as if the
// Jet file were not there (with the default catalog), and the setting keeps naming it.
StartupState open(Settings& settings, store::CatalogStore& store, const QStringList& arguments,
                  const QString& programDir, const JetResolver& jetCatalog = {});

// The settings part of shutdown: column layout, options and the sort read back from the
// list query. The caller saves the geometry and then releases the catalog.
void saveSettings(Settings& settings, const QList<ListColumn>& columns, bool discCheck,
                  bool extendedActorInfos, const QString& listQueryText);

// Disconnects and write-protects the catalog file again.
void releaseCatalog(store::CatalogStore& store);

QString profileFolder(const QString& programDir);

} // namespace Startup
} // namespace korvel::app
