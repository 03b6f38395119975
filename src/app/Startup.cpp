/*
 * Runs the settings side of start and shutdown. open() writes the print profiles and templates,
 * picks the catalog, and swaps a Jet catalog for its converted one or for the default one. It then
 * makes the file writable and connects, and only after that stores the choice and restores the
 * view settings into a StartupState. releaseCatalog() undoes the connect and the write access.
 */
#include "app/Startup.h"

#include "app/CatalogChoice.h"
#include "app/ListQuery.h"
#include "common/Settings.h"
#include "entry/ColumnVocabulary.h"
#include "export/StandardTemplates.h"
#include "jet/JetConversion.h"
#include "print/DefaultProfiles.h"
#include "store/CatalogStore.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFileInfo>

namespace korvel::app::Startup {

QString profileFolder(const QString& programDir)
{
    return QDir(programDir).filePath(QStringLiteral("Druckprofile"));
}

StartupState open(Settings& settings, store::CatalogStore& store, const QStringList& arguments,
                  const QString& programDir, const JetResolver& jetCatalog)
{
    StartupState state;
    Settings::migrateLegacyKey();
    // The profiles and templates are written on each start, before any catalog is chosen, so they
    // are there even when the start fails.
    print::DefaultProfiles::writeTo(profileFolder(programDir));
    // the standard template set, where a user has not got it (never over a user's file)
    exporting::StandardTemplates::install(QDir(programDir).filePath(QStringLiteral("Templates")));

    CatalogChoice choice = chooseCatalog(settings.text(Settings::Database), arguments, programDir);
    // A catalog named on the command line is opened but not stored as the setting.
    bool storeChoice = !choice.fromCommandLine;
    if (QFileInfo(choice.path).isFile() && jet::isJetFile(choice.path)) {
        // Without a resolver, a Jet catalog counts as not converted.
        const QString converted = jetCatalog ? jetCatalog(choice.path) : QString();
        if (!converted.isEmpty()) {
            // the Jet file is done with: the catalog converted from it is the one to open
            choice.path = converted;
            storeChoice = true;
        } else {
            // the setting keeps naming the Jet file, to be asked again next time
            const QString fallback = defaultCatalogPath(programDir);
            // The default catalog stands in only when it exists and is not itself a Jet file.
            // Otherwise the path becomes empty and the start fails below, with unconvertedJet set.
            const bool usable = QFileInfo(fallback).isFile() && !jet::isJetFile(fallback);
            if (!usable)
                state.unconvertedJet = choice.path;
            choice.path = usable ? fallback : QString();
            storeChoice = false;
        }
    }
    state.catalogPath = choice.path;
    state.fromCommandLine = choice.fromCommandLine;
    if (!QFileInfo(choice.path).isFile()) {
        state.failed = true;
        return state;
    }
    setCatalogWritable(choice.path, true);
    store.database().setPath(choice.path);
    try {
        store.database().connect();
    } catch (const store::StoreError&) {
        // The file is write-protected again when connecting throws.
        setCatalogWritable(choice.path, false);
        state.failed = true;
        return state;
    }
    // catalogs of older versions get the indexes of the one-entry lookups here
    store.database().tryEnsureEntryIndexes();
    // The setting is written only after a successful connect, so a catalog that cannot be opened
    // is never stored.
    if (storeChoice)
        settings.setText(Settings::Database, choice.path);

    const QString sortValue = settings.text(Settings::AnsichtSort);
    if (!sortValue.isEmpty()) {
        // Saved columns win; the vocabulary's design columns are used only when no sort layout is
        // saved.
        state.columns = ColumnLayout::parse(sortValue, settings.text(Settings::AnsichtSize));
        state.columnsFromSettings = true;
    } else {
        for (const auto& c : entry::ColumnVocabulary::designColumns())
            state.columns.append({c.caption, c.width});
    }

    // A missing DvdCheck setting counts as on, a missing ExtActInfos as off.
    state.discCheck = settings.text(Settings::DvdCheck) != QLatin1String("0");
    const QString ext = settings.text(Settings::ExtActInfos);
    state.extendedActorInfos = !ext.isEmpty() && ext != QLatin1String("0");

    const QString sortBy = settings.text(Settings::SortBy);
    if (!sortBy.isEmpty()) {
        // The saved sort is applied only when one of the restored columns maps to that database
        // field, compared without case.
        for (const ListColumn& c : state.columns) {
            if (entry::ColumnVocabulary::getdbfieldname(c.caption).compare(
                    sortBy, Qt::CaseInsensitive) == 0) {
                state.listQuery.order =
                    ListQuery::orderLineFromSettings(sortBy, settings.text(Settings::SortOrder));
                break;
            }
        }
    }

    const QString cover = settings.text(Settings::CoverFolder);
    // A cover folder that no longer exists is dropped, leaving coverFolder empty.
    if (!cover.isEmpty() && QFileInfo(cover).isDir())
        state.coverFolder = cover;
    return state;
}

void saveSettings(Settings& settings, const QList<ListColumn>& columns, bool discCheck,
                  bool extendedActorInfos, const QString& listQueryText)
{
    const ColumnLayout::Values layout = ColumnLayout::serialize(columns);
    settings.setText(Settings::AnsichtSort, layout.sort);
    settings.setText(Settings::AnsichtSize, layout.size);
    settings.setText(Settings::DvdCheck, discCheck ? QStringLiteral("1") : QStringLiteral("0"));
    settings.setText(Settings::ExtActInfos,
                     extendedActorInfos ? QStringLiteral("1") : QStringLiteral("0"));
    // The sort settings keep their old values when the list query yields no sort.
    if (const auto sort = ListQuery::sortForSettings(listQueryText)) {
        settings.setText(Settings::SortBy, sort->sortBy);
        settings.setText(Settings::SortOrder, sort->sortOrder);
    }
    settings.sync();
}

void releaseCatalog(store::CatalogStore& store)
{
    const QString path = store.database().path();
    store.database().disconnect();
    setCatalogWritable(path, false);
}

} // namespace korvel::app::Startup
