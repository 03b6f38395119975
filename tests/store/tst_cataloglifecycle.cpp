/*
 * Tests the catalog commands in L: creating a catalog file, switching the store to another file,
 * backing up the open catalog into a folder, compacting it, and reporting an upgrade. Most tests
 * start with openCatalog, which creates a default catalog in a per-test folder, fills haupt with
 * rows, connects a fresh CatalogStore and opens its haupt query; cleanup destroys that store after
 * each run. Assertions cover the returned outcome (result, message kind and German text) and the
 * side effects: the store's path and connection, whether the list query stays open, file bytes and
 * permission bits. UpgradeHooks and BackupOptions inject a failing step, fake free space or spoil
 * a written copy, and ShortWriter drives copyBlocks.
 */
#include "OldCatalogs.h"

#include "store/CatalogFile.h"
#include "store/CatalogLifecycle.h"
#include "store/CatalogSchema.h"
#include "store/CatalogStore.h"
#include "store/StoreError.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <memory>

using namespace Qt::StringLiterals;

using namespace korvel;
using namespace korvel::store;
namespace L = korvel::store::CatalogLifecycle;
using Kind = L::Message::Kind;

// A device that takes at most a given number of bytes per write and notes the block sizes.
class ShortWriter : public QIODevice
{
  public:
    // Opens itself write-only at construction, so the copy under test can write to it straight
    // away; m_limit caps what a single writeData call accepts.
    explicit ShortWriter(qint64 limit) : m_limit(limit) { open(QIODevice::WriteOnly); }
    // Records the size each writeData call was asked to take, not the amount taken, so a test can
    // check the block sizes the copy used.
    QList<qint64> blocks;
    QByteArray data;

  protected:
    // Reading is not supported; -1 is QIODevice's error return.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* p, qint64 n) override
    {
        blocks << n;
        // Returning less than n reports a short write. With a limit of 6000 and a block of 10000,
        // 6000 bytes are taken and 6000 is returned.
        const qint64 taken = std::min(n, m_limit);
        data.append(p, taken);
        return taken;
    }

  private:
    qint64 m_limit;
};

// Creating, switching, backing up and compacting the catalog file.
class TestCatalogLifecycle : public QObject
{
    Q_OBJECT

  private:
    // Root of every per-test folder; QTemporaryDir removes it with its contents when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    // Replaced by each openCatalog and reset in cleanup, so no connection carries over into the
    // next test.
    std::unique_ptr<CatalogStore> m_store;
    QString m_catalog; // the open catalog of each test, in its own folder

    // Builds <temp>/<test function>/<name> and creates it with mkpath. Data rows of the same
    // function share these folders, so leftovers from an earlier row can still be there.
    QString folder(const QString& name)
    {
        const QString path = m_dir.filePath(
            QStringLiteral("%1/%2").arg(QString::fromLatin1(QTest::currentTestFunction()), name));
        QDir().mkpath(path);
        return path;
    }

    // A catalog with n entries, connected, as the program holds it after start-up.
    void openCatalog(int entries = 3)
    {
        m_catalog = folder(QStringLiteral("home")) + QStringLiteral("/movies.mdb");
        // A catalog left by an earlier data row may be write-protected. Its owner read/write bits
        // are restored before it is removed and created again.
        QFile::setPermissions(m_catalog, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(m_catalog);
        // Creates a file with the default schema; the loop below then fills haupt.
        CatalogSchema::createDefaultCatalogFile(m_catalog);
        m_store = std::make_unique<CatalogStore>();
        m_store->database().setPath(m_catalog);
        m_store->database().connect();
        // Every row goes in under one transaction, committed after the loop. Each row carries a
        // 3000-character description, so the file grows with the entry count; the compaction tests
        // depend on that.
        Transaction t(m_store->database());
        for (int n = 1; n <= entries; ++n)
            test::insertRow(m_store->database(), QStringLiteral("haupt"),
                            {{QStringLiteral("nummer"), n},
                             {QStringLiteral("titel"), QStringLiteral("Film %1").arg(n)},
                             {QStringLiteral("beschreibung"), QString(3000, QLatin1Char('b'))}});
        t.commit();
        // The list query is opened last. The tests check that commands leave it open on the
        // catalog in use.
        m_store->haupt().open();
    }

    // Collects the titel column through the haupt query, ordered by nummer; callers use its size
    // as the entry count.
    QStringList titles()
    {
        QStringList out;
        BorrowedQuery q(m_store->haupt(), {QStringLiteral("select *from haupt order by nummer")});
        for (; !q->atEnd(); q->next())
            out << q->text(QStringLiteral("titel"));
        return out;
    }

    // A failing QVERIFY returns only from this helper, and the calling test goes on.
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Returns the permission bits, including setuid, setgid and sticky, masked with 07777 so they
    // compare as plain octal modes; returns -1 if stat fails.
    static int modeOf(const QString& path)
    {
        struct stat st
        {
        };
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return -1;
        return int(st.st_mode & 07777);
    }

  private slots:
    // QTest runs this after every test function and data row, so the store's connection is dropped
    // before the next openCatalog.
    void cleanup() { m_store.reset(); }

    // --- create ---

    void newCatalogPath_data()
    {
        // .mdb is appended only when the file name has no extension. A dot in a folder name does
        // not count, and another extension is kept.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no extension") << "/daten/Neu"
                                      << "/daten/Neu.mdb";
        QTest::newRow("with .mdb") << "/daten/Neu.mdb"
                                   << "/daten/Neu.mdb";
        QTest::newRow("another extension is kept") << "/daten/Neu.db"
                                                   << "/daten/Neu.db";
        QTest::newRow("a dot in the folder only") << "/daten.alt/Neu"
                                                  << "/daten.alt/Neu.mdb";
    }
    void newCatalogPath()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        QCOMPARE(L::withCatalogExtension(chosen), expected);
    }

    void createWithoutExtension()
    {
        openCatalog();
        const QString chosen = folder(QStringLiteral("neu")) + QStringLiteral("/Sammlung");
        // The chosen path differs from the open catalog, so the plan is Create with the extension
        // added.
        const L::CreatePlan plan = L::planCreate(chosen, m_catalog);
        QCOMPARE(plan.next, L::CreatePlan::Next::Create);
        QCOMPARE(plan.path, chosen + QStringLiteral(".mdb"));

        const L::CreateOutcome out = L::createCatalog(*m_store, plan.path);
        QVERIFY(out.created);
        QCOMPARE(out.message.kind, Kind::Information);
        QCOMPARE(out.message.text,
                 QStringLiteral("Die Datenbank Sammlung.mdb wurde erfolgreich erstellt."));
        // The new file is left write-protected, like any catalog that is not in use.
        QVERIFY(isWriteProtected(plan.path));
        // still working in the user's catalog, the list query still open
        QCOMPARE(m_store->database().path(), m_catalog);
        QVERIFY(m_store->database().isConnected());
        QVERIFY(m_store->haupt().isOpen());
        QCOMPARE(titles().size(), 3);

        // A separate CatalogDatabase inspects the new file, so the store's own connection is not
        // touched.
        CatalogDatabase created;
        created.setPath(plan.path);
        created.connect();
        QCOMPARE(created.tableNames(),
                 (QStringList{u"haupt"_s, u"sprachen"_s, u"untertitel"_s, u"favoriten"_s, u"prg"_s,
                              u"verleih"_s, u"wunschliste"_s}));
        // The default prg table holds one row of window values; test::queryRows renders each
        // column as name=type:value.
        QCOMPARE(test::queryRows(created.handle(),
                                 QStringLiteral("select xpos, ypos, width, height from prg")),
                 QStringList{u"XPos=int:15|YPos=int:48|Width=int:992|Height=int:643"_s});
        // The new catalog's sprachen table must not have a kanaele column.
        for (const auto& c : created.columns(QStringLiteral("sprachen")))
            QVERIFY(c.name != QLatin1String("kanaele"));
    }

    void createOverTheOpenCatalog_data()
    {
        // Four ways of naming the file that is already open. planCreate must see each of them as
        // the same file, so a plain string comparison is not enough.
        QTest::addColumn<QString>("how");
        QTest::newRow("the same path") << "same";
        QTest::newRow("the same path without extension") << "noext";
        QTest::newRow("the same file through another path") << "dotdot";
        QTest::newRow("the same file through a link") << "link";
    }
    void createOverTheOpenCatalog()
    {
        QFETCH(QString, how);
        openCatalog();
        QString chosen = m_catalog;
        // Removes ".mdb", so ".../home/movies.mdb" becomes ".../home/movies"; planCreate has to
        // add the extension back before comparing.
        if (how == u"noext")
            chosen.chop(4);
        else if (how == u"dotdot")
            chosen = QFileInfo(m_catalog).path() + QStringLiteral("/../home/./movies.mdb");
        else if (how == u"link") {
            chosen = folder(QStringLiteral("other")) + QStringLiteral("/link.mdb");
            // QFile::link makes a symbolic link on Unix, so the chosen path differs from the
            // catalog only after the link is resolved.
            QVERIFY(QFile::link(m_catalog, chosen));
        }
        const QByteArray before = test::fileBytes(m_catalog);
        const L::CreatePlan plan = L::planCreate(chosen, m_catalog);
        QCOMPARE(plan.next, L::CreatePlan::Next::Refused);
        QCOMPARE(plan.message.kind, Kind::Information);
        QCOMPARE(
            plan.message.text,
            QStringLiteral("Die aktuelle Datenbank kann nicht überschrieben werden. Bitte wählen "
                           "Sie ein anderes Ausgabeziel."));
        // the command refuses on its own too
        const L::CreateOutcome out = L::createCatalog(*m_store, plan.path);
        QVERIFY(!out.created);
        QCOMPARE(out.message.text, plan.message.text);
        // The open catalog's bytes and entries are unchanged.
        QCOMPARE(test::fileBytes(m_catalog), before);
        QCOMPARE(titles().size(), 3);
    }

    // Between runs a catalog carries no write bits; opening gives back exactly those it had.
    void writeBitsComeBackAsTheyWere_data()
    {
        // Modes set before protecting. 0464 checks a file whose group has write access but whose
        // owner does not.
        QTest::addColumn<int>("mode");
        QTest::newRow("owner only") << 0644;
        QTest::newRow("shared with the group") << 0664;
        QTest::newRow("writable for all") << 0666;
        QTest::newRow("group but not owner") << 0464;
    }
    void writeBitsComeBackAsTheyWere()
    {
        QFETCH(int, mode);
        const QString path = folder(QStringLiteral("bits")) + QStringLiteral("/geteilt.mdb");
        QFile::remove(path);
        test::buildCatalog(path, test::oldLayoutStatements(test::OldLayout::First));
        const QByteArray name = QFile::encodeName(path);
        QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
        setCatalogWritable(path, false);
        QVERIFY(isWriteProtected(path));
        // Protecting clears write bits only: 0664 & 0555 = 0444, and 0464 & 0555 = 0444.
        QCOMPARE(modeOf(path), mode & 0555);
        // A second protect must not replace the remembered bits with the already-protected ones;
        // otherwise the restore below would give 0444 | 0200 instead of the original mode.
        setCatalogWritable(path, false); // twice protected still remembers the first bits
        setCatalogWritable(path, true);
        // The restore returns the original bits plus owner write: 0644 stays 0644, and 0464 | 0200
        // = 0664.
        QCOMPARE(modeOf(path), mode | 0200); // the owner can always write an opened catalog
        setCatalogWritable(path, true);
        // Making an already writable catalog writable again changes nothing.
        QCOMPARE(modeOf(path), mode | 0200);
    }

    void createOverAnExistingFile()
    {
        openCatalog();
        const QString path = folder(QStringLiteral("neu")) + QStringLiteral("/alt.mdb");
        // an earlier catalog, write-protected as every catalog is while closed
        test::buildCatalog(path, test::oldLayoutStatements(test::OldLayout::First));
        setCatalogWritable(path, false);
        const L::CreatePlan plan = L::planCreate(path, m_catalog);
        // An existing file that is not the open catalog leads to a question. The question text is
        // a constant in L::Text, not part of the plan's message.
        QCOMPARE(plan.next, L::CreatePlan::Next::AskOverwrite);
        QCOMPARE(
            L::Text::overwriteQuestion,
            QStringLiteral("Eine Datei mit dem gewünschten Namen existiert bereits. Soll diese "
                           "überschrieben werden?"));

        // createCatalog replaces the file even though it is write-protected.
        QVERIFY(L::createCatalog(*m_store, path).created);
        CatalogDatabase created;
        created.setPath(path);
        created.connect();
        // The test expects a freshly created haupt to have 35 columns, which tells it apart from
        // the old layout.
        QCOMPARE(created.columns(QStringLiteral("haupt")).size(),
                 35); // a new catalog, not the old one
        QVERIFY(isWriteProtected(path));
    }

    void createWhereNoFileCanBe()
    {
        openCatalog();
        // Intermediate folders are not created, so creation must fail.
        const QString path = m_dir.filePath(QStringLiteral("no/such/folder/neu.mdb"));
        const L::CreateOutcome out = L::createCatalog(*m_store, path);
        QVERIFY(!out.created);
        QCOMPARE(out.message.kind, Kind::Error);
        QCOMPARE(out.message.text,
                 QStringLiteral(
                     "Ein Fehler ist aufgetreten. Die Datenbank konnte nicht erstellt werden."));
        QVERIFY(!QFileInfo::exists(path));
        // A failed creation leaves the store connected to its catalog.
        QVERIFY(m_store->database().isConnected());
    }

    // --- switch ---

    void switchToATextFile()
    {
        openCatalog();
        const QString fake = folder(QStringLiteral("other")) + QStringLiteral("/liste.mdb");
        // The file has the catalog extension but holds semicolon-separated text.
        writeFile(fake, "Titel;Regie\r\nMatrix;Wachowski\r\n");
        // Read-only permissions are set and remembered, to check that the failed switch does not
        // change them.
        QFile::setPermissions(fake, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        const QFileDevice::Permissions fakePermissions = QFile::permissions(fake);
        // Reopens the list query with a descending title order, given as two SQL parts, so the
        // check after the failed switch shows that the order survived.
        m_store->haupt().setSql(
            {QStringLiteral("select *from haupt "), QStringLiteral("order by titel DESC")});
        m_store->haupt().open();

        const L::SwitchOutcome out = L::switchCatalog(*m_store, fake);
        QCOMPARE(out.result, L::SwitchOutcome::Result::UnknownFormat);
        QCOMPARE(out.message.kind, Kind::Error);
        QCOMPARE(out.message.text,
                 QStringLiteral(
                     "Das Dateiformat ist unbekannt. Die Datei kann nicht importiert werden."));
        QCOMPARE(m_store->database().path(), m_catalog);
        QVERIFY(m_store->database().isConnected());
        // After the refused switch, the catalog still in use is writable.
        QVERIFY(!isWriteProtected(m_catalog));
        // the list query is open again, with its order
        QVERIFY(m_store->haupt().isOpen());
        // In descending order of Film 1 to Film 3, the reopened query stands on Film 3.
        QCOMPARE(m_store->haupt().text(QStringLiteral("titel")), QStringLiteral("Film 3"));
        QCOMPARE(test::fileBytes(fake), QByteArray("Titel;Regie\r\nMatrix;Wachowski\r\n"));
        QCOMPARE(QFile::permissions(fake), fakePermissions);
    }

    void switchToANewlyCreatedCatalog()
    {
        openCatalog();
        const QString path = folder(QStringLiteral("neu")) + QStringLiteral("/neu.mdb");
        // createCatalog leaves the new file write-protected. Switching must make it writable and
        // protect the previous catalog.
        QVERIFY(L::createCatalog(*m_store, path).created);

        const L::SwitchOutcome out = L::switchCatalog(*m_store, path);
        QCOMPARE(out.result, L::SwitchOutcome::Result::Switched);
        QCOMPARE(out.previousPath, m_catalog);
        QCOMPARE(m_store->database().path(), path);
        QVERIFY(!isWriteProtected(path));
        QVERIFY(isWriteProtected(m_catalog));
        // On a freshly created catalog the test expects the upgrade to run 1 + 2 + 39 statements
        // and to add a genres table with 39 rows.
        QCOMPARE(out.upgrade.statements.size(), 1 + 2 + 39);
        QVERIFY(m_store->database().hasTable(QStringLiteral("genres")));
        QCOMPARE(test::queryRows(m_store->database().handle(),
                                 QStringLiteral("select count(*) from genres")),
                 QStringList{u"count(*)=int:39"_s});
        QCOMPARE(test::queryRows(
                     m_store->database().handle(),
                     QStringLiteral("select xpos, ypos, width, height, fullscreen from prg")),
                 QStringList{
                     u"XPos=int:15|YPos=int:48|Width=int:992|Height=int:643|FullScreen=int:0"_s});
        // The new catalog has no entries yet.
        QCOMPARE(titles(), QStringList());
        // the list query itself is kept, for the caller to fill the list with
        QCOMPARE(m_store->haupt().sql().value(1), QStringLiteral("order by titel"));
    }

    void switchToAnOldCatalogUpgradesIt()
    {
        openCatalog();
        const QString path = folder(QStringLiteral("alt")) + QStringLiteral("/alt.mdb");
        test::buildCatalog(path, test::oldLayoutStatements(test::OldLayout::First));
        {
            CatalogDatabase db;
            db.setPath(path);
            db.connect();
            test::insertRow(db, QStringLiteral("haupt"),
                            {{QStringLiteral("nummer"), 4},
                             {QStringLiteral("titel"), QStringLiteral("Alt")},
                             {QStringLiteral("dvdtyp"), QStringLiteral("1")}});
        }
        setCatalogWritable(path, false);
        const L::SwitchOutcome out = L::switchCatalog(*m_store, path);
        QCOMPARE(out.result, L::SwitchOutcome::Result::Switched);
        // One entry is converted; the query below shows its converted dvdtyp, visiblenr and
        // verliehen values.
        QCOMPARE(out.upgrade.convertedEntries, 1);
        QCOMPARE(test::queryRows(m_store->database().handle(),
                                 QStringLiteral("select dvdtyp, visiblenr, verliehen from haupt")),
                 QStringList{u"dvdtyp=text:DVD-9|visiblenr=int:4|verliehen=text:Nein"_s});
    }

    // A failed upgrade sends the program back to the catalog whose entries the list shows,
    // and leaves the chosen file as it was.
    void switchWithAFailingUpgrade_data()
    {
        QTest::addColumn<bool>("foreign");
        QTest::newRow("a database of another program") << true;
        QTest::newRow("an old catalog whose upgrade fails part-way") << false;
    }
    void switchWithAFailingUpgrade()
    {
        QFETCH(bool, foreign);
        openCatalog();
        const QString path = folder(QStringLiteral("alt")) + QStringLiteral("/alt.mdb");
        // The foreign file is built from a single statement that creates only a sprachen table.
        test::buildCatalog(path, foreign ? QStringList{QStringLiteral("CREATE TABLE sprachen")}
                                         : test::oldLayoutStatements(test::OldLayout::First));
        setCatalogWritable(path, false);
        const QStringList before = test::dumpCatalogFile(path);
        UpgradeHooks hooks;
        // The hook throws when step 12 begins; the test expects a StoreError for both rows.
        hooks.beforeStep = [](int step) {
            if (step == 12)
                throw StoreError(QStringLiteral("eingeschleuster Fehler"));
        };
        // The exception reaches the caller, but the store must already be back on the previous
        // catalog with its list query open.
        QVERIFY_THROWS_EXCEPTION(StoreError, L::switchCatalog(*m_store, path, hooks));
        QCOMPARE(m_store->database().path(), m_catalog);
        QVERIFY(m_store->database().isConnected());
        QVERIFY(m_store->haupt().isOpen());
        QCOMPARE(titles().size(), 3);
        QVERIFY(isWriteProtected(path));
        // The chosen file's dump is unchanged and it is still protected, so no partial upgrade
        // stays in it.
        QCOMPARE(test::dumpCatalogFile(path), before);
    }

    void switchToAMissingFile()
    {
        openCatalog();
        const L::SwitchOutcome out =
            L::switchCatalog(*m_store, m_dir.filePath(QStringLiteral("weg.mdb")));
        QCOMPARE(out.result, L::SwitchOutcome::Result::NotFound);
        // A missing file gives Kind::None, meaning there is no message to show.
        QCOMPARE(out.message.kind, Kind::None);
        QCOMPARE(m_store->database().path(), m_catalog);
        QVERIFY(m_store->haupt().isOpen());
    }

    // --- backup ---

    void backupIntoTheCatalogsOwnFolder_data()
    {
        // Ways of naming the open catalog's own folder; backupCatalog must recognise each one.
        QTest::addColumn<QString>("how");
        QTest::newRow("the same folder") << "same";
        QTest::newRow("with a separator at the end") << "slash";
        QTest::newRow("written another way") << "dot";
        QTest::newRow("through a link") << "link";
    }
    void backupIntoTheCatalogsOwnFolder()
    {
        QFETCH(QString, how);
        openCatalog();
        QString chosen = QFileInfo(m_catalog).absolutePath();
        if (how == u"slash")
            chosen += QLatin1Char('/');
        else if (how == u"dot")
            chosen += QStringLiteral("/.");
        else if (how == u"link") {
            // The link is placed directly in the temporary root, outside the catalog's folder, and
            // is named after the data tag.
            const QString link = m_dir.filePath(
                QStringLiteral("homelink-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
            QVERIFY(QFile::link(chosen, link));
            chosen = link;
        }
        const QByteArray before = test::fileBytes(m_catalog);
        // backupCatalog works on the catalog path and the target folder, not on the store.
        const L::BackupOutcome out = L::backupCatalog(m_catalog, chosen);
        QCOMPARE(out.result, L::BackupOutcome::Result::OwnFolder);
        QCOMPARE(out.message.kind, Kind::Error);
        QCOMPARE(
            out.message.text,
            QStringLiteral("Die Datenbank kann nicht in den gewählten Ordner kopiert werden, da "
                           "dieser die aktuell verwendete MOVIES.MDB enthält."));
        QCOMPARE(test::fileBytes(m_catalog), before);
    }

    void backupTwiceIntoAnotherFolder()
    {
        openCatalog();
        const QString target = folder(QStringLiteral("sicherung"));
        const L::BackupOutcome out = L::backupCatalog(m_catalog, target);
        QCOMPARE(out.result, L::BackupOutcome::Result::Done);
        QCOMPARE(out.message.kind, Kind::Information);
        QCOMPARE(out.message.text, QStringLiteral("Der Vorgang wurde erfolgreich abgeschlossen."));
        // The copy keeps the catalog's file name inside the chosen folder.
        QCOMPARE(out.target, target + QStringLiteral("/movies.mdb"));
        QCOMPARE(test::fileBytes(out.target), test::fileBytes(m_catalog));
        QVERIFY(isWriteProtected(out.target));
        QVERIFY(m_store->database().isConnected());
        QVERIFY(m_store->haupt().isOpen());
        // the copy is a catalog of its own
        QCOMPARE(test::dumpCatalogFile(out.target), test::dumpCatalogFile(m_catalog));

        // An extra row makes the open catalog differ from the copy. A second backup into the same
        // folder then throws and leaves the first copy's bytes as they were.
        test::insertRow(m_store->database(), QStringLiteral("haupt"),
                        {{QStringLiteral("nummer"), 9}});
        const QByteArray first = test::fileBytes(out.target);
        QVERIFY_THROWS_EXCEPTION(StoreError, L::backupCatalog(m_catalog, target));
        QCOMPARE(test::fileBytes(out.target), first);
        // The row went into the open catalog, which now has 4 entries.
        QCOMPARE(titles().size(), 4);
    }

    void backupNeedsFreeSpace_data()
    {
        // The result is stored as an int and compared with int(out.result).
        QTest::addColumn<qint64>("spare"); // free bytes beyond the catalog's size
        QTest::addColumn<bool>("unknown");
        QTest::addColumn<int>("result");
        // spare -1 reports one byte less than the catalog's size and gives NoSpace; 0 reports
        // exactly its size and gives Done. An unknown size (-1 from the callback) also gives
        // NoSpace.
        QTest::newRow("one byte too little")
            << qint64(-1) << false << int(L::BackupOutcome::Result::NoSpace);
        QTest::newRow("exactly enough")
            << qint64(0) << false << int(L::BackupOutcome::Result::Done);
        QTest::newRow("free space unknown")
            << qint64(0) << true << int(L::BackupOutcome::Result::NoSpace);
    }
    void backupNeedsFreeSpace()
    {
        QFETCH(qint64, spare);
        QFETCH(bool, unknown);
        QFETCH(int, result);
        openCatalog();
        // Each data row gets its own folder, named by its tag, so a copy made by one row does not
        // affect another.
        const QString target = folder(QString::fromLatin1(QTest::currentDataTag()));
        L::BackupOptions options;
        QString asked;
        options.freeSpace = [&](const QString& f) {
            asked = f;
            return unknown ? qint64(-1) : QFileInfo(m_catalog).size() + spare;
        };
        const L::BackupOutcome out = L::backupCatalog(m_catalog, target, options);
        QCOMPARE(int(out.result), result);
        // The free-space callback is asked with the target folder plus a trailing separator.
        QCOMPARE(asked, target + QLatin1Char('/'));
        if (out.result == L::BackupOutcome::Result::NoSpace) {
            QCOMPARE(out.message.text,
                     QStringLiteral(
                         "Das Ziellaufwerk bietet nicht genug freien Speicher für die Operation."));
            // When there is not enough space, no file is written under the target name.
            QVERIFY(!QFileInfo::exists(out.target));
        }
    }

    void aBackupThatDoesNotReadBackIsAnError()
    {
        openCatalog();
        L::BackupOptions options;
        // The hook receives the written copy's path and overwrites the byte at offset 5000, so the
        // copy no longer matches the catalog when it is read back.
        options.afterWrite = [](const QString& target) {
            QFile f(target);
            // A failing QVERIFY here returns only from the lambda.
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(5000);
            f.write("X");
        };
        const L::BackupOutcome out =
            L::backupCatalog(m_catalog, folder(QStringLiteral("sicherung")), options);
        QCOMPARE(out.result, L::BackupOutcome::Result::CopyError);
        QCOMPARE(out.message.kind, Kind::Error);
        QCOMPARE(out.message.text,
                 QStringLiteral("Während des Kopiervorganges ist ein Fehler aufgetreten."));
        // a spoiled copy never takes the backup's name, nor stays behind under its own
        QVERIFY(!QFileInfo::exists(out.target));
        // Neither the target name nor the name with ".part" remains after a failed check.
        QVERIFY(!QFileInfo::exists(out.target + QStringLiteral(".part")));
    }

    void copyGoesInBlocksAndStopsAtAShortWrite()
    {
        // 25001 bytes of a varying pattern (i * 7 truncated to char), so a shifted or dropped
        // block would show up in the comparison.
        QByteArray bytes(25001, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        QBuffer source(&bytes);
        source.open(QIODevice::ReadOnly);
        ShortWriter whole(1 << 30);
        // copyBlocks writes at most 10000 bytes per call: 25001 = 10000 + 10000 + 5001.
        QVERIFY(L::copyBlocks(source, whole));
        QCOMPARE(whole.data, bytes);
        QCOMPARE(whole.blocks, (QList<qint64>{10000, 10000, 5001}));

        source.seek(0);
        // With a limit of 6000, the first 10000-byte block comes back short. copyBlocks then
        // returns false without retrying or writing more blocks.
        ShortWriter partial(6000);
        QVERIFY(!L::copyBlocks(source, partial));
        QCOMPARE(partial.blocks.size(), 1); // stops at the first short block
    }

    // --- compact ---

    void compactMessages_data()
    {
        // compactMessage turns the file sizes before and after compaction into the report text.
        QTest::addColumn<qint64>("before");
        QTest::addColumn<qint64>("after");
        QTest::addColumn<QString>("text");
        const QString none =
            QStringLiteral("Die Datenbank wurde bereinigt. Allerdings konnte dadurch "
                           "kein zusätzlicher Speicherplatz gewonnen werden.");
        QTest::newRow("500 bytes gained") << qint64(10500) << qint64(10000)
                                          << "Die Datenbank wurde bereinigt. 500 Bytes "
                                             "Speicherplatz konnten dadurch gewonnen werden.";
        // Sizes of 1024 bytes and more are shown as whole KByte, truncated: 5000 / 1024 = 4.
        QTest::newRow("5000 bytes gained count 4 KByte")
            << qint64(15000) << qint64(10000)
            << "Die Datenbank wurde bereinigt. 4 KByte Speicherplatz konnten dadurch gewonnen "
               "werden.";
        // 2047 - 1024 = 1023, still below the KByte threshold.
        QTest::newRow("1023 bytes are still Bytes")
            << qint64(2047) << qint64(1024)
            << "Die Datenbank wurde bereinigt. 1023 Bytes Speicherplatz konnten dadurch gewonnen "
               "werden.";
        // 2048 - 1024 = 1024, which is exactly 1 KByte.
        QTest::newRow("1024 bytes are 1 KByte") << qint64(2048) << qint64(1024)
                                                << "Die Datenbank wurde bereinigt. 1 KByte "
                                                   "Speicherplatz konnten dadurch gewonnen werden.";
        // 6 GiB - 1024 bytes = 6442449920 bytes, and / 1024 = 6291455. The row checks that the
        // gain is computed in 64 bits.
        QTest::newRow("beyond 32 bits") << qint64(6) * 1024 * 1024 * 1024 << qint64(1024)
                                        << "Die Datenbank wurde bereinigt. 6291455 KByte "
                                           "Speicherplatz konnten dadurch gewonnen werden.";
        // No gain and a larger file both give the same no-gain text.
        QTest::newRow("same size") << qint64(8192) << qint64(8192) << none;
        QTest::newRow("grew") << qint64(8192) << qint64(12288) << none;
    }
    void compactMessages()
    {
        QFETCH(qint64, before);
        QFETCH(qint64, after);
        QFETCH(QString, text);
        const L::Message m = L::compactMessage(before, after);
        QCOMPARE(m.kind, Kind::Information);
        QCOMPARE(m.text, text);
    }

    void compactGainsAndThenGainsNothing()
    {
        // 200 entries with long descriptions, then 190 of them deleted, leave free space inside
        // the file for compaction to reclaim.
        openCatalog(200);
        m_store->database().execute(QStringLiteral("delete from haupt where nummer > 10"));
        // The content dump is taken before compaction, to show that compaction keeps every row.
        const QStringList content = test::dumpCatalog(m_store->database().handle());

        const L::CompactOutcome first = L::compactCatalog(*m_store);
        QCOMPARE(first.result, L::CompactOutcome::Result::Gained);
        QVERIFY(first.after < first.before);
        QCOMPARE(first.message.text, L::compactMessage(first.before, first.after).text);
        // The reported after size matches the file on disk.
        QCOMPARE(first.after, QFileInfo(m_catalog).size());
        QVERIFY(m_store->database().isConnected());
        QVERIFY(!isWriteProtected(m_catalog));
        QCOMPARE(test::dumpCatalog(m_store->database().handle()), content);
        // No temporary file is left beside the catalog.
        QCOMPARE(QDir(QFileInfo(m_catalog).path()).entryList(QDir::Files),
                 QStringList{u"movies.mdb"_s});

        // Compacting an already compacted catalog gains nothing.
        const L::CompactOutcome second = L::compactCatalog(*m_store);
        QCOMPARE(second.result, L::CompactOutcome::Result::NoGain);
        QCOMPARE(second.message.text,
                 QStringLiteral("Die Datenbank wurde bereinigt. Allerdings konnte dadurch kein "
                                "zusätzlicher Speicherplatz gewonnen werden."));
        QCOMPARE(titles().size(), 10);
    }

    // A catalog that cannot be compacted (here: a damaged page the engine cannot read)
    // stays as it was, connected.
    void aFailedCompactionKeepsTheCatalog()
    {
        openCatalog(200);
        // The connection is closed before the file is damaged, and opened again afterwards.
        m_store->database().disconnect();
        {
            QFile f(m_catalog);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 pages = f.size() / 4096;
            // Treats the file as 4096-byte pages and overwrites every third page from the middle
            // on; with 100 pages these are 50, 53, ..., 98.
            for (qint64 p = pages / 2; p < pages; p += 3) {
                f.seek(p * 4096);
                f.write(QByteArray(4096, '\xA5'));
            }
        }
        m_store->database().connect();
        // Snapshot of the damaged file, to show that a failed compaction writes nothing back.
        const QByteArray before = test::fileBytes(m_catalog);

        const L::CompactOutcome out = L::compactCatalog(*m_store);
        QCOMPARE(out.result, L::CompactOutcome::Result::Failed);
        QCOMPARE(out.message.kind, Kind::Error);
        QCOMPARE(out.message.text,
                 QStringLiteral("Beim Bereinigen der Datenbank ist ein Fehler aufgetreten."));
        // The outcome carries the error detail apart from the fixed message.
        QVERIFY(!out.error.isEmpty());
        QCOMPARE(test::fileBytes(m_catalog), before);
        QVERIFY(m_store->database().isConnected());
        // No temporary file is left beside the catalog.
        QCOMPARE(QDir(QFileInfo(m_catalog).path()).entryList(QDir::Files),
                 QStringList{u"movies.mdb"_s});
    }

    // --- upgrade command ---

    void upgradeCommandAlwaysReports()
    {
        openCatalog();
        // Even a catalog already in the current format gets an Information message.
        const L::Message m = L::upgradeCatalog(*m_store);
        QCOMPARE(m.kind, Kind::Information);
        QCOMPARE(m.text,
                 QStringLiteral("Die Aktualisierung wurde durchgeführt. Das Datenbankformat "
                                "entspricht der aktuellsten Version."));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestCatalogLifecycle)
#include "tst_cataloglifecycle.moc"
