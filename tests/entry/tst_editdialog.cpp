/*
 * Drives the movie edit dialog of a real main window over a temporary catalog of three entries,
 * and checks what it loads, when it counts an edit as a change, what it asks when left, which
 * inputs it refuses, how it steps through the selection and what it writes back. Each test
 * function gets a fresh environment, catalog and main window from init, and cleanup tears them
 * down. The environment's scripted message boxes replace real ones: a test queues answers in
 * boxes.answers before the action that asks, and reads boxes.shown afterwards. The helpers select
 * rows, open the dialog through the main window's action, and read the haupt table back through
 * BorrowedQuery so the stored state can be compared.
 */
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/Program.h"
#include "entry/EditDialog.h"
#include "entry/EntryForm.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"
#include "ui/TaskPanel.h"

#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

using namespace korvel;

// The edit dialog on a real main window and catalog.
class TestEditDialog : public QObject
{
    Q_OBJECT

  private:
    // Owns the context the main window starts on and the scripted message boxes; cleanup resets it
    // only after m_main.
    std::unique_ptr<test::TestEnvironment> m_env;
    // Started on m_env->context in init and reset in cleanup before m_env, because the window was
    // built from that context.
    std::unique_ptr<app::MainWindow> m_main;
    // Taken from the main window in init and reassigned there for every test function; never
    // deleted here.
    entry::EditDialog* m_dialog = nullptr;
    entry::EntryForm* m_form = nullptr;
    // Path of the catalog that makeCatalog returns and addEntry fills before the main window
    // starts.
    QString m_catalog;
    // A member of the single test object, so the directory lasts across all test functions and the
    // cover file in it is rewritten by each init.
    QTemporaryDir m_pictures;
    QString m_cover;

    // Makes the list's selection exactly the given model rows, each selected as a whole row.
    void select(const QList<int>& rows)
    {
        // Cleared first, so the rows of an earlier call are not added to.
        test::movieList(*m_main)->clearSelection();
        for (int r : rows)
            test::movieList(*m_main)->selectionModel()->select(
                test::movieModel(*m_main)->index(r, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Selects the rows and opens the dialog the way the user would, through the main window's
    // action.
    void open(const QList<int>& rows)
    {
        select(rows);
        // The action is found by its object name; the dialog steps through the rows selected just
        // before.
        test::trigger(*m_main, QStringLiteral("Bearbeiten1"));
        QVERIFY(m_dialog->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(m_dialog)); // focus events need the active window
    }
    // Renders the whole haupt table in nummer order as one string, cell text followed by the
    // picture size of the column, joined by '|', so two calls can show that nothing was written.
    QString dump()
    {
        store::BorrowedQuery q(m_main->store().haupt(), {QStringLiteral("select *from haupt"),
                                                         QStringLiteral("order by nummer")});
        QStringList out;
        for (; !q->atEnd(); q->next())
            for (const QString& c : q->columnNames())
                out << q->text(c) + QString::number(q->readPicture(c).size());
        return out.join(QLatin1Char('|'));
    }
    QString storedText(int key, const QString& column)
    {
        // The key is bound to the named parameter :n rather than pasted into the query text.
        store::BorrowedQuery q(m_main->store().haupt(),
                               {QStringLiteral("select *from haupt where nummer = :n")},
                               {{QStringLiteral("n"), key}});
        return q->atEnd() ? QStringLiteral("<none>") : q->text(column);
    }
    // Gives the field the focus before its text is set, so a later focus move out of it is a
    // leaving of the field, which is when the tests expect the dialog to see the edit.
    void typeInto(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->setText(text);
    }
    // Leaves the dialog by the link named (empty: the window's close box), expects the changed
    // question and answers "Abbrechen": the dialog stays.
    void leaveAndCancel(const QString& link)
    {
        // Queued before the action, because the question is asked while the close or click is
        // still running and takes the next queued answer.
        m_env->boxes.answers.enqueue(ui::MessageBoxes::Cancel);
        // The close box is reached through the window handle, so the close comes as it would from
        // the window system.
        if (link.isEmpty())
            m_dialog->windowHandle()->close();
        else
            test::child<ui::HoverLink>(*m_dialog, link)->click();
        // Exactly one box: the question, with no other message before it.
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].text,
                 QStringLiteral("Informationen zum aktuellen Film wurden verändert. Möchten Sie "
                                "die Änderungen speichern ?"));
        // "Abbrechen" keeps the dialog open on the same input.
        QVERIFY(m_dialog->isVisible());
    }

  private slots:
    // Builds everything anew for each test function, starting from cleared settings.
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_env->clearSettings();
        m_catalog = m_env->makeCatalog();
        m_cover = m_pictures.filePath(QStringLiteral("c.jpg"));
        // A 300×400 green JPEG serves as entry 1's cover and as the dropped file;
        // droppedCoverIsSaved checks the thumbnail made from it.
        QImage img(300, 400, QImage::Format_RGB32);
        img.fill(Qt::green);
        img.save(m_cover, "JPG");
        // Entry 1 (key 1, shown as 11) is the one with a cover, a thumbnail and language rows; the
        // cover tests and loadsCodedColumns rely on it.
        test::TestEnvironment::addEntry(m_catalog,
                                        {{u"nummer"_s, 1},
                                         {u"visiblenr"_s, 11},
                                         {u"titel"_s, u"Alpha"_s},
                                         {u"bildformat"_s, u"2"_s},
                                         {u"cover"_s, m_cover},
                                         {u"cover_thumb"_s, QByteArray("thumb")}},
                                        {{u"Deutsch"_s, u"DTS"_s, u"5.1"_s}},
                                        {{u"Englisch"_s, u"forced caption"_s}});
        // Entry 2 (key 2, shown as 12) carries the coded columns: price 12.5, rating 8, region "1"
        // and a media count of 3, but no cover.
        test::TestEnvironment::addEntry(m_catalog, {{u"nummer"_s, 2},
                                                    {u"visiblenr"_s, 12},
                                                    {u"titel"_s, u"Beta"_s},
                                                    {u"preis"_s, 12.5},
                                                    {u"wertung"_s, 8},
                                                    {u"region"_s, u"1"_s},
                                                    {u"medienanzahl"_s, 3}});
        // Entry 3 (key 3, shown as 13) holds a comment with markup, which the comment tests expect
        // back unchanged as plain text.
        test::TestEnvironment::addEntry(m_catalog, {{u"nummer"_s, 3},
                                                    {u"visiblenr"_s, 13},
                                                    {u"titel"_s, u"Gamma"_s},
                                                    {u"kommentar"_s, u"Mit <b>Widmung</b>"_s}});
        // The main window only starts after the catalog is filled, so it loads all three entries.
        m_main = app::startMainWindow(m_env->context, {});
        m_main->show();
        m_dialog = test::editDialog(*m_main);
        // A one-unit notice duration lets the notice after a save go away quickly;
        // refusedEanGoesBackToTheCodeEntered waits for the dialog to be active again.
        m_dialog->setNoticeDuration(1);
        m_form = m_dialog->form();
    }
    // Closes a dialog a test left open, then drops the main window before the environment it was
    // started on.
    void cleanup()
    {
        if (m_dialog && m_dialog->isVisible()) {
            // "Nein" is queued so that a question asked on this close discards the edits; if no
            // question is asked, the unused answer goes away with the environment.
            m_env->boxes.answers.enqueue(ui::MessageBoxes::No);
            m_dialog->close();
        }
        m_main.reset();
        m_env.reset();
    }

    // Opening on rows 0 and 1 loads Alpha first; coded columns come back as list positions or
    // formatted text, e.g. an empty price as "0.00", 12.5 as "12.50" and a media count of 3 as
    // "03".
    void loadsCodedColumns()
    {
        open({0, 1}); // the second entry is the next one to step to
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Infos zur DVD ändern"));
        QCOMPARE(m_form->title()->text(), QStringLiteral("Alpha"));
        QCOMPARE(m_form->number()->text(), QStringLiteral("11"));
        QCOMPARE(m_form->pictureFormat(), 1); // stored 2: "16:9 Wide"
        QCOMPARE(m_form->rating()->currentIndex(), 0);
        // Entry 1 stores no region, yet the combo shows "2".
        QCOMPARE(m_form->region()->currentText(), QStringLiteral("2"));
        QCOMPARE(m_form->price()->text(), QStringLiteral("0.00"));
        QCOMPARE(m_form->cover()->text(), m_cover);
        QCOMPARE(m_form->audioList()->topLevelItemCount(), 1);
        QCOMPARE(m_form->tabMovie()->text(), QStringLiteral("Erweitert"));
        // Loads position 1 of the stepping list, the second selected row (Beta); loading on its
        // own is no change.
        m_dialog->loadEntry(1);
        QCOMPARE(m_form->price()->text(), QStringLiteral("12.50"));
        QCOMPARE(m_form->rating()->currentText(), QStringLiteral("Sehr gut"));
        QCOMPARE(m_form->region()->currentText(), QStringLiteral("1"));
        QCOMPARE(m_form->mediaCount()->text(), QStringLiteral("03"));
        // With no cover stored, the cover field shows the request text instead of a path.
        QCOMPARE(m_form->cover()->text(), QStringLiteral("Cover hinzufügen - hier klicken"));
        QVERIFY(!m_dialog->changed());
    }

    // Moving the focus through fields without typing is no change: the close asks nothing and the
    // table dump is the same as before.
    void closingUntouchedAsksAndWritesNothing()
    {
        const QString before = dump();
        open({0});
        m_form->director()->setFocus();
        m_form->title()->setFocus();
        m_dialog->close();
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(m_env->boxes.shown.isEmpty());
        QCOMPARE(dump(), before);
    }

    // A change is judged against the loaded value when the field is left, not by the edits in
    // between: typing "Jemand" and emptying the field again is no change, while leaving "Jemand"
    // in it is one.
    void typingTheOldTextBackIsNoChange()
    {
        open({0});
        m_form->director()->setFocus();
        m_form->director()->setText(QStringLiteral("Jemand"));
        m_form->director()->setText(QString());
        m_form->title()->setFocus();
        QVERIFY(!m_dialog->changed());
        m_form->director()->setFocus();
        m_form->director()->setText(QStringLiteral("Jemand"));
        m_form->title()->setFocus();
        QVERIFY(m_dialog->changed());
    }

    // Each answer to the question on close fixes what is stored and whether the dialog stays:
    // "Nein" discards, "Ja" saves, "Abbrechen" keeps the dialog open and stores nothing.
    void changedTitleAsksOnClose_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("open");
        QTest::newRow("Nein") << int(ui::MessageBoxes::No) << "Alpha" << false;
        QTest::newRow("Ja") << int(ui::MessageBoxes::Yes) << "Alpha neu" << false;
        QTest::newRow("Abbrechen") << int(ui::MessageBoxes::Cancel) << "Alpha" << true;
    }
    // After the answer, the database and the main window's list must show the same title.
    void changedTitleAsksOnClose()
    {
        QFETCH(int, answer);
        QFETCH(QString, stored);
        QFETCH(bool, open);
        // Called through this because the fetched bool named open hides the member function.
        this->open({0});
        typeInto(m_form->title(), QStringLiteral("Alpha neu"));
        m_form->director()->setFocus();
        m_env->boxes.answers.enqueue(ui::MessageBoxes::Button(answer));
        m_dialog->close();
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].text, entry::EditDialog::ChangedQuestion);
        QCOMPARE(m_dialog->isVisible(), open);
        QCOMPARE(storedText(1, QStringLiteral("titel")), stored);
        // The list row is looked up by key 1 rather than taken to be row 0.
        const int row = test::movieModel(*m_main)->rowOfKey(1);
        QCOMPARE(test::movieModel(*m_main)->cell(
                     row, test::movieModel(*m_main)->getfieldpos(QStringLiteral("Titel"))),
                 stored);
    }

    // A refused EAN goes back to the stored code; what else was changed still counts.
    void refusedEanKeepsTheOtherChanges_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("asks");
        QTest::newRow("title changed before") << "title" << true;
        QTest::newRow("media count changed before") << "media" << true;
        QTest::newRow("only the EAN") << "" << false;
    }
    // An EAN of "123" refused on Tab shows its message, puts back the stored empty code and keeps
    // the focus in the field; closing by "XPHoverLabel3" then asks only when another change was
    // made before.
    void refusedEanKeepsTheOtherChanges()
    {
        QFETCH(QString, other);
        QFETCH(bool, asks);
        open({0});
        if (other == QLatin1String("title")) {
            m_form->title()->setFocus();
            // Moves the cursor to the end without selecting, so the typed " neu" is appended to
            // "Alpha".
            m_form->title()->end(false);
            QTest::keyClicks(m_form->title(), QStringLiteral(" neu"));
            QTest::keyClick(m_form->title(), Qt::Key_Tab);
        } else if (other == QLatin1String("media")) {
            // Clicking the "Image2" button is the other change in the "media" case.
            QTest::mouseClick(test::child<QToolButton>(*m_dialog, QStringLiteral("Image2")),
                              Qt::LeftButton);
        }
        m_form->ean()->setFocus();
        QTest::keyClicks(m_form->ean(), QStringLiteral("123"));
        QTest::keyClick(m_form->ean(), Qt::Key_Tab);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].text,
                 QStringLiteral("Der eingegebene EAN-Code ist ungültig. Bitte geben Sie einen "
                                "gültigen 13-stelligen Code ein."));
        QCOMPARE(m_form->ean()->text(), QString()); // the stored code is back
        QVERIFY(m_form->ean()->hasFocus());

        // An answer is queued only when the question is expected.
        if (asks)
            m_env->boxes.answers.enqueue(ui::MessageBoxes::Yes);
        test::child<ui::HoverLink>(*m_dialog, QStringLiteral("XPHoverLabel3"))->click();
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_env->boxes.shown.size(), asks ? 2 : 1);
        if (asks)
            QCOMPARE(m_env->boxes.shown[1].text,
                     QStringLiteral("Informationen zum aktuellen Film wurden verändert. Möchten "
                                    "Sie die Änderungen speichern ?"));
        QCOMPARE(storedText(1, QStringLiteral("titel")), other == QLatin1String("title")
                                                             ? QStringLiteral("Alpha neu")
                                                             : QStringLiteral("Alpha"));
        // The refused code never reaches the store, in any of the three cases.
        QCOMPARE(storedText(1, QStringLiteral("ean")), QString());
    }

    // Switching to another window does not leave the field: the EAN rule waits until the
    // focus moves on inside the dialog, or until a save that comes first.
    void windowSwitchDoesNotLeaveTheEan_data()
    {
        QTest::addColumn<QString>("afterwards");
        QTest::newRow("back and Tab") << "tab";
        QTest::newRow("closed from outside, saved") << "close";
    }
    // The title is changed and "123" typed into the EAN, then another window takes the activation;
    // no EAN message may be shown and the text stays until the dialog's own focus moves or a close
    // comes.
    void windowSwitchDoesNotLeaveTheEan()
    {
        QFETCH(QString, afterwards);
        open({0});
        typeInto(m_form->title(), QStringLiteral("Alpha neu"));
        m_form->ean()->setFocus();
        QTest::keyClicks(m_form->ean(), QStringLiteral("123"));

        QWidget other(m_dialog, Qt::Window); // a window the modal dialog does not block
        other.show();
        other.activateWindow();
        // Both calls and the wait make sure the dialog has really lost the activation before it is
        // checked.
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!m_dialog->isActiveWindow());
        QVERIFY(m_env->boxes.shown.isEmpty());
        QCOMPARE(m_form->ean()->text(), QStringLiteral("123"));

        const QString eanError =
            QStringLiteral("Der eingegebene EAN-Code ist ungültig. Bitte geben Sie einen "
                           "gültigen 13-stelligen Code ein.");
        // Back in the dialog the focus is still in the EAN field, and only the Tab runs the rule:
        // message, empty code, and the title edit still counts as a change.
        if (afterwards == QLatin1String("tab")) {
            m_dialog->activateWindow();
            QApplication::setActiveWindow(m_dialog);
            QVERIFY(QTest::qWaitForWindowActive(m_dialog));
            QVERIFY(m_env->boxes.shown.isEmpty());
            QVERIFY(m_form->ean()->hasFocus());
            QTest::keyClick(m_form->ean(), Qt::Key_Tab);
            QCOMPARE(m_env->boxes.shown.size(), 1);
            QCOMPARE(m_env->boxes.shown[0].text, eanError);
            QCOMPARE(m_form->ean()->text(), QString());
            QVERIFY(m_dialog->changed()); // the title still counts
        } else {
            // the window's close box while the dialog is not active: no focus events, yet the
            // refused code is put back and shown before anything is asked or saved
            m_dialog->close();
            // The first close only refuses the code: its message is shown, the dialog stays and
            // the title is not stored yet; the second close asks the changed question and "Ja"
            // saves the title with an empty EAN.
            QVERIFY(m_dialog->isVisible());
            QCOMPARE(m_env->boxes.shown.size(), 1);
            QCOMPARE(m_env->boxes.shown[0].text, eanError);
            QCOMPARE(m_form->ean()->text(), QString());
            QCOMPARE(storedText(1, QStringLiteral("titel")), QStringLiteral("Alpha"));
            m_env->boxes.answers.enqueue(ui::MessageBoxes::Yes);
            m_dialog->close();
            QVERIFY(!m_dialog->isVisible());
            QCOMPARE(m_env->boxes.shown.size(), 2);
            QCOMPARE(m_env->boxes.shown[1].text,
                     QStringLiteral("Informationen zum aktuellen Film wurden verändert. Möchten "
                                    "Sie die Änderungen speichern ?"));
            QCOMPARE(storedText(1, QStringLiteral("titel")), QStringLiteral("Alpha neu"));
            QCOMPARE(storedText(1, QStringLiteral("ean")), QString());
        }
    }

    // A change in the field that still holds the focus counts when the dialog is left at once.
    void changeInTheFocusedFieldAsks_data()
    {
        QTest::addColumn<QString>("link"); // empty: the window's close box
        QTest::newRow("Schließen") << "XPHoverLabel3";
        QTest::newRow("close box") << "";
        QTest::newRow("Weiter") << "XPHoverLabel11";
    }
    // Rows 0 and 1 are opened so that "XPHoverLabel11" has an entry to step to.
    void changeInTheFocusedFieldAsks()
    {
        QFETCH(QString, link);
        open({0, 1});
        // Opening puts the focus into the title.
        QCOMPARE(QApplication::focusWidget(), m_form->title());
        m_form->title()->end(false);
        // " II" is typed while the focus stays in the title, so no leaving of the field comes
        // before the dialog is left.
        QTest::keyClicks(m_form->title(), QStringLiteral(" II"));
        leaveAndCancel(link);
        // A failed comparison inside the helper only returns from the helper, so the test is
        // stopped here.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_form->title()->text(), QStringLiteral("Alpha II"));
    }

    // A text its leaving rule refuses stops the save: nothing of it is stored.
    void refusedTextStopsTheSave_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("EAN") << "ean"
                             << "123"
                             << "Der eingegebene EAN-Code ist ungültig. Bitte geben Sie einen "
                                "gültigen 13-stelligen Code ein.";
        QTest::newRow("price") << "preis"
                               << "12,99,0"
                               << "Ein ungültiges Währungsformat wurde angegeben. Das korrekte "
                                  "Format ist \"1000,00\" oder \"1000.00\"";
    }
    // Beta's title is changed, then a refused text is typed into the EAN or the price and Ctrl+S
    // is pressed: only the refusal message is shown, neither the title nor the old price changes
    // in the store, and the dialog still counts the input as a change.
    void refusedTextStopsTheSave()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        open({1});
        typeInto(m_form->title(), QStringLiteral("Beta neu"));
        // The field is found by its object name, "ean" or "preis".
        auto* line = test::child<QLineEdit>(*m_form, field);
        // Shows the page holding the field: 0 for the EAN, 1 for the price.
        m_form->showPage(field == QLatin1String("ean") ? 0 : 1);
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, typed);
        QTest::keyClick(line, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].text, message);
        QCOMPARE(storedText(2, QStringLiteral("titel")), QStringLiteral("Beta"));
        // The stored 12.5 reads back as "12.5".
        QCOMPARE(storedText(2, QStringLiteral("preis")), QStringLiteral("12.5"));
        QVERIFY(m_dialog->changed());
    }

    // A refused EAN goes back to the code the field held when the user entered it, and after
    // a save to the code saved.
    void refusedEanGoesBackToTheCodeEntered()
    {
        open({1});
        m_form->ean()->setFocus();
        // A valid 13-digit code is taken on Tab without a message.
        QTest::keyClicks(m_form->ean(), QStringLiteral("4006381333931"));
        QTest::keyClick(m_form->ean(), Qt::Key_Tab);
        QVERIFY(m_env->boxes.shown.isEmpty());
        m_form->ean()->setFocus();
        m_form->ean()->selectAll();
        // "40063" is refused and the field goes back to "4006381333931", the code it held when
        // entered, not to the stored empty one.
        QTest::keyClicks(m_form->ean(), QStringLiteral("40063"));
        QTest::keyClick(m_form->ean(), Qt::Key_Tab);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_form->ean()->text(), QStringLiteral("4006381333931"));
        QVERIFY(m_dialog->changed());

        // "XPHoverLabel1" saves; the store then holds the first twelve of the thirteen digits.
        test::child<ui::HoverLink>(*m_dialog, QStringLiteral("XPHoverLabel1"))->click();
        // the column holds twelve digits: the check digit is not stored
        QCOMPARE(storedText(2, QStringLiteral("ean")), QStringLiteral("400638133393"));
        QVERIFY(QTest::qWaitForWindowActive(m_dialog)); // the saved notice has gone
        m_form->ean()->setFocus();
        m_form->ean()->selectAll();
        // After the save, a refused "9" goes back to the saved code, and since that equals what is
        // stored there is no change.
        QTest::keyClicks(m_form->ean(), QStringLiteral("9"));
        QTest::keyClick(m_form->ean(), Qt::Key_Tab);
        QCOMPARE(m_form->ean()->text(), QStringLiteral("4006381333931"));
        QVERIFY(!m_dialog->changed());
    }

    // An emptied number keeps the stored one, and the field shows it again after the save.
    void emptiedNumberShowsTheKeptOne()
    {
        open({1});
        // The field is emptied and left; the save keeps 12 and the field shows 12 again.
        typeInto(m_form->number(), QString());
        m_form->title()->setFocus();
        test::child<ui::HoverLink>(*m_dialog, QStringLiteral("XPHoverLabel1"))->click();
        QCOMPARE(storedText(2, QStringLiteral("visiblenr")), QStringLiteral("12"));
        QCOMPARE(m_form->number()->text(), QStringLiteral("12"));
    }

    // A visible number that is no whole number is refused by name; nothing is saved.
    void numberThatIsNoNumberIsRefused()
    {
        open({1});
        typeInto(m_form->title(), QStringLiteral("Beta neu"));
        typeInto(m_form->number(), QStringLiteral("1x")); // as a paste could leave it
        test::child<ui::HoverLink>(*m_dialog, QStringLiteral("XPHoverLabel1"))->click();
        QCOMPARE(m_env->boxes.shown.size(), 1);
        // The refusal is an error box that names the "Nummer" field.
        QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Error);
        QCOMPARE(m_env->boxes.shown[0].text,
                 QStringLiteral("Die angegebene Nummer ist ungültig. Bitte geben Sie im Feld "
                                "\"Nummer\" eine ganze Zahl bis 2147483647 ein."));
        // The focus goes back to the number so it can be corrected.
        QVERIFY(m_form->number()->hasFocus());
        QCOMPARE(storedText(2, QStringLiteral("visiblenr")), QStringLiteral("12"));
        QCOMPARE(storedText(2, QStringLiteral("titel")), QStringLiteral("Beta"));
        QVERIFY(m_dialog->changed()); // the input waits for a fix
        // given up and closed: the refused number took nothing from the numbers held, 11 to
        // 13 stay in use
        test::clickLink(*m_dialog, QStringLiteral("XPHoverLabel2")); // "Verwerfen"
        // After "Verwerfen" the close leaves the dialog.
        m_dialog->close();
        QVERIFY(!m_dialog->isVisible());
        // Numbers 11 to 13 are still held, so a new entry is offered 14, the next one above them.
        QCOMPARE(test::proposedNumber(*m_main), QStringLiteral("14"));
    }

    // "XPHoverLabel11" and step(true) move forward through the three selected rows and wrap from
    // the last to the first; step(false) on the first stays there.
    void steppingThroughTheSelection()
    {
        open({0, 1, 2});
        QCOMPARE(m_form->title()->text(), QStringLiteral("Alpha"));
        test::child<ui::HoverLink>(*m_dialog, QStringLiteral("XPHoverLabel11"))->click();
        QCOMPARE(m_form->title()->text(), QStringLiteral("Beta"));
        m_dialog->step(true);
        QCOMPARE(m_form->title()->text(), QStringLiteral("Gamma"));
        m_dialog->step(true); // wraps to the first
        QCOMPARE(m_form->title()->text(), QStringLiteral("Alpha"));
        m_dialog->step(false); // stays on the first
        QCOMPARE(m_form->title()->text(), QStringLiteral("Alpha"));
        // Ctrl+Alt+Down acts on key release
        QTest::keyPress(m_form->title(), Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(m_form->title()->text(), QStringLiteral("Alpha"));
        // The press alone leaves Alpha; the release steps to Beta.
        QTest::keyRelease(m_form->title(), Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(m_form->title()->text(), QStringLiteral("Beta"));
        // Stepping without changes asks nothing.
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    // Opening and closing the comment editor must not empty a stored comment.
    void commentEditorShowsTheStoredComment()
    {
        // Entry 3 holds the comment "Mit <b>Widmung</b>".
        open({2});
        QString shown;
        // The click only returns once the editor is closed, so the checks are queued to run inside
        // the editor's event loop; a failed QVERIFY there only leaves the lambda, and the
        // comparison after the click still fails.
        QTimer::singleShot(0, this, [&] {
            auto* editor = m_dialog->findChild<QDialog*>(QStringLiteral("TForm21"));
            QVERIFY(editor && editor->isVisible());
            auto* memo = editor->findChild<QPlainTextEdit*>(QStringLiteral("kommentarmemo"));
            QVERIFY(memo);
            shown = memo->toPlainText();
            editor->close(); // the close box keeps the text
        });
        QTest::mouseClick(m_form->commentButton(), Qt::LeftButton);
        // The editor showed the stored comment as plain text, markup included, and closing it left
        // the form's comment as it was.
        QCOMPARE(shown, QStringLiteral("Mit <b>Widmung</b>"));
        QCOMPARE(m_form->comment()->text(), QStringLiteral("Mit <b>Widmung</b>"));
        m_dialog->close();
        QVERIFY(m_env->boxes.shown.isEmpty());
        QCOMPARE(storedText(3, QStringLiteral("kommentar")), QStringLiteral("Mit <b>Widmung</b>"));
    }

    // "Ja" to the question, then the save fails: the dialog stays on the entry with the input.
    void failedSaveKeepsTheDialogOnTheEntry_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("storeFails");
        QTest::newRow("closing, price no number") << "close"
                                                  << "1.2.3" << false;
        QTest::newRow("stepping, price no number") << "step"
                                                   << "1.2.3" << false;
        QTest::newRow("closing, store error") << "close"
                                              << "4.50" << true;
        QTest::newRow("stepping, store error") << "step"
                                               << "4.50" << true;
    }
    // "Ja" is answered, then the save fails, either on a price that is no number or on a store
    // error; the dialog must stay open on position 0 with the typed title and price, still
    // changed, and nothing stored.
    void failedSaveKeepsTheDialogOnTheEntry()
    {
        QFETCH(QString, how);
        QFETCH(QString, price);
        QFETCH(bool, storeFails);
        open({0, 1});
        typeInto(m_form->title(), QStringLiteral("Alpha neu"));
        typeInto(m_form->price(), price);
        m_form->director()->setFocus();
        QVERIFY(m_dialog->changed());
        if (storeFails)
            m_main->store().database().execute(QStringLiteral("drop table untertitel"));
        m_env->boxes.answers.enqueue(ui::MessageBoxes::Yes);
        if (how == QLatin1String("close")) {
            auto* closeLink = m_dialog->findChild<ui::HoverLink*>(QStringLiteral("XPHoverLabel3"));
            QVERIFY(closeLink);
            closeLink->click();
        } else {
            auto* forward = m_dialog->findChild<ui::HoverLink*>(QStringLiteral("XPHoverLabel11"));
            QVERIFY(forward);
            forward->click();
        }
        // Two boxes: the question first, then the error.
        QCOMPARE(m_env->boxes.shown.size(), 2);
        QCOMPARE(m_env->boxes.shown[0].text,
                 QStringLiteral("Informationen zum aktuellen Film wurden verändert. Möchten Sie "
                                "die Änderungen speichern ?"));
        QCOMPARE(m_env->boxes.shown[1].kind, ui::MessageBoxes::Kind::Error);
        QVERIFY(m_dialog->isVisible());
        // Stepping did not move on to the next entry after the failed save.
        QCOMPARE(m_dialog->currentPosition(), 0);
        QCOMPARE(m_form->title()->text(), QStringLiteral("Alpha neu"));
        QCOMPARE(m_form->price()->text(), price);
        QVERIFY(m_dialog->changed());
        QCOMPARE(storedText(1, QStringLiteral("titel")), QStringLiteral("Alpha"));
    }

    // A right-button press empties the cover: no remove icon, and the hint is the request.
    void rightButtonRemovesTheCover()
    {
        // Entry 1 has a cover, so the remove icon shows at first.
        open({0});
        QVERIFY(m_form->removeCover()->isVisible());
        QTest::mousePress(m_form->cover(), Qt::RightButton);
        QTest::mouseRelease(m_form->cover(), Qt::RightButton);
        QCOMPARE(m_form->cover()->text(), QStringLiteral("Cover hinzufügen - hier klicken"));
        QCOMPARE(m_form->cover()->toolTip(), QStringLiteral("Cover hinzufügen - hier klicken"));
        QVERIFY(!m_form->removeCover()->isVisible());
        // Afterwards both the text and the tooltip show the request, and the icon is hidden.
        QVERIFY(m_dialog->coverChanged());
    }

    // A picture dropped on a text field is the cover; the field keeps its text.
    void fileDroppedOnATextFieldIsTheCover()
    {
        // Entry 2 has no cover, so the dropped file becomes its first one.
        open({1});
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(m_cover)});
        // The drop carries the path as a URL and as text; the field must not take the text.
        data.setText(QUrl::fromLocalFile(m_cover).toString()); // as file managers send it
        QLineEdit* field = m_form->director();
        const QPoint at = field->rect().center();
        // The enter event must be accepted, as a drag that is refused there would never drop.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
        // The director field stays empty, and the file path becomes the cover.
        QCOMPARE(field->text(), QString());
        QCOMPARE(m_form->cover()->text(), m_cover);
        QVERIFY(m_dialog->changed() && m_dialog->coverChanged());
    }

    // A comment changed in the comment editor is a change, however the dialog is left.
    void commentFromTheEditorIsAChange_data()
    {
        QTest::addColumn<QString>("link"); // empty: the window's close box
        QTest::newRow("Schließen") << "XPHoverLabel3";
        QTest::newRow("close box") << "";
        QTest::newRow("Weiter") << "XPHoverLabel11";
        QTest::newRow("Zurück") << "XPHoverLabel10";
    }
    void commentFromTheEditorIsAChange()
    {
        QFETCH(QString, link);
        open({1, 2});
        // One step from Beta shows Gamma, the second of the two rows, so "Weiter" has to wrap and
        // "Zurück" has an entry to go back to.
        test::child<ui::HoverLink>(*m_dialog, QStringLiteral("XPHoverLabel11"))->click();
        QCOMPARE(m_form->title()->text(), QStringLiteral("Gamma"));
        QTimer::singleShot(0, this, [&] {
            auto* editor = m_dialog->findChild<QDialog*>(QStringLiteral("TForm21"));
            QVERIFY(editor && editor->isVisible());
            auto* memo = test::child<QPlainTextEdit>(*editor, QStringLiteral("kommentarmemo"));
            memo->moveCursor(QTextCursor::End);
            QTest::keyClicks(memo, QStringLiteral(" und Gruss"));
            // "XPHoverLabel1" takes the edited text back into the form, while the close box at
            // commentEditorShowsTheStoredComment keeps the old one.
            test::child<ui::HoverLink>(*editor, QStringLiteral("XPHoverLabel1"))->click();
        });
        QTest::mouseClick(m_form->commentButton(), Qt::LeftButton);
        QCOMPARE(m_form->comment()->text(), QStringLiteral("Mit <b>Widmung</b> und Gruss"));
        // Taking the text from the editor asks nothing yet.
        QVERIFY(m_env->boxes.shown.isEmpty());

        // Every way of leaving asks the changed question; after "Abbrechen" the dialog is still on
        // Gamma.
        leaveAndCancel(link);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_form->title()->text(), QStringLiteral("Gamma"));

        // Then "Ja" on closing stores the edited comment for key 3.
        m_env->boxes.answers.enqueue(ui::MessageBoxes::Yes);
        test::child<ui::HoverLink>(*m_dialog, QStringLiteral("XPHoverLabel3"))->click();
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(storedText(3, QStringLiteral("kommentar")),
                 QStringLiteral("Mit <b>Widmung</b> und Gruss"));
    }

    // Opening the editor and leaving it unchanged is no change.
    void unchangedCommentIsNoChange()
    {
        open({2});
        QTimer::singleShot(0, this, [&] {
            auto* editor = m_dialog->findChild<QDialog*>(QStringLiteral("TForm21"));
            QVERIFY(editor);
            // Leaving the editor by "XPHoverLabel1" with the text untouched gives the same comment
            // as stored, so closing asks nothing.
            test::child<ui::HoverLink>(*editor, QStringLiteral("XPHoverLabel1"))->click();
        });
        QTest::mouseClick(m_form->commentButton(), Qt::LeftButton);
        test::child<ui::HoverLink>(*m_dialog, QStringLiteral("XPHoverLabel3"))->click();
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    // Restoring the minimised dialog is no new opening: the edits stay, so does the place.
    void restoringKeepsTheEdits()
    {
        open({0});
        typeInto(m_form->title(), QStringLiteral("Alpha neu"));
        m_form->director()->setFocus();
        // A known place, so it can be compared after restoring.
        m_dialog->move(321, 123);
        const QPoint place = m_dialog->pos();
        m_dialog->showMinimized();
        // Minimising and restoring happen asynchronously, so the state is polled.
        QTRY_VERIFY(m_dialog->isMinimized());
        m_dialog->showNormal();
        QTRY_VERIFY(!m_dialog->isMinimized());
        QCOMPARE(m_form->title()->text(), QStringLiteral("Alpha neu"));
        QCOMPARE(m_dialog->pos(), place);
        m_env->boxes.answers.enqueue(ui::MessageBoxes::Cancel);
        test::child<ui::HoverLink>(*m_dialog, QStringLiteral("XPHoverLabel3"))->click();
        QCOMPARE(m_env->boxes.shown.size(), 1); // still a change
    }

    // With a single selected row, "XPHoverLabel10" is disabled, and step(true) has nothing to wrap
    // to, so the dialog stays on Beta.
    void singleRowDisablesStepping()
    {
        open({1});
        QVERIFY(
            !test::child<ui::HoverLink>(*m_dialog, QStringLiteral("XPHoverLabel10"))->isEnabled());
        m_dialog->step(true);
        QCOMPARE(m_form->title()->text(), QStringLiteral("Beta"));
    }

    // The stepping links sit in a framed strip of their own, with no empty caption above them.
    void steppingStripHasNoEmptyCaption()
    {
        open({0, 1});
        auto* strip = test::child<ui::TaskBox>(*m_dialog, QStringLiteral("XPTask5"));
        auto* back = test::child<ui::HoverLink>(*strip, QStringLiteral("XPHoverLabel10"));
        QVERIFY(back->isVisible());
        // Any label that would be shown in the strip must have text; the next check then puts
        // "Zurück" within its own height of the strip's top.
        for (const QLabel* label : strip->findChildren<QLabel*>())
            QVERIFY2(!label->isVisibleTo(strip) || !label->text().isEmpty(),
                     "an empty caption line shows in the stepping strip");
        // "Zurück" is the first line of the strip
        QVERIFY(back->mapTo(strip, QPoint(0, 0)).y() < back->height());
    }

    // removeCover marks only the cover as changed, not the entry: a plain close asks nothing and
    // the stored cover stays; only an explicit save clears the cover path and the thumbnail.
    void removingTheCover()
    {
        open({0});
        m_dialog->removeCover();
        QVERIFY(m_dialog->coverChanged());
        QVERIFY(!m_dialog->changed());
        m_dialog->close(); // asks nothing, keeps the cover
        QVERIFY(m_env->boxes.shown.isEmpty());
        QCOMPARE(storedText(1, QStringLiteral("cover")), m_cover);

        // Reopening loads the cover again from the store.
        open({0});
        m_dialog->removeCover();
        m_dialog->save();
        QCOMPARE(storedText(1, QStringLiteral("cover")), QString());
        store::BorrowedQuery q(m_main->store().haupt(),
                               {QStringLiteral("select *from haupt where nummer = 1")});
        QVERIFY(q->readPicture(QStringLiteral("cover_thumb")).isEmpty());
    }

    // A file taken as if dropped is a change and a new cover; the save stores the path and a JPEG
    // thumbnail.
    void droppedCoverIsSaved()
    {
        open({2});
        m_dialog->takeDroppedFile(m_cover);
        QVERIFY(m_dialog->changed() && m_dialog->coverChanged());
        m_dialog->save();
        QCOMPARE(storedText(3, QStringLiteral("cover")), m_cover);
        store::BorrowedQuery q(m_main->store().haupt(),
                               {QStringLiteral("select *from haupt where nummer = 3")});
        QImage thumb;
        QVERIFY(thumb.loadFromData(q->readPicture(QStringLiteral("cover_thumb")), "JPG"));
        // The 300×400 picture gives 127×169, the same 3:4 shape (400 · 127 / 300 ≈ 169).
        QCOMPARE(thumb.size(), QSize(127, 169));
    }

    void newVisibleNumberSwapsTheUsedNumbers()
    {
        // Numbers 11 to 13 are held, so the proposal is 14.
        QCOMPARE(test::proposedNumber(*m_main), QStringLiteral("14"));
        open({1});
        // Entry 2 moves from 12 to 7; its rating of 8 must survive the save.
        typeInto(m_form->number(), QStringLiteral("7"));
        m_dialog->save();
        QCOMPARE(storedText(2, QStringLiteral("visiblenr")), QStringLiteral("7"));
        QCOMPARE(storedText(2, QStringLiteral("wertung")),
                 QStringLiteral("8")); // untouched fields stay
        {
            store::BorrowedQuery q(m_main->store().sprachen(),
                                   {QStringLiteral("select *from sprachen where nummer = 1")});
            // Saving entry 2 leaves entry 1's single row in sprachen alone.
            QCOMPARE(q->recordCount(), 1); // another entry's tracks stay
        }
        // 7 is held now: a new entry is offered 8, the gap above it
        QCOMPARE(test::storedNumbers(m_main->store()), (QList<int>{7, 11, 13}));
        // Once the dialog is closed, 12 is free and 7 is held, and the next number offered is 8.
        m_dialog->close();
        QCOMPARE(test::proposedNumber(*m_main), QStringLiteral("8"));
    }
};

// Creates the application and one TestEditDialog, then runs each private slot between init and
// cleanup; the moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestEditDialog)
#include "tst_editdialog.moc"
