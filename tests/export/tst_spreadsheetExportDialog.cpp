// The spreadsheet export dialog driven as a user does: fields dragged between the lists,
// profiles saved, chosen and discarded, and exports read back by an independent reader.
#include "export/ExportFieldList.h"
#include "export/SpreadsheetExportDialog.h"
#include "support/MainWindowControls.h"

#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/Program.h"
#include "common/Cp1252.h"
#include "support/ScriptedDialogs.h"
#include "support/SpecialFiles.h"
#include "support/TempCatalog.h"
#include "ui/TaskPanel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace korvel;
using namespace Qt::StringLiterals;
using entry::ListRows;
using exporting::ExportFieldList;
using exporting::SpreadsheetExportDialog;
using Kind = ui::MessageBoxes::Kind;

namespace {

// The 31 captions in the order in which the dialog offers them in the available list when it
// opens.
const QStringList kCaptions{
    u"Titel"_s,           u"Darsteller"_s, u"Regie"_s,      u"Beschreibung"_s,  u"Musik"_s,
    u"Genre"_s,           u"Spieldauer"_s, u"Datum"_s,      u"Produzent"_s,     u"Drehbuch"_s,
    u"Kostüme"_s,         u"Effekte"_s,    u"FSK"_s,        u"Originaltitel"_s, u"EAN"_s,
    u"Region"_s,          u"Kommentar"_s,  u"Preis"_s,      u"Wertung"_s,       u"Eingabedatum"_s,
    u"Medientyp"_s,       u"Mastering"_s,  u"Bildformat"_s, u"Bildtyp"_s,       u"Medienanzahl"_s,
    u"Nummer"_s,          u"Cover"_s,      u"Verliehen"_s,  u"Verliehen an"_s,  u"Verleihdatum"_s,
    u"Verleihkommentar"_s};

// Reads a profile file as lines of Windows-1252 text, the form the dialog writes.
QStringList readLines(const QString& path)
{
    QStringList lines;
    Cp1252::readLines(path, lines);
    return lines;
}

// Gives an empty array when the file cannot be opened, so comparing before and after also catches
// a file that went missing.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The cells of a spreadsheet file as Debian's python3-xlrd reads them; every cell must be
// text (or empty).
QList<QStringList> readSpreadsheet(const QString& path)
{
    // Same interpreter search as in the export test: /usr/bin first, then PATH.
    QString python = QStandardPaths::findExecutable(u"python3"_s, {u"/usr/bin"_s});
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(u"python3"_s);
    // qFatal ends the whole test program instead of failing a single test, because no export can
    // be checked without the reader.
    if (python.isEmpty())
        qFatal("python3 with python3-xlrd is needed");
    const QString script = u"import json, sys, xlrd\n"
                           "book = xlrd.open_workbook(sys.argv[1])\n"
                           "sheet = book.sheet_by_index(0)\n"
                           "print(json.dumps([[[sheet.cell_type(r, c), sheet.cell_value(r, c)]\n"
                           "    for c in range(sheet.ncols)] for r in range(sheet.nrows)]))\n"_s;
    QProcess p;
    p.start(python, {u"-c"_s, script, path});
    // Waits up to 60 seconds; a timeout, crash or non-zero exit aborts with the script's stderr.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("xlrd failed: %s", p.readAllStandardError().constData());
    // One list of cell strings per sheet row, caption row included, so callers compare whole rows.
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray()) {
            const int type = cell.toArray()[0].toInt(); // 1 text, 0 empty
            // Only text cells and empty cells with an empty value are allowed; any other type
            // aborts.
            if (type != 1 && !(type == 0 && cell.toArray()[1].toString().isEmpty()))
                qFatal("a cell of type %d", type);
            cells << cell.toArray()[1].toString();
        }
        rows << cells;
    }
    return rows;
}

} // namespace

// Drives the dialog on its own with a scripted environment. init gives every test function a fresh
// environment, catalog and output folder holding entries 1 (Zorro) and 2 (Alien).
class TestSpreadsheetExportDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestEnvironment> m_env;
    // Temporary catalog rebuilt for each test; its store is passed to each dialog.
    std::unique_ptr<korvel::testsupport::TempCatalog> m_catalog;
    // Output folder for exports. Tests check that it stays empty when an export is refused.
    std::unique_ptr<QTemporaryDir> m_out;

    // Profiles live in "Excel-Profile" below the environment's program folder, one "<name>.prf"
    // file per profile.
    QString profiles() const { return QDir(m_env->programDir()).filePath(u"Excel-Profile"_s); }
    QString profile(const QString& name) const
    {
        return QDir(profiles()).filePath(name + u".prf"_s);
    }

    // Shows the dialog on the given rows; the tests mostly pass keys 1 and 2 with an empty second
    // list.
    std::unique_ptr<SpreadsheetExportDialog> open(const entry::ListRows& rows)
    {
        auto d =
            std::make_unique<SpreadsheetExportDialog>(m_env->context, m_catalog->store(), rows);
        d->show();
        return d;
    }
    // A real mouse click at the centre of the named link. XPHoverLabel1 saves a profile,
    // XPHoverLabel2 discards one, and XPHoverLabel4 starts the export, as the tests below use
    // them.
    static void clickLink(QWidget& window, const QString& name)
    {
        auto* link = test::child<ui::HoverLink>(window, name);
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    }
    // ListView2 holds the fields chosen for export.
    static ExportFieldList* used(QWidget& d)
    {
        return test::child<ExportFieldList>(d, u"ListView2"_s);
    }
    // ListView1 holds the fields still on offer.
    static ExportFieldList* available(QWidget& d)
    {
        return test::child<ExportFieldList>(d, u"ListView1"_s);
    }
    static QComboBox* combo(QWidget& d) { return test::child<QComboBox>(d, u"ComboBox1"_s); }
    static QStringList items(QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    // Picks the field in from with the mouse and drops it on to, on the row of before (below
    // the last row when before is empty). Returns whether the target took the drop.
    static bool drag(ExportFieldList* from, const QString& field, ExportFieldList* to,
                     const QString& before = {})
    {
        // Aborts unless exactly one row carries the field's text.
        const QList<QTreeWidgetItem*> found = from->findItems(field, Qt::MatchExactly);
        if (found.size() != 1)
            qFatal("no field %s", qPrintable(field));
        from->scrollToItem(found[0]);
        // The click selects the field, so selectedIndexes() yields mime data for that field alone.
        QTest::mouseClick(from->viewport(), Qt::LeftButton, {},
                          from->visualItemRect(found[0]).center());
        std::unique_ptr<QMimeData> mime(
            from->model()->mimeData(from->selectionModel()->selectedIndexes()));
        // Ten pixels in and two above the bottom of the viewport, below the last row, which the
        // target treats as the end.
        QPoint at(10, to->viewport()->height() - 2);
        if (!before.isEmpty()) {
            QTreeWidgetItem* target = to->findItems(before, Qt::MatchExactly).value(0);
            if (!target)
                qFatal("no field %s", qPrintable(before));
            to->scrollToItem(target);
            at = to->visualItemRect(target).center();
        }
        // Offers both copy and move, so the target's own choice of action decides the result.
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(to->viewport(), &enter);
        // A list that refuses the drag on enter gets no move or drop event, and the call returns
        // false.
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(to->viewport(), &move);
        // The events are sent directly; no real drag loop runs, so the test does not depend on the
        // window system.
        QDropEvent drop(at, actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(to->viewport(), &drop);
        return drop.isAccepted();
    }
    static void typeProfileName(QWidget& d, const QString& name)
    {
        // Selecting all first makes the typed name replace whatever the combo box shows.
        QLineEdit* edit = combo(d)->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, name);
    }
    static void pickProfile(QWidget& d, const QString& name)
    {
        // Fails the test when the name is not an item; QVERIFY2 returns from this helper only.
        QComboBox* c = combo(d);
        const int index = c->findText(name);
        QVERIFY2(index >= 0, qPrintable(name));
        // Picks the item with the mouse in the popup, so the choice goes through the same signals
        // as a user's pick. The QTRY checks wait for the popup to appear and to close.
        c->showPopup();
        QAbstractItemView* view = c->view();
        QTRY_VERIFY(view->isVisible());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(index, 0)).center());
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(c->currentText(), name);
    }
    // Queues the answer for the scripted file dialog before triggering the action that opens it;
    // the dialog takes the next queued answer.
    void setTarget(QWidget& d, const QString& answer)
    {
        m_env->files.answers.enqueue(answer);
        test::child<QAction>(d, u"filenameeditButton"_s)->trigger();
    }
    // A profile file as another program (or an older version) may have left it.
    void writeProfile(const QString& name, const QStringList& lines)
    {
        QDir().mkpath(profiles());
        QVERIFY(Cp1252::writeLines(profile(name), lines));
    }
    // Used to script the answers of the message boxes and to compare the buttons they offered.
    const ui::MessageBoxes::Button Ok = ui::MessageBoxes::Ok;
    const ui::MessageBoxes::Button Cancel = ui::MessageBoxes::Cancel;

  private slots:
    void init()
    {
        // Each test starts with no profiles and no output, so message counts and folder listings
        // start from zero.
        m_env = std::make_unique<test::TestEnvironment>();
        m_catalog = std::make_unique<korvel::testsupport::TempCatalog>();
        m_out = std::make_unique<QTemporaryDir>();
        m_catalog->insertEntry(1, 11, {{u"titel"_s, u"Zorro"_s}, {u"genre"_s, u"Western"_s}});
        m_catalog->insertEntry(2, 12, {{u"titel"_s, u"Alien"_s}, {u"genre"_s, u"SciFi"_s}});
    }
    void cleanup()
    {
        // Catalog first, then environment, then output folder.
        m_catalog.reset();
        m_env.reset();
        m_out.reset();
    }

    // On showing: all 31 fields offered in their order, none used, no profile chosen.
    void showing()
    {
        // Written before the dialog opens, so the combo box has to list it after the "<< keines
        // >>" entry.
        writeProfile(u"Kurz"_s, {u"Titel"_s});
        auto d = open({{1, 2}, {}});
        QCOMPARE(d->windowTitle(), u"Excel-Export"_s);
        QCOMPARE(available(*d)->fields(), kCaptions);
        QVERIFY(used(*d)->fields().isEmpty());
        QCOMPARE(items(combo(*d)), (QStringList{u"<< keines >>"_s, u"Kurz"_s}));
        QCOMPARE(combo(*d)->currentText(), u"<< keines >>"_s);
        QVERIFY(test::child<QLineEdit>(*d, u"filenameedit"_s)->text().isEmpty());
    }

    // "Verwendet" takes fields from "Verfügbar" and from itself, "Verfügbar" only from
    // "Verwendet"; a field goes before the row it is dropped on, or to the end.
    void dragAndDrop()
    {
        // Traced: Titel and Genre go to the end and Preis goes before Titel, which gives Preis,
        // Titel, Genre and leaves 31 - 3 = 28 fields on offer.
        auto d = open({{1, 2}, {}});
        ExportFieldList* u = used(*d);
        ExportFieldList* a = available(*d);
        QVERIFY(drag(a, u"Titel"_s, u));
        QVERIFY(drag(a, u"Genre"_s, u));
        QVERIFY(drag(a, u"Preis"_s, u, u"Titel"_s));
        QCOMPARE(u->fields(), (QStringList{u"Preis"_s, u"Titel"_s, u"Genre"_s}));
        QCOMPARE(a->fields().size(), 28);
        QVERIFY(!a->fields().contains(u"Preis"_s));

        // Dropping Genre on Preis moves it in front of Preis.
        QVERIFY(drag(u, u"Genre"_s, u, u"Preis"_s)); // within "Verwendet": reordered
        QCOMPARE(u->fields(), (QStringList{u"Genre"_s, u"Preis"_s, u"Titel"_s}));
        QVERIFY(drag(u, u"Genre"_s, u)); // to the end
        QCOMPARE(u->fields(), (QStringList{u"Preis"_s, u"Titel"_s, u"Genre"_s}));
        // A field dropped on its own row stays where it is; the drop still counts as taken.
        QVERIFY(drag(u, u"Titel"_s, u, u"Titel"_s)); // on itself: nothing moves
        QCOMPARE(u->fields(), (QStringList{u"Preis"_s, u"Titel"_s, u"Genre"_s}));

        // Within the available list the drop is refused and the order stays as it was.
        QVERIFY(!drag(a, u"Musik"_s, a, u"Darsteller"_s)); // "Verfügbar" does not reorder
        QCOMPARE(a->fields().first(), u"Darsteller"_s);
        // Fields go back to the available list before the row they land on too; with Titel used,
        // Darsteller was first there.
        QVERIFY(drag(u, u"Preis"_s, a, u"Darsteller"_s));
        QCOMPARE(u->fields(), (QStringList{u"Titel"_s, u"Genre"_s}));
        QCOMPARE(a->fields().mid(0, 2), (QStringList{u"Preis"_s, u"Darsteller"_s}));
        // No move loses or duplicates a field: the two lists always add up to all 31.
        QCOMPARE(a->fields().size() + u->fields().size(), 31);
    }

    // A profile is saved under the typed name, chosen again (its fields used, "Beschreibung"
    // now before "Regie"), and discarded after the question.
    void profileSavedChosenAndDiscarded()
    {
        // The order of the used list is Genre, Titel, and the profile file must keep that order
        // line by line.
        auto d = open({{1, 2}, {}});
        drag(available(*d), u"Genre"_s, used(*d));
        drag(available(*d), u"Titel"_s, used(*d));
        typeProfileName(*d, u"Meine Liste"_s);
        clickLink(*d, u"XPHoverLabel1"_s);
        QCOMPARE(readLines(profile(u"Meine Liste"_s)), (QStringList{u"Genre"_s, u"Titel"_s}));
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Information);
        // The confirmation shows the profile name in capitals.
        QCOMPARE(m_env->boxes.shown[0].text, u"Die neue Profildatei MEINE LISTE wurde erstellt."_s);
        QCOMPARE(items(combo(*d)), (QStringList{u"<< keines >>"_s, u"Meine Liste"_s}));

        // Choosing "<< keines >>" empties the used list and restores the full offer in its opening
        // order.
        pickProfile(*d, u"<< keines >>"_s);
        QVERIFY(used(*d)->fields().isEmpty());
        QCOMPARE(available(*d)->fields(), kCaptions);

        pickProfile(*d, u"Meine Liste"_s);
        QCOMPARE(used(*d)->fields(), (QStringList{u"Genre"_s, u"Titel"_s}));
        // After loading a profile the remaining fields are no longer in kCaptions order.
        QCOMPARE(available(*d)->fields().mid(0, 4),
                 (QStringList{u"Darsteller"_s, u"Beschreibung"_s, u"Regie"_s, u"Musik"_s}));

        // Cancel on the discard question leaves the file in place; the next click answers Ok.
        m_env->boxes.answers.enqueue(Cancel);
        clickLink(*d, u"XPHoverLabel2"_s);
        QCOMPARE(m_env->boxes.shown.last().kind, Kind::Confirmation);
        QCOMPARE(m_env->boxes.shown.last().text,
                 u"Das aktuell gewählte Profil MEINE LISTE wird gelöscht."_s);
        QCOMPARE(m_env->boxes.shown.last().buttons, Ok | Cancel);
        QVERIFY(QFileInfo::exists(profile(u"Meine Liste"_s)));

        m_env->boxes.answers.enqueue(Ok);
        clickLink(*d, u"XPHoverLabel2"_s);
        QVERIFY(!QFileInfo::exists(profile(u"Meine Liste"_s)));
        // Once discarded, the profile leaves the combo box and its fields leave the used list.
        QCOMPARE(items(combo(*d)), QStringList{u"<< keines >>"_s});
        QVERIFY(used(*d)->fields().isEmpty());
    }

    // An existing profile is overwritten only after the warning: Abort writes nothing.
    void overwriteAsksFirst()
    {
        // Written before the dialog opens, so "Alt" already exists when the same name is typed.
        writeProfile(u"Alt"_s, {u"Titel"_s, u"Preis"_s});
        const QByteArray before = fileBytes(profile(u"Alt"_s));
        auto d = open({{1, 2}, {}});
        drag(available(*d), u"Genre"_s, used(*d));
        typeProfileName(*d, u"Alt"_s);
        // Typing an existing name only sets the name; the profile's fields are not loaded.
        QCOMPARE(used(*d)->fields(), QStringList{u"Genre"_s}); // typing loads nothing
        m_env->boxes.answers.enqueue(Cancel);
        clickLink(*d, u"XPHoverLabel1"_s);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Warning);
        QCOMPARE(m_env->boxes.shown[0].text,
                 u"Der gewählte Name ist bereits vergeben. Diese Operation wird deshalb die "
                 "bestehende Profildatei überschreiben."_s);
        QCOMPARE(m_env->boxes.shown[0].buttons, Ok | Cancel);
        // Cancel on the warning leaves the old file byte for byte as it was.
        QCOMPARE(fileBytes(profile(u"Alt"_s)), before);

        m_env->boxes.answers.enqueue(Ok);
        clickLink(*d, u"XPHoverLabel1"_s);
        QCOMPARE(readLines(profile(u"Alt"_s)), QStringList{u"Genre"_s});
        QCOMPARE(items(combo(*d)), (QStringList{u"<< keines >>"_s, u"Alt"_s}));
    }

    // Each row gives a typed name, the expected message kind and its text; every name except the
    // placeholder gets the same error text.
    void profileNameRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        const QString invalid =
            u"Der Profilname ist als Dateiname nicht zulässig. Er darf weder leer sein noch mit "
            "einem Leerzeichen oder Punkt beginnen oder enden, keine Ordnerangabe (\"..\") und "
            "keines der Zeichen \\ / : * ? \" < > | enthalten."_s;
        // Typing the placeholder text itself counts as no name and gets the explanation instead of
        // an error.
        QTest::newRow("no name") << u"<< keines >>"_s << int(Kind::Information)
                                 << u"Um ein neues Profil anzulegen, geben Sie den gewünschten "
                                    "Namen in das Feld \"Vorhandene Profile\" ein und klicken "
                                    "Sie DANACH auf speichern. Wollen Sie kein neues Profil "
                                    "anlegen, so benötigen Sie \"Speichern\" nicht. Klicken Sie "
                                    "einfach auf \"Schließen\", die gewählten Felder werden dann "
                                    "automatisch für den Export übernommen."_s;
        // Covers a parent folder, a bare "..", a subfolder, forbidden characters and a trailing
        // blank.
        QTest::newRow("parent folder") << u"../fremd"_s << int(Kind::Error) << invalid;
        QTest::newRow("dots only") << u".."_s << int(Kind::Error) << invalid;
        QTest::newRow("sub folder") << u"unter/profil"_s << int(Kind::Error) << invalid;
        QTest::newRow("backslash") << u"a\\b"_s << int(Kind::Error) << invalid;
        QTest::newRow("colon") << u"c:profil"_s << int(Kind::Error) << invalid;
        QTest::newRow("question mark") << u"wer?"_s << int(Kind::Error) << invalid;
        QTest::newRow("trailing blank") << u"profil "_s << int(Kind::Error) << invalid;
    }
    // Names that cannot be a file in "Excel-Profile" are refused; no file is written anywhere.
    void profileNameRefused()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(QString, message);
        auto d = open({{1, 2}, {}});
        drag(available(*d), u"Titel"_s, used(*d));
        typeProfileName(*d, name);
        clickLink(*d, u"XPHoverLabel1"_s);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(int(m_env->boxes.shown[0].kind), kind);
        QCOMPARE(m_env->boxes.shown[0].text, message);
        // A refused name must not even create the profile folder; the program folder stays empty.
        QVERIFY(!QFileInfo::exists(profiles()));
        QCOMPARE(QDir(m_env->programDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
        // Verwerfen refuses it too rather than deleting outside the folder.
        writeProfile(u"x"_s, {u"Titel"_s});
        QFile outside(QDir(m_env->programDir()).filePath(u"fremd.prf"_s));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.close();
        m_env->boxes.answers.enqueue(Ok);
        clickLink(*d, u"XPHoverLabel2"_s);
        QVERIFY(outside.exists());
    }

    // The messages of "Speichern" and "Verwerfen" that need no name.
    void profileFolderAndChoiceMessages()
    {
        // "Excel-Profile" cannot be made: a file of that name is in the way.
        QFile blocker(profiles());
        // A file at the folder's path keeps the folder from being created.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto d = open({{1, 2}, {}});
        // With no used fields, saving shows nothing at all, not even the folder error.
        clickLink(*d, u"XPHoverLabel1"_s); // no fields used: nothing happens
        QVERIFY(m_env->boxes.shown.isEmpty());
        drag(available(*d), u"Titel"_s, used(*d));
        typeProfileName(*d, u"Neu"_s);
        clickLink(*d, u"XPHoverLabel1"_s);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Error);
        QCOMPARE(m_env->boxes.shown[0].text,
                 u"Fehler beim Erstellen des Ordners zum Speichern der Profile."_s);

        // Discarding while "<< keines >>" is chosen asks for a valid profile to be chosen first.
        pickProfile(*d, u"<< keines >>"_s);
        clickLink(*d, u"XPHoverLabel2"_s);
        QCOMPARE(m_env->boxes.shown.last().kind, Kind::Information);
        QCOMPARE(m_env->boxes.shown.last().text,
                 u"Bitte wählen Sie zunächst im Feld \"Vorhandene Profile\" ein gültiges Profil "
                 "aus."_s);
    }

    // A profile line that names no offered field is left out; the others are matched in any
    // case and shown as offered.
    void unknownProfileLineLeftOut()
    {
        // "  titel " matches Titel despite the blanks and the case, and "GENRE" matches Genre.
        // "Unsinn" and the empty line match no field and are dropped, leaving 31 - 2 = 29 fields
        // on offer.
        writeProfile(u"Fremd"_s, {u"  titel "_s, u"Unsinn"_s, u""_s, u"GENRE"_s});
        auto d = open({{1, 2}, {}});
        pickProfile(*d, u"Fremd"_s);
        QCOMPARE(used(*d)->fields(), (QStringList{u"Titel"_s, u"Genre"_s}));
        QCOMPARE(available(*d)->fields().size(), 29);
        // The target has no extension; the export writes "fremd.xls".
        setTarget(*d, m_out->filePath(u"fremd"_s));
        clickLink(*d, u"XPHoverLabel4"_s);
        QCOMPARE(m_env->boxes.shown.last().kind, Kind::Information);
        // The caption row uses the offered spelling, not the spelling in the profile.
        QCOMPARE(readSpreadsheet(m_out->filePath(u"fremd.xls"_s)).first(),
                 (QStringList{u"Titel"_s, u"Genre"_s}));
    }

    void exportStopsWithAMessage_data()
    {
        QTest::addColumn<bool>("withField");
        QTest::addColumn<bool>("withRows");
        QTest::addColumn<QString>("message");
        // The order of checks shows in the rows: without fields the file dialog is never opened,
        // while in the other two rows it is.
        QTest::newRow("no field") << false << true
                                  << u"Es wurde keine Felder für den Export gewählt. Ziehen Sie "
                                     "die gewünschten Felder mittels Drag&Drop von der rechten "
                                     "Tabelle in dir linke."_s;
        QTest::newRow("no target") << true << true << u"Es wurde keine Ausgabedatei gewählt."_s;
        QTest::newRow("no rows") << true << false << u"Keine Daten zum Exportieren vorhanden."_s;
    }
    // Missing fields, target or data stop the export with a message; nothing is written.
    void exportStopsWithAMessage()
    {
        QFETCH(bool, withField);
        QFETCH(bool, withRows);
        QFETCH(QString, message);
        // An empty ListRows stands for a list with nothing to export.
        auto d = open(withRows ? entry::ListRows{{1, 2}, {}} : entry::ListRows{});
        if (withField)
            drag(available(*d), u"Titel"_s, used(*d));
        // In the "no rows" row a target is answered, so only the missing data can stop the export.
        // In the "no target" row no answer is queued, and the message about no output file is
        // expected.
        if (!withRows)
            m_env->files.answers.enqueue(m_out->filePath(u"leer.xls"_s));
        clickLink(*d, u"XPHoverLabel4"_s);
        QCOMPARE(m_env->files.titles,
                 withField ? QStringList{u"Ziel für Export suchen"_s} : QStringList());
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Information);
        QCOMPARE(m_env->boxes.shown[0].text, message);
        // No row writes anything, and the dialog stays open.
        QVERIFY(QDir(m_out->path()).isEmpty());
        QVERIFY(d->isVisible());
    }

    // More entries than one file can hold: the writer's message, and no file.
    void tooManyEntriesForOneFile()
    {
        // 65535 entries plus the caption row and the empty row make 65537 rows, one more than the
        // stated maximum of 65536.
        entry::ListRows rows;
        for (qint64 k = 1; k <= 65535; ++k)
            rows.all << k;
        auto d = open(rows);
        drag(available(*d), u"Titel"_s, used(*d));
        setTarget(*d, m_out->filePath(u"gross.xls"_s));
        clickLink(*d, u"XPHoverLabel4"_s);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Error);
        QCOMPARE(m_env->boxes.shown[0].text,
                 u"Die Daten passen nicht in eine Excel-Datei: sie kann höchstens 65536 Zeilen "
                 "(Überschriften eingeschlossen) aufnehmen."_s);
        // The limit is checked before anything is written, so no partial file is left.
        QVERIFY(QDir(m_out->path()).isEmpty());
    }

    void failedWriteKeepsThePreviousFile_data()
    {
        QTest::addColumn<bool>("folderIsAFile");
        QTest::newRow("disk full") << false;
        QTest::newRow("target folder is a file") << true;
    }
    // A file that cannot be written gives the error message, no success; a file written
    // before stays whole, and the task panel is usable again.
    void failedWriteKeepsThePreviousFile()
    {
        QFETCH(bool, folderIsAFile);
        // 78 more entries with 250-character titles, about 19500 characters of text alone, far
        // more than the 8 KiB allowed below.
        for (int k = 3; k <= 80; ++k)
            m_catalog->insertEntry(k, 10 + k, {{u"titel"_s, QString(250, QLatin1Char('T'))}});
        const QByteArray before("vorige Datei");
        // For "disk full" the target is an existing file whose content must survive. For the other
        // row a file named "ordner" stands where the target's folder should be.
        const QString blocker = m_out->filePath(folderIsAFile ? u"ordner"_s : u"alt.xls"_s);
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
        f.close();
        entry::ListRows rows;
        for (qint64 k = 1; k <= 80; ++k)
            rows.all << k;
        auto d = open(rows);
        drag(available(*d), u"Titel"_s, used(*d));
        setTarget(*d, folderIsAFile ? m_out->filePath(u"ordner/neu.xls"_s) : blocker);
        {
            ::testsupport::FileSizeLimit limit(8 * 1024);
            QVERIFY(limit.active());
            clickLink(*d, u"XPHoverLabel4"_s);
        }
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Error);
        // The general message, then what kept the file from being written.
        const QString text = m_env->boxes.shown[0].text;
        const QString general =
            u"Bei der Exportierung trat ein Fehler auf. Ausführung nicht erfolgreich.\n\n"
            "Die Datei \"%1\" kann nicht geschrieben werden: "_s.arg(
                folderIsAFile ? m_out->filePath(u"ordner/neu.xls"_s) : blocker);
        QVERIFY2(text.startsWith(general), qPrintable(text));
        if (folderIsAFile)
            QCOMPARE(text.mid(general.size()), u"\"%1\" ist kein Ordner."_s.arg(blocker));
        else // the file system's own words for the full disk
            QVERIFY2(text.size() > general.size() + 1 && text.endsWith(u'.'), qPrintable(text));
        // The error is shown after the wait cursor is gone.
        QVERIFY(!m_env->boxes.shown[0].underWaitCursor);
        QCOMPARE(fileBytes(blocker), before);
        // The blocker is the only file in the folder afterwards, so no partial or side file is
        // left next to it.
        QCOMPARE(QDir(m_out->path()).entryList(QDir::Files),
                 QStringList{QFileInfo(blocker).fileName()});
        // The export disables the task panel while it runs; after the failure the panel must be
        // usable again.
        QVERIFY(test::child<ui::TaskPanel>(*d, QString())->isEnabled());
        QVERIFY(d->isVisible());
    }

    void unwritableTargetTellsWhy_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        // Each reason names the first path part that is wrong, with %1 replaced by the output
        // folder: a missing folder, a file standing in for a folder, or a folder standing in for
        // the target.
        QTest::newRow("folder missing")
            << u"fehlt/neu.xls"_s << u"Der Ordner \"%1/fehlt\" existiert nicht."_s;
        QTest::newRow("two folders missing")
            << u"fehlt/auch/neu.xls"_s << u"Der Ordner \"%1/fehlt/auch\" existiert nicht."_s;
        QTest::newRow("folder is a file")
            << u"datei.txt/neu.xls"_s << u"\"%1/datei.txt\" ist kein Ordner."_s;
        QTest::newRow("a file below a file")
            << u"datei.txt/unter/neu.xls"_s << u"\"%1/datei.txt\" ist kein Ordner."_s;
        QTest::newRow("target is a folder")
            << u"ordner.xls"_s << u"\"%1/ordner.xls\" ist ein Ordner."_s;
    }
    // A typed target that cannot be written: the general message and, in German, why.
    void unwritableTargetTellsWhy()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        // datei.txt is the file that stands in for a folder, and ordner.xls the folder that stands
        // in for the target.
        QFile file(m_out->filePath(u"datei.txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(QDir(m_out->path()).mkdir(u"ordner.xls"_s));
        auto d = open({{1, 2}, {}});
        drag(available(*d), u"Titel"_s, used(*d));
        auto* edit = test::child<QLineEdit>(*d, u"filenameedit"_s);
        // The target is typed into the field, so the export runs without asking the file dialog.
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, m_out->filePath(target));
        clickLink(*d, u"XPHoverLabel4"_s);
        QVERIFY(m_env->files.titles.isEmpty());
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Error);
        QCOMPARE(m_env->boxes.shown[0].text,
                 u"Bei der Exportierung trat ein Fehler auf. Ausführung nicht erfolgreich.\n\n"
                 "Die Datei \"%1\" kann nicht geschrieben werden: %2"_s.arg(
                     m_out->filePath(target), reason.arg(m_out->path())));
        // Nothing is created: the folder still holds only the two prepared entries, and ordner.xls
        // is still empty.
        QCOMPARE(QDir(m_out->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{u"datei.txt"_s, u"ordner.xls"_s}));
        QVERIFY(QDir(m_out->filePath(u"ordner.xls"_s)).isEmpty());
        QVERIFY(d->isVisible());
    }
};

// Through the main window: its menu opens the dialog with the list's rows and selection.
class TestSpreadsheetExportFromList : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestEnvironment> m_env;
    // Started in init on a fresh catalog with four entries; the menu action opens the dialog from
    // here.
    std::unique_ptr<app::MainWindow> m_main;
    std::unique_ptr<QTemporaryDir> m_out;

    // Clicks the centre of column 1 in the given row, with modifiers to extend the selection.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        app::MovieListView* list = test::movieList(*m_main);
        const QRect r = list->visualRect(test::movieModel(*m_main)->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, r.center());
    }
    // Keys of the selected rows in the order selectedRows() gives them; used to check that
    // exporting leaves the selection alone.
    QList<int> selectedKeys() const
    {
        QList<int> keys;
        for (int row : test::movieList(*m_main)->selectedRows())
            keys << test::movieModel(*m_main)->keyOfRow(row);
        return keys;
    }
    // Opens the dialog from the menu and exports the fields into target.
    void exportThroughMenu(const QStringList& fields, const QString& target)
    {
        bool driven = false;
        // The dialog is modal, so the queued lambda runs inside its event loop once the menu
        // action has opened it, and finds it as the active modal widget.
        QTimer::singleShot(0, this, [&] {
            auto* d = qobject_cast<SpreadsheetExportDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            // Closes the dialog if a failed check returns from the lambda early, so the dialog's
            // event loop ends instead of hanging the test.
            const auto closer = qScopeGuard([d] {
                if (d->isVisible())
                    d->reject();
            });
            auto* from = test::child<ExportFieldList>(*d, u"ListView1"_s);
            auto* to = test::child<ExportFieldList>(*d, u"ListView2"_s);
            // Same synthetic drag as drag() above, offering only a copy and skipping the move
            // event, each field to the end of the used list.
            for (const QString& field : fields) {
                QTreeWidgetItem* item = from->findItems(field, Qt::MatchExactly).value(0);
                QVERIFY2(item, qPrintable(field));
                from->scrollToItem(item);
                QTest::mouseClick(from->viewport(), Qt::LeftButton, {},
                                  from->visualItemRect(item).center());
                std::unique_ptr<QMimeData> mime(
                    from->model()->mimeData(from->selectionModel()->selectedIndexes()));
                const QPoint at(10, to->viewport()->height() - 2);
                QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
                QApplication::sendEvent(to->viewport(), &enter);
                QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
                QApplication::sendEvent(to->viewport(), &drop);
            }
            QCOMPARE(to->fields(), fields);
            // The export link asks the scripted file dialog for the target queued here.
            m_env->files.answers.enqueue(target);
            auto* link = test::child<ui::HoverLink>(*d, u"XPHoverLabel4"_s);
            QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
            driven = true;
        });
        test::child<QAction>(*m_main->menuBar(), u"ExcelExport1"_s)->trigger();
        // Fails if the lambda never reached its end, for instance because no modal dialog was
        // found.
        QVERIFY(driven);
    }

  private slots:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        // Starts from empty settings, so no stored state from another run changes the list.
        m_env->clearSettings();
        m_out = std::make_unique<QTemporaryDir>();
        // The add lambda sets key, visiblenr and title over the extra columns; visiblenr is 100 +
        // key, so Alien with key 3 shows "103" under Nummer.
        const QString catalog = m_env->makeCatalog();
        // In the list's title order: Alien (3), Brazil (1), Casablanca (4), Dune (2).
        const auto add = [&](int key, const QString& title, const QVariantMap& more) {
            QVariantMap row = more;
            row.insert(u"nummer"_s, key);
            row.insert(u"visiblenr"_s, 100 + key);
            row.insert(u"titel"_s, title);
            test::TestEnvironment::addEntry(catalog, row);
        };
        add(1, u"Brazil"_s,
            {{u"laufzeit"_s, u"132"_s},
             {u"preis"_s, 9.5},
             {u"wertung"_s, 7},
             {u"medienanzahl"_s, 2},
             {u"bildformat"_s, u"1"_s},
             {u"genre"_s, u"Satire"_s}});
        add(2, u"Dune"_s, {{u"laufzeit"_s, u""_s}, {u"fsk"_s, u""_s}, {u"genre"_s, u"SciFi"_s}});
        add(3, u"Alien"_s,
            {{u"laufzeit"_s, u"117"_s},
             {u"wertung"_s, 0},
             {u"bildformat"_s, u"0"_s},
             {u"kostueme"_s, u"Jörg Ärmel"_s}});
        // An 11-character prefix plus 300 characters gives a 311-character title, which the file
        // cuts to 251 characters plus "...".
        add(4, u"Casablanca "_s + QString(300, QLatin1Char('x')), {{u"preis"_s, 4}});
        m_main = app::startMainWindow(m_env->context, {});
        QVERIFY(m_main);
        m_main->show();
        // All four entries must be in the list before a test selects rows by position.
        QCOMPARE(test::movieModel(*m_main)->rowCount(), 4);
    }
    void cleanup()
    {
        m_main.reset();
        m_env.reset();
        m_out.reset();
    }

    void oneOrNoSelectedExportsAll_data()
    {
        QTest::addColumn<int>("selectedRow");
        QTest::newRow("none selected") << -1;
        // Row 2 is Casablanca in title order; a single selected row still exports the whole list.
        QTest::newRow("one selected") << 2;
    }
    // With at most one selected row the whole list is exported in list order, every cell as
    // the catalog holds it (formatted for the export), and the selection stays as it was.
    void oneOrNoSelectedExportsAll()
    {
        QFETCH(int, selectedRow);
        test::movieList(*m_main)->clearSelection();
        if (selectedRow >= 0)
            clickRow(selectedRow);
        const QList<int> before = selectedKeys();
        QCOMPARE(before.size(), selectedRow >= 0 ? 1 : 0);
        // No extension, so the success message and the file both use "alle.xls".
        const QString target = m_out->filePath(u"alle"_s);
        const QStringList fields{u"Nummer"_s,  u"Titel"_s,        u"Spieldauer"_s, u"Preis"_s,
                                 u"Wertung"_s, u"Medienanzahl"_s, u"Bildformat"_s, u"Kostüme"_s,
                                 u"FSK"_s,     u"Genre"_s};
        exportThroughMenu(fields, target);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Information);
        QCOMPARE(
            m_env->boxes.shown[0].text,
            u"Ausführung erfolgreich abgeschlossen. Daten wurden nach \"%1.xls\" exportiert."_s.arg(
                target));
        // Rows follow the list's title order, not the keys. Alien shows rating 0 as "keine
        // Wertung" and bildformat "0" as "4:3 Fullscreen"; Dune's empty running time stays empty.
        const QList<QStringList> expected{
            fields,
            QStringList(fields.size(), QString()),
            {u"103"_s, u"Alien"_s, u"117 min."_s, u""_s, u"keine Wertung"_s, u""_s,
             u"4:3 Fullscreen"_s, u"Jörg Ärmel"_s, u""_s, u""_s},
            {u"101"_s, u"Brazil"_s, u"132 min."_s, u"9.5€"_s, u"Gut"_s, u"2 Datenträger"_s,
             u"16:9 Widescreen"_s, u""_s, u""_s, u"Satire"_s},
            {u"104"_s, (u"Casablanca "_s + QString(300, QLatin1Char('x'))).left(251) + u"..."_s,
             u""_s, u"4€"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
            {u"102"_s, u"Dune"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"SciFi"_s},
        };
        QCOMPARE(readSpreadsheet(target + u".xls"_s), expected);
        QCOMPARE(selectedKeys(), before);
    }

    // Two selected rows export only those, in list order.
    void twoSelectedExportOnlyThose()
    {
        // Row 3 is Dune (key 2) and the Ctrl-click adds row 0, Alien (key 3); the keys come back
        // in row order.
        clickRow(3);
        clickRow(0, Qt::ControlModifier);
        QCOMPARE(selectedKeys(), (QList<int>{3, 2}));
        // This target already ends in ".xls", so it is read back under the same name.
        const QString target = m_out->filePath(u"zwei.xls"_s);
        exportThroughMenu({u"Titel"_s}, target);
        // Only the two selected entries follow the two header rows, in list order.
        QCOMPARE(readSpreadsheet(target),
                 (QList<QStringList>{{u"Titel"_s}, {u""_s}, {u"Alien"_s}, {u"Dune"_s}}));
        QCOMPARE(selectedKeys(), (QList<int>{3, 2}));
    }
};

int main(int argc, char** argv)
{
    // One QApplication serves both test objects; each one is destroyed before the next runs.
    QApplication app(argc, argv);
    int status = 0;
    {
        TestSpreadsheetExportDialog dialog;
        // The exit statuses are OR-ed, so a failure in either object makes the program fail.
        status |= QTest::qExec(&dialog, argc, argv);
    }
    {
        TestSpreadsheetExportFromList fromList;
        status |= QTest::qExec(&fromList, argc, argv);
    }
    return status;
}

#include "tst_spreadsheetExportDialog.moc"
