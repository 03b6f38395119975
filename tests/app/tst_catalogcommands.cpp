/*
 * Drives the main window's catalog menu commands through a scripted test environment: switch,
 * create, back up, compact and upgrade. For each command it checks the boxes shown, the choosers'
 * titles and start folders, the catalog left open, the stored setting and what the list and panels
 * show. Each test starts a fresh environment, a catalog holding one entry "Alt" and a shown main
 * window. Chooser answers are queued before a command is triggered and are taken in order when it
 * asks, and every box is recorded instead of waiting for the user. Cleanup destroys the window
 * before the environment it was started on.
 */
#include "app/InfoPanelWidget.h"
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/Program.h"
#include "common/Settings.h"
#include "entry/AddDialog.h"
#include "entry/EntryForm.h"
#include "store/CatalogLifecycle.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"
#include "support/SpecialFiles.h"
#include "ui/TaskPanel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace korvel;
namespace L = store::CatalogLifecycle;

// The catalog commands of the main window: what the user is asked and told, and what the
// window shows afterwards.
class TestCatalogCommands : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<app::MainWindow> m_main;
    QString m_catalog;
    // A scratch folder apart from the catalog's own, for the files and catalogs the commands are
    // pointed at; as a member it outlives each single test function.
    QTemporaryDir m_other;

  private slots:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        // Clears what earlier runs stored, so the start does not depend on them.
        m_env->clearSettings();
        m_catalog = m_env->makeCatalog();
        test::TestEnvironment::addEntry(
            m_catalog, {{u"nummer"_s, 1}, {u"visiblenr"_s, 1}, {u"titel"_s, u"Alt"_s}});
        m_main = app::startMainWindow(m_env->context, {});
        m_main->show();
        // A known place that the switch test later sees replaced by the catalog's window place.
        m_main->move(200, 100);
    }
    void cleanup()
    {
        m_main.reset();
        m_env.reset();
    }

    void switchToATextFileKeepsTheOldCatalog()
    {
        // The .mdb suffix alone does not make a catalog: the content is plain text, so the switch
        // must refuse it.
        const QString text = m_other.filePath(QStringLiteral("notes.mdb"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("nur Text\n");
        f.close();
        // The scripted file chooser hands out this answer when the command opens it.
        m_env->files.answers.enqueue(text);
        test::trigger(*m_main, QStringLiteral("Datenbankwechseln1"));
        QCOMPARE(m_env->files.titles.last(), QStringLiteral("Datenbank suchen"));
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Error);
        QCOMPARE(m_env->boxes.shown[0].text, L::Text::unknownFormat);
        QCOMPARE(m_main->store().database().path(), m_catalog);
        QVERIFY(m_main->store().database().isConnected());
        QCOMPARE(test::movieModel(*m_main)->rowCount(), 1);
        // The stored catalog path is only changed by a switch that succeeded.
        QCOMPARE(m_env->settings().text(korvel::Settings::Database), m_catalog);
    }

    void createThenSwitchToTheNewCatalog()
    {
        // The answer has no suffix; the command adds ".mdb", as the next lines expect.
        const QString chosen = m_other.filePath(QStringLiteral("neu"));
        m_env->files.answers.enqueue(chosen);
        test::trigger(*m_main, QStringLiteral("LeereDatenbankerstellen1"));
        const QString created = chosen + QStringLiteral(".mdb");
        QVERIFY(QFile::exists(created));
        QVERIFY(!QFileInfo(created).permission(QFileDevice::WriteOwner));
        QCOMPARE(m_env->boxes.shown.last().text,
                 QStringLiteral("Die Datenbank neu.mdb wurde erfolgreich erstellt."));
        QCOMPARE(m_main->store().database().path(), m_catalog); // not opened

        // A sort order other than the default, set before the switch, which must survive it.
        app::ListQuery::Value sorted = test::movieModel(*m_main)->query();
        sorted.order = QStringLiteral("order by genre DESC, titel DESC");
        test::movieModel(*m_main)->setQuery(sorted);
        m_env->files.answers.enqueue(created);
        test::trigger(*m_main, QStringLiteral("Datenbankwechseln1"));
        QCOMPARE(m_main->store().database().path(), created);
        QCOMPARE(test::statusText(*m_main, test::StatusPanel::Connection),
                 QStringLiteral("Verbunden mit ") + created);
        QCOMPARE(m_env->settings().text(korvel::Settings::Database), created);
        QCOMPARE(test::movieModel(*m_main)->rowCount(), 0);
        QCOMPARE(test::statusText(*m_main, test::StatusPanel::EntryCount),
                 QStringLiteral("Datenbank: 0 Filme vorhanden"));
        QVERIFY(m_main->store().database().hasTable(QStringLiteral("genres")));
        QCOMPARE(test::movieModel(*m_main)->query().order,
                 QStringLiteral("order by genre DESC, titel DESC"));
        // The window's place after the switch: (15, 48) with size 992 x 643, not the (200, 100)
        // set in init.
        QCOMPARE(m_main->pos(), QPoint(15, 48));
        QCOMPARE(m_main->size(), QSize(992, 643));
        QVERIFY(!QFileInfo(m_catalog).permission(QFileDevice::WriteOwner)); // the file left
    }

    // The file and folder choosers of the catalog commands open in the open catalog's folder,
    // whichever folder another chooser of the program was left in.
    void choosersStartInTheCatalogsFolder_data()
    {
        // Each row pairs a menu entry's object name with the title its chooser is expected to
        // show; the backup command asks for a folder, the other two for a file.
        QTest::addColumn<QString>("menuEntry");
        QTest::addColumn<QString>("title");
        QTest::newRow("create") << "LeereDatenbankerstellen1"
                                << "Leere Datenbank erstellen";
        QTest::newRow("switch") << "Datenbankwechseln1"
                                << "Datenbank suchen";
        QTest::newRow("backup") << "Datenbanksichern1"
                                << "Ordner suchen";
    }
    void choosersStartInTheCatalogsFolder()
    {
        QFETCH(QString, menuEntry);
        QFETCH(QString, title);
        QAction* entry = test::child<QAction>(*m_main, menuEntry);
        // No answer is queued, so the chooser counts as cancelled and only its title and start
        // folder are recorded.
        entry->trigger(); // cancelled
        QCOMPARE(m_env->files.titles, QStringList{title});
        QCOMPARE(m_env->files.directories, QStringList{QFileInfo(m_catalog).absolutePath()});

        // after a switch, the folder of the catalog now open
        const QString other = m_env->makeCatalog(QStringLiteral("zweit.mdb"), m_other.path());
        m_env->files.answers.enqueue(other);
        test::trigger(*m_main, QStringLiteral("Datenbankwechseln1"));
        QCOMPARE(m_main->store().database().path(), other);
        entry->trigger();
        QCOMPARE(m_env->files.directories.last(), QFileInfo(other).absolutePath());
    }

    void createOverTheOpenCatalogIsRefused()
    {
        // The file's bytes before the refused create, to show that it was left untouched.
        const QByteArray before = [&] {
            QFile f(m_catalog);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        m_env->files.answers.enqueue(m_catalog);
        test::trigger(*m_main, QStringLiteral("LeereDatenbankerstellen1"));
        QCOMPARE(m_env->boxes.shown.last().text, L::Text::createRefused);
        QFile f(m_catalog);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void backupIntoTheOwnFolderIsRefused()
    {
        // The catalog's own folder as the backup target; the copy would take the catalog's file
        // name there.
        m_env->files.answers.enqueue(QFileInfo(m_catalog).absolutePath());
        test::trigger(*m_main, QStringLiteral("Datenbanksichern1"));
        QCOMPARE(m_env->files.titles.last(), QStringLiteral("Ordner suchen"));
        QCOMPARE(m_env->boxes.shown.last().kind, ui::MessageBoxes::Kind::Error);
        QCOMPARE(m_env->boxes.shown.last().text, L::Text::backupOwnFolder);

        m_env->files.answers.enqueue(m_other.path());
        test::trigger(*m_main, QStringLiteral("Datenbanksichern1"));
        QCOMPARE(m_env->boxes.shown.last().text, L::Text::backupDone);
        // The copy keeps the name movies.mdb in the chosen folder.
        QVERIFY(QFile::exists(QDir(m_other.path()).filePath(QStringLiteral("movies.mdb"))));
    }

    // The hourglass is gone before any of the commands' boxes comes up.
    void boxesComeWithoutTheHourglass()
    {
        m_env->files.answers.enqueue(QFileInfo(m_catalog).absolutePath()); // refused: own folder
        test::trigger(*m_main, QStringLiteral("Datenbanksichern1"));
        // Removed when the test ends, together with the backup copy made into it.
        QTemporaryDir backups;
        m_env->files.answers.enqueue(backups.path());
        test::trigger(*m_main, QStringLiteral("Datenbanksichern1"));
        test::trigger(*m_main, QStringLiteral("Datenbankaufrumen1"));
        test::trigger(*m_main, QStringLiteral("Datenbankaktualisieren1"));
        const QString text = m_other.filePath(QStringLiteral("notes.mdb"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("nur Text\n");
        f.close();
        m_env->files.answers.enqueue(text);
        test::trigger(*m_main, QStringLiteral("Datenbankwechseln1"));
        // Five boxes in all: the refused backup, the finished backup, compact, upgrade, and the
        // error for the text file.
        QCOMPARE(m_env->boxes.shown.size(), 5);
        for (const auto& box : m_env->boxes.shown)
            QVERIFY2(!box.underWaitCursor, qPrintable(box.text));
        // No override cursor may be left after the last command either.
        QVERIFY(!QApplication::overrideCursor());
    }

    // After a switch the window holds nothing of the old catalog: panel, lent set, numbers.
    void switchShowsOnlyTheNewCatalog()
    {
        const QString other = m_env->makeCatalog(QStringLiteral("andere.mdb"), m_other.path());
        // Key 1 again, as "Alt" has in the first catalog, but visible number 42 and lent to Eva,
        // so anything held from the old catalog by key would show here.
        test::TestEnvironment::addEntry(other, {{u"nummer"_s, 1},
                                                {u"visiblenr"_s, 42},
                                                {u"titel"_s, u"Neu"_s},
                                                {u"verliehen"_s, u"Ja"_s},
                                                {u"verliehen_an"_s, u"Eva"_s},
                                                {u"verliehen_datum"_s, u"01.12.2026"_s}});
        // Clicking column 1 of a row selects it and fills the info panel.
        const auto clickRow = [&](int row) {
            const QRect r =
                test::movieList(*m_main)->visualRect(test::movieModel(*m_main)->index(row, 1));
            QTest::mouseClick(test::movieList(*m_main)->viewport(), Qt::LeftButton, {}, r.center());
        };
        clickRow(0);
        QCOMPARE(test::infoPanel(*m_main)->heading()->text(), QStringLiteral("Infos zur DVD #1"));
        QVERIFY(!test::shownAsLent(*m_main, 1));

        m_env->files.answers.enqueue(other);
        test::trigger(*m_main, QStringLiteral("Datenbankwechseln1"));
        QCOMPARE(m_main->store().database().path(), other);
        // The heading without a number: nothing is selected after the switch.
        QCOMPARE(test::infoPanel(*m_main)->heading()->text(), QStringLiteral("Infos zur DVD"));
        QVERIFY(test::shownAsLent(*m_main, 1));
        QCOMPARE(test::storedNumbers(m_main->store()), QList<int>{42});
        clickRow(0); // the same key in the new catalog is another entry
        QCOMPARE(test::infoPanel(*m_main)->heading()->text(), QStringLiteral("Infos zur DVD #42"));
        QVERIFY(test::infoPanel(*m_main)->badge()->isVisible());
        test::trigger(*m_main, QStringLiteral("Neuhinzufgen1"));
        // proposed above 42 alone: the old catalog's number 1 is not held any more
        QCOMPARE(test::addDialog(*m_main)->form()->number()->text(), QStringLiteral("43"));
        test::addDialog(*m_main)->close();
    }

    // A catalog that cannot be written opens for reading, says so once, and closes quietly.
    void unwritableCatalogOpensForReading()
    {
        // The window from init goes first, so that this one opens the read-only catalog at start
        // through the opendb argument.
        m_main.reset();
        const QString folder = m_other.filePath(QStringLiteral("schreibgeschuetzt"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = m_env->makeCatalog(QStringLiteral("archiv.mdb"), folder);
        test::TestEnvironment::addEntry(
            path, {{u"nummer"_s, 1}, {u"visiblenr"_s, 1}, {u"titel"_s, u"Nur lesen"_s}});
        // Some machines cannot take write access away from the running user; the test then has
        // nothing to show.
        if (!testsupport::makeFolderReadOnly(folder))
            QSKIP("this machine cannot make a folder read-only for the running user");
        m_main = app::startMainWindow(m_env->context, {QStringLiteral("opendb=") + path});
        QVERIFY(m_main);
        m_main->show();
        // The warning may come only once the window is shown and events have run, so the count is
        // polled.
        QTRY_COMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Warning);
        QCOMPARE(
            m_env->boxes.shown[0].text,
            QStringLiteral("Die Datenbank \"") + QDir::toNativeSeparators(path) +
                QStringLiteral("\" kann nicht geändert werden, weil die Datei oder ihr Ordner "
                               "schreibgeschützt ist. Sie können Ihre Filme ansehen, aber keine "
                               "Änderungen speichern."));
        QCOMPARE(test::movieModel(*m_main)->rowCount(), 1);
        // the add dialog opens and closes without trying to store its place
        auto* add = test::child<ui::HoverLink>(*m_main, QStringLiteral("XPHoverLabel1"));
        QCOMPARE(add->text(), QStringLiteral("Neu hinzufügen"));
        add->click();
        QVERIFY(test::addDialog(*m_main)->isVisible());
        test::addDialog(*m_main)->close();
        QVERIFY(!test::addDialog(*m_main)->isVisible());
        // Opening and closing the add dialog added no box: the count is still the one warning.
        QCOMPARE(m_env->boxes.shown.size(), 1);
        m_main->close();
        QCOMPARE(m_env->boxes.shown.size(), 1); // closing writes nothing and says nothing
        m_main.reset();
#ifdef Q_OS_LINUX
        // When run as root, the folder is detached as a mount point before its owner permissions
        // are restored.
        if (geteuid() == 0)
            umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
#endif
        // Read, write and search for the owner again, so the scratch folder can be removed.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    }

    // Both commands act on the open catalog: compact keeps it connected, and upgrade keeps its one
    // entry in the list.
    void compactAndUpgradeTellTheUser()
    {
        test::trigger(*m_main, QStringLiteral("Datenbankaufrumen1"));
        QCOMPARE(m_env->boxes.shown.last().kind, ui::MessageBoxes::Kind::Information);
        QVERIFY(m_main->store().database().isConnected());
        test::trigger(*m_main, QStringLiteral("Datenbankaktualisieren1"));
        QCOMPARE(m_env->boxes.shown.last().text,
                 QStringLiteral("Die Aktualisierung wurde durchgeführt. Das Datenbankformat "
                                "entspricht der aktuellsten Version."));
        QCOMPARE(test::movieModel(*m_main)->rowCount(), 1);
    }
};

QTEST_MAIN(TestCatalogCommands)
#include "tst_catalogcommands.moc"
