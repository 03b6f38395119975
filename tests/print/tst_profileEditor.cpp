// The print profile editor driven as a user does: fields added, changed, removed and moved,
// profiles saved and opened again, and the preview.
#include "print/ProfileEditor.h"

#include "PageLog.h"
#include "print/PrintPreviewWindow.h"

#include "common/Cp1252.h"
#include "support/ScriptedDialogs.h"
#include "support/TempCatalog.h"
#include "ui/ProgressWindow.h"
#include "ui/TaskPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace korvel;
using namespace Qt::StringLiterals;
using print::ProfileEditor;
using Kind = ui::MessageBoxes::Kind;
using Button = ui::MessageBoxes::Button;

namespace {

QByteArray bytesOf(const QString& path)
{
    // Returns the raw bytes of a saved profile for byte-for-byte comparisons, or an empty array
    // when the file cannot be opened.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

// Drives a real ProfileEditor through clicks and keys. Message boxes, file choosers and font and
// colour dialogs are answered by the test environment from queues that must be filled before the
// click: boxes.answers, files.answers, dialogs.fonts and dialogs.colours. The environment also
// records what was shown or offered, in boxes.shown, files.titles, dialogs.fontsOffered and
// dialogs.coloursOffered. An empty font queue acts as a cancelled dialog, as fontsAndCaptionChoice
// relies on.
class TestProfileEditor : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestEnvironment> m_env;
    // Holds the catalog whose store the editor is built with; preview inserts its entries here.
    std::unique_ptr<testsupport::TempCatalog> m_catalog;
    // Created by open(). Calling open() again replaces and destroys the previous editor, which
    // saveAndOpenAgain uses for a fresh start.
    std::unique_ptr<ProfileEditor> m_editor;

    // Returns the Druckprofile directory in the environment's program folder; init() creates it,
    // and the save and open tests put their files there.
    QString profiles() const { return QDir(m_env->programDir()).filePath(u"Druckprofile"_s); }

    ProfileEditor& open()
    {
        // {1, 2} are the catalog entry ids the preview lays out: it shows entries 1 and 2 and
        // leaves entry 3 out.
        m_editor = std::make_unique<ProfileEditor>(m_env->context, m_catalog->store(),
                                                   QList<qint64>{1, 2});
        m_editor->show();
        m_editor->activateWindow();
        // Several tests depend on focus moving between controls, so the window must be active
        // before any input. qFatal stops the whole run, since no test could pass without it.
        if (!QTest::qWaitForWindowActive(m_editor.get()))
            qFatal("the editor does not become active");
        return *m_editor;
    }
    // Every control is reached by its object name through test::child.
    template <typename T> T* get(const QString& name) { return test::child<T>(*m_editor, name); }
    // The field list has one row per field, in the column order startsANewProfile checks.
    QTreeWidget* list() { return get<QTreeWidget>(u"ListView1"_s); }
    void clickLink(const QString& name)
    {
        auto* link = get<ui::HoverLink>(name);
        // The tests below use these links: XPHoverLabel1 previews, 2 adds or changes a field, 3
        // closes, 5 removes, 8 opens and 9 saves.
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    }
    void clickControl(const QString& name)
    {
        auto* w = get<QWidget>(name);
        // Used for the font labels and the colour swatches, which open their dialog when clicked.
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // Picks the caption from the combo box's list.
    void chooseCaption(const QString& caption)
    {
        QComboBox* box = get<QComboBox>(u"ComboBox1"_s);
        const int index = box->findText(caption);
        // The failure message names the caption that was not found.
        QVERIFY2(index >= 0, qPrintable(caption));
        box->setCurrentIndex(index);
    }
    void typeInto(const QString& name, const QString& text)
    {
        auto* edit = get<QLineEdit>(name);
        edit->setFocus();
        // Select All and then Backspace clear the edit through key events, so the editor's key
        // filters see the input as typed. Empty text leaves the edit empty, which missingInput
        // relies on.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // Adds (or changes) a field as the user would: caption, width, lines, then the link.
    void put(const QString& caption, const QString& width, const QString& lines = u"1"_s)
    {
        // Adds or changes a field as the user would: chooses the caption, types the width and line
        // count, then clicks the link. The link reads "Hinzufügen" for a caption not yet in the
        // list and "Ändern" for one that is, so the same steps cover adding and changing.
        chooseCaption(caption);
        typeInto(u"Edit1"_s, width);
        typeInto(u"Edit2"_s, lines);
        clickLink(u"XPHoverLabel2"_s);
    }
    QStringList column(int c)
    {
        QStringList out;
        // Collects the text of column c for every row, top to bottom.
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out << list()->topLevelItem(i)->text(c);
        return out;
    }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTreeWidget* l = list();
        // Clicks the row's centre in the viewport; with Ctrl the row joins the selection instead
        // of replacing it.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, modifiers,
                          l->visualItemRect(l->topLevelItem(row)).center());
    }
    QStringList boxTexts() const
    {
        QStringList out;
        // Collects the texts of all message boxes shown so far, in the order they appeared.
        for (const auto& b : m_env->boxes.shown)
            out << b.text;
        return out;
    }
    // Drops the list's selected rows at the row (below the last row when -1), as a drag ends.
    bool drop(int onRow)
    {
        QTreeWidget* l = list();
        // Drops the selected rows at a row, or below the last row for -1, as a drag ends. The
        // events only borrow the mime data, so it is owned here and freed when drop returns.
        std::unique_ptr<QMimeData> mime(
            l->model()->mimeData(l->selectionModel()->selectedIndexes()));
        // For -1 the point lies 2 pixels above the viewport's bottom, which is below the last row
        // as long as the rows do not fill the viewport.
        const QPoint at = onRow < 0 ? QPoint(10, l->viewport()->height() - 2)
                                    : l->visualItemRect(l->topLevelItem(onRow)).center();
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(l->viewport(), &enter);
        // If the list refuses the enter event, it would not take the drag at all, so no move or
        // drop event is sent.
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(l->viewport(), &move);
        QDropEvent dropped(at, actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(l->viewport(), &dropped);
        // Returns whether the list accepted the drop.
        return dropped.isAccepted();
    }

  private slots:
    void init()
    {
        // Runs before each test function and data row, so every test gets its own environment and
        // catalog.
        m_env = std::make_unique<test::TestEnvironment>();
        m_catalog = std::make_unique<testsupport::TempCatalog>();
        // The profiles folder must exist before any save or open test writes into it.
        QVERIFY(QDir().mkpath(profiles()));
    }
    void cleanup()
    {
        // The editor goes first because it was built from the environment's context and the
        // catalog's store.
        m_editor.reset();
        m_catalog.reset();
        m_env.reset();
    }

    // A new profile, and the inputs every showing starts with.
    void startsANewProfile()
    {
        // A new editor starts with an empty field list, a fixed window size of 816 by 384, and
        // input defaults: width 20, one line and Arial 8 standard.
        open();
        QCOMPARE(m_editor->windowTitle(), u"Drucken - Profileditor"_s);
        QCOMPARE(m_editor->size(), QSize(816, 384));
        QCOMPARE(list()->topLevelItemCount(), 0);
        QStringList headers;
        for (int c = 0; c < list()->columnCount(); ++c)
            headers << list()->headerItem()->text(c);
        QCOMPARE(headers, (QStringList{u"Feld"_s, u"Größe"_s, u"Schrift-Style"_s, u"Zeilen"_s,
                                       u"Schriftfarbe"_s, u"Hintergrundfarbe"_s}));
        QComboBox* box = get<QComboBox>(u"ComboBox1"_s);
        // The combo box offers 27 captions, with "Bildformat" first and "Wertung" last.
        QCOMPARE(box->count(), 27);
        QCOMPARE(box->currentText(), u"Bildformat"_s);
        QCOMPARE(box->itemText(26), u"Wertung"_s);
        QCOMPARE(get<QLineEdit>(u"Edit1"_s)->text(), u"20"_s);
        QCOMPARE(get<QLineEdit>(u"Edit2"_s)->text(), u"1"_s);
        QCOMPARE(get<QLabel>(u"Label1"_s)->text(), u"Arial"_s);
        QCOMPARE(get<QLabel>(u"Label2"_s)->text(), u"Größe 8px, Standard"_s);
        QVERIFY(get<QRadioButton>(u"RadioItem1"_s)->isChecked()); // Landscape
        QVERIFY(!get<QCheckBox>(u"CheckBox1"_s)->isChecked());
        // The mark colour swatch Shape4 stays disabled until lent marking is checked, as
        // saveAndOpenAgain shows.
        QVERIFY(!get<QWidget>(u"Shape4"_s)->isEnabled());
        QCOMPARE(get<QPlainTextEdit>(u"Memo1"_s)->toPlainText(), u"Kurze Beschreibung"_s);
        QVERIFY(get<QLineEdit>(u"Edit3"_s)->text().isEmpty());
        QCOMPARE(get<ui::HoverLink>(u"XPHoverLabel2"_s)->text(), u"Hinzufügen"_s);
        QVERIFY(get<QWidget>(u"RadioGroup2"_s)->isHidden());
        QVERIFY(!get<QWidget>(u"RadioGroup2"_s)->isEnabled());
    }

    // The first field is taken at any width; later ones only within what is left.
    void firstFieldAtAnyWidth()
    {
        open();
        // A width of 250 is more than the whole page, yet the first field is added without a
        // message.
        put(u"Titel"_s, u"250"_s, u"2"_s);
        QCOMPARE(column(0), QStringList{u"Titel"_s});
        QCOMPARE(column(1), QStringList{u"250"_s});
        // A new field takes the inputs' font, Arial 8 standard, with font colour 0 and a white
        // background.
        QCOMPARE(column(2), QStringList{u"Arial;8;S"_s});
        QCOMPARE(column(3), QStringList{u"2"_s});
        QCOMPARE(column(4), QStringList{u"0"_s});
        QCOMPARE(column(5), QStringList{u"16777215"_s});
        QVERIFY(m_env->boxes.shown.isEmpty());
        // The caption is now listed, so the link offers Ändern.
        QCOMPARE(get<ui::HoverLink>(u"XPHoverLabel2"_s)->text(), u"Ändern"_s);
    }

    void offerOfTheFreeWidth_data()
    {
        // With Ja the offered 20 is taken; with Nein nothing is added.
        QTest::addColumn<int>("answer");
        QTest::newRow("Ja takes 20") << int(ui::MessageBoxes::Yes);
        QTest::newRow("Nein adds nothing") << int(ui::MessageBoxes::No);
    }
    // "Titel" at 30 % with 80 % used offers the 20 % left.
    void offerOfTheFreeWidth()
    {
        QFETCH(int, answer);
        open();
        put(u"Genre"_s, u"50"_s);
        put(u"Nummer"_s, u"30"_s);
        QVERIFY(m_env->boxes.shown.isEmpty());
        // The answer is queued before the click, because the confirmation box takes its answer
        // from the queue as it appears.
        m_env->boxes.answers.enqueue(Button(answer));
        get<QComboBox>(u"ComboBox1"_s)->setFocus();
        // Genre 50 plus Nummer 30 uses 80, so 30 for Titel is 10 too many and the remaining 20 is
        // offered.
        put(u"Titel"_s, u"30"_s);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Confirmation);
        QCOMPARE(m_env->boxes.shown[0].text,
                 u"Die maximale noch mögliche Breite für dieses Feld beträgt 20% der "
                 "Gesamtbreite. Möchten Sie diesen Wert verwenden?"_s);
        if (answer == ui::MessageBoxes::Yes) {
            QCOMPARE(column(0), (QStringList{u"Genre"_s, u"Nummer"_s, u"Titel"_s}));
            QCOMPARE(column(1), (QStringList{u"50"_s, u"30"_s, u"20"_s}));
            // An accepted offer also replaces the width input.
            QCOMPARE(get<QLineEdit>(u"Edit1"_s)->text(), u"20"_s);
        } else {
            QCOMPARE(column(0), (QStringList{u"Genre"_s, u"Nummer"_s}));
            // After Nein the width edit gets focus so a new value can be typed.
            QVERIFY(get<QLineEdit>(u"Edit1"_s)->hasFocus());
        }
    }

    // With the page full no field is added, but a listed one changes within its share.
    void fullPage()
    {
        open();
        put(u"Genre"_s, u"60"_s);
        put(u"Titel"_s, u"40"_s);
        // Genre 60 plus Titel 40 fills the page, so Nummer gets an information box instead of an
        // offer.
        put(u"Nummer"_s, u"5"_s);
        QCOMPARE(boxTexts(), QStringList{u"Es können keine weiteren Felder definiert werden, da "
                                         "die maximale Seitenbreite bereits ausgeschöpft ist."_s});
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Information);
        QCOMPARE(column(0), (QStringList{u"Genre"_s, u"Titel"_s}));

        m_env->boxes.shown.clear();
        // Choosing a listed caption loads its width and switches the link to Ändern.
        chooseCaption(u"Genre"_s);
        QCOMPARE(get<ui::HoverLink>(u"XPHoverLabel2"_s)->text(), u"Ändern"_s);
        QCOMPARE(get<QLineEdit>(u"Edit1"_s)->text(), u"60"_s);
        // Shrinking a listed field needs no question.
        typeInto(u"Edit1"_s, u"45"_s);
        clickLink(u"XPHoverLabel2"_s);
        QVERIFY(m_env->boxes.shown.isEmpty());
        QCOMPARE(column(1), (QStringList{u"45"_s, u"40"_s}));
        // Now 15 are free: Genre may grow to 60 again, not beyond.
        m_env->boxes.answers.enqueue(ui::MessageBoxes::No);
        // The free 15 plus Genre's own 45 gives 60, so 61 is offered down to 60. The queued Nein
        // keeps the 45.
        typeInto(u"Edit1"_s, u"61"_s);
        clickLink(u"XPHoverLabel2"_s);
        QCOMPARE(boxTexts(), QStringList{u"Die maximale noch mögliche Breite für dieses Feld "
                                         "beträgt 60% der Gesamtbreite. Möchten Sie diesen Wert "
                                         "verwenden?"_s});
        QCOMPARE(column(1), (QStringList{u"45"_s, u"40"_s}));
    }

    void missingInput_data()
    {
        // An empty width or line count is named in the message, and that edit gets focus. A
        // caption typed into the combo box that is not in its list is refused, and its row has no
        // focus to check.
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no width")
            << QString() << u"1"_s << u"Titel"_s
            << u"Bitte füllen Sie das Feld '% Seitenbreite' vollständig aus."_s << u"Edit1"_s;
        QTest::newRow("no lines") << u"20"_s << QString() << u"Titel"_s
                                  << u"Bitte füllen Sie das Feld 'Zeilen max.' vollständig aus."_s
                                  << u"Edit2"_s;
        QTest::newRow("unknown caption")
            << u"20"_s << u"1"_s << u"Titelbild"_s
            << u"Das gewählte Feld befindet sich nicht in der Liste. Bitte verwenden Sie nur "
               "Listeneinträge."_s
            << QString();
    }
    void missingInput()
    {
        QFETCH(QString, width);
        QFETCH(QString, lines);
        QFETCH(QString, caption);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        open();
        // QString() clears the input without typing anything.
        typeInto(u"Edit1"_s, width);
        typeInto(u"Edit2"_s, lines);
        QComboBox* box = get<QComboBox>(u"ComboBox1"_s);
        box->setFocus();
        // The combo box is editable; selecting its text first makes the typed caption replace the
        // shown one.
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, caption);
        // The typed text stays as typed rather than being completed to a listed caption.
        QCOMPARE(box->currentText(), caption);
        clickLink(u"XPHoverLabel2"_s);
        QCOMPARE(boxTexts(), QStringList{message});
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Information);
        // No row is added in any of these cases.
        QCOMPARE(list()->topLevelItemCount(), 0);
        if (!focus.isEmpty())
            QVERIFY(get<QLineEdit>(focus)->hasFocus());
    }

    // The width and line edits take digits and backspace only.
    void lettersDoNothing()
    {
        open();
        auto* width = get<QLineEdit>(u"Edit1"_s);
        width->setFocus();
        QTest::keyClick(width, Qt::Key_End);
        // Of "a-5x" typed after the existing "20", only the 5 gets in; the minus is refused like
        // the letters.
        QTest::keyClicks(width, u"a-5x"_s);
        QCOMPARE(width->text(), u"205"_s);
        QTest::keyClick(width, Qt::Key_Backspace);
        QCOMPARE(width->text(), u"20"_s);
        auto* lines = get<QLineEdit>(u"Edit2"_s);
        lines->setFocus();
        lines->selectAll();
        // A refused key does not delete the selected text either.
        QTest::keyClicks(lines, u"z"_s);
        QCOMPARE(lines->text(), u"1"_s);
    }

    // The name takes 80 typed characters; typing never cuts what the field already holds.
    void nameLimit()
    {
        open();
        // Of 90 typed characters, the first 80 are kept.
        typeInto(u"Edit3"_s, QString(90, u'n'));
        QCOMPARE(get<QLineEdit>(u"Edit3"_s)->text(), QString(80, u'n'));
        auto* name = get<QLineEdit>(u"Edit3"_s);
        QTest::keyClick(name, Qt::Key_Home);
        // With the field full, a character typed at the start is dropped and the cursor stays at
        // 0.
        QTest::keyClicks(name, u"x"_s);
        QCOMPARE(name->text(), QString(80, u'n'));
        QCOMPARE(name->cursorPosition(), 0);
        QTest::keyClick(name, Qt::Key_Delete);
        // Delete frees one place, so of "xy" only the x goes in.
        QTest::keyClicks(name, u"xy"_s);
        QCOMPARE(name->text(), u'x' + QString(79, u'n'));
    }

    void descriptionLimit_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("paste"); // empty: "xyz" typed
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursor");
        // full has 127 + 1 + 127 = 255 characters, the limit, so typing at either end changes
        // nothing and the cursor stays put.
        const QString full = QString(127, u'a') + u'|' + QString(127, u'z');
        QTest::newRow("typed at the start of a full memo") << full << 0 << QString() << full << 0;
        QTest::newRow("typed at the end of a full memo") << full << 255 << QString() << full << 255;
        // almost holds 250 characters, leaving room for 5. Of nine pasted digits, "12345" go in
        // and the cursor ends at 125 + 5 = 130; the three typed letters all fit and the cursor
        // ends at 128.
        const QString almost = QString(125, u'a') + QString(125, u'z');
        QTest::newRow("pasted in the middle, as much as fits")
            << almost << 125 << u"123456789"_s
            << QString(125, u'a') + u"12345"_s + QString(125, u'z') << 130;
        QTest::newRow("typed in the middle, as much as fits")
            << almost << 125 << QString() << QString(125, u'a') + u"xyz"_s + QString(125, u'z')
            << 128;
    }
    // The description takes 255 characters: a key or a paste that does not fit is cut to what
    // fits, never the text already there.
    void descriptionLimit()
    {
        QFETCH(QString, before);
        QFETCH(int, at);
        QFETCH(QString, paste);
        QFETCH(QString, after);
        QFETCH(int, cursor);
        open();
        auto* memo = get<QPlainTextEdit>(u"Memo1"_s);
        memo->setFocus();
        memo->selectAll();
        // The starting text is pasted over the selected default description, which allows texts
        // right up to the limit to be set up.
        QApplication::clipboard()->setText(before);
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(memo->toPlainText(), before);
        QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
        // Ctrl+Home and then one Right per character place the cursor at position at.
        for (int i = 0; i < at; ++i)
            QTest::keyClick(memo, Qt::Key_Right);
        if (paste.isEmpty()) {
            QTest::keyClicks(memo, u"xyz"_s);
        } else {
            QApplication::clipboard()->setText(paste);
            QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(memo->toPlainText(), after);
        QCOMPARE(memo->textCursor().position(), cursor);
    }

    void foreignCharacters_data()
    {
        // The name edit and the description memo must refuse the same characters.
        QTest::addColumn<QString>("control");
        QTest::newRow("name") << u"Edit3"_s;
        QTest::newRow("description") << u"Memo1"_s;
    }
    // Characters the profile file cannot hold are refused as they are typed, so the file holds
    // what the field shows.
    void foreignCharacters()
    {
        QFETCH(QString, control);
        open();
        QWidget* field = get<QWidget>(control);
        field->setFocus();
        // Ctrl+A and then Backspace clear the default text.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        // keyClicks takes Latin-1 only: keys that carry the character, as a keyboard layout sends.
        for (const QChar c : u"Łódź"_s) {
            QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), {});
            QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), {});
        }
        const auto shown = [&] {
            if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
                return memo->toPlainText();
            return static_cast<QLineEdit*>(field)->text();
        };
        // Ł and ź are refused; ó and d are kept.
        QCOMPARE(shown(), u"ód"_s);
        QApplication::clipboard()->setText(u"€ 5 – Straße 😀"_s);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        // The pasted € and en dash are kept, and only the emoji at the end is dropped, leaving the
        // blank before it.
        QCOMPARE(shown(), u"ód€ 5 – Straße "_s);
        put(u"Titel"_s, u"50"_s);
        const QString path = QDir(profiles()).filePath(u"fremd.tpf"_s);
        // The file chooser is answered with this path.
        m_env->files.answers.enqueue(path);
        clickLink(u"XPHoverLabel9"_s);
        QCOMPARE(boxTexts(), QStringList{u"Druckprofil wurde erfolgreich gespeichert."_s});
        QStringList lines;
        QVERIFY(Cp1252::readLines(path, lines));
        // The name is the file's third line and the description its fourth, each after its prefix;
        // either must match the field exactly.
        QCOMPARE(lines.value(control == u"Edit3"_s ? 2 : 3),
                 (control == u"Edit3"_s ? u"Name="_s : u"Beschreibung="_s) + shown());
    }

    // A profile whose name and description are longer than typing allows opens and saves whole.
    void longTextsFromAFileStayWhole()
    {
        // The name has 90 characters and the description 300, both above the typing limits of 80
        // and 255.
        const QString name = QString(45, u'N') + QString(45, u'm');
        const QString description = QString(150, u'd') + QString(150, u'e');
        const QString first = QDir(profiles()).filePath(u"lang.tpf"_s);
        QVERIFY(Cp1252::writeLines(first, {u"[Druckprofil]"_s, u"Version=1.1"_s, u"Name="_s + name,
                                           u"Beschreibung="_s + description, u"1"_s, u"0"_s, u"0"_s,
                                           u"8421631"_s, u"Titel"_s, u"60"_s, u"Arial;8;S"_s,
                                           u"2"_s, u"0"_s, u"16777215"_s}));
        open();
        m_env->files.answers.enqueue(first);
        // XPHoverLabel8 opens the file; the absence of a message means it was accepted as it is.
        clickLink(u"XPHoverLabel8"_s);
        QVERIFY(m_env->boxes.shown.isEmpty());
        auto* nameEdit = get<QLineEdit>(u"Edit3"_s);
        auto* memo = get<QPlainTextEdit>(u"Memo1"_s);
        QCOMPARE(nameEdit->text(), name);
        QCOMPARE(memo->toPlainText(), description);
        // Typing adds nothing to them, but deleting works.
        nameEdit->setFocus();
        // The End key leaves the cursor at the end for the Backspace at the bottom of this test.
        QTest::keyClick(nameEdit, Qt::Key_End);
        QTest::keyClicks(nameEdit, u"x"_s);
        QCOMPARE(nameEdit->text(), name);
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(memo, u"x"_s);
        QCOMPARE(memo->toPlainText(), description);

        const QString second = QDir(profiles()).filePath(u"wieder.tpf"_s);
        m_env->files.answers.enqueue(second);
        clickLink(u"XPHoverLabel9"_s);
        QCOMPARE(boxTexts(), QStringList{u"Druckprofil wurde erfolgreich gespeichert."_s});
        // The re-saved file matches the original byte for byte, long texts included.
        QCOMPARE(bytesOf(second), bytesOf(first));

        // Backspace still removes the last character, even though the text is above the limit.
        QTest::keyClick(nameEdit, Qt::Key_Backspace);
        QCOMPARE(nameEdit->text(), name.chopped(1));
    }

    void savingOverAProfile_data()
    {
        // Ja replaces the old file; Nein leaves it as it was.
        QTest::addColumn<bool>("replace");
        QTest::newRow("Ja replaces it") << true;
        QTest::newRow("Nein keeps it") << false;
    }
    // The chooser's name gets ".tpf" after the chooser closed, so the editor asks itself.
    void savingOverAProfile()
    {
        QFETCH(bool, replace);
        const QString path = QDir(profiles()).filePath(u"alt.tpf"_s);
        // writeLines ends the single line with CR LF, which the Nein row checks.
        QVERIFY(Cp1252::writeLines(path, {u"bisher"_s}));
        open();
        put(u"Titel"_s, u"50"_s);
        m_env->boxes.answers.enqueue(replace ? ui::MessageBoxes::Yes : ui::MessageBoxes::No);
        // The chooser answers "alt" without an extension, so the question about alt.tpf can only
        // come from the editor.
        m_env->files.answers.enqueue(QDir(profiles()).filePath(u"alt"_s));
        clickLink(u"XPHoverLabel9"_s);
        QVERIFY(!m_env->boxes.shown.isEmpty());
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Confirmation);
        QCOMPARE(m_env->boxes.shown[0].text,
                 u"Die Datei alt.tpf existiert bereits. Soll sie ersetzt werden?"_s);
        if (replace) {
            // After Ja, the success message follows the question.
            QCOMPARE(boxTexts().mid(1),
                     QStringList{u"Druckprofil wurde erfolgreich gespeichert."_s});
            QVERIFY(bytesOf(path).startsWith("[Druckprofil]\r\n"));
        } else {
            QCOMPARE(m_env->boxes.shown.size(), 1);
            // After Nein, nothing is written and no second box appears.
            QCOMPARE(bytesOf(path), QByteArray("bisher\r\n"));
        }
    }

    // Leaving the combo box with a text that is no caption: message, first caption, focus back.
    void leavingTheComboWithAnUnknownText()
    {
        open();
        QComboBox* box = get<QComboBox>(u"ComboBox1"_s);
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, u"Xyz"_s);
        QCOMPARE(box->currentText(), u"Xyz"_s);
        // Moving focus to the width edit is what counts as leaving the combo box with unknown
        // text.
        get<QLineEdit>(u"Edit1"_s)->setFocus();
        QCOMPARE(boxTexts(), QStringList{u"Das gewählte Feld befindet sich nicht in der Liste. "
                                         "Bitte verwenden Sie nur Listeneinträge."_s});
        QCOMPARE(box->currentText(), u"Bildformat"_s);
        // Focus returns later, so QTRY waits for it.
        QTRY_VERIFY(box->hasFocus());
        // A listed caption leaves quietly.
        m_env->boxes.shown.clear();
        // Leaving the combo box with a listed caption shows no box.
        get<QLineEdit>(u"Edit1"_s)->setFocus();
        QVERIFY(m_env->boxes.shown.isEmpty());
        // Closing the window is no leaving of the box.
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, u"Xyz"_s);
        // XPHoverLabel3 hides the editor.
        clickLink(u"XPHoverLabel3"_s);
        QVERIFY(!m_editor->isVisible());
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    // The font dialog starts at Arial 8; choosing a listed caption brings its row's values.
    void fontsAndCaptionChoice()
    {
        open();
        QFont chosen(u"Arial"_s, 12);
        chosen.setBold(true);
        // The queued font answers the next font dialog.
        m_env->dialogs.fonts.enqueue(chosen);
        clickControl(u"Label2"_s);
        QCOMPARE(m_env->dialogs.fontsOffered.size(), 1);
        QCOMPARE(m_env->dialogs.fontsOffered[0].family(), u"Arial"_s);
        // The first dialog is offered Arial at size 8.
        QCOMPARE(m_env->dialogs.fontsOffered[0].pointSize(), 8);
        // The label shows the chosen size and, in lower case, its style word.
        QCOMPARE(get<QLabel>(u"Label2"_s)->text(), u"Größe 12px, fett"_s);
        m_env->dialogs.colours.enqueue(QColor(0, 0, 255));   // font colour
        m_env->dialogs.colours.enqueue(QColor(255, 255, 0)); // background
        // The two queued colours answer the dialogs in click order: Shape3 sets the font colour
        // and Shape2 the background.
        clickControl(u"Shape3"_s);
        clickControl(u"Shape2"_s);
        put(u"Titel"_s, u"40"_s, u"3"_s);
        QCOMPARE(column(2), QStringList{u"Arial;12;F"_s});
        // Blue (0, 0, 255) is stored as 16711680, with blue in the high byte; yellow (255, 255, 0)
        // is stored as 65535.
        QCOMPARE(column(4), QStringList{u"16711680"_s});
        QCOMPARE(column(5), QStringList{u"65535"_s});
        // The colour cells are swatches.
        QCOMPARE(list()->topLevelItem(0)->background(4).color(), QColor(0, 0, 255));
        // The background column shows its colour as the cell's text colour, while the font colour
        // column shows its colour as the cell background.
        QCOMPARE(list()->topLevelItem(0)->foreground(5).color(), QColor(255, 255, 0));

        // A cancelled font dialog changes nothing.
        clickControl(u"Label1"_s);
        // No font is queued, so the dialog that Label1 opens counts as cancelled.
        QCOMPARE(get<QLabel>(u"Label2"_s)->text(), u"Größe 12px, fett"_s);

        QFont italic(u"Courier"_s, 9);
        italic.setItalic(true);
        m_env->dialogs.fonts.enqueue(italic);
        clickControl(u"Label1"_s);
        // Label1 opens the same font dialog as Label2.
        QCOMPARE(get<QLabel>(u"Label2"_s)->text(), u"Größe 9px, kursiv"_s);
        typeInto(u"Edit1"_s, u"10"_s);
        chooseCaption(u"Genre"_s);
        // A caption that is not listed switches the link back to Hinzufügen and keeps the typed
        // width of 10.
        QCOMPARE(get<ui::HoverLink>(u"XPHoverLabel2"_s)->text(), u"Hinzufügen"_s);
        QCOMPARE(get<QLineEdit>(u"Edit1"_s)->text(), u"10"_s);

        // Selecting the row puts its caption into the box and its values into the inputs.
        clickRow(0);
        QCOMPARE(get<QComboBox>(u"ComboBox1"_s)->currentText(), u"Titel"_s);
        QCOMPARE(get<ui::HoverLink>(u"XPHoverLabel2"_s)->text(), u"Ändern"_s);
        QCOMPARE(get<QLineEdit>(u"Edit1"_s)->text(), u"40"_s);
        QCOMPARE(get<QLineEdit>(u"Edit2"_s)->text(), u"3"_s);
        QCOMPARE(get<QLabel>(u"Label1"_s)->text(), u"Arial"_s);
        // Taken from a row, the style word is "Fett" with a capital; the dialog's choice above
        // gave "fett".
        QCOMPARE(get<QLabel>(u"Label2"_s)->text(), u"Größe 12px, Fett"_s);
        QCOMPARE(get<QWidget>(u"Shape3"_s)->palette().color(QPalette::Window), QColor(0, 0, 255));
        QCOMPARE(get<QWidget>(u"Shape2"_s)->palette().color(QPalette::Window), QColor(255, 255, 0));
        // The font dialog opens at the row's font.
        clickControl(u"Label1"_s);
        // The font queue is empty here, so this dialog is cancelled and only what it was offered
        // is checked.
        QCOMPARE(m_env->dialogs.fontsOffered.last().family(), u"Arial"_s);
        QCOMPARE(m_env->dialogs.fontsOffered.last().pointSize(), 12);
        QVERIFY(m_env->dialogs.fontsOffered.last().bold());
    }

    // Entfernen and the Delete key remove the selected rows; the link follows the list.
    void removingRows()
    {
        open();
        put(u"Nummer"_s, u"10"_s);
        put(u"Titel"_s, u"30"_s);
        put(u"Genre"_s, u"10"_s);
        put(u"Regie"_s, u"10"_s);
        // Rows 0 and 2 are Nummer and Genre, and Ctrl keeps both selected.
        clickRow(0);
        clickRow(2, Qt::ControlModifier);
        list()->setFocus();
        // The Delete key works on the list only while the list has focus.
        QTest::keyClick(list(), Qt::Key_Delete);
        QCOMPARE(column(0), (QStringList{u"Titel"_s, u"Regie"_s}));
        clickRow(1);
        // XPHoverLabel5 is Entfernen.
        clickLink(u"XPHoverLabel5"_s);
        QCOMPARE(column(0), QStringList{u"Titel"_s});
        // The combo box keeps showing the removed caption, which is no longer listed, so the link
        // turns back to Hinzufügen.
        QCOMPARE(get<QComboBox>(u"ComboBox1"_s)->currentText(), u"Regie"_s);
        QCOMPARE(get<ui::HoverLink>(u"XPHoverLabel2"_s)->text(), u"Hinzufügen"_s);
        clickRow(0);
        clickLink(u"XPHoverLabel5"_s);
        QCOMPARE(list()->topLevelItemCount(), 0);
        QCOMPARE(get<ui::HoverLink>(u"XPHoverLabel2"_s)->text(), u"Hinzufügen"_s);
    }

    // Selected rows dropped on a row go before it in their order; below the last, to the end.
    void dragAndDrop()
    {
        open();
        for (const QString& c : {u"Nummer"_s, u"Titel"_s, u"Genre"_s, u"Regie"_s})
            put(c, u"10"_s);
        // Regie is clicked first and Titel added second, yet they land in list order, Titel before
        // Regie, ahead of Nummer.
        clickRow(3);
        clickRow(1, Qt::ControlModifier);
        QVERIFY(drop(0));
        QCOMPARE(column(0), (QStringList{u"Titel"_s, u"Regie"_s, u"Nummer"_s, u"Genre"_s}));
        // The moved rows stay selected.
        QCOMPARE(list()->selectedItems().size(), 2);
        clickRow(0);
        // Titel alone goes below the last row.
        QVERIFY(drop(-1));
        QCOMPARE(column(0), (QStringList{u"Regie"_s, u"Nummer"_s, u"Genre"_s, u"Titel"_s}));
        // The row colours follow the new order.
        QCOMPARE(list()->topLevelItem(0)->background(0).color(), QColor(255, 251, 240));
        // The first row is tinted and the second white, whichever field sits there after the move.
        QCOMPARE(list()->topLevelItem(1)->background(0).color(), QColor(255, 255, 255));
    }

    // Saved, opened again and saved once more: the same rows and settings, the same bytes.
    void saveAndOpenAgain()
    {
        open();
        typeInto(u"Edit3"_s, u"Meine Liste"_s);
        auto* memo = get<QPlainTextEdit>(u"Memo1"_s);
        memo->setFocus();
        memo->selectAll();
        QTest::keyClicks(memo, u"Zeile eins"_s);
        // The Return becomes a blank in the saved description line.
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, u"Zeile zwei"_s);
        auto* portrait = get<QRadioButton>(u"RadioItem0"_s);
        QTest::mouseClick(portrait, Qt::LeftButton, {}, QPoint(8, portrait->height() / 2));
        auto* mark = get<QCheckBox>(u"CheckBox1"_s);
        QTest::mouseClick(mark, Qt::LeftButton, {}, QPoint(8, mark->height() / 2));
        // Checking lent marking enables the mark colour swatch.
        QVERIFY(get<QWidget>(u"Shape4"_s)->isEnabled());
        m_env->dialogs.colours.enqueue(QColor(10, 20, 30));
        clickControl(u"Shape4"_s);
        // On a new profile the mark colour dialog is offered (128, 128, 255).
        QCOMPARE(m_env->dialogs.coloursOffered.last(), QColor(128, 128, 255));
        put(u"Nummer"_s, u"10"_s);
        // A background chosen after Nummer was added applies to the next field, Titel, so Nummer
        // keeps white.
        m_env->dialogs.colours.enqueue(QColor(153, 204, 255));
        clickControl(u"Shape2"_s);
        put(u"Titel"_s, u"60"_s, u"2"_s);

        const QString first = QDir(profiles()).filePath(u"meine"_s);
        // The chooser answers "meine", and the editor adds ".tpf".
        m_env->files.answers.enqueue(first);
        clickLink(u"XPHoverLabel9"_s);
        QCOMPARE(m_env->files.titles, QStringList{u"Profil speichern"_s});
        QCOMPARE(boxTexts(), QStringList{u"Druckprofil wurde erfolgreich gespeichert."_s});
        QStringList lines;
        QVERIFY(Cp1252::readLines(first + u".tpf"_s, lines));
        // The settings are portrait 0, colour mode 1 and marking 1, followed by the mark colour.
        // (10, 20, 30) becomes 30 × 65536 + 20 × 256 + 10 = 1971210.
        QCOMPARE(lines, (QStringList{u"[Druckprofil]"_s,
                                     u"Version=1.1"_s,
                                     u"Name=Meine Liste"_s,
                                     u"Beschreibung=Zeile eins Zeile zwei"_s,
                                     u"0"_s,
                                     u"1"_s,
                                     u"1"_s,
                                     u"1971210"_s,
                                     u"Nummer"_s,
                                     u"10"_s,
                                     u"Arial;8;S"_s,
                                     u"1"_s,
                                     u"0"_s,
                                     u"16777215"_s,
                                     u"Titel"_s,
                                     u"60"_s,
                                     u"Arial;8;S"_s,
                                     u"2"_s,
                                     u"0"_s,
                                     u"16764057"_s}));

        // A fresh editor opens it.
        open();
        // The reopened editor must show every setting that was saved, including the mark colour in
        // its swatch.
        m_env->files.answers.enqueue(first + u".tpf"_s);
        clickLink(u"XPHoverLabel8"_s);
        QCOMPARE(m_env->files.titles.last(), u"Profil öffnen"_s);
        QCOMPARE(column(0), (QStringList{u"Nummer"_s, u"Titel"_s}));
        QCOMPARE(column(1), (QStringList{u"10"_s, u"60"_s}));
        QCOMPARE(column(5), (QStringList{u"16777215"_s, u"16764057"_s}));
        QCOMPARE(get<QLineEdit>(u"Edit3"_s)->text(), u"Meine Liste"_s);
        QCOMPARE(get<QPlainTextEdit>(u"Memo1"_s)->toPlainText(), u"Zeile eins Zeile zwei"_s);
        QVERIFY(get<QRadioButton>(u"RadioItem0"_s)->isChecked());
        QVERIFY(get<QCheckBox>(u"CheckBox1"_s)->isChecked());
        QCOMPARE(get<QWidget>(u"Shape4"_s)->palette().color(QPalette::Window), QColor(10, 20, 30));

        const QString second = QDir(profiles()).filePath(u"zweite.tpf"_s);
        m_env->files.answers.enqueue(second);
        clickLink(u"XPHoverLabel9"_s);
        // Saving the reopened profile gives the same bytes as the first save.
        QCOMPARE(bytesOf(second), bytesOf(first + u".tpf"_s));
        QVERIFY(bytesOf(second).endsWith("16764057\r\n"));
    }

    // Nothing to save without a field; a file that cannot be written is no success.
    void saveRefusals()
    {
        open();
        // With no fields, the save link does nothing, not even open the chooser.
        clickLink(u"XPHoverLabel9"_s);
        QVERIFY(m_env->files.titles.isEmpty());
        put(u"Titel"_s, u"50"_s);
        // The chosen path lies in folders that do not exist.
        m_env->files.answers.enqueue(QDir(profiles()).filePath(u"fehlt/ordner/p.tpf"_s));
        clickLink(u"XPHoverLabel9"_s);
        // The failed write gives one error box and no success message.
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Error);
        QVERIFY(m_env->boxes.shown[0].text.startsWith(
            u"Das Druckprofil konnte nicht gespeichert werden"_s));
    }

    // An unrecognised file is refused with its message and leaves the field list empty.
    void openingAnInvalidFile()
    {
        open();
        put(u"Titel"_s, u"50"_s);
        const QString bad = QDir(profiles()).filePath(u"kaputt.tpf"_s);
        // Version 1.0 makes the file unrecognised.
        QVERIFY(Cp1252::writeLines(bad, {u"[Druckprofil]"_s, u"Version=1.0"_s, u"Name=x"_s}));
        m_env->files.answers.enqueue(bad);
        clickLink(u"XPHoverLabel8"_s);
        QCOMPARE(boxTexts(), QStringList{u"Das angegebene Profil ist ungültig, da das "
                                         "Dateiformat nicht erkannt werden konnte."_s});
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Error);
        // The field list, which held Titel, is emptied, and the link returns to Hinzufügen.
        QCOMPARE(list()->topLevelItemCount(), 0);
        QCOMPARE(get<ui::HoverLink>(u"XPHoverLabel2"_s)->text(), u"Hinzufügen"_s);
    }

    void preview_data()
    {
        // Both page formats are chosen in the editor just before the preview.
        QTest::addColumn<bool>("landscape");
        QTest::newRow("Portrait") << false;
        QTest::newRow("Landscape") << true;
    }
    // Vorschau lays out the entries the print dialog chose with the rows and page format as
    // the editor shows them, unsaved; the progress window stands over the field list meanwhile.
    void preview()
    {
        QFETCH(bool, landscape);
        // The catalog gets three entries; the editor was given ids 1 and 2.
        m_catalog->insertEntry(1, 1, {{u"titel"_s, u"Alien"_s}});
        m_catalog->insertEntry(2, 2, {{u"titel"_s, u"Brazil"_s}});
        m_catalog->insertEntry(3, 3, {{u"titel"_s, u"Casablanca"_s}});
        open();
        put(u"Titel"_s, u"50"_s);
        put(u"Nummer"_s, u"20"_s);
        auto* format = get<QRadioButton>(landscape ? u"RadioItem1"_s : u"RadioItem0"_s);
        QTest::mouseClick(format, Qt::LeftButton, {}, QPoint(8, format->height() / 2));
        QVERIFY(format->isChecked());

        auto* progress = m_editor->findChild<ui::ProgressWindow*>();
        QPoint progressCentre;
        // Starts true, so only a visible progress window can clear it.
        bool secondLineShown = true;
        // Each step of the bar records, while the progress window is visible, where the window
        // stands and whether its second line shows. Both are checked after the preview has closed.
        connect(progress->bar(), &QProgressBar::valueChanged, this, [&] {
            if (!progress->isVisible())
                return;
            progressCentre = progress->geometry().center();
            secondLineShown = progress->secondLine()->isVisible();
        });
        QStringList seen;
        QSize paper;
        QStringList texts;
        bool previewShown = false;
        QTimer answer;
        // The preview runs modally inside the click, so a 10 ms timer looks for it. When found,
        // the timer records the progress window's title and first line, whether it is still
        // visible, the paper size and page 0's texts, then closes the preview and stops.
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* modal =
                qobject_cast<print::PrintPreviewWindow*>(QApplication::activeModalWidget());
            if (!modal)
                return;
            previewShown = true;
            seen << progress->windowTitle() << progress->firstLine()->text();
            if (progress->isVisible())
                seen << u"still showing"_s;
            paper = modal->pages().paperSize();
            texts = test::replay(modal->pages(), 0).textList();
            modal->close();
            answer.stop();
        });
        answer.start(10);
        clickLink(u"XPHoverLabel1"_s);
        QVERIFY(previewShown);
        // The missing "still showing" means the progress window was hidden before the preview
        // appeared.
        QCOMPARE(seen, (QStringList{u"Vorschau erstellen"_s, u"Druck vorbereiten..."_s}));
        QVERIFY(m_env->boxes.shown.isEmpty());
        // The paper is 2101 by 2971 for portrait, and the same sizes swapped for landscape.
        QCOMPARE(paper, landscape ? QSize(2971, 2101) : QSize(2101, 2971));
        QVERIFY2(texts.contains(u"Titel"_s) && texts.contains(u"Nummer"_s),
                 qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(u"Alien"_s));
        QVERIFY(texts.contains(u"Brazil"_s));
        // Entry 3 is not among the ids the editor was given.
        QVERIFY(!texts.contains(u"Casablanca"_s));
        // The column captions follow the rows' order.
        QVERIFY(texts.indexOf(u"Titel"_s) < texts.indexOf(u"Nummer"_s));
        QVERIFY(!progressCentre.isNull());
        const QWidget* fieldList = list();
        const QPoint listCentre = fieldList->mapToGlobal(fieldList->rect().center());
        // The progress window's centre must lie within 2 pixels of the field list's centre.
        QVERIFY2((progressCentre - listCentre).manhattanLength() <= 2,
                 qPrintable(u"%1,%2 vs %3,%4"_s.arg(progressCentre.x())
                                .arg(progressCentre.y())
                                .arg(listCentre.x())
                                .arg(listCentre.y())));
        QVERIFY(!secondLineShown);
    }
};

// Widgets need a full QApplication.
QTEST_MAIN(TestProfileEditor)
#include "tst_profileEditor.moc"
