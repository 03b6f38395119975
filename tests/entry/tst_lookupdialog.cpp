// The "MovieDB" lookup of the add and the edit dialog on a real main window and catalog,
// against a small HTTP server on 127.0.0.1 that stands in for both web services.
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/Program.h"
#include "entry/AddDialog.h"
#include "entry/EditDialog.h"
#include "entry/EntryForm.h"
#include "entry/LookupDialog.h"
#include "online/LookupService.h"
#include "online/TestHttpServer.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"
#include "ui/TaskPanel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

using namespace korvel;

namespace {

// Drives the lookup dialog of the add and the edit dialog through real clicks and keys, while a
// local HTTP server answers each request with a canned reply. The server picks the reply by
// request path, and for the partner path also by whether the body starts with "action=search".
// Each test needs this call order: init builds a fresh environment, a one-entry catalog and the
// server; start points both service addresses at that server and opens the main window; openDialog
// and whileLookupOpen then drive the UI. The handler reads the four reply members at request time,
// so a test can change them even while the lookup is open, and paths and request read back what
// the server recorded.
const QByteArray kPartnerPath = "/partner/quarnsite/dvdkorvel_221.php";

// One candidate row of a list reply. The bytes are pasted into the XML unescaped.
struct Row
{
    QByteArray title, id, year;
};

// Numbers the elements DVD1, DVD2, … and builds each shop link from the id. Two rows give
// "<liste><DVD1>…</DVD1><DVD2>…</DVD2></liste>", and no rows give just "<liste></liste>", which
// the lookup treats as an empty list.
QByteArray listReply(const QList<Row>& rows)
{
    QByteArray out = "<liste>";
    int n = 0;
    for (const Row& r : rows) {
        // The pre-increment makes the first tag DVD1, not DVD0.
        const QByteArray tag = "DVD" + QByteArray::number(++n);
        out += "<" + tag + "><Titel>" + r.title + "</Titel><dvdid>" + r.id +
               "</dvdid><Herstellungsjahr>" + r.year +
               "</Herstellungsjahr><Amazonlink>http://shop/" + r.id + "</Amazonlink></" + tag + ">";
    }
    return out + "</liste>";
}

// A detail reply; element name to value, in Windows-1252 like the services send it.
QByteArray detailReply(const QList<std::pair<QString, QString>>& elements)
{
    // Values are not escaped, so entity text such as "&#233;" reaches the reply exactly as
    // written. An empty element list gives "<dvd></dvd>".
    QString out = QStringLiteral("<dvd>");
    for (const auto& [name, value] : elements)
        out += QLatin1Char('<') + name + QLatin1Char('>') + value + QStringLiteral("</") + name +
               QLatin1Char('>');
    // toLatin1 turns any character outside Latin-1 into '?'. Every value used in this file stays
    // inside it.
    return (out + QStringLiteral("</dvd>")).toLatin1();
}

// Reads a form field by its object name, whatever widget type holds it. Line edits, combo boxes
// and plain text edits are tried in that order, and anything else is read as a label.
QString fieldText(const entry::EntryForm& form, const QString& name)
{
    QWidget* w = test::child<QWidget>(form, name);
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* text = qobject_cast<QPlainTextEdit*>(w))
        return text->toPlainText();
    return qobject_cast<QLabel*>(w)->text();
}

} // namespace

// Qt Test runs each private slot as a test function and calls init before it and cleanup after it.
// The members therefore outlive single tests and are reset in init.
class TestLookupDialog : public QObject
{
    Q_OBJECT

  private:
    // Settings, message-box answers and desktop URL requests go through this environment. The
    // tests read its recorded boxes and URLs.
    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<app::MainWindow> m_main;
    // Owned by the main window and set by start, so these pointers are valid only while m_main
    // lives.
    entry::AddDialog* m_add = nullptr;
    entry::EditDialog* m_edit = nullptr;

    // What the stand-in services answer.
    CannedResponse m_moviebaseList{200, listReply({}), {}, 0};
    // The fourth value is the reply delay in milliseconds, as troubleLeavesTheDialogUsable passes
    // its delayMs there.
    CannedResponse m_partnerList{200, listReply({}), {}, 0};
    CannedResponse m_moviebaseDetails{200, detailReply({}), {}, 0};
    CannedResponse m_partnerDetails{200, detailReply({}), {}, 0};

    // Lists the recorded paths in arrival order. Partner requests get a space and the body up to
    // its first '&' appended, so the body "action=search&suchbegriff=Matrix&" shows as "<partner
    // path> action=search". A body without '&' is appended whole.
    QList<QByteArray> paths() const
    {
        QList<QByteArray> out;
        for (const RecordedRequest& r : m_server->requests())
            out << r.path() + (r.path() == kPartnerPath ? " " + r.body.left(r.body.indexOf('&'))
                                                        : QByteArray());
        return out;
    }
    // Returns the first recorded request with that path, or nullptr if none arrived.
    const RecordedRequest* request(const QByteArray& path) const
    {
        for (const RecordedRequest& r : m_server->requests())
            if (r.path() == path)
                return &r;
        return nullptr;
    }

    // The main window with both services at the given addresses (the test server's by
    // default).
    void start(const QString& maker = {}, const QString& partner = {})
    {
        // An empty argument means the test server's address. This lets a test aim just the first
        // service at a closed port or a broken server.
        m_env->settings().setText(online::LookupService::kMakerAddress,
                                  maker.isEmpty() ? m_server->address() : maker);
        m_env->settings().setText(online::LookupService::kPartnerAddress,
                                  partner.isEmpty() ? m_server->address() : partner);
        // The settings must be written before the window starts, since the lookup service is
        // created with it.
        m_main = app::startMainWindow(m_env->context, {});
        m_main->show();
        // The tests that depend on timing, troubleLeavesTheDialogUsable for one, set their own
        // shorter values after start.
        m_main->lookupService().setTimeouts({3000, 2000, 3000});
        m_add = test::addDialog(*m_main);
        m_edit = test::editDialog(*m_main);
    }
    // The add dialog opens straight from its action. The edit dialog first gets row 0 selected,
    // which is the only entry init put in the catalog, and then its action is triggered.
    entry::EntryDialog* openDialog(bool edit)
    {
        if (!edit) {
            test::trigger(*m_main, QStringLiteral("Neuhinzufgen1"));
            return m_add;
        }
        test::movieList(*m_main)->selectionModel()->select(test::movieModel(*m_main)->index(0, 0),
                                                           QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows);
        test::trigger(*m_main, QStringLiteral("Bearbeiten1"));
        return m_edit;
    }
    // Clicks "MovieDB" in dialog with title typed in; body runs while the lookup is open,
    // which is closed afterwards if body left it open.
    void whileLookupOpen(entry::EntryDialog* dialog, const QString& title,
                         const std::function<void(entry::LookupDialog*)>& body)
    {
        // Precondition: the caller has already opened the dialog with openDialog.
        QVERIFY(dialog->isVisible());
        dialog->form()->title()->setText(title);
        bool ran = false;
        // Queued before the click, so it fires inside the event loop that runs while the lookup is
        // open. The click returns only after the lookup has closed, so the reference captures stay
        // valid. If the lookup never showed, body is skipped and the check on ran fails.
        QTimer::singleShot(0, this, [&] {
            entry::LookupDialog* lookup = dialog->lookupDialog();
            if (lookup->isVisible()) {
                body(lookup);
                ran = true;
                // A failed check inside body only returns from body. Rejecting the lookup here
                // still lets the click return, and callers then check currentTestFailed.
                if (lookup->isVisible())
                    lookup->reject();
            }
        });
        test::child<ui::HoverLink>(*dialog, QStringLiteral("XPHoverLabel9"))->click();
        QVERIFY(ran);
        QVERIFY(!dialog->lookupDialog()->isVisible());
    }
    // "Schließen" asks the changed question; "Abbrechen" keeps the dialog open.
    void closingAsks(entry::EntryDialog* dialog)
    {
        // Cancel is queued as the answer to the next message box. The box is then recorded and the
        // dialog stays open. Exactly one box must appear, so the caller must not have caused any
        // box before.
        m_env->boxes.answers.enqueue(ui::MessageBoxes::Cancel);
        test::child<ui::HoverLink>(*dialog, QStringLiteral("XPHoverLabel3"))->click();
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].text,
                 QStringLiteral("Informationen zum aktuellen Film wurden verändert. Möchten Sie "
                                "die Änderungen speichern ?"));
        QVERIFY(dialog->isVisible());
    }
    // Finds a link inside the lookup by its object name.
    static ui::HoverLink* link(entry::LookupDialog* d, const char* name)
    {
        return test::child<ui::HoverLink>(*d, QString::fromLatin1(name));
    }
    // Clicks the centre of the row's rectangle, so the row must exist and be in view. With twice
    // set, a double-click follows the single click, which selects the row and then takes it.
    static void clickRow(entry::LookupDialog* d, int row, bool twice = false)
    {
        QTreeWidget* list = d->list();
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The whole road: one moviebase candidate, its details as given, chosen by double-click.
    void fetchInto(entry::EntryDialog* dialog, const QByteArray& details)
    {
        // One moviebase row and the given detail body. The double-click takes the row, and the
        // wait lasts until the lookup has closed after writing the details.
        m_moviebaseList.body = listReply({{"Matrix", "m1", "1999"}});
        m_moviebaseDetails.body = details;
        whileLookupOpen(dialog, QStringLiteral("Matrix"), [&](entry::LookupDialog* d) {
            QTRY_COMPARE(d->list()->topLevelItemCount(), 1);
            clickRow(d, 0, true);
            QTRY_VERIFY(!d->isVisible());
        });
        if (QTest::currentTestFailed())
            return;
    }

  private slots:
    // The catalog entry has number 1, title "Matrix", region "5" and three media. The edit dialog
    // loads these values, and several checks expect them to survive a fetch.
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_env->clearSettings();
        const QString catalog = m_env->makeCatalog();
        test::TestEnvironment::addEntry(catalog, {{u"nummer"_s, 1},
                                                  {u"visiblenr"_s, 1},
                                                  {u"titel"_s, u"Matrix"_s},
                                                  {u"region"_s, u"5"_s},
                                                  {u"medienanzahl"_s, 3}});
        // The members still hold the previous test's replies, so all four are set back to empty
        // lists and empty details.
        m_moviebaseList = m_partnerList = {200, listReply({}), {}, 0};
        m_moviebaseDetails = m_partnerDetails = {200, detailReply({}), {}, 0};
        m_server = std::make_unique<TestHttpServer>();
        // The lambda reads the members through this on every request. A change to them affects the
        // next request, not the ones already answered.
        m_server->setHandler([this](const RecordedRequest& r) {
            if (r.path() == "/include/querydb.php")
                return m_moviebaseList;
            if (r.path() == "/include/querydbdetails.php")
                return m_moviebaseDetails;
            // Search and detail calls to the partner share one path, so the body's first field
            // tells them apart.
            if (r.path() == kPartnerPath)
                return r.body.startsWith("action=search") ? m_partnerList : m_partnerDetails;
            // Any other path, the upload among them, gets a plain 200 reply.
            return CannedResponse{200, "danke", {}, 0};
        });
    }
    void cleanup()
    {
        // The main window goes first, since it was started from the environment's context and
        // talks to the server.
        m_main.reset();
        m_server.reset();
        m_env.reset();
    }

    void shortTitlesAreRefused_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // Each case is added once for each dialog, named "add: …" or "edit: …".
        for (bool edit : {false, true}) {
            const char* which = edit ? "edit" : "add";
            QTest::addRow("%s: empty", which)
                << edit << QString() << "Bitte füllen Sie das Feld TITEL aus.";
            // Only two letters remain once the blanks are trimmed, so the surrounding blanks must
            // not count toward the three-character minimum.
            QTest::addRow("%s: two letters between blanks", which)
                << edit << "  ab  "
                << "Der Suchbegriff ist zu kurz. Geben Sie mindestens 3 Zeichen ein. Auch der "
                   "Originaltitel oder der EAN-Code werden als Eingabe akzeptiert.";
        }
    }
    // A refused title shows exactly one message box, never opens the lookup and never contacts the
    // server.
    void shortTitlesAreRefused()
    {
        QFETCH(bool, edit);
        QFETCH(QString, title);
        QFETCH(QString, message);
        start();
        entry::EntryDialog* dialog = openDialog(edit);
        dialog->form()->title()->setText(title);
        test::child<ui::HoverLink>(*dialog, QStringLiteral("XPHoverLabel9"))->click();
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown.first().text, message);
        QVERIFY(!dialog->lookupDialog()->isVisible());
        QVERIFY(m_server->requests().isEmpty());
    }

    void enterInTheTitleOpensTheLookup_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("add dialog") << false;
        QTest::newRow("edit dialog") << true;
    }
    void enterInTheTitleOpensTheLookup()
    {
        QFETCH(bool, edit);
        start();
        entry::EntryDialog* dialog = openDialog(edit);
        // The Return key press needs the dialog to be the active window.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        dialog->form()->title()->setText(QStringLiteral(" Alien "));
        dialog->form()->costumes()->setText(QStringLiteral("Kostüm"));
        QString term;
        QString objectName;
        QPoint at;
        // Records the lookup's position, search term and object name while it is open, then closes
        // it.
        QTimer::singleShot(0, this, [&] {
            at = dialog->lookupDialog()->pos();
            term = dialog->lookupDialog()->searchTerm();
            objectName = dialog->lookupDialog()->objectName();
            dialog->lookupDialog()->reject();
        });
        // Return in the title field opens the lookup, just as the "MovieDB" link does.
        QTest::keyClick(dialog->form()->title(), Qt::Key_Return);
        QCOMPARE(term, QStringLiteral(" Alien ")); // untrimmed
        const QSize own = dialog->lookupDialog()->size();
        // The lookup is centred on the dialog using integer halves. For example, a dialog at x 100
        // with width 600 and a lookup of width 400 gives x = 100 + 300 − 200 = 200.
        QCOMPARE(at, QPoint(dialog->x() + dialog->width() / 2 - own.width() / 2,
                            dialog->y() + dialog->height() / 2 - own.height() / 2));
        QCOMPARE(objectName, edit ? QStringLiteral("TForm13") : QStringLiteral("TForm10"));
        // only the add dialog empties the costumes first
        QCOMPARE(dialog->form()->costumes()->text(), edit ? QStringLiteral("Kostüm") : QString());
    }

    // Covers the whole path: the moviebase list, then the partner's extended list replacing it,
    // then choosing the second partner row and finishing, which fetches that row's details and
    // uploads them.
    void moviebaseListThenPartnerList()
    {
        start();
        m_moviebaseList.body =
            listReply({{"Matrix", "m1", "1999"}, {"Matrix Reloaded", "m2", "2003"}});
        m_partnerList.body = listReply({{"Matrix (DVD)", "p1", "1999"},
                                        {"Matrix (Blu)", "p2", "2000"},
                                        {"Animatrix", "p3", "2003"}});
        m_partnerDetails.body =
            detailReply({{u"Filmtitel"_s, u"Matrix (Blu)"_s}, {u"Produzent"_s, u"Silver"_s}});
        entry::EntryDialog* dialog = openDialog(false);
        whileLookupOpen(dialog, QStringLiteral("Matrix"), [&](entry::LookupDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("MovieDB"));
            // This status is read before any reply can have arrived.
            QCOMPARE(d->statusLabel()->text(), QStringLiteral("Verbinden..."));
            QVERIFY(link(d, "abfrage")->isVisible());
            QTRY_COMPARE(d->list()->topLevelItemCount(), 2);
            QCOMPARE(d->statusLabel()->text(), QStringLiteral("Liste verfügbar."));
            QCOMPARE(d->progress()->value(), 100);
            QVERIFY(link(d, "XPHoverLabel5")->isVisible());
            QCOMPARE(link(d, "XPHoverLabel5")->text(), QStringLiteral("Erweiterte Liste"));
            QVERIFY(link(d, "abschliessen")->isVisible());
            QVERIFY(!link(d, "abfrage")->isVisible());
            QTreeWidgetItem* second = d->list()->topLevelItem(1);
            QCOMPARE(second->text(0), QStringLiteral("Matrix Reloaded"));
            QCOMPARE(second->text(2), QStringLiteral("2003"));
            QVERIFY(d->list()->isColumnHidden(1) && d->list()->isColumnHidden(3));
            // The first row gets a cream background and the second a white one.
            QCOMPARE(d->list()->topLevelItem(0)->background(0).color(), QColor(255, 251, 240));
            QCOMPARE(second->background(0).color(), QColor(Qt::white));
            // Until "Erweiterte Liste" is clicked, only the moviebase has been asked.
            QCOMPARE(paths(), QList<QByteArray>{"/include/querydb.php"});
            QCOMPARE(m_server->requests().first().body, QByteArray("titel=Matrix"));

            link(d, "XPHoverLabel5")->click();
            // After the extended list loads, the list holds just the partner's three rows, not
            // five, and the link is hidden.
            QTRY_COMPARE(d->list()->topLevelItemCount(), 3);
            QCOMPARE(d->list()->topLevelItem(0)->text(0), QStringLiteral("Matrix (DVD)"));
            QVERIFY(!link(d, "XPHoverLabel5")->isVisible());
            QCOMPARE(request(kPartnerPath)->body, QByteArray("action=search&suchbegriff=Matrix&"));

            clickRow(d, 1);
            link(d, "abschliessen")->click();
            QTRY_VERIFY(!d->isVisible());
        });
        if (QTest::currentTestFailed())
            return;
        // Four requests in this order: the moviebase search, the partner search, the partner
        // detail fetch and finally the upload.
        QCOMPARE(paths(),
                 (QList<QByteArray>{"/include/querydb.php", kPartnerPath + " action=search",
                                    kPartnerPath + " action=get", "/include/upload.php"}));
        // The id p2 belongs to row 1 of the partner list, the row that was clicked.
        QCOMPARE(m_server->requests().at(2).body, QByteArray("action=get&dvdid=p2&"));
        QCOMPARE(dialog->form()->title()->text(), QStringLiteral("Matrix (Blu)"));
        QVERIFY(dialog->isVisible());
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    // The moviebase detail reply takes 2000 ms. Clicking the extended list while that fetch is
    // busy ends the fetch and loads the partner list. The partner row is then taken, and the late
    // "Falsch" details must never overwrite it.
    void extendedListCutsAFetchShort()
    {
        start();
        m_moviebaseList.body = listReply({{"Matrix", "m1", "1999"}});
        m_moviebaseDetails = {200, detailReply({{u"Filmtitel"_s, u"Falsch"_s}}), {}, 2000};
        m_partnerList.body = listReply({{"Matrix (DVD)", "p1", "1999"}});
        m_partnerDetails.body = detailReply({{u"Filmtitel"_s, u"Matrix (DVD)"_s}});
        entry::EntryDialog* dialog = openDialog(false);
        whileLookupOpen(dialog, QStringLiteral("Matrix"), [&](entry::LookupDialog* d) {
            QTRY_COMPARE(d->list()->topLevelItemCount(), 1);
            clickRow(d, 0, true);
            QTRY_VERIFY(d->busy());
            QVERIFY(!d->list()->isEnabled());
            link(d, "XPHoverLabel5")->click();
            QTRY_COMPARE(d->statusLabel()->text(), QStringLiteral("Liste verfügbar."));
            QVERIFY(d->list()->isEnabled());
            clickRow(d, 0, true);
            QTRY_VERIFY(!d->isVisible());
        });
        if (QTest::currentTestFailed())
            return;
        // The wait of 2500 ms outlasts the 2000 ms reply delay.
        QTest::qWait(2500); // the abandoned moviebase details never land
        QCOMPARE(dialog->form()->title()->text(), QStringLiteral("Matrix (DVD)"));
    }

    // With an empty moviebase list, the lookup asks the partner by itself. "Erweiterte Liste"
    // stays hidden because the partner has already answered, and details for the partner row come
    // from the partner.
    void emptyMoviebaseListAsksThePartner()
    {
        start();
        m_partnerList.body = listReply({{"Alien", "p7", "1979"}});
        m_partnerDetails.body =
            detailReply({{u"Filmtitel"_s, u"Alien"_s}, {u"Regie"_s, u"Scott"_s}});
        entry::EntryDialog* dialog = openDialog(false);
        whileLookupOpen(dialog, QStringLiteral("Alien"), [&](entry::LookupDialog* d) {
            QTRY_COMPARE(d->list()->topLevelItemCount(), 1);
            QCOMPARE(d->list()->topLevelItem(0)->text(0), QStringLiteral("Alien"));
            QCOMPARE(d->statusLabel()->text(), QStringLiteral("Liste verfügbar."));
            QVERIFY(!link(d, "XPHoverLabel5")->isVisible());
            QCOMPARE(paths(),
                     (QList<QByteArray>{"/include/querydb.php", kPartnerPath + " action=search"}));
            clickRow(d, 0, true);
            QTRY_VERIFY(!d->isVisible());
        });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(paths().at(2), kPartnerPath + " action=get"); // details from the partner
        QCOMPARE(dialog->form()->director()->text(), QStringLiteral("Scott"));
    }

    void refusedConnectionAsksNoFurther()
    {
        // Listening on port 0 yields a free local port. Closing the listener leaves the port
        // closed, so connecting to it fails.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
        start(closed, m_server->address());
        entry::EntryDialog* dialog = openDialog(false);
        whileLookupOpen(dialog, QStringLiteral("Matrix"), [&](entry::LookupDialog* d) {
            QTRY_COMPARE(d->statusLabel()->text(), QStringLiteral("Keine Antwort."));
            QCOMPARE(d->progress()->value(), 100);
            QCOMPARE(d->list()->topLevelItemCount(), 0);
            QVERIFY(link(d, "abfrage")->isVisible()); // the links stay as they were
            // Gives the lookup time to send any further request. The server check afterwards
            // proves none went to the partner.
            QTest::qWait(300);
        });
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_server->requests().isEmpty()); // the partner was never asked
        QCOMPARE(dialog->form()->title()->text(), QStringLiteral("Matrix"));
    }

    // init left both lists empty, so both services get asked and a disabled placeholder row
    // appears. "Abfrage" clears the list at once and searches again after its delay.
    void noRowsAnywhere()
    {
        start();
        entry::EntryDialog* dialog = openDialog(false);
        whileLookupOpen(dialog, QStringLiteral("Unbekannt"), [&](entry::LookupDialog* d) {
            QTRY_COMPARE(d->statusLabel()->text(), QStringLiteral("Keine Daten."));
            QCOMPARE(d->list()->topLevelItemCount(), 1);
            QCOMPARE(d->list()->topLevelItem(0)->text(0),
                     QStringLiteral("Keine Informationen am Server."));
            QVERIFY(!d->list()->isEnabled());
            QVERIFY(link(d, "abfrage")->isVisible());
            QVERIFY(!link(d, "abschliessen")->isVisible());
            QCOMPARE(m_server->requests().size(), 2);

            // "Abfrage" searches again after its delay
            m_moviebaseList.body = listReply({{"Unbekannt", "m9", "2001"}});
            link(d, "abfrage")->click();
            QCOMPARE(d->list()->topLevelItemCount(), 0);
            QTRY_COMPARE(d->list()->topLevelItemCount(), 1);
            QVERIFY(d->list()->isEnabled());
            QCOMPARE(m_server->requests().size(), 3);
        });
        if (QTest::currentTestFailed())
            return;
    }

    // Each case sends one or two detail elements and reads one form field by object name. The
    // option column sets the "ErweiterteDarstellerInfos1" action. The EAN case expects the EAN-13
    // check digit appended: weighting the twelve digits 1,3,1,3,… gives 89, and (10 − 9) mod 10 =
    // 1.
    void detailsStored_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("extendedCast");
        QTest::addColumn<QByteArray>("details");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        struct Case
        {
            const char* name;
            bool option;
            QList<std::pair<QString, QString>> elements;
            const char* field;
            QString expected;
        };
        const QList<Case> cases{
            {"age empty", false, {{u"FSK"_s, u""_s}}, "fsk", u"o. A."_s},
            {"age Keine Jugendfreigabe",
             false,
             {{u"FSK"_s, u"Keine Jugendfreigabe"_s}},
             "fsk",
             u"18"_s},
            {"age SPIO/JK", false, {{u"FSK"_s, u"SPIO/JK"_s}}, "fsk", u"JK/SPIO"_s},
            {"age 16 stays", false, {{u"FSK"_s, u"16"_s}}, "fsk", u"16"_s},
            {"extras br first", false, {{u"Extras"_s, u"A<br>B , C"_s}}, "dvdextras", u"A\nB\nC"_s},
            {"extras comma kept before br",
             false,
             {{u"Extras"_s, u"A , B<br>C"_s}},
             "dvdextras",
             u"A , B\nC"_s},
            {"year of a date",
             false,
             {{u"Herstellungsjahr"_s, u"12.05.2003"_s}},
             "datum",
             u"2003"_s},
            {"price 0", false, {{u"Amazonpreis"_s, u"0"_s}}, "preis", u"0.00"_s},
            {"price empty", false, {{u"Amazonpreis"_s, u""_s}}, "preis", u"0.00"_s},
            {"region 2", false, {{u"Regionalcode"_s, u"2"_s}}, "region", u"2"_s},
            {"region x leaves it", false, {{u"Regionalcode"_s, u"x"_s}}, "region", u"5"_s},
            {"extended cast, option on",
             true,
             {{u"Darsteller"_s, u"Reeves"_s}, {u"Darsteller_EXT"_s, u"Reeves (Neo)"_s}},
             "darsteller",
             u"Reeves (Neo)"_s},
            {"extended cast, option off",
             false,
             {{u"Darsteller"_s, u"Reeves"_s}, {u"Darsteller_EXT"_s, u"Reeves (Neo)"_s}},
             "darsteller",
             u"Reeves"_s},
            {"one disc", false, {{u"CDAnzahl"_s, u"1"_s}}, "medienanzahl", u"01"_s},
            {"no disc count leaves it", false, {{u"CDAnzahl"_s, u""_s}}, "medienanzahl", u"03"_s},
            {"genre not matched", false, {{u"Genre"_s, u"Cyberpunk"_s}}, "genre", u"Cyberpunk"_s},
            {"EAN completed", false, {{u"EAN"_s, u"400638133393"_s}}, "ean", u"4006381333931"_s},
            {"entities decoded",
             false,
             {{u"Filmtitel"_s, u"Caf&#233; &amp; Bar"_s}},
             "titel",
             u"Café & Bar"_s},
        };
        // The 18 cases run once per dialog, giving 36 rows.
        for (bool edit : {false, true})
            for (const Case& c : cases)
                QTest::addRow("%s: %s", edit ? "edit" : "add", c.name)
                    << edit << c.option << detailReply(c.elements) << QString::fromLatin1(c.field)
                    << c.expected;
    }
    void detailsStored()
    {
        QFETCH(bool, edit);
        QFETCH(bool, extendedCast);
        QFETCH(QByteArray, details);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        start();
        test::child<QAction>(*m_main, QStringLiteral("ErweiterteDarstellerInfos1"))
            ->setChecked(extendedCast);
        entry::EntryDialog* dialog = openDialog(edit);
        // Region index 5 and "03" give the add dialog the values the edit dialog loads from the
        // entry. The "leaves it" cases can then expect "5" and "03" for both dialogs.
        if (!edit) { // the state the edit dialog loads from the entry
            dialog->form()->region()->setCurrentIndex(5);
            dialog->form()->mediaCount()->setText(QStringLiteral("03"));
        }
        fetchInto(dialog, details);
        QCOMPARE(fieldText(*dialog->form(), field), expected);
    }

    void emptyReplyGivesEveryDefault_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("add dialog") << false;
        QTest::newRow("edit dialog") << true;
    }
    // An empty body, not even "<dvd></dvd>", must still write every field. The "alt" text set
    // beforehand in the cast and extras fields must be cleared.
    void emptyReplyGivesEveryDefault()
    {
        QFETCH(bool, edit);
        start();
        entry::EntryDialog* dialog = openDialog(edit);
        entry::EntryForm* f = dialog->form();
        f->actors()->setText(QStringLiteral("alt"));
        f->extras()->setPlainText(QStringLiteral("alt"));
        fetchInto(dialog, QByteArray());
        for (const char* name :
             {"musik", "genre", "drehbuch", "produzent", "kostueme", "effekte", "originaltitel"})
            QCOMPARE(fieldText(*f, QString::fromLatin1(name)), QStringLiteral("---"));
        QCOMPARE(f->ageRating()->currentText(), QStringLiteral("o. A."));
        QCOMPARE(f->price()->text(), QStringLiteral("0.00"));
        for (const char* name : {"titel", "darsteller", "regie", "datum", "laufzeit",
                                 "beschreibung", "ean", "dvdextras"})
            QCOMPARE(fieldText(*f, QString::fromLatin1(name)), QString());
        // Only the add dialog replaces region and media count with its defaults, "2" and "01". The
        // edit dialog keeps the entry's "5" and "03".
        QCOMPARE(f->region()->currentText(), edit ? QStringLiteral("5") : QStringLiteral("2"));
        QCOMPARE(f->mediaCount()->text(), edit ? QStringLiteral("03") : QStringLiteral("01"));
    }

    // The edit dialog's lookup raises no change flag by itself; the fetched title does once
    // the user leaves the title field, even though the field got the focus back when the
    // lookup closed.
    void fetchedTitleMakesClosingAsk()
    {
        // The edit dialog is used because, going by the expected question, its change tracking is
        // what makes closing ask.
        start();
        entry::EntryDialog* dialog = openDialog(true);
        m_moviebaseList.body = listReply({{"Matrix", "m1", "1999"}});
        m_moviebaseDetails.body = detailReply({{u"Filmtitel"_s, u"Matrix Reloaded"_s}});
        whileLookupOpen(dialog, QStringLiteral("Matrix"), [&](entry::LookupDialog* d) {
            QTRY_COMPARE(d->list()->topLevelItemCount(), 1);
            clickRow(d, 0, true);
            QTRY_VERIFY(!d->isVisible());
        });
        if (QTest::currentTestFailed())
            return;
        // The test activates the dialog itself to do what the window system does once the lookup
        // has gone.
        dialog->activateWindow(); // as the window system does when the lookup has gone
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(dialog->form()->title()->text(), QStringLiteral("Matrix Reloaded"));
        QCOMPARE(QApplication::focusWidget(), dialog->form()->title());
        QVERIFY(m_env->boxes.shown.isEmpty());
        // Leaving the title field with Tab is the step that marks the fetched title as a change.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != dialog->form()->title());
        closingAsks(dialog);
    }

    // What the lookup wrote into the edit dialog is a change, even in fields the user never
    // entered: closing right away asks.
    void fetchedFieldsAreAChange()
    {
        start();
        entry::EntryDialog* dialog = openDialog(true);
        fetchInto(dialog,
                  detailReply({{u"Filmtitel"_s, u"Matrix"_s}, {u"Regie"_s, u"Wachowski"_s}}));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(dialog->form()->director()->text(), QStringLiteral("Wachowski"));
        closingAsks(dialog);
        // Cancel in the question leaves the fetched value in place.
        QCOMPARE(dialog->form()->director()->text(), QStringLiteral("Wachowski"));
    }

    void upload_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("fromPartner");
        QTest::addColumn<QString>("producer");
        QTest::addColumn<bool>("uploaded");
        QTest::newRow("add, partner details with producer") << false << true << "Silver" << true;
        QTest::newRow("add, moviebase details with producer")
            << false << false << "Silver" << false;
        QTest::newRow("add, moviebase details without producer") << false << false << "" << true;
        QTest::newRow("edit, partner details") << true << true << "" << false;
        QTest::newRow("edit, moviebase details without producer") << true << false << "" << false;
    }
    // Both detail replies are the same, so only the list that holds the row decides where the
    // details come from. The row is taken with a single click and "abschliessen", not a
    // double-click.
    void upload()
    {
        QFETCH(bool, edit);
        QFETCH(bool, fromPartner);
        QFETCH(QString, producer);
        QFETCH(bool, uploaded);
        start();
        test::child<QAction>(*m_main, QStringLiteral("ErweiterteDarstellerInfos1"))
            ->setChecked(true);
        const QByteArray details = detailReply({{u"Filmtitel"_s, u"Matrix"_s},
                                                {u"Darsteller"_s, u"Reeves"_s},
                                                {u"Darsteller_EXT"_s, u"Reeves (Neo)"_s},
                                                {u"Produzent"_s, producer},
                                                {u"CDAnzahl"_s, u"2"_s},
                                                {u"Extras"_s, u"A<br>B"_s}});
        (fromPartner ? m_partnerList : m_moviebaseList).body =
            listReply({{"Matrix", "x1", "1999"}});
        // Both services return the same body, so what differs between rows is which service was
        // asked for the details.
        m_partnerDetails.body = m_moviebaseDetails.body = details;
        entry::EntryDialog* dialog = openDialog(edit);
        whileLookupOpen(dialog, QStringLiteral("Matrix"), [&](entry::LookupDialog* d) {
            QTRY_COMPARE(d->list()->topLevelItemCount(), 1);
            clickRow(d, 0);
            link(d, "abschliessen")->click();
            QTRY_VERIFY(!d->isVisible());
            // "Beendet." appears only when an upload took place.
            if (uploaded)
                QCOMPARE(d->statusLabel()->text(), QStringLiteral("Beendet."));
        });
        if (QTest::currentTestFailed())
            return;
        // Allows time for the upload request to reach the server before it is looked up.
        QTest::qWait(100);
        const RecordedRequest* sent = request("/include/upload.php");
        QCOMPARE(sent != nullptr, uploaded);
        // With the option on, the form shows the extended cast, while the upload body is expected
        // to carry the plain "Reeves".
        QCOMPARE(dialog->form()->actors()->text(), QStringLiteral("Reeves (Neo)"));
        if (!sent)
            return;
        // Values are form-encoded: the "---" default of the music field goes out as %2D%2D%2D.
        QVERIFY2(sent->body.startsWith("titel=Matrix&darsteller=Reeves&regie=&musik=%2D%2D%2D&"),
                 sent->body.constData());
        // The extras line break goes out as CR LF, encoded as %0D%0A.
        QVERIFY2(sent->body.contains("&dvdextras=A%0D%0AB&medienzahl2&"), sent->body.constData());
    }

    // The form may cut long values to its field lengths; the upload sends them as fetched.
    void uploadSendsTheValuesAsFetched()
    {
        start();
        const QString title = QStringLiteral("Matrix ").repeated(13); // 91 characters
        // Six times "Wachowski " is 60 characters.
        const QString director = QStringLiteral("Wachowski ").repeated(6);
        m_partnerList.body = listReply({{"Matrix", "x1", "1999"}});
        m_partnerDetails.body = detailReply({{u"Filmtitel"_s, title}, {u"Regie"_s, director}});
        entry::EntryDialog* dialog = openDialog(false);
        whileLookupOpen(dialog, QStringLiteral("Matrix"), [&](entry::LookupDialog* d) {
            QTRY_COMPARE(d->list()->topLevelItemCount(), 1);
            clickRow(d, 0, true);
            QTRY_VERIFY(!d->isVisible());
        });
        if (QTest::currentTestFailed())
            return;
        QVERIFY(dialog->form()->title()->text().size() < title.size());
        const RecordedRequest* sent = request("/include/upload.php");
        QVERIFY(sent);
        const QByteArray body = sent->body;
        // Form encoding sends blanks as '+'. The whole 91-character title must appear, even though
        // the form field holds less.
        QVERIFY2(body.contains("titel=" + title.toLatin1().replace(' ', '+') + "&"),
                 body.constData());
        QVERIFY2(body.contains("&regie=" + director.toLatin1().replace(' ', '+') + "&"),
                 body.constData());
    }

    void troubleLeavesTheDialogUsable_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("status");
        // The length is passed explicitly, so the constructor copies exactly those 26 bytes. Even
        // this reply ends with "Liste verfügbar.".
        QTest::newRow("garbage") << QByteArray("\xff\xfe<DVD1><Titel>Mat\x01\x02<DVD1>", 26) << 0
                                 << "Liste verfügbar.";
        QTest::newRow("slow beyond the read time-out")
            << listReply({{"A", "1", "2"}}) << 1500 << "Keine Antwort.";
    }
    void troubleLeavesTheDialogUsable()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, delayMs);
        QFETCH(QString, status);
        start();
        // Shortened so the slow case fails within the 5 s wait.
        m_main->lookupService().setTimeouts({1000, 1000, 1000});
        m_moviebaseList = {200, reply, {}, delayMs};
        entry::EntryDialog* dialog = openDialog(false);
        whileLookupOpen(dialog, QStringLiteral("Matrix"), [&](entry::LookupDialog* d) {
            QTRY_COMPARE_WITH_TIMEOUT(d->statusLabel()->text(), status, 5000);
            link(d, "XPHoverLabel3")->click(); // "Schließen" still answers
        });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(dialog->form()->title()->text(), QStringLiteral("Matrix"));
    }

    void failedStoreLeavesTheListForAnotherTry_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("add dialog") << false;
        QTest::newRow("edit dialog") << true;
    }
    // The first write to the director field throws, so storing the fetched details fails. The
    // lookup must then show the exception text in an error box, stay open with the list usable and
    // no wait cursor, and accept a second try.
    void failedStoreLeavesTheListForAnotherTry()
    {
        QFETCH(bool, edit);
        start();
        entry::EntryDialog* dialog = openDialog(edit);
        m_moviebaseList.body = listReply({{"Matrix", "m1", "1999"}});
        m_moviebaseDetails.body =
            detailReply({{u"Filmtitel"_s, u"Matrix"_s}, {u"Regie"_s, u"Wachowski"_s}});
        bool failing = true;
        connect(dialog->form()->director(), &QLineEdit::textChanged, this, [&] {
            // std::exchange clears the flag, so only the first change throws and the second try
            // stores normally.
            if (std::exchange(failing, false))
                throw std::runtime_error("Datenträger voll");
        });
        whileLookupOpen(dialog, QStringLiteral("Matrix"), [&](entry::LookupDialog* d) {
            QTRY_COMPARE(d->list()->topLevelItemCount(), 1);
            clickRow(d, 0, true);
            QTRY_COMPARE(m_env->boxes.shown.size(), 1);
            QCOMPARE(m_env->boxes.shown.first().kind, ui::MessageBoxes::Kind::Error);
            QCOMPARE(m_env->boxes.shown.first().text, QStringLiteral("Datenträger voll"));
            QVERIFY(d->isVisible());
            QVERIFY(!d->busy());
            QVERIFY(d->list()->isEnabled());
            QCOMPARE(d->statusLabel()->text(), QStringLiteral("Liste verfügbar."));
            // The wait cursor must be gone, and the error box must not have been shown while it
            // was set.
            QVERIFY(!QGuiApplication::overrideCursor());
            QVERIFY(!m_env->boxes.shown.first().underWaitCursor);
            clickRow(d, 0, true); // the second try goes through
            QTRY_VERIFY(!d->isVisible());
        });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(dialog->form()->director()->text(), QStringLiteral("Wachowski"));
    }

    void replyCutInTheMiddle()
    {
        // A raw server that answers any request with a header promising 400 bytes, sends only a
        // few, and hangs up.
        QTcpServer cutting;
        QVERIFY(cutting.listen(QHostAddress::LocalHost, 0));
        connect(&cutting, &QTcpServer::newConnection, this, [&] {
            QTcpSocket* s = cutting.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [s] {
                s->readAll();
                s->write("HTTP/1.0 200 OK\r\nContent-Length: 400\r\n\r\n<DVD1><Titel>Mat");
                s->flush();
                s->disconnectFromHost();
            });
        });
        const QString address = QStringLiteral("http://127.0.0.1:%1").arg(cutting.serverPort());
        start(address, m_server->address());
        entry::EntryDialog* dialog = openDialog(false);
        whileLookupOpen(dialog, QStringLiteral("Matrix"), [&](entry::LookupDialog* d) {
            QTRY_COMPARE(d->statusLabel()->text(), QStringLiteral("Keine Antwort."));
            QCOMPARE(d->list()->topLevelItemCount(), 0);
        });
        if (QTest::currentTestFailed())
            return;
        // A cut reply counts as no answer, and the partner is not asked afterwards.
        QVERIFY(m_server->requests().isEmpty());
    }

    void closingDuringARequestAbandonsIt_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("duringFetch");
        QTest::newRow("add, while searching") << false << false;
        QTest::newRow("add, while fetching") << false << true;
        QTest::newRow("edit, while fetching") << true << true;
    }
    void closingDuringARequestAbandonsIt()
    {
        QFETCH(bool, edit);
        QFETCH(bool, duringFetch);
        start();
        // The search case delays the list by 2500 ms. The fetch case returns the list at once and
        // delays the details by 2500 ms instead.
        m_moviebaseList = {200, listReply({{"Matrix", "m1", "1999"}}), {}, duringFetch ? 0 : 2500};
        m_moviebaseDetails = {
            200, detailReply({{u"Filmtitel"_s, u"Anders"_s}, {u"Regie"_s, u"X"_s}}), {}, 2500};
        entry::EntryDialog* dialog = openDialog(edit);
        entry::EntryForm* f = dialog->form();
        f->director()->setText(QStringLiteral("Wachowski"));
        QElapsedTimer closing;
        whileLookupOpen(dialog, QStringLiteral("Matrix"), [&](entry::LookupDialog* d) {
            if (duringFetch) {
                QTRY_COMPARE(d->list()->topLevelItemCount(), 1);
                clickRow(d, 0, true);
                QCOMPARE(d->statusLabel()->text(), QStringLiteral("Download..."));
                QVERIFY(!d->list()->isEnabled());
            }
            // Waits until the delayed request has reached the server: the search alone, or the
            // search plus the detail fetch.
            QTRY_COMPARE(m_server->requests().size(), duringFetch ? 2 : 1);
            QVERIFY(d->busy());
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            // the dialog lives meanwhile: the bar moves and it paints
            QTRY_VERIFY(d->progress()->value() >= 3);
            QVERIFY(!d->grab().isNull());
            closing.start();
            d->reject();
        });
        if (QTest::currentTestFailed())
            return;
        // Closing must not wait for the 2500 ms reply, so it has to finish within one second.
        QVERIFY2(closing.elapsed() < 1000, QByteArray::number(closing.elapsed()).constData());
        QVERIFY(!QGuiApplication::overrideCursor());
        // The wait of 3000 ms outlasts the 2500 ms delay. The late reply must not touch the form,
        // mark the lookup busy or show a box.
        QTest::qWait(3000); // the reply arrives at nobody
        QCOMPARE(f->title()->text(), QStringLiteral("Matrix"));
        QCOMPARE(f->director()->text(), QStringLiteral("Wachowski"));
        QVERIFY(!dialog->lookupDialog()->busy());
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    void restoringTheMinimisedDialogKeepsTheSearch()
    {
        start();
        // A 1000 ms delay keeps the search busy while the dialog is minimised and restored.
        m_moviebaseList = {200, listReply({{"Matrix", "m1", "1999"}}), {}, 1000};
        entry::EntryDialog* dialog = openDialog(false);
        whileLookupOpen(dialog, QStringLiteral("Matrix"), [&](entry::LookupDialog* d) {
            QTRY_VERIFY(d->busy());
            d->showMinimized();
            d->showNormal();
            QVERIFY(d->busy());
            QTRY_COMPARE_WITH_TIMEOUT(d->statusLabel()->text(), QStringLiteral("Liste verfügbar."),
                                      5000);
            QCOMPARE(d->list()->topLevelItemCount(), 1);
        });
        if (QTest::currentTestFailed())
            return;
        // A single request proves restoring did not start the search again.
        QCOMPARE(m_server->requests().size(), 1);
    }

    void bannerAndHelpOpenTheBrowser()
    {
        start();
        entry::EntryDialog* dialog = openDialog(false);
        whileLookupOpen(dialog, QStringLiteral("Matrix"), [&](entry::LookupDialog* d) {
            link(d, "XPHoverLabel2")->click();
            QWidget* banner = test::child<QWidget>(*d, QStringLiteral("Image1"));
            QTest::mouseClick(banner, Qt::LeftButton, {}, banner->rect().center());
        });
        if (QTest::currentTestFailed())
            return;
        // Both URLs are built on the service address, the help link's first and then the banner's,
        // in click order.
        QCOMPARE(
            m_env->desktop.urls,
            (QList<QUrl>{QUrl(m_server->address() + QStringLiteral("/deutsch/dvdfeatures.php")),
                         QUrl(m_server->address() + QStringLiteral("/"))}));
    }
};

// Creates the application and runs every private slot as a test. The moc include that follows is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestLookupDialog)
#include "tst_lookupdialog.moc"
