/*
 * Drives the entry form of the add and edit dialogs through its public accessors and through child
 * widgets found by object name, with most tests run once per Variant via data rows. Two helpers
 * anchor the field checks: filledEntry builds a MovieEntry with a distinct value in every member,
 * and describe flattens an entry into "name=value" lines so a mismatch names the field before the
 * operator== check runs. Tests that depend on focus, window activation or mouse input first show
 * the form and wait until it is the active window. They switch to page 1 when the widget under
 * test is hidden on the shown page. Message boxes go through test::ScriptedBoxes, whose shown list
 * records each box the form raises.
 */
#include "entry/EntryForm.h"
#include "entry/TrackBox.h"
#include "support/ScriptedDialogs.h"
#include "ui/TaskPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace korvel;
using entry::EntryForm;
using entry::MovieEntry;

// Registers Variant with the meta-type system so it can serve as a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(EntryForm::Variant)

namespace {
// Every member by name, so that a failing comparison names the field.
QStringList describe(const MovieEntry& e)
{
    // Scalar members come first, in a fixed order; the integer members are formatted with arg so
    // they read as numbers.
    QStringList out{
        QStringLiteral("nummer=") + e.nummer,
        QStringLiteral("titel=") + e.titel,
        QStringLiteral("genre=") + e.genre,
        QStringLiteral("darsteller=") + e.darsteller,
        QStringLiteral("regie=") + e.regie,
        QStringLiteral("laufzeit=") + e.laufzeit,
        QStringLiteral("originaltitel=") + e.originaltitel,
        QStringLiteral("ean=") + e.ean,
        QStringLiteral("datum=") + e.datum,
        QStringLiteral("beschreibung=") + e.beschreibung,
        QStringLiteral("dvdtyp=") + e.dvdtyp,
        QStringLiteral("mastering=") + e.mastering,
        QStringLiteral("region=") + e.region,
        QStringLiteral("bildtyp=%1").arg(e.bildtyp),
        QStringLiteral("bildformat=%1").arg(e.bildformat),
        QStringLiteral("dvdextras=") + e.dvdextras,
        QStringLiteral("medienanzahl=") + e.medienanzahl,
        QStringLiteral("produzent=") + e.produzent,
        QStringLiteral("drehbuch=") + e.drehbuch,
        QStringLiteral("musik=") + e.musik,
        QStringLiteral("effekte=") + e.effekte,
        QStringLiteral("kostueme=") + e.kostueme,
        QStringLiteral("fsk=") + e.fsk,
        QStringLiteral("preis=") + e.preis,
        QStringLiteral("wertung=%1").arg(e.wertung),
        QStringLiteral("kommentar=") + e.kommentar,
        QStringLiteral("cover=") + e.cover,
    };
    // One line per track follows the scalar members, so a lost, extra or reordered track shows as
    // a differing line; pipes separate the track's columns.
    for (const entry::AudioTrack& t : e.audio)
        out << QStringLiteral("audio=%1|%2|%3").arg(t.sprache, t.tonformat, t.kanaele);
    for (const entry::SubtitleTrack& t : e.subtitles)
        out << QStringLiteral("untertitel=%1|%2").arg(t.sprache, t.attribute);
    return out;
}

// An entry in which every field differs from its state after clearing and from every other
// field, so that a field read into or written from the wrong member shows.
MovieEntry filledEntry()
{
    // Both beschreibung and dvdextras hold a line break, so a multi-line field that loses or
    // flattens it fails the comparison.
    MovieEntry e;
    e.nummer = QStringLiteral("42");
    e.titel = QStringLiteral("Titel");
    e.genre = QStringLiteral("Western");
    e.darsteller = QStringLiteral("Darsteller");
    e.regie = QStringLiteral("Regie");
    e.laufzeit = QStringLiteral("123");
    e.originaltitel = QStringLiteral("Originaltitel");
    e.ean = QStringLiteral("4006381333931");
    e.datum = QStringLiteral("1999");
    e.beschreibung = QStringLiteral("Zeile 1\nZeile 2");
    e.dvdtyp = QStringLiteral("HD-DVD");
    e.mastering = QStringLiteral("Eigene Aufnahme");
    e.region = QStringLiteral("5");
    e.bildtyp = 1;
    e.bildformat = 0;
    e.dvdextras = QStringLiteral("Extra 1\nExtra 2");
    // The leading zero matches the two-digit form the media counter shows ("01", "02" in
    // mediaArrowsCount).
    e.medienanzahl = QStringLiteral("07");
    e.produzent = QStringLiteral("Produzent");
    e.drehbuch = QStringLiteral("Drehbuch");
    e.musik = QStringLiteral("Musik");
    e.effekte = QStringLiteral("Effekte");
    e.kostueme = QStringLiteral("Kostüme");
    e.fsk = QStringLiteral("16");
    e.preis = QStringLiteral("12.99");
    // The round trip expects this rating to show as "Gut" and the region above to select item 5 of
    // its list.
    e.wertung = 7;
    e.kommentar = QStringLiteral("Kommentar");
    e.cover = QStringLiteral("/kein/ordner/cover.jpg");
    // Two audio tracks make the row order checkable, as well as the tooltip of a row other than
    // the first.
    e.audio = {{QStringLiteral("Deutsch"), QStringLiteral("DTS"), QStringLiteral("5.1")},
               {QStringLiteral("Englisch"), QStringLiteral("Dolby AC-3"), QStringLiteral("2.0")}};
    e.subtitles = {{QStringLiteral("Spanisch"), QStringLiteral("forced caption")}};
    return e;
}

// Splits an object-name list written as one comma-separated Latin-1 string; nothing is trimmed, so
// the list must contain no spaces.
QStringList names(const char* commaSeparated)
{
    return QString::fromLatin1(commaSeparated).split(QLatin1Char(','));
}

void addVariants()
{
    // Gives each data-driven test that calls this one row per dialog variant.
    QTest::addColumn<EntryForm::Variant>("variant");
    QTest::newRow("add dialog") << EntryForm::Variant::Add;
    QTest::newRow("edit dialog") << EntryForm::Variant::Edit;
}
} // namespace

// The entry form on its own: the field table against the plain entry value, and the
// controls that switch pages and count media.
class TestEntryForm : public QObject
{
    Q_OBJECT

  private slots:
    // A default-made entry is what a cleared form holds, Edit6 apart.
    void clearedFormReadsAsDefaultEntry_data() { addVariants(); }
    void clearedFormReadsAsDefaultEntry()
    {
        QFETCH(EntryForm::Variant, variant);
        EntryForm form(variant);
        form.setEntry(filledEntry());
        // Text typed into the track combos is not part of the entry value, so the checks after
        // clearing show separately that clearFields empties it too.
        form.audioLanguage()->setEditText(QStringLiteral("Deutsch"));
        form.subtitleAttribute()->setEditText(QStringLiteral("forced caption"));
        form.clearFields();
        MovieEntry expected;
        expected.nummer = QStringLiteral("42"); // clearing leaves it to the dialogs
        QCOMPARE(describe(form.entry()), describe(expected));
        QVERIFY(form.entry() == expected);
        // The cover widget's text is checked against its own constant, apart from the entry's
        // cover member compared above.
        QCOMPARE(form.cover()->text(), entry::kCoverAfterClearing);
        QCOMPARE(form.audioLanguage()->currentText(), QString());
        QCOMPARE(form.subtitleAttribute()->currentText(), QString());
        // and the selected items behind the defaults
        QCOMPARE(form.mediumType()->currentIndex(), 1);
        QCOMPARE(form.region()->currentIndex(), 2);
        QCOMPARE(form.ageRating()->currentIndex(), -1);
        QCOMPARE(form.rating()->currentIndex(), 0);
    }

    void everyFieldSurvivesARoundTrip_data() { addVariants(); }
    void everyFieldSurvivesARoundTrip()
    {
        QFETCH(EntryForm::Variant, variant);
        EntryForm form(variant);
        const MovieEntry e = filledEntry();
        form.setEntry(e);
        QCOMPARE(describe(form.entry()), describe(e));
        QVERIFY(form.entry() == e);
        QCOMPARE(form.region()->currentIndex(), 5); // the region selects its item
        QCOMPARE(form.rating()->currentText(), QStringLiteral("Gut"));
        // A track row's tooltip is the hint of that row: the language followed by the format in
        // brackets, with the channels left out.
        QCOMPARE(form.audioList()->topLevelItem(1)->toolTip(0),
                 QStringLiteral("Englisch(Dolby AC-3)"));
    }

    // In the edit dialog every field but the media counter reports a change when the focus
    // leaves it with another text than it had on entering.
    void trackedFieldReportsAChange_data()
    {
        // Each row names a widget by object name and gives the text or choice to put into it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        for (const char* name :
             {"Edit6",     "titel",         "genre",   "darsteller",   "regie",
              "laufzeit",  "originaltitel", "datum",   "beschreibung", "dvdtyp",
              "mastering", "region",        "bildtyp", "bildformat",   "dvdextras",
              "produzent", "drehbuch",      "musik",   "effekte",      "kostueme",
              "fsk",       "preis",         "wertung", "kommentar"})
            QTest::newRow(name) << QString::fromLatin1(name) << QStringLiteral("9");
        // ean gets a full 13-digit code instead of "9", since leavingRulesWaitForARealLeave shows
        // a short code raising a message when the focus leaves.
        QTest::newRow("ean") << QStringLiteral("ean") << QStringLiteral("4006381333931");
    }
    void trackedFieldReportsAChange()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        EntryForm form(EntryForm::Variant::Edit);
        form.setChangeTracking(true);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* w = form.findChild<QWidget*>(name);
        QVERIFY(w);
        // Widgets on the second page stay hidden until it is shown, and a hidden widget cannot
        // take the focus.
        if (!w->isVisible())
            form.showPage(1);
        QVERIFY(w->isVisible());
        QSignalSpy edited(&form, &EntryForm::edited);

        // Gives w the focus, optionally changes its content by the means its widget type offers,
        // then moves the focus to the DVD tab so the form sees the field being left.
        const auto enterChangeAndLeave = [&](bool change) {
            QWidget* focus = w;
            if (auto* group = qobject_cast<QGroupBox*>(w)) // a radio button stands for its group
                focus = group->findChildren<QAbstractButton*>().constFirst();
            focus->setFocus();
            QVERIFY(focus->hasFocus());
            if (change) {
                if (auto* e = qobject_cast<QLineEdit*>(w))
                    e->setText(value);
                else if (auto* c = qobject_cast<QComboBox*>(w))
                    c->setEditText(value);
                else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
                    t->setPlainText(value);
                else
                    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                        if (!b->isChecked()) {
                            // Clicking the first unchecked button changes the group's choice;
                            // breaking after it keeps the change to a single click.
                            b->click();
                            break;
                        }
            }
            form.tabDvd()->setFocus();
        };
        // A leave with unchanged content must stay silent, so the one signal counted after the
        // second pass comes from the change alone.
        enterChangeAndLeave(false);
        QCOMPARE(edited.count(), 0);
        enterChangeAndLeave(true);
        QCOMPARE(edited.count(), 1);
    }

    // The leaving rules run when the focus moves on inside the form, not when another window
    // takes it (Alt+Tab, a click into the main window): the text waits as typed.
    void leavingRulesWaitForARealLeave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("afterRule");
        QTest::addColumn<QString>("message");
        // Each row gives the text typed, the text once the rule has run on leaving, and the
        // message expected then; an empty message means no box. For ean the typed text stays and
        // only the message reports it.
        QTest::newRow("laufzeit") << "laufzeit"
                                  << "95 m"
                                  << "" << QString();
        QTest::newRow("preis") << "preis"
                               << "1,2,3"
                               << ""
                               << QStringLiteral("Ein ungültiges Währungsformat wurde angegeben. "
                                                 "Das korrekte Format ist \"1000,00\" oder "
                                                 "\"1000.00\"");
        QTest::newRow("ean") << "ean"
                             << "123"
                             << "123"
                             << QStringLiteral("Der eingegebene EAN-Code ist ungültig. Bitte "
                                               "geben Sie einen gültigen 13-stelligen Code ein.");
        QTest::newRow("region") << "region"
                                << "9"
                                << "0" << QString();
        QTest::newRow("wertung") << "wertung"
                                 << "Prima"
                                 << "keine Wertung" << QString();
    }
    void leavingRulesWaitForARealLeave()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, afterRule);
        QFETCH(QString, message);
        // ScriptedBoxes collects every box the form raises in shown, so the test can check that
        // none appeared while the form was inactive.
        test::ScriptedBoxes boxes;
        EntryForm form(EntryForm::Variant::Add);
        form.setMessageBoxes(&boxes);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* w = form.findChild<QWidget*>(name);
        QVERIFY(w);
        if (!w->isVisible())
            form.showPage(1);
        // Combos are read by currentText and anything else as a line edit, so every row must name
        // one or the other.
        const auto text = [w] {
            if (auto* c = qobject_cast<QComboBox*>(w))
                return c->currentText();
            return static_cast<QLineEdit*>(w)->text();
        };
        w->setFocus();
        // Combos get their edit text set directly; line edits get real key clicks, so the field's
        // input filters see each character.
        if (auto* c = qobject_cast<QComboBox*>(w))
            c->setEditText(typed);
        else
            QTest::keyClicks(w, typed);
        QCOMPARE(text(), typed);

        // A second top-level window takes the activation; the typed text must stay unchanged and
        // no box may appear.
        QWidget other;
        other.show();
        other.activateWindow();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!form.isActiveWindow());
        QCOMPARE(text(), typed);
        QVERIFY(boxes.shown.isEmpty());

        // On return the focus must be back in w with the text still as typed, so only the Tab
        // below counts as leaving.
        form.activateWindow();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(w->hasFocus());
        QCOMPARE(text(), typed);
        QVERIFY(boxes.shown.isEmpty());
        // Tab moves the focus on inside the form, which is the leave that runs the rule.
        QTest::keyClick(w, Qt::Key_Tab);
        QCOMPARE(text(), afterRule);
        QCOMPARE(boxes.shown.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(boxes.shown[0].text, message);
    }

    // Text that does not come by typing passes the same filters: an input method's commit
    // with a letter is refused as a whole, digits still arrive.
    void inputMethodCannotBypassTheFilters_data()
    {
        // Each row names a line edit, the commit string and the text expected after it; every
        // field starts as "7" with the caret at the end.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("after");
        // "1a2" and "1999 USA" mix digits with letters, and the digits are refused together with
        // the letters, so the field stays "7"; in preis the euro sign does the same to "12,50".
        QTest::newRow("Edit6, letters") << "Edit6"
                                        << "1a2"
                                        << "7";
        QTest::newRow("Edit6, digits") << "Edit6"
                                       << "12"
                                       << "712";
        QTest::newRow("datum, letters") << "datum"
                                        << "1999 USA"
                                        << "7";
        QTest::newRow("datum, digits") << "datum"
                                       << "1999"
                                       << "71999";
        QTest::newRow("preis, euro sign") << "preis" << QStringLiteral("12,50 €") << "7";
        QTest::newRow("preis, price") << "preis"
                                      << "2,50"
                                      << "72,50";
    }
    void inputMethodCannotBypassTheFilters()
    {
        QFETCH(QString, name);
        QFETCH(QString, commit);
        QFETCH(QString, after);
        EntryForm form(EntryForm::Variant::Edit);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* edit = form.findChild<QLineEdit*>(name);
        QVERIFY(edit);
        if (!edit->isVisible())
            form.showPage(1);
        edit->setText(QStringLiteral("7"));
        edit->setFocus();
        edit->end(false);
        // The preedit event starts a composition, so the commit after it arrives as an input
        // method sends it: it ends the composition and inserts the committed text at the caret.
        QInputMethodEvent preedit(QStringLiteral("x"), {});
        QCoreApplication::sendEvent(edit, &preedit);
        QInputMethodEvent event;
        event.setCommitString(commit);
        QCoreApplication::sendEvent(edit, &event);
        QCOMPARE(edit->text(), after);
    }

    // On systems with a selection, the middle button pastes it; not into the filtered fields.
    void middleButtonDoesNotPasteIntoFilteredFields()
    {
        // QClipboard::Selection exists only where the platform supports it, chiefly X11.
        if (!QGuiApplication::clipboard()->supportsSelection())
            QSKIP("this platform has no selection to paste");
        EntryForm form(EntryForm::Variant::Add);
        form.show();
        form.activateWindow(); // X servers without a window manager activate nothing
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // "x1" mixes a letter and a digit, so a filter that dropped only the letter would still
        // let "1" into the number or date field.
        QGuiApplication::clipboard()->setText(QStringLiteral("x1"), QClipboard::Selection);
        QTest::mouseClick(form.actors(), Qt::MiddleButton);
        // QTRY_COMPARE polls until the pasted text shows or its timeout passes.
        QTRY_COMPARE(form.actors()->text(), QStringLiteral("x1")); // a plain field takes it
        for (QLineEdit* edit : {form.number(), form.date()}) {
            edit->clear();
            QTest::mouseClick(edit, Qt::MiddleButton);
            // The wait gives a late paste time to arrive before the field is checked as still
            // empty.
            QTest::qWait(50);
            QCOMPARE(edit->text(), QString());
        }
    }

    void tabsSwitchPagesByMouse_data() { addVariants(); }
    void tabsSwitchPagesByMouse()
    {
        QFETCH(EntryForm::Variant, variant);
        EntryForm form(variant);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The tabs are found by object name; the second one reads "Movie" in the add dialog and
        // "Erweitert" in the edit dialog.
        auto* dvd = form.findChild<QToolButton*>(QStringLiteral("Label23"));
        auto* movie = form.findChild<QToolButton*>(QStringLiteral("Label24"));
        QVERIFY(dvd && movie);
        QCOMPARE(dvd->text(), QStringLiteral("DVD"));
        QCOMPARE(movie->text(), variant == EntryForm::Variant::Add ? QStringLiteral("Movie")
                                                                   : QStringLiteral("Erweitert"));
        // tabClicked carries the index of the page chosen: 1 for the second tab, 0 for the first.
        QSignalSpy clicked(&form, &EntryForm::tabClicked);
        form.title()->setFocus();
        QTest::mouseClick(movie, Qt::LeftButton);
        QCOMPARE(form.currentPage(), 1);
        QVERIFY(form.price()->isVisible());
        QVERIFY(movie->isChecked() && !dvd->isChecked());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.last().at(0).toInt(), 1);
        QVERIFY(form.title()->hasFocus()); // a click on a tab leaves the focus where it was
        // The checked tab takes the first colour and the unchecked one the second; after the click
        // back, the DVD tab takes the colour the movie tab had.
        const QColor active = movie->palette().color(QPalette::Window);
        QCOMPARE(active, QColor(204, 224, 247));
        QCOMPARE(dvd->palette().color(QPalette::Window), QColor(221, 221, 221));
        QTest::mouseClick(dvd, Qt::LeftButton);
        QCOMPARE(form.currentPage(), 0);
        QCOMPARE(clicked.last().at(0).toInt(), 0);
        QCOMPARE(dvd->palette().color(QPalette::Window), active);
    }

    void tabsSwitchPagesByKeyboard()
    {
        EntryForm form(EntryForm::Variant::Add);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Tab from the last field of the general block reaches the tabs
        form.description()->setFocus();
        // Without setTabChangesFocus a plain text edit takes Tab as a character, and the key would
        // not move the focus.
        form.description()->setTabChangesFocus(true);
        QTest::keyClick(form.description(), Qt::Key_Tab);
        QVERIFY(form.tabDvd()->hasFocus());
        // The Right and Left arrows move the focus between the two tabs and switch the page along
        // with it.
        QTest::keyClick(form.tabDvd(), Qt::Key_Right);
        QVERIFY(form.tabMovie()->hasFocus());
        QCOMPARE(form.currentPage(), 1);
        QTest::keyClick(form.tabMovie(), Qt::Key_Left);
        QCOMPARE(form.currentPage(), 0);
        // like a tab bar, the pair is one stop of the Tab key: on to the shown page
        QTest::keyClick(form.tabDvd(), Qt::Key_Tab);
        QVERIFY(form.mediumType()->hasFocus());
    }

    void mediaArrowsCount_data()
    {
        QTest::addColumn<EntryForm::Variant>("variant");
        QTest::addColumn<QString>("up");
        QTest::addColumn<QString>("down");
        QTest::newRow("add dialog")
            << EntryForm::Variant::Add << QStringLiteral("Image1") << QStringLiteral("Image2");
        QTest::newRow("edit dialog")
            << EntryForm::Variant::Edit << QStringLiteral("Image2") << QStringLiteral("Image3");
    }
    void mediaArrowsCount()
    {
        // The arrow buttons carry different object names in the two variants, so each row names
        // its own pair.
        QFETCH(EntryForm::Variant, variant);
        QFETCH(QString, up);
        QFETCH(QString, down);
        EntryForm form(variant);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* upArrow = form.findChild<QToolButton*>(up);
        auto* downArrow = form.findChild<QToolButton*>(down);
        QVERIFY(upArrow && downArrow);
        QSignalSpy changed(&form, &EntryForm::mediaCountChanged);
        // The counter starts at one and always shows two digits.
        QCOMPARE(form.mediaCount()->text(), QStringLiteral("01"));
        QTest::mouseClick(upArrow, Qt::LeftButton);
        QCOMPARE(form.mediaCount()->text(), QStringLiteral("02"));
        QTest::mouseClick(downArrow, Qt::LeftButton);
        QTest::mouseClick(downArrow, Qt::LeftButton);
        QCOMPARE(form.mediaCount()->text(), QStringLiteral("01")); // not below one
        // Three clicks give three signals, so the down click that stays at "01" still emits
        // mediaCountChanged.
        QCOMPARE(changed.count(), 3);
    }

    // Each track block answers for its own controls; the names are what the dialogs and the
    // disc read-in look for.
    void trackBoxesKeepTheirNames_data()
    {
        QTest::addColumn<EntryForm::Variant>("variant");
        QTest::addColumn<QStringList>("audio");
        QTest::addColumn<QStringList>("subtitles");
        // The two variants differ only in the names of the RemoveDuplicates links.
        QTest::newRow("add dialog")
            << EntryForm::Variant::Add
            << names("ComboBox4,ComboBox5,kanaele,sprachen,XPHoverLabel4,XPHoverLabel6,"
                     "XPHoverLabel10")
            << names("ComboBox6,ComboBox7,untertitel,XPHoverLabel5,XPHoverLabel7,XPHoverLabel11");
        QTest::newRow("edit dialog")
            << EntryForm::Variant::Edit
            << names("ComboBox4,ComboBox5,kanaele,sprachen,XPHoverLabel4,XPHoverLabel6,"
                     "XPHoverLabel12")
            << names("ComboBox6,ComboBox7,untertitel,XPHoverLabel5,XPHoverLabel7,XPHoverLabel13");
    }
    void trackBoxesKeepTheirNames()
    {
        QFETCH(EntryForm::Variant, variant);
        QFETCH(QStringList, audio);
        QFETCH(QStringList, subtitles);
        EntryForm form(variant);
        // Collects, in this order, each column's combo name, the list name, and the names of the
        // Add, Remove and RemoveDuplicates links; the data rows follow the same order.
        const auto namesIn = [](entry::TrackBox* box) {
            QStringList out;
            for (int i = 0; i < box->columnCount(); ++i)
                out << box->combo(i)->objectName();
            out << box->list()->objectName();
            for (auto link : {entry::TrackBox::Link::Add, entry::TrackBox::Link::Remove,
                              entry::TrackBox::Link::RemoveDuplicates})
                out << box->link(link)->objectName();
            return out;
        };
        QCOMPARE(namesIn(form.audioTracks()), audio);
        QCOMPARE(namesIn(form.subtitleTracks()), subtitles);
        // These layout values are checked so that a change to the column width, the visible item
        // count or the channel length limit shows.
        QCOMPARE(form.audioList()->columnWidth(0), 116);
        QCOMPARE(form.subtitleAttribute()->maxVisibleItems(), 16);
        QCOMPARE(form.channels()->lineEdit()->maxLength(), 12);
    }
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestEntryForm)
#include "tst_entryform.moc"
