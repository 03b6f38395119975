/*
 * Tests start-up and shutdown without a window: choosing the catalog from the setting and the
 * command line, moving the legacy settings key, Startup::open and the state it returns,
 * Startup::saveSettings, the sort round trip through ListQuery, ColumnLayout parsing and
 * serializing, the default print profiles and the window-geometry row. initTestCase points native
 * user settings at a temporary folder, and init removes both the current and the legacy key before
 * each test, so every test starts with no settings. Catalog files are created on demand in a
 * temporary program folder that lasts for the whole run, so a file made by one test is still there
 * in later ones.
 */
#include "app/CatalogChoice.h"
#include "app/ColumnLayout.h"
#include "app/ListQuery.h"
#include "app/Startup.h"
#include "common/Cp1252.h"
#include "common/Settings.h"
#include "store/CatalogSchema.h"
#include "store/CatalogStore.h"
#include "store/WindowGeometry.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

using namespace korvel;
using namespace korvel::app;

// Start-up and shutdown without a window: settings, catalog choice, layout, sort, geometry.
class TestStartup : public QObject
{
    Q_OBJECT

  private:
    // Both temporary folders are removed when the test object is destroyed at the end of the run.
    QTemporaryDir m_settingsDir;
    QTemporaryDir m_programDir;

    // Clearing and syncing alone can leave an empty settings file behind, so the file is also
    // removed.
    static void clearKey(const QString& org)
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, org, Settings::Application);
        s.clear();
        s.sync();
        QFile::remove(s.fileName());
    }
    // Creates a default catalog only if the file is missing, so a catalog that an earlier test
    // changed is reused as it is.
    QString catalog(const QString& name)
    {
        const QString path = m_programDir.filePath(name);
        if (!QFile::exists(path))
            store::CatalogSchema::createDefaultCatalogFile(path);
        return path;
    }

  private slots:
    void initTestCase()
    {
        // Must run before any QSettings is built, so that no test touches the real user settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    }
    void init()
    {
        clearKey(Settings::Organization);
        clearKey(Settings::LegacyOrganization);
    }

    void chooseCatalog_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected"); // file name in the program folder
        QTest::addColumn<bool>("fromCommandLine");
        // An empty setting falls back to movies.mdb in the program folder.
        QTest::newRow("first start") << "" << QStringList() << "movies.mdb" << false;
        QTest::newRow("setting") << "other.mdb" << QStringList() << "other.mdb" << false;
        QTest::newRow("setting upper-case extension")
            << "UPPER.MDB" << QStringList() << "UPPER.MDB" << false;
        // gone.mdb is never created, so the missing file falls back to movies.mdb.
        QTest::newRow("deleted file") << "gone.mdb" << QStringList() << "movies.mdb" << false;
        QTest::newRow("opendb mdb")
            << "other.mdb" << QStringList{u"opendb=cmd.mdb"_s} << "cmd.mdb" << true;
        // A command-line file that is not .mdb is not opened, yet fromCommandLine is still
        // reported.
        QTest::newRow("opendb txt")
            << "other.mdb" << QStringList{u"opendb=cmd.txt"_s} << "movies.mdb" << true;
        // opendb= counts only as the first argument; here the empty setting falls back to the
        // default.
        QTest::newRow("second argument ignored")
            << "" << QStringList{u"x"_s, u"opendb=cmd.mdb"_s} << "movies.mdb" << false;
        QTest::newRow("setting with wrong extension")
            << "notes.txt" << QStringList() << "movies.mdb" << false;
    }
    void chooseCatalog()
    {
        QFETCH(QString, setting);
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        QFETCH(bool, fromCommandLine);
        // Every file that the data rows name, except gone.mdb, exists before the choice is made.
        for (const char* name :
             {"movies.mdb", "other.mdb", "UPPER.MDB", "cmd.mdb", "cmd.txt", "notes.txt"})
            catalog(QString::fromLatin1(name));
        const QDir dir(m_programDir.path());
        // An empty setting stays empty, so "first start" really passes no path.
        const auto abs = [&](const QString& s) { return s.isEmpty() ? s : dir.filePath(s); };
        for (QString& a : arguments)
            if (a.startsWith(QLatin1String("opendb=")))
                a = QStringLiteral("opendb=") + abs(a.mid(7));
        const CatalogChoice c = app::chooseCatalog(abs(setting), arguments, dir.path());
        QCOMPARE(c.path, dir.filePath(expected));
        QCOMPARE(c.fromCommandLine, fromCommandLine);
    }

    void legacyKeyMovesWhenAlone()
    {
        {
            QSettings legacy(QSettings::NativeFormat, QSettings::UserScope,
                             Settings::LegacyOrganization, Settings::Application);
            legacy.setValue(QStringLiteral("Database"), QStringLiteral("C:/alt.mdb"));
            legacy.setValue(QStringLiteral("Sub/Deeper/Value"), QStringLiteral("tief"));
        }
        // The nested key is copied as well, and the legacy key is removed afterwards.
        QVERIFY(Settings::migrateLegacyKey());
        Settings s;
        QCOMPARE(s.text(QStringLiteral("Database")), QStringLiteral("C:/alt.mdb"));
        QCOMPARE(s.text(QStringLiteral("Sub/Deeper/Value")), QStringLiteral("tief"));
        QVERIFY(!Settings::keyExists(Settings::LegacyOrganization));
    }

    void bothKeysLeaveTheLegacyKeyAlone()
    {
        {
            QSettings legacy(QSettings::NativeFormat, QSettings::UserScope,
                             Settings::LegacyOrganization, Settings::Application);
            legacy.setValue(QStringLiteral("Database"), QStringLiteral("alt"));
            Settings current;
            current.setText(Settings::Database, QStringLiteral("neu"));
        }
        // When the current key already exists, the migration does nothing and reports false.
        QVERIFY(!Settings::migrateLegacyKey());
        QVERIFY(Settings::keyExists(Settings::LegacyOrganization));
        QCOMPARE(Settings().text(Settings::Database), QStringLiteral("neu"));
    }

    void firstStartOpensDefaultCatalog()
    {
        const QString path = catalog(QStringLiteral("movies.mdb"));
        // The catalog is made read-only first, so the check below shows that opening makes it
        // writable.
        app::setCatalogWritable(path, false);
        Settings settings;
        store::CatalogStore store;
        const StartupState state = Startup::open(settings, store, {}, m_programDir.path());
        QVERIFY(!state.failed);
        QCOMPARE(state.catalogPath, path);
        QCOMPARE(settings.text(Settings::Database), path);
        QVERIFY(QFileInfo(path).permission(QFileDevice::WriteOwner)); // writable while held
        // With no saved layout, the seven default columns are used, with Titel first at width 250.
        QVERIFY(!state.columnsFromSettings);
        QCOMPARE(state.columns.size(), 7);
        QCOMPARE(state.columns.first(), (ListColumn{QStringLiteral("Titel"), 250}));
        QVERIFY(state.discCheck);
        QVERIFY(!state.extendedActorInfos);
        QCOMPARE(state.listQuery.lines(),
                 (QStringList{u"select *from haupt"_s, u"order by titel"_s}));
        // Releasing takes write permission away again for both owner and group.
        Startup::releaseCatalog(store);
        QVERIFY(!QFileInfo(path).permission(QFileDevice::WriteOwner));
        QVERIFY(!QFileInfo(path).permission(QFileDevice::WriteGroup));
    }

    void commandLineCatalogKeepsTheSetting()
    {
        catalog(QStringLiteral("movies.mdb"));
        const QString other = catalog(QStringLiteral("andere.mdb"));
        Settings settings;
        // A catalog from the command line is opened, but the Database setting keeps its old value.
        settings.setText(Settings::Database, QStringLiteral("/somewhere/alt.mdb"));
        store::CatalogStore store;
        const StartupState state = Startup::open(
            settings, store, {QStringLiteral("opendb=") + other}, m_programDir.path());
        QCOMPARE(state.catalogPath, other);
        QCOMPARE(settings.text(Settings::Database), QStringLiteral("/somewhere/alt.mdb"));
    }

    // A catalog of an older version, without the indexes of the one-entry lookups, gets them
    // when the program opens it.
    void olderCatalogGetsEntryIndexes()
    {
        const QString path = catalog(QStringLiteral("aelter.mdb"));
        // Returns all index names of the catalog, sorted; the callback adds the first column of
        // each result row to the list passed as its void pointer.
        const auto indexes = [&path] {
            QStringList out;
            sqlite3* h = nullptr;
            sqlite3_open(path.toUtf8().constData(), &h);
            sqlite3_exec(
                h, "select name from sqlite_master where type = 'index' order by name",
                [](void* list, int, char** values, char**) {
                    *static_cast<QStringList*>(list) << QString::fromUtf8(values[0]);
                    return 0;
                },
                &out, nullptr);
            sqlite3_close(h);
            return out;
        };
        {
            sqlite3* h = nullptr;
            sqlite3_open(path.toUtf8().constData(), &h);
            // After these three drops the file has no index left, which the next check confirms.
            QCOMPARE(sqlite3_exec(h,
                                  "drop index haupt_nummer; drop index sprachen_nummer; "
                                  "drop index untertitel_nummer",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(h);
        }
        QCOMPARE(indexes(), QStringList());
        Settings settings;
        store::CatalogStore store;
        QVERIFY(
            !Startup::open(settings, store, {QStringLiteral("opendb=") + path}, m_programDir.path())
                 .failed);
        // Opening the file again creates exactly those three indexes.
        QCOMPARE(indexes(),
                 (QStringList{u"haupt_nummer"_s, u"sprachen_nummer"_s, u"untertitel_nummer"_s}));
    }

    void noUsableCatalogFails_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("text file named movies.mdb") << QByteArray("kein Katalog\r\n");
    }
    void noUsableCatalogFails()
    {
        QFETCH(QByteArray, content);
        // A private program folder, so the movies.mdb that other tests made in the shared folder
        // is not found here.
        QTemporaryDir programDir;
        if (!content.isEmpty()) {
            QFile f(programDir.filePath(QStringLiteral("movies.mdb")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        Settings settings;
        store::CatalogStore store;
        const StartupState state = Startup::open(settings, store, {}, programDir.path());
        QVERIFY(state.failed);
        QVERIFY(!store.database().isConnected());
        // A failed start stores no catalog path, so the next start does not point at the unusable
        // file.
        QCOMPARE(settings.text(Settings::Database), QString());
    }

    void restoredSort_data()
    {
        QTest::addColumn<QString>("sortBy");
        QTest::addColumn<QString>("sortOrder");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("expected");
        // An ascending sort is written without a keyword and adds titel as the second key.
        QTest::newRow("genre ascending") << "genre"
                                         << "ASC"
                                         << ""
                                         << "order by genre, titel";
        QTest::newRow("no order counts as ascending") << "genre"
                                                      << ""
                                                      << ""
                                                      << "order by genre, titel";
        // Any order text other than ASC or empty gives DESC, which also applies to titel.
        QTest::newRow("anything else descends") << "regie"
                                                << "desc"
                                                << ""
                                                << "order by regie DESC, titel DESC";
        // Only the exact spelling "Darsteller" sorts by trim(Darsteller); "darsteller" below does
        // not.
        QTest::newRow("actors descending") << "Darsteller"
                                           << "DESC"
                                           << ""
                                           << "order by trim(Darsteller) DESC, titel DESC";
        QTest::newRow("actors in lower case: no trim") << "darsteller"
                                                       << "ASC"
                                                       << ""
                                                       << "order by darsteller, titel";
        QTest::newRow("database name of a renamed caption") << "laufzeit"
                                                            << "ASC"
                                                            << ""
                                                            << "order by laufzeit, titel";
        // preis is not in the default columns, so the saved sort is dropped and only titel is
        // left.
        QTest::newRow("column not shown") << "preis"
                                          << "ASC"
                                          << ""
                                          << "order by titel";
        // The restored layout shows Preis, so the same sort is kept.
        QTest::newRow("shown in restored layout") << "preis"
                                                  << "DESC"
                                                  << "Titel,Preis,Nummer,"
                                                  << "order by preis DESC, titel DESC";
    }
    void restoredSort()
    {
        QFETCH(QString, sortBy);
        QFETCH(QString, sortOrder);
        QFETCH(QString, columns);
        QFETCH(QString, expected);
        catalog(QStringLiteral("movies.mdb"));
        Settings settings;
        settings.setText(Settings::SortBy, sortBy);
        settings.setText(Settings::SortOrder, sortOrder);
        settings.setText(Settings::AnsichtSort, columns);
        // Three widths for the restored layout; columns without a width are handled by
        // ColumnLayout.
        settings.setText(Settings::AnsichtSize, QStringLiteral("200,80,60,"));
        store::CatalogStore store;
        const StartupState state = Startup::open(settings, store, {}, m_programDir.path());
        QCOMPARE(state.listQuery.order, expected);
    }

    void shutdownSavesTheSort_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("sortBy");
        QTest::addColumn<QString>("sortOrder");
        // The order by line is read whether or not a blank follows the comma or ends the line.
        QTest::newRow("design") << "select *from haupt \r\norder by titel\r\n"
                                << "titel"
                                << "ASC";
        QTest::newRow("click ascending") << "select *from haupt\r\norder by genre,titel\r\n"
                                         << "genre"
                                         << "ASC";
        QTest::newRow("restored ascending") << "select *from haupt\r\norder by genre, titel\r\n"
                                            << "genre"
                                            << "ASC";
        QTest::newRow("descending") << "select *from haupt\r\norder by genre DESC, titel DESC\r\n"
                                    << "genre"
                                    << "DESC";
        // trim(Darsteller) is saved as the plain column name and the direction, which restoredSort
        // turns back into the trim.
        QTest::newRow("actors descending")
            << "select *from haupt\r\norder by trim(Darsteller) DESC, titel DESC\r\n"
            << "Darsteller"
            << "DESC";
        QTest::newRow("actors ascending")
            << "select *from haupt\r\norder by trim(Darsteller),titel\r\n"
            << "Darsteller"
            << "ASC";
        // Without an order by line the old "alt"/"DESC" values stay.
        QTest::newRow("no order by keeps old values") << "select *from haupt where nummer = 5\r\n"
                                                      << "alt"
                                                      << "DESC";
    }
    void shutdownSavesTheSort()
    {
        QFETCH(QString, query);
        QFETCH(QString, sortBy);
        QFETCH(QString, sortOrder);
        Settings settings;
        settings.setText(Settings::SortBy, QStringLiteral("alt"));
        settings.setText(Settings::SortOrder, QStringLiteral("DESC"));
        // The booleans false and true come back below as DvdCheck "0" and ExtActInfos "1".
        Startup::saveSettings(settings, {{QStringLiteral("Titel"), 250}}, false, true, query);
        QCOMPARE(settings.text(Settings::SortBy), sortBy);
        QCOMPARE(settings.text(Settings::SortOrder), sortOrder);
        QCOMPARE(settings.text(Settings::DvdCheck), QStringLiteral("0"));
        QCOMPARE(settings.text(Settings::ExtActInfos), QStringLiteral("1"));
    }

    // What shutdown saves, the next start turns back into the same order clause.
    void sortRoundTrip_data()
    {
        QTest::addColumn<QString>("orderLine");
        QTest::newRow("actors descending") << "order by trim(Darsteller) DESC, titel DESC";
        QTest::newRow("actors ascending") << "order by trim(Darsteller), titel";
        QTest::newRow("genre descending") << "order by genre DESC, titel DESC";
        QTest::newRow("visible number") << "order by visiblenr, titel";
    }
    void sortRoundTrip()
    {
        QFETCH(QString, orderLine);
        // sortForSettings returns no value when it finds no sort, so the QVERIFY must come before
        // the dereference.
        const auto saved = ListQuery::sortForSettings(QStringLiteral("select *from haupt\r\n") +
                                                      orderLine + QStringLiteral("\r\n"));
        QVERIFY(saved);
        // The line must come back exactly, including the blank after the comma and the trim for
        // Darsteller.
        QCOMPARE(ListQuery::orderLineFromSettings(saved->sortBy, saved->sortOrder), orderLine);
    }

    void columnLayout_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("expected"); // caption:width pairs
        QTest::newRow("three columns") << "Titel,Darsteller,Genre,"
                                       << "250,200,100,"
                                       << "Titel:250 Darsteller:200 Genre:100";
        // Genre has no width, so it gets 150.
        QTest::newRow("fewer widths") << "Titel,Genre,"
                                      << "300,"
                                      << "Titel:300 Genre:150";
        QTest::newRow("no trailing comma") << "Titel,Nummer"
                                           << "10,20"
                                           << "Titel:10 Nummer:20";
        // A caption that names no column is dropped together with its width: widths go by
        // position, so Nummer keeps 3.
        QTest::newRow("unknown caption left out") << "Titel,Gibtsnicht,Nummer,"
                                                  << "1,2,3,"
                                                  << "Titel:1 Nummer:3";
        // A width that is not a number also becomes 150.
        QTest::newRow("width not a number") << "Titel,"
                                            << "breit,"
                                            << "Titel:150";
    }
    void columnLayout()
    {
        QFETCH(QString, sort);
        QFETCH(QString, size);
        QFETCH(QString, expected);
        QStringList got;
        for (const ListColumn& c : ColumnLayout::parse(sort, size))
            got << c.caption + QLatin1Char(':') + QString::number(c.width);
        QCOMPARE(got.join(QLatin1Char(' ')), expected);
        // Serializing writes a trailing comma, and parsing the result gives the same columns
        // again.
        const auto v = ColumnLayout::serialize(ColumnLayout::parse(sort, size));
        QVERIFY(v.sort.endsWith(QLatin1Char(',')));
        QCOMPARE(ColumnLayout::parse(v.sort, v.size), ColumnLayout::parse(sort, size));
    }

    void optionsFromSettings_data()
    {
        QTest::addColumn<QString>("dvdcheck");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<bool>("discCheck");
        QTest::addColumn<bool>("extended");
        // A missing DvdCheck counts as on and a missing ExtActInfos as off.
        QTest::newRow("absent") << ""
                                << "" << true << false;
        QTest::newRow("off") << "0"
                             << "0" << false << false;
        QTest::newRow("on") << "1"
                            << "1" << true << true;
        // Any text other than "0" counts as on for both options.
        QTest::newRow("other text counts as on") << "ja"
                                                 << "x" << true << true;
    }
    void optionsFromSettings()
    {
        QFETCH(QString, dvdcheck);
        QFETCH(QString, ext);
        QFETCH(bool, discCheck);
        QFETCH(bool, extended);
        catalog(QStringLiteral("movies.mdb"));
        Settings settings;
        settings.setText(Settings::DvdCheck, dvdcheck);
        settings.setText(Settings::ExtActInfos, ext);
        store::CatalogStore store;
        const StartupState s = Startup::open(settings, store, {}, m_programDir.path());
        QCOMPARE(s.discCheck, discCheck);
        QCOMPARE(s.extendedActorInfos, extended);
    }

    void coverFolderOnlyWhenItExists()
    {
        catalog(QStringLiteral("movies.mdb"));
        Settings settings;
        // This folder is never created, so open() reports no cover folder but leaves the setting
        // as it is.
        settings.setText(Settings::CoverFolder, m_programDir.filePath(QStringLiteral("nichtda")));
        store::CatalogStore store;
        QCOMPARE(Startup::open(settings, store, {}, m_programDir.path()).coverFolder, QString());
        QCOMPARE(settings.text(Settings::CoverFolder),
                 m_programDir.filePath(QStringLiteral("nichtda")));
        // The store is disconnected so that the same store can be opened a second time.
        store.database().disconnect();
        settings.setText(Settings::CoverFolder, m_programDir.path());
        QCOMPARE(Startup::open(settings, store, {}, m_programDir.path()).coverFolder,
                 m_programDir.path());
    }

    void defaultProfilesRewrittenAtEveryStart()
    {
        catalog(QStringLiteral("movies.mdb"));
        const QString folder = Startup::profileFolder(m_programDir.path());
        const QString file = QDir(folder).filePath(QStringLiteral("Profil Standard SW Hoch.tpf"));
        Settings settings;
        {
            store::CatalogStore store;
            Startup::open(settings, store, {}, m_programDir.path());
        }
        // One profile is overwritten and another deleted, to show that the next start writes both
        // again.
        QVERIFY(Cp1252::writeLines(file, {QStringLiteral("vom Benutzer geändert")}));
        QFile::remove(QDir(folder).filePath(QStringLiteral("Profil Standard Farbe Hoch.tpf")));
        store::CatalogStore store;
        Startup::open(settings, store, {}, m_programDir.path());
        QStringList lines;
        QVERIFY(Cp1252::readLines(file, lines));
        QCOMPARE(lines.value(0), QStringLiteral("[Druckprofil]"));
        QCOMPARE(lines.value(2), QStringLiteral("Name=Standard Hochformat, S/W"));
        // Three profiles after the rewrite, the deleted one included.
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.tpf")}).size(), 3);
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        QVERIFY(bytes.contains("fr\xFCherer")); // cp1252
        // The file ends with a CRLF line end, like the lines that Cp1252::writeLines writes.
        QVERIFY(bytes.endsWith("16777215\r\n"));
    }

    void geometryRow()
    {
        const QString path = catalog(QStringLiteral("geo.mdb"));
        store::CatalogStore store;
        store.database().setPath(path);
        store.database().connect();
        // With the table empty, restore() must add a row of its own.
        store.database().execute(QStringLiteral("delete from prg"));
        // no row: a centred one with the window's size is added
        store::WindowGeometry g =
            store::GeometryRow::restore(store.prg(), QSize(1921, 1081), QSize(988, 634));
        // The odd screen size shows integer division: 1921/2 = 960 and 1081/2 = 540, minus half
        // the window (494, 317), gives 466, 223.
        QCOMPARE(QRect(g.xpos, g.ypos, g.width, g.height), QRect(960 - 494, 540 - 317, 988, 634));
        // A dialog with no stored position gets (-1, -1).
        QCOMPARE(store::GeometryRow::dialogPosition(store.prg(), QStringLiteral("form2x"),
                                                    QStringLiteral("form2y")),
                 QPoint(-1, -1));
        // negative positions are raised to 0 when placing
        store.database().execute(QStringLiteral("update prg set xpos = -40, ypos = -3"));
        g = store::GeometryRow::restore(store.prg(), QSize(1920, 1080), QSize(988, 634));
        // The stored negative values stay in the row; only the placement rectangle is moved to 0,
        // 0.
        QCOMPARE(g.placement().topLeft(), QPoint(0, 0));
        // closing maximized changes only fullscreen
        store::GeometryRow::save(store.prg(), false, QRect(10, 20, 1000, 700));
        // Saving while maximized keeps the 10, 20, 1000, 700 rectangle from the save before and
        // only sets fullscreen.
        store::GeometryRow::save(store.prg(), true, QRect(0, 0, 1920, 1080));
        g = store::GeometryRow::restore(store.prg(), QSize(1920, 1080), QSize(988, 634));
        QCOMPARE(QRect(g.xpos, g.ypos, g.width, g.height), QRect(10, 20, 1000, 700));
        QVERIFY(g.fullscreen);
        store.prg().open();
        // Both saves and both restores updated the one row instead of adding rows.
        QCOMPARE(store.prg().recordCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
