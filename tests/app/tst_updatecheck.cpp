// "?" > "Updates" on a real main window against a stand-in for our web service.
#include "app/MainWindow.h"
#include "app/Program.h"
#include "online/HttpClient.h"
#include "online/LookupService.h"
#include "online/TestHttpServer.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

using namespace korvel;

namespace {
// How the stand-in for our web service treats the update check.
enum class Server
{
    Answers, // with the row's status and reply
    // The test points the program at a port a QTcpServer held and then released, so the connection
    // is refused.
    Closed,  // nothing listens on the port
    // The handler sets CannedResponse::never, so only the lookup service's timeout can end the
    // check.
    Silent   // takes the request and never answers
};
} // namespace

// Drives the Updates action of a real main window against TestHttpServer and checks the request
// sent, the single message box shown and any URL opened on the desktop. The scripted boxes in
// m_env take their answers from boxes.answers and record every box shown.
class TestUpdateCheck : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<app::MainWindow> m_main;

  private slots:
    // Each test starts with cleared settings, a fresh catalog and a new server, so requests and
    // boxes from one test never reach another.
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_env->clearSettings();
        m_env->makeCatalog();
        m_server = std::make_unique<TestHttpServer>();
    }
    // The window is built on m_env->context, so it is destroyed before the server and the
    // environment.
    void cleanup()
    {
        m_main.reset();
        m_server.reset();
        m_env.reset();
    }

    // Each row gives how the server behaves, its status and body, and the button scripted for the
    // question, then what the one box must show: its kind, its text, whether it asks Yes/No, and
    // whether the download URL gets opened.
    void updates_data()
    {
        QTest::addColumn<int>("server");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("answer"); // to the download question
        QTest::addColumn<int>("kind");   // of the box shown
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("question");
        QTest::addColumn<bool>("opened");
        const QString none = QStringLiteral(
            "Sie arbeiten mit der aktuellsten Version. Es wurden keine neuen Updates gefunden.");
        const QByteArray offer = "<AVAIL>1</AVAIL><TEXT>Version 2.30 ist da.</TEXT>";
        const int info = int(ui::MessageBoxes::Kind::Information);
        const int warning = int(ui::MessageBoxes::Kind::Warning);
        const int ok = int(ui::MessageBoxes::Ok);
        const int answers = int(Server::Answers);
        QTest::newRow("update, Ja") << answers << 200 << offer << int(ui::MessageBoxes::Yes) << info
                                    << "Version 2.30 ist da. Jetzt herunterladen ?" << true << true;
        QTest::newRow("update, Nein")
            << answers << 200 << offer << int(ui::MessageBoxes::No) << info
            << "Version 2.30 ist da. Jetzt herunterladen ?" << true << false;
        // A 200 body without the AVAIL tag counts as no update, the same as AVAIL 0 in the next
        // row.
        QTest::newRow("no update text")
            << answers << 200 << QByteArray("Keine Updates verf\xfcgbar") << ok << info << none
            << false << false;
        QTest::newRow("availability 0")
            << answers << 200 << QByteArray("<AVAIL>0</AVAIL><TEXT>x</TEXT>") << ok << info << none
            << false << false;

        // A check that got no usable answer says so and why, as a warning.
        QTest::newRow("server error 500")
            << answers << 500 << offer << ok << warning
            << "Die Suche nach Updates ist fehlgeschlagen: der Server antwortete mit Status 500."
            << false << false;
        // This body reads as no update in the row above, yet with status 404 it is reported as a
        // failure.
        QTest::newRow("page missing 404")
            << answers << 404 << QByteArray("Keine Updates verf\xfcgbar") << ok << warning
            << "Die Suche nach Updates ist fehlgeschlagen: der Server antwortete mit Status 404."
            << false << false;
        QTest::newRow("garbage reply")
            << answers << 200 << QByteArray("\x89PNG\r\n\x1a\n garbage \xff\xfe") << ok << warning
            << "Die Suche nach Updates ist fehlgeschlagen: die Antwort des Servers ist unlesbar."
            << false << false;
        // Status and reply are unused here because no request reaches the handler.
        QTest::newRow("connection refused")
            << int(Server::Closed) << 0 << QByteArray() << ok << warning
            << "Die Suche nach Updates ist fehlgeschlagen: keine Verbindung zum Server." << false
            << false;
        // Ends through the 300 ms timeout set in updates(), well inside the 3000 ms bound checked
        // there.
        QTest::newRow("no answer in time")
            << int(Server::Silent) << 0 << QByteArray() << ok << warning
            << "Die Suche nach Updates ist fehlgeschlagen: Zeitüberschreitung, der Server hat "
               "nicht rechtzeitig geantwortet."
            << false << false;
    }
    void updates()
    {
        QFETCH(int, server);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(int, answer);
        QFETCH(int, kind);
        QFETCH(QString, shown);
        QFETCH(bool, question);
        QFETCH(bool, opened);
        // Captures the row's values by reference; they stay alive because every check below runs
        // after trigger() has returned.
        m_server->setHandler([&](const RecordedRequest&) {
            CannedResponse c{status, reply, {}, 0};
            c.never = Server(server) == Server::Silent;
            return c;
        });
        QString address = m_server->address();
        // Binds a free localhost port to build the address; probe is destroyed at the closing
        // brace, so nothing listens there when the check connects.
        if (Server(server) == Server::Closed) {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            address = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
        } // closed again here: nothing listens there
        // Set before the window is created, so the window starts with this address.
        m_env->settings().setText(online::LookupService::kMakerAddress, address);
        m_main = app::startMainWindow(m_env->context, {});
        m_main->show();
        // Shortened timeouts let the Silent row give up well within the 3000 ms bound below.
        m_main->lookupService().setTimeouts({5000, 2000, 300});
        // Rows without a question enqueue Ok, which dismisses their information or warning box.
        m_env->boxes.answers.enqueue(ui::MessageBoxes::Button(answer));
        QElapsedTimer waited;
        waited.start();
        // The checks right after this line need the whole check, box included, to be done when
        // trigger() returns; the elapsed bound catches a check that waits far longer.
        test::child<QAction>(*m_main, QStringLiteral("Updates1"))->trigger();
        QVERIFY2(waited.elapsed() < 3000, QByteArray::number(waited.elapsed()).constData());

        // Pointed at the closed port, the program never reaches the test server.
        if (Server(server) == Server::Closed) {
            QVERIFY(m_server->requests().isEmpty());
        } else {
            QCOMPARE(m_server->requests().size(), 1);
            QCOMPARE(m_server->requests().first().path(), QByteArray("/include/checkupdates.php"));
            // Compared byte for byte, including the trailing &.
            QCOMPARE(m_server->requests().first().body, QByteArray("version=2%2E26&releasenr=1&"));
        }
        QCOMPARE(m_env->boxes.shown.size(), 1);
        const test::ScriptedBoxes::Shown& box = m_env->boxes.shown.first();
        QCOMPARE(box.text, shown);
        QCOMPARE(int(box.kind), kind);
        // Only an offered update asks Yes/No; every other outcome offers just Ok.
        QCOMPARE(box.buttons,
                 question ? ui::MessageBoxes::Buttons(ui::MessageBoxes::Yes) | ui::MessageBoxes::No
                          : ui::MessageBoxes::Buttons(ui::MessageBoxes::Ok));
        // The download URL is opened only after Yes, on the server's own address.
        QCOMPARE(m_env->desktop.urls,
                 opened ? QList<QUrl>{QUrl(m_server->address() +
                                           QStringLiteral("/cgi-bin/download.pl?id=29374"))}
                        : QList<QUrl>{});
    }

    void secondClickWhileWaitingStartsNoSecondCheck()
    {
        // The reply's last field, 600, keeps the first check pending when the timer fires at 200
        // ms.
        m_server->setHandler([](const RecordedRequest&) {
            return CannedResponse{200, "Keine Updates verf\xfcgbar", {}, 600};
        });
        m_env->settings().setText(online::LookupService::kMakerAddress, m_server->address());
        m_main = app::startMainWindow(m_env->context, {});
        m_main->show();
        QAction* updates = test::child<QAction>(*m_main, QStringLiteral("Updates1"));
        // This can only fire inside the first trigger() while it waits; the second trigger must
        // start neither a request nor a box.
        QTimer::singleShot(200, this, [updates] { updates->trigger(); });
        updates->trigger();
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_env->boxes.shown.size(), 1);
    }

    void closingTheWindowDuringTheCheckShowsNothing()
    {
        m_server->setHandler([](const RecordedRequest&) {
            // The reply is held 2000 ms; the window closes at 200 ms, and trigger() must return
            // within 1500 ms, so closing ends the wait.
            return CannedResponse{200, "Keine Updates verf\xfcgbar", {}, 2000};
        });
        m_env->settings().setText(online::LookupService::kMakerAddress, m_server->address());
        m_main = app::startMainWindow(m_env->context, {});
        m_main->show();
        // With m_main as context, the timer is dropped if the window is destroyed first.
        QTimer::singleShot(200, m_main.get(), [this] { m_main->close(); });
        QElapsedTimer waited;
        waited.start();
        test::child<QAction>(*m_main, QStringLiteral("Updates1"))->trigger();
        QVERIFY2(waited.elapsed() < 1500, QByteArray::number(waited.elapsed()).constData());
        QVERIFY(!m_main->isVisible());
        // Lets late events run; the box must still not appear.
        QTest::qWait(100);
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    // A lookup failing while the check waits does not turn an offered update into none.
    void failingLookupMeanwhileLeavesTheCheckAlone()
    {
        // The check request gets an offer after 600 ms; any other path, such as the details
        // lookup, gets 500 at once.
        m_server->setHandler([](const RecordedRequest& r) {
            if (r.path() == "/include/checkupdates.php")
                return CannedResponse{
                    200, "<AVAIL>1</AVAIL><TEXT>Version 2.30 ist da.</TEXT>", {}, 600};
            return CannedResponse{500, "kaputt", {}, 0};
        });
        m_env->settings().setText(online::LookupService::kMakerAddress, m_server->address());
        // Points the details lookup at the same server, so it meets the 500 answer.
        m_env->settings().setText(online::LookupService::kPartnerAddress, m_server->address());
        m_main = app::startMainWindow(m_env->context, {});
        m_main->show();
        online::LookupService& service = m_main->lookupService();
        std::unique_ptr<online::HttpRequest> lookup;
        bool lookupFailed = false;
        // At 100 ms, while the check waits, starts a details lookup on the same LookupService;
        // lookup and lookupFailed are captured by reference and outlive the wait.
        QTimer::singleShot(100, this, [&] {
            lookup = service.start_get_details(QStringLiteral("1"));
            connect(lookup.get(), &online::HttpRequest::finished, this, [&] {
                service.finish(*lookup);
                lookupFailed = service.error();
            });
        });
        m_env->boxes.answers.enqueue(ui::MessageBoxes::No);
        test::child<QAction>(*m_main, QStringLiteral("Updates1"))->trigger();
        // The lookup has failed before the check ends, yet the single box still shows the offer.
        QVERIFY(lookupFailed);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown.first().text,
                 QStringLiteral("Version 2.30 ist da. Jetzt herunterladen ?"));
    }
};

// QTEST_MAIN rather than the GUI-less variant, since the test shows a main window.
QTEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
