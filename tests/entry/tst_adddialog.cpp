/*
 * Drives the add dialog of a real main window over a freshly made catalog and checks both the
 * widgets and the rows that the saves write. Before each test body runs, init builds a test
 * environment with a fixed today, opens the main window and triggers the add command, so the
 * dialog is visible and active; cleanup destroys both again. Message boxes and file choosers are
 * scripted through the environment: answers are queued before the action that asks, and the boxes
 * that were shown are read afterwards. The stored helper reads one column or expression of a table
 * back through the main window's store, so saves are checked in the database, not only in the
 * form.
 */
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/Program.h"
#include "entry/AddDialog.h"
#include "entry/EntryForm.h"
#include "store/CatalogStore.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"
#include "ui/TaskPanel.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

using namespace korvel;

// The add dialog on a real main window and catalog.
class TestAddDialog : public QObject
{
    Q_OBJECT

  private:
    // Recreated for every test in init; it holds the context, the scripted message boxes and the
    // file answers that the main window is started with.
    std::unique_ptr<test::TestEnvironment> m_env;
    // Owns the main window; cleanup resets it before m_env.
    std::unique_ptr<app::MainWindow> m_main;
    // Borrowed from the main window and not owned; these stay valid from init until cleanup resets
    // m_main.
    entry::AddDialog* m_dialog = nullptr;
    entry::EntryForm* m_form = nullptr;

    // Sends each character as a key click whose text is the character and whose key code is that
    // of its upper-case form. The dialog's typing filters therefore see it as typed input, which
    // setText does not give them.
    void type(QWidget* w, const QString& text)
    {
        w->setFocus();
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
    // Runs the form's leaving rule for the widget directly instead of moving the focus away, so
    // the rule's result can be checked on the next line.
    void leave(QWidget* w) { m_form->applyLeavingRule(w); }
    // Finds a hover link of the dialog by object name and clicks it. A QVERIFY failure here
    // returns only from this helper, though the test is still marked as failed.
    void click(const char* link)
    {
        auto* l = m_dialog->findChild<ui::HoverLink*>(QString::fromLatin1(link));
        QVERIFY(l);
        l->click();
    }
    // Column values of all entries in key order.
    QStringList stored(const QString& column, const QString& table = QStringLiteral("haupt"))
    {
        // The column argument may be any SQL expression, such as a concatenation or typeof,
        // because it is aliased to v and read by that name. Rows come ordered by rowid.
        store::BorrowedQuery q(
            m_main->store().haupt(),
            {QStringLiteral("select %1 as v from %2 order by rowid").arg(column, table)});
        QStringList out;
        for (; !q->atEnd(); q->next())
            out << q->text(QStringLiteral("v"));
        return out;
    }

  private slots:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_env->clearSettings();
        // The fixed date is what a save writes as the entry date, read back as 11.12.2026 in
        // twoSavesInARow.
        m_env->context.today = [] { return QDate(2026, 12, 11); };
        m_env->makeCatalog();
        m_main = app::startMainWindow(m_env->context, {});
        m_main->show();
        m_dialog = test::addDialog(*m_main);
        // Shortens the notice shown after a save; the tests that save twice wait for the dialog to
        // become active again once the notice has gone.
        m_dialog->setNoticeDuration(1);
        m_form = m_dialog->form();
        // The add command is triggered through its action's object name, and it opens the dialog
        // fetched above.
        test::trigger(*m_main, QStringLiteral("Neuhinzufgen1"));
        QVERIFY(m_dialog->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(m_dialog)); // its keys need the active window
    }
    void cleanup()
    {
        // The main window goes first, before the environment whose context it was started with.
        m_main.reset();
        m_env.reset();
    }

    void twoSavesInARow()
    {
        QCOMPARE(m_form->cover()->text(), QStringLiteral("Cover hinzufügen - hier klicken"));
        QCOMPARE(m_form->number()->text(), QStringLiteral("1"));
        m_form->title()->setText(QStringLiteral("Matrix"));
        m_form->audioLanguage()->setEditText(QStringLiteral("Deutsch"));
        m_form->audioFormat()->setEditText(QStringLiteral("DTS"));
        m_form->channels()->setEditText(QStringLiteral("5.1"));
        // After the two links, the sprachen and untertitel tables each get one row for this entry,
        // the audio language field is empty again and the subtitle language is kept.
        click("XPHoverLabel4");
        m_form->subtitleLanguage()->setEditText(QStringLiteral("Englisch"));
        m_form->subtitleAttribute()->setEditText(
            QStringLiteral("director comments/normal size char"));
        click("XPHoverLabel5");
        QCOMPARE(m_form->audioLanguage()->currentText(), QString()); // emptied after adding
        QCOMPARE(m_form->subtitleLanguage()->currentText(), QStringLiteral("Englisch")); // kept
        // XPHoverLabel1 saves. The form is then cleared for the next entry, the number moves from
        // 1 to 2 and the focus returns to the title.
        click("XPHoverLabel1");
        QCOMPARE(m_form->title()->text(), QString());
        QCOMPARE(m_form->audioList()->topLevelItemCount(), 0);
        QCOMPARE(m_form->number()->text(), QStringLiteral("2"));
        QCOMPARE(m_dialog->focusWidget(), m_form->title());
        QCOMPARE(test::statusText(*m_main, test::StatusPanel::EntryCount),
                 QStringLiteral("Datenbank: 1 Filme vorhanden"));

        m_form->title()->setText(QStringLiteral("Alien"));
        QVERIFY(QTest::qWaitForWindowActive(m_dialog)); // the saved notice has gone
        QTest::keyClick(m_form->title(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(stored(QStringLiteral("titel")), QStringList{u"Matrix"_s}); // Shift held: nothing
        // Plain Ctrl+S saves from the title field without the focus leaving it.
        QTest::keyClick(m_form->title(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(stored(QStringLiteral("titel")), (QStringList{u"Matrix"_s, u"Alien"_s}));
        // Both nummer and visiblenr follow the number field: 1, then 2.
        QCOMPARE(stored(QStringLiteral("nummer")), (QStringList{u"1"_s, u"2"_s}));
        QCOMPARE(stored(QStringLiteral("visiblenr")), (QStringList{u"1"_s, u"2"_s}));
        // Fields never touched get defaults: the entry date from the fixed today, the medium type
        // DVD-9 and the price 0.
        QCOMPARE(stored(QStringLiteral("eingabedatum")).first(), QStringLiteral("11.12.2026"));
        QCOMPARE(stored(QStringLiteral("dvdtyp")).first(), QStringLiteral("DVD-9"));
        QCOMPARE(stored(QStringLiteral("preis")).first(), QStringLiteral("0"));
        // One audio row: the key 1 followed by language, format and channels, joined by SQLite's
        // || operator.
        QCOMPARE(stored(QStringLiteral("nummer || sprache || tonformat || kanaele"),
                        QStringLiteral("sprachen")),
                 QStringList{u"1DeutschDTS5.1"_s});
        // The attribute is cut to its first 25 characters, counting the blank: "director
        // comments/normal" is 24 characters plus one space.
        QCOMPARE(stored(QStringLiteral("attribute"), QStringLiteral("untertitel")),
                 QStringList{u"director comments/normal "_s});
        QVERIFY(
            stored(QStringLiteral("cover")).first().isEmpty()); // the request text is never stored

        // closing refills the main list in its own order
        m_dialog->close();
        // The model's query sorts by titel, so Alien comes first even though it was saved second.
        QCOMPARE(test::movieModel(*m_main)->rowCount(), 2);
        QCOMPARE(test::movieModel(*m_main)->query().lines(),
                 (QStringList{u"select *from haupt"_s, u"order by titel"_s}));
        QCOMPARE(test::movieModel(*m_main)->cell(0, 0), QStringLiteral("Alien"));
    }

    void duplicateTitleAsksOnce()
    {
        // The existing film is written straight into the database file after the dialog opened, so
        // the dialog's own key is still 1.
        test::TestEnvironment::addEntry(
            m_main->store().database().path(),
            {{u"nummer"_s, 7}, {u"visiblenr"_s, 7}, {u"titel"_s, u"Say \"Hi\" o'clock"_s}});
        // This title differs from the stored one only in case, so the duplicate check must compare
        // without regard to case, with the quotes and apostrophe in place.
        m_form->title()->setText(QStringLiteral("say \"hi\" O'CLOCK"));
        m_form->director()->setText(QStringLiteral("Jemand"));
        // Answer No: the question is shown once, nothing is saved and the form keeps its input.
        m_env->boxes.answers.enqueue(ui::MessageBoxes::No);
        click("XPHoverLabel1");
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].text, entry::AddDialog::DuplicateQuestion);
        QCOMPARE(m_form->director()->text(), QStringLiteral("Jemand")); // input kept
        QCOMPARE(stored(QStringLiteral("titel")).size(), 1);
        // Answer Yes: both titles are stored as typed.
        m_env->boxes.answers.enqueue(ui::MessageBoxes::Yes);
        click("XPHoverLabel1");
        QCOMPARE(stored(QStringLiteral("titel")),
                 (QStringList{u"Say \"Hi\" o'clock"_s, u"say \"hi\" O'CLOCK"_s}));
        // the key taken when the dialog opened lies below one added since: the next one above
        QCOMPARE(stored(QStringLiteral("nummer")).last(), QStringLiteral("8"));
    }

    void coverAndThumbnail()
    {
        QTemporaryDir dir;
        // The upper-case JPG extension is accepted as a picture.
        const QString picture = dir.filePath(QStringLiteral("cover.JPG"));
        QImage img(400, 600, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(picture, "JPG"));
        // chooseCover takes the next queued file answer instead of showing a file dialog.
        m_env->files.answers.enqueue(picture);
        m_dialog->chooseCover();
        QCOMPARE(m_form->cover()->text(), picture);
        // A remove-cover control appears once a cover is set.
        QVERIFY(m_form->removeCover()->isVisibleTo(m_dialog));
        m_form->title()->setText(QStringLiteral("Mit Cover"));
        click("XPHoverLabel1");
        // Only the path goes into cover; the picture itself is stored in cover_thumb as JPEG data.
        QCOMPARE(stored(QStringLiteral("cover")), QStringList{picture});
        {
            store::BorrowedQuery q(m_main->store().haupt(), {QStringLiteral("select *from haupt")});
            QImage thumb;
            QVERIFY(thumb.loadFromData(q->readPicture(QStringLiteral("cover_thumb")), "JPG"));
            // The 400 by 600 picture comes back as a 113 by 169 thumbnail.
            QCOMPARE(thumb.size(), QSize(113, 169));
        }
        // a cover file deleted before saving gives neither path nor thumbnail
        m_form->setCoverPath(picture);
        QFile::remove(picture);
        m_form->title()->setText(QStringLiteral("Ohne Cover"));
        click("XPHoverLabel1");
        QCOMPARE(stored(QStringLiteral("cover")).last(), QString());
        // typeof on the column gives null, so not even an empty blob is written.
        QCOMPARE(stored(QStringLiteral("typeof(cover_thumb)")).last(), QStringLiteral("null"));
        // other extensions are ignored
        m_dialog->takeDroppedFile(dir.filePath(QStringLiteral("notes.txt")));
        // The expected text is the one an emptied form shows after a save, which differs from the
        // text of a freshly opened dialog.
        QCOMPARE(m_form->cover()->text(), QStringLiteral("Cover durch Klicken hinzufügen"));
    }

    void fieldRulesOnSave()
    {
        m_form->title()->setText(QStringLiteral("Regeln"));
        // The letter is refused by the field's typing filter, which leaves 1999.
        type(m_form->date(), QStringLiteral("19a99"));
        QCOMPARE(m_form->date()->text(), QStringLiteral("1999"));
        // On leaving, the comma becomes a point and the euro sign does not survive, which leaves
        // 12.99.
        type(m_form->price(), QStringLiteral("12,99€"));
        leave(m_form->price());
        QCOMPARE(m_form->price()->text(), QStringLiteral("12.99"));
        // A 13-digit code that the leaving rule accepts is stored as its first twelve digits.
        m_form->ean()->setText(QStringLiteral("4006381333931"));
        leave(m_form->ean());
        // An unknown rating text and region 9 pass without any message, and both are stored as 0.
        m_form->rating()->setEditText(QStringLiteral("Prima"));
        leave(m_form->rating());
        m_form->region()->setEditText(QStringLiteral("9"));
        leave(m_form->region());
        QVERIFY(m_env->boxes.shown.isEmpty());
        click("XPHoverLabel1");
        QCOMPARE(stored(QStringLiteral("ean")), QStringList{u"400638133393"_s});
        QCOMPARE(stored(QStringLiteral("preis")), QStringList{u"12.99"_s});
        QCOMPARE(stored(QStringLiteral("wertung")), QStringList{u"0"_s});
        QCOMPARE(stored(QStringLiteral("region")), QStringList{u"0"_s});
        QCOMPARE(stored(QStringLiteral("datum")), QStringList{u"1999"_s});

        // Changing only the last digit makes the code fail the leaving rule with the invalid-code
        // message.
        m_form->ean()->setText(QStringLiteral("4006381333932"));
        leave(m_form->ean());
        QCOMPARE(m_env->boxes.shown.last().text,
                 QStringLiteral("Der eingegebene EAN-Code ist ungültig. Bitte geben Sie einen "
                                "gültigen 13-stelligen Code ein."));
        QCOMPARE(m_form->ean()->text(), QStringLiteral("4006381333932")); // the add dialog keeps it
    }

    void closing()
    {
        m_form->director()->setText(QStringLiteral("nur Regie"));
        m_dialog->close();
        QVERIFY(!m_dialog->isVisible()); // no title: no warning
        QVERIFY(m_env->boxes.shown.isEmpty());

        test::trigger(*m_main, QStringLiteral("Neuhinzufgen1"));
        m_form->title()->setText(QStringLiteral("Ungespeichert"));
        // With a title typed, Cancel on the close warning keeps the dialog open and the input in
        // place.
        m_env->boxes.answers.enqueue(ui::MessageBoxes::Cancel);
        m_dialog->close();
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(m_env->boxes.shown.last().text, entry::AddDialog::CloseWarning);
        QCOMPARE(m_form->title()->text(), QStringLiteral("Ungespeichert"));
        // The dialog is moved before the accepted close, so form2x can be compared with a position
        // that the close must store.
        m_dialog->move(120, 80);
        m_dialog->close(); // OK
        QVERIFY(!m_dialog->isVisible());
        // The prg table holds the dialog's saved place; form2x must equal the x the dialog had
        // when it closed.
        store::BorrowedQuery q(m_main->store().prg(), {QStringLiteral("select *from prg")});
        QCOMPARE(q->integer(QStringLiteral("form2x")), qint64(m_dialog->x()));
    }

    // The add command while the dialog is open brings it forward and keeps what was typed.
    void secondAddCommandKeepsTheInput()
    {
        QCOMPARE(m_dialog->windowType(),
                 Qt::Dialog); // window managers keep it above the main window
        QVERIFY(m_dialog->windowHandle());
        // The transient parent ties the dialog's native window to the main window's.
        QCOMPARE(m_dialog->windowHandle()->transientParent(), m_main->windowHandle());
        m_form->title()->setText(QStringLiteral("Halb getippt"));
        m_form->director()->setText(QStringLiteral("Jemand"));
        m_main->activateWindow();
        // Ctrl+N on the movie list is the add command; it must neither reset the form nor ask
        // anything.
        QTest::keyClick(test::movieList(*m_main), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(m_form->title()->text(), QStringLiteral("Halb getippt"));
        QCOMPARE(m_form->director()->text(), QStringLiteral("Jemand"));
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    // The typing filters take typed characters only: Tab and Delete still work in the fields.
    void filteredFieldsLetTabAndDeleteThrough_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("Edit6") << "Edit6";
        QTest::newRow("datum") << "datum";
        QTest::newRow("preis") << "preis";
    }
    void filteredFieldsLetTabAndDeleteThrough()
    {
        QFETCH(QString, field);
        auto* edit = m_dialog->findChild<QLineEdit*>(field);
        QVERIFY(edit);
        QVERIFY(QTest::qWaitForWindowActive(m_dialog));
        edit->setFocus();
        // setText goes past the typing filter, so the field holds 12 before any key is sent.
        edit->setText(QStringLiteral("12"));
        edit->setCursorPosition(0);
        // Delete at position 0 removes the 1.
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(edit->text(), QStringLiteral("2"));
        QTest::keyClick(edit, Qt::Key_X); // typed letters are still refused
        QCOMPARE(edit->text(), QStringLiteral("2"));
        // Tab must move the focus on rather than be swallowed by the filter.
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(!edit->hasFocus());
    }

    // A field that cannot be stored as it stands stops the save with a message naming it,
    // and takes the focus, on whichever page it is.
    void unstorableFieldStopsTheSave_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The number message names the largest value a 32-bit signed int can hold.
        const QString number =
            QStringLiteral("Die angegebene Nummer ist ungültig. Bitte geben "
                           "Sie im Feld \"Nummer\" eine ganze Zahl bis 2147483647 ein.");
        // what an input method or a paste could leave behind
        QTest::newRow("number with letters") << "Edit6"
                                             << "12a" << number;
        // Eleven nines exceed that limit even though every character is a digit.
        QTest::newRow("number too large") << "Edit6"
                                          << "99999999999" << number;
        // A text with two commas fits neither of the two formats the message names.
        QTest::newRow("price no price")
            << "preis"
            << "1,2,3"
            << QStringLiteral("Ein ungültiges Währungsformat wurde angegeben. Das korrekte "
                              "Format ist \"1000,00\" oder \"1000.00\"");
    }
    void unstorableFieldStopsTheSave()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        m_form->title()->setText(QStringLiteral("Nicht speicherbar"));
        // setText puts in text that the typing filter would refuse, as the data rows intend.
        auto* edit = test::child<QLineEdit>(*m_dialog, field);
        edit->setText(text);
        // The save starts from the title field, so the focus checks below show that it moved to
        // the faulty field.
        m_form->title()->setFocus();
        QTest::keyClick(m_form->title(), Qt::Key_S, Qt::ControlModifier);
        // Exactly one error box, nothing stored, and both the title and the faulty text left as
        // they were.
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Error);
        QCOMPARE(m_env->boxes.shown[0].text, message);
        QVERIFY(edit->isVisible());
        QVERIFY(edit->hasFocus());
        QCOMPARE(stored(QStringLiteral("titel")), QStringList());
        QCOMPARE(m_form->title()->text(), QStringLiteral("Nicht speicherbar"));
        QCOMPARE(edit->text(), text);
    }

    // An empty number is no mistake: the save takes the next free one.
    void emptyNumberTakesTheNextFree()
    {
        m_form->title()->setText(QStringLiteral("Ohne Nummer"));
        // The cleared number is filled from the catalog when saving; on an empty catalog that is
        // 1.
        m_form->number()->clear();
        click("XPHoverLabel1");
        QVERIFY(m_env->boxes.shown.isEmpty());
        QCOMPARE(stored(QStringLiteral("visiblenr")), QStringList{u"1"_s});
    }

    void lookupNeedsATitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << entry::EntryDialog::NoTitleText;
        QTest::newRow("two characters") << "ab" << entry::EntryDialog::ShortTitleText;
        // The title is trimmed before its length is checked, so two letters between blanks still
        // count as two.
        QTest::newRow("blanks do not count") << " ab " << entry::EntryDialog::ShortTitleText;
    }
    void lookupNeedsATitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, message);
        m_form->title()->setText(title);
        // Ctrl+M starts the lookup, which first checks the title and reports any problem in a
        // message box.
        QTest::keyClick(m_form->title(), Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].text, message);
    }

    void trackLists()
    {
        // XPHoverLabel4 with empty audio fields adds nothing and reports the track as incomplete.
        click("XPHoverLabel4");
        QVERIFY(!m_env->boxes.shown.isEmpty());
        QCOMPARE(m_env->boxes.shown.last().text, entry::EntryDialog::AudioIncompleteText);
        // Three tracks are set directly; two share language and format and differ only in
        // channels.
        m_form->setAudioTracks({{u"Deutsch"_s, u"Dolby AC-3"_s, u"5.1"_s},
                                {u"Englisch"_s, u"DTS"_s, u"5.1"_s},
                                {u"Deutsch"_s, u"Dolby AC-3"_s, u"2.0"_s}});
        // After XPHoverLabel10 two rows remain with the first one current, and the tooltip shows
        // the language with the format in parentheses.
        click("XPHoverLabel10");
        QCOMPARE(m_form->audioList()->topLevelItemCount(), 2);
        QCOMPARE(m_form->audioList()->currentItem(), m_form->audioList()->topLevelItem(0));
        QCOMPARE(m_form->audioList()->topLevelItem(0)->toolTip(0),
                 QStringLiteral("Deutsch(Dolby AC-3)"));
        QCOMPARE(m_form->audioList()->topLevelItem(1)->background(0).color(), QColor(Qt::white));
        // the wheel moves the selection
        QWheelEvent down(QPointF(5, 5), QPointF(5, 5), {}, QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        // An angle delta of -120 is one wheel notch downwards, which moves the current row down by
        // one.
        QApplication::sendEvent(m_form->audioList()->viewport(), &down);
        QCOMPARE(m_form->audioList()->currentItem(), m_form->audioList()->topLevelItem(1));
        QApplication::sendEvent(m_form->audioList()->viewport(), &down);
        QCOMPARE(m_form->audioList()->currentItem(),
                 m_form->audioList()->topLevelItem(1)); // not past the last
        // XPHoverLabel6 removes a row, leaving one.
        click("XPHoverLabel6");
        QCOMPARE(m_form->audioList()->topLevelItemCount(), 1);
    }

    // The open add dialog took its key and number from the catalog it was opened on; after a
    // switch to another catalog through the menu its saves must land on free keys there and
    // leave every film of that catalog as it was.
    void catalogSwitchGivesTheOpenDialogFreshKeys()
    {
        // A second catalog in a temporary folder, filled with 30 films keyed 1 to 30, each with
        // two audio rows and one subtitle row.
        QTemporaryDir folder;
        const QString other = m_env->makeCatalog(QStringLiteral("andere.mdb"), folder.path());
        for (int n = 1; n <= 30; ++n)
            test::TestEnvironment::addEntry(
                other,
                {{u"nummer"_s, n},
                 {u"visiblenr"_s, n},
                 {u"titel"_s, QStringLiteral("Film %1").arg(n)}},
                {{u"Deutsch"_s, u"DTS"_s, u"5.1"_s}, {u"Englisch"_s, u"Dolby AC-3"_s, u"2.0"_s}},
                {{u"Deutsch"_s, u"forced caption"_s}});
        // On the empty starting catalog, the dialog's next key is 1.
        QCOMPARE(m_dialog->nextKey(), 1);
        QCOMPARE(m_form->number()->text(), QStringLiteral("1"));
        type(m_form->title(), QStringLiteral("Neuer Film"));
        m_form->audioLanguage()->setEditText(QStringLiteral("Deutsch"));
        m_form->audioFormat()->setEditText(QStringLiteral("DTS"));
        m_form->channels()->setEditText(QStringLiteral("5.1"));
        // The audio track is added before the switch and must end up with the first new film.
        click("XPHoverLabel4");

        // The switch action takes the queued file answer as the catalog to open.
        m_env->files.answers.enqueue(other);
        auto* switchAction = test::child<QAction>(*m_main, QStringLiteral("Datenbankwechseln1"));
        QCOMPARE(switchAction->text(), QStringLiteral("Datenbank wechseln"));
        switchAction->trigger();
        QCOMPARE(m_main->store().database().path(), other);
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(m_form->title()->text(), QStringLiteral("Neuer Film")); // the input stays
        // After the switch, the number field shows 31, one past the highest key in the new
        // catalog.
        QCOMPARE(m_form->number()->text(), QStringLiteral("31"));

        // Both saves land on the new catalog; the second waits until the dialog is active again
        // after the first save's notice.
        click("XPHoverLabel1");
        QVERIFY(QTest::qWaitForWindowActive(m_dialog));
        type(m_form->title(), QStringLiteral("Zweiter neuer Film"));
        click("XPHoverLabel1");

        QStringList keys = stored(QStringLiteral("nummer"));
        // 30 old films plus two new ones, with the new keys 31 and 32 after the old rows.
        QCOMPARE(keys.size(), 32);
        QCOMPARE(keys.mid(30), (QStringList{u"31"_s, u"32"_s}));
        QCOMPARE(stored(QStringLiteral("visiblenr")).mid(30), (QStringList{u"31"_s, u"32"_s}));
        QCOMPARE(stored(QStringLiteral("titel")).mid(30),
                 (QStringList{u"Neuer Film"_s, u"Zweiter neuer Film"_s}));
        // every film of the catalog keeps its own audio and subtitle rows
        const QStringList audio = stored(QStringLiteral("nummer"), QStringLiteral("sprachen"));
        const QStringList subtitles =
            stored(QStringLiteral("nummer"), QStringLiteral("untertitel"));
        // An old key with the wrong count of audio or subtitle rows would show that a save wrote
        // onto an existing film.
        for (int n = 1; n <= 30; ++n) {
            QCOMPARE(audio.count(QString::number(n)), 2);
            QCOMPARE(subtitles.count(QString::number(n)), 1);
        }
        // The new film 31 carries exactly the one audio track added before the switch.
        QCOMPARE(audio.count(QStringLiteral("31")), 1);
        // Film 13 is still at position 12 with its title unchanged.
        QCOMPARE(stored(QStringLiteral("titel")).mid(12, 1), QStringList{u"Film 13"_s});
    }

    // Ending the program with input in the add dialog asks first; "Abbrechen" keeps the program
    // running with the dialog as it was, "OK" ends it without asking again.
    void programExitAsksForTheInput_data()
    {
        QTest::addColumn<bool>("byMenu"); // "Programm beenden", else the window's close box
        QTest::newRow("Programm beenden") << true;
        QTest::newRow("close box") << false;
    }
    void programExitAsksForTheInput()
    {
        QFETCH(bool, byMenu);
        type(m_form->title(), QStringLiteral("Nicht verlieren"));
        m_form->director()->setText(QStringLiteral("Jemand"));
        // Ends the program in whichever of the two ways the data row chooses.
        const auto endProgram = [&] {
            if (byMenu)
                test::child<QAction>(*m_main, QStringLiteral("Programmbeenden1"))->trigger();
            else
                m_main->windowHandle()->close(); // what the window manager's close box sends
        };
        // Cancel: one warning, and the main window, the dialog, the input and the database
        // connection all stay.
        m_env->boxes.answers.enqueue(ui::MessageBoxes::Cancel);
        endProgram();
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Warning);
        QCOMPARE(m_env->boxes.shown[0].text,
                 QStringLiteral("Sie haben Ihre Eingaben noch nicht gespeichert. Mit dem "
                                "Schließen des Fensters gehen diese Informationen "
                                "unwiderbringlich verloren."));
        QVERIFY(m_main->isVisible());
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(m_form->title()->text(), QStringLiteral("Nicht verlieren"));
        QCOMPARE(m_form->director()->text(), QStringLiteral("Jemand"));
        QVERIFY(m_main->store().database().isConnected());

        // OK ends the program: both windows close after this single further question.
        m_env->boxes.answers.enqueue(ui::MessageBoxes::Ok);
        endProgram();
        QCOMPARE(m_env->boxes.shown.size(), 2); // asked once more, not twice
        QVERIFY(!m_main->isVisible());
        QVERIFY(!m_dialog->isVisible());
    }

    // A text its leaving rule refuses is not saved by Ctrl+S: the message, and the input stays.
    void refusedEanStopsTheSave()
    {
        type(m_form->title(), QStringLiteral("Mit falschem Code"));
        m_form->ean()->setFocus();
        // 123 is typed into the EAN field, which still has the focus when Ctrl+S arrives, so the
        // save itself must apply the leaving rule.
        QTest::keyClicks(m_form->ean(), QStringLiteral("123"));
        QTest::keyClick(m_form->ean(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].text,
                 QStringLiteral("Der eingegebene EAN-Code ist ungültig. Bitte geben Sie einen "
                                "gültigen 13-stelligen Code ein."));
        QCOMPARE(stored(QStringLiteral("titel")), QStringList());
        QCOMPARE(m_form->title()->text(), QStringLiteral("Mit falschem Code"));
        QCOMPARE(m_form->ean()->text(), QStringLiteral("123"));
    }

    // A minimised dialog comes back before the question, so the user sees what he would give
    // up; "OK" stores its place as a close of the dialog does.
    void programExitShowsTheMinimisedDialog()
    {
        type(m_form->title(), QStringLiteral("Nicht verlieren"));
        m_dialog->move(140, 90);
        // The position is read back after the move and compared later with what prg holds.
        const QPoint place = m_dialog->pos();
        m_dialog->showMinimized();
        QTRY_VERIFY(m_dialog->isMinimized());
        bool shownWhenAsked = false;
        // onShow runs when the box appears and records whether the dialog had already been
        // restored at that moment.
        m_env->boxes.onShow = [&] { shownWhenAsked = !m_dialog->isMinimized(); };
        m_env->boxes.answers.enqueue(ui::MessageBoxes::Ok);
        // Closing the main window is the exit path here; the queued OK accepts losing the input.
        m_main->close();
        QVERIFY(shownWhenAsked);
        QVERIFY(!m_main->isVisible());
        QCOMPARE(m_env->boxes.shown.size(), 1);
        // A separate store, opened on the database path from the settings, reads what the exit
        // wrote to prg.
        store::CatalogStore check;
        check.database().setPath(m_env->settings().text(korvel::Settings::Database));
        check.database().connect();
        store::BorrowedQuery q(check.prg(), {QStringLiteral("select *from prg")});
        QCOMPARE(QPoint(int(q->integer(QStringLiteral("form2x"))),
                        int(q->integer(QStringLiteral("form2y")))),
                 place);
    }

    // The comment editor opens on what was typed into the comment field.
    void commentEditorStartsFromTheTypedComment()
    {
        type(m_form->title(), QStringLiteral("Mit Kommentar"));
        m_form->comment()->setFocus();
        // keyClicks makes the comment typed input rather than text set by code.
        QTest::keyClicks(m_form->comment(), QStringLiteral("Geschenk von Eva"));
        QString shown;
        // The zero timer fires only when an event loop turns, here while the click is opening the
        // editor, so it can read the editor and close it before the click returns.
        QTimer::singleShot(0, this, [&] {
            auto* editor = m_dialog->findChild<QDialog*>(QStringLiteral("TForm21"));
            QVERIFY(editor && editor->isVisible());
            shown = test::child<QPlainTextEdit>(*editor, QStringLiteral("kommentarmemo"))
                        ->toPlainText();
            editor->close(); // nothing typed: no question
        });
        QTest::mouseClick(m_form->commentButton(), Qt::LeftButton);
        QCOMPARE(shown, QStringLiteral("Geschenk von Eva"));
        QCOMPARE(m_form->comment()->text(), QStringLiteral("Geschenk von Eva"));
        click("XPHoverLabel1");
        QCOMPARE(stored(QStringLiteral("kommentar")), QStringList{u"Geschenk von Eva"_s});
        // the next entry starts without it
        QCOMPARE(m_form->comment()->text(), QString());
        // The same check after the save: the editor now opens empty.
        QTimer::singleShot(0, this, [&] {
            auto* editor = m_dialog->findChild<QDialog*>(QStringLiteral("TForm21"));
            QVERIFY(editor);
            shown = test::child<QPlainTextEdit>(*editor, QStringLiteral("kommentarmemo"))
                        ->toPlainText();
            editor->close();
        });
        QTest::mouseClick(m_form->commentButton(), Qt::LeftButton);
        QCOMPARE(shown, QString());
    }

    // Restoring the minimised dialog is no new opening: the typed number, the mastering
    // choice and the place stay.
    void restoringKeepsTheInput()
    {
        // selectAll makes the typed 77 replace the number instead of being added to it.
        m_form->number()->setFocus();
        m_form->number()->selectAll();
        QTest::keyClicks(m_form->number(), QStringLiteral("77"));
        m_form->mastering()->setCurrentIndex(2);
        m_dialog->move(333, 222);
        const QPoint place = m_dialog->pos();
        m_dialog->showMinimized();
        QTRY_VERIFY(m_dialog->isMinimized());
        // showNormal restores the minimised dialog; the checks below confirm that the form was not
        // filled afresh.
        m_dialog->showNormal();
        QTRY_VERIFY(!m_dialog->isMinimized());
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(m_form->number()->text(), QStringLiteral("77"));
        QCOMPARE(m_form->mastering()->currentIndex(), 2);
        QCOMPARE(m_dialog->pos(), place);
    }

    // A save that fails part-way leaves nothing of the entry in the catalog.
    void longCoverPathKeepsTheDialogWidth()
    {
        QTemporaryDir dir;
        // A deep folder and a long file name give a path far wider than the cover label's usual
        // text.
        const QString folder =
            dir.filePath(QStringLiteral("Cover-Sammlung/Scans_in_hoher_Aufloesung/Vorderseiten"));
        QVERIFY(QDir().mkpath(folder));
        const QString picture = QDir(folder).filePath(
            QStringLiteral("Die_Reise_zum_Leuchtturm_Sonderausgabe_Vorderseite_gross.jpg"));
        QImage img(40, 60, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(picture, "JPG"));
        // The width before the choice is the one the dialog must keep.
        const int width = m_dialog->width();
        m_env->files.answers.enqueue(picture);
        // A click on the cover label asks for a file through the scripted file answers.
        QTest::mouseClick(m_form->cover(), Qt::LeftButton);
        QCOMPARE(m_form->cover()->text(), picture);
        QTest::qWait(50); // the layout takes the new text
        QCOMPARE(m_dialog->width(), width);
        // the path is shown inside the dialog, not cut off at its edge
        const QRect cover(m_form->cover()->mapTo(m_dialog, QPoint(0, 0)), m_form->cover()->size());
        QVERIFY(m_dialog->rect().contains(cover));
    }

    void failedSaveLeavesNoTrace()
    {
        // Dropping the untertitel table makes the subtitle part of the save fail.
        m_main->store().database().execute(QStringLiteral("drop table untertitel"));
        m_form->title()->setText(QStringLiteral("Halb"));
        m_form->setAudioTracks({{u"Deutsch"_s, u"DTS"_s, u"5.1"_s}});
        m_form->setSubtitleTracks({{u"Deutsch"_s, u"forced caption"_s}});
        // The error box is the only message, and no haupt or sprachen row remains, so nothing that
        // the save wrote stays.
        click("XPHoverLabel1");
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Error);
        QCOMPARE(stored(QStringLiteral("titel")), QStringList());
        QCOMPARE(stored(QStringLiteral("sprache"), QStringLiteral("sprachen")), QStringList());
        QCOMPARE(m_form->title()->text(), QStringLiteral("Halb")); // the input is still there
        // storedNumbers must be empty as well.
        QCOMPARE(test::storedNumbers(m_main->store()), QList<int>());
    }
};

// QTEST_MAIN creates the application object that the windows need.
QTEST_MAIN(TestAddDialog)
#include "tst_adddialog.moc"
