/*
 * Seeds the favoriten table of a temporary catalog before the main window opens it. Each case then
 * checks the labels that the main window and the add and edit dialogs build, what a click hands to
 * the recording desktop, and how wheel turns move the labels. Each window shows only links of its
 * own form number: 0 for the main window, 1 for the add dialog, 2 for the edit dialog. A click
 * replaces %TITEL% with the title selected in the main list, or with the dialog's title field.
 */
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/Program.h"
#include "app/QuicklinksDialog.h"
#include "entry/AddDialog.h"
#include "entry/EditDialog.h"
#include "entry/EntryForm.h"
#include "store/CatalogDatabase.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"
#include "ui/QuicklinkPanel.h"
#include "ui/TaskPanel.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

using namespace korvel;
using ui::QuicklinkLabel;
using ui::QuicklinkPanel;
using P = ui::Quicklinks::Picture;

// Quicklink labels in the main window and the entry dialogs, opening them, and the
// quicklinks dialog, on a real main window and catalog.
class TestQuicklinksWindow : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<app::MainWindow> m_main;
    // The catalog init creates; addLinks writes to it unless given another path.
    QString m_catalog;
    // One directory for the whole test object, so files from earlier cases stay in it; makeFile
    // truncates a file of the same name.
    QTemporaryDir m_files;

    // favoriten rows written before the main window opens the catalog
    void addLinks(const QList<QStringList>& rows,
                  const QString& catalog = {}) // form number, key, name, target
    {
        // A separate connection writes the rows before the window opens the catalog. The symbol
        // comes from the target through symbolFor.
        store::CatalogDatabase db;
        db.setPath(catalog.isEmpty() ? m_catalog : catalog);
        db.connect();
        for (const QStringList& r : rows)
            db.execute(
                QStringLiteral("insert into favoriten (formularnummer, nummer, name, pfad, symbol) "
                               "values (:f, :n, :name, :pfad, :symbol)"),
                {{u"f"_s, r[0]},
                 {u"n"_s, r[1].toInt()},
                 {u"name"_s, r[2]},
                 {u"pfad"_s, r[3]},
                 {u"symbol"_s, ui::Quicklinks::symbolFor(r[3])}});
    }
    void start()
    {
        m_main = app::startMainWindow(m_env->context, {});
        QVERIFY(m_main);
        m_main->show();
    }
    ui::QuicklinkPanel* mainPanel() const { return test::quicklinkPanel(*m_main); }
    static QStringList names(ui::QuicklinkPanel* panel)
    {
        QStringList out;
        for (ui::QuicklinkLabel* l : panel->labels())
            out << l->text();
        return out;
    }
    // Top edges of the labels, for checking the 24-pixel step and the scroll offset.
    static QList<int> tops(ui::QuicklinkPanel* panel)
    {
        QList<int> out;
        for (ui::QuicklinkLabel* l : panel->labels())
            out << l->geometry().top();
        return out;
    }
    // Wheel notches over w, passed on to the parents while nobody takes them, as the
    // system's wheel events are (ones sent by hand are not passed on by Qt).
    static void wheel(QWidget* w, int notches)
    {
        // One event per notch, carrying 120 or -120; a negative count turns downward, which raises
        // the panel's scroll offset.
        for (int i = 0; i < std::abs(notches); ++i) {
            QPointF pos(w->width() / 2.0, 4);
            for (QWidget* target = w; target; target = target->parentWidget()) {
                QWheelEvent e(pos, target->mapToGlobal(pos), QPoint(),
                              QPoint(0, notches < 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
                // An event that was handled and accepted stops the climb, as a system wheel event
                // would.
                if (QApplication::sendEvent(target, &e) && e.isAccepted())
                    break;
                if (target->isWindow())
                    break;
                // Moves the point into the parent's coordinates before sending it there.
                pos += target->pos();
            }
        }
    }
    void select(int row)
    {
        // Cleared first, so a negative row leaves nothing selected.
        test::movieList(*m_main)->clearSelection();
        if (row >= 0)
            test::movieList(*m_main)->selectionModel()->select(
                test::movieModel(*m_main)->index(row, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QString makeFile(const QString& name, bool executable)
    {
        const QString path = m_files.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // Every file gets the same script header; only the execute bit sets a program apart from a
        // document here.
        f.write("#!/bin/sh\n");
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFile::ExeOwner);
        return path;
    }

  private slots:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_env->clearSettings();
        m_catalog = m_env->makeCatalog();
        // Row 0 is Alien and row 1 is Matrix, as titleInTheLink checks.
        test::TestEnvironment::addEntry(
            m_catalog, {{u"nummer"_s, 1}, {u"visiblenr"_s, 1}, {u"titel"_s, u"Alien"_s}});
        test::TestEnvironment::addEntry(
            m_catalog, {{u"nummer"_s, 2}, {u"visiblenr"_s, 2}, {u"titel"_s, u"Matrix"_s}});
    }
    void cleanup()
    {
        m_main.reset();
        m_env.reset();
    }

    // Each window shows its own links in the order of the name, one below the other.
    void labelsOfEachWindow()
    {
        // Links of forms 0, 1 and 2, inserted out of name order, so each panel must filter by form
        // and sort by name.
        addLinks({{u"0"_s, u"1"_s, u"Zeta"_s, u"http://z.de"_s},
                  {u"1"_s, u"2"_s, u"Suche"_s, u"http://s.de/%TITEL%"_s},
                  {u"0"_s, u"3"_s, u"Alpha"_s, u"http://a.de"_s},
                  {u"2"_s, u"4"_s, u"Ändern"_s, u"http://e.de/%TITEL%"_s},
                  {u"0"_s, u"5"_s, u"Mitte"_s, u"/bin"_s},
                  {u"1"_s, u"6"_s, u"Bilder"_s, u"http://b.de"_s}});
        start();
        ui::QuicklinkPanel* panel = mainPanel();
        QCOMPARE(panel->parentWidget(),
                 test::child<QScrollArea>(*m_main, QStringLiteral("favoriten"))->viewport());
        QCOMPARE(names(panel), (QStringList{u"Alpha"_s, u"Mitte"_s, u"Zeta"_s}));
        // Labels start 8 pixels down, one every 24 pixels.
        QCOMPARE(tops(panel), (QList<int>{8, 32, 56}));
        for (ui::QuicklinkLabel* l : panel->labels()) {
            QCOMPARE(l->geometry().left(), 14);
            QCOMPARE(l->height(), 16);
            // With a 14-pixel left inset, a label of width minus 16 ends 2 pixels short of the
            // panel's right edge: 14 + (width - 16) = width - 2.
            QCOMPARE(l->width(), panel->width() - 16);
        }
        // Alpha was inserted with key 3, and its label carries that key.
        QCOMPARE(panel->labels()[0]->key(), 3);

        test::trigger(*m_main, QStringLiteral("Neuhinzufgen1"));
        ui::QuicklinkPanel* add = test::addDialog(*m_main)->quicklinkPanel();
        QCOMPARE(names(add), (QStringList{u"Bilder"_s, u"Suche"_s}));
        QCOMPARE(tops(add), (QList<int>{8, 32}));
        test::addDialog(*m_main)->close();

        select(0);
        test::trigger(*m_main, QStringLiteral("Bearbeiten1"));
        QCOMPARE(names(test::editDialog(*m_main)->quicklinkPanel()), QStringList{u"Ändern"_s});
        // In the edit dialog the title comes from the form's title field, so "Alien 2" replaces
        // %TITEL%.
        test::editDialog(*m_main)->form()->title()->setText(QStringLiteral("Alien 2"));
        test::editDialog(*m_main)->quicklinkPanel()->labels().value(0)->click();
        QCOMPARE(m_env->desktop.urls, QList<QUrl>{QUrl(u"http://e.de/Alien 2"_s)});
        // An answer is queued for any box the changed dialog shows on closing.
        m_env->boxes.answers.enqueue(ui::MessageBoxes::No);
        test::editDialog(*m_main)->close();
    }

    void pictures()
    {
        const QString program = makeFile(QStringLiteral("player"), true);
        addLinks({{u"0"_s, u"1"_s, u"Web"_s, u"http://www.example.org/?q=%TITEL%"_s},
                  {u"0"_s, u"2"_s, u"Programm"_s, program},
                  {u"0"_s, u"3"_s, u"Ordner"_s, m_files.path()},
                  {u"0"_s, u"4"_s, u"Fehlt"_s, m_files.filePath(QStringLiteral("fehlt.exe"))}});
        start();
        QMap<QString, ui::QuicklinkLabel*> byName;
        for (ui::QuicklinkLabel* l : mainPanel()->labels())
            byName.insert(l->text(), l);
        QCOMPARE(byName.value(u"Web"_s)->picture(), P::Web);
        QCOMPARE(byName.value(u"Programm"_s)->picture(), P::OwnIcon);
        QCOMPARE(byName.value(u"Ordner"_s)->picture(), P::Folder);
        // A missing file gets the folder picture, like a real folder.
        QCOMPARE(byName.value(u"Fehlt"_s)->picture(), P::Folder);
        for (ui::QuicklinkLabel* l : byName)
            QVERIFY(!l->icon().isNull());
        // the symbols as stored by the dialog
        QCOMPARE(ui::Quicklinks::forForm(m_main->store().favoritendb(), 0).value(3).symbol,
                 QStringLiteral("WEBLINK"));
        QCOMPARE(ui::Quicklinks::forForm(m_main->store().favoritendb(), 0).value(1).symbol,
                 QStringLiteral("PRGLINK"));
    }

    void titleInTheLink_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("url");
        QTest::newRow("Alien selected") << 0 << "http://x.de/?q=Alien&t=Alien";
        QTest::newRow("Matrix selected") << 1 << "http://x.de/?q=Matrix&t=Matrix";
        // Every %TITEL% is replaced; with no row selected it becomes empty, leaving q=&t=.
        QTest::newRow("no row selected") << -1 << "http://x.de/?q=&t=";
    }
    void titleInTheLink()
    {
        QFETCH(int, row);
        QFETCH(QString, url);
        addLinks({{u"0"_s, u"1"_s, u"Suche"_s, u"http://x.de/?q=%TITEL%&t=%TITEL%"_s}});
        start();
        select(row);
        mainPanel()->labels().value(0)->click();
        QCOMPARE(m_env->desktop.urls, QList<QUrl>{QUrl(url)});
        // A web link reaches the desktop only as a URL: no program start and no box.
        QVERIFY(m_env->desktop.programs.isEmpty());
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    // A click with the mouse reaches the same place as click().
    void mouseClick()
    {
        addLinks({{u"0"_s, u"1"_s, u"Suche"_s, u"http://x.de/%TITEL%"_s}});
        start();
        select(1);
        ui::QuicklinkLabel* label = mainPanel()->labels().value(0);
        // (30, 8) lies inside the 16-pixel-high label.
        QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(30, 8));
        QCOMPARE(m_env->desktop.urls, QList<QUrl>{QUrl(u"http://x.de/Matrix"_s)});
    }

    void programsFilesAndFolders()
    {
        const QString program = makeFile(QStringLiteral("player"), true);
        // the file the target names once the selected title is in it
        const QString document = makeFile(QStringLiteral("liste Alien.txt"), false);
        // Labels sort by name a, b, c, d and are clicked in that order.
        addLinks({{u"0"_s, u"1"_s, u"a"_s, program},
                  {u"0"_s, u"2"_s, u"b"_s, m_files.filePath(QStringLiteral("liste %TITEL%.txt"))},
                  {u"0"_s, u"3"_s, u"c"_s, m_files.path()},
                  {u"0"_s, u"4"_s, u"d"_s, u"www.x.de/%TITEL%"_s}});
        start();
        select(0);
        for (ui::QuicklinkLabel* l : mainPanel()->labels())
            l->click();
        QCOMPARE(m_env->desktop.programs, QStringList{program});
        QCOMPARE(m_env->desktop.urls,
                 (QList<QUrl>{QUrl::fromLocalFile(document), QUrl::fromLocalFile(m_files.path()),
                              QUrl(u"http://www.x.de/Alien"_s)}));
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    // A link that cannot be opened is reported, naming the target with the title in it;
    // the list and the links stay as they were.
    void linkNotOpened_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("desktopOpens");
        QTest::addColumn<int>("handedOver"); // to the desktop
        QTest::addColumn<QString>("shown");  // empty: no box
        QTest::newRow("web address the desktop refuses")
            << "http://x.de/?q=%TITEL%" << false << 1
            << "Der Favorit „http://x.de/?q=Alien“ konnte nicht geöffnet werden.";
        QTest::newRow("file the desktop refuses")
            << "FOLDER/liste.txt" << false << 1
            << "Der Favorit „FOLDER/liste.txt“ konnte nicht geöffnet werden.";
        // tried as a program, then as a document
        QTest::newRow("program that does not start")
            << "FOLDER/player" << false << 2
            << "Der Favorit „FOLDER/player“ konnte nicht geöffnet werden.";
        // a desktop would start its opener for it and report success
        QTest::newRow("missing file: not handed over")
            << "/nicht/vorhanden/%TITEL%.txt" << true << 0
            << "Der Favorit „/nicht/vorhanden/Alien.txt“ konnte nicht geöffnet werden.";
        QTest::newRow("empty target: nothing to open") << "" << false << 0 << "";
    }
    void linkNotOpened()
    {
        QFETCH(QString, target);
        QFETCH(bool, desktopOpens);
        QFETCH(int, handedOver);
        QFETCH(QString, shown);
        makeFile(QStringLiteral("player"), true);
        makeFile(QStringLiteral("liste.txt"), false);
        // FOLDER stands for the temporary directory, whose path is only known at run time.
        target.replace(QStringLiteral("FOLDER"), m_files.path());
        shown.replace(QStringLiteral("FOLDER"), m_files.path());
        addLinks({{u"0"_s, u"1"_s, u"Kaputt"_s, target},
                  {u"0"_s, u"2"_s, u"Zweiter"_s, u"http://y.de"_s}});
        start();
        // Set after start, so it only decides the outcome of the clicks.
        m_env->desktop.succeed = desktopOpens;
        select(0);
        QTest::mouseClick(mainPanel()->labels().value(0), Qt::LeftButton, Qt::NoModifier,
                          QPoint(30, 8));
        // Counts programs and URLs together: 1 for a refused URL or file, 2 for a program tried
        // first as a program and then as a document, 0 for a missing file or an empty target.
        QCOMPARE(m_env->desktop.urls.size() + m_env->desktop.programs.size(), handedOver);
        if (shown.isEmpty()) {
            QVERIFY(m_env->boxes.shown.isEmpty());
        } else {
            QCOMPARE(m_env->boxes.shown.size(), 1);
            QCOMPARE(m_env->boxes.shown.first().kind, ui::MessageBoxes::Kind::Warning);
            QCOMPARE(m_env->boxes.shown.first().text, shown);
            QCOMPARE(m_env->boxes.shown.first().buttons,
                     ui::MessageBoxes::Buttons(ui::MessageBoxes::Ok));
        }
        // A failed link leaves the labels and the list's selection unchanged.
        QCOMPARE(names(mainPanel()), (QStringList{u"Kaputt"_s, u"Zweiter"_s}));
        QCOMPARE(test::movieList(*m_main)->selectedRows(), QList<int>{0});

        // a link the desktop does open says nothing
        m_env->boxes.shown.clear();
        m_env->desktop.succeed = true;
        QTest::mouseClick(mainPanel()->labels().value(1), Qt::LeftButton, Qt::NoModifier,
                          QPoint(30, 8));
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    // A document that carries the execute bit (every file on a stick or a share does) and
    // does not start as a program is opened as a document, without a word.
    void executableDocumentOpensAsADocument()
    {
        // Records each program start and refuses it, so the click falls back to opening the file
        // as a document.
        struct DocumentsOnly : test::RecordingDesktop
        {
            bool startProgram(const QString& path) override
            {
                programs << path;
                return false;
            }
        } desktop;
        m_env->context.desktop = &desktop;
        makeFile(QStringLiteral("liste.pdf"), true);
        const QString document = m_files.filePath(QStringLiteral("liste.pdf"));
        addLinks({{u"0"_s, u"1"_s, u"Liste"_s, document}});
        start();
        QTest::mouseClick(mainPanel()->labels().value(0), Qt::LeftButton, Qt::NoModifier,
                          QPoint(30, 8));
        QCOMPARE(desktop.programs, QStringList{document});
        QCOMPARE(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(document)});
        QVERIFY(m_env->boxes.shown.isEmpty());
        m_env->context.desktop = &m_env->desktop; // this one goes with the test
    }

    // A link removed behind the label's back opens nothing.
    void staleLabel()
    {
        addLinks({{u"0"_s, u"1"_s, u"weg"_s, u"http://x.de"_s}});
        start();
        // The row is deleted through the database while its label stays on screen.
        m_main->store().database().execute(QStringLiteral("delete from favoriten"));
        mainPanel()->labels().value(0)->click();
        QVERIFY(m_env->desktop.urls.isEmpty());
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    void wheelInTheMainWindow()
    {
        addLinks({{u"0"_s, u"1"_s, u"a"_s, u"http://a.de"_s},
                  {u"0"_s, u"2"_s, u"b"_s, u"http://b.de"_s},
                  {u"0"_s, u"3"_s, u"c"_s, u"http://c.de"_s}});
        start();
        ui::QuicklinkPanel* panel = mainPanel();
        // Three notches down over the middle label climb to the panel. At 2 pixels per notch the
        // offset is 6, and the tops move from 8, 32, 56 to 2, 26, 50.
        wheel(panel->labels()[1], -3); // over a label: the box turns
        QCOMPARE(panel->scrollOffset(), 6);
        QCOMPARE(tops(panel), (QList<int>{2, 26, 50}));
        // Five notches up would be 10 pixels, but the offset stops at 0.
        wheel(panel, 5);
        QCOMPARE(panel->scrollOffset(), 0);
        QCOMPARE(tops(panel), (QList<int>{8, 32, 56}));
        // The movie list is not inside the panel, so its wheel events never reach it.
        wheel(test::movieList(*m_main)->viewport(), -2); // elsewhere the box stays
        QCOMPARE(panel->scrollOffset(), 0);
    }

    void addDialogUsesItsTitleAndWheel()
    {
        addLinks({{u"1"_s, u"1"_s, u"Suche"_s, u"http://x.de/?q=%TITEL%&t=%TITEL%"_s},
                  {u"1"_s, u"2"_s, u"Zwei"_s, u"http://y.de"_s}});
        start();
        select(1); // the main list's selection does not count in the dialog
        test::trigger(*m_main, QStringLiteral("Neuhinzufgen1"));
        entry::AddDialog* dialog = test::addDialog(*m_main);
        // The accented title reaches the URL unchanged.
        dialog->form()->title()->setText(QStringLiteral("Léon"));
        ui::QuicklinkPanel* panel = dialog->quicklinkPanel();
        panel->labels().value(0)->click();
        QCOMPARE(m_env->desktop.urls,
                 QList<QUrl>{QUrl(QStringLiteral("http://x.de/?q=Léon&t=Léon"))});

        // The dialog keeps its own scroll value at the same 2 pixels per notch: -3 notches give 6.
        wheel(panel->labels()[0], -3);
        QCOMPARE(dialog->quicklinkScroll(), 6);
        QCOMPARE(tops(panel), (QList<int>{2, 26}));
        wheel(panel, 5);
        QCOMPARE(dialog->quicklinkScroll(), 0);
        QCOMPARE(tops(panel), (QList<int>{8, 32}));

        // a link added meanwhile shows at the next showing
        wheel(panel, -1);
        dialog->close();
        ui::Quicklinks::add(m_main->store().favoritendb(), 1, QStringLiteral("Neu"),
                            QStringLiteral("http://n.de"));
        test::trigger(*m_main, QStringLiteral("Neuhinzufgen1"));
        // The same panel is refreshed on reopening: Neu sorts first, and the offset is back at 0
        // despite the notch turned before closing.
        QCOMPARE(names(panel), (QStringList{u"Neu"_s, u"Suche"_s, u"Zwei"_s}));
        QCOMPARE(dialog->quicklinkScroll(), 0);
        QCOMPARE(tops(panel), (QList<int>{8, 32, 56}));
        dialog->close();
    }

    void catalogSwitchTakesItsLinks()
    {
        addLinks({{u"0"_s, u"1"_s, u"Alt"_s, u"http://alt.de"_s}});
        QTemporaryDir other;
        const QString second = m_env->makeCatalog(QStringLiteral("zweite.mdb"), other.path());
        addLinks({{u"0"_s, u"1"_s, u"Neu"_s, u"http://neu.de"_s},
                  {u"0"_s, u"2"_s, u"Noch"_s, u"http://noch.de"_s}},
                 second);
        start();
        // Turned before the switch, so the new labels must start unscrolled at 8 and 32.
        wheel(mainPanel(), -2);
        // The file chooser answers the switch action with the second catalog's path.
        m_env->files.answers.enqueue(second);
        test::trigger(*m_main, QStringLiteral("Datenbankwechseln1"));
        QCOMPARE(m_main->store().database().path(), second);
        QCOMPARE(names(mainPanel()), (QStringList{u"Neu"_s, u"Noch"_s}));
        QCOMPARE(tops(mainPanel()), (QList<int>{8, 32}));
    }

    void menuEntryOpensTheDialogAndRebuilds()
    {
        addLinks({{u"0"_s, u"1"_s, u"Alt"_s, u"http://alt.de"_s}});
        start();
        auto* action = m_main->findChild<QAction*>(QStringLiteral("Quicklinksverwalten1"));
        QVERIFY(action && action->isEnabled());
        bool seen = false;
        // Queued before the trigger; activeModalWidget is only the dialog if the action opens it
        // modally and waits in its loop.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<app::QuicklinksDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            seen = true;
            QCOMPARE(dialog->objectName(), QStringLiteral("TForm5"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Favoriten verwalten"));
            QCOMPARE(dialog->size(), QSize(668, 242));
            test::child<QLineEdit>(*dialog, QStringLiteral("Edit1"))
                ->setText(QStringLiteral("Neu"));
            test::child<QLineEdit>(*dialog, QStringLiteral("Edit2"))
                ->setText(QStringLiteral("http://neu.de"));
            // Called directly rather than through a click. The main panel still shows only Alt,
            // because the window rebuilds its labels after the dialog closes.
            dialog->addLink();
            QCOMPARE(names(test::quicklinkPanel(*m_main)),
                     QStringList{u"Alt"_s}); // not before closing
            dialog->close();
        });
        action->trigger();
        QVERIFY(seen);
        QCOMPARE(names(mainPanel()), (QStringList{u"Alt"_s, u"Neu"_s}));
    }
};

QTEST_MAIN(TestQuicklinksWindow)
#include "tst_quicklinkswindow.moc"
