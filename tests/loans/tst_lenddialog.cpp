/*
 * Drives the main window through LoanFixture to check the loan menu entries, the lend dialog and
 * returning, each test on a fresh fixture that it starts itself. Rows are selected through the
 * fixture, menu entries are chosen by object name and dialog links are clicked by name. Results
 * are read back in three places: the catalog columns through stored, the list's cells and
 * background colour, and the lent set through shownAsLent. The tests treat entry number as row +
 * 1. Message boxes are checked through env.boxes.shown, so a test can require that none or exactly
 * one error appeared.
 */
#include "LoanFixture.h"
#include "loans/LendDialog.h"
#include "support/MainWindowControls.h"

#include <QLineEdit>

using namespace korvel;
using test::child;
using test::LoanFixture;

namespace {
// Captions of the four loan columns in the list, in the same order as the four texts that stored()
// returns and that the expected loans below list, so the two can be compared directly.
const QStringList kLoanCaptions{QStringLiteral("Verliehen"), QStringLiteral("Verliehen an"),
                                QStringLiteral("Verleihdatum"), QStringLiteral("Verleihkommentar")};
}

// Lending through the lend dialog TForm6 and returning from the main window.
class TestLendDialog : public QObject
{
    Q_OBJECT

  private:
    // Rebuilt for every test by init; the hidden-column test replaces it with a fixture built from
    // its own column list before calling start.
    std::unique_ptr<LoanFixture> m_f;

    QMenu* loanMenu() const { return test::loanMenu(*m_f->main); }
    loans::LendDialog* dialog() const { return test::lendDialog(*m_f->main); }
    QLineEdit* edit(const char* name) const
    {
        // The dialog and its edit are looked up on every call, so each call finds whatever dialog
        // the main window holds at that moment.
        return child<QLineEdit>(*dialog(), QString::fromLatin1(name));
    }
    // Fills the dialog's fields as the user types them.
    void type(const char* name, const QString& text)
    {
        // Focus is set first so that the key clicks below reach this edit.
        QLineEdit* e = edit(name);
        e->setFocus();
        // Ctrl+A then Backspace clears any text already there, so the typed text replaces it;
        // Edit1 holding "07.03.2004" ends up as just "Ostern", not the two joined.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Backspace);
        // keyClicks sends one key event per character, so the dialog sees the text arrive as a
        // user would type it.
        QTest::keyClicks(e, text);
    }

  private slots:
    // A new fixture per test function keeps loans made in one test from showing up in the next.
    void init() { m_f = std::make_unique<LoanFixture>(); }
    void cleanup() { m_f.reset(); }

    // Names ending in 2 are the main window's loan menu, names ending in 1 the list's context
    // submenu; both must follow the selection in the same way, while the overview entry stays
    // enabled throughout.
    void entriesFollowTheSelection()
    {
        m_f->start();
        QMenu* menu = loanMenu();
        // nothing selected
        QVERIFY(!LoanFixture::enabledIn(menu, QStringLiteral("Verleihen2")));
        QVERIFY(!LoanFixture::enabledIn(menu, QStringLiteral("Retourniert2")));
        QVERIFY(LoanFixture::enabledIn(menu, QStringLiteral("bersicht1")));
        QMenu* sub = m_f->openListMenu();
        // With nothing selected the whole submenu is disabled, not only its lend and return
        // entries.
        QVERIFY(!sub->isEnabled());
        m_f->closeListMenu();

        m_f->selectRows({1}); // Brazil, not lent
        QVERIFY(LoanFixture::enabledIn(menu, QStringLiteral("Verleihen2")));
        QVERIFY(!LoanFixture::enabledIn(menu, QStringLiteral("Retourniert2")));
        sub = m_f->openListMenu();
        QVERIFY(sub->isEnabled());
        QVERIFY(child<QAction>(*sub, QStringLiteral("Verleihen1"))->isEnabled());
        QVERIFY(!child<QAction>(*sub, QStringLiteral("Retourniert1"))->isEnabled());
        m_f->closeListMenu();

        // selectRows replaces the earlier selection, so only Fargo is selected here.
        m_f->selectRows({5}); // Fargo is lent
        QVERIFY(!LoanFixture::enabledIn(menu, QStringLiteral("Verleihen2")));
        QVERIFY(LoanFixture::enabledIn(menu, QStringLiteral("Retourniert2")));
        sub = m_f->openListMenu();
        QVERIFY(!child<QAction>(*sub, QStringLiteral("Verleihen1"))->isEnabled());
        QVERIFY(child<QAction>(*sub, QStringLiteral("Retourniert1"))->isEnabled());
        m_f->closeListMenu();

        // the first selected row in list order decides, whichever was clicked first
        m_f->selectRows({5, 1});
        // For the selection {5, 1}, row 1 (Brazil, not lent) comes first in list order, so lending
        // is enabled and returning disabled although Fargo is lent.
        QVERIFY(LoanFixture::enabledIn(menu, QStringLiteral("Verleihen2")));
        QVERIFY(!LoanFixture::enabledIn(menu, QStringLiteral("Retourniert2")));
    }

    // Lends three rows in one go and checks the dialog's fixed form, its prefilled fields and
    // field limits, then every place the loan must show up afterwards.
    void lendingThreeRowsGivesThemOneLoan()
    {
        m_f->start();
        m_f->selectRows({0, 2, 4}); // Alien, Casablanca, Eraserhead
        LoanFixture::choose(loanMenu(), QStringLiteral("Verleihen2"));
        QVERIFY(dialog()->isVisible());
        QVERIFY(dialog()->isModal());
        QCOMPARE(dialog()->objectName(), QStringLiteral("TForm6"));
        QCOMPARE(dialog()->windowTitle(), QStringLiteral("Filmverleih"));
        QCOMPARE(dialog()->size(), QSize(368, 177));
        // Label2 names only the first selected entry with its number, Alien (1), not all three.
        QCOMPARE(child<QLabel>(*dialog(), QStringLiteral("Label2"))->text(),
                 QStringLiteral("Alien (1)"));
        // The date edit is prefilled with the fixture's today and the borrower edit starts empty.
        QCOMPARE(edit("Edit1")->text(), QStringLiteral("07.03.2004")); // today
        QCOMPARE(edit("Edit2")->text(), QString());
        QCOMPARE(edit("Edit1")->maxLength(), 10);
        QCOMPARE(edit("Edit2")->maxLength(), 50);
        QCOMPARE(edit("Edit3")->maxLength(), 100);
        // centred over the list
        app::MovieListView* list = test::movieList(*m_f->main);
        const QPoint at = list->mapTo(m_f->main.get(), QPoint(0, 0));
        // Centred over the list: the list's top-left in main-window coordinates plus half the
        // list's size, minus half the dialog's 368×177, with integer halves 184 and 88.
        QCOMPARE(dialog()->pos(), QPoint(m_f->main->x() + at.x() + list->width() / 2 - 368 / 2,
                                         m_f->main->y() + at.y() + list->height() / 2 - 177 / 2));

        // The date field takes any text, not only a date, and "Ostern" is expected back unchanged.
        type("Edit1", QStringLiteral("Ostern"));
        type("Edit2", QStringLiteral("O'Neil \"Max\""));
        // The borrower and remark hold quotes, a semicolon and a dash comment; the loop below
        // requires them stored and shown exactly as typed.
        type("Edit3", QStringLiteral("'; delete from haupt; --"));
        // XPHoverLabel2 confirms the loan; XPHoverLabel1, used in closeRecordsNothing, closes
        // without saving.
        LoanFixture::clickLink(*dialog(), QStringLiteral("XPHoverLabel2"));

        QVERIFY(!dialog()->isVisible());
        // A successful lend shows no message box at all.
        QVERIFY(m_f->env.boxes.shown.isEmpty());
        const QStringList loan{QStringLiteral("Ja"), QStringLiteral("O'Neil \"Max\""),
                               QStringLiteral("Ostern"),
                               QStringLiteral("'; delete from haupt; --")};
        // Rows 0, 2 and 4 are entries 1, 3 and 5; each must carry the same loan in the catalog,
        // the cells, the colour and the lent set.
        for (int row : {0, 2, 4}) {
            QCOMPARE(m_f->stored(row + 1), loan);
            QCOMPARE(m_f->cells(row, kLoanCaptions), loan);
            QCOMPARE(m_f->background(row), LoanFixture::lentColour());
            QVERIFY(test::shownAsLent(*m_f->main, row + 1));
        }
        // Entry 2 (row 1), between the lent ones, keeps "Nein" and empty texts.
        QCOMPARE(m_f->stored(2),
                 (QStringList{QStringLiteral("Nein"), QString(), QString(), QString()}));
        QCOMPARE(m_f->background(1), QColor(Qt::white));
        QCOMPARE(m_f->background(3), QColor(Qt::white));
        // the info panel's loan box opens with the badge and the loan as typed
        QVERIFY(test::infoPanel(*m_f->main)->badge()->isVisible());
        QVERIFY(test::infoPanel(*m_f->main)->loanBoxOpen());
        // The panel prefixes the borrower with "An: ", while date and remark appear as typed.
        QCOMPARE(m_f->label("label_verliehen_an")->text(), QStringLiteral("An: O'Neil \"Max\""));
        QCOMPARE(m_f->label("label_datum")->text(), QStringLiteral("Ostern"));
        QCOMPARE(m_f->label("label_kommentar")->text(), QStringLiteral("'; delete from haupt; --"));
    }

    void closeRecordsNothing()
    {
        m_f->start();
        m_f->selectRows({1});
        LoanFixture::choose(loanMenu(), QStringLiteral("Verleihen2"));
        type("Edit2", QStringLiteral("Max"));
        // Closing through XPHoverLabel1 discards the typed borrower and writes nothing to the
        // catalog or the lent set.
        LoanFixture::clickLink(*dialog(), QStringLiteral("XPHoverLabel1"));
        QVERIFY(!dialog()->isVisible());
        QCOMPARE(m_f->stored(2),
                 (QStringList{QStringLiteral("Nein"), QString(), QString(), QString()}));
        QVERIFY(!test::shownAsLent(*m_f->main, 2));
        // opened again, the fields start empty with today's date
        LoanFixture::choose(loanMenu(), QStringLiteral("Verleihen2"));
        // The dialog does not keep the earlier input: the borrower is empty again, the date back
        // to today, and Label2 names the selected entry.
        QCOMPARE(edit("Edit2")->text(), QString());
        QCOMPARE(edit("Edit1")->text(), QStringLiteral("07.03.2004"));
        QCOMPARE(child<QLabel>(*dialog(), QStringLiteral("Label2"))->text(),
                 QStringLiteral("Brazil (2)"));
    }

    void returningEndsTheLoanAtOnce()
    {
        m_f->start();
        m_f->selectRows({5}); // Fargo, lent to Eva
        QCOMPARE(m_f->background(5), LoanFixture::lentColour());
        QVERIFY(test::infoPanel(*m_f->main)->badge()->isVisible());
        // Returning needs no dialog and no confirmation; one menu choice clears all four columns,
        // the colour, the lent set and the panel's badge and loan box.
        LoanFixture::choose(loanMenu(), QStringLiteral("Retourniert2"));
        QVERIFY(m_f->env.boxes.shown.isEmpty()); // no question asked
        QCOMPARE(m_f->stored(6),
                 (QStringList{QStringLiteral("Nein"), QString(), QString(), QString()}));
        QCOMPARE(m_f->cells(5, kLoanCaptions),
                 (QStringList{QStringLiteral("Nein"), QString(), QString(), QString()}));
        QCOMPARE(m_f->background(5), QColor(Qt::white));
        QVERIFY(!test::shownAsLent(*m_f->main, 6));
        QVERIFY(!test::infoPanel(*m_f->main)->badge()->isVisible());
        QVERIFY(!test::infoPanel(*m_f->main)->loanBoxOpen());
    }

    // Lent twice (the second time in a selection led by an entry not lent), returned once:
    // the entry is no longer lent anywhere.
    void anEntryLentTwiceIsReturnedByOneReturn()
    {
        m_f->start();
        // Eraserhead leads the selection and is not lent, so lending is enabled and Fargo, entry
        // 6, is lent a second time together with it.
        m_f->selectRows({4, 5}); // Eraserhead first, Fargo already lent
        LoanFixture::choose(loanMenu(), QStringLiteral("Verleihen2"));
        type("Edit2", QStringLiteral("Max"));
        LoanFixture::clickLink(*dialog(), QStringLiteral("XPHoverLabel2"));
        // Fargo's record now names Max, and the set still holds two entries, 5 and 6, so lending
        // again replaced the old loan rather than adding one.
        QCOMPARE(test::storedLoans(m_f->main->store()).value(6).borrower, QStringLiteral("Max"));
        QCOMPARE(test::storedLoans(m_f->main->store()).size(), 2);
        m_f->selectRows({5});
        QMenu* sub = m_f->openListMenu();
        QAction* giveBack = child<QAction>(*sub, QStringLiteral("Retourniert1"));
        QVERIFY(giveBack->isEnabled());
        // The return is triggered by clicking the centre of the action's rectangle in the context
        // submenu, as a user would.
        QTest::mouseClick(sub, Qt::LeftButton, {}, sub->actionGeometry(giveBack).center());
        m_f->closeListMenu();
        QVERIFY(!test::shownAsLent(*m_f->main, 6));
        QCOMPARE(m_f->background(5), QColor(Qt::white));
        // One return is enough: the catalog holds "Nein" for entry 6.
        QCOMPARE(m_f->stored(6).first(), QStringLiteral("Nein"));
    }

    void hiddenCommentColumnDoesNotHinderLending()
    {
        // The fixture's list columns leave out Verleihkommentar, so the model has no field for the
        // comment.
        m_f = std::make_unique<LoanFixture>(
            QStringLiteral("Titel,Verliehen,Verliehen an,Verleihdatum,Nummer,"));
        m_f->start();
        QCOMPARE(test::movieModel(*m_f->main)->getfieldpos(QStringLiteral("Verleihkommentar")), -1);
        // Rows 1 and 3 are entries 2 and 4, lent here through the context submenu instead of the
        // main menu.
        m_f->selectRows({1, 3});
        QMenu* sub = m_f->openListMenu();
        QAction* lend = child<QAction>(*sub, QStringLiteral("Verleihen1"));
        QTest::mouseClick(sub, Qt::LeftButton, {}, sub->actionGeometry(lend).center());
        m_f->closeListMenu();
        QVERIFY(dialog()->isVisible());
        type("Edit2", QStringLiteral("Ida"));
        type("Edit3", QStringLiteral("mit Booklet"));
        LoanFixture::clickLink(*dialog(), QStringLiteral("XPHoverLabel2"));
        QVERIFY(m_f->env.boxes.shown.isEmpty());
        for (int row : {1, 3}) {
            // The comment is stored although the list has no column for it, and the untouched date
            // edit leaves today's date in the catalog.
            QCOMPARE(m_f->stored(row + 1),
                     (QStringList{QStringLiteral("Ja"), QStringLiteral("Ida"),
                                  QStringLiteral("07.03.2004"), QStringLiteral("mit Booklet")}));
            QCOMPARE(
                m_f->cells(row, {QStringLiteral("Titel"), QStringLiteral("Verliehen"),
                                 QStringLiteral("Verliehen an"), QStringLiteral("Verleihdatum")}),
                (QStringList{LoanFixture::Titles[row], QStringLiteral("Ja"), QStringLiteral("Ida"),
                             QStringLiteral("07.03.2004")}));
            QCOMPARE(m_f->background(row), LoanFixture::lentColour());
        }
    }

    // The lent set after the catalog was opened again is what the catalog says.
    void reopeningRebuildsTheLentSet()
    {
        // Lends entries 1 and 2 to Max, returns Fargo (6), then closes and destroys the window so
        // the next start reads the catalog anew.
        m_f->start();
        m_f->selectRows({0, 1});
        LoanFixture::choose(loanMenu(), QStringLiteral("Verleihen2"));
        type("Edit2", QStringLiteral("Max"));
        LoanFixture::clickLink(*dialog(), QStringLiteral("XPHoverLabel2"));
        m_f->selectRows({5});
        LoanFixture::choose(loanMenu(), QStringLiteral("Retourniert2"));
        m_f->main->close();
        m_f->main.reset();
        // changed behind the program's back: only "Ja" counts as lent
        test::TestEnvironment::addEntry(m_f->catalog,
                                        {{QStringLiteral("nummer"), 7},
                                         {QStringLiteral("visiblenr"), 7},
                                         {QStringLiteral("titel"), QStringLiteral("Gattaca")},
                                         {QStringLiteral("verliehen"), QStringLiteral("Ja")},
                                         {QStringLiteral("verliehen_an"), QStringLiteral("Ute")}});
        // Entry 8 has no verliehen value at all; together with entry 7's "Ja" it shows which
        // entries the rebuilt set takes.
        test::TestEnvironment::addEntry(m_f->catalog,
                                        {{QStringLiteral("nummer"), 8},
                                         {QStringLiteral("visiblenr"), 8},
                                         {QStringLiteral("titel"), QStringLiteral("Heat")}});

        m_f->start();
        const auto loans = test::storedLoans(m_f->main->store());
        // The rebuilt set is 1 and 2 from this session, 7 added by hand, and neither the returned
        // 6 nor 8.
        QCOMPARE(QSet<int>(loans.keyBegin(), loans.keyEnd()), (QSet<int>{1, 2, 7}));
        QCOMPARE(loans.value(1).borrower, QStringLiteral("Max"));
        QCOMPARE(loans.value(1).date, QStringLiteral("07.03.2004"));
        QCOMPARE(loans.value(7).borrower, QStringLiteral("Ute"));
        // Each row, found by key because the added entries shift the title order, is coloured as
        // lent exactly when its key is in {1, 2, 7}.
        for (int row = 0; row < test::movieModel(*m_f->main)->rowCount(); ++row)
            QCOMPARE(m_f->background(row) == LoanFixture::lentColour(),
                     QSet<int>({1, 2, 7}).contains(test::movieModel(*m_f->main)->keyOfRow(row)));
    }

    void failurePartWayLeavesEveryRow_data()
    {
        QTest::addColumn<bool>("giveBack");
        QTest::newRow("lending") << false;
        QTest::newRow("returning") << true;
    }
    // In the returning case all five rows are first lent to Eva, so that there is something to
    // return when the write fails.
    void failurePartWayLeavesEveryRow()
    {
        QFETCH(bool, giveBack);
        m_f->start();
        m_f->selectRows({0, 1, 2, 3, 4});
        if (giveBack) {
            LoanFixture::choose(loanMenu(), QStringLiteral("Verleihen2"));
            type("Edit2", QStringLiteral("Eva"));
            LoanFixture::clickLink(*dialog(), QStringLiteral("XPHoverLabel2"));
        }
        // The state of row 0 is the expected state of all five rows; the loop at the end compares
        // every row with it, so the five must start alike.
        const QStringList before = m_f->stored(1);
        const QStringList cellsBefore = m_f->cells(0, kLoanCaptions);
        const QColor colourBefore = m_f->background(0);
        // Set up only after the optional lend, so the preparation itself is not refused.
        m_f->failOnEntryThree();

        if (giveBack) {
            LoanFixture::choose(loanMenu(), QStringLiteral("Retourniert2"));
        } else {
            LoanFixture::choose(loanMenu(), QStringLiteral("Verleihen2"));
            type("Edit2", QStringLiteral("Max"));
            LoanFixture::clickLink(*dialog(), QStringLiteral("XPHoverLabel2"));
            // After a failed lend the dialog stays open with its input.
            QVERIFY(dialog()->isVisible()); // the input is kept for another try
        }
        // Exactly one error box, whose text carries the engine's message for entry 3.
        QCOMPARE(m_f->env.boxes.shown.size(), 1);
        QCOMPARE(m_f->env.boxes.shown[0].kind, ui::MessageBoxes::Kind::Error);
        QVERIFY(m_f->env.boxes.shown[0].text.contains(QStringLiteral("Eintrag 3 gesperrt")));
        for (int row = 0; row < 5; ++row) {
            QCOMPARE(m_f->stored(row + 1), before);
            QCOMPARE(m_f->cells(row, kLoanCaptions), cellsBefore);
            QCOMPARE(m_f->background(row) == LoanFixture::lentColour(),
                     colourBefore == LoanFixture::lentColour());
            // The lent set did not change either: rows are shown as lent only in the returning
            // case, where they were lent beforehand.
            QCOMPARE(test::shownAsLent(*m_f->main, row + 1), giveBack);
        }

        // the program goes on: the other entries can still be lent and returned
        if (dialog()->isVisible())
            LoanFixture::clickLink(*dialog(), QStringLiteral("XPHoverLabel1"));
        // Only entry 3 is refused, so Fargo (6) can still be returned, and the box count staying
        // at 1 shows this return raised no further error.
        m_f->selectRows({5});
        LoanFixture::choose(loanMenu(), QStringLiteral("Retourniert2"));
        QCOMPARE(m_f->stored(6).first(), QStringLiteral("Nein"));
        QCOMPARE(m_f->env.boxes.shown.size(), 1);
    }
};

QTEST_MAIN(TestLendDialog)
#include "tst_lenddialog.moc"
