/*
 * Tests the comment editor window: tag links that insert markup around the cursor or selection, a
 * link that restores the opening text, and the three ways to close it. Each test builds a
 * CommentEditor over a test::ScriptedBoxes that records shown questions and answers them from a
 * queue. runOpen() opens the editor modally and runs the test's steps inside its event loop. The
 * final text is checked after exec() returns.
 */
#include "entry/CommentEditor.h"
#include "support/ScriptedDialogs.h"
#include "ui/TaskPanel.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

using namespace korvel;

// The comment editor window: tag links, snapshot, the three ways to close.
class TestCommentEditor : public QObject
{
    Q_OBJECT

  private:
    static ui::HoverLink* link(QWidget& w, const char* name)
    {
        return test::child<ui::HoverLink>(w, QString::fromLatin1(name));
    }
    // Shows the editor modally and runs the steps while it is open.
    static void runOpen(entry::CommentEditor& e, const std::function<void()>& steps)
    {
        // A zero-delay timer fires only once exec() has started its event loop, so the steps run
        // against a showing dialog. Capturing by reference is sound because exec() blocks until
        // the lambda has run.
        QTimer::singleShot(0, &e, [&] {
            steps();
            // If the steps left the editor open, it is rejected here so exec() returns and the
            // test cannot hang.
            if (e.isVisible())
                e.reject(); // the close box: no question, text kept
        });
        e.exec();
    }

  private slots:
    void boldInEmptyCommentIsSelectedForOvertyping()
    {
        test::ScriptedBoxes boxes;
        entry::CommentEditor e(boxes);
        runOpen(e, [&] {
            link(e, "Label3")->click();
            // In an empty memo the placeholder "IHR TEXT" is left selected, so typing "Wichtig"
            // replaces it and the text becomes "<b>Wichtig</b>".
            QCOMPARE(e.memo()->textCursor().selectedText(), QStringLiteral("IHR TEXT"));
            QTest::keyClicks(e.memo(), QStringLiteral("Wichtig"));
        });
        QCOMPARE(e.text(), QStringLiteral("<b>Wichtig</b>"));
    }

    // A selection is not replaced: the tag goes in before it, whichever way it was made.
    void tagGoesBeforeTheSelection_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        // Positions 6 to 10 of "Hallo Welt" cover "Welt". Both rows expect the tag at position 6,
        // in front of "Welt", whichever end the anchor is on.
        QTest::newRow("selected to the right") << 6 << 10;
        QTest::newRow("selected to the left") << 10 << 6;
    }
    void tagGoesBeforeTheSelection()
    {
        QFETCH(int, anchor);
        QFETCH(int, position);
        test::ScriptedBoxes boxes;
        entry::CommentEditor e(boxes);
        e.setText(QStringLiteral("Hallo Welt"));
        runOpen(e, [&] {
            QTextCursor c = e.memo()->textCursor();
            c.setPosition(anchor);
            c.setPosition(position, QTextCursor::KeepAnchor);
            e.memo()->setTextCursor(c);
            link(e, "Label3")->click();
            QCOMPARE(e.memo()->textCursor().selectedText(), QStringLiteral("IHR TEXT"));
        });
        QCOMPARE(e.text(), QStringLiteral("Hallo <b>IHR TEXT</b>Welt"));
    }

    void discardReturnsToTheOpeningText()
    {
        test::ScriptedBoxes boxes;
        entry::CommentEditor e(boxes);
        e.setText(QStringLiteral("Alt"));
        runOpen(e, [&] {
            // Whatever Label2 and Label5 insert is dropped by XPHoverLabel2, which returns to the
            // text set before opening without closing the window.
            link(e, "Label2")->click();
            link(e, "Label5")->click();
            link(e, "XPHoverLabel2")->click();
            QCOMPARE(e.text(), QStringLiteral("Alt"));
            QVERIFY(e.isVisible());
        });
    }

    void closeAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("closed");
        // Yes closes with " neu" kept, No closes with "Alt" restored, Cancel leaves the window
        // open with the typed text.
        QTest::newRow("Ja keeps the typed text") << int(ui::MessageBoxes::Yes) << "Alt neu" << true;
        QTest::newRow("Nein restores") << int(ui::MessageBoxes::No) << "Alt" << true;
        QTest::newRow("Abbrechen stays open")
            << int(ui::MessageBoxes::Cancel) << "Alt neu" << false;
    }
    void closeAsks()
    {
        QFETCH(int, answer);
        QFETCH(QString, text);
        QFETCH(bool, closed);
        test::ScriptedBoxes boxes;
        boxes.answers.enqueue(ui::MessageBoxes::Button(answer));
        entry::CommentEditor e(boxes);
        e.setText(QStringLiteral("Alt"));
        bool stillOpen = false;
        runOpen(e, [&] {
            QTextCursor c = e.memo()->textCursor();
            c.movePosition(QTextCursor::End);
            e.memo()->setTextCursor(c);
            QTest::keyClicks(e.memo(), QStringLiteral(" neu"));
            link(e, "XPHoverLabel3")->click();
            // Visibility is read inside the event loop, because after exec() returns the editor is
            // hidden in every case.
            stillOpen = e.isVisible();
            QCOMPARE(e.text(), text);
        });
        QCOMPARE(!stillOpen, closed);
        // Exactly one question is asked per close, whatever the answer.
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].text, QStringLiteral("Möchten Sie die Änderungen speichern ?"));
    }

    void closeWithoutChangeAsksNothing()
    {
        test::ScriptedBoxes boxes;
        entry::CommentEditor e(boxes);
        e.setText(QStringLiteral("Alt"));
        // With the text unchanged, XPHoverLabel3 closes without any question.
        runOpen(e, [&] { link(e, "XPHoverLabel3")->click(); });
        QVERIFY(boxes.shown.isEmpty());
    }
};

QTEST_MAIN(TestCommentEditor)
#include "tst_commenteditor.moc"
