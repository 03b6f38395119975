/*
 * Drives the genre list dialog on a real main window over a catalog with one Horror entry,
 * reaching its widgets by object name. init builds a fresh environment, catalog, main window and
 * dialog for each test, and cleanup destroys them, so no test sees another's genres or message
 * boxes. Helpers compare what the tree shows (shown) with what the catalog holds (stored), type
 * and confirm a name (enter), click hover links by name and reopen the dialog. Message boxes are
 * read back from the environment's boxes.shown list.
 */
#include "app/MainWindow.h"
#include "app/Program.h"
#include "entry/AddDialog.h"
#include "entry/DomainLists.h"
#include "entry/EntryForm.h"
#include "entry/GenreList.h"
#include "entry/GenreListDialog.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"
#include "ui/TaskPanel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

using namespace korvel;

// The genre list dialog on a real main window and catalog.
class TestGenreListDialog : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<app::MainWindow> m_main;
    // cleanup resets this first because the dialog has the main window as its Qt parent, which
    // would otherwise delete it under this pointer.
    std::unique_ptr<entry::GenreListDialog> m_dialog;
    // Point into the dialog and are only valid while m_dialog lives.
    QTreeWidget* m_list = nullptr;
    QLineEdit* m_edit = nullptr;

    // Texts of the tree's top-level rows in display order.
    QStringList shown() const
    {
        QStringList out;
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            out << m_list->topLevelItem(i)->text(0);
        return out;
    }
    QStringList stored() { return entry::GenreList::names(m_main->store().genres()); }
    // The edit gets focus before the text and Return key arrive, as a user would type them.
    void enter(const QString& text)
    {
        m_edit->setFocus();
        m_edit->setText(text);
        QTest::keyClick(m_edit, Qt::Key_Return);
    }
    void click(const char* name)
    {
        // QVERIFY in a helper only returns from the helper, so a missing link fails the test but
        // the calling slot goes on.
        auto* l = m_dialog->findChild<ui::HoverLink*>(QString::fromLatin1(name));
        QVERIFY(l);
        l->click();
    }
    void selectNames(const QStringList& names)
    {
        m_list->clearSelection();
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            if (names.contains(m_list->topLevelItem(i)->text(0)))
                m_list->topLevelItem(i)->setSelected(true);
    }
    // Closing and showing again makes the dialog fill its list anew, which is when a new name
    // takes its sorted place.
    void reopen()
    {
        m_dialog->close();
        m_dialog->show();
    }

  private slots:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_env->clearSettings();
        const QString catalog = m_env->makeCatalog();
        // One entry with genre Horror lets the removal tests check that entries keep their genre
        // text.
        test::TestEnvironment::addEntry(catalog, {{u"nummer"_s, 1},
                                                  {u"visiblenr"_s, 1},
                                                  {u"titel"_s, u"Alien"_s},
                                                  {u"genre"_s, u"Horror"_s}});
        m_main = app::startMainWindow(m_env->context, {});
        m_main->show();
        m_dialog =
            std::make_unique<entry::GenreListDialog>(m_env->context, m_main->store(), m_main.get());
        m_dialog->show();
        // Waits for the dialog to be active so the focus checks can hold.
        QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
        m_list = m_dialog->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        m_edit = m_dialog->findChild<QLineEdit*>(QStringLiteral("Edit1"));
        QVERIFY(m_list && m_edit);
    }
    void cleanup()
    {
        m_dialog.reset();
        m_main.reset();
        m_env.reset();
    }

    void showing()
    {
        QCOMPARE(m_dialog->objectName(), QStringLiteral("TForm26"));
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Vorgaben"));
        QCOMPARE(m_list->headerItem()->text(0), QStringLiteral("Genre-Bezeichnung"));
        // Extended selection lets several rows be selected at once for the remove link.
        QCOMPARE(m_list->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(shown(), stored());
        QCOMPARE(shown().size(), entry::DomainLists::defaultGenres().size());
        QCOMPARE(QApplication::focusWidget(), m_edit);
    }

    // The name in a selected row can be read: in the row's picture the text stands out from
    // the selection colour behind it.
    void selectedRowCanBeRead()
    {
        QTreeWidgetItem* item = m_list->topLevelItem(1);
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {},
                          m_list->visualItemRect(item).center());
        QVERIFY(item->isSelected());
        const QRect row = m_list->visualItemRect(item);
        // without the grid line under and right of the row
        const QImage picture = m_list->viewport()->grab(row.adjusted(0, 0, -1, -1)).toImage();
        // the colour most of the row has is the selection's; the text is what differs from it
        QHash<QRgb, int> counts;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ++counts[picture.pixel(x, y)];
        // counts.value(0) is 0 when black is absent, so any colour that occurs beats the starting
        // value and the loop ends on the most frequent colour.
        QRgb background = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(background))
                background = it.key();
        QVERIFY2(QColor(background) != QColor(Qt::white), "the row is not drawn as selected");
        int textPixels = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb p = picture.pixel(x, y);
                // A grey level more than 100 from the background counts as text; more than 20 such
                // pixels means the name stands out from the selection colour.
                if (std::abs(qGray(p) - qGray(background)) > 100)
                    ++textPixels;
            }
        QVERIFY2(textPixels > 20, qPrintable(QStringLiteral("%1 pixels of text").arg(textPixels)));
    }

    // A new name goes last until the list is shown again, then in alphabetical order.
    void addKrimi()
    {
        const QStringList before = shown();
        enter(QStringLiteral("Krimi"));
        // The new name is appended at the end, the edit is emptied and keeps focus for the next
        // name, and no message box appears.
        QCOMPARE(shown(), before + QStringList{u"Krimi"_s});
        QCOMPARE(m_edit->text(), QString());
        QCOMPARE(QApplication::focusWidget(), m_edit);
        QVERIFY(m_env->boxes.shown.isEmpty());
        reopen();
        QCOMPARE(shown(), stored());
        const int at = shown().indexOf(QStringLiteral("Krimi"));
        QVERIFY(at > 0);
        // The neighbours on both sides compare lower and higher than Krimi by localeAwareCompare,
        // so the reopened list is in locale order.
        QVERIFY(QString::localeAwareCompare(shown()[at - 1], QStringLiteral("Krimi")) < 0);
        QVERIFY(QString::localeAwareCompare(shown()[at + 1], QStringLiteral("Krimi")) > 0);
        // the link adds as Enter does, and the entry dialogs offer the name at their next showing
        m_edit->setText(QStringLiteral("Anime"));
        click("XPHoverLabel1");
        QVERIFY(stored().contains(QStringLiteral("Anime")));
        // After action Neuhinzufgen1, test::addDialog gives the add dialog, whose genre box must
        // already offer Krimi.
        test::trigger(*m_main, QStringLiteral("Neuhinzufgen1"));
        QVERIFY(test::addDialog(*m_main)->form()->genre()->findText(QStringLiteral("Krimi")) >= 0);
        test::addDialog(*m_main)->close();
    }

    void duplicate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("same case") << "Drama";
        QTest::newRow("other case") << "drama";
    }
    void duplicate()
    {
        QFETCH(QString, name);
        const QStringList before = stored();
        enter(name);
        // A duplicate in either case gives exactly one information box quoting the name as typed,
        // stores nothing, changes no row and still empties the edit.
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Information);
        QCOMPARE(m_env->boxes.shown[0].text,
                 QStringLiteral("Der Bezeichner \"%1\" existiert bereits in der Liste.").arg(name));
        QCOMPARE(stored(), before);
        QCOMPARE(shown(), before);
        QCOMPARE(m_edit->text(), QString());
    }

    void emptyEditDoesNothing()
    {
        const QStringList before = shown();
        // Empty text, given by Enter and by the add link, adds nothing and raises no message; the
        // remove link with no selection removes nothing.
        enter(QString());
        click("XPHoverLabel1");
        QCOMPARE(shown(), before);
        QCOMPARE(stored(), before);
        QVERIFY(m_env->boxes.shown.isEmpty());
        click("XPHoverLabel2"); // nothing selected
        QCOMPARE(stored(), before);
    }

    // Three names go; the entry whose genre was one of them keeps it.
    void removeThree()
    {
        const QStringList before = stored();
        selectNames({u"Drama"_s, u"Horror"_s, u"Western"_s});
        click("XPHoverLabel2");
        QStringList expected = before;
        for (const char* n : {"Drama", "Horror", "Western"})
            expected.removeAll(QLatin1String(n));
        QCOMPARE(stored(), expected);
        QCOMPARE(shown(), expected);
        store::BorrowedQuery q(m_main->store().haupt(), {QStringLiteral("select *from haupt")});
        QCOMPARE(q->text(QStringLiteral("genre")), QStringLiteral("Horror"));
    }

    // Quotes go in, are found and go out as typed.
    void namesWithQuotes()
    {
        const QStringList before = stored();
        for (const QString& name : {QStringLiteral("Film \"noir\""), QStringLiteral("Kinder's"),
                                    QStringLiteral("a' or '1'='1")})
            enter(name);
        QCOMPARE(shown().mid(before.size()),
                 (QStringList{u"Film \"noir\""_s, u"Kinder's"_s, u"a' or '1'='1"_s}));
        QCOMPARE(stored().size(), before.size() + 3);
        // Typing Kinder's again is found as a duplicate and gives the single message box.
        enter(QStringLiteral("Kinder's"));
        QCOMPARE(m_env->boxes.shown.size(), 1);
        selectNames({u"Film \"noir\""_s, u"Kinder's"_s, u"a' or '1'='1"_s});
        click("XPHoverLabel2");
        QCOMPARE(stored(), before);
        QCOMPARE(shown(), before);
    }

    void closeLink()
    {
        click("XPHoverLabel3");
        QVERIFY(!m_dialog->isVisible());
    }

    void menuEntry()
    {
        m_dialog->close();
        auto* action = m_main->findChild<QAction*>(QStringLiteral("Genres1"));
        QVERIFY(action && action->isEnabled());
        bool seen = false;
        // The menu opens the dialog modally, so trigger() blocks in its event loop; a zero-delay
        // timer runs this lambda inside that loop to fill, add and close.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<entry::GenreListDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            seen = true;
            // The dialog must open at the main window's position shifted by 320 and 50.
            QCOMPARE(dialog->pos(), m_main->pos() + QPoint(320, 50));
            test::child<QLineEdit>(*dialog, QStringLiteral("Edit1"))
                ->setText(QStringLiteral("Krimi"));
            dialog->addName();
            dialog->close();
        });
        action->trigger();
        // seen shows the lambda ran while the modal dialog was open.
        QVERIFY(seen);
        QVERIFY(stored().contains(QStringLiteral("Krimi")));
    }
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestGenreListDialog)
#include "tst_genrelistdialog.moc"
