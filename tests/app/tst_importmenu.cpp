// "Datei" > "Importieren...": the dialog opens modally from the main window, and the list, the
// used numbers and the lent set show the imported entries afterwards.
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/Program.h"
#include "entry/AddDialog.h"
#include "entry/EntryForm.h"
#include "import/ImportDialog.h"
#include "store/RecordSet.h"
#include "support/ScriptedDialogs.h"
#include "ui/TaskPanel.h"

#include <QAction>
#include <QApplication>
#include <QFile>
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

    // Chooses a CSV file with the given content in "Datei" > "Importieren..." and imports it;
    // false when the import dialog did not open.
    static bool importCsv(test::TestEnvironment& env, app::MainWindow& main,
                          const QByteArray& content)
    {
        const QString csv = env.programDir() + u"/filme.csv"_s;
        {
            QFile f(csv);
            if (!f.open(QIODevice::WriteOnly))
                return false;
            f.write(content);
        }
        env.files.answers.enqueue(csv);
        bool opened = false;
        QTimer::singleShot(0, &main, [&] {
            auto* d = qobject_cast<importing::ImportDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            opened = true;
            for (const char* name : {"ImportChooseFile", "ImportRun"}) {
                auto* link = test::child<ui::HoverLink>(*d, QString::fromLatin1(name));
                QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
            }
            if (d->isVisible())
                d->reject();
        });
        test::child<QAction>(*main.menuBar(), u"Importieren1"_s)->trigger();
        return opened;
    }

  private slots:
    void importFillsListNumbersAndLoans()
    {
        test::TestEnvironment env;
        env.clearSettings();
        const QString catalog = env.makeCatalog();
        test::TestEnvironment::addEntry(
            catalog, {{u"nummer"_s, 1}, {u"visiblenr"_s, 1}, {u"titel"_s, u"Alien"_s}});
        auto main = app::startMainWindow(env.context, {});
        QVERIFY(main);
        main->show();
        QCOMPARE(main->movieModel()->rowCount(), 1);

        QAction* item = test::child<QAction>(*main->menuBar(), u"Importieren1"_s);
        QCOMPARE(item->text(), u"Importieren..."_s);
        QMenu* file = main->menuBar()->actions().first()->menu();
        QVERIFY(file->actions().contains(item));

        QVERIFY(importCsv(
            env, *main,
            "Titel,Verliehen an,Verleihdatum\nZorro,,\nMatrix,J\xc3\xbcrgen,2024-03-07\n"));
        QCOMPARE(env.boxes.shown.size(), 1);
        QCOMPARE(env.boxes.shown[0].text, u"2 Filme wurden importiert."_s);
        QCOMPARE(main->movieModel()->rowCount(), 3);
        QCOMPARE(main->entryNumbers().numbers(), (QList<int>{1, 2, 3}));
        QVERIFY(!main->lentSet().contains(2));
        QVERIFY(main->lentSet().contains(3));
        QCOMPARE(main->lentSet().loans().value(3).borrower, u"Jürgen"_s);
        QCOMPARE(main->lentSet().loans().value(3).date, u"07.03.2024"_s);
    }

    // The add dialog stays open beside the main window and took its entry key when it opened;
    // an import meanwhile must not leave it saving onto a key the import gave.
    void addDialogOpenDuringImportSavesOnAFreeKey()
    {
        test::TestEnvironment env;
        env.clearSettings();
        const QString catalog = env.makeCatalog();
        test::TestEnvironment::addEntry(
            catalog, {{u"nummer"_s, 1}, {u"visiblenr"_s, 1}, {u"titel"_s, u"Alien"_s}});
        auto main = app::startMainWindow(env.context, {});
        QVERIFY(main);
        main->show();

        auto* tasks = test::child<QWidget>(*main, u"XPTask1"_s);
        auto* add = test::child<ui::HoverLink>(*tasks, u"XPHoverLabel1"_s);
        QCOMPARE(add->text(), u"Neu hinzufügen"_s);
        QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
        entry::AddDialog* dialog = main->addDialog();
        QVERIFY(dialog && dialog->isVisible());
        QTest::keyClicks(dialog->form()->title(), u"Solaris"_s);

        QVERIFY(importCsv(env, *main, "Titel\nZorro\nMatrix\n"));
        QCOMPARE(env.boxes.shown.size(), 1);
        QCOMPARE(env.boxes.shown[0].text, u"2 Filme wurden importiert."_s);
        QVERIFY(dialog->isVisible());

        auto* save = test::child<ui::HoverLink>(*dialog, u"XPHoverLabel1"_s);
        QCOMPARE(save->text(), u"Speichern"_s);
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());

        main->store().closeEntrySets();
        store::RecordSet rs(main->store().database(), u"probe"_s,
                            {u"select nummer, titel from haupt order by nummer"_s});
        rs.open();
        QStringList titles;
        QList<int> keys;
        for (; !rs.atEnd(); rs.next()) {
            keys << rs.value(u"nummer"_s).toInt();
            titles << rs.value(u"titel"_s).toString();
        }
        QCOMPARE(keys, (QList<int>{1, 2, 3, 4}));
        QCOMPARE(titles, (QStringList{u"Alien"_s, u"Zorro"_s, u"Matrix"_s, u"Solaris"_s}));
        QCOMPARE(dialog->nextKey(), 5);
        dialog->close();
    }
};

QTEST_MAIN(TestImportMenu)
#include "tst_importmenu.moc"
