/*
 * Checks the two static functions of ProgramFolder on temporary trees: choose returns either the
 * executable's folder or the user folder, and prepareUserFolder creates the folder with an empty
 * catalog, returning an empty string on success or a message on failure. choose is tested by
 * building a bin folder and, for the installed case, a desktop entry under share/applications
 * beside it.
 */
#include "app/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <unistd.h>

using namespace korvel::app;

// Where the program keeps its files: beside a build's executable, in the user's data folder
// for an installed or unwritable one.
class TestProgramFolder : public QObject
{
    Q_OBJECT

  private slots:
    void chooses_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("beside");

        // Only an existing, writable bin without a desktop entry is chosen; the other cases fall
        // back to the user folder.
        QTest::newRow("build folder") << false << true << true;
        QTest::newRow("installed tree, even where it can be written") << true << true << false;
        QTest::newRow("folder gone") << false << false << false;
    }
    void chooses()
    {
        QFETCH(bool, installed);
        QFETCH(bool, exists);
        QFETCH(bool, beside);

        QTemporaryDir root;
        const QString bin = root.filePath(QStringLiteral("bin"));
        if (exists)
            QVERIFY(QDir().mkpath(bin));
        if (installed) {
            // A desktop entry under root/share/applications makes bin count as installed.
            QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("share/applications"))));
            QFile entry(
                root.filePath(QStringLiteral("share/applications/de.quarndesk.dvdkorvel.desktop")));
            QVERIFY(entry.open(QIODevice::WriteOnly));
        }
        const QString user =
            root.filePath(QStringLiteral("home/.local/share/Quarndesk/DVD Korvel"));
        QCOMPARE(ProgramFolder::choose(bin, user), beside ? bin : user);
    }

    void readOnlyFolderIsNotUsed()
    {
        // Root can write whatever the permission bits say, so the check could not fail for root.
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders; the installed-program test covers root");
        QTemporaryDir root;
        QVERIFY(QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::ExeOwner));
        QCOMPARE(ProgramFolder::choose(root.path(), QStringLiteral("/user")),
                 QStringLiteral("/user"));
        // Write permission is given back so QTemporaryDir can delete the folder.
        QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void userFolderGetsAnOpenableCatalog()
    {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("a/b/DVD Korvel"));
        // Missing parents a and b are created too; the empty string means success.
        QCOMPARE(ProgramFolder::prepareUserFolder(folder), QString());
        const QByteArray path = QDir(folder).filePath(QStringLiteral("movies.mdb")).toUtf8();
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        // The new catalog opens read-only as an SQLite database with an empty haupt table.
        QCOMPARE(sqlite3_prepare_v2(db, "select count(*) from haupt", -1, &st, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        QCOMPARE(sqlite3_column_int(st, 0), 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }

    void existingCatalogIsNeverReplaced()
    {
        QTemporaryDir root;
        QFile catalog(root.filePath(QStringLiteral("movies.mdb")));
        QVERIFY(catalog.open(QIODevice::WriteOnly));
        catalog.write("the user's own bytes");
        catalog.close();
        QCOMPARE(ProgramFolder::prepareUserFolder(root.path()), QString());
        QVERIFY(catalog.open(QIODevice::ReadOnly));
        QCOMPARE(catalog.readAll(), QByteArray("the user's own bytes"));
    }

    void folderThatCannotBeMadeIsNamed()
    {
        QTemporaryDir root;
        // A plain file where a parent folder should be makes the folder impossible to create.
        QFile blocker(root.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString folder = root.filePath(QStringLiteral("file/DVD Korvel"));
        // The message shows the folder with native separators.
        QCOMPARE(ProgramFolder::prepareUserFolder(folder),
                 QStringLiteral("Der Programmordner \"%1\" kann nicht angelegt werden.")
                     .arg(QDir::toNativeSeparators(folder)));
    }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
