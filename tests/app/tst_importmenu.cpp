// "Datei" > "Importieren...": the dialog opens modally from the main window, and the list, the
// used numbers and the lent set show the imported entries afterwards.
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/Program.h"
#include "import/ImportDialog.h"
#include "support/ScriptedDialogs.h"
#include "ui/TaskPanel.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

using namespace korvel;
using namespace Qt::StringLiterals;

class TestImportMenu : public QObject
{
    Q_OBJECT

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

        const QString csv = env.programDir() + u"/filme.csv"_s;
        {
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Titel,Verliehen an,Verleihdatum\nZorro,,\nMatrix,J\xc3\xbcrgen,2024-03-07\n");
        }
        env.files.answers.enqueue(csv);
        bool opened = false;
        QTimer::singleShot(0, this, [&] {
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
        item->trigger();

        QVERIFY(opened);
        QCOMPARE(env.boxes.shown.size(), 1);
        QCOMPARE(env.boxes.shown[0].text, u"2 Filme wurden importiert."_s);
        QCOMPARE(main->movieModel()->rowCount(), 3);
        QCOMPARE(main->entryNumbers().numbers(), (QList<int>{1, 2, 3}));
        QVERIFY(!main->lentSet().contains(2));
        QVERIFY(main->lentSet().contains(3));
        QCOMPARE(main->lentSet().loans().value(3).borrower, u"Jürgen"_s);
        QCOMPARE(main->lentSet().loans().value(3).date, u"07.03.2024"_s);
    }
};

QTEST_MAIN(TestImportMenu)
#include "tst_importmenu.moc"
