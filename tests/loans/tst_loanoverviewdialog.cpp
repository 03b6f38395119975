/*
 * Drives the loan overview dialog, opened from the main window's loan menu, through LoanFixture,
 * checking its layout, sorting by header clicks, column widths and returning selected rows.
 * Helpers read one column's texts top to bottom, click rows as a user would and click header
 * sections. The fixture's catalog starts with Fargo, entry 6, lent to Eva, which several expected
 * lists count on. Returning from the overview must update the catalog, the main list, the lent set
 * and the info panel's badge, and a failing return must keep every row.
 */
#include "LoanFixture.h"
#include "loans/LoanOverviewDialog.h"
#include "support/MainWindowControls.h"

#include <QHeaderView>
#include <QTreeWidget>

using namespace korvel;
using test::child;
using test::LoanFixture;

// The loan overview TForm16, opened from the menu "Verleih".
class TestLoanOverviewDialog : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<LoanFixture> m_f;

    loans::LoanOverviewDialog* overview() const { return test::loanOverview(*m_f->main); }
    QTreeWidget* list() const
    {
        // The overview's list is a QTreeWidget named ListView1.
        return child<QTreeWidget>(*overview(), QStringLiteral("ListView1"));
    }
    void open()
    {
        LoanFixture::choose(test::loanMenu(*m_f->main), QStringLiteral("bersicht1"));
        QVERIFY(overview()->isVisible());
    }
    QStringList column(int c) const
    {
        QStringList out;
        // Reads top-level rows only, in the order shown; an empty list gives an empty result.
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out << list()->topLevelItem(i)->text(c);
        return out;
    }
    // Clicks the rows of the overview: the first plainly, the others with Ctrl held.
    void selectRows(const QList<int>& rows)
    {
        // Row numbers are positions in the current display order; the first click replaces the
        // selection and the Ctrl clicks add to it.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QRect r = list()->visualItemRect(list()->topLevelItem(rows[i]));
            QTest::mouseClick(list()->viewport(), Qt::LeftButton,
                              i == 0 ? Qt::NoModifier : Qt::ControlModifier, r.center());
        }
    }
    void clickHeader(int section)
    {
        QHeaderView* h = list()->header();
        // Clicks 5 pixels inside the section at half the header's height, so the click lands in
        // the section rather than on its border.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
    }

  private slots:
    void init() { m_f = std::make_unique<LoanFixture>(); }
    void cleanup() { m_f.reset(); }

    void emptyWithoutLoans()
    {
        m_f->start();
        // Returning Fargo first leaves the catalog with no loans.
        m_f->selectRows({5});
        LoanFixture::choose(test::loanMenu(*m_f->main), QStringLiteral("Retourniert2"));
        open();
        QCOMPARE(overview()->objectName(), QStringLiteral("TForm16"));
        QCOMPARE(overview()->windowTitle(), QStringLiteral("Übersicht Verleih"));
        QVERIFY(overview()->isModal());
        QCOMPARE(overview()->size(), QSize(465, 178));
        // The overview opens at a fixed offset of 160, 40 from the main window, not centred.
        QCOMPARE(overview()->pos(), m_f->main->pos() + QPoint(160, 40));
        QCOMPARE(list()->topLevelItemCount(), 0);
        // Returning with nothing selected does nothing and shows no box.
        LoanFixture::clickLink(*overview(), QStringLiteral("XPHoverLabel2"));
        QVERIFY(m_f->env.boxes.shown.isEmpty());
        LoanFixture::clickLink(*overview(), QStringLiteral("XPHoverLabel1"));
        QVERIFY(!overview()->isVisible());
    }

    void sortedByBorrowerThenByTheClickedColumn()
    {
        const auto lent = [&](int key, const QString& to, const QString& date,
                              const QString& remark) {
            // Entries are added straight into the fixture's catalog before start, so they are read
            // in when the window opens.
            m_f->env.addEntry(m_f->catalog,
                              {{QStringLiteral("nummer"), key},
                               {QStringLiteral("visiblenr"), key},
                               {QStringLiteral("titel"), QStringLiteral("Film %1").arg(key)},
                               {QStringLiteral("verliehen"), QStringLiteral("Ja")},
                               {QStringLiteral("verliehen_an"), to},
                               {QStringLiteral("verliehen_datum"), date},
                               {QStringLiteral("verliehen_kommentar"), remark}});
        };
        lent(10, QStringLiteral("Max"), QStringLiteral("01.12.2004"), QStringLiteral("Kratzer"));
        lent(11, QStringLiteral("Eva"), QStringLiteral("15.06.2004"), QString());
        lent(12, QStringLiteral("Zoe"), QStringLiteral("02.01.2004"), QStringLiteral("mit Hülle"));
        m_f->start();
        open();
        QCOMPARE(list()->columnCount(), 5);
        // Five columns, the fifth of which is hidden; for Fargo it holds the number 6.
        QVERIFY(list()->isColumnHidden(4));
        QCOMPARE(list()->header()->sectionSize(0), 140);
        QCOMPARE(list()->header()->sectionSize(3), 200);
        // both of Eva's loans side by side
        QCOMPARE(column(1), (QStringList{QStringLiteral("Eva"), QStringLiteral("Eva"),
                                         QStringLiteral("Max"), QStringLiteral("Zoe")}));
        const QStringList titles = column(0);
        // Eva has two loans, Fargo and Film 11, which fill the first two rows in an order the test
        // does not fix, hence the set.
        QCOMPARE(QSet<QString>(titles.cbegin(), titles.cbegin() + 2),
                 (QSet<QString>{QStringLiteral("Fargo"), QStringLiteral("Film 11")}));
        const int fargo = int(column(0).indexOf(QStringLiteral("Fargo")));
        QCOMPARE(list()->topLevelItem(fargo)->text(2), QStringLiteral("01.02.2004"));
        QCOMPARE(list()->topLevelItem(fargo)->text(3), QStringLiteral("bis Ostern"));
        QCOMPARE(list()->topLevelItem(fargo)->text(4), QStringLiteral("6"));
        // rows alternate cream and white
        QCOMPARE(list()->topLevelItem(0)->background(0).color(), QColor(255, 251, 240));
        QCOMPARE(list()->topLevelItem(1)->background(0).color(), QColor(Qt::white));
        QCOMPARE(list()->topLevelItem(2)->background(3).color(), QColor(255, 251, 240));

        // As text, "01.02.2004" comes before "01.12.2004" because "0" comes before "1" at the
        // fourth character.
        clickHeader(2); // "Datum": the text, so 01.12.2004 before 02.01.2004
        QCOMPARE(column(2),
                 (QStringList{QStringLiteral("01.02.2004"), QStringLiteral("01.12.2004"),
                              QStringLiteral("02.01.2004"), QStringLiteral("15.06.2004")}));
        clickHeader(0);
        QCOMPARE(column(0), (QStringList{QStringLiteral("Fargo"), QStringLiteral("Film 10"),
                                         QStringLiteral("Film 11"), QStringLiteral("Film 12")}));
        clickHeader(3);
        // The empty remark of Film 11 comes first, and "bis Ostern" comes before "Kratzer", so
        // this order is not by raw character codes, where capitals come first.
        QCOMPARE(column(3), (QStringList{QString(), QStringLiteral("bis Ostern"),
                                         QStringLiteral("Kratzer"), QStringLiteral("mit Hülle")}));
        // Clicking "An" returns to the borrower order the overview opened with.
        clickHeader(1);
        QCOMPARE(column(1), (QStringList{QStringLiteral("Eva"), QStringLiteral("Eva"),
                                         QStringLiteral("Max"), QStringLiteral("Zoe")}));
    }

    // A long borrower's name and a date are shown whole: no column is narrower than its texts
    // or its heading, after loading and after sorting.
    void columnsAreAsWideAsTheirTexts()
    {
        m_f->env.addEntry(
            m_f->catalog,
            {{QStringLiteral("nummer"), 10},
             {QStringLiteral("visiblenr"), 10},
             {QStringLiteral("titel"), QStringLiteral("Die Reise zum Leuchtturm")},
             {QStringLiteral("verliehen"), QStringLiteral("Ja")},
             {QStringLiteral("verliehen_an"), QStringLiteral("Jürgen Müller-Lüdenscheidt")},
             {QStringLiteral("verliehen_datum"), QStringLiteral("13.12.2004")},
             {QStringLiteral("verliehen_kommentar"),
              QStringLiteral("bis nach den Feiertagen, mit Booklet")}});
        m_f->start();
        open();
        // For each visible column, 0 to 3, the section must be at least as wide as the widest cell
        // and as its heading.
        const auto check = [this] {
            QHeaderView* h = list()->header();
            for (int c = 0; c < 4; ++c) {
                const QAbstractItemView* view = list(); // QTreeView hides it
                QVERIFY2(h->sectionSize(c) >= view->sizeHintForColumn(c),
                         qPrintable(QStringLiteral("column %1 cuts its text").arg(c)));
                QVERIFY2(h->sectionSize(c) >= h->sectionSizeHint(c),
                         qPrintable(QStringLiteral("column %1 cuts its heading").arg(c)));
            }
        };
        check();
        // Sorting refills the list, so the widths are checked again afterwards.
        clickHeader(2);
        check();
    }

    void returningTheEntryShownHidesTheBadge()
    {
        m_f->start();
        m_f->selectRows({5}); // Fargo, shown with its badge
        QVERIFY(test::infoPanel(*m_f->main)->badge()->isVisible());
        open();
        QCOMPARE(column(0), QStringList{QStringLiteral("Fargo")});
        // The only row is Fargo, the entry the info panel shows, so returning it must hide the
        // badge at once.
        selectRows({0});
        LoanFixture::clickLink(*overview(), QStringLiteral("XPHoverLabel2"));
        QVERIFY(!test::infoPanel(*m_f->main)->badge()->isVisible());
        QCOMPARE(list()->topLevelItemCount(), 0);
        QCOMPARE(m_f->stored(6),
                 (QStringList{QStringLiteral("Nein"), QString(), QString(), QString()}));
        QCOMPARE(
            m_f->cells(5, {QStringLiteral("Verliehen"), QStringLiteral("Verliehen an"),
                           QStringLiteral("Verleihdatum"), QStringLiteral("Verleihkommentar")}),
            (QStringList{QStringLiteral("Nein"), QString(), QString(), QString()}));
        QVERIFY(!test::shownAsLent(*m_f->main, 6));
        LoanFixture::clickLink(*overview(), QStringLiteral("XPHoverLabel1"));
        // The list row's white background is checked only after the overview is closed.
        QCOMPARE(m_f->background(5), QColor(Qt::white));
    }

    void returningThreeRowsRemovesThem()
    {
        m_f->start();
        // Lends rows 0 to 3 (entries 1 to 4) to Max, in addition to Fargo lent to Eva.
        m_f->lend({0, 1, 2, 3}, QStringLiteral("Max"));
        m_f->selectRows({5}); // the panel shows Fargo, which stays lent
        open();
        // In borrower order Eva's Fargo comes first, then Max's four.
        QCOMPARE(list()->topLevelItemCount(), 5); // four to Max, Fargo to Eva
        QCOMPARE(column(0).first(), QStringLiteral("Fargo"));
        selectRows({1, 2, 4}); // three of Max's
        // The titles are read before the return, because the return removes these rows from the
        // list.
        const QStringList gone{column(0)[1], column(0)[2], column(0)[4]};
        const QString kept = column(0)[3];
        LoanFixture::clickLink(*overview(), QStringLiteral("XPHoverLabel2"));
        QCOMPARE(column(0), (QStringList{QStringLiteral("Fargo"), kept}));
        // After the removal the second row is white, so the alternation is worked out again for
        // the rows that remain.
        QCOMPARE(list()->topLevelItem(1)->background(0).color(), QColor(Qt::white));
        QVERIFY(test::infoPanel(*m_f->main)->badge()->isVisible()); // Fargo was not returned
        const auto loans = test::storedLoans(m_f->main->store());
        // Only Fargo (6) and the kept title's entry, its index in Titles plus one, stay in the
        // lent set.
        QCOMPARE(QSet<int>(loans.keyBegin(), loans.keyEnd()),
                 (QSet<int>{6, int(LoanFixture::Titles.indexOf(kept)) + 1}));
        for (const QString& title : gone) {
            const int row = int(LoanFixture::Titles.indexOf(title));
            QCOMPARE(m_f->stored(row + 1),
                     (QStringList{QStringLiteral("Nein"), QString(), QString(), QString()}));
            QVERIFY(m_f->background(row) != LoanFixture::lentColour());
        }
        // shown again, the overview reads the catalog afresh
        LoanFixture::clickLink(*overview(), QStringLiteral("XPHoverLabel1"));
        open();
        // Opened again, the overview shows the same two rows, read anew from the catalog.
        QCOMPARE(column(0), (QStringList{QStringLiteral("Fargo"), kept}));
    }

    void failurePartWayKeepsEveryRow()
    {
        m_f->start();
        // Entries 1 to 5 are lent to Max, so with Fargo the overview lists six rows.
        m_f->lend({0, 1, 2, 3, 4}, QStringLiteral("Max"));
        m_f->failOnEntryThree();
        open();
        // Sorted by title, the first five rows are entries 1 to 5, and all five are selected.
        clickHeader(0); // by title: Alien to Eraserhead, then Fargo
        selectRows({0, 1, 2, 3, 4});
        LoanFixture::clickLink(*overview(), QStringLiteral("XPHoverLabel2"));
        QCOMPARE(m_f->env.boxes.shown.size(), 1);
        QCOMPARE(m_f->env.boxes.shown[0].kind, ui::MessageBoxes::Kind::Error);
        QVERIFY(m_f->env.boxes.shown[0].text.contains(QStringLiteral("Eintrag 3 gesperrt")));
        // After the error all six rows are still listed, and each of entries 1 to 5 stays lent in
        // the catalog, the lent set and the list colour.
        QCOMPARE(list()->topLevelItemCount(), 6);
        for (int key = 1; key <= 5; ++key) {
            QCOMPARE(m_f->stored(key).first(), QStringLiteral("Ja"));
            QVERIFY(test::shownAsLent(*m_f->main, key));
            QCOMPARE(m_f->background(key - 1), LoanFixture::lentColour());
        }
        // The overview stays open after the failure.
        QVERIFY(overview()->isVisible());
    }
};

QTEST_MAIN(TestLoanOverviewDialog)
#include "tst_loanoverviewdialog.moc"
