// The main window's views follow what the catalog announces, whoever wrote: nothing here
// goes through the window's own commands.
#include "app/MainWindow.h"
#include "app/Program.h"
#include "entry/AddDialog.h"
#include "entry/EntrySave.h"
#include "entry/MovieEntry.h"
#include "loans/Lending.h"
#include "store/EntryNumbers.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

using namespace korvel;
using namespace Qt::StringLiterals;

class TestCatalogFollowing : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<app::MainWindow> m_main;

    QTreeView* list() const
    {
        return m_main->findChild<QTreeView*>(QStringLiteral("advlistview1"));
    }
    QString label(const char* name) const
    {
        const auto* l = m_main->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("(kein %1)").arg(QString::fromLatin1(name));
    }
    int rowOfTitle(const QString& title) const
    {
        const QAbstractItemModel* m = list()->model();
        for (int row = 0; row < m->rowCount(); ++row)
            for (int column = 1; column < m->columnCount(); ++column)
                if (m->index(row, column).data().toString() == title)
                    return row;
        return -1;
    }

  private slots:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_env->clearSettings();
        const QString catalog = m_env->makeCatalog();
        test::TestEnvironment::addEntry(
            catalog, {{u"nummer"_s, 7}, {u"visiblenr"_s, 7}, {u"titel"_s, u"Alpha"_s}});
        test::TestEnvironment::addEntry(
            catalog, {{u"nummer"_s, 8}, {u"visiblenr"_s, 8}, {u"titel"_s, u"Beta"_s}});
        m_main = app::startMainWindow(m_env->context, {});
        m_main->show();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }
    void cleanup()
    {
        m_main.reset();
        m_env.reset();
    }

    // A loan written elsewhere colours the row, fills its loan and shows in the panel of the
    // entry shown; its return takes all of it back.
    void loansWrittenElsewhereShow()
    {
        const int row = rowOfTitle(QStringLiteral("Alpha"));
        QVERIFY(row >= 0);
        const QModelIndex cell = list()->model()->index(row, 1);
        const QVariant plain = cell.data(Qt::BackgroundRole);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualRect(cell).center());
        QCOMPARE(label("label_verliehen_an"), QString());

        loans::lend(m_main->store(), {7},
                    {QStringLiteral("Max"), QStringLiteral("01.02.2004"), {}});
        QVERIFY(cell.data(Qt::BackgroundRole) != plain);
        QCOMPARE(label("label_verliehen_an"), QStringLiteral("An: Max"));

        loans::retournieren(m_main->store(), {7});
        QCOMPARE(cell.data(Qt::BackgroundRole), plain);
    }

    // An entry added elsewhere (an import, another window) joins the list and the count at
    // once, and an open add dialog takes the next key instead of the one now in use.
    void entriesAddedElsewhereReachListAndAddDialog()
    {
        QTest::keyClick(m_main.get(), Qt::Key_N, Qt::ControlModifier);
        auto* add = m_main->findChild<entry::AddDialog*>(QStringLiteral("TForm2"));
        QVERIFY(add && add->isVisible());
        QCOMPARE(add->nextKey(), 9);

        store::EntryNumbers elsewhere;
        entry::MovieEntry film;
        film.titel = QStringLiteral("Gamma");
        film.nummer = QStringLiteral("20");
        QCOMPARE(entry::saveNewEntry(m_main->store(), elsewhere, film, 9, QDate(2026, 12, 13)), 9);

        QCOMPARE(add->nextKey(), 10);
        QVERIFY(rowOfTitle(QStringLiteral("Gamma")) >= 0);
        QCOMPARE(label("StatusPanel0"), QStringLiteral("Datenbank: 3 Filme vorhanden"));
    }

    // Deleting elsewhere takes the rows out; the shown entry's panel empties.
    void entriesDeletedElsewhereLeaveTheList()
    {
        const int row = rowOfTitle(QStringLiteral("Beta"));
        const QModelIndex cell = list()->model()->index(row, 1);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualRect(cell).center());
        store::EntryNumbers elsewhere;
        entry::deleteEntries(m_main->store(), elsewhere, {8});
        QCOMPARE(rowOfTitle(QStringLiteral("Beta")), -1);
        QCOMPARE(list()->model()->rowCount(), 1);
        QCOMPARE(label("StatusPanel0"), QStringLiteral("Datenbank: 1 Filme vorhanden"));
    }
};

QTEST_MAIN(TestCatalogFollowing)
#include "tst_catalogfollowing.moc"
