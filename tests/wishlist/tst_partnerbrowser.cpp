// The partner browser over a real web engine: pages come from a local HTTP server standing in
// for the partner, links are followed inside the page, and the DVD of the detail page opened
// is taken over into the wishlist. Skipped where the build has no web engine or the engine
// cannot start on this machine.
#include "WishlistFixture.h"

#include "common/Cp1252.h"
#include "wishlist/PartnerWindow.h"

#include <QApplication>

#include <QDeadlineTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#ifdef KORVEL_TEST_WEBENGINE
#include "wishlist/BrowserHelpDialog.h"
#include "wishlist/PartnerBrowser.h"

#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>
#endif

using namespace korvel;
using test::child;
using test::WishlistFixture;

#ifdef KORVEL_TEST_WEBENGINE
namespace {
// The multi-argument arg() fills %1 and %2 in one pass, so a title containing "%2" is not
// substituted again. Together with the Content-Type header, the meta charset makes the engine read
// the UTF-8 bytes correctly.
QByteArray page(const QString& title, const QString& body)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>"
                          "</head><body>%2</body></html>")
        .arg(title, body)
        .toUtf8();
}
} // namespace
#endif

// Without KORVEL_TEST_WEBENGINE the class has a single slot that skips.
class TestPartnerBrowser : public QObject
{
    Q_OBJECT

#ifdef KORVEL_TEST_WEBENGINE
  private:
    // A new fixture is made in init and dropped in cleanup, so every test function gets a fresh
    // catalog, server and dialog.
    std::unique_ptr<WishlistFixture> m_f;
    // Not owned: it points at the dialog's partner window and is cleared before anything that
    // destroys the dialog.
    wishlist::PartnerBrowser* m_browser = nullptr;

    QWebEngineView* view() const
    {
        return m_browser->view();
    }
    QToolButton* button(const char* name) const
    {
        return child<QToolButton>(*m_browser, QString::fromLatin1(name));
    }
    // runJavaScript answers asynchronously, so the callback writes into locals captured by
    // reference while the loop spins the event loop for up to 20 s. On time-out the result is an
    // invalid QVariant, which reads as an empty string or list.
    QVariant evaluate(const QString& script)
    {
        QVariant result;
        bool done = false;
        view()->page()->runJavaScript(script, [&](const QVariant& v) {
            result = v;
            done = true;
        });
        QDeadlineTimer deadline(20000);
        while (!done && !deadline.hasExpired())
            QTest::qWait(20);
        return result;
    }
    // Waits until the page in the view has loaded the path; false after a time-out.
    bool waitFor(const QString& path)
    {
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            // The path and "?query" are joined and compared with the expected text, so
            // "/dvddatabase/getinfo.php?dvdid=4711" matches only that exact query. readyState must
            // also be "complete", because the URL changes before the page has loaded.
            if (view()->url().path() + (view()->url().hasQuery()
                                            ? QLatin1Char('?') + view()->url().query()
                                            : QString()) ==
                    path &&
                evaluate(QStringLiteral("document.readyState")).toString() ==
                    QStringLiteral("complete"))
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    // Clicks the element as the user does, with the mouse on the page.
    void clickElement(const QString& id)
    {
        // The script returns the element's centre in page coordinates, and these are used as
        // widget pixels. A missing id makes the script throw, which gives an empty list and a
        // click at (0, 0).
        const QVariantList r =
            evaluate(QStringLiteral("(function(){const b=document.getElementById('%1')."
                                    "getBoundingClientRect();return [b.left+b.width/2,"
                                    "b.top+b.height/2];})()")
                         .arg(id))
                .toList();
        // Mouse and key input reach the page through the view's focus proxy; the view itself is
        // used only when it has none.
        QWidget* target = view()->focusProxy() ? view()->focusProxy() : view();
        QTest::mouseClick(target, Qt::LeftButton, {},
                          QPoint(int(r.value(0).toDouble()), int(r.value(1).toDouble())));
    }

  private slots:
    // Only an engine that cannot show even a page of its own is a reason to skip; everything
    // after that is our code.
    void initTestCase()
    {
        // setHtml needs no network, so a failure here can only come from the engine.
        // first().first() is loadFinished's ok argument.
        QWebEngineView probe;
        QSignalSpy loaded(&probe, &QWebEngineView::loadFinished);
        probe.setHtml(QStringLiteral("<p>Probe</p>"));
        if (!loaded.wait(30000) || !loaded.first().first().toBool())
            QSKIP("the web engine does not start on this machine");
    }

    void init()
    {
        m_f = std::make_unique<WishlistFixture>();
        // The page handler serves what the engine browses, while the handler set next answers the
        // data request a take-over sends. The home page has two inputs and two links that differ
        // only in dvdid versus dvdcode.
        m_f->server.setPageHandler([](const RecordedRequest& r) {
            const QByteArray path = r.path();
            if (path == "/")
                return CannedResponse{
                    200,
                    page(QStringLiteral("Startseite"),
                         QStringLiteral(
                             "<h1>DVD-Datenbank</h1><input id=\"suche\"><input id=\"ort\">"
                             "<a id=\"film\" href=\"/dvddatabase/getinfo.php?dvdid="
                             "4711\">Alien</a> <a id=\"code\" href=\"/dvddatabase/"
                             "getinfo.php?dvdcode=4711\">Alien (Code)</a>")),
                    { "Content-Type: text/html; charset=utf-8" }};
            // Every other path, including both getinfo queries, gets the same detail page.
            return CannedResponse{
                200,
                page(QStringLiteral("Alien"), QStringLiteral("<h1>Alien</h1><p>Detailseite</p>")),
                { "Content-Type: text/html; charset=utf-8" }};
        });
        m_f->server.setHandler([](const RecordedRequest&) {
            // The reply is Cp1252-encoded, as the take-over reads it; Amazonpreis 0 is what later
            // shows as "0.00 €".
            return CannedResponse{200,
                                  Cp1252::encode(QStringLiteral(
                                      "<Filmtitel>Alien</Filmtitel><KaufDVD>20.11.2004</KaufDVD>"
                                      "<Amazonlink>https://shop.example/4711</Amazonlink>"
                                      "<Amazonpreis>0</Amazonpreis>")),
                                  {}};
        });
        m_f->start();
        // dynamic_cast yields null when the partner window is not a PartnerBrowser, which fails
        // init.
        m_browser = dynamic_cast<wishlist::PartnerBrowser*>(m_f->dialog->partnerWindow());
        QVERIFY(m_browser);
        // "Stöbern" shows the partner's home page
        m_f->clickLink("XPHoverLabel9");
        QVERIFY(m_browser->isVisible());
        // the engine works here, so a home page that does not come is our fault
        QVERIFY2(waitFor(QStringLiteral("/")), "the partner's home page did not load");
    }
    void cleanup()
    {
        // Cleared first because resetting the fixture destroys the dialog, and the browser with
        // it.
        m_browser = nullptr;
        m_f.reset();
    }

    void windowAsDesigned()
    {
        QCOMPARE(m_browser->objectName(), QStringLiteral("Tdvdbrowser"));
        QVERIFY(!m_browser->isModal());
        // The buttons share a rule: text equals tooltip, height is 44, and width is the larger of
        // 138 and the size hint. A hint of 150 demands width 150, while a hint of 100 demands 138.
        QCOMPARE(m_browser->size(), QSize(1009, 691));
        QCOMPARE(child<QToolBar>(*m_browser, QStringLiteral("ToolBar1"))
                     ->palette()
                     .color(QPalette::Window),
                 QColor(247, 247, 244));
        const QList<std::pair<const char*, QString>> buttons{
            {"ToolButton1", QStringLiteral("Zu Wunschliste Hinzufügen")},
            {"ToolButton4", QStringLiteral("Startseite")},
            {"ToolButton3", QStringLiteral("Zurück")},
            {"ToolButton2", QStringLiteral("Schließen")},
            { "ToolButton8",
              QStringLiteral("Hilfe") }};
        for (const auto& [name, text] : buttons) {
            QCOMPARE(button(name)->text(), text);
            QCOMPARE(button(name)->toolTip(), text);
            QCOMPARE(button(name)->height(), 44);
            QCOMPARE(button(name)->width(), std::max(138, button(name)->sizeHint().width()));
            QVERIFY(button(name)->sizeHint().width() <= button(name)->width()); // nothing cut
            QVERIFY(!button(name)->icon().isNull());
        }
        QCOMPARE(evaluate(QStringLiteral("document.title")).toString(),
                 QStringLiteral("Startseite"));
        // "Zurück" without a page before does nothing
        QTest::mouseClick(button("ToolButton3"), Qt::LeftButton);
        // The 200 ms wait gives a stray navigation time to start before the URL and the message
        // boxes are checked.
        QTest::qWait(200);
        QCOMPARE(view()->url().path(), QStringLiteral("/"));
        QVERIFY(m_f->env.boxes.shown.isEmpty());
    }

    void followedLinkIsTakenOver()
    {
        // A real mouse click on the link lets the browser capture the id from the dvdid query of
        // the page it reaches.
        clickElement(QStringLiteral("film"));
        QVERIFY(waitFor(QStringLiteral("/dvddatabase/getinfo.php?dvdid=4711")));
        QCOMPARE(m_browser->session().capturedId(), QStringLiteral("4711"));
        // ToolButton1 is the add button, so the take-over runs here. internetlink is the partner
        // address plus the page's path and query.
        QTest::mouseClick(button("ToolButton1"), Qt::LeftButton);
        QVERIFY(m_f->env.boxes.shown.isEmpty());
        const QList<wishlist::WishEntry> rows = m_f->stored();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].titel, QStringLiteral("Alien"));
        QCOMPARE(rows[0].preis, 0.0);
        QCOMPARE(rows[0].internetlink,
                 m_f->server.address() + QStringLiteral("/dvddatabase/getinfo.php?dvdid=4711"));
        QCOMPARE(m_f->list()->topLevelItem(0)->text(3), QStringLiteral("0.00 €"));

        // back to the home page; the id stays until another DVD page is opened
        QTest::mouseClick(button("ToolButton3"), Qt::LeftButton);
        QVERIFY(waitFor(QStringLiteral("/")));
        QCOMPARE(m_browser->session().capturedId(), QStringLiteral("4711"));
        // Clicked by script this time. Even with the same number, the dvdcode page clears the
        // captured id, so the add button only shows the information box and the stored count stays
        // 1.
        evaluate(QStringLiteral("document.getElementById('code').click()"));
        QVERIFY(waitFor(QStringLiteral("/dvddatabase/getinfo.php?dvdcode=4711")));
        QVERIFY(m_browser->session().capturedId().isEmpty());
        QTest::mouseClick(button("ToolButton1"), Qt::LeftButton);
        QCOMPARE(m_f->env.boxes.shown.size(), 1);
        QCOMPARE(m_f->env.boxes.shown[0].text,
                 QStringLiteral("Der aktuelle Film wurde nicht erkannt. Fügen Sie den Eintrag bei "
                                "Bedarf manuell in die Liste hinzu."));
        QCOMPARE(m_f->stored().size(), 1);
    }

    void showingAgainForgetsTheDvd()
    {
        evaluate(QStringLiteral("document.getElementById('film').click()"));
        QVERIFY(waitFor(QStringLiteral("/dvddatabase/getinfo.php?dvdid=4711")));
        // ToolButton2 closes only the browser; the wishlist dialog stays open.
        QTest::mouseClick(button("ToolButton2"), Qt::LeftButton);
        QVERIFY(!m_browser->isVisible());
        QVERIFY(m_f->dialog->isVisible());
        m_f->clickLink("XPHoverLabel9");
        QVERIFY(m_browser->isVisible());
        // Showing the browser again forgets the id, although the window object is the same one.
        QVERIFY(m_browser->session().capturedId().isEmpty());
        QCOMPARE(m_f->dialog->partnerWindow(), m_browser); // made once
        QVERIFY(waitFor(QStringLiteral("/")));
        // the information page of a row opens in the browser
        m_f->addRow(5, QStringLiteral("Alien"), 1,
                    m_f->server.address() + QStringLiteral("/dvddatabase/getinfo.php?dvdid=4711"));
        // The reload is needed because addRow bypassed the dialog; with a single row, row 0 is the
        // new one.
        m_f->dialog->reload(wishlist::Wishlist::Column::Release);
        m_f->doubleClickRow(0);
        QVERIFY(waitFor(QStringLiteral("/dvddatabase/getinfo.php?dvdid=4711")));
        QCOMPARE(m_browser->session().capturedId(), QStringLiteral("4711"));
        // An empty desktop list shows that the row's link opened inside the browser and was not
        // handed to the system.
        QVERIFY(m_f->env.desktop.urls.isEmpty());
        // "Startseite"
        QTest::mouseClick(button("ToolButton4"), Qt::LeftButton);
        QVERIFY(waitFor(QStringLiteral("/")));
    }

    QString valueOf(const char* id)
    {
        // A missing element makes the script throw, which reads as an empty string.
        return evaluate(QStringLiteral("document.getElementById('%1').value")
                            .arg(QString::fromLatin1(id)))
            .toString();
    }
    // Waits until the script's result is the expected text; the page gets its keys on its
    // own time.
    bool becomes(const QString& script, const QString& expected)
    {
        QDeadlineTimer deadline(10000);
        // Polls every 50 ms for up to 10 s, then evaluates once more, so the returned result
        // reflects the page's final state even after the deadline.
        while (evaluate(script).toString() != expected && !deadline.hasExpired())
            QTest::qWait(50);
        return evaluate(script).toString() == expected;
    }

    void keysReachThePage()
    {
        // The input gets focus inside the page by script, and the view gets widget focus, so the
        // keys reach the page.
        evaluate(QStringLiteral("document.getElementById('suche').focus()"));
        view()->setFocus();
        QWidget* target = view()->focusProxy() ? view()->focusProxy() : view();
        // "Alien" followed by Backspace must leave "Alie".
        QTest::keyClicks(target, QStringLiteral("Alien"));
        QTest::keyClick(target, Qt::Key_Backspace);
        QVERIFY(becomes(QStringLiteral("document.getElementById('suche').value"),
                        QStringLiteral("Alie")));
        QCOMPARE(valueOf("suche"), QStringLiteral("Alie"));

        // Ctrl+A selects the whole input: what is typed next replaces it
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(target, QStringLiteral("Brazil"));
        QVERIFY(becomes(QStringLiteral("document.getElementById('suche').value"),
                        QStringLiteral("Brazil")));

        // Tab moves on to the next input of the page, not out of the page
        QTest::keyClick(target, Qt::Key_Tab);
        QVERIFY(becomes(QStringLiteral("document.activeElement.id"), QStringLiteral("ort")));
        QTest::keyClicks(target, QStringLiteral("Wien"));
        QVERIFY(becomes(QStringLiteral("document.getElementById('ort').value"),
                        QStringLiteral("Wien")));
        QCOMPARE(valueOf("suche"), QStringLiteral("Brazil"));
        // Focus may rest on the view or on its proxy, depending on which one the engine gave it
        // to.
        QVERIFY(view()->hasFocus() || target->hasFocus());
    }

    // Closing the wishlist window: the browser goes while the session it refers to lives.
    void browserGoesBeforeItsSession()
    {
        // The QPointer turns null when the browser is destroyed. The connection's context is the
        // browser itself, so the lambda runs only for its destruction.
        QPointer<QWidget> browser = m_browser;
        QObject* owner = m_f->dialog.get();
        bool ownerWhole = false;
        QObject::connect(browser, &QObject::destroyed, browser, [&] {
            // While WishlistDialog's own destructor body runs, qobject_cast still sees a
            // WishlistDialog. Once only the base destructors remain, the cast fails, so true means
            // the dialog destroyed the browser itself before its bases tore down the children.
            ownerWhole = qobject_cast<wishlist::WishlistDialog*>(owner) != nullptr;
        });
        // Cleared first so cleanup does not touch a destroyed widget; m_f then resets with the
        // dialog already gone.
        m_browser = nullptr;
        m_f->dialog.reset();
        QVERIFY(browser.isNull());
        QVERIFY(ownerWhole);
    }

    void helpWindow()
    {
        QString title;
        QSize size;
        // The help dialog is modal, so the click below stays in its event loop. This zero timer,
        // queued beforehand, runs inside that loop, checks the dialog and closes it, which lets
        // the click return. A failing QCOMPARE here returns only from the lambda.
        QTimer::singleShot(0, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            title = modal->windowTitle();
            size = modal->size();
            QCOMPARE(modal->objectName(), QStringLiteral("TForm24"));
            // each picture is shown whole, inside the window, beside the other's caption
            QRect before;
            // Each widget is checked against the previous one only. For Image1, before is an empty
            // rectangle, which intersects nothing.
            for (const char* name : {"Image1", "Image2", "Button1"}) {
                auto* w = child<QWidget>(*modal, QString::fromLatin1(name));
                const QRect r(w->mapTo(modal, QPoint(0, 0)), w->size());
                QVERIFY2(modal->rect().contains(r), name);
                QVERIFY2(!r.intersects(before), name);
                before = r;
                // Only the labels are checked for fit. contentsRect leaves out the frame, and
                // deviceIndependentSize divides the pixmap by its device pixel ratio.
                if (auto* picture = qobject_cast<QLabel*>(w)) {
                    const QSize shown = picture->contentsRect().size();
                    const QSize whole = picture->pixmap().deviceIndependentSize().toSize();
                    QVERIFY2(shown.width() >= whole.width() && shown.height() >= whole.height(),
                             name);
                }
            }
            modal->close();
        });
        QTest::mouseClick(button("ToolButton8"), Qt::LeftButton);
        // Title and size were captured inside the modal loop and are compared once it has closed.
        QCOMPARE(title, QStringLiteral("Hilfe zum Browser"));
        QCOMPARE(size, QSize(826, 472));
        // The help dialog still exists after closing, so its pictures can be checked afterwards.
        for (const char* picture : {"Image1", "Image2"})
            QVERIFY(!child<QLabel>(*m_browser->helpDialog(), QString::fromLatin1(picture))
                         ->pixmap()
                         .isNull());
    }
#else
  private slots:
    void browser()
    {
        QSKIP("built without Qt WebEngine");
    }
#endif
};

int main(int argc, char** argv)
{
#ifdef KORVEL_TEST_WEBENGINE
    // The web engine needs these before the application exists; as root it runs only without
    // its sandbox.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The sandbox is switched off only under an effective root user, and only when the variable is
    // not already set, so a value the user chose is kept.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") && ::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    // The attribute above must be set before this QApplication is created.
    QApplication app(argc, argv);
    TestPartnerBrowser test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_partnerbrowser.moc"
