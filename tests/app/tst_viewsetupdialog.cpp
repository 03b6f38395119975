/*
 * Tests the column setup dialog that the main window opens from its menu, driving it the way a
 * user would. Each test gets a new environment with cleared settings and a two-entry catalog, then
 * starts and shows a main window. whileOpen triggers the menu entry and runs the checks from a
 * zero-delay timer while the dialog is showing. dragDrop stands in for the mouse: it passes a
 * row's mime data through the target list's accept and drop handlers. Results are read back from
 * the movie model, the list header's section sizes and the scripted message boxes.
 */
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/Program.h"
#include "app/ViewSetupDialog.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"
#include "ui/TaskPanel.h"

#include <QAction>
#include <QHeaderView>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

using namespace korvel;
using namespace korvel::app;

namespace {
// Short names for the two list sides, used to tell dragDrop which list a dragged row comes from.
constexpr auto Present = ViewSetup::List::Present;
constexpr auto Available = ViewSetup::List::Available;

// Collects the first-column text of each top-level row in display order, so list contents compare
// as caption lists.
QStringList texts(const QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0);
    return out;
}
} // namespace

// The view setup dialog TForm14 opened from "Extras" > "Ansicht einrichten".
class TestViewSetupDialog : public QObject
{
    Q_OBJECT

  private:
    // Made new in init and dropped in cleanup, so settings and catalog never carry over from one
    // test to the next.
    std::unique_ptr<test::TestEnvironment> m_env;

    std::unique_ptr<MainWindow> start()
    {
        // Shown so that isVisible checks in the dialog and the frame geometry used for the
        // dialog's position apply to a real window.
        auto w = startMainWindow(m_env->context, {});
        w->show();
        return w;
    }
    // Opens the dialog from the menu and runs fn while it is showing; the dialog is then
    // closed with the close box if fn left it open.
    static void whileOpen(MainWindow& w, const std::function<void(ViewSetupDialog&)>& fn)
    {
        // Stays false unless the timer fired during trigger(), which means the entry never entered
        // an event loop with the dialog up.
        bool ran = false;
        // Queued before the trigger: the check after trigger() only passes if triggering the entry
        // runs an event loop that delivers this timer before it returns.
        QTimer::singleShot(0, &w, [&] {
            ViewSetupDialog* d = test::viewSetupDialog(w);
            ran = true;
            // fn only runs against a showing dialog.
            if (!d->isVisible())
                return;
            fn(*d);
            // Closing is what ends the dialog and lets trigger() return. Tests that click
            // "Schließen" or close it themselves leave nothing to do here.
            if (d->isVisible())
                d->close();
        });
        // Found by object name. A failing QVERIFY here returns from whileOpen only, and the test
        // records the failure.
        QAction* entry = w.findChild<QAction*>(QStringLiteral("Ansichteinrichten1"));
        QVERIFY(entry && entry->isEnabled());
        entry->trigger();
        QVERIFY(ran);
    }
    static QPoint rowPoint(const QTreeWidget* list, int row)
    {
        // Centre of the row in viewport coordinates, the space dropAt takes its point in.
        return list->visualRect(list->model()->index(row, 0)).center();
    }
    // Drags a row onto a point of the target list's viewport as the drag handlers take it.
    static bool dragDrop(ViewSetupList* target, ViewSetup::List from, int row, QPoint at)
    {
        // The mime data is held in a unique_ptr and freed when the helper returns, whether or not
        // the drop happens.
        std::unique_ptr<QMimeData> data(ViewSetupList::rowData(from, row));
        // A refused drag returns false without dropping, which is what the tests use to assert a
        // refusal.
        if (!target->acceptsDrag(data.get()))
            return false;
        return target->dropAt(data.get(), at);
    }
    static void click(ViewSetupDialog& d, const char* link)
    {
        // The links are found by object name. Per the tests, XPHoverLabel1 is "Speichern" and
        // XPHoverLabel2 is "Schließen".
        test::child<ui::HoverLink>(d, QString::fromLatin1(link))->click();
    }

  private slots:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        // Cleared so that a column layout saved by an earlier run cannot change the dialog's
        // starting lists.
        m_env->clearSettings();
        const QString catalog = m_env->makeCatalog();
        // Only the first entry has a price, which the price-column test reads back as 12.50 €.
        test::TestEnvironment::addEntry(
            catalog,
            {{u"nummer"_s, 1}, {u"visiblenr"_s, 1}, {u"titel"_s, u"Matrix"_s}, {u"preis"_s, 12.5}});
        test::TestEnvironment::addEntry(
            catalog, {{u"nummer"_s, 2}, {u"visiblenr"_s, 2}, {u"titel"_s, u"Alien"_s}});
    }
    void cleanup() { m_env.reset(); }

    void opensWithTheListsColumns()
    {
        auto w = start();
        whileOpen(*w, [&](ViewSetupDialog& d) {
            QCOMPARE(d.objectName(), QStringLiteral("TForm14"));
            QCOMPARE(d.windowTitle(), QStringLiteral("Ansicht einrichten"));
            QCOMPARE(d.size(), QSize(473, 194));
            // The dialog sits 200 px right of and 40 px below the main window's frame corner.
            QCOMPARE(d.pos(), w->frameGeometry().topLeft() + QPoint(200, 40));
            QCOMPARE(texts(d.presentList()),
                     (QStringList{u"Titel"_s, u"Darsteller"_s, u"Regie"_s, u"Musik"_s, u"Genre"_s,
                                  u"Spieldauer"_s, u"Nummer"_s}));
            QCOMPARE(d.availableList()->topLevelItemCount(), 22);
            QCOMPARE(texts(d.availableList()).mid(0, 3),
                     (QStringList{u"Datum"_s, u"Produzent"_s, u"Drehbuch"_s}));
            // The third list starts out with the same captions as the present list.
            QCOMPARE(texts(d.findChild<QTreeWidget*>(QStringLiteral("ListView3"))),
                     texts(d.presentList()));
            // unchanged: "Schließen" asks nothing
            click(d, "XPHoverLabel2");
            QVERIFY(!d.isVisible());
        });
        // Closing with nothing changed shows no message box at all.
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    void preisDraggedToTheTopBecomesTheFirstColumn()
    {
        auto w = start();
        // Titel is widened to 300 px before opening, to show that widths travel with their column
        // after a reorder.
        test::movieList(*w)->header()->resizeSection(1, 300); // the user widened "Titel"
        whileOpen(*w, [&](ViewSetupDialog& d) {
            const int preis = int(texts(d.availableList()).indexOf(QStringLiteral("Preis")));
            // Dropping onto the centre of row 0 inserts before it, so Preis becomes the first
            // shown column.
            QVERIFY(dragDrop(d.presentList(), Available, preis, rowPoint(d.presentList(), 0)));
            QCOMPARE(texts(d.presentList()).first(), QStringLiteral("Preis"));
            QVERIFY(!texts(d.availableList()).contains(QStringLiteral("Preis")));
            click(d, "XPHoverLabel1"); // "Speichern"
        });
        MovieListModel* model = test::movieModel(*w);
        QCOMPARE(model->shownCaptions(),
                 (QStringList{u"Preis"_s, u"Titel"_s, u"Darsteller"_s, u"Regie"_s, u"Musik"_s,
                              u"Genre"_s, u"Spieldauer"_s, u"Nummer"_s}));
        QCOMPARE(model->keyCaption(), QStringLiteral("keines"));
        // The header has a zero-width leading section, so caption 0 (Preis) is section 1 and
        // Titel, shifted to section 2, keeps its 300 px.
        QCOMPARE(test::movieList(*w)->header()->sectionSize(0), 0);
        QCOMPARE(test::movieList(*w)->header()->sectionSize(1), 150);
        QCOMPARE(test::movieList(*w)->header()->sectionSize(2), 300);
        // filled again, the price column left-justified although prices are centred
        QCOMPARE(model->rowCount(), 2);
        // cell counts columns by shown caption, where caption 0 is Preis. Row 1 holds the only
        // priced entry, Matrix, after Alien.
        QCOMPARE(model->cell(1, 0), QString::fromUtf8("12.50 €"));
        // Model index column 1 is the Preis column because of the leading section. Its alignment
        // is masked to the horizontal bits.
        QCOMPARE(Qt::Alignment(model->data(model->index(0, 1), Qt::TextAlignmentRole).toInt()) &
                     Qt::AlignHorizontal_Mask,
                 Qt::AlignLeft);
        // the settings get the new layout at shutdown
        QCOMPARE(test::listColumns(*w).first(), (ListColumn{u"Preis"_s, 150}));
    }

    void titelAndNummerStayShown()
    {
        auto w = start();
        whileOpen(*w, [&](ViewSetupDialog& d) {
            // Any point on the available list will do. The target only decides whether the drop is
            // accepted.
            const QPoint onto = rowPoint(d.availableList(), 0);
            // Present row 0 is Titel and row 6 is Nummer. Both are refused as drops on the
            // available list, so the count stays at 7.
            QVERIFY(!dragDrop(d.availableList(), Present, 0, onto)); // "Titel"
            QVERIFY(!dragDrop(d.availableList(), Present, 6, onto)); // "Nummer"
            QCOMPARE(d.presentList()->topLevelItemCount(), 7);
            // other columns may go, and "Verfügbar" takes nothing from itself
            QVERIFY(dragDrop(d.availableList(), Present, 1, onto)); // "Darsteller"
            QCOMPARE(texts(d.availableList()).first(), QStringLiteral("Darsteller"));
            // A row dragged from the available list onto itself is refused.
            QVERIFY(!dragDrop(d.availableList(), Available, 3, onto));
            // dropped below the last row: at the end
            const QRect last = d.presentList()->visualRect(d.presentList()->model()->index(5, 0));
            QVERIFY(dragDrop(d.presentList(), Available, 0,
                             QPoint(last.center().x(), last.bottom() + 4)));
            // A drop below the last row appends: Darsteller, now available row 0, ends up last.
            QCOMPARE(texts(d.presentList()).last(), QStringLiteral("Darsteller"));
        });
    }

    void closingAfterAReorderAsks()
    {
        auto w = start();
        const QStringList before = test::movieModel(*w)->shownCaptions();
        // The answers are used in order: Cancel for the first "Schließen", No for the second.
        m_env->boxes.answers << ui::MessageBoxes::Cancel << ui::MessageBoxes::No;
        whileOpen(*w, [&](ViewSetupDialog& d) {
            // Moving Regie from row 2 to row 0 counts as a change, so "Schließen" now asks.
            QVERIFY(dragDrop(d.presentList(), Present, 2,
                             rowPoint(d.presentList(), 0))); // "Regie" to the top
            click(d, "XPHoverLabel2");
            QCOMPARE(m_env->boxes.shown.size(), 1);
            QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Information);
            QCOMPARE(m_env->boxes.shown[0].text,
                     QString::fromUtf8(
                         "Die Ansichtseinstellungen wurden geändert, aber noch nicht gespeichert. "
                         "Sollen die Änderungen übernommen werden ?"));
            QCOMPARE(m_env->boxes.shown[0].buttons,
                     ui::MessageBoxes::Yes | ui::MessageBoxes::No | ui::MessageBoxes::Cancel);
            QVERIFY(d.isVisible()); // Abbrechen: still open
            click(d, "XPHoverLabel2");
            QVERIFY(!d.isVisible()); // Nein
        });
        // No closes the dialog without applying, so the shown columns are as before.
        QCOMPARE(test::movieModel(*w)->shownCaptions(), before);

        // Ja applies
        m_env->boxes.answers << ui::MessageBoxes::Yes;
        // The dialog starts again from the movie list, so Regie is back at row 2.
        whileOpen(*w, [&](ViewSetupDialog& d) {
            QVERIFY(dragDrop(d.presentList(), Present, 2, rowPoint(d.presentList(), 0)));
            click(d, "XPHoverLabel2");
        });
        // Yes applies the reorder, and the list is filled again with both entries.
        QCOMPARE(test::movieModel(*w)->shownCaptions().first(), QStringLiteral("Regie"));
        QCOMPARE(test::movieModel(*w)->rowCount(), 2);
    }

    void closeBoxAppliesNothing()
    {
        auto w = start();
        const QStringList before = test::movieModel(*w)->shownCaptions();
        whileOpen(*w, [&](ViewSetupDialog& d) {
            // Available row 0 (Datum) goes to the top, then the close box is used instead of
            // "Schließen".
            QVERIFY(dragDrop(d.presentList(), Available, 0, rowPoint(d.presentList(), 0)));
            d.close();
        });
        // The close box neither asks nor applies.
        QVERIFY(m_env->boxes.shown.isEmpty());
        QCOMPARE(test::movieModel(*w)->shownCaptions(), before);
        // opened again, the lists start over from the movie list
        whileOpen(*w, [&](ViewSetupDialog& d) { QCOMPARE(texts(d.presentList()), before); });
    }
};

// A widget application is needed because the test shows windows.
QTEST_MAIN(TestViewSetupDialog)
#include "tst_viewsetupdialog.moc"
