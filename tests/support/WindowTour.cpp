/*
 * Builds the sample data the tour needs and walks through the program's windows. The constructor
 * fills a catalog with thirty entries, writes a cover picture and a CSV file, and points both
 * online addresses at a local server that answers searches with a three-title list. run() then
 * calls capture() once per window. Each capture starts a polling timer, runs the step that opens
 * the window, visits a window that was not shown before, lets an inside callback open further
 * windows through nested captures, and closes the window again. Windows that never appear, or
 * appear unpainted, are collected in m_missed.
 */
#include "support/WindowTour.h"
#include "support/MainWindowControls.h"

#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "disc/DiscInsertedDialog.h"
#include "entry/AddDialog.h"
#include "entry/EntryForm.h"
#include "online/LookupService.h"
#include "online/TestHttpServer.h"
#include "statistics/BarChart.h"
#include "ui/TaskPanel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace korvel::test {

namespace {

// One sample entry. The strings are UTF-8 and are turned into QString with fromUtf8 when the
// catalog is filled; minutes becomes the runtime text.
struct Sample
{
    const char* title;
    const char* director;
    const char* cast;
    const char* genre;
    int minutes;
};

// Thirty entries. Each entry's position plus one is its catalog key (nummer and visiblenr), so the
// first is key 1, the entry that gets the cover.
const Sample kSamples[] = {
    {"Die Reise zum Leuchtturm", "Mara Lindqvist", "Anna Roth, Peter Kessler", "Drama", 118},
    {"Nachtzug nach Triest", "Bruno Falk", "Clara Holm, Felix Brandt", "Thriller", 104},
    {"Das Haus am Weiher", "Ilse Varga", "Tobias Wendt, Lena Morgenstern", "Komödie", 92},
    {"Sternenstaub", "Jonas Brecht", "Eva Kranz, Henrik Solberg", "Science-Fiction", 131},
    {"Der Uhrmacher von Brügge", "Mara Lindqvist", "Peter Kessler", "Drama", 109},
    {"Wolken über Kansas", "Bruno Falk", "Anna Roth", "Western", 97},
    {"Die kleine Schwarzwaldbahn", "Ilse Varga", "Clara Holm", "Familie", 85},
    {"Schatten im Hafen", "Jonas Brecht", "Felix Brandt, Eva Kranz", "Krimi", 112},
    {"Am Rand der Stadt", "Henrik Solberg", "Lena Morgenstern", "Drama", 101},
    {"Brücken aus Glas", "Eva Kranz", "Tobias Wendt", "Romantik", 96},
    {"Das letzte Signal", "Bruno Falk", "Peter Kessler, Anna Roth", "Science-Fiction", 124},
    {"Elf Tage im Mai", "Mara Lindqvist", "Clara Holm", "Drama", 107},
    {"Fischer und Fürsten", "Ilse Varga", "Felix Brandt", "Historie", 139},
    {"Grünes Licht", "Jonas Brecht", "Eva Kranz", "Thriller", 99},
    {"Herbst in Lissabon", "Henrik Solberg", "Anna Roth", "Romantik", 103},
    {"Im Schatten der Berge", "Eva Kranz", "Tobias Wendt", "Abenteuer", 116},
    {"Jenseits des Flusses", "Bruno Falk", "Lena Morgenstern", "Western", 110},
    {"Kaltes Wasser", "Mara Lindqvist", "Peter Kessler", "Krimi", 94},
    {"Leuchtende Tage", "Ilse Varga", "Clara Holm", "Familie", 88},
    {"Morgengrauen", "Jonas Brecht", "Felix Brandt", "Horror", 91},
    {"Nebel über Dover", "Henrik Solberg", "Eva Kranz", "Krimi", 105},
    {"Ostwind", "Eva Kranz", "Anna Roth", "Abenteuer", 98},
    {"Papierschiffe", "Bruno Falk", "Tobias Wendt", "Komödie", 93},
    {"Quer durch Europa", "Mara Lindqvist", "Lena Morgenstern", "Komödie", 100},
    {"Regen in Rom", "Ilse Varga", "Peter Kessler", "Romantik", 102},
    {"Salz und Eisen", "Jonas Brecht", "Clara Holm", "Historie", 127},
    {"Tage des Zorns", "Henrik Solberg", "Felix Brandt", "Action", 114},
    {"Unter dem Eis", "Eva Kranz", "Eva Kranz", "Dokumentation", 89},
    {"Vier Jahreszeiten", "Bruno Falk", "Anna Roth", "Drama", 121},
    {"Zwischen den Zeilen", "Mara Lindqvist", "Tobias Wendt", "Drama", 108},
};

// The entry whose cover lies under a long path, and the lent ones with long names.
constexpr int kCoverKey = 1;

// Reply to a search: an XML list whose items are tagged DVD1, DVD2 and DVD3 in order. Each item
// holds a title, a dvdid, a year and a shop link ending in the dvdid. The first item is DVD1, with
// dvdid 4711 and year 2004.
QByteArray listReply()
{
    QByteArray out = "<liste>";
    const char* rows[][3] = {{"Die Reise zum Leuchtturm", "4711", "2004"},
                             {"Die Reise zum Leuchtturm (Special Edition)", "4712", "2005"},
                             {"Reise ans Ende der Nacht", "4713", "1998"}};
    int n = 0;
    for (const auto& r : rows) {
        // The pre-increment numbers the tags from 1, not 0.
        const QByteArray tag = "DVD" + QByteArray::number(++n);
        out += "<" + tag + "><Titel>" + QByteArray(r[0]) + "</Titel><dvdid>" + r[1] +
               "</dvdid><Herstellungsjahr>" + r[2] + "</Herstellungsjahr><Amazonlink>http://shop/" +
               r[1] + "</Amazonlink></" + tag + ">";
    }
    return out + "</liste>";
}

// Only visible top-level widgets of type Window or Dialog count. Menus are excluded explicitly,
// and other popup or tool window types fail the type test.
bool isTourWindow(const QWidget* w)
{
    if (!w->isWindow() || !w->isVisible() || qobject_cast<const QMenu*>(w))
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

// A snapshot of the tour windows shown right now. capture compares against it to tell a new window
// from one that was already open.
QSet<QWidget*> shownWindows()
{
    QSet<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isTourWindow(w))
            out.insert(w);
    return out;
}

// Looks up a descendant of window by objectName, searching recursively. Returns nullptr when there
// is none.
template <typename T> T* find(QWidget* window, const char* name)
{
    return window->findChild<T*>(QString::fromLatin1(name));
}

// Clicks a few pixels inside the top-left corner of the named link. A missing link is skipped
// silently, so the capture waiting on it records its label as missed when it times out.
void clickLink(QWidget* window, const char* name)
{
    if (auto* link = find<ui::HoverLink>(window, name))
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
}

// Triggers the named action among main's children. A missing name does nothing, which likewise
// ends in a missed capture.
void trigger(QWidget* main, const char* action)
{
    if (auto* a = main->findChild<QAction*>(QString::fromLatin1(action)))
        a->trigger();
}

} // namespace

WindowTour::WindowTour(TestEnvironment& env) : m_env(env)
{
    // Settings are cleared before anything else, so the two online addresses written at the end
    // are set on an empty settings store.
    m_env.clearSettings();
    m_catalog = m_env.makeCatalog();
    const QDir program(m_env.programDir());

    // A cover picture in a deep folder with a long name: the entry dialogs must not grow.
    const QString coverFolder = program.filePath(
        QStringLiteral("Cover-Sammlung/Scans in hoher Auflösung/Vorderseiten_und_Rückseiten"));
    // mkpath creates every missing level of the deep folder.
    QDir().mkpath(coverFolder);
    m_cover =
        QDir(coverFolder)
            .filePath(QStringLiteral("Die_Reise_zum_Leuchtturm_Sonderausgabe_Vorderseite.jpg"));
    // A plain 260 by 370 picture saved as JPEG, so the cover path points to a real image.
    QImage picture(260, 370, QImage::Format_RGB32);
    picture.fill(QColor(70, 110, 160));
    picture.save(m_cover, "JPG");

    // Keys run from 1 to 30 in array order. Derived columns for key 7: wertung is 7 % 10 = 7,
    // preis is 7.99 + 7 = 14.99, and datum is 1990 + 7 = 1997. For key 30 the year wraps to 1990 +
    // 0 = 1990.
    int key = 0;
    for (const Sample& s : kSamples) {
        ++key;
        QVariantMap columns{
            {u"nummer"_s, key},
            {u"visiblenr"_s, key},
            {u"titel"_s, QString::fromUtf8(s.title)},
            {u"regie"_s, QString::fromUtf8(s.director)},
            {u"darsteller"_s, QString::fromUtf8(s.cast)},
            {u"genre"_s, QString::fromUtf8(s.genre)},
            {u"laufzeit"_s, QString::number(s.minutes)},
            {u"wertung"_s, key % 10},
            {u"preis"_s, 7.99 + key},
            {u"fsk"_s, u"12"_s},
            {u"region"_s, u"2"_s},
            {u"bildformat"_s, u"1"_s},
            {u"bildtyp"_s, u"0"_s},
            {u"dvdtyp"_s, u"DVD-9"_s},
            {u"mastering"_s, u"Original-DVD"_s},
            {u"medienanzahl"_s, 1},
            {u"datum"_s, QString::number(1990 + key % 30)},
            {u"verliehen"_s, u"Nein"_s},
            {u"beschreibung"_s, QStringLiteral("Eine stille Geschichte über Herkunft, Schuld und "
                                               "die Kraft, noch einmal neu anzufangen.")}};
        // Only entry 1 carries the long cover path.
        if (key == kCoverKey)
            columns.insert(QStringLiteral("cover"), m_cover);
        // key % 7 == 3 picks keys 3, 10, 17 and 24 as lent. Key 3 gets the long lender name and
        // the others get Eva Kranz.
        if (key % 7 == 3) {
            columns.insert(QStringLiteral("verliehen"), QStringLiteral("Ja"));
            columns.insert(QStringLiteral("verliehen_an"),
                           key == 3 ? QStringLiteral("Jürgen Müller-Lüdenscheidt")
                                    : QStringLiteral("Eva Kranz"));
            columns.insert(QStringLiteral("verliehen_datum"), QStringLiteral("13.12.2004"));
            columns.insert(QStringLiteral("verliehen_kommentar"),
                           QStringLiteral("bis nach den Feiertagen, mit Booklet"));
        }
        // Each entry also gets two rows in each of the two extra lists passed to addEntry, one
        // German and one English.
        TestEnvironment::addEntry(
            m_catalog, columns,
            {{u"Deutsch"_s, u"Dolby Digital"_s, u"5.1"_s}, {u"Englisch"_s, u"DTS"_s, u"5.1"_s}},
            {{u"Deutsch"_s, u""_s}, {u"Englisch"_s, u"für Hörgeschädigte"_s}});
    }

    // A semicolon-separated CSV with a header and three rows. run() queues its path as the answer
    // when the import dialog asks for a file.
    m_csv = program.filePath(QStringLiteral("Sammlung.csv"));
    QFile csv(m_csv);
    if (csv.open(QIODevice::WriteOnly))
        csv.write("Titel;Regie;Jahr;Genre;Laufzeit\n"
                  "Der Leuchtturm;Mara Lindqvist;2004;Drama;118\n"
                  "Nachtzug;Bruno Falk;1998;Thriller;104\n"
                  "Sternenstaub;Jonas Brecht;2007;Science-Fiction;131\n");

    m_server = std::make_unique<TestHttpServer>();
    // Requests to the query path, or with a body starting with action=search, get the list reply.
    // Any other request gets a single-title reply. Both replies have status 200.
    m_server->setHandler([](const RecordedRequest& r) {
        if (r.path() == "/include/querydb.php" || r.body.startsWith("action=search"))
            return CannedResponse{200, listReply(), {}, 0};
        return CannedResponse{200, "<dvd><Titel>Die Reise zum Leuchtturm</Titel></dvd>", {}, 0};
    });
    // Both online addresses point at the local server, so lookups started from the dialogs reach
    // the canned handler above.
    m_env.settings().setText(online::LookupService::kMakerAddress, m_server->address());
    m_env.settings().setText(online::LookupService::kPartnerAddress, m_server->address());
}

WindowTour::~WindowTour() = default;

// Same order as the constructor's keys, so the entry with key k has the title at index k - 1.
QStringList WindowTour::sampleTitles()
{
    QStringList out;
    for (const Sample& s : kSamples)
        out << QString::fromUtf8(s.title);
    return out;
}

void WindowTour::visitAgain(QWidget* window, const QString& suffix)
{
    // The 200 ms wait gives the window time to show the change just made. The name is the
    // objectName, a dash and the suffix: objectName W with suffix CSV gives W-CSV.
    QTest::qWait(200);
    m_visit(window, window->objectName() + QLatin1Char('-') + suffix);
}

void WindowTour::capture(const QString& label, const std::function<void()>& open,
                         const std::function<void(QWidget*)>& inside, int settleMs)
{
    // Windows already shown before open runs are ignored. In a nested capture this includes the
    // outer window, so only the newly opened one is found.
    const QSet<QWidget*> before = shownWindows();
    bool done = false;
    bool busy = false;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(50);
    // busy is set before any waiting. It keeps the timer from re-entering this lambda while the
    // qWait calls below spin the event loop.
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (busy)
            return;
        QWidget* found = nullptr;
        // If more than one new window is up, the last one the set yields is taken.
        for (QWidget* w : shownWindows())
            if (!before.contains(w))
                found = w;
        if (!found) {
            // After 8000 ms with no new window, the label is recorded as missed and the capture
            // gives up.
            if (clock.elapsed() > 8000) {
                poll.stop();
                m_missed << label;
                done = true;
            }
            return;
        }
        busy = true;
        poll.stop();
        // A window that is never exposed is still visited, but its label is noted with "(not
        // painted)".
        if (!QTest::qWaitForWindowExposed(found))
            m_missed << label + QStringLiteral(" (not painted)");
        QTest::qWait(settleMs);
        // Falls back to the label when the window has no objectName.
        const QString name = found->objectName().isEmpty() ? label : found->objectName();
        m_visit(found, name);
        if (inside)
            inside(found);
        // closed as the close box would; a question it asks is answered by the scripted boxes
        if (auto* dialog = qobject_cast<QDialog*>(found))
            dialog->reject();
        else
            found->close();
        // Waits at most 40 × 50 = 2000 ms for the window to go away, then hides it anyway. A
        // hidden window fails isTourWindow, so later captures cannot take it for a new one.
        for (int i = 0; i < 40 && found->isVisible(); ++i)
            QTest::qWait(50);
        found->hide();
        done = true;
    });
    poll.start();
    // open runs only after the timer has started. If open does not return until its window closes,
    // as with a modal loop, the timer still fires inside that loop; the window is visited and
    // closed from there, and open then returns.
    open();
    // Spins the event loop until the lambda has either handled a window or given up.
    while (!done)
        QTest::qWait(20);
}

void WindowTour::run(app::MainWindow& main, const Visit& visit)
{
    m_main = &main;
    // m_visit is stored for capture and visitAgain. The main window is visited first, with entry 1
    // selected; then the captures run strictly one after another, each waiting until its window is
    // closed.
    m_visit = visit;
    if (!QTest::qWaitForWindowExposed(&main))
        m_missed << main.objectName();
    // Selects an entry by key the way a user would: it finds the entry's model row, scrolls it
    // into view, and clicks the center of its column-1 cell on the viewport.
    const auto selectKey = [&main](int key) {
        app::MovieListView* list = test::movieList(main);
        const int row = test::movieModel(main)->rowOfKey(key);
        list->scrollTo(test::movieModel(main)->index(row, 1));
        const QRect r = list->visualRect(test::movieModel(main)->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    };
    selectKey(kCoverKey);
    QTest::qWait(300);
    m_visit(&main, main.objectName());

    // the entry dialogs and the windows they lead to
    capture(
        QStringLiteral("add"), [&] { trigger(&main, "Neuhinzufgen1"); },
        [this, &main](QWidget* add) {
            // These nested captures run while the add window is still open, so their windows count
            // as new against a set that already contains it.
            entry::EntryForm* form = test::addDialog(main)->form();
            capture(QStringLiteral("comment"), [form] { form->commentButton()->click(); });
            form->setCoverPath(m_cover);
            visitAgain(add, QStringLiteral("Coverpfad"));
            // A title is filled in before the lookup link is clicked. The lookup window gets 1500
            // ms instead of the default 300 before it is visited.
            form->title()->setText(QStringLiteral("Die Reise zum Leuchtturm"));
            capture(
                QStringLiteral("lookup"), [add] { clickLink(add, "XPHoverLabel9"); }, {}, 1500);
        });
    // Entry 1, the one with the long cover path, is selected again before the edit and detail
    // windows are opened.
    selectKey(kCoverKey);
    capture(QStringLiteral("edit"), [&] { trigger(&main, "Bearbeiten1"); });
    capture(QStringLiteral("detail"),
            [&] { test::pressKey(main, Qt::Key_I, Qt::ControlModifier); });

    // menus
    capture(
        QStringLiteral("genres"), [&] { trigger(&main, "Genres1"); },
        [this](QWidget* w) {
            // a selected row, to see that its text can be read
            if (auto* list = find<QTreeWidget>(w, "ListView1"); list && list->topLevelItemCount())
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->topLevelItem(1)).center());
            visitAgain(w, QStringLiteral("Auswahl"));
        });
    capture(QStringLiteral("viewsetup"), [&] { trigger(&main, "Ansichteinrichten1"); });
    capture(QStringLiteral("quicklinks"), [&] { trigger(&main, "Quicklinksverwalten1"); });
    capture(QStringLiteral("loans"), [&] { trigger(&main, "bersicht1"); });
    // Key 2 is not among the lent keys 3, 10, 17 and 24.
    selectKey(2);
    capture(QStringLiteral("lend"), [&] {
        // The loan menu's aboutToShow is emitted by hand, as opening the menu would, before its
        // action is triggered.
        emit test::loanMenu(main)->aboutToShow();
        trigger(&main, "Verleihen2");
    });
    capture(
        QStringLiteral("print"), [&] { clickLink(&main, "XPHoverLabel4"); },
        [this](QWidget* print) {
            // The first profile row is clicked, so the window is visited again with a row
            // selected.
            if (auto* list = find<QTreeWidget>(print, "ListView1");
                list && list->topLevelItemCount())
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->topLevelItem(0)).center());
            visitAgain(print, QStringLiteral("Profil"));
            capture(
                QStringLiteral("profileeditor"), [print] { clickLink(print, "XPHoverLabel1"); },
                [this](QWidget* editor) {
                    const QDir profiles(
                        QDir(m_env.programDir()).filePath(QStringLiteral("Druckprofile")));
                    const QStringList files =
                        profiles.entryList({QStringLiteral("*.tpf")}, QDir::Files);
                    // With no .tpf file in the Druckprofile folder nothing more happens, so
                    // neither the loaded profile nor the preview is visited.
                    if (files.isEmpty())
                        return;
                    // The first profile file is queued in m_env.files.answers before the click, so
                    // a file request made by that click receives it.
                    m_env.files.answers.enqueue(profiles.filePath(files.first()));
                    clickLink(editor, "XPHoverLabel8");
                    visitAgain(editor, QStringLiteral("Profil"));
                    capture(QStringLiteral("preview"),
                            [editor] { clickLink(editor, "XPHoverLabel1"); });
                });
        });
    capture(
        QStringLiteral("htmlexport"), [&] { trigger(&main, "HTMLExport1"); },
        [this](QWidget* html) {
            capture(QStringLiteral("templateimport"), [html] { clickLink(html, "XPHoverLabel1"); });
        });
    capture(QStringLiteral("spreadsheet"), [&] { trigger(&main, "ExcelExport1"); });
    capture(
        QStringLiteral("import"), [&] { trigger(&main, "Importieren1"); },
        [this](QWidget* import) {
            // The CSV path is queued the same way before the file-choosing link is clicked.
            m_env.files.answers.enqueue(m_csv);
            clickLink(import, "ImportChooseFile");
            visitAgain(import, QStringLiteral("CSV"));
        });
    capture(QStringLiteral("proxy"), [&] { trigger(&main, "ProxySetup1"); });
    capture(QStringLiteral("wishlist"), [&] { trigger(&main, "MeineDVDWunschliste1"); });
    capture(
        QStringLiteral("statistics"), [&] { trigger(&main, "Statistik1"); },
        [this](QWidget* statistics) {
            // a bar clicked, its entries listed; then the ratings' eleven bars
            auto* chart = find<statistics::BarChart>(statistics, "balken");
            // The first bar is clicked only when its rectangle is not empty.
            if (chart && !chart->barRect(0).isEmpty())
                QTest::mouseClick(chart, Qt::LeftButton, {}, chart->barRect(0).center());
            visitAgain(statistics, QStringLiteral("Balken"));
            if (auto* chooser = find<QComboBox>(statistics, "diagramm"))
                chooser->setCurrentIndex(4);
            visitAgain(statistics, QStringLiteral("Wertung"));
        });
    capture(QStringLiteral("about"), [&] { trigger(&main, "InfozumProgramm1"); });
    capture(QStringLiteral("disc"), [&] {
        test::discInsertedDialog(main)->ask(QStringLiteral("DIE_REISE_ZUM_LEUCHTTURM"));
    });
    // With real boxes set, the context's boxes are swapped for them during this one capture and
    // the scripted ones are put back afterwards. This lets the message box appear on screen to be
    // captured.
    if (m_realBoxes) {
        ui::MessageBoxes* scripted = m_env.context.boxes;
        m_env.context.boxes = m_realBoxes;
        capture(QStringLiteral("Meldung"), [&] { trigger(&main, "Datenbankaufrumen1"); });
        m_env.context.boxes = scripted;
    }
}

} // namespace korvel::test
