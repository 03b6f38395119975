/*
 * Drives the main window's movie list end to end against a throwaway catalog. Before each test,
 * init builds a fresh environment with five seeded entries; each test then starts the window and
 * reads results back through the list model, header, status bar and menu. The helpers column and
 * select work directly on the model and its selection model, so checks compare model text and data
 * roles rather than painted output. Tests act as a user would, by header clicks, a context-menu
 * request or the Delete key, then check the model's query, row order, selection, colours and the
 * store's rows. Message boxes take their answers from a queue in the environment, so a queued
 * answer must be set before the action that shows the box.
 */
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/Program.h"
#include "entry/AddDialog.h"
#include "entry/EntryForm.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace korvel;
using namespace korvel::app;

// The movie list in the main window: fill, header clicks, pop-up menu, keys.
class TestMovieListWindow : public QObject
{
    Q_OBJECT

  private:
    // Recreated in init and reset in cleanup, so every test function runs on its own settings and
    // catalog.
    std::unique_ptr<test::TestEnvironment> m_env;
    // Path of the catalog made in init; a test that needs more rows adds entries to it before
    // calling start.
    QString m_catalog;

    // Opens the main window on the environment's context with no extra arguments and shows it, so
    // geometry-dependent checks like header height have a laid-out widget.
    std::unique_ptr<MainWindow> start()
    {
        auto w = startMainWindow(m_env->context, {});
        w->show();
        return w;
    }
    static QStringList column(MainWindow& w, const QString& caption)
    {
        QStringList out;
        // Finds the column by its caption, then reads rows top to bottom in the model's current
        // sort order, e.g. the titles Alien, Brazil, Die Ärzte live, Matrix, Zorro after filling.
        const int c = test::movieModel(w)->getfieldpos(caption);
        for (int r = 0; r < test::movieModel(w)->rowCount(); ++r)
            out << test::movieModel(w)->cell(r, c);
        return out;
    }
    static void select(MainWindow& w, const QList<int>& rows)
    {
        // Clearing first makes the selection exactly the given rows; an empty list leaves nothing
        // selected.
        test::movieList(w)->clearSelection();
        // Select|Rows marks the whole row from the column-0 index, not only that one cell.
        for (int r : rows)
            test::movieList(w)->selectionModel()->select(test::movieModel(w)->index(r, 0),
                                                         QItemSelectionModel::Select |
                                                             QItemSelectionModel::Rows);
    }

  private slots:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_env->clearSettings();
        m_catalog = m_env->makeCatalog();
        // Every entry made by add also gets one audio row and one subtitle row and is marked not
        // lent; the deletion test relies on these child rows.
        const auto add = [&](int n, const char* titel, const char* genre, QVariant preis,
                             const char* laufzeit) {
            test::TestEnvironment::addEntry(m_catalog,
                                            {{u"nummer"_s, n},
                                             {u"visiblenr"_s, n},
                                             {u"titel"_s, QString::fromUtf8(titel)},
                                             {u"genre"_s, QString::fromUtf8(genre)},
                                             {u"preis"_s, preis},
                                             {u"laufzeit"_s, QString::fromUtf8(laufzeit)},
                                             {u"verliehen"_s, u"Nein"_s}},
                                            {{u"Deutsch"_s, u"Dolby AC-3"_s, u"5.1"_s}},
                                            {{u"Deutsch"_s, u"forced caption"_s}});
        };
        add(1, "Matrix", "Action", 12.5, "131");
        // Alien has no price and an empty running time, which the list shows as an empty cell.
        add(2, "Alien", "Horror", QVariant(), "");
        add(3, "Die Ärzte live", "Musik", 7, "95");
        add(4, "Zorro", "Abenteuer", 3.456, "88");
        // Brazil is the only lent entry and is added without audio or subtitle rows.
        test::TestEnvironment::addEntry(m_catalog, {{u"nummer"_s, 5},
                                                    {u"visiblenr"_s, 5},
                                                    {u"titel"_s, u"Brazil"_s},
                                                    {u"genre"_s, u"Drama"_s},
                                                    {u"verliehen"_s, u"Ja"_s},
                                                    {u"verliehen_an"_s, u"Eva"_s}});
    }
    void cleanup() { m_env.reset(); }

    void fillShowsEveryEntryFormatted()
    {
        auto w = start();
        // All five seeded entries appear as rows.
        QCOMPARE(test::movieModel(*w)->rowCount(), 5);
        QVERIFY(test::movieList(*w)->header()->isVisible());
        QVERIFY(test::movieList(*w)->header()->height() >
                10); // the captions can be read and clicked
        // Rows come out sorted by title, not by entry number, so row 0 is Alien and row 3 is
        // Matrix.
        QCOMPARE(
            column(*w, QStringLiteral("Titel")),
            (QStringList{u"Alien"_s, u"Brazil"_s, u"Die Ärzte live"_s, u"Matrix"_s, u"Zorro"_s}));
        // Running times gain a " min." suffix; the empty ones of Alien and Brazil stay empty
        // instead of showing " min." alone.
        QCOMPARE(column(*w, QStringLiteral("Spieldauer")),
                 (QStringList{u""_s, u""_s, u"95 min."_s, u"131 min."_s, u"88 min."_s}));
        QCOMPARE(test::statusText(*w, test::StatusPanel::EntryCount),
                 QStringLiteral("Datenbank: 5 Filme vorhanden"));
        // The search combo offers eight choices, the first being "Alle".
        QCOMPARE(test::searchField(*w)->count(), 8);
        QCOMPARE(test::searchField(*w)->itemText(0), QStringLiteral("Alle"));
        // Row 0 is Alien, which was added with key 2, so keyOfRow maps rows back to entry numbers.
        QCOMPARE(test::movieModel(*w)->keyOfRow(0), 2);
        // lent rows on their own colour, the others cream and white
        QCOMPARE(test::movieModel(*w)
                     ->data(test::movieModel(*w)->index(1, 1), Qt::BackgroundRole)
                     .value<QBrush>()
                     .color(),
                 QColor(196, 200, 225));
        // Row 0 (Alien, not lent) gets the cream colour and row 3 (Matrix, not lent) gets white.
        QCOMPARE(test::movieModel(*w)
                     ->data(test::movieModel(*w)->index(0, 1), Qt::BackgroundRole)
                     .value<QBrush>()
                     .color(),
                 QColor(255, 251, 240));
        QCOMPARE(test::movieModel(*w)
                     ->data(test::movieModel(*w)->index(3, 1), Qt::BackgroundRole)
                     .value<QBrush>()
                     .color(),
                 QColor(Qt::white));
        // the numbers in use are held: a new entry is offered the next one above them
        QCOMPARE(test::proposedNumber(*w), QStringLiteral("6"));
    }

    void headerClicksSort()
    {
        auto w = start();
        // Header sections sit one to the right of the model's field position, hence the +1.
        const int genre = test::movieModel(*w)->getfieldpos(QStringLiteral("Genre")) + 1;
        // from the design clause the first click sorts descending
        test::movieList(*w)->header()->sectionClicked(genre);
        // The clicked column is followed by titel as tie-breaker, both descending on this first
        // click.
        QCOMPARE(test::movieModel(*w)->query().order,
                 QStringLiteral("order by Genre DESC, titel DESC"));
        // Descending over Abenteuer, Action, Drama, Horror, Musik puts Musik first.
        QCOMPARE(column(*w, QStringLiteral("Genre")).first(), QStringLiteral("Musik"));
        test::movieList(*w)->header()->sectionClicked(genre);
        // A second click on the same column flips to ascending, so Abenteuer comes first.
        QCOMPARE(test::movieModel(*w)->query().order, QStringLiteral("order by Genre,titel"));
        QCOMPARE(column(*w, QStringLiteral("Genre")).first(), QStringLiteral("Abenteuer"));
        test::movieList(*w)->header()->sectionClicked(
            test::movieModel(*w)->getfieldpos(QStringLiteral("Darsteller")) + 1);
        // Unlike Genre, the first click on Darsteller sorts ascending, and on the trimmed value.
        QCOMPARE(test::movieModel(*w)->query().order,
                 QStringLiteral("order by trim(Darsteller),titel"));
        // widths survive the refill
        QCOMPARE(test::movieList(*w)->header()->sectionSize(1), 250);
    }

    // A header click on a list scrolled far down: the entry selected before is still selected
    // and in view; without a selection the list starts at its top.
    void headerClickKeepsTheSelectionInView_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("an entry far down selected") << true;
        QTest::newRow("nothing selected") << false;
    }
    void headerClickKeepsTheSelectionInView()
    {
        QFETCH(bool, selected);
        // Adds 120 entries, keys 10 to 129, with zero-padded titles so text order matches number
        // order, and odd keys Drama, even keys Komödie; this makes the list long enough to scroll.
        for (int n = 10; n < 130; ++n)
            test::TestEnvironment::addEntry(
                m_catalog, {{u"nummer"_s, n},
                            {u"visiblenr"_s, n},
                            {u"titel"_s, QStringLiteral("Film %1").arg(n, 3, 10, QLatin1Char('0'))},
                            {u"genre"_s, n % 2 ? u"Drama"_s : u"Komödie"_s}});
        auto w = start();
        // Waits for the window to be exposed, so visualRect and scrolling use real geometry.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        MovieListView* list = test::movieList(*w);
        // Key 120 is "Film 120", far down in title order.
        const int row = test::movieModel(*w)->rowOfKey(120);
        list->scrollToBottom();
        if (selected) {
            list->scrollTo(test::movieModel(*w)->index(row, 1));
            // A real mouse click, so the view's own selection handling runs.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(test::movieModel(*w)->index(row, 1)).center());
            QCOMPARE(list->selectedRows(), QList<int>{row});
        }
        // Precondition: the list must be away from its top, else the checks after the click prove
        // nothing.
        QVERIFY(list->verticalScrollBar()->value() > 0);
        QHeaderView* header = list->header();
        const int genre = test::movieModel(*w)->getfieldpos(QStringLiteral("Genre")) + 1;
        // Clicks 5 pixels into the Genre section through the header's viewport, so the header's
        // own click handling runs instead of emitting sectionClicked directly.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(genre) + 5, header->height() / 2));
        QCOMPARE(test::movieModel(*w)->query().order,
                 QStringLiteral("order by Genre DESC, titel DESC"));
        if (!selected) {
            QVERIFY(list->selectedRows().isEmpty());
            // Without a selection the refilled list goes back to the top.
            QCOMPARE(list->verticalScrollBar()->value(), 0);
            return;
        }
        // Looked up again because the genre-descending sort moves key 120 (even, so Komödie) to
        // another row.
        const int now = test::movieModel(*w)->rowOfKey(120);
        QCOMPARE(list->selectedRows(), QList<int>{now});
        // Intersecting the viewport means at least part of the row is visible, not necessarily all
        // of it.
        QVERIFY(list->visualRect(test::movieModel(*w)->index(now, 1))
                    .intersects(list->viewport()->rect()));
    }

    void popupMenuFollowsTheSelection()
    {
        auto w = start();
        // The menu object is fetched once; its actions are checked after each simulated request.
        QMenu* menu = test::listMenu(*w);
        const auto enabled = [&](const char* name) {
            return test::child<QAction>(*menu, QString::fromLatin1(name))->isEnabled();
        };
        select(*w, {});
        // The signal is invoked directly, as a right click at (5, 5) would emit it; the menu is
        // hidden straight away because only the enabled states it was given are checked.
        QMetaObject::invokeMethod(test::movieList(*w), "customContextMenuRequested",
                                  Q_ARG(QPoint, QPoint(5, 5)));
        menu->hide();
        // With nothing selected, removing and the Verleih1 submenu are disabled.
        QVERIFY(!enabled("Entfernen2"));
        QVERIFY(!test::child<QMenu>(*menu, QStringLiteral("Verleih1"))->isEnabled());
        select(*w, {1}); // Brazil is lent
        QMetaObject::invokeMethod(test::movieList(*w), "customContextMenuRequested",
                                  Q_ARG(QPoint, QPoint(5, 5)));
        menu->hide();
        // With a row selected, removing and the Verleih1 submenu become enabled.
        QVERIFY(enabled("Entfernen2"));
        QVERIFY(test::child<QMenu>(*menu, QStringLiteral("Verleih1"))->isEnabled());
    }

    void deleteKeyDeletesTheSelectedEntries()
    {
        auto w = start();
        select(*w, {0, 3}); // Alien and Matrix
        // The queued Cancel answers the confirmation, so this first Delete must leave all five
        // rows.
        m_env->boxes.answers.enqueue(ui::MessageBoxes::Cancel);
        QTest::keyClick(test::movieList(*w), Qt::Key_Delete);
        QCOMPARE(m_env->boxes.shown.last().text,
                 QStringLiteral("Die markierten Filme werden unwiderruflich gelöscht."));
        QCOMPARE(test::movieModel(*w)->rowCount(), 5);

        // Nothing is queued now, and the test expects this second Delete to remove both rows.
        QTest::keyClick(test::movieList(*w), Qt::Key_Delete);
        QCOMPARE(test::movieModel(*w)->rowCount(), 3);
        QCOMPARE(test::statusText(*w, test::StatusPanel::EntryCount),
                 QStringLiteral("Datenbank: 3 Filme vorhanden"));
        // Matrix (1) and Alien (2) are gone, leaving keys 3, 4 and 5.
        QCOMPARE(test::storedNumbers(w->store()), (QList<int>{3, 4, 5}));
        // Entries 1 to 4 each had one audio row and Brazil none; deleting 1 and 2 leaves two.
        store::BorrowedQuery audio(w->store().sprachen(),
                                   {QStringLiteral("select *from sprachen")});
        QCOMPARE(audio->recordCount(), 2);
        // The subtitle rows of entry 1 are removed together with the entry.
        store::BorrowedQuery subs(w->store().untertitel(),
                                  {QStringLiteral("select *from untertitel where nummer = 1")});
        QVERIFY(subs->atEnd());

        // With a single row selected the box uses the singular wording.
        select(*w, {0});
        QTest::keyClick(test::movieList(*w), Qt::Key_Delete);
        QCOMPARE(m_env->boxes.shown.last().text,
                 QStringLiteral("Der markierte Film wird unwiderruflich gelöscht."));
    }
};

QTEST_MAIN(TestMovieListWindow)
#include "tst_movielistwindow.moc"
