/*
 * Tests "Einlesen", which reads disc information into the add and edit dialogs. init() builds a
 * fresh environment and a catalog holding one entry, "Alpha", with a DTS track and a forced
 * caption. It then starts the main window, takes both dialogs from it and fixes the volume size
 * each dialog sees. A test lays out a disc in a temporary folder with DiscBuilder and queues the
 * folder the scripted file chooser in m_env->files will return. It then triggers the read-in by
 * Ctrl+E or by the XPHoverLabel8 link, and checks the form's track rows, running time, medium type
 * and any message recorded in m_env->boxes.
 */
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/Program.h"
#include "disc/DiscFixture.h"
#include "entry/AddDialog.h"
#include "entry/EditDialog.h"
#include "entry/EntryForm.h"
#include "entry/TrackBox.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"
#include "ui/TaskPanel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace korvel;

namespace {
using Rows = QList<QStringList>;
// The rows the film fixture yields: audio as language, format and channels; subtitles as language
// and kind.
const Rows filmAudio{{u"Deutsch"_s, u"Dolby-AC3"_s, u"5.1"_s},
                     {u"Englisch"_s, u"MPEG-1"_s, u"2.0"_s}};
const Rows filmSubtitles{{u"Englisch"_s, u"unspecified caption"_s},
                         {u"Deutsch"_s, u"unspecified caption"_s}};
// The two warnings differ only in "welcher/s" against "welcher"; each is compared verbatim, so
// each dialog's own wording is pinned.
const QString addWarning =
    QStringLiteral("Der angegebene Ordner enthält keine DVD-Informationen. Wählen Sie dasjenige "
                   "Laufwerk/denjenigen Ordner, welcher/s den Unterordner VIDEO_TS enthält.");
const QString editWarning =
    QStringLiteral("Der angegebene Ordner enthält keine DVD-Informationen. Wählen Sie dasjenige "
                   "Laufwerk/denjenigen Ordner, welcher den Unterordner VIDEO_TS enthält.");
} // namespace

// "Einlesen" in the add dialog and the edit dialog, on discs laid out from authored files.
class TestDiscReadInDialogs : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<app::MainWindow> m_main;
    std::unique_ptr<QTemporaryDir> m_discDir; // a new one for every test
    // These pointers are taken from the main window in init() and never deleted here; they are
    // only used while m_main lives.
    entry::AddDialog* m_add = nullptr;
    entry::EditDialog* m_edit = nullptr;

    void openAdd()
    {
        test::trigger(*m_main, QStringLiteral("Neuhinzufgen1"));
        QVERIFY(QTest::qWaitForWindowActive(m_add));
    }
    void openEdit()
    {
        // Row 0 is the single entry "Alpha" stored by init(), so Bearbeiten1 opens the edit dialog
        // on it.
        test::movieList(*m_main)->selectionModel()->select(test::movieModel(*m_main)->index(0, 0),
                                                           QItemSelectionModel::Select |
                                                               QItemSelectionModel::Rows);
        test::trigger(*m_main, QStringLiteral("Bearbeiten1"));
        QVERIFY(QTest::qWaitForWindowActive(m_edit));
    }
    void readIn(entry::EntryDialog* dialog, bool byKey)
    {
        // Both paths to the read-in are covered: the Ctrl+E shortcut and a click on the
        // XPHoverLabel8 link.
        if (byKey)
            QTest::keyClick(dialog, Qt::Key_E, Qt::ControlModifier);
        else
            test::child<ui::HoverLink>(*dialog, QStringLiteral("XPHoverLabel8"))->click();
    }
    QString error() const
    {
        // The text of the last message shown, or an empty string when none was shown.
        return m_env->boxes.shown.isEmpty() ? QString() : m_env->boxes.shown.last().text;
    }

  private slots:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        // Settings are cleared so every test starts from the same stored state, whatever an
        // earlier test left behind.
        m_env->clearSettings();
        m_discDir = std::make_unique<QTemporaryDir>();
        const QString catalog = m_env->makeCatalog();
        // The stored running time "0" and the DTS/forced caption rows are what the edit tests
        // expect to be replaced or, on failure, kept.
        test::TestEnvironment::addEntry(catalog,
                                        {{u"nummer"_s, 1},
                                         {u"visiblenr"_s, 1},
                                         {u"titel"_s, u"Alpha"_s},
                                         {u"laufzeit"_s, u"0"_s}},
                                        {{u"Deutsch"_s, u"DTS"_s, u"5.1"_s}},
                                        {{u"Englisch"_s, u"forced caption"_s}});
        m_main = app::startMainWindow(m_env->context, {});
        m_main->show();
        m_add = test::addDialog(*m_main);
        m_edit = test::editDialog(*m_main);
        m_edit->setNoticeDuration(1);
        // a DVD-R sized volume: the read medium type differs from the cleared one
        for (entry::EntryDialog* d :
             {static_cast<entry::EntryDialog*>(m_add), static_cast<entry::EntryDialog*>(m_edit)})
            d->setVolumeSize([](const QString&) { return qint64(650'000'000); });
    }
    void cleanup()
    {
        // The main window was started on m_env->context, so it is destroyed before the
        // environment; the disc folder goes last.
        m_main.reset();
        m_env.reset();
        m_discDir.reset();
    }

    void addDialogReadsTheMainTitleSet_data()
    {
        QTest::addColumn<bool>("lowerCase");
        QTest::addColumn<bool>("chooseVideoTs");
        QTest::addColumn<bool>("byKey");
        // The rows cover the drive root by link, the VIDEO_TS folder itself by Ctrl+E, and a disc
        // whose file names are in lower case.
        QTest::newRow("drive root, Einlesen") << false << false << false;
        QTest::newRow("VIDEO_TS folder, Ctrl+E") << false << true << true;
        QTest::newRow("names in lower case") << true << false << true;
    }
    void addDialogReadsTheMainTitleSet()
    {
        QFETCH(bool, lowerCase);
        QFETCH(bool, chooseVideoTs);
        QFETCH(bool, byKey);
        const test::DiscBuilder disc =
            test::DiscBuilder::film(m_discDir->filePath(QStringLiteral("disc")), lowerCase);
        openAdd();
        entry::EntryForm* f = m_add->form();
        f->title()->setText(QStringLiteral("Mein Film"));
        f->genre()->setEditText(QStringLiteral("Drama"));
        // Focus is put elsewhere first, so the check that the title has focus shows the read-in
        // moved it there.
        f->extras()->setFocus();
        m_env->files.answers.enqueue(chooseVideoTs ? disc.videoTs() : disc.root());
        readIn(m_add, byKey);

        // The chooser is asked exactly once, under the title "DVD-Quelle suchen", and no message
        // follows a good read.
        QCOMPARE(m_env->files.titles, QStringList{QStringLiteral("DVD-Quelle suchen")});
        QVERIFY(m_env->boxes.shown.isEmpty());
        QCOMPARE(f->audioTracks()->rows(), filmAudio);
        QCOMPARE(f->subtitleTracks()->rows(), filmSubtitles);
        QCOMPARE(f->runningTime()->text(), QStringLiteral("1"));
        QCOMPARE(f->pictureStandard(), 0);
        // "DVDR" follows from the 650,000,000-byte volume size set in init(), which differs from
        // the cleared medium type.
        QCOMPARE(f->mediumType()->currentText(), QStringLiteral("DVDR"));
        QVERIFY(f->title()->hasFocus());
        // fields the disc knows nothing of stay as typed
        QCOMPARE(f->title()->text(), QStringLiteral("Mein Film"));
        QCOMPARE(f->genre()->currentText(), QStringLiteral("Drama"));
    }

    void addDialogKeepsATypedRunningTime()
    {
        const test::DiscBuilder disc = test::DiscBuilder::film(m_discDir->path());
        openAdd();
        m_add->form()->runningTime()->setText(QStringLiteral("95"));
        m_env->files.answers.enqueue(disc.root());
        readIn(m_add, true);
        // In the add dialog a typed running time of "95" survives the read-in, while the tracks
        // are still filled in.
        QCOMPARE(m_add->form()->runningTime()->text(), QStringLiteral("95"));
        QCOMPARE(m_add->form()->audioTracks()->rows(), filmAudio);
    }

    void addDialogTakesThePresetFolderWithoutAsking()
    {
        const test::DiscBuilder disc = test::DiscBuilder::film(m_discDir->path());
        openAdd();
        // With a preset folder (here with a trailing slash) the read-in uses it directly, so the
        // chooser is never asked.
        m_add->setPresetDiscFolder(disc.root() + QLatin1Char('/'));
        readIn(m_add, false);
        QVERIFY(m_env->files.titles.isEmpty());
        QCOMPARE(m_add->form()->audioTracks()->rows(), filmAudio);
        // the add command forgets the drive again
        m_add->close();
        openAdd();
        QCOMPARE(m_add->presetDiscFolder(), QString());
    }

    // The add command on the dialog still showing after a disc: the typed input stays, but
    // the next read-in asks for the folder again and warns like after any add command.
    void addCommandOnTheShowingDialogForgetsTheDisc()
    {
        const test::DiscBuilder disc = test::DiscBuilder::film(m_discDir->filePath(u"disc"_s));
        // showForDisc() with a preset opens the dialog the other way; the add command on the
        // showing dialog then switches it to opening mode 1, drops the preset and keeps the typed
        // title.
        m_add->setPresetDiscFolder(disc.root() + QLatin1Char('/'));
        m_add->showForDisc();
        QVERIFY(QTest::qWaitForWindowActive(m_add));
        m_add->form()->title()->setText(QStringLiteral("Getippt"));
        test::trigger(*m_main, QStringLiteral("Neuhinzufgen1"));
        QVERIFY(m_add->isVisible());
        QCOMPARE(m_add->openingMode(), 1);
        QCOMPARE(m_add->presetDiscFolder(), QString());
        QCOMPARE(m_add->form()->title()->text(), QStringLiteral("Getippt"));
        // An empty folder "leer" holds no disc data, so the read-in that now asks for a folder
        // ends in the add dialog's warning.
        const QString noDisc = m_discDir->filePath(QStringLiteral("leer"));
        QVERIFY(QDir().mkpath(noDisc));
        m_env->files.answers.enqueue(noDisc);
        readIn(m_add, false);
        QCOMPARE(m_env->files.titles, QStringList{QStringLiteral("DVD-Quelle suchen")});
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Warning);
        QCOMPARE(m_env->boxes.shown[0].text, addWarning);
        QVERIFY(m_add->form()->audioTracks()->rows().isEmpty());
    }

    void cancelledChooserChangesNothing()
    {
        openAdd();
        // No folder is queued; the chooser is asked once, and the form and the message list stay
        // untouched.
        readIn(m_add, true);
        QCOMPARE(m_env->files.titles.size(), 1);
        QVERIFY(m_add->form()->audioTracks()->rows().isEmpty());
        QCOMPARE(m_add->form()->runningTime()->text(), QString());
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    // The add dialog warns only when it was opened by the add command.
    void folderWithoutDiscData_data()
    {
        QTest::addColumn<bool>("afterDisc");
        // Only opening mode 1, from the add command, warns; mode 2, from showForDisc(), passes
        // over the folder silently.
        QTest::newRow("opening mode 1 warns") << false;
        QTest::newRow("opening mode 2 is silent") << true;
    }
    void folderWithoutDiscData()
    {
        QFETCH(bool, afterDisc);
        if (afterDisc) {
            m_add->showForDisc();
            QVERIFY(QTest::qWaitForWindowActive(m_add));
            QCOMPARE(m_add->openingMode(), 2);
        } else {
            openAdd();
            QCOMPARE(m_add->openingMode(), 1);
        }
        // The temporary folder's root holds no disc here, only nothing.
        m_env->files.answers.enqueue(m_discDir->path());
        readIn(m_add, true);
        if (afterDisc) {
            QVERIFY(m_env->boxes.shown.isEmpty());
        } else {
            QCOMPARE(m_env->boxes.shown.size(), 1);
            QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Warning);
            QCOMPARE(m_env->boxes.shown[0].text, addWarning);
        }
    }

    void editDialogReplacesAnEmptyOrZeroRunningTime_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // "0" and an empty field are replaced by the disc's running time of "1"; "112" is kept.
        QTest::newRow("0 is replaced") << "0"
                                       << "1";
        QTest::newRow("empty is replaced") << ""
                                           << "1";
        QTest::newRow("a running time stays") << "112"
                                              << "112";
    }
    void editDialogReplacesAnEmptyOrZeroRunningTime()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        const test::DiscBuilder disc = test::DiscBuilder::film(m_discDir->path());
        openEdit();
        entry::EntryForm* f = m_edit->form();
        f->runningTime()->setText(before);
        f->price()->setFocus();
        m_env->files.answers.enqueue(disc.videoTs());
        readIn(m_edit, true);
        QCOMPARE(m_env->files.titles, QStringList{QStringLiteral("DVD-Quelle suchen")});
        QCOMPARE(f->runningTime()->text(), after);
        QCOMPARE(f->audioTracks()->rows(), filmAudio); // the stored DTS track is replaced
        QCOMPARE(f->subtitleTracks()->rows(), filmSubtitles);
        QCOMPARE(f->mediumType()->currentText(), QStringLiteral("DVDR"));
        QVERIFY(f->title()->hasFocus());
        // A good read-in marks the edit dialog as changed.
        QVERIFY(m_edit->changed());
    }

    void editDialogWarnsAlways()
    {
        openEdit();
        m_env->files.answers.enqueue(m_discDir->path());
        readIn(m_edit, false);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Warning);
        QCOMPARE(m_env->boxes.shown[0].text, editWarning);
        // A failed read-in leaves the dialog unchanged.
        QVERIFY(!m_edit->changed());
        // the edit dialog always asks, even when the add dialog has a drive preset
        m_add->setPresetDiscFolder(m_discDir->path());
        readIn(m_edit, true);
        QCOMPARE(m_env->files.titles.size(), 2);
    }

    // A language name with its own parenthesis splits there.
    void czechTrackSplitsAtItsOwnParenthesis()
    {
        const test::DiscBuilder disc = test::DiscBuilder::film(m_discDir->path());
        QByteArray ifo = test::discFixture(QStringLiteral("pal-two-audio/VTS_01_0.IFO"));
        // The code "cs" goes into the first audio stream's language. The expected first row is
        // then "Czech" / "Ceske" / "5.1", while the second row is unaffected.
        ifo[516 + 2] = 'c'; // the first audio stream's language
        ifo[516 + 3] = 's';
        // The patched copy replaces the disc's VTS_03_0.IFO.
        test::writeFile(disc.file(QStringLiteral("VTS_03_0.IFO")), ifo);
        openAdd();
        m_env->files.answers.enqueue(disc.root());
        readIn(m_add, true);
        QCOMPARE(
            m_add->form()->audioTracks()->rows(),
            (Rows{{u"Czech"_s, u"Ceske"_s, u"5.1"_s}, {u"Englisch"_s, u"MPEG-1"_s, u"2.0"_s}}));
    }

    // A damaged information file: the reader's error naming the file, the dialog as it was,
    // nothing stored.
    void damagedFileLeavesTheDialogAsItWas()
    {
        const test::DiscBuilder disc = test::DiscBuilder::film(m_discDir->path());
        QFile ifo(disc.file(QStringLiteral("VTS_03_0.IFO")));
        QVERIFY(ifo.open(QIODevice::ReadWrite));
        // The information file is cut to 700 bytes, which the reader must report as an error
        // naming the file.
        QVERIFY(ifo.resize(700));
        ifo.close();
        openEdit();
        entry::EntryForm* f = m_edit->form();
        m_env->files.answers.enqueue(disc.root());
        readIn(m_edit, true);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Error);
        QVERIFY2(error().contains(QStringLiteral("VTS_03_0.IFO")), qPrintable(error()));
        // The rows and running time stored by init() are still shown, and the dialog stays open
        // and unchanged.
        QCOMPARE(f->audioTracks()->rows(), (Rows{{u"Deutsch"_s, u"DTS"_s, u"5.1"_s}}));
        QCOMPARE(f->subtitleTracks()->rows(), (Rows{{u"Englisch"_s, u"forced caption"_s}}));
        QCOMPARE(f->runningTime()->text(), QStringLiteral("0"));
        QVERIFY(!m_edit->changed());
        QVERIFY(m_edit->isVisible());
    }

    void discWithOnlyMenusSaysSo()
    {
        // A disc with the two-titlesets fixture's information file and only title set 1 with a
        // size of 80,000,000. The expected error names the VIDEO_TS folder, and no tracks are
        // read.
        test::DiscBuilder disc(m_discDir->path());
        disc.discInfo(test::discFixture(QStringLiteral("two-titlesets/VIDEO_TS.IFO")));
        disc.titleSet(1, test::discFixture(QStringLiteral("two-titlesets/VTS_01_0.IFO")), {},
                      80'000'000);
        openAdd();
        m_env->files.answers.enqueue(disc.root());
        readIn(m_add, true);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(error(), QStringLiteral("Im Ordner %1 hat kein Titelsatz Filmdaten, nur Menüs. "
                                         "Die DVD-Informationen können nicht eingelesen werden.")
                              .arg(disc.videoTs()));
        QVERIFY(m_add->form()->audioTracks()->rows().isEmpty());
    }
};

QTEST_MAIN(TestDiscReadInDialogs)
#include "tst_discreadin.moc"
