/*
 * Tests the task panel's quick search and the movie list's type-ahead against a real main window
 * over an eight-entry catalog that init() builds fresh for every test. Each test starts the window
 * with start(), drives the search box, selector combo, clear button, header or list through key
 * events and clicks, and reads results back through the model's Titel column and the status bar's
 * entry count. The quick search is checked through the search controller's 400 ms timer, which
 * narrows the list only after it fires; type-ahead is checked through the controller's prefix,
 * which its 600 ms reset timer clears. Waits of 700 ms let that reset pass.
 */
#include "app/ListSearch.h"
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/Program.h"
#include "app/SearchController.h"
#include "app/ViewSetupDialog.h"
#include "common/Settings.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

using namespace korvel;
using namespace korvel::app;

// The quick search in the task panel and the type-ahead in the movie list.
class TestSearchWindow : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<test::TestEnvironment> m_env;
    QString m_catalog;

    // Starts the window without command-line arguments and shows it, so the key events in the
    // tests reach visible widgets.
    std::unique_ptr<MainWindow> start()
    {
        auto w = startMainWindow(m_env->context, {});
        w->show();
        return w;
    }
    // Lists the Titel cell of every row in model order, so comparisons also check the sort order
    // (titles ascending).
    static QStringList titles(MainWindow& w)
    {
        QStringList out;
        const int c = test::movieModel(w)->getfieldpos(QStringLiteral("Titel"));
        for (int r = 0; r < test::movieModel(w)->rowCount(); ++r)
            out << test::movieModel(w)->cell(r, c);
        return out;
    }
    // Returns a readable placeholder such as "<0 rows selected>" instead of a title when not
    // exactly one row is selected, so a failed QCOMPARE shows the count.
    static QString selectedTitle(MainWindow& w)
    {
        const QList<int> rows = test::movieList(w)->selectedRows();
        if (rows.size() != 1)
            return QStringLiteral("<%1 rows selected>").arg(rows.size());
        return test::movieModel(w)->cell(rows.first(),
                                         test::movieModel(w)->getfieldpos(QStringLiteral("Titel")));
    }
    // The Qt key code is taken from the upper-case character, so "ä" is sent as the key of "Ä"
    // with "ä" as its text.
    static void typeInto(QWidget* widget, const QString& text)
    {
        // characters above 127 one by one (keyClicks cannot send them)
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(ch.toUpper().unicode()), QString(ch),
                                Qt::NoModifier);
    }
    // setCurrentIndex alone emits no activated signal, so it is emitted here by hand to take the
    // path of a user choice.
    static void chooseSelector(MainWindow& w, const QString& caption)
    {
        QComboBox* box = test::searchField(w);
        const int i = box->findText(caption);
        QVERIFY(i >= 0);
        box->setCurrentIndex(i);
        emit box->activated(i); // as a choice from the drop-down list
    }

    // "Extras" > "Ansicht einrichten", saved as it opened: the list is filled again.
    static void saveViewSetupUnchanged(MainWindow& w)
    {
        // The zero-delay timer fires inside the modal dialog's event loop that trigger() starts,
        // and clicks the dialog's save link there; saved proves the lambda ran before trigger()
        // returned.
        bool saved = false;
        QTimer::singleShot(0, &w, [&] {
            test::clickLink(*test::viewSetupDialog(w), QStringLiteral("XPHoverLabel1"));
            saved = true;
        });
        test::trigger(w, QStringLiteral("Ansichteinrichten1"));
        QVERIFY(saved);
    }

  private slots:
    void init()
    {
        // A new environment per test, with its settings cleared, keeps a saved view or sort from
        // one test out of the next.
        m_env = std::make_unique<test::TestEnvironment>();
        m_env->clearSettings();
        m_catalog = m_env->makeCatalog();
        // n numbers the entries 1 to 8 in the order added, and serves as both nummer and
        // visiblenr.
        int n = 0;
        const auto add = [&](const char* titel, const char* darsteller, const char* genre,
                             const char* laufzeit, QVariant preis) {
            ++n;
            test::TestEnvironment::addEntry(m_catalog,
                                            {{u"nummer"_s, n},
                                             {u"visiblenr"_s, n},
                                             {u"titel"_s, QString::fromUtf8(titel)},
                                             {u"darsteller"_s, QString::fromUtf8(darsteller)},
                                             {u"genre"_s, QString::fromUtf8(genre)},
                                             {u"laufzeit"_s, QString::fromUtf8(laufzeit)},
                                             {u"preis"_s, preis},
                                             {u"verliehen"_s, u"Nein"_s}});
        };
        add("Matrix", "Keanu Reeves, Matt Doran", "Science-Fiction", "136", 9.99);
        // An empty laufzeit and a null QVariant price are the cases that searchesTheFormattedCells
        // relies on for "min." and "0.00".
        add("The Matrix", "Keanu Reeves", "Science-Fiction", "", QVariant());
        add("Mathilde", "Audrey Tautou", "Drama", "", 5);
        add("Stalker", "Alexander Kaidanowski", "Drama, Science-Fiction", "163", QVariant());
        add("Star Wars", "Mark Hamill", "Abenteuer", "121", 12);
        add("Terminator", "Arnold Schwarzenegger", "Action", "", QVariant());
        // The only title with an umlaut, used for the case-folding and type-ahead umlaut checks.
        add("Ärger im Paradies", "Kay Francis", "Komödie", "", QVariant());
        add("Alien", "Sigourney Weaver", "Horror, Drama", "", QVariant());
    }
    void cleanup() { m_env.reset(); }

    void searchNarrowsAfterThePause()
    {
        auto w = start();
        QCOMPARE(test::movieModel(*w)->rowCount(), 8);
        QTest::keyClicks(test::searchBox(*w), QStringLiteral("mat"));
        // Each keystroke restarts the 400 ms timer, so the list stays at 8 rows until it fires
        // after the last key.
        QVERIFY(test::searchController(*w)->searchTimer().isActive());
        QCOMPARE(test::searchController(*w)->searchTimer().interval(), 400);
        QTest::qWait(200);
        QCOMPARE(test::movieModel(*w)->rowCount(), 8); // not yet
        // Matrix matches both its title and the actor "Matt Doran"; Mathilde and The Matrix match
        // by title.
        QTRY_COMPARE(test::movieModel(*w)->rowCount(), 3);
        // Mathilde, Matrix, The Matrix; Matrix matches twice but is listed once
        QCOMPARE(titles(*w), (QStringList{u"Mathilde"_s, u"Matrix"_s, u"The Matrix"_s}));
        QCOMPARE(test::statusText(*w, test::StatusPanel::EntryCount),
                 QStringLiteral("Datenbank: 3 Filme vorhanden"));

        // nothing found empties the list
        QTest::keyClicks(test::searchBox(*w), QStringLiteral("x"));
        // "matx" is in no cell, so no rows are left, and the status count follows with 0.
        QTRY_COMPARE(test::movieModel(*w)->rowCount(), 0);
        QCOMPARE(test::statusText(*w, test::StatusPanel::EntryCount),
                 QStringLiteral("Datenbank: 0 Filme vorhanden"));
    }

    void selectorLimitsTheSearchToOneColumn()
    {
        auto w = start();
        // Starts from an empty result to show that choosing a selector resets the search as well
        // as the column.
        QTest::keyClicks(test::searchBox(*w), QStringLiteral("zzz"));
        QTRY_COMPARE(test::movieModel(*w)->rowCount(), 0);
        // choosing a column empties the search box and brings every row back
        chooseSelector(*w, QStringLiteral("Genre"));
        QVERIFY(test::searchBox(*w)->text().isEmpty());
        QCOMPARE(test::movieModel(*w)->rowCount(), 8);
        QCOMPARE(test::statusText(*w, test::StatusPanel::EntryCount),
                 QStringLiteral("Datenbank: 8 Filme vorhanden"));

        QTest::keyClicks(test::searchBox(*w), QStringLiteral("drama"));
        // Only the Genre column is searched, case-insensitively: Mathilde "Drama", Stalker "Drama,
        // Science-Fiction" and Alien "Horror, Drama".
        QTRY_COMPARE(test::movieModel(*w)->rowCount(), 3);
        QCOMPARE(titles(*w), (QStringList{u"Alien"_s, u"Mathilde"_s, u"Stalker"_s}));

        // a typed selector text that names no column matches nothing
        chooseSelector(*w, QStringLiteral("Alle"));
        // The edit text is changed without choosing an item, so the selector names no existing
        // column.
        test::searchField(*w)->setEditText(QStringLiteral("Genres"));
        QTest::keyClicks(test::searchBox(*w), QStringLiteral("a"));
        QTRY_COMPARE(test::movieModel(*w)->rowCount(), 0);
        // the fill (here after the view setup is saved) refills the selector without
        // touching the search
        saveViewSetupUnchanged(*w);
        // After the refill the selector shows "Alle" again while the search box keeps its "a".
        QCOMPARE(test::searchField(*w)->currentText(), QStringLiteral("Alle"));
        QCOMPARE(test::searchBox(*w)->text(), QStringLiteral("a"));
    }

    void backspaceReloadsThenNarrows_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Backspace") << int(Qt::Key_Backspace);
        QTest::newRow("Delete") << int(Qt::Key_Delete);
    }
    // Removing a character widens the search, so all rows come back at once, and the narrowing
    // waits for the timer.
    void backspaceReloadsThenNarrows()
    {
        QFETCH(int, key);
        auto w = start();
        QTest::keyClicks(test::searchBox(*w), QStringLiteral("matr"));
        // "matr" matches only the titles Matrix and The Matrix; "Matt Doran" does not contain it.
        QTRY_COMPARE(test::movieModel(*w)->rowCount(), 2);
        // With the cursor after "mat", Delete removes the "r" after it; Backspace at the end of
        // the text removes the same "r".
        if (key == Qt::Key_Delete)
            test::searchBox(*w)->setCursorPosition(3);
        QTest::keyClick(test::searchBox(*w), Qt::Key(key));
        QCOMPARE(test::searchBox(*w)->text(), QStringLiteral("mat"));
        // every row at once, the narrowing 400 ms later
        QCOMPARE(test::movieModel(*w)->rowCount(), 8);
        QCOMPARE(test::statusText(*w, test::StatusPanel::EntryCount),
                 QStringLiteral("Datenbank: 8 Filme vorhanden"));
        QVERIFY(test::searchController(*w)->searchTimer().isActive());
        QTRY_COMPARE(test::movieModel(*w)->rowCount(), 3);
        QCOMPARE(titles(*w), (QStringList{u"Mathilde"_s, u"Matrix"_s, u"The Matrix"_s}));
    }

    void searchesTheFormattedCells_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withPrice");
        QTest::addColumn<QStringList>("found");
        // Only the three rows with a laufzeit show a running time with "min.", so only they match.
        QTest::newRow("min. finds every running time")
            << "min." << false << QStringList{u"Matrix"_s, u"Stalker"_s, u"Star Wars"_s};
        QTest::newRow("euro sign finds every row with a price column")
            << QString::fromUtf8("€") << true
            << QStringList{u"Alien"_s,   u"Ärger im Paradies"_s, u"Mathilde"_s,   u"Matrix"_s,
                           u"Stalker"_s, u"Star Wars"_s,         u"Terminator"_s, u"The Matrix"_s};
        // Five rows have a null preis; they match "0.00" through the formatted cell, not through
        // the stored value.
        QTest::newRow("a NULL price shows 0.00")
            << "0.00" << true
            << QStringList{u"Alien"_s, u"Ärger im Paradies"_s, u"Stalker"_s, u"Terminator"_s,
                           u"The Matrix"_s};
        QTest::newRow("umlaut in lower case finds the upper-case one")
            << QString::fromUtf8("ärger") << false << QStringList{u"Ärger im Paradies"_s};
    }
    void searchesTheFormattedCells()
    {
        QFETCH(QString, text);
        QFETCH(bool, withPrice);
        QFETCH(QStringList, found);
        // The saved layout must be in the settings before start(), because the window reads it
        // when it opens.
        if (withPrice) // the view the user saved shows the price as well
            m_env->settings().setText(
                Settings::AnsichtSort,
                QStringLiteral("Titel,Darsteller,Regie,Musik,Genre,Spieldauer,Nummer,Preis,"));
        auto w = start();
        QCOMPARE(test::movieModel(*w)->shownCaptions().contains(QStringLiteral("Preis")),
                 withPrice);
        typeInto(test::searchBox(*w), text);
        // The timer going idle means the search has run, so the titles are read after the
        // narrowing.
        QTRY_VERIFY(!test::searchController(*w)->searchTimer().isActive());
        QCOMPARE(titles(*w), found);
    }

    void clearButtonBringsEveryRowBack()
    {
        auto w = start();
        // Found by object name; the tooltip check makes sure it is the clear button.
        auto* clear = w->findChild<QToolButton*>(QStringLiteral("SpeedButton1"));
        QVERIFY(clear);
        QCOMPARE(clear->toolTip(), QStringLiteral("Eingabe löschen"));
        QTest::keyClicks(test::searchBox(*w), QStringLiteral("star"));
        // "star" is only in Star Wars; Stalker has "stal".
        QTRY_COMPARE(test::movieModel(*w)->rowCount(), 1);
        // Clearing brings all rows back at once, with no wait for the search timer.
        clear->click();
        QVERIFY(test::searchBox(*w)->text().isEmpty());
        QCOMPARE(test::movieModel(*w)->rowCount(), 8);
        QCOMPARE(test::statusText(*w, test::StatusPanel::EntryCount),
                 QStringLiteral("Datenbank: 8 Filme vorhanden"));
    }

    void sortingEndsTheSearch()
    {
        auto w = start();
        QTest::keyClicks(test::searchBox(*w), QStringLiteral("mat"));
        QTRY_COMPARE(test::movieModel(*w)->rowCount(), 3);
        // The header signal is emitted directly, as a click on the second column would, and it
        // also empties the search box.
        test::movieList(*w)->header()->sectionClicked(1);
        QVERIFY(test::searchBox(*w)->text().isEmpty());
        QCOMPARE(test::movieModel(*w)->rowCount(), 8);
    }

    void typeAheadSelectsByTitle()
    {
        auto w = start();
        MovieListView* list = test::movieList(*w);
        list->setFocus();
        // quickly: one prefix "st"
        QTest::keyClicks(list, QStringLiteral("st"));
        QCOMPARE(test::searchController(*w)->typeAheadPrefix(), QStringLiteral("st"));
        QCOMPARE(selectedTitle(*w), QStringLiteral("Stalker"));
        QCOMPARE(list->currentIndex().row(), list->selectedRows().first());
        // The prefix is emptied by the reset timer.
        QTRY_VERIFY(test::searchController(*w)->typeAheadPrefix().isEmpty());

        // with a pause longer than the reset time: "t" alone
        QTest::keyClicks(list, QStringLiteral("s"));
        QCOMPARE(selectedTitle(*w), QStringLiteral("Stalker"));
        QTest::qWait(700);
        // After the 700 ms pause the prefix is "t" alone: Terminator sorts before The Matrix since
        // "e" comes before "h".
        QTest::keyClicks(list, QStringLiteral("t"));
        QCOMPARE(selectedTitle(*w), QStringLiteral("Terminator"));
        QTest::qWait(700);

        // upper case and a blank inside the prefix
        QTest::keyClicks(list, QStringLiteral("STAR W"));
        QCOMPARE(selectedTitle(*w), QStringLiteral("Star Wars"));
        QCOMPARE(test::searchController(*w)->typeAheadPrefix(), QStringLiteral("STAR W"));
        QTest::qWait(700);
        // a prefix that no title has leaves the selection
        QTest::keyClicks(list, QStringLiteral("q"));
        QCOMPARE(selectedTitle(*w), QStringLiteral("Star Wars"));
    }

    void typeAheadIgnoresUmlautsAndAltGr()
    {
        auto w = start();
        MovieListView* list = test::movieList(*w);
        list->setFocus();
        // Mathilde sorts before Matrix, so "m" selects it.
        QTest::keyClicks(list, QStringLiteral("m"));
        QCOMPARE(selectedTitle(*w), QStringLiteral("Mathilde"));
        // A non-ASCII letter is not added to the prefix and does not move the selection.
        typeInto(list, QString::fromUtf8("ä"));
        QCOMPARE(test::searchController(*w)->typeAheadPrefix(), QStringLiteral("m"));
        QCOMPARE(selectedTitle(*w), QStringLiteral("Mathilde"));
        QTest::qWait(700);
        // the umlaut alone does not find "Ärger im Paradies" either
        typeInto(list, QString::fromUtf8("Ä"));
        QCOMPARE(selectedTitle(*w), QStringLiteral("Mathilde"));
        QVERIFY(test::searchController(*w)->typeAheadPrefix().isEmpty());
        // Ctrl and Alt held together (AltGr): the letter is no type-ahead
        QTest::keyClick(list, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(test::searchController(*w)->typeAheadPrefix().isEmpty());
        QCOMPARE(selectedTitle(*w), QStringLiteral("Mathilde"));
    }

    void enterActsAsADoubleClick()
    {
        auto w = start();
        MovieListView* list = test::movieList(*w);
        // Records every open request so that the test can count them and read the first argument.
        QSignalSpy open(list, &MovieListView::openRequested);
        // Type-ahead selects Terminator before Return is pressed.
        QTest::keyClicks(list, QStringLiteral("ter"));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.at(0).at(0).toBool(), true);
        // with AltGr held nothing opens
        QTest::keyClick(list, Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(open.size(), 1);
    }

    void typeAheadOnAnEmptyList()
    {
        auto w = start();
        QTest::keyClicks(test::searchBox(*w), QStringLiteral("qqq"));
        QTRY_COMPARE(test::movieModel(*w)->rowCount(), 0);
        test::movieList(*w)->setFocus();
        // With no rows nothing is added to the prefix, yet the reset timer still starts with its
        // 600 ms interval.
        QTest::keyClicks(test::movieList(*w), QStringLiteral("ab"));
        QVERIFY(test::searchController(*w)->typeAheadPrefix().isEmpty());
        QVERIFY(test::searchController(*w)->resetTimer().isActive());
        QCOMPARE(test::searchController(*w)->resetTimer().interval(), 600);
    }
};

QTEST_MAIN(TestSearchWindow)
#include "tst_searchwindow.moc"
