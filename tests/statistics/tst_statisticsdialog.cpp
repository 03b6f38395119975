#include "app/MainWindow.h"
#include "app/Program.h"
#include "detail/DetailWindow.h"
#include "entry/EntrySave.h"
#include "loans/Lending.h"
#include "statistics/BarChart.h"
#include "statistics/StatisticsDialog.h"
#include "store/EntryNumbers.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"

#include "StatisticsFixture.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace korvel;

Q_DECLARE_METATYPE(std::function<void(store::CatalogStore&)>)

namespace {
QStringList texts(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* t : list)
        out << QString::fromUtf8(t);
    return out;
}
} // namespace

// The statistics window as the collector uses it: opened from the menu or with its key, a
// chart chosen, a bar clicked, an entry's detail window opened, the chart saved as a picture,
// and the figures following what the catalog announces while the window is open.
class TestStatisticsDialog : public QObject
{
    Q_OBJECT

    using Change = std::function<void(store::CatalogStore&)>;

  private:
    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<app::MainWindow> m_main;

    void start(bool withFixture)
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_env->clearSettings();
        m_env->context.today = [] { return test::fixtureToday(); };
        const QString catalog = m_env->makeCatalog();
        if (withFixture) {
            store::CatalogDatabase db;
            db.setPath(catalog);
            db.connect();
            test::fillStatisticsFixture(db);
        }
        m_main = app::startMainWindow(m_env->context, {});
        m_main->show();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }
    statistics::StatisticsDialog* dialog() const { return test::statisticsDialog(*m_main); }
    QString figure(const QString& caption) const
    {
        return test::child<QLabel>(*dialog(), caption)->text();
    }
    statistics::BarChart* chart() const
    {
        return test::child<statistics::BarChart>(*dialog(), QStringLiteral("balken"));
    }
    QTreeWidget* entries() const
    {
        return test::child<QTreeWidget>(*dialog(), QStringLiteral("eintraege"));
    }
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < entries()->topLevelItemCount(); ++i)
            out << entries()->topLevelItem(i)->text(0) + QStringLiteral(" #") +
                       entries()->topLevelItem(i)->text(1);
        return out;
    }
    void openWithMenu()
    {
        test::trigger(*m_main, QStringLiteral("Statistik1"));
        QVERIFY(dialog()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(dialog()));
    }
    // A click where the bar is drawn, as the user clicks it.
    void clickBar(int bar)
    {
        const QRect r = chart()->barRect(bar);
        QVERIFY(!r.isEmpty());
        QTest::mouseClick(chart(), Qt::LeftButton, Qt::NoModifier, r.center());
    }

  private slots:
    void cleanup()
    {
        m_main.reset();
        m_env.reset();
    }

    void openingWays_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Extras > Statistik...") << false;
        QTest::newRow("Ctrl+G") << true;
    }
    void openingWays()
    {
        QFETCH(bool, byKey);
        start(true);
        QCOMPARE(test::action(*m_main, QStringLiteral("Statistik1"))->text(),
                 QStringLiteral("Statistik...\tStrg+G"));
        QVERIFY(!dialog()->isVisible());
        if (byKey)
            test::pressKey(*m_main, Qt::Key_G, Qt::ControlModifier);
        else
            openWithMenu();
        QVERIFY(dialog()->isVisible());
        QCOMPARE(dialog()->windowTitle(), QStringLiteral("Statistik"));
        QCOMPARE(figure(QStringLiteral("Filme")), QStringLiteral("7"));
        QCOMPARE(figure(QStringLiteral("Wert der Sammlung")), QStringLiteral("28,43 €"));
        QCOMPARE(figure(QStringLiteral("Am längsten verliehen")),
                 QStringLiteral("Alpha an Eva, seit 07.03.2004 (8.135 Tage)"));
        QVERIFY(!test::child<QLabel>(*dialog(), QStringLiteral("leer"))->isVisible());
    }

    void chosenBarListsItsEntriesAndOpensTheirDetails()
    {
        start(true);
        openWithMenu();
        auto* chooser = test::child<QComboBox>(*dialog(), QStringLiteral("diagramm"));
        QCOMPARE(chooser->currentText(), QStringLiteral("Filme je Genre"));
        // the next chart, chosen with the keyboard as the user does
        chooser->setFocus();
        QTest::keyClick(chooser, Qt::Key_Down);
        QCOMPARE(chooser->currentText(), QStringLiteral("Filme je Jahrzehnt"));
        QCOMPARE(chart()->content().bars.value(1), (std::pair{QStringLiteral("1980er"), 3}));
        QCOMPARE(entries()->topLevelItemCount(), 0);

        clickBar(1);
        QCOMPARE(listed(), texts({"Epsilon #50", "Eta #", "Gamma #30"}));
        QCOMPARE(test::child<QLabel>(*dialog(), QStringLiteral("balkenfilme"))->text(),
                 QStringLiteral("1980er: 3 Filme"));
        QCOMPARE(chart()->chosen(), 1);

        detail::DetailWindow* details = test::detailWindow(*m_main);
        QVERIFY(!details->isVisible());
        QTreeWidgetItem* gamma = entries()->topLevelItem(2);
        const QPoint at = entries()->visualItemRect(gamma).center();
        // a double-click as the window system delivers it: a click, then the second press
        QTest::mouseClick(entries()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(entries()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTRY_VERIFY(details->isVisible());
        QCOMPARE(details->windowTitle(), QStringLiteral("Details zur DVD #30 [Gamma] - 3er Set"));
        QTest::keyClick(details, Qt::Key_Escape);
        QVERIFY(!details->isVisible());
        // another chart forgets the bar
        QTest::keyClick(chooser, Qt::Key_Down);
        QCOMPARE(entries()->topLevelItemCount(), 0);
        QCOMPARE(chart()->chosen(), -1);
    }

    void followsTheCatalog_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("films");
        QTest::addColumn<QString>("lent");
        QTest::addColumn<QStringList>("comedies"); // the listed bar "Komödie" afterwards
        QTest::newRow("an entry saved") << Change([](store::CatalogStore& s) {
            store::EntryNumbers numbers;
            entry::MovieEntry e;
            e.titel = QStringLiteral("Aal");
            e.genre = QStringLiteral("komödie");
            e.nummer = QStringLiteral("80");
            entry::saveNewEntry(s, numbers, e, 8, test::fixtureToday());
        }) << QStringLiteral("8") << QStringLiteral("4")
                                        << texts({"Aal #80", "Delta #40", "Eta #", "Gamma #30"});
        QTest::newRow("an entry changed") << Change([](store::CatalogStore& s) {
            store::EntryNumbers numbers;
            auto loaded = entry::loadStoredEntry(s, 1);
            loaded->entry.genre = QStringLiteral("Komödie");
            entry::saveEditedEntry(s, numbers, loaded->entry, 1, loaded->visibleNumber, false);
        }) << QStringLiteral("7") << QStringLiteral("4")
                                          << texts(
                                                 {"Alpha #10", "Delta #40", "Eta #", "Gamma #30"});
        QTest::newRow("an entry deleted") << Change([](store::CatalogStore& s) {
            store::EntryNumbers numbers;
            entry::deleteEntries(s, numbers, {3});
        }) << QStringLiteral("6") << QStringLiteral("4")
                                          << texts({"Delta #40", "Eta #"});
        QTest::newRow("an entry lent") << Change([](store::CatalogStore& s) {
            loans::lend(s, {3}, {QStringLiteral("Ina"), QStringLiteral("01.01.2000"), {}});
        }) << QStringLiteral("7") << QStringLiteral("5")
                                       << texts({"Delta #40", "Eta #", "Gamma #30"});
        QTest::newRow("an entry returned")
            << Change([](store::CatalogStore& s) { loans::retournieren(s, {4}); })
            << QStringLiteral("7") << QStringLiteral("3")
            << texts({"Delta #40", "Eta #", "Gamma #30"});
        QTest::newRow("another catalog opened") << Change([](store::CatalogStore& s) {
            s.database().execute(QStringLiteral("delete from haupt where nummer > 2"));
            s.events().announceOpened();
        }) << QStringLiteral("2") << QStringLiteral("2")
                                                << QStringList();
    }
    void followsTheCatalog()
    {
        QFETCH(Change, change);
        QFETCH(QString, films);
        QFETCH(QString, lent);
        QFETCH(QStringList, comedies);
        start(true);
        openWithMenu();
        clickBar(0);
        QCOMPARE(listed(), texts({"Delta #40", "Eta #", "Gamma #30"}));
        change(m_main->store());
        QCOMPARE(figure(QStringLiteral("Filme")), films);
        QCOMPARE(figure(QStringLiteral("Verliehen")), lent);
        QCOMPARE(listed(), comedies);
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    void savesTheShownChartAsPicture()
    {
        start(true);
        openWithMenu();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("genres"));
        m_env->files.answers.enqueue(file);
        test::clickLink(*dialog(), QStringLiteral("XPHoverLabel1"));
        QCOMPARE(m_env->files.titles.value(0), QStringLiteral("Diagramm als Bild speichern"));
        QImage saved(file + QStringLiteral(".png"));
        QVERIFY(!saved.isNull());
        QCOMPARE(saved.size(), chart()->size() * chart()->devicePixelRatioF());
        QCOMPARE(saved, chart()->image().convertToFormat(saved.format()));
        QVERIFY(m_env->boxes.shown.isEmpty());

        // a folder that does not exist: told, not passed over as saved
        const QString nowhere = dir.filePath(QStringLiteral("fehlt/bild.png"));
        m_env->files.answers.enqueue(nowhere);
        test::clickLink(*dialog(), QStringLiteral("XPHoverLabel1"));
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Error);
        QCOMPARE(m_env->boxes.shown[0].text,
                 QStringLiteral("Das Bild konnte nicht gespeichert werden:\n") + nowhere);
    }

    void emptyCatalogShowsASentence()
    {
        start(false);
        openWithMenu();
        auto* sentence = test::child<QLabel>(*dialog(), QStringLiteral("leer"));
        QVERIFY(sentence->isVisible());
        QCOMPARE(sentence->text(),
                 QStringLiteral("Der Katalog enthält noch keine Filme. Sobald Filme erfasst sind, "
                                "zeigt dieses Fenster ihre Zahlen und Diagramme."));
        QVERIFY(!chart()->isVisible());
        test::clickLink(*dialog(), QStringLiteral("XPHoverLabel1"));
        QVERIFY(m_env->files.titles.isEmpty());
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].text,
                 QStringLiteral("Der Katalog enthält noch keine Filme: es gibt kein Diagramm zu "
                                "speichern."));
        // the first entry arrives while the window is open
        store::EntryNumbers numbers;
        entry::MovieEntry e;
        e.titel = QStringLiteral("Erster");
        entry::saveNewEntry(m_main->store(), numbers, e, 1, test::fixtureToday());
        QVERIFY(!sentence->isVisible());
        QVERIFY(chart()->isVisible());
        QCOMPARE(figure(QStringLiteral("Filme")), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestStatisticsDialog)
#include "tst_statisticsdialog.moc"
