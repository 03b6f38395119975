/*
 * Drives the modal disc-inserted dialog from inside its own event loop and checks what ask()
 * returns, the title it proposes, the message box it raises and which choices survive a second
 * showing. Each test slot gets a fresh TestEnvironment and dialog from init(), so no state carries
 * over between slots. Every test follows the same order: queue the steps with whenShown(), then
 * call ask(), which blocks until a step clicks a link or closes the window, then check the
 * results. Message boxes and file choosers go to the scripted recorders in m_env, where tests read
 * what was shown and queue answers.
 */
#include "disc/DiscInsertedDialog.h"
#include "support/ScriptedDialogs.h"
#include "ui/TaskPanel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace korvel;
using Result = disc::DiscInsertedDialog::Result;

// The disc-inserted dialog TForm19 on its own: its results, its message, what it keeps.
class TestDiscInsertedDialog : public QObject
{
    Q_OBJECT

  private:
    // Created before the dialog in init() and reset after it in cleanup(), because the dialog is
    // built from its context.
    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<disc::DiscInsertedDialog> m_dialog;

    // Runs steps once the modal dialog shows.
    void whenShown(std::function<void()> steps)
    {
        // The zero timer fires inside the event loop that ask() runs; until the dialog is visible
        // the lambda queues itself again.
        QTimer::singleShot(0, this, [this, steps] {
            if (!m_dialog->isVisible())
                return whenShown(steps);
            steps();
            // A failing QCOMPARE or QVERIFY returns from the lambda early, so without done(0) the
            // modal loop would never end.
            if (m_dialog->isVisible()) // a failed step must not leave the test waiting
                m_dialog->done(0);
        });
    }
    void click(const char* name)
    {
        // The links are found by object name and are HoverLink widgets, not buttons.
        test::child<ui::HoverLink>(*m_dialog, QString::fromLatin1(name))->click();
    }
    QLineEdit* edit(const char* name)
    {
        return test::child<QLineEdit>(*m_dialog, QString::fromLatin1(name));
    }
    // The MovieDB lookup box, checked on every new dialog as looksAsItShould shows.
    QCheckBox* movieDb() { return test::child<QCheckBox>(*m_dialog, QStringLiteral("CheckBox1")); }

  private slots:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_dialog = std::make_unique<disc::DiscInsertedDialog>(m_env->context);
    }
    void cleanup()
    {
        m_dialog.reset();
        m_env.reset();
    }

    // A new dialog opens with the first mastering option selected and the lookup on.
    void looksAsItShould()
    {
        QCOMPARE(m_dialog->objectName(), QStringLiteral("TForm19"));
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("DVD eingelegt"));
        QCOMPARE(m_dialog->size(), QSize(425, 177));
        QVERIFY(movieDb()->isChecked());
        QVERIFY(test::child<QRadioButton>(*m_dialog, QStringLiteral("RadioGroup1_0"))->isChecked());
        QCOMPARE(test::child<QRadioButton>(*m_dialog, QStringLiteral("RadioGroup1_2"))->text(),
                 QStringLiteral("Kopie (re-authered)"));
    }

    // XPHoverLabel3 adds and XPHoverLabel5 is Schließen; adding gives 2 with the lookup checked
    // and 1 without it, Schließen and the close box give 0, and without a lookup an empty title is
    // accepted.
    void results_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("lookup");
        QTest::addColumn<QString>("link"); // empty: the close box
        QTest::addColumn<int>("result");
        QTest::newRow("add with lookup") << "Matrix" << true << "XPHoverLabel3" << 2;
        QTest::newRow("add without lookup") << "Matrix" << false << "XPHoverLabel3" << 1;
        QTest::newRow("add without lookup and without title")
            << "" << false << "XPHoverLabel3" << 1;
        QTest::newRow("Schließen") << "Matrix" << true << "XPHoverLabel5" << 0;
        QTest::newRow("close box acts as Schließen") << "Matrix" << false << "" << 0;
    }
    void results()
    {
        QFETCH(QString, title);
        QFETCH(bool, lookup);
        QFETCH(QString, link);
        QFETCH(int, result);
        QString proposed;
        // The steps run while ask() below blocks, so the locals they capture by reference are
        // still in scope when they are written.
        whenShown([&] {
            proposed = edit("Edit1")->text();
            QCOMPARE(m_dialog->focusWidget(), edit("Edit1"));
            edit("Edit1")->setText(title);
            movieDb()->setChecked(lookup);
            if (link.isEmpty())
                m_dialog->close();
            else
                click(link.toLatin1().constData());
        });
        // ask() puts its argument into Edit1 with the focus there, as proposed shows, and no row
        // raises a message box.
        QCOMPARE(int(m_dialog->ask(QStringLiteral("MATRIX_D1"))), result);
        QCOMPARE(proposed, QStringLiteral("MATRIX_D1"));
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    // The first click with an empty title and the lookup on raises one Information box and leaves
    // the dialog open; the second click, now with a title, ends it with AddWithLookup.
    void lookupWithoutTitleAsksForOne()
    {
        whenShown([&] {
            edit("Edit1")->clear();
            click("XPHoverLabel3");
            QVERIFY(m_dialog->isVisible()); // the dialog stays
            edit("Edit1")->setText(QStringLiteral("Alien"));
            click("XPHoverLabel3");
        });
        QCOMPARE(m_dialog->ask(QString()), Result::AddWithLookup);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Information);
        QCOMPARE(m_env->boxes.shown[0].text,
                 QStringLiteral("MovieDB wurde ausgewählt, aber kein Titel eingegeben. Bitte "
                                "füllen Sie das entsprechende Feld aus oder entfernen Sie das "
                                "Häkchen bei MovieDB um fortzufahren."));
        // title() reports the text Edit1 held when the dialog ended, not ask()'s argument.
        QCOMPARE(m_dialog->title(), QStringLiteral("Alien"));
    }

    // Mastering and "MovieDB" stay from one showing to the next; title and cover do not.
    void keepsChoicesButNotTitleAndCover()
    {
        QTemporaryDir tmp;
        const QString cover = tmp.filePath(QStringLiteral("cover.jpg"));
        // The scripted chooser hands out queued answers in order; pressing the button beside
        // filenameedit takes this one as the cover.
        m_env->files.answers.enqueue(cover);
        whenShown([&] {
            test::child<QRadioButton>(*m_dialog, QStringLiteral("RadioGroup1_2"))->click();
            movieDb()->setChecked(false);
            test::child<QToolButton>(*m_dialog, QStringLiteral("filenameeditButton"))->click();
            click("XPHoverLabel3");
        });
        QCOMPARE(m_dialog->ask(QStringLiteral("Erste")), Result::Add);
        // The chooser was opened once, under the title "Cover suchen".
        QCOMPARE(m_env->files.titles, QStringList{QStringLiteral("Cover suchen")});
        QCOMPARE(m_dialog->coverFile(), cover);
        // Clicking RadioGroup1_2 makes mastering() 2.
        QCOMPARE(m_dialog->mastering(), 2);

        bool lookupChecked = true;
        int mastering = -1;
        QString coverShown = QStringLiteral("?");
        // The second showing reads its state on entry, before any step changes it: the lookup
        // stays off and mastering stays 2, while the cover field starts empty and title() follows
        // the new argument.
        whenShown([&] {
            lookupChecked = movieDb()->isChecked();
            mastering = m_dialog->mastering();
            coverShown = edit("filenameedit")->text();
            click("XPHoverLabel5");
        });
        QCOMPARE(m_dialog->ask(QStringLiteral("Zweite")), Result::Close);
        QVERIFY(!lookupChecked);
        QCOMPARE(mastering, 2);
        QCOMPARE(coverShown, QString());
        QCOMPARE(m_dialog->title(), QStringLiteral("Zweite"));
    }

    // With no answer queued in m_env->files the chooser returns nothing, and this test expects the
    // field to keep its earlier text.
    void cancelledCoverChooserKeepsTheField()
    {
        whenShown([&] {
            edit("filenameedit")->setText(QStringLiteral("/bilder/a.bmp"));
            test::child<QToolButton>(*m_dialog, QStringLiteral("filenameeditButton"))->click();
            QCOMPARE(edit("filenameedit")->text(), QStringLiteral("/bilder/a.bmp"));
            click("XPHoverLabel5");
        });
        // The result is not checked; only the QCOMPARE inside the steps matters.
        m_dialog->ask(QString());
    }
};

// The dialog is a widget, so this needs the full application object rather than the GUI-less main.
QTEST_MAIN(TestDiscInsertedDialog)
#include "tst_discInsertedDialog.moc"
