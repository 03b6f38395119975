// "Datei" > "Importieren...": the dialog opens modally from the main window, and the list, the
// used numbers and the lent set show the imported entries afterwards.
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/Program.h"
#include "entry/AddDialog.h"
#include "entry/EntryForm.h"
#include "import/ImportDialog.h"
#include "store/RecordSet.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"
#include "ui/TaskPanel.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

using namespace korvel;
using namespace Qt::StringLiterals;

class TestImportMenu : public QObject
{
    Q_OBJECT

    // The main window shown on a new catalog holding the titles, numbered from 1.
    static std::unique_ptr<app::MainWindow> shownOn(test::TestEnvironment& env,
                                                    const QStringList& titles)
    {
        env.clearSettings();
        const QString catalog = env.makeCatalog();
        for (int i = 0; i < titles.size(); ++i)
            test::TestEnvironment::addEntry(
                catalog, {{u"nummer"_s, i + 1}, {u"visiblenr"_s, i + 1}, {u"titel"_s, titles[i]}});
        auto main = app::startMainWindow(env.context, {});
        if (main)
            main->show();
        return main;
    }

    // Chooses a file of the given name and content in "Datei" > "Importieren..." and imports
    // it; false when the import dialog did not open.
    static bool importFile(test::TestEnvironment& env, app::MainWindow& main, const QString& name,
                           const QByteArray& content)
    {
        const QString path = env.programDir() + u'/' + name;
        {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                return false;
            f.write(content);
        }
        env.files.answers.enqueue(path);
        bool opened = false;
        QTimer::singleShot(0, &main, [&] {
            auto* d = qobject_cast<importing::ImportDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            opened = true;
            for (const char* link : {"ImportChooseFile", "ImportRun"}) {
                auto* l = test::child<ui::HoverLink>(*d, QString::fromLatin1(link));
                QTest::mouseClick(l, Qt::LeftButton, {}, l->rect().center());
            }
            if (d->isVisible())
                QTest::keyClick(d, Qt::Key_Escape);
        });
        test::child<QAction>(*main.menuBar(), u"Importieren1"_s)->trigger();
        return opened;
    }
    static bool importCsv(test::TestEnvironment& env, app::MainWindow& main,
                          const QByteArray& content)
    {
        return importFile(env, main, u"filme.csv"_s, content);
    }

    // A video collection of the other catalog program: n entries "Film 1"..., each with the
    // same embedded picture as its cover; the second one lent with a remark.
    static QByteArray tellicoCollection(int n)
    {
        QImage picture(20, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<tellico syntaxVersion=\"11\"><collection title=\"Filme\" type=\"3\">";
        for (int i = 1; i <= n; ++i)
            xml += QStringLiteral("<entry id=\"%1\"><title>Film %1</title>"
                                  "<cover>bild.png</cover></entry>")
                       .arg(i)
                       .toUtf8();
        xml += "<images><image id=\"bild.png\" format=\"PNG\" width=\"20\" height=\"30\">" +
               png.toBase64() + "</image></images></collection>";
        xml += "<borrowers><borrower name=\"J\xc3\xbcrgen\" uid=\"b1\">"
               "<loan uid=\"l1\" entryRef=\"2\" loanDate=\"2024-03-07\">"
               "Bitte bald zur\xc3\xbc"
               "ck</loan></borrower></borrowers>";
        return xml + "</tellico>";
    }

    static int hauptRows(app::MainWindow& main)
    {
        main.store().closeEntrySets();
        store::RecordSet rs(main.store().database(), u"probe"_s, {u"select * from haupt"_s});
        rs.open();
        return rs.recordCount();
    }

    static QByteArray jetFixture(const QString& name)
    {
        QFile f(QStringLiteral(KORVEL_TEST_DATA "/jet/") + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The values of one column of what the query selects.
    static QVariantList column(app::MainWindow& main, const QString& sql, const QString& name)
    {
        main.store().closeEntrySets();
        store::RecordSet rs(main.store().database(), u"probe"_s, {sql});
        rs.open();
        QVariantList out;
        for (; !rs.atEnd(); rs.next())
            out << rs.value(name);
        return out;
    }

  private slots:
    // A catalog kept on Windows imports next to the entries there, with its audio and
    // subtitle rows, loans (an older layout's from its loan table), thumbnails and entry dates.
    void jetCatalogImports_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("audio");
        QTest::addColumn<int>("subtitles");
        QTest::addColumn<QList<int>>("lent");
        QTest::addColumn<int>("thumbnails");
        QTest::addColumn<QString>("firstAdded");
        // the fourth film's picture lies on the Windows machine: its path stays for a later
        // "Neuen Cover-Ordner festlegen"
        QTest::addColumn<QString>("fourthCover");
        // keys 2, 3, ... in the order of the Windows catalog's keys
        QTest::newRow("today's layout")
            << u"catalog-current.mdb"_s << 12 << 18 << 4 << QList<int>{3, 8, 13} << 6
            << u"2004-02-02"_s << u"C:\\Programme\\DVD Korvel\\Cover\\4.jpg"_s;
        QTest::newRow("oldest layout") << u"catalog-oldest.mdb"_s << 6 << 6 << 0 << QList<int>{4}
                                       << 0 << QString() << QString();
    }
    void jetCatalogImports()
    {
        QFETCH(QString, fixture);
        QFETCH(int, entries);
        QFETCH(int, audio);
        QFETCH(int, subtitles);
        QFETCH(QList<int>, lent);
        QFETCH(int, thumbnails);
        QFETCH(QString, firstAdded);
        QFETCH(QString, fourthCover);
        test::TestEnvironment env;
        env.context.today = [] { return QDate(2026, 12, 13); };
        auto main = shownOn(env, {u"Alien"_s});
        QVERIFY(main);
        QVERIFY(importFile(env, *main, u"windows.mdb"_s, jetFixture(fixture)));
        QCOMPARE(env.boxes.shown.size(), 1);
        QCOMPARE(env.boxes.shown[0].text, u"%1 Filme wurden importiert."_s.arg(entries));
        QCOMPARE(test::movieModel(*main)->rowCount(), entries + 1);
        QCOMPARE(column(*main, u"select * from sprachen where nummer > 1"_s, u"nummer"_s).size(),
                 audio);
        QCOMPARE(column(*main, u"select * from untertitel where nummer > 1"_s, u"nummer"_s).size(),
                 subtitles);
        for (int key = 2; key <= entries + 1; ++key)
            QCOMPARE(test::shownAsLent(*main, key), lent.contains(key));
        if (lent == QList<int>{4}) {
            const auto loan = test::storedLoans(main->store()).value(4);
            QCOMPARE(loan.borrower, u"Max Müller"_s);
        }
        QFile expected(QStringLiteral(KORVEL_TEST_DATA "/jet/expected/thumbnail.jpg"));
        QVERIFY(!thumbnails || expected.open(QIODevice::ReadOnly));
        const QByteArray thumbnail = thumbnails ? expected.readAll() : QByteArray();
        int same = 0;
        for (const QVariant& v : column(*main, u"select * from haupt"_s, u"cover_thumb"_s))
            same += !v.toByteArray().isEmpty() && v.toByteArray() == thumbnail;
        QCOMPARE(same, thumbnails);
        const QDate added =
            column(*main, u"select * from haupt where nummer = 2"_s, u"eingabedatum"_s)
                .value(0)
                .toDate();
        QCOMPARE(added, firstAdded.isEmpty() ? QDate(2026, 12, 13)
                                             : QDate::fromString(firstAdded, Qt::ISODate));
        QCOMPARE(test::storedNumbers(main->store()).size(), entries + 1);
        QCOMPARE(column(*main, u"select * from haupt where nummer = 5"_s, u"cover"_s)
                     .value(0)
                     .toString(),
                 fourthCover);
    }

    // A damaged Jet file and one of another program are told, and nothing is imported.
    void unusableJetFileImportsNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray current = jetFixture(u"catalog-current.mdb"_s);
        QTest::newRow("cut off") << current.left(current.size() / 2)
                                 << u"Die Access-Datenbank \"%1\" ist beschädigt und kann nicht "
                                    u"vollständig gelesen werden. Es wurde nichts übernommen."_s;
        QTest::newRow("another program's") << jetFixture(u"not-a-catalog.mdb"_s)
                                           << u"Die Access-Datenbank \"%1\" ist keine "
                                              u"Filmdatenbank: Ihr fehlt die Tabelle \"haupt\". "
                                              u"Es wurde nichts übernommen."_s;
    }
    void unusableJetFileImportsNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        test::TestEnvironment env;
        auto main = shownOn(env, {u"Alien"_s});
        QVERIFY(main);
        QVERIFY(importFile(env, *main, u"windows.mdb"_s, bytes));
        // (the second box answers the click on "Importieren" with nothing read)
        QCOMPARE(env.boxes.shown.size(), 2);
        QCOMPARE(env.boxes.shown[0].kind, ui::MessageBoxes::Kind::Error);
        QCOMPARE(env.boxes.shown[0].text,
                 message.arg(QDir::toNativeSeparators(env.programDir() + u"/windows.mdb"_s)));
        QCOMPARE(hauptRows(*main), 1);
        QCOMPARE(test::movieModel(*main)->rowCount(), 1);
    }

    void importFillsListNumbersAndLoans()
    {
        test::TestEnvironment env;
        auto main = shownOn(env, {u"Alien"_s});
        QVERIFY(main);
        QCOMPARE(test::movieModel(*main)->rowCount(), 1);

        QAction* item = test::child<QAction>(*main->menuBar(), u"Importieren1"_s);
        QCOMPARE(item->text(), u"Importieren..."_s);
        QMenu* file = main->menuBar()->actions().first()->menu();
        QVERIFY(file->actions().contains(item));

        QVERIFY(importCsv(
            env, *main,
            "Titel,Verliehen an,Verleihdatum\nZorro,,\nMatrix,J\xc3\xbcrgen,2024-03-07\n"));
        QCOMPARE(env.boxes.shown.size(), 1);
        QCOMPARE(env.boxes.shown[0].text, u"2 Filme wurden importiert."_s);
        QCOMPARE(test::movieModel(*main)->rowCount(), 3);
        QCOMPARE(test::storedNumbers(main->store()), (QList<int>{1, 2, 3}));
        QVERIFY(!test::shownAsLent(*main, 2));
        QVERIFY(test::shownAsLent(*main, 3));
        QCOMPARE(test::storedLoans(main->store()).value(3).borrower, u"Jürgen"_s);
        QCOMPARE(test::storedLoans(main->store()).value(3).date, u"07.03.2024"_s);

        // a loan of the other catalog program brings its remark along
        QVERIFY(importFile(env, *main, u"sammlung.tc"_s, tellicoCollection(2)));
        QCOMPARE(env.boxes.shown.size(), 2);
        QCOMPARE(env.boxes.shown[1].text, u"2 Filme wurden importiert."_s);
        QCOMPARE(test::movieModel(*main)->rowCount(), 5);
        QVERIFY(!test::shownAsLent(*main, 4));
        QVERIFY(test::shownAsLent(*main, 5));
        const auto loans = test::storedLoans(main->store());
        QCOMPARE(loans.value(5).borrower, u"Jürgen"_s);
        QCOMPARE(loans.value(5).date, u"07.03.2024"_s);
        QCOMPARE(loans.value(5).remark, u"Bitte bald zurück"_s);
        // the imported numbers are held: a new entry is offered the next one
        QCOMPARE(test::proposedNumber(*main), u"6"_s);
    }

    // A search left in the box does not survive the import: the list shows every entry, the
    // box is emptied with it.
    void importClearsTheSearch()
    {
        test::TestEnvironment env;
        auto main = shownOn(env, {u"Alien"_s, u"Brazil"_s});
        QVERIFY(main);
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QLineEdit* search = test::searchBox(*main);
        QTest::keyClicks(search, u"Brazil"_s);
        QTRY_COMPARE(test::movieModel(*main)->rowCount(), 1);

        QVERIFY(importCsv(env, *main, "Titel\nZorro\n"));
        QCOMPARE(env.boxes.shown.size(), 1);
        QCOMPARE(env.boxes.shown[0].text, u"1 Film wurde importiert."_s);
        QCOMPARE(search->text(), QString());
        QCOMPARE(test::movieModel(*main)->rowCount(), 3);
        // no search still pending from the typed term narrows the list afterwards
        QTest::qWait(600);
        QCOMPARE(test::movieModel(*main)->rowCount(), 3);
    }

    // An entry that cannot be written ends the import with the program's error naming it; the
    // catalog and the cover folder stay as they were.
    void failingEntryLeavesTheCatalogAsItWas()
    {
        test::TestEnvironment env;
        auto main = shownOn(env, {u"Alien"_s});
        QVERIFY(main);
        // the catalog refuses the 50th entry however it is written
        main->store().closeEntrySets();
        for (const char* when : {"insert", "update"})
            main->store().database().execute(
                QStringLiteral("create trigger refuse_%1 before %1 on haupt "
                               "when new.titel = 'Film 50' "
                               "begin select raise(abort, 'Schreibfehler'); end")
                    .arg(QLatin1String(when)));
        const QString covers =
            QFileInfo(main->store().database().path()).absolutePath() + u"/Cover"_s;
        QVERIFY(!QFileInfo::exists(covers));

        QVERIFY(importFile(env, *main, u"sammlung.tc"_s, tellicoCollection(100)));

        QCOMPARE(env.boxes.shown.size(), 1);
        const QString shown = env.boxes.shown[0].text;
        QVERIFY2(
            shown.startsWith(u"Der Eintrag 50 (\"Film 50\") konnte nicht importiert werden: "_s) &&
                shown.contains(u"Schreibfehler"_s) &&
                shown.endsWith(u"\nEs wurde nichts importiert."_s),
            qPrintable(shown));
        QCOMPARE(hauptRows(*main), 1);
        QCOMPARE(test::movieModel(*main)->rowCount(), 1);
        QCOMPARE(test::storedNumbers(main->store()), QList<int>{1});
        QVERIFY(test::storedLoans(main->store()).isEmpty());
        QVERIFY(!test::shownAsLent(*main, 1));
        // none of the numbers the import gave before it failed is held
        QCOMPARE(test::proposedNumber(*main), u"2"_s);
        QVERIFY(!QFileInfo::exists(covers) || QDir(covers).isEmpty());
    }

    // The add dialog stays open beside the main window and took its entry key and proposed its
    // visible number when it opened; an import meanwhile must not leave it saving onto a key or
    // a proposed number the import gave. A number the user typed himself stays his.
    void addDialogOpenDuringImportSavesOnAFreeKey_data()
    {
        QTest::addColumn<QString>("typed"); // into the number field, empty for none
        QTest::addColumn<QString>("shown"); // the number field after the import
        QTest::newRow("proposed number") << QString() << u"4"_s;
        QTest::newRow("own number") << u"77"_s << u"77"_s;
    }
    void addDialogOpenDuringImportSavesOnAFreeKey()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        test::TestEnvironment env;
        auto main = shownOn(env, {u"Alien"_s});
        QVERIFY(main);

        auto* tasks = test::child<QWidget>(*main, u"XPTask1"_s);
        auto* add = test::child<ui::HoverLink>(*tasks, u"XPHoverLabel1"_s);
        QCOMPARE(add->text(), u"Neu hinzufügen"_s);
        QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
        entry::AddDialog* dialog = test::addDialog(*main);
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->form()->number()->text(), u"2"_s);
        if (!typed.isEmpty()) {
            dialog->form()->number()->selectAll();
            QTest::keyClicks(dialog->form()->number(), typed);
        }
        QTest::keyClicks(dialog->form()->title(), u"Solaris"_s);

        QVERIFY(importCsv(env, *main, "Titel\nZorro\nMatrix\n"));
        QCOMPARE(env.boxes.shown.size(), 1);
        QCOMPARE(env.boxes.shown[0].text, u"2 Filme wurden importiert."_s);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->form()->number()->text(), shown);

        auto* save = test::child<ui::HoverLink>(*dialog, u"XPHoverLabel1"_s);
        QCOMPARE(save->text(), u"Speichern"_s);
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());

        main->store().closeEntrySets();
        store::RecordSet rs(main->store().database(), u"probe"_s,
                            {u"select nummer, visiblenr, titel from haupt order by nummer"_s});
        rs.open();
        QStringList titles;
        QList<int> keys;
        QList<int> numbers;
        for (; !rs.atEnd(); rs.next()) {
            keys << rs.value(u"nummer"_s).toInt();
            numbers << rs.value(u"visiblenr"_s).toInt();
            titles << rs.value(u"titel"_s).toString();
        }
        QCOMPARE(keys, (QList<int>{1, 2, 3, 4}));
        QCOMPARE(numbers, (QList<int>{1, 2, 3, shown.toInt()}));
        QCOMPARE(titles, (QStringList{u"Alien"_s, u"Zorro"_s, u"Matrix"_s, u"Solaris"_s}));
        QCOMPARE(dialog->nextKey(), 5);
        // the next proposal is free again
        QCOMPARE(dialog->form()->number()->text(), typed.isEmpty() ? u"5"_s : u"4"_s);
        dialog->close();
    }
};

QTEST_MAIN(TestImportMenu)
#include "tst_importmenu.moc"
