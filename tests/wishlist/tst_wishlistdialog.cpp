// The wishlist window TForm22, driven as the user does.
#include "WishlistFixture.h"
#include "support/MainWindowControls.h"

#include "app/MainWindow.h"
#include "app/Program.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>

using namespace korvel;
using test::child;
using test::WishlistFixture;
using Kind = ui::MessageBoxes::Kind;

namespace {
// Column indexes of the dialog's tree list, used with text(), background() and clickHeader();
// Nummer, Kauflink and Link are hidden columns that still carry data, as listLooksAsDesigned
// checks.
enum Col
{
    Nummer,
    Titel,
    Release,
    Preis,
    Kauflink,
    Link
};
}

class TestWishlistDialog : public QObject
{
    Q_OBJECT

  private:
    // Made afresh in init and dropped in cleanup, so every test starts from an empty wishlist and
    // a new dialog, with no recorded message boxes or opened addresses.
    std::unique_ptr<WishlistFixture> m_f;

    // Label5 tells the mode: "Neu hinzufügen" when the fields make a new entry, "Infos ändern"
    // when they change the selected one.
    QString mode() const { return child<QLabel>(*m_f->dialog, QStringLiteral("Label5"))->text(); }
    // Image1 is the shop picture; the tests expect it shown for a single selected row that has a
    // shop link, and hidden in the add mode, with two rows selected, or for a row without links.
    QWidget* shopButton() const { return m_f->widget("Image1"); }
    // Fills only title and price, then clicks XPHoverLabel1, which adds a new entry or saves the
    // selected one; the release date and links keep whatever the fields held.
    void addByHand(const QString& title, const QString& price = {})
    {
        m_f->type(m_f->field("titel"), title);
        m_f->type(m_f->field("preis"), price);
        m_f->clickLink("XPHoverLabel1");
    }

  private slots:
    void init() { m_f = std::make_unique<WishlistFixture>(); }
    void cleanup() { m_f.reset(); }

    // Goes the user's way from the menu bar to the dialog. It then checks that the dialog is
    // modal, named and sized as designed, and placed relative to the main window. It also checks
    // that the dialog is bound to that window's catalog and lookup service.
    void openedFromTheMainMenu()
    {
        m_f->env.makeCatalog();
        std::unique_ptr<app::MainWindow> main = app::startMainWindow(m_f->env.context, {});
        QVERIFY(main);
        main->show();
        // The main window is moved before it is shown and exposed, so the dialog's offset from it
        // can be checked once the dialog opens.
        main->move(120, 90);
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QMenu* menu = nullptr;
        for (QAction* a : main->menuBar()->actions())
            if (a->text() == QStringLiteral("Wunschliste"))
                menu = a->menu();
        QVERIFY(menu);
        // The menu must be shown and exposed before a click at the entry's geometry can reach it.
        menu->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QAction* entry = child<QAction>(*menu, QStringLiteral("MeineDVDWunschliste1"));
        QCOMPARE(entry->text(), QStringLiteral("Meine DVD Wunschliste"));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        wishlist::WishlistDialog* w = test::wishlistDialog(*main);
        QVERIFY(w->isVisible());
        QVERIFY(w->isModal());
        QCOMPARE(w->objectName(), QStringLiteral("TForm22"));
        QCOMPARE(w->windowTitle(), QStringLiteral("DVD Wunschliste"));
        QCOMPARE(w->size(), QSize(699, 260));
        // The dialog sits 100 to the right of the main window and 60 below it: with the main
        // window at (120, 90) it is expected at (220, 150).
        QCOMPARE(w->pos(), main->pos() + QPoint(100, 60));
        // it reaches the partner through the main window's lookup service
        QCOMPARE(w->browserSession().homePage(),
                 online::LookupService::kDefaultPartnerAddress + QStringLiteral("/"));
        // the window works on the main window's catalog
        QTest::keyClicks(child<QLineEdit>(*w, QStringLiteral("titel")), QStringLiteral("Alien"));
        // Clicking the add link with a title typed stores a row, and the count read from
        // main->store() shows that the dialog writes to the main window's own catalog.
        QTest::mouseClick(child<ui::HoverLink>(*w, QStringLiteral("XPHoverLabel1")), Qt::LeftButton,
                          {}, QPoint(3, 3));
        QCOMPARE(wishlist::Wishlist::load(main->store()).size(), 1);
        // XPHoverLabel3 closes the window; afterwards it must no longer be visible.
        QTest::mouseClick(child<ui::HoverLink>(*w, QStringLiteral("XPHoverLabel3")), Qt::LeftButton,
                          {}, QPoint(3, 3));
        QVERIFY(!w->isVisible());
    }

    // Closing the program: the wishlist window goes while the main window's catalog and
    // lookup service it refers to are still there.
    void wishlistGoesBeforeTheMainWindowsMembers()
    {
        m_f->env.makeCatalog();
        std::unique_ptr<app::MainWindow> main = app::startMainWindow(m_f->env.context, {});
        QVERIFY(main);
        // QPointer turns null when the dialog is deleted, so the check after main.reset() never
        // reads a dangling pointer.
        QPointer<wishlist::WishlistDialog> w = test::wishlistDialog(*main);
        QVERIFY(w);
        app::MainWindow* owner = main.get();
        bool ownerWhole = false;
        // The slot runs while the dialog is being destroyed. qobject_cast still finds a MainWindow
        // only while MainWindow's own destructor is running, so a dialog deleted later, from a
        // base class destructor, would leave ownerWhole false.
        QObject::connect(w, &QObject::destroyed, w, [&] {
            // still a main window: its own destructor runs, its members are alive
            ownerWhole = qobject_cast<app::MainWindow*>(owner) != nullptr;
        });
        // Destroying the main window must take the dialog with it; the pointer turning null shows
        // that it went.
        main.reset();
        QVERIFY(w.isNull());
        QVERIFY(ownerWhole);
    }

    // Checks the list as first shown: headers, hidden columns, widths, release order, price text
    // and alignment, alternating row colours, the mode label's tooltip and the hidden shop parts.
    void listLooksAsDesigned()
    {
        m_f->addRow(1, QStringLiteral("Brazil"), 12.5, {}, {}, QStringLiteral("2005"));
        m_f->addRow(2, QStringLiteral("Alien"), 0, {}, {}, QStringLiteral("2004"));
        m_f->addRow(3, QStringLiteral("Casablanca"), 7, {}, {}, QStringLiteral("2006"));
        m_f->start();
        QTreeWidget* list = m_f->list();
        QCOMPARE(list->headerItem()->text(Titel), QStringLiteral("Titel"));
        QCOMPARE(list->headerItem()->text(Release), QStringLiteral("Release"));
        QCOMPARE(list->headerItem()->text(Preis), QStringLiteral("Preis"));
        for (int hidden : {Nummer, Kauflink, Link})
            QVERIFY(list->isColumnHidden(hidden));
        QCOMPARE(list->header()->sectionSize(Titel), 180);
        QCOMPARE(list->header()->sectionSize(Release), 70);
        QCOMPARE(list->header()->sectionSize(Preis), 60);
        // by release date at first
        QCOMPARE(m_f->column(Titel), (QStringList{QStringLiteral("Alien"), QStringLiteral("Brazil"),
                                                  QStringLiteral("Casablanca")}));
        // Prices follow the release order (Alien, Brazil, Casablanca) and are written by
        // priceText, so 0 shows as "0.00 €".
        QCOMPARE(m_f->column(Preis),
                 (QStringList{QStringLiteral("0.00 €"), QStringLiteral("12.50 €"),
                              QStringLiteral("7.00 €")}));
        // Only the horizontal part of the alignment is compared, so any vertical flag set with it
        // does not matter.
        QCOMPARE(list->topLevelItem(0)->textAlignment(Preis) & Qt::AlignHorizontal_Mask,
                 int(Qt::AlignRight));
        QCOMPARE(list->topLevelItem(0)->textAlignment(Release) & Qt::AlignHorizontal_Mask,
                 int(Qt::AlignHCenter));
        // Rows alternate between cream (255, 251, 240), starting with the first row, and white,
        // whatever column is looked at.
        QCOMPARE(list->topLevelItem(0)->background(Titel).color(), QColor(255, 251, 240));
        QCOMPARE(list->topLevelItem(1)->background(Preis).color(), QColor(Qt::white));
        QCOMPARE(list->topLevelItem(2)->background(Release).color(), QColor(255, 251, 240));
        QCOMPARE(mode(), QStringLiteral("Neu hinzufügen"));
        QCOMPARE(child<QLabel>(*m_f->dialog, QStringLiteral("Label5"))->toolTip(),
                 QStringLiteral("Wählen Sie einen Eintrag aus der Liste, um diesen zu editieren. "
                                "Wenn kein Eintrag markiert ist, befinden Sie sich im "
                                "Hinzufügen-Modus."));
        QVERIFY(!shopButton()->isVisible());
        // In the add mode the shop field is hidden along with the shop picture.
        QVERIFY(!m_f->field("amazonlink")->isVisible());
    }

    // The dialog must number new entries the way Wishlist::nextNumber does: highest plus one, or 1
    // when the wishlist is empty.
    void newNumbers_data()
    {
        QTest::addColumn<QList<int>>("existing");
        QTest::addColumn<int>("next");
        QTest::newRow("empty wishlist") << QList<int>{} << 1;
        QTest::newRow("after 1, 2 and 5") << QList<int>{1, 2, 5} << 6;
    }
    void newNumbers()
    {
        QFETCH(QList<int>, existing);
        QFETCH(int, next);
        for (int n : existing)
            m_f->addRow(n, QStringLiteral("Film %1").arg(n));
        m_f->start();
        addByHand(QStringLiteral("Zorro"));
        // A successful add shows no message box at all.
        QVERIFY(m_f->env.boxes.shown.isEmpty());
        const QList<wishlist::WishEntry> rows = m_f->stored();
        QCOMPARE(rows.size(), existing.size() + 1);
        QCOMPARE(rows.last().nummer, next);
        QCOMPARE(rows.last().titel, QStringLiteral("Zorro"));
        // The new item is expected last in the list, carrying its number in the hidden column and
        // the price of an empty price field, "0.00 €".
        QTreeWidgetItem* last = m_f->list()->topLevelItem(m_f->list()->topLevelItemCount() - 1);
        QCOMPARE(last->text(Nummer), QString::number(next));
        QCOMPARE(last->text(Titel), QStringLiteral("Zorro"));
        QCOMPARE(last->text(Preis), QStringLiteral("0.00 €"));
        // the fields keep what was typed, for a similar entry
        QCOMPARE(m_f->field("titel")->text(), QStringLiteral("Zorro"));
    }

    // stored is the value saved and shown is the list text; a decimal comma is saved as the same
    // number and shown with a point.
    void typedPrices_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("decimal point")
            << QStringLiteral("12.99") << 12.99 << QStringLiteral("12.99 €");
        QTest::newRow("German decimal comma")
            << QStringLiteral("12,99") << 12.99 << QStringLiteral("12.99 €");
        QTest::newRow("blanks around")
            << QStringLiteral(" 8,5 ") << 8.5 << QStringLiteral("8.50 €");
        QTest::newRow("nothing typed") << QString() << 0.0 << QStringLiteral("0.00 €");
    }
    void typedPrices()
    {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        m_f->start();
        addByHand(QStringLiteral("Fargo"), typed);
        QVERIFY(m_f->env.boxes.shown.isEmpty());
        QCOMPARE(m_f->stored().size(), 1);
        QCOMPARE(m_f->stored().first().preis, stored);
        QCOMPARE(m_f->column(Preis), QStringList{shown});
        // The field gets the trimmed text back, so " 8,5 " reads "8,5" afterwards; the comma
        // itself is left as typed.
        QCOMPARE(m_f->field("preis")->text(), typed.trimmed()); // the trimmed text goes back
    }

    // A price that parsePrice refuses stops the add with one warning: nothing is stored or listed,
    // the typed text stays, and focus goes to the price field.
    void priceThatIsNoNumberIsRefused()
    {
        m_f->start();
        addByHand(QStringLiteral("Fargo"), QStringLiteral("zwölf"));
        QCOMPARE(m_f->env.boxes.shown.size(), 1);
        QCOMPARE(m_f->env.boxes.shown[0].kind, Kind::Warning);
        QCOMPARE(m_f->env.boxes.shown[0].text,
                 QStringLiteral("Bitte geben Sie den Preis als Zahl ein, zum Beispiel 12,99 oder "
                                "12.99."));
        QVERIFY(m_f->stored().isEmpty());
        QCOMPARE(m_f->list()->topLevelItemCount(), 0);
        // nothing the user typed is lost, and the price is where to mend it
        QCOMPARE(m_f->field("titel")->text(), QStringLiteral("Fargo"));
        QCOMPARE(m_f->field("preis")->text(), QStringLiteral("zwölf"));
        QVERIFY(m_f->field("preis")->hasFocus());
    }

    // An empty title stops the save even with a readable price; it is reported as information
    // rather than a warning, and focus is set to the title.
    void emptyTitleIsAskedFor()
    {
        m_f->start();
        addByHand(QString(), QStringLiteral("5"));
        QCOMPARE(m_f->env.boxes.shown.size(), 1);
        QCOMPARE(m_f->env.boxes.shown[0].kind, Kind::Information);
        QCOMPARE(m_f->env.boxes.shown[0].text,
                 QStringLiteral("Bitte geben Sie den Titel des einzutragenden Films ein."));
        QVERIFY(m_f->field("titel")->hasFocus());
        QVERIFY(m_f->stored().isEmpty());
    }

    // Clicking the price header sorts by the numeric price in ascending order, and a second click
    // does not reverse it; the equal prices of Brazil and Dune keep their order, since the titles
    // repeat exactly.
    void priceHeaderSortsAscendingEveryTime()
    {
        m_f->addRow(1, QStringLiteral("Alien"), 19.99);
        m_f->addRow(2, QStringLiteral("Brazil"), 5.0);
        m_f->addRow(3, QStringLiteral("Casablanca"), 12.5);
        m_f->addRow(4, QStringLiteral("Dune"), 5.0);
        m_f->addRow(5, QStringLiteral("Eraserhead"), 100.0); // "100.00 €" sorts first as a text
        m_f->start();
        m_f->clickHeader(Preis);
        // As text, "100.00 €" would come before "12.50 €"; it is expected last, so the sort must
        // use the number.
        const QStringList prices{QStringLiteral("5.00 €"), QStringLiteral("5.00 €"),
                                 QStringLiteral("12.50 €"), QStringLiteral("19.99 €"),
                                 QStringLiteral("100.00 €")};
        QCOMPARE(m_f->column(Preis), prices);
        const QStringList order = m_f->column(Titel);
        m_f->clickHeader(Preis);
        QCOMPARE(m_f->column(Preis), prices);
        QCOMPARE(m_f->column(Titel), order);
        // After sorting by title the colours are laid out again: the second row, white in the
        // alternation, is white.
        m_f->clickHeader(Titel);
        QCOMPARE(m_f->column(Titel).first(), QStringLiteral("Alien"));
        QCOMPARE(m_f->list()->topLevelItem(1)->background(Titel).color(), QColor(Qt::white));
    }

    // selected is the row index picked before typing, in the first release order: 0 is Alien and 1
    // is Brazil.
    void sortingKeepsWhatWasTyped_data()
    {
        QTest::addColumn<int>("selected"); // -1: none, the fields add a new entry
        QTest::addColumn<int>("header");
        QTest::newRow("new entry, by price") << -1 << int(Preis);
        QTest::newRow("new entry, by title") << -1 << int(Titel);
        QTest::newRow("changed entry, by price") << 0 << int(Preis);
        QTest::newRow("changed entry, by release") << 1 << int(Release);
    }
    // Typed but unsaved input must survive a header click: fields, mode and selection are
    // unchanged, and saving afterwards stores the typed date and price under the right title.
    void sortingKeepsWhatWasTyped()
    {
        QFETCH(int, selected);
        QFETCH(int, header);
        m_f->addRow(1, QStringLiteral("Brazil"), 20.0, {}, {}, QStringLiteral("2005"));
        m_f->addRow(2, QStringLiteral("Alien"), 5.0, {}, {}, QStringLiteral("2004"));
        m_f->start();
        QString title = QStringLiteral("Fargo");
        if (selected >= 0) {
            m_f->selectRows({selected});
            // A selected row fills the title field with its own title, which then identifies the
            // changed entry among the stored rows.
            title = m_f->field("titel")->text();
        } else {
            m_f->type(m_f->field("titel"), title);
        }
        m_f->type(m_f->field("releasedatum"), QStringLiteral("1996"));
        m_f->type(m_f->field("preis"), QStringLiteral("7,25"));
        m_f->clickHeader(header);
        QCOMPARE(m_f->field("titel")->text(), title);
        QCOMPARE(m_f->field("releasedatum")->text(), QStringLiteral("1996"));
        QCOMPARE(m_f->field("preis")->text(), QStringLiteral("7,25"));
        QCOMPARE(mode(),
                 selected >= 0 ? QStringLiteral("Infos ändern") : QStringLiteral("Neu hinzufügen"));
        QCOMPARE(m_f->list()->selectedItems().size(), selected >= 0 ? 1 : 0);
        m_f->clickLink("XPHoverLabel1");
        QVERIFY(m_f->env.boxes.shown.isEmpty());
        const QList<wishlist::WishEntry> rows = m_f->stored();
        // Changing an entry keeps two rows; adding one makes a third.
        QCOMPARE(rows.size(), selected >= 0 ? 2 : 3);
        bool found = false;
        for (const wishlist::WishEntry& e : rows)
            if (e.titel == title) {
                found = true;
                QCOMPARE(e.releasedatum, QStringLiteral("1996"));
                QCOMPARE(e.preis, 7.25);
            }
        QVERIFY(found);
    }

    // Numbers 3 and 7, instead of 1 and 2, make any renumbering on save visible.
    void changedEntryKeepsItsNumber()
    {
        m_f->addRow(3, QStringLiteral("Alien"), 10, QStringLiteral("https://info/alien"),
                    QStringLiteral("https://shop/alien"), QStringLiteral("2004"));
        m_f->addRow(7, QStringLiteral("Brazil"), 20, {}, {}, QStringLiteral("2005"));
        m_f->start();
        m_f->selectRows({0});
        QCOMPARE(mode(), QStringLiteral("Infos ändern"));
        // In the change mode the title is locked, and the price field shows the stored price with
        // two decimals but without the euro sign.
        QVERIFY(!m_f->field("titel")->isEnabled());
        QCOMPARE(m_f->field("titel")->text(), QStringLiteral("Alien"));
        QCOMPARE(m_f->field("preis")->text(), QStringLiteral("10.00"));
        QCOMPARE(m_f->field("url")->text(), QStringLiteral("https://info/alien"));
        QCOMPARE(m_f->field("amazonlink")->text(), QStringLiteral("https://shop/alien"));
        QVERIFY(shopButton()->isVisible());

        m_f->type(m_f->field("preis"), QStringLiteral("8,49"));
        m_f->type(m_f->field("releasedatum"), QStringLiteral("2004-10"));
        m_f->clickLink("XPHoverLabel1");
        // Saving rewrites only the changed entry: number 3 keeps its shop link and takes the new
        // price and date, and its list row shows them at once.
        QCOMPARE(m_f->stored().size(), 2);
        QCOMPARE(m_f->stored()[0].nummer, 3);
        QCOMPARE(m_f->stored()[0].preis, 8.49);
        QCOMPARE(m_f->stored()[0].releasedatum, QStringLiteral("2004-10"));
        QCOMPARE(m_f->stored()[0].kauflink, QStringLiteral("https://shop/alien"));
        QCOMPARE(m_f->list()->topLevelItem(0)->text(Preis), QStringLiteral("8.49 €"));
        QCOMPARE(m_f->list()->topLevelItem(0)->text(Release), QStringLiteral("2004-10"));

        // again, after choosing another row in between
        m_f->selectRows({1});
        // Choosing the row again reloads the fields from it, so the saved 8.49 is still there when
        // only the info link is changed.
        m_f->selectRows({0});
        m_f->type(m_f->field("url"), QStringLiteral("https://info/neu"));
        m_f->clickLink("XPHoverLabel1");
        QCOMPARE(m_f->stored()[0].nummer, 3);
        QCOMPARE(m_f->stored()[0].internetlink, QStringLiteral("https://info/neu"));
        QCOMPARE(m_f->stored()[0].preis, 8.49);

        // and removed
        m_f->clickLink("XPHoverLabel2");
        // Removal asks first, as information with Ok and Cancel; no answer is queued here, and the
        // removal goes ahead.
        QCOMPARE(m_f->env.boxes.shown.size(), 1);
        QCOMPARE(m_f->env.boxes.shown[0].kind, Kind::Information);
        QCOMPARE(m_f->env.boxes.shown[0].text,
                 QStringLiteral("Die gewählten Einträge werden aus der Liste entfernt."));
        QCOMPARE(m_f->env.boxes.shown[0].buttons,
                 ui::MessageBoxes::Buttons(ui::MessageBoxes::Ok) | ui::MessageBoxes::Cancel);
        QCOMPARE(m_f->stored().size(), 1);
        QCOMPARE(m_f->stored()[0].nummer, 7);
        QCOMPARE(m_f->column(Titel), QStringList{QStringLiteral("Brazil")});
        // After the removal the remaining row is first and gets the cream colour; with no row
        // selected, the dialog is back in the add mode with cleared fields.
        QCOMPARE(m_f->list()->topLevelItem(0)->background(Titel).color(), QColor(255, 251, 240));
        QCOMPARE(mode(), QStringLiteral("Neu hinzufügen"));
        QVERIFY(m_f->field("titel")->isEnabled());
        QVERIFY(m_f->field("titel")->text().isEmpty());
        QVERIFY(m_f->field("url")->text().isEmpty());
    }

    // Closing hides the dialog without clearing it: when it is shown again, the typed title and
    // price are still there and can be added.
    void showingAgainKeepsTheFields()
    {
        m_f->addRow(1, QStringLiteral("Brazil"), 20.0, {}, {}, QStringLiteral("2005"));
        m_f->start();
        m_f->type(m_f->field("titel"), QStringLiteral("Fargo"));
        m_f->type(m_f->field("preis"), QStringLiteral("7,25"));
        m_f->clickLink("XPHoverLabel3"); // "Schließen"
        QVERIFY(!m_f->dialog->isVisible());
        m_f->dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_f->dialog.get()));
        QCOMPARE(m_f->field("titel")->text(), QStringLiteral("Fargo"));
        QCOMPARE(m_f->field("preis")->text(), QStringLiteral("7,25"));
        QCOMPARE(mode(), QStringLiteral("Neu hinzufügen"));
        m_f->clickLink("XPHoverLabel1");
        QCOMPARE(m_f->stored().size(), 2);
        QCOMPARE(m_f->stored()[1].titel, QStringLiteral("Fargo"));
    }

    // The selected entry is removed from the catalog behind the dialog's back; the save then finds
    // no row, warns once and keeps the input.
    void changingAnEntryRemovedMeanwhileKeepsTheInput()
    {
        m_f->addRow(1, QStringLiteral("Alien"), 10.0);
        m_f->addRow(2, QStringLiteral("Brazil"), 20.0);
        m_f->start();
        m_f->selectRows({0});
        m_f->type(m_f->field("preis"), QStringLiteral("8,49"));
        wishlist::Wishlist::remove(m_f->catalog.store(), {1}); // as a second program would
        m_f->clickLink("XPHoverLabel1");
        QCOMPARE(m_f->env.boxes.shown.size(), 1);
        QCOMPARE(m_f->env.boxes.shown[0].kind, Kind::Warning);
        QCOMPARE(m_f->env.boxes.shown[0].text,
                 QStringLiteral("Der gewählte Eintrag ist nicht mehr in der Wunschliste; er wurde "
                                "inzwischen entfernt. Ihre Eingaben bleiben erhalten."));
        const QList<wishlist::WishEntry> rows = m_f->stored();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].titel, QStringLiteral("Brazil"));
        QCOMPARE(rows[0].preis, 20.0);
        // Neither the fields nor the list item are refreshed from the catalog: the item still
        // shows the old "10.00 €".
        QCOMPARE(m_f->field("titel")->text(), QStringLiteral("Alien"));
        QCOMPARE(m_f->field("preis")->text(), QStringLiteral("8,49"));
        QCOMPARE(m_f->list()->topLevelItem(0)->text(Preis), QStringLiteral("10.00 €"));
    }

    // Removing asks only when rows are selected. A Cancel answer leaves catalog and list
    // unchanged, and the next click, with no answer queued, removes both rows.
    void removalCanBeCancelled()
    {
        m_f->addRow(1, QStringLiteral("Alien"));
        m_f->addRow(2, QStringLiteral("Brazil"));
        m_f->start();
        m_f->clickLink("XPHoverLabel2"); // nothing selected: nothing asked
        QVERIFY(m_f->env.boxes.shown.isEmpty());
        m_f->selectRows({0, 1});
        m_f->env.boxes.answers.enqueue(ui::MessageBoxes::Cancel);
        m_f->clickLink("XPHoverLabel2");
        QCOMPARE(m_f->env.boxes.shown.size(), 1);
        QCOMPARE(m_f->stored().size(), 2);
        QCOMPARE(m_f->list()->topLevelItemCount(), 2);
        m_f->clickLink("XPHoverLabel2");
        QVERIFY(m_f->stored().isEmpty());
        QCOMPARE(m_f->list()->topLevelItemCount(), 0);
    }

    // Two selected rows disable and empty every field and hide the shop picture; saving then
    // changes nothing and shows no box.
    void twoSelectedRowsLockTheFields()
    {
        m_f->addRow(1, QStringLiteral("Alien"), 10, QStringLiteral("https://info/1"),
                    QStringLiteral("https://shop/1"));
        m_f->addRow(2, QStringLiteral("Brazil"), 20, QStringLiteral("https://info/2"));
        m_f->start();
        m_f->selectRows({0});
        QVERIFY(shopButton()->isVisible());
        m_f->selectRows({0, 1});
        for (const char* name : {"titel", "releasedatum", "preis", "url", "amazonlink"})
            QVERIFY2(!m_f->field(name)->isEnabled(), name);
        QVERIFY(!shopButton()->isVisible());
        QVERIFY(m_f->field("titel")->text().isEmpty());
        m_f->clickLink("XPHoverLabel1");
        QVERIFY(m_f->env.boxes.shown.isEmpty());
        QCOMPARE(m_f->stored().size(), 2);
        QCOMPARE(m_f->stored()[0].preis, 10.0);
        QCOMPARE(m_f->list()->topLevelItemCount(), 2);
        // back to one row: the fields open again
        m_f->selectRows({1});
        QVERIFY(m_f->field("preis")->isEnabled());
        QCOMPARE(m_f->field("titel")->text(), QStringLiteral("Brazil"));
    }

    // A Ctrl click on the selected row deselects it and returns the dialog to the add mode; the
    // shop link loaded from Alien must not be carried into the next new entry.
    void newEntryDoesNotInheritTheShopLinkOfTheRowBefore()
    {
        m_f->addRow(1, QStringLiteral("Alien"), 10, {}, QStringLiteral("https://shop/1"));
        m_f->start();
        m_f->selectRows({0});
        QTest::mouseClick(m_f->list()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          m_f->list()->visualItemRect(m_f->list()->topLevelItem(0)).center());
        QCOMPARE(mode(), QStringLiteral("Neu hinzufügen"));
        QVERIFY(!shopButton()->isVisible());
        addByHand(QStringLiteral("Brazil"));
        QCOMPARE(m_f->stored().size(), 2);
        QVERIFY(m_f->stored()[1].kauflink.isEmpty());
    }

    // A double click on a row without an info link shows one information box and opens no address.
    void doubleClickWithoutInfoPage()
    {
        m_f->addRow(1, QStringLiteral("Alien"), 10, {}, {});
        m_f->start();
        m_f->doubleClickRow(0);
        QCOMPARE(m_f->env.boxes.shown.size(), 1);
        QCOMPARE(m_f->env.boxes.shown[0].kind, Kind::Information);
        QCOMPARE(m_f->env.boxes.shown[0].text,
                 QStringLiteral("Für diesen Film wurde keine Info-Seite hinterlegt."));
        QVERIFY(m_f->env.desktop.urls.isEmpty());
    }

    // The shop picture opens the shop link through env.desktop, which records the address, and
    // shows no box; a click on the empty area below the rows clears the selection and hides the
    // picture.
    void shopPictureOpensTheShopPage()
    {
        m_f->addRow(1, QStringLiteral("Alien"), 10, QStringLiteral("https://info/1"),
                    QStringLiteral("https://shop.example/dvd/1"));
        m_f->addRow(2, QStringLiteral("Brazil"), 10);
        m_f->start();
        m_f->selectRows({1});
        QVERIFY(!shopButton()->isVisible()); // neither link
        m_f->selectRows({0});
        QVERIFY(shopButton()->isVisible());
        QTest::mouseClick(static_cast<QToolButton*>(shopButton()), Qt::LeftButton);
        QCOMPARE(m_f->env.desktop.urls,
                 QList<QUrl>{QUrl(QStringLiteral("https://shop.example/dvd/1"))});
        QVERIFY(m_f->env.boxes.shown.isEmpty());
        // a click on the empty list below the rows takes the selection and the picture away
        QTest::mouseClick(m_f->list()->viewport(), Qt::LeftButton, {},
                          QPoint(20, m_f->list()->viewport()->height() - 5));
        QVERIFY(!shopButton()->isVisible());
    }
};

// The dialog tests need widgets, so a full application object is made.
QTEST_MAIN(TestWishlistDialog)
#include "tst_wishlistdialog.moc"
