/*
 * Exercises the main window's disc detection by pointing it at a mount table file the test writes
 * and replacing the change notification with a wake callback the test calls itself. A mount
 * appends a line to that table and calls the wake function; the main window then reads the table
 * and, for a qualifying disc, shows the disc-inserted dialog, whose answer may open the add dialog
 * filled from a disc folder built by the test's disc builder. Because that handling runs within
 * the mount call, as the checks right after each mount show, tests first queue timed answers
 * through whenDialogShows, then mount, then read the recorded proposals. Further tests cover
 * arrivals that must not be handled, the manual scan, damaged discs and the menu item that
 * switches detection.
 */
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/Program.h"
#include "common/Settings.h"
#include "disc/DiscFixture.h"
#include "disc/DiscInsertedDialog.h"
#include "entry/AddDialog.h"
#include "entry/EditDialog.h"
#include "entry/EntryForm.h"
#include "entry/LookupDialog.h"
#include "entry/TrackBox.h"
#include "import/ImportDialog.h"
#include "online/LookupService.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"
#include "ui/TaskPanel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QToolButton>
#include <functional>

using namespace Qt::StringLiterals;

using namespace korvel;

namespace {
// Two lines in the kernel's mountinfo format, the root ext4 mount and /proc, neither holding a
// disc; each test's mounts are appended after them.
const QByteArray baseTable =
    "1 0 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "22 1 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:5 - proc proc rw\n";
// The audio track rows the read-in yields for the builder's film disc, compared with the add
// dialog's track box.
const QList<QStringList> filmAudio{{u"Deutsch"_s, u"Dolby-AC3"_s, u"5.1"_s},
                                   {u"Englisch"_s, u"MPEG-1"_s, u"2.0"_s}};
} // namespace

// Disc detection on the main window, with mount tables written by the test: a disc mounted,
// the disc-inserted dialog, and the add dialog it fills.
class TestDiscDetection : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<test::TestEnvironment> m_env;
    // Temporary folder holding the drive folders and the mount table file; reset last in cleanup,
    // after the window that reads it.
    std::unique_ptr<QTemporaryDir> m_drives;
    std::unique_ptr<app::MainWindow> m_main;
    QString m_table;
    // The whole table text so far; each addMount appends to it and rewrites the file.
    QByteArray m_tableText;
    // Mount ids are handed out from 100 upward, so every added line has its own id.
    int m_nextId = 100;
    // The wake function the main window handed to the mount waker at start; calling it stands in
    // for the kernel's report.
    std::function<void()> m_wake;
    entry::AddDialog* m_add = nullptr;
    disc::DiscInsertedDialog* m_dialog = nullptr;
    // Filled by whenDialogShows before it runs its steps, so it shows which discs were handled and
    // in which order.
    QStringList m_proposed; // the titles the dialog proposed, one per showing

    // A drive folder holding the usual film disc; name: the disc's name in its text data.
    QString driveWithDisc(const QString& folder, const QByteArray& name = {})
    {
        const QString root = m_drives->filePath(folder);
        test::DiscBuilder disc = test::DiscBuilder::film(root);
        // Without a name the disc has no name in its text data, and the expected proposal is then
        // the folder name, as the volume label row of discArrivalFillsTheAddDialog shows.
        if (!name.isEmpty())
            disc.discInfo(test::namedDiscInfo(name));
        return root;
    }
    // A drive folder with only DATEN in it and no VIDEO_TS, the case detection must skip.
    QString emptyDrive(const QString& folder)
    {
        const QString root = m_drives->filePath(folder);
        QDir().mkpath(root + QStringLiteral("/DATEN"));
        return root;
    }
    // Appends one line and rewrites the whole file, so earlier mounts stay listed. Spaces in the
    // mount point are written as \040, the escape mountinfo uses; the first call, for example,
    // writes "100 1 11:0 / <mount point> ro,relatime - udf /dev/sr0 ro".
    void addMount(const QString& mountPoint, const QString& type,
                  const QString& source = QStringLiteral("/dev/sr0"))
    {
        const int id = m_nextId++;
        m_tableText +=
            QStringLiteral("%1 1 11:0 / %2 ro,relatime - %3 %4 ro\n")
                .arg(id)
                .arg(QString(mountPoint).replace(QLatin1Char(' '), QStringLiteral("\\040")), type,
                     source)
                .toUtf8();
        test::writeFile(m_table, m_tableText);
    }
    // The kernel's report of the change: the watcher reads the table again.
    void mount(const QString& mountPoint, const QString& type = QStringLiteral("udf"),
               const QString& source = QStringLiteral("/dev/sr0"))
    {
        addMount(mountPoint, type, source);
        // Calling the stored wake function synchronously lets the detection run within this call.
        m_wake();
    }
    // Answers the disc-inserted dialog when it shows (the proposed title is recorded);
    // gives up after a while when it does not show.
    void whenDialogShows(std::function<void()> steps, int attempts = 200)
    {
        // Each retry is a 1 ms timer on the main window, so pending retries are dropped when
        // cleanup destroys it; the timer also fires inside any modal loop running then, which is
        // how it answers the dialog while mount is still inside its handling.
        QTimer::singleShot(1, m_main.get(), [this, steps, attempts] {
            if (!m_dialog->isVisible()) {
                if (attempts > 0)
                    whenDialogShows(steps, attempts - 1);
                return;
            }
            // The proposal in Edit1 is recorded before the steps can change it.
            m_proposed << edit("Edit1")->text();
            steps();
            // Closes a dialog the steps left open, so a test cannot hang on it.
            if (m_dialog->isVisible())
                m_dialog->done(0);
        });
    }
    void click(const char* link)
    {
        test::child<ui::HoverLink>(*m_dialog, QString::fromLatin1(link))->click();
    }
    QLineEdit* edit(const char* name)
    {
        return test::child<QLineEdit>(*m_dialog, QString::fromLatin1(name));
    }
    void addWithoutLookup()
    {
        // CheckBox1 is unchecked first because, with it checked and a title given, the add
        // dialog's lookup opens, as movieDbNeedsATitle shows.
        test::child<QCheckBox>(*m_dialog, QStringLiteral("CheckBox1"))->setChecked(false);
        click("XPHoverLabel3");
    }
    void openAdd()
    {
        // Waits until the add dialog is active so key clicks sent to it arrive.
        test::trigger(*m_main, QStringLiteral("Neuhinzufgen1"));
        QVERIFY(QTest::qWaitForWindowActive(m_add));
    }

  private slots:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_env->clearSettings();
        m_drives = std::make_unique<QTemporaryDir>();
        m_table = m_drives->filePath(QStringLiteral("mountinfo"));
        m_tableText = baseTable;
        test::writeFile(m_table, m_tableText);
        // The table path and the waker go into the context before the main window starts; the
        // check on m_wake after the start shows the window registered its wake function then.
        m_env->context.mountTable = m_table;
        // Keeps the wake function instead of any real notification; the int and QObject* arguments
        // are ignored.
        m_env->context.mountWaker = [this](int, QObject*, std::function<void()> wake) {
            m_wake = std::move(wake);
        };
        const QString catalog = m_env->makeCatalog();
        test::TestEnvironment::addEntry(
            catalog, {{u"nummer"_s, 1}, {u"visiblenr"_s, 1}, {u"titel"_s, u"A"_s}});
        // a lookup started here must never leave the machine: nothing listens on port 9
        m_env->settings().setText(online::LookupService::kMakerAddress,
                                  QStringLiteral("http://127.0.0.1:9"));
        m_env->settings().setText(online::LookupService::kPartnerAddress,
                                  QStringLiteral("http://127.0.0.1:9"));
        m_main = app::startMainWindow(m_env->context, {});
        QVERIFY(m_main);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        QVERIFY(m_wake);
        m_add = test::addDialog(*m_main);
        // Every path gets the same fixed volume size, so the read-in does not look at the
        // machine's real volumes.
        m_add->setVolumeSize([](const QString&) { return qint64(4'000'000'000); });
        m_dialog = test::discInsertedDialog(*m_main);
        // Cleared per test function and per data row, since the test object and its members
        // persist between them.
        m_proposed.clear();
    }
    void cleanup()
    {
        m_main.reset();
        m_env.reset();
        m_drives.reset();
    }

    // A udf mount holding VIDEO_TS: the dialog proposes the disc's name, or else the volume
    // label; "Hinzufügen" opens the add dialog filled from the disc.
    void discArrivalFillsTheAddDialog_data()
    {
        QTest::addColumn<QByteArray>("discName");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("name from the disc") << QByteArray("THE MATRIX") << "THE MATRIX";
        QTest::newRow("volume label") << QByteArray() << "MATRIX_D1";
    }
    void discArrivalFillsTheAddDialog()
    {
        QFETCH(QByteArray, discName);
        QFETCH(QString, proposed);
        const QString drive = driveWithDisc(QStringLiteral("MATRIX_D1"), discName);
        QRect dialogFrame;
        // Edit1 holds the proposal; after it is recorded the step types Matrix there, which the
        // add dialog's title must then show.
        whenDialogShows([&] {
            // Taken while the dialog is still visible, for the centring check below.
            dialogFrame = m_dialog->frameGeometry();
            edit("Edit1")->setText(QStringLiteral("Matrix"));
            addWithoutLookup();
        });
        mount(drive);
        QCOMPARE(m_proposed, QStringList{proposed});
        // centred over the main window, to the pixel that halving odd sizes may cost
        const QPoint offset = dialogFrame.center() - m_main->frameGeometry().center();
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
                 qPrintable(QStringLiteral("off by %1, %2").arg(offset.x()).arg(offset.y())));
        QVERIFY(m_add->isVisible());
        // Mode 2 marks an opening filled from a disc; the plain menu opening reports 1, as the
        // rows of openAddDialog show.
        QCOMPARE(m_add->openingMode(), 2);
        entry::EntryForm* f = m_add->form();
        QCOMPARE(f->title()->text(), QStringLiteral("Matrix"));
        QCOMPARE(f->audioTracks()->rows(), filmAudio);
        QCOMPARE(f->runningTime()->text(), QStringLiteral("1"));
        QCOMPARE(f->mastering()->currentText(), QStringLiteral("Original-DVD"));
        // The preset folder is the drive folder with a trailing slash.
        QCOMPARE(m_add->presetDiscFolder(), drive + QLatin1Char('/'));
        // The catalog holds entry 1 only, so the next key is 2.
        QCOMPARE(m_add->nextKey(), 2);
        QVERIFY(m_env->boxes.shown.isEmpty());
        QVERIFY(m_env->files.titles.isEmpty()); // the drive is read without asking
        // and the disc is saved as an entry like any other
        test::child<ui::HoverLink>(*m_add, QStringLiteral("XPHoverLabel1"))->click();
        // The saved disc raises the catalog from one entry to two.
        QCOMPARE(test::movieModel(*m_main)->entryCount(m_main->store()), 2);
    }

    // Each row breaks one condition of handling: the wrong file system, no VIDEO_TS, detection
    // switched off, or the edit dialog open.
    void arrivalsThatDoNothing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("withVideoTs");
        QTest::addColumn<bool>("detectionOn");
        QTest::addColumn<bool>("editOpen");
        QTest::newRow("ext4 mount with VIDEO_TS") << "ext4" << true << true << false;
        QTest::newRow("udf mount without VIDEO_TS") << "udf" << false << true << false;
        QTest::newRow("Discwacht unchecked") << "udf" << true << false << false;
        QTest::newRow("edit dialog open") << "udf" << true << true << true;
    }
    void arrivalsThatDoNothing()
    {
        QFETCH(QString, type);
        QFETCH(bool, withVideoTs);
        QFETCH(bool, detectionOn);
        QFETCH(bool, editOpen);
        const QString drive = withVideoTs ? driveWithDisc(QStringLiteral("DISC"))
                                          : emptyDrive(QStringLiteral("DISC"));
        // Detection starts checked, as discwachtItem shows, so one trigger switches it off.
        if (!detectionOn)
            test::trigger(*m_main, QStringLiteral("DVDCheck1"));
        QCOMPARE(test::action(*m_main, QStringLiteral("DVDCheck1"))->isChecked(), detectionOn);
        if (editOpen) {
            test::movieList(*m_main)->selectionModel()->select(
                test::movieModel(*m_main)->index(0, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
            test::trigger(*m_main, QStringLiteral("Bearbeiten1"));
            QVERIFY(test::editDialog(*m_main)->isVisible());
        }
        // A short watcher: should the dialog show, it would be recorded in m_proposed and answered
        // with XPHoverLabel5.
        whenDialogShows([&] { click("XPHoverLabel5"); }, 20);
        // The ext4 row gets a hard-disk-like source, /dev/sdb1, and the udf rows the /dev/sr0
        // default.
        mount(drive, type,
              type == QLatin1String("ext4") ? QStringLiteral("/dev/sdb1")
                                            : QStringLiteral("/dev/sr0"));
        QTest::qWait(60);
        QVERIFY(m_proposed.isEmpty());
        QVERIFY(!m_add->isVisible());
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    // The import writes into the catalog while its dialog is open: a disc arriving then is not
    // handled, so no add dialog comes up beside the import.
    void arrivalDuringTheImportDoesNothing()
    {
        const QString drive = driveWithDisc(QStringLiteral("DISC"));
        bool importShowing = false;
        // Runs inside the import dialog's modal loop started by the trigger below; it records
        // whether the import is the active modal widget, mounts, waits, then closes it with Escape
        // so the trigger returns.
        QTimer::singleShot(0, m_main.get(), [&] {
            QWidget* modal = QApplication::activeModalWidget();
            importShowing = qobject_cast<importing::ImportDialog*>(modal) &&
                            modal->objectName() == QStringLiteral("ImportForm");
            // were the disc handled, its dialog would be answered with "Hinzufügen"
            whenDialogShows([&] { addWithoutLookup(); }, 20);
            mount(drive);
            QTest::qWait(60);
            if (modal)
                QTest::keyClick(modal, Qt::Key_Escape);
        });
        test::child<QAction>(*m_main->menuBar(), QStringLiteral("Importieren1"))->trigger();
        // True only if the queued lambda ran while the trigger was still inside the import dialog.
        QVERIFY(importShowing);
        QTest::qWait(60);
        QVERIFY(m_proposed.isEmpty());
        QVERIFY(!m_add->isVisible());
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    // While the add dialog's comment editor waits, a disc arriving is not handled: the
    // editor's text would otherwise land in the disc's entry when it closes.
    void arrivalWhileTheCommentEditorIsOpenDoesNothing()
    {
        openAdd();
        entry::EntryForm* f = m_add->form();
        f->title()->setText(QStringLiteral("Getippt"));
        f->comment()->setText(QStringLiteral("Alter Kommentar"));
        const QString drive = driveWithDisc(QStringLiteral("DISC"));
        bool editorShowing = false;
        QTimer::singleShot(0, m_main.get(), [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // The editor is recognised by its object name as it stands; closing it afterwards lets
            // the button click return.
            editorShowing = modal && modal->objectName() == QStringLiteral("TForm21");
            whenDialogShows([&] { addWithoutLookup(); }, 20);
            mount(drive);
            QTest::qWait(60);
            if (modal)
                modal->close();
        });
        // Opens the editor; the queued lambda runs inside its modal loop.
        QTest::mouseClick(f->commentButton(), Qt::LeftButton);
        QVERIFY(editorShowing);
        QTest::qWait(60);
        QVERIFY(m_proposed.isEmpty());
        QCOMPARE(f->title()->text(), QStringLiteral("Getippt"));
        QCOMPARE(f->comment()->text(), QStringLiteral("Alter Kommentar"));
        // No tracks were filled, so no read-in reached the open add dialog.
        QVERIFY(f->audioTracks()->rows().isEmpty());
    }

    // With the add dialog open, its input is replaced after the dialog; closing the dialog
    // leaves it untouched.
    void openAddDialog_data()
    {
        QTest::addColumn<QString>("answer"); // link, or "close box"
        QTest::addColumn<bool>("replaced");
        QTest::newRow("Hinzufügen replaces the input") << "XPHoverLabel3" << true;
        QTest::newRow("Schließen leaves it") << "XPHoverLabel5" << false;
        QTest::newRow("the close box leaves it") << "close box" << false;
    }
    void openAddDialog()
    {
        QFETCH(QString, answer);
        QFETCH(bool, replaced);
        // The folder name ALIEN is what the dialog must propose.
        const QString drive = driveWithDisc(QStringLiteral("ALIEN"));
        openAdd();
        entry::EntryForm* f = m_add->form();
        f->title()->setText(QStringLiteral("Getippt"));
        f->actors()->setText(QStringLiteral("Jemand"));
        f->runningTime()->setText(QStringLiteral("95"));
        whenDialogShows([&] {
            // Unchecked in every row so that answering with XPHoverLabel3 does not start the
            // lookup.
            test::child<QCheckBox>(*m_dialog, QStringLiteral("CheckBox1"))->setChecked(false);
            if (answer == QLatin1String("close box"))
                m_dialog->close();
            else
                click(answer.toLatin1().constData());
        });
        mount(drive);
        QCOMPARE(m_proposed, QStringList{QStringLiteral("ALIEN")});
        QVERIFY(m_add->isVisible());
        if (replaced) {
            QCOMPARE(f->title()->text(), QStringLiteral("ALIEN"));
            // Replacing clears fields the disc has nothing for, such as the typed actors.
            QCOMPARE(f->actors()->text(), QString());
            QCOMPARE(f->runningTime()->text(), QStringLiteral("1")); // cleared, then read
            QCOMPARE(f->audioTracks()->rows(), filmAudio);
            QCOMPARE(m_add->openingMode(), 2);
        } else {
            QCOMPARE(f->title()->text(), QStringLiteral("Getippt"));
            QCOMPARE(f->actors()->text(), QStringLiteral("Jemand"));
            QCOMPARE(f->runningTime()->text(), QStringLiteral("95"));
            QVERIFY(f->audioTracks()->rows().isEmpty());
            // The untouched add dialog stays in the plain opening mode with no preset disc folder.
            QCOMPARE(m_add->openingMode(), 1);
            QCOMPARE(m_add->presetDiscFolder(), QString());
        }
    }

    void reauthoredCopySelectsReauthored()
    {
        const QString drive = driveWithDisc(QStringLiteral("KOPIE"));
        whenDialogShows([&] {
            // RadioGroup1_2 picks the re-authored copy, which the add dialog shows as "Kopie
            // (re-authored)".
            test::child<QRadioButton>(*m_dialog, QStringLiteral("RadioGroup1_2"))->click();
            addWithoutLookup();
        });
        mount(drive);
        QCOMPARE(m_add->form()->mastering()->currentText(), QStringLiteral("Kopie (re-authored)"));
        // the choice stays for the next disc
        m_add->close();
        const QString second = driveWithDisc(QStringLiteral("ZWEI"));
        int mastering = -1;
        whenDialogShows([&] {
            mastering = m_dialog->mastering();
            click("XPHoverLabel3");
        });
        mount(second);
        // The dialog's mastering reads 2 on the next showing, so the choice made before was kept.
        QCOMPARE(mastering, 2);
    }

    // "MovieDB" checked without a title: the message, and the dialog stays. With a title the
    // add dialog's lookup opens with the title as its search term before the read-in; closing
    // it leaves the title, and the read-in still fills the technical fields.
    void movieDbNeedsATitle()
    {
        const QString drive = driveWithDisc(QStringLiteral("X"));
        bool stayed = false;
        // XPHoverLabel3 is clicked twice: first with CheckBox1 checked and an empty title, which
        // must show the information box and keep the dialog, then with Xanadu typed.
        whenDialogShows([&] {
            test::child<QCheckBox>(*m_dialog, QStringLiteral("CheckBox1"))->setChecked(true);
            edit("Edit1")->clear();
            click("XPHoverLabel3");
            stayed = m_dialog->isVisible();
            edit("Edit1")->setText(QStringLiteral("Xanadu"));
            click("XPHoverLabel3");
        });
        QString searched;
        bool lookupModal = false;
        // Polls up to 400 times at 1 ms for the add dialog's lookup, records its search term and
        // modality, and closes it; it captures itself by reference so each timer can schedule the
        // next attempt.
        std::function<void(int)> closeLookup = [&](int attempts) {
            QTimer::singleShot(1, m_main.get(), [&, attempts] {
                auto* lookup = m_add->lookupDialog();
                if (!lookup || !lookup->isVisible()) {
                    if (attempts > 0)
                        closeLookup(attempts - 1);
                    return;
                }
                searched = lookup->searchTerm();
                lookupModal = lookup->isModal();
                lookup->close();
            });
        };
        closeLookup(400);
        mount(drive);
        QVERIFY(stayed);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Information);
        QCOMPARE(m_env->boxes.shown[0].text,
                 QStringLiteral("MovieDB wurde ausgewählt, aber kein Titel eingegeben. Bitte "
                                "füllen Sie das entsprechende Feld aus oder entfernen Sie das "
                                "Häkchen bei MovieDB um fortzufahren."));
        QCOMPARE(searched, QStringLiteral("Xanadu"));
        QVERIFY(lookupModal);
        QVERIFY(m_add->isVisible());
        // Closing the lookup left the typed title, and the read-in still filled the tracks.
        QCOMPARE(m_add->form()->title()->text(), QStringLiteral("Xanadu"));
        QCOMPARE(m_add->form()->audioTracks()->rows(), filmAudio);
    }

    void chosenCoverBecomesTheAddDialogsCover_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("existing file") << true;
        QTest::newRow("file that is not there") << false;
    }
    // The chooser button asks the scripted file chooser, titled "Cover suchen", which answers with
    // cover.jpg; only an existing file becomes the form's cover and shows the remove button.
    void chosenCoverBecomesTheAddDialogsCover()
    {
        QFETCH(bool, exists);
        const QString drive = driveWithDisc(QStringLiteral("COVER"));
        const QString cover = m_drives->filePath(QStringLiteral("cover.jpg"));
        if (exists) {
            QImage img(30, 40, QImage::Format_RGB32);
            img.fill(Qt::red);
            QVERIFY(img.save(cover, "JPG"));
        }
        m_env->files.answers.enqueue(cover);
        whenDialogShows([&] {
            test::child<QToolButton>(*m_dialog, QStringLiteral("filenameeditButton"))->click();
            addWithoutLookup();
        });
        mount(drive);
        QCOMPARE(m_env->files.titles, QStringList{QStringLiteral("Cover suchen")});
        entry::EntryForm* f = m_add->form();
        if (exists) {
            QCOMPARE(f->coverPath(), cover);
            QVERIFY(f->removeCover()->isVisible());
        } else {
            QCOMPARE(f->coverPath(), QString());
            QVERIFY(!f->removeCover()->isVisible());
        }
    }

    void damagedDiscShowsTheErrorAndGoesOn()
    {
        const QString drive = driveWithDisc(QStringLiteral("KAPUTT"));
        // The IFO is cut to 650 bytes; the dialog still shows, then the read-in fails with an
        // error naming the file and no entry is added.
        QFile ifo(drive + QStringLiteral("/VIDEO_TS/VTS_03_0.IFO"));
        QVERIFY(ifo.open(QIODevice::ReadWrite));
        QVERIFY(ifo.resize(650));
        ifo.close();
        whenDialogShows([&] { addWithoutLookup(); });
        mount(drive);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Error);
        QVERIFY(m_env->boxes.shown[0].text.contains(QStringLiteral("VTS_03_0.IFO")));
        QCOMPARE(test::movieModel(*m_main)->entryCount(m_main->store()), 1);
        // the program goes on: the next disc is handled
        whenDialogShows([&] { addWithoutLookup(); });
        mount(driveWithDisc(QStringLiteral("HEIL")));
        // Two proposals, KAPUTT and HEIL, show the first dialog did show and the second disc was
        // handled after the error.
        QCOMPARE(m_proposed.size(), 2);
        QCOMPARE(m_add->form()->audioTracks()->rows(), filmAudio);
    }

    // A VIDEO_TS folder without its information file: the reader's error naming the file
    // ends the handling before the dialog shows.
    void discWithoutItsInformationFileShowsTheError()
    {
        const QString drive = driveWithDisc(QStringLiteral("OHNE"));
        const QString info = drive + QStringLiteral("/VIDEO_TS/VIDEO_TS.IFO");
        // With VIDEO_TS.IFO removed the reader fails before any dialog, so nothing is recorded and
        // the add dialog stays hidden.
        QVERIFY(QFile::remove(info));
        whenDialogShows([&] { addWithoutLookup(); }, 20);
        mount(drive);
        QTest::qWait(60);
        QVERIFY(m_proposed.isEmpty());
        QVERIFY(!m_add->isVisible());
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Error);
        const QString text = m_env->boxes.shown[0].text;
        // The expected path is built with QDir, so its separators match those in the message.
        QVERIFY2(text.startsWith(QStringLiteral("Die Datei \"%1\" konnte nicht geöffnet werden: ")
                                     .arg(QDir(drive + QStringLiteral("/VIDEO_TS"))
                                              .filePath(QStringLiteral("VIDEO_TS.IFO")))),
                 qPrintable(text));
    }

    // While the disc-inserted dialog is showing, neither another disc's arrival nor the scan
    // brings up a second handling; the one showing goes on undisturbed.
    void nothingElseWhileTheDialogIsShowing_data()
    {
        QTest::addColumn<bool>("byScan");
        QTest::newRow("a second disc arrives") << false;
        QTest::newRow("the scan is asked for") << true;
    }
    void nothingElseWhileTheDialogIsShowing()
    {
        QFETCH(bool, byScan);
        // Detection is switched off for the mount, then on again, so ZWEITE is mounted yet
        // unhandled until a scan.
        if (byScan) { // mounted while detection was off: only the scan would find it
            test::trigger(*m_main, QStringLiteral("DVDCheck1"));
            mount(driveWithDisc(QStringLiteral("ZWEITE")), QStringLiteral("udf"),
                  QStringLiteral("/dev/sr1"));
            test::trigger(*m_main, QStringLiteral("DVDCheck1"));
            QVERIFY(test::action(*m_main, QStringLiteral("DVDCheck1"))->isChecked());
        }
        const QString first = driveWithDisc(QStringLiteral("ERSTE"));
        bool stillShowing = false;
        whenDialogShows([&] {
            // Two more watchers stand ready to record and answer any further showing; m_proposed
            // holding only ERSTE proves none came.
            for (int i = 0; i < 2; ++i)
                whenDialogShows([&] { click("XPHoverLabel5"); }, 20);
            if (byScan)
                QTest::keyClick(m_main.get(), Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
            else
                mount(driveWithDisc(QStringLiteral("ZWEITE")), QStringLiteral("udf"),
                      QStringLiteral("/dev/sr1"));
            stillShowing = m_dialog->isVisible();
            addWithoutLookup();
        });
        mount(first);
        QTest::qWait(60);
        QVERIFY(stillShowing);
        QCOMPARE(m_proposed, QStringList{QStringLiteral("ERSTE")});
        QVERIFY(m_add->isVisible());
        QCOMPARE(m_add->presetDiscFolder(), first + QLatin1Char('/'));
        QCOMPARE(m_add->form()->title()->text(), QStringLiteral("ERSTE"));
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    // Ctrl+Alt+A, exactly these modifiers: every disc mount holding VIDEO_TS, in table order.
    void driveScan_data()
    {
        // handled lists the expected proposals in table order; any other modifiers or detection
        // switched off must yield none.
        QTest::addColumn<bool>("fromAddDialog");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("detectionOn");
        QTest::addColumn<QStringList>("handled");
        const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
        const QStringList both{u"ZWEITE"_s, u"ERSTE"_s};
        QTest::newRow("main window") << false << ctrlAlt << true << both;
        QTest::newRow("add dialog") << true << ctrlAlt << true << both;
        QTest::newRow("with Shift too")
            << false << (ctrlAlt | Qt::ShiftModifier) << true << QStringList{};
        QTest::newRow("add dialog, with Shift too")
            << true << (ctrlAlt | Qt::ShiftModifier) << true << QStringList{};
        QTest::newRow("Discwacht unchecked") << false << ctrlAlt << false << QStringList{};
    }
    void driveScan()
    {
        QFETCH(bool, fromAddDialog);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, detectionOn);
        QFETCH(QStringList, handled);
        // mounted before: the scan finds discs that were there at start
        addMount(driveWithDisc(QStringLiteral("ZWEITE")), QStringLiteral("iso9660"));
        addMount(driveWithDisc(QStringLiteral("PLATTE")), QStringLiteral("ext4"),
                 QStringLiteral("/dev/sdb1"));
        addMount(emptyDrive(QStringLiteral("DATEN")), QStringLiteral("udf"));
        addMount(driveWithDisc(QStringLiteral("ERSTE")), QStringLiteral("udf"),
                 QStringLiteral("/dev/sr1"));
        addMount(m_drives->filePath(QStringLiteral("fehlt")), QStringLiteral("udf"));
        if (!detectionOn)
            test::trigger(*m_main, QStringLiteral("DVDCheck1"));
        QWidget* target = m_main.get();
        if (fromAddDialog) {
            openAdd();
            target = m_add;
        }
        // Three watchers, one more than the most showings expected, so an extra showing would also
        // be recorded.
        for (int i = 0; i < 3; ++i)
            whenDialogShows([&] { click("XPHoverLabel5"); }, 20);
        // Sent either to the main window or to the open add dialog, depending on the row.
        QTest::keyClick(target, Qt::Key_A, modifiers);
        QTest::qWait(60);
        QCOMPARE(m_proposed, handled);
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    // The menu bar item and the action lookup must be the same object; it starts checked, changes
    // its icon when unchecked and back, and the third trigger leaves it unchecked, so closing the
    // window stores 0 under DvdCheck.
    void discwachtItem()
    {
        QAction* item = test::child<QAction>(*m_main->menuBar(), QStringLiteral("DVDCheck1"));
        QCOMPARE(item, test::action(*m_main, QStringLiteral("DVDCheck1")));
        QCOMPARE(item->text(), QStringLiteral("Discwacht"));
        QVERIFY(item->isCheckable());
        QVERIFY(item->isChecked());
        QCOMPARE(item->toolTip(),
                 QStringLiteral("Aktivieren Sie \"DVD Check\" (grünes Häkchen) um bei Einlegen "
                                "einer DVD automatisch zur Eingabemaske zu gelangen"));
        const QImage onImage = item->icon().pixmap(16, 16).toImage();
        item->trigger();
        QVERIFY(!item->isChecked());
        const QImage offImage = item->icon().pixmap(16, 16).toImage();
        QVERIFY(onImage != offImage);
        item->trigger();
        QCOMPARE(item->icon().pixmap(16, 16).toImage(), onImage);
        item->trigger();
        m_main->close();
        QCOMPARE(m_env->settings().text(Settings::DvdCheck), QStringLiteral("0"));
    }
};

// Creates the application object and runs every private slot, with each data row, as a test.
QTEST_MAIN(TestDiscDetection)
#include "tst_discdetection.moc"
