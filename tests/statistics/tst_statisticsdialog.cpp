/*
 * Drives the statistics window through the real main window in a scripted test environment. start
 * sets up the environment with the fixture's today, optionally fills a fresh catalog, and shows
 * the main window; each test then opens the dialog through the Statistik1 action or its key.
 * Helpers find the dialog's labels, chart and entry list by object name, so the tests click and
 * type on real widgets. File choosers and message boxes are answered from queues in the
 * environment, and the boxes shown are recorded. Tests change the catalog through the program's
 * own store functions and check that the open window follows.
 */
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
#include "ui/Look.h"
#include "wishlist/Wishlist.h"

#include "../store/OldCatalogs.h"
#include "StatisticsFixture.h"

#include <cmath>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace korvel;
using korvel::test::texts;

// Registered for the data columns that carry a catalog change and a message-box answer.
Q_DECLARE_METATYPE(std::function<void(store::CatalogStore&)>)
Q_DECLARE_METATYPE(korvel::ui::MessageBoxes::Button)

namespace {
// The contrast of two colours as readers' guidelines measure it (1 to 21).
double contrast(const QColor& a, const QColor& b)
{
    // Each channel in the range 0 to 1 is linearised by the sRGB curve, then weighted by green's
    // large and blue's small share of brightness.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Divides the lighter luminance by the darker, each plus 0.05: white (1.0) against black (0.0)
    // gives 1.05 / 0.05 = 21, the top of the range.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    // A file that cannot be read yields empty bytes, which then fail the comparison instead of
    // stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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

    // Each test calls start itself because cleanup tears everything down. The fixture is written
    // through a separate connection that goes out of scope before the main window opens the same
    // file.
    void start(bool withFixture)
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_env->clearSettings();
        // today is fixed so that this year, last year and loan lengths match the fixture's
        // hand-counted figures.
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
        // The shortcuts and clicks below need the main window to be active.
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }
    statistics::StatisticsDialog* dialog() const { return test::statisticsDialog(*m_main); }
    QString figure(const QString& caption) const
    {
        // Each figure label's object name is its caption, so a caption picks out its value label.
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
        // Column 0 holds the title and column 1 the visible number, joined in the same form as the
        // expected lists.
        for (int i = 0; i < entries()->topLevelItemCount(); ++i)
            out << entries()->topLevelItem(i)->text(0) + QStringLiteral(" #") +
                       entries()->topLevelItem(i)->text(1);
        return out;
    }
    void openWithMenu()
    {
        test::trigger(*m_main, QStringLiteral("Statistik1"));
        QVERIFY(dialog()->isVisible());
        // Waiting for exposure lets the dialog be laid out before its widgets are clicked.
        QVERIFY(QTest::qWaitForWindowExposed(dialog()));
    }
    // A click where the bar is drawn, as the user clicks it.
    void clickBar(int bar)
    {
        const QRect r = chart()->barRect(bar);
        // An empty rectangle would put the click outside any bar and leave nothing chosen.
        QVERIFY(!r.isEmpty());
        QTest::mouseClick(chart(), Qt::LeftButton, Qt::NoModifier, r.center());
    }

  private slots:
    void cleanup()
    {
        // The window is released first, then the environment whose context it was started with.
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
        // The action's text shows the shortcut after a tab, in its German key name.
        QCOMPARE(test::action(*m_main, QStringLiteral("Statistik1"))->text(),
                 QStringLiteral("Statistik...\tStrg+G"));
        // The dialog exists before it is first shown.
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
        // leer is the sentence for an empty catalog; it stays hidden while entries exist.
        QVERIFY(!test::child<QLabel>(*dialog(), QStringLiteral("leer"))->isVisible());
    }

    void chosenBarListsItsEntriesAndOpensTheirDetails()
    {
        start(true);
        openWithMenu();
        auto* chooser = test::child<QComboBox>(*dialog(), QStringLiteral("diagramm"));
        // The dialog opens on the genre chart.
        QCOMPARE(chooser->currentText(), QStringLiteral("Filme je Genre"));
        // the next chart, chosen with the keyboard as the user does
        chooser->setFocus();
        QTest::keyClick(chooser, Qt::Key_Down);
        QCOMPARE(chooser->currentText(), QStringLiteral("Filme je Jahrzehnt"));
        // Bar 1 is 1980er because the decades follow time order after 1970er; content() gives the
        // drawn label and count pairs.
        QCOMPARE(chart()->content().bars.value(1), (std::pair{QStringLiteral("1980er"), 3}));
        // No bar is chosen after a chart change, so the entry list starts empty.
        QCOMPARE(entries()->topLevelItemCount(), 0);

        clickBar(1);
        QCOMPARE(listed(), texts({"Epsilon #50", "Eta #", "Gamma #30"}));
        QCOMPARE(test::child<QLabel>(*dialog(), QStringLiteral("balkenfilme"))->text(),
                 QStringLiteral("1980er: 3 Filme"));
        QCOMPARE(chart()->chosen(), 1);

        detail::DetailWindow* details = test::detailWindow(*m_main);
        QVERIFY(!details->isVisible());
        // Row 2 is Gamma because the list is sorted by title: Epsilon, Eta, Gamma.
        QTreeWidgetItem* gamma = entries()->topLevelItem(2);
        const QPoint at = entries()->visualItemRect(gamma).center();
        // a double-click as the window system delivers it: a click, then the second press
        QTest::mouseClick(entries()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(entries()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        // QTRY_VERIFY keeps processing events while it polls, so the window may open after the
        // click has returned.
        QTRY_VERIFY(details->isVisible());
        // Gamma's visible number 30 and its three discs both appear in the title.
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
        QTest::addColumn<QString>("wishes");
        const QString threeWishes = QStringLiteral("3 (zusammen 10,00 €)");
        // Lower-case komödie joins the Komödie bar and is listed under its own title and visible
        // number.
        QTest::newRow("an entry saved") << Change([](store::CatalogStore& s) {
            store::EntryNumbers numbers;
            entry::MovieEntry e;
            e.titel = QStringLiteral("Aal");
            e.genre = QStringLiteral("komödie");
            e.nummer = QStringLiteral("80");
            entry::saveNewEntry(s, numbers, e, 8, test::fixtureToday());
        }) << QStringLiteral("8") << QStringLiteral("4")
                                        << texts({"Aal #80", "Delta #40", "Eta #", "Gamma #30"})
                                        << threeWishes;
        // Alpha's genre changes from Drama to Komödie, so the listed bar gains Alpha while the
        // number of films stays the same.
        QTest::newRow("an entry changed") << Change([](store::CatalogStore& s) {
            store::EntryNumbers numbers;
            auto loaded = entry::loadStoredEntry(s, 1);
            loaded->entry.genre = QStringLiteral("Komödie");
            entry::saveEditedEntry(s, numbers, loaded->entry, 1, loaded->visibleNumber, false);
        }) << QStringLiteral("7") << QStringLiteral("4")
                                          << texts({"Alpha #10", "Delta #40", "Eta #", "Gamma #30"})
                                          << threeWishes;
        // Deleting key 3 removes Gamma from both the count and the list.
        QTest::newRow("an entry deleted") << Change([](store::CatalogStore& s) {
            store::EntryNumbers numbers;
            entry::deleteEntries(s, numbers, {3});
        }) << QStringLiteral("6") << QStringLiteral("4")
                                          << texts({"Delta #40", "Eta #"}) << threeWishes;
        // Lending Gamma, which was not lent yet, raises the count from four to five.
        QTest::newRow("an entry lent") << Change([](store::CatalogStore& s) {
            loans::lend(s, {3}, {QStringLiteral("Ina"), QStringLiteral("01.01.2000"), {}});
        }) << QStringLiteral("7") << QStringLiteral("5")
                                       << texts({"Delta #40", "Eta #", "Gamma #30"}) << threeWishes;
        // Returning Delta lowers the count to three.
        QTest::newRow("an entry returned")
            << Change([](store::CatalogStore& s) { loans::retournieren(s, {4}); })
            << QStringLiteral("7") << QStringLiteral("3")
            << texts({"Delta #40", "Eta #", "Gamma #30"}) << threeWishes;
        // The rows are deleted with plain SQL and then announceOpened is sent, as when another
        // file opens. Only Alpha and Beta remain, both lent and neither a comedy, so the list
        // empties.
        QTest::newRow("another catalog opened") << Change([](store::CatalogStore& s) {
            s.database().execute(QStringLiteral("delete from haupt where nummer > 2"));
            s.events().announceOpened();
        }) << QStringLiteral("2") << QStringLiteral("2")
                                                << QStringList() << threeWishes;
        // 5.5 joins the 10.00 already wished for: 15.50 over four wishes.
        QTest::newRow("a wish added") << Change([](store::CatalogStore& s) {
            wishlist::Wishlist::add(s, {0, QStringLiteral("Neu"), {}, 5.5, {}, {}});
        }) << QStringLiteral("7") << QStringLiteral("4")
                                      << texts({"Delta #40", "Eta #", "Gamma #30"})
                                      << QStringLiteral("4 (zusammen 15,50 €)");
        // Wish 1 drops from 9.99 to 1.99: 1.99 + 0.01 = 2.00.
        QTest::newRow("a wish changed") << Change([](store::CatalogStore& s) {
            wishlist::Wishlist::change(s, {1, QStringLiteral("Wunsch"), {}, 1.99, {}, {}});
        }) << QStringLiteral("7") << QStringLiteral("4")
                                        << texts({"Delta #40", "Eta #", "Gamma #30"})
                                        << QStringLiteral("3 (zusammen 2,00 €)");
        // Only wish 2 at 0.01 keeps a price; wish 1 is gone and wish 3 is removed as well.
        QTest::newRow("wishes removed") << Change([](store::CatalogStore& s) {
            wishlist::Wishlist::remove(s, {1, 3});
        }) << QStringLiteral("7") << QStringLiteral("4")
                                        << texts({"Delta #40", "Eta #", "Gamma #30"})
                                        << QStringLiteral("1 (zusammen 0,01 €)");
    }
    void followsTheCatalog()
    {
        QFETCH(Change, change);
        QFETCH(QString, films);
        QFETCH(QString, lent);
        QFETCH(QStringList, comedies);
        QFETCH(QString, wishes);
        start(true);
        openWithMenu();
        // Bar 0 is Komödie, the largest genre, so each change also shows in the listed entries.
        clickBar(0);
        QCOMPARE(listed(), texts({"Delta #40", "Eta #", "Gamma #30"}));
        // The change runs on the main window's store while the dialog is open.
        change(m_main->store());
        QCOMPARE(figure(QStringLiteral("Filme")), films);
        QCOMPARE(figure(QStringLiteral("Verliehen")), lent);
        QCOMPARE(listed(), comedies);
        QCOMPARE(figure(QStringLiteral("Wünsche")), wishes);
        // No change may bring up a message box.
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    // Another catalog chosen in the menu while the window is open: the figures, the bars and
    // the listed entries are the new catalog's, and a double-click opens the film listed
    // there (key 3 is Gamma in the first catalog, Omega in the new one).
    void followsASwitchToAnotherCatalog_data()
    {
        QTest::addColumn<bool>("olderLayout");
        QTest::newRow("a catalog of today's layout") << false;
        // visible numbers that are numbers already, but no date of entry and no number of
        // discs: the upgrade adds those only together with the visible numbers
        QTest::newRow("a catalog the upgrade leaves without date of entry") << true;
    }
    void followsASwitchToAnotherCatalog()
    {
        QFETCH(bool, olderLayout);
        start(true);
        openWithMenu();
        clickBar(0);
        QCOMPARE(listed(), texts({"Delta #40", "Eta #", "Gamma #30"}));
        QTemporaryDir dir;
        QString other;
        if (olderLayout) {
            other = dir.filePath(QStringLiteral("andere.mdb"));
            QStringList layout = test::oldLayoutStatements(test::OldLayout::TextNumbers);
            const QString textNumbers =
                QStringLiteral("ALTER TABLE haupt ADD COLUMN visiblenr varchar(10)");
            // The statement is checked first so that a changed layout list fails here, rather than
            // indexOf handing replace an index of -1.
            QVERIFY(layout.contains(textNumbers));
            layout.replace(layout.indexOf(textNumbers),
                           QStringLiteral("ALTER TABLE haupt ADD COLUMN visiblenr integer"));
            test::buildCatalog(other, layout);
        } else {
            other = m_env->makeCatalog(QStringLiteral("andere.mdb"), dir.path());
        }
        test::TestEnvironment::addEntry(other,
                                        {{QStringLiteral("nummer"), 3},
                                         {QStringLiteral("visiblenr"), 99},
                                         {QStringLiteral("titel"), QStringLiteral("Omega")},
                                         {QStringLiteral("genre"), QStringLiteral("Komödie")}});
        test::TestEnvironment::addEntry(other,
                                        {{QStringLiteral("nummer"), 1},
                                         {QStringLiteral("visiblenr"), 5},
                                         {QStringLiteral("titel"), QStringLiteral("Psi")},
                                         {QStringLiteral("genre"), QStringLiteral("Western")}});
        // The file chooser of the switch action is answered with the other catalog's path.
        m_env->files.answers.enqueue(other);
        test::trigger(*m_main, QStringLiteral("Datenbankwechseln1"));
        QCOMPARE(m_main->store().database().path(), other);
        QVERIFY(m_env->boxes.shown.isEmpty());
        QVERIFY(dialog()->isVisible());
        // Two entries without a disc count make two discs, and with no prices the value is 0,00 €.
        QCOMPARE(figure(QStringLiteral("Filme")), QStringLiteral("2"));
        QCOMPARE(figure(QStringLiteral("Datenträger")), QStringLiteral("2"));
        QCOMPARE(figure(QStringLiteral("Wert der Sammlung")), QStringLiteral("0,00 €"));
        QVERIFY(!test::child<QLabel>(*dialog(), QStringLiteral("leer"))->isVisible());
        QCOMPARE(chart()->content().bars,
                 (QList<std::pair<QString, int>>{{QStringLiteral("Komödie"), 1},
                                                 {QStringLiteral("Western"), 1}}));
        // The Komödie bar chosen before the switch now lists the new catalog's Omega with visible
        // number 99, not key 3's Gamma.
        QCOMPARE(listed(), texts({"Omega #99"}));
        if (olderLayout)
            return; // (the detail window itself wants the number of discs)

        detail::DetailWindow* details = test::detailWindow(*m_main);
        const QPoint at = entries()->visualItemRect(entries()->topLevelItem(0)).center();
        QTest::mouseClick(entries()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(entries()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTRY_VERIFY(details->isVisible());
        // The detail window shows the new catalog's entry for key 3, not the fixture's Gamma.
        QVERIFY(details->windowTitle().startsWith(QStringLiteral("Details zur DVD #99 [Omega]")));
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    // A catalog of an older layout (visible numbers held as text, no date of entry, no number
    // of discs), opened at start-up as it is: no upgrade runs there.
    void showsACatalogOfAnOlderLayout()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_env->clearSettings();
        m_env->context.today = [] { return test::fixtureToday(); };
        const QString catalog = m_env->makeCatalog();
        test::buildCatalog(catalog, test::oldLayoutStatements(test::OldLayout::TextNumbers));
        // The visible number is written as the text 7, as that layout stores it.
        test::TestEnvironment::addEntry(
            catalog, {{QStringLiteral("nummer"), 1},
                      {QStringLiteral("visiblenr"), QStringLiteral("7")},
                      {QStringLiteral("titel"), QStringLiteral("Alt")},
                      {QStringLiteral("genre"), QStringLiteral("Drama")},
                      {QStringLiteral("verliehen"), QStringLiteral("Ja")},
                      {QStringLiteral("verliehen_an"), QStringLiteral("Eva")},
                      {QStringLiteral("verliehen_datum"), QStringLiteral("14.06.2026")}});
        m_main = app::startMainWindow(m_env->context, {});
        m_main->show();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        openWithMenu();
        QVERIFY(m_env->boxes.shown.isEmpty());
        QCOMPARE(figure(QStringLiteral("Filme")), QStringLiteral("1"));
        QCOMPARE(figure(QStringLiteral("Datenträger")), QStringLiteral("1"));
        // The loan started one day before the fixture's today, so the line reads 1 Tag.
        QCOMPARE(figure(QStringLiteral("Am längsten verliehen")),
                 QStringLiteral("Alt an Eva, seit 14.06.2026 (1 Tag)"));
        QVERIFY(!test::child<QLabel>(*dialog(), QStringLiteral("leer"))->isVisible());
        QVERIFY(chart()->isVisible());
        clickBar(0);
        QCOMPARE(listed(), texts({"Alt #7"}));
    }

    // Changes made while the window is closed are counted when it opens again.
    void countsChangesMadeWhileClosed()
    {
        start(true);
        openWithMenu();
        // Closing by the link hides the dialog; the menu below shows it again.
        test::clickLink(*dialog(), QStringLiteral("XPHoverLabel2")); // "Schließen"
        QVERIFY(!dialog()->isVisible());
        store::EntryNumbers numbers;
        entry::MovieEntry e;
        e.titel = QStringLiteral("Aal");
        e.genre = QStringLiteral("Western");
        entry::saveNewEntry(m_main->store(), numbers, e, 8, test::fixtureToday());
        // Removing wish 1 leaves wish 2 at 0.01 and wish 3 with no price.
        wishlist::Wishlist::remove(m_main->store(), {1});
        openWithMenu();
        QCOMPARE(figure(QStringLiteral("Filme")), QStringLiteral("8"));
        QCOMPARE(figure(QStringLiteral("Wünsche")), QStringLiteral("2 (zusammen 0,01 €)"));
        // Western exists only after the save, so its bar shows that the chart was computed again
        // on opening.
        QVERIFY(chart()->content().bars.contains(std::pair{QStringLiteral("Western"), 1}));
    }

    // Up and Down move the chosen bar and list its entries, as a click does.
    void keysChooseTheBar()
    {
        start(true);
        openWithMenu();
        chart()->setFocus();
        // With no bar chosen, Down picks the first bar.
        QTest::keyClick(chart(), Qt::Key_Down);
        QCOMPARE(chart()->chosen(), 0);
        QCOMPARE(listed(), texts({"Delta #40", "Eta #", "Gamma #30"}));
        QTest::keyClick(chart(), Qt::Key_Down);
        QCOMPARE(chart()->chosen(), 1);
        // Bar 1 is Drama, with Alpha and Beta.
        QCOMPARE(listed(), texts({"Alpha #10", "Beta #20"}));
        QTest::keyClick(chart(), Qt::Key_Up);
        QTest::keyClick(chart(), Qt::Key_Up); // the first stays chosen
        QCOMPARE(chart()->chosen(), 0);
        // After the two Up presses the label names bar 0 again: Komödie with three films.
        QCOMPARE(test::child<QLabel>(*dialog(), QStringLiteral("balkenfilme"))->text(),
                 QStringLiteral("Komödie: 3 Filme"));
    }

    // The counts are written in white on the bars: readable on either colour.
    void countsReadableOnTheBars_data()
    {
        QTest::addColumn<QColor>("bar");
        QTest::newRow("a bar") << ui::chartBarColour();
        QTest::newRow("the chosen bar") << ui::chartChosenBarColour();
    }
    void countsReadableOnTheBars()
    {
        QFETCH(QColor, bar);
        // 4.5 is the common minimum for normal text; against white it requires a luminance of at
        // most 1.05 / 4.5 - 0.05 ≈ 0.183.
        QVERIFY2(contrast(bar, Qt::white) >= 4.5,
                 qPrintable(QString::number(contrast(bar, Qt::white))));
    }

    void savesTheShownChartAsPicture()
    {
        start(true);
        openWithMenu();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("genres"));
        // The chooser is answered with a name that has no suffix; the dialog adds .png, and that
        // is the path the picture is read back from.
        m_env->files.answers.enqueue(file);
        test::clickLink(*dialog(), QStringLiteral("XPHoverLabel1"));
        QCOMPARE(m_env->files.titles.value(0), QStringLiteral("Diagramm als Bild speichern"));
        QImage saved(file + QStringLiteral(".png"));
        QVERIFY(!saved.isNull());
        // The picture is the widget's size in device pixels, so it also matches on high-density
        // screens.
        QCOMPARE(saved.size(), chart()->size() * chart()->devicePixelRatioF());
        // the first bar as drawn: the bars' blue, where no count is written on it
        const QRect first = chart()->barRect(0);
        const qreal dpr = chart()->devicePixelRatioF();
        // Samples three pixels in from the bar's left edge at half its height, scaled to device
        // pixels, so the point misses the edge.
        QCOMPARE(
            saved.pixelColor(QPoint(int((first.left() + 3) * dpr), int(first.center().y() * dpr))),
            QColor(84, 110, 170));
        QVERIFY(m_env->boxes.shown.isEmpty());

        // a folder that does not exist: told, not passed over as saved
        const QString nowhere = dir.filePath(QStringLiteral("fehlt/bild.png"));
        m_env->files.answers.enqueue(nowhere);
        test::clickLink(*dialog(), QStringLiteral("XPHoverLabel1"));
        // A missing folder makes saving fail, and the error names the full path.
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Error);
        QCOMPARE(m_env->boxes.shown[0].text,
                 QStringLiteral("Das Bild konnte nicht gespeichert werden:\n") + nowhere);
    }

    // A file of the chosen name is replaced only when the user agrees; refused, its bytes
    // stay as they were. The suffix is added after the file chooser, so it asks here.
    void asksBeforeReplacingAFile_data()
    {
        QTest::addColumn<ui::MessageBoxes::Button>("answer");
        QTest::newRow("Nein: kept") << ui::MessageBoxes::No;
        QTest::newRow("Ja: replaced") << ui::MessageBoxes::Yes;
    }
    void asksBeforeReplacingAFile()
    {
        QFETCH(ui::MessageBoxes::Button, answer);
        start(true);
        openWithMenu();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("genres.png"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("ein anderes Bild");
        }
        m_env->files.answers.enqueue(dir.filePath(QStringLiteral("genres")));
        // The box answer is queued before the click because the confirmation appears while the
        // link's handler runs.
        m_env->boxes.answers.enqueue(answer);
        test::clickLink(*dialog(), QStringLiteral("XPHoverLabel1"));
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Confirmation);
        QCOMPARE(
            m_env->boxes.shown[0].text,
            QStringLiteral("Die Datei genres.png existiert bereits. Soll sie ersetzt werden?"));
        if (answer == ui::MessageBoxes::No) {
            // When refused, the file keeps the bytes written above and no picture is saved over
            // it.
            QCOMPARE(bytesOf(file), QByteArray("ein anderes Bild"));
        } else {
            const QImage saved(file);
            QVERIFY(!saved.isNull());
            QCOMPARE(saved.size(), chart()->size() * chart()->devicePixelRatioF());
        }
        // Whatever the answer, the folder holds only genres.png: no second file appears under the
        // bare name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("genres.png")});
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
        // Saving an empty chart stops before the file chooser and shows one message instead.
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
        // The first entry saved while the window is open swaps the sentence for the chart.
        QVERIFY(!sentence->isVisible());
        QVERIFY(chart()->isVisible());
        QCOMPARE(figure(QStringLiteral("Filme")), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestStatisticsDialog)
#include "tst_statisticsdialog.moc"
