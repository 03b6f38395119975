// The proxy setup dialog on a real main window: what it shows, stores and applies, and the
// next lookup going through a real proxy (tinyproxy) or directly.
#include "app/MainWindow.h"
#include "app/Program.h"
#include "app/ProxyDialog.h"
#include "online/CredentialCipher.h"
#include "online/LookupService.h"
#include "online/TestHttpServer.h"
#include "online/TinyProxy.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"
#include "ui/TaskPanel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace korvel;

class TestProxyDialog : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<test::TestEnvironment> m_env;
    // Created in start, not in init, so a case can seed settings before the window is built.
    std::unique_ptr<app::MainWindow> m_main;

    // Writes each seeded value as text before startMainWindow runs, so the window starts with it.
    void start(const QVariantMap& stored = {})
    {
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            m_env->settings().setText(it.key(), it.value().toString());
        m_main = app::startMainWindow(m_env->context, {});
        m_main->show();
    }
    QString stored(const QString& name) { return m_env->settings().text(name); }
    // Opens the dialog from its menu entry; body runs while it is open.
    void whileOpen(const std::function<void(app::ProxyDialog*)>& body)
    {
        // Set only when the dialog was visible and body ran. If the timer fires while nothing is
        // open, it stays false and the QVERIFY below fails.
        bool ran = false;
        // Queued before the trigger, so it can only fire in time inside the loop the action runs
        // while the dialog is open. The by-reference captures of body and ran rely on that same
        // loop.
        QTimer::singleShot(0, this, [&] {
            app::ProxyDialog* d = test::proxyDialog(*m_main);
            if (d->isVisible()) {
                body(d);
                ran = true;
                // A failed check inside body returns only from body and can leave the dialog open.
                // Rejecting it then ends the dialog so trigger returns.
                if (d->isVisible())
                    d->reject();
            }
        });
        test::child<QAction>(*m_main, QStringLiteral("ProxySetup1"))->trigger();
        QVERIFY(ran);
    }
    static void click(app::ProxyDialog* d, const char* name)
    {
        // The cases below show which name does what: 1 stores, applies and closes; 2 clears and
        // stays open; 3 closes without storing.
        test::child<ui::HoverLink>(*d, QString::fromLatin1(name))->click();
    }
    static void retype(QLineEdit* edit, const QString& text)
    {
        // Types through real key events rather than setText, so the edit's input filtering
        // applies, as portTakesDigitsOnly needs.
        edit->setFocus();
        edit->selectAll();
        // Backspace on the full selection empties the field first; an empty field stays empty.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

  private slots:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_env->clearSettings();
        m_env->makeCatalog();
    }
    void cleanup()
    {
        // The window was built from m_env->context, so it is released before the environment.
        m_main.reset();
        m_env.reset();
    }

    void showsTheServiceProxy_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("shownPort");
        // An empty stored port and a stored "0" both show as 8080; any other port shows as stored.
        QTest::newRow("nothing stored") << QString() << QString() << "8080";
        QTest::newRow("port 0") << "proxy.local"
                                << "0"
                                << "8080";
        QTest::newRow("port 3128") << "proxy.local"
                                   << "3128"
                                   << "3128";
    }
    void showsTheServiceProxy()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, shownPort);
        // The user name is stored encrypted and the password as empty text, so the dialog must
        // decrypt the one and leave the other empty.
        start({{Settings::ProxyServer, host},
               {Settings::ProxyPort, port},
               {Settings::ProxyUsername, online::CredentialCipher::encrypt(QStringLiteral("anna"))},
               {Settings::ProxyPassword, QString()}});
        QPoint at;
        whileOpen([&](app::ProxyDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Proxy Setup"));
            at = d->pos();
            QCOMPARE(d->host()->text(), host);
            QCOMPARE(d->port()->text(), shownPort);
            QCOMPARE(d->user()->text(), QStringLiteral("anna")); // decrypted
            QCOMPARE(d->password()->text(), QString());
            QCOMPARE(d->password()->echoMode(), QLineEdit::Password);
        });
        // The dialog opens offset from the main window: with the window at (100, 50) it would sit
        // at (420, 90).
        QCOMPARE(at, m_main->pos() + QPoint(320, 40));
    }

    void savedEncryptedAndApplied_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("userLength"); // of the stored Base64 text
        QTest::addColumn<bool>("basic");
        // Base64 writes four characters per started group of three bytes, so 8 characters stand
        // for 4 to 6 bytes of cipher text. An empty name is stored as empty text.
        QTest::newRow("five characters, 8 Base64 characters") << "korve"
                                                              << "geheim" << 8 << true;
        QTest::newRow("empty stays empty") << ""
                                           << "" << 0 << false;
    }
    void savedEncryptedAndApplied()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, userLength);
        QFETCH(bool, basic);
        start();
        whileOpen([&](app::ProxyDialog* d) {
            retype(d->host(), QStringLiteral("proxy.local"));
            retype(d->port(), QStringLiteral("3128"));
            retype(d->user(), user);
            retype(d->password(), password);
            click(d, "XPHoverLabel1");
            QVERIFY(!d->isVisible());
        });
        QCOMPARE(stored(Settings::ProxyServer), QStringLiteral("proxy.local"));
        QCOMPARE(stored(Settings::ProxyPort), QStringLiteral("3128"));
        QCOMPARE(stored(Settings::ProxyUsername).size(), userLength);
        QCOMPARE(online::CredentialCipher::decrypt(stored(Settings::ProxyUsername)), user);
        QCOMPARE(online::CredentialCipher::decrypt(stored(Settings::ProxyPassword)), password);
        // The stored name must differ from the plain one whenever there is one; an empty name may
        // stay empty.
        QVERIFY(user.isEmpty() || stored(Settings::ProxyUsername) != user);
        // Saving also applies the values to the running lookup service, not only to the settings.
        const online::ProxySettings& p = m_main->lookupService().proxy();
        QCOMPARE(p.host, QStringLiteral("proxy.local"));
        QCOMPARE(p.port, 3128);
        QCOMPARE(p.user, user);
        QCOMPARE(p.password, password);
        QCOMPARE(p.basicAuth, basic); // a login goes with the first request at once
    }

    void portTakesDigitsOnly()
    {
        start();
        whileOpen([&](app::ProxyDialog* d) {
            // The letters are dropped as typed, leaving 8080.
            retype(d->port(), QStringLiteral("8a0b8c0"));
            QCOMPARE(d->port()->text(), QStringLiteral("8080"));
            // A paste containing a non-digit is refused as a whole rather than filtered, so the
            // field keeps 8080.
            QApplication::clipboard()->setText(QStringLiteral("12x"));
            // Moves the cursor to the end without selecting, so the next paste appends.
            d->port()->end(false);
            QTest::keyClick(d->port(), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(d->port()->text(), QStringLiteral("8080"));
            QApplication::clipboard()->setText(QStringLiteral("1"));
            // The digit is appended, giving 80801, which the edit accepts; the 0 to 65535 range is
            // only checked on saving, as the next case shows.
            QTest::keyClick(d->port(), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(d->port()->text(), QStringLiteral("80801"));

            // an emptied port is stored as "0"
            d->port()->selectAll();
            QTest::keyClick(d->port(), Qt::Key_Backspace);
            QCOMPARE(d->port()->text(), QString());
            click(d, "XPHoverLabel1");
            QVERIFY(!d->isVisible());
        });
        // The empty port is stored as "0" and applied as port 0. showsTheServiceProxy shows that
        // "0" comes back as 8080.
        QCOMPARE(stored(Settings::ProxyPort), QStringLiteral("0"));
        QCOMPARE(m_main->lookupService().proxy().port, 0);
    }

    void portAbove65535IsRefused()
    {
        start({{Settings::ProxyServer, QStringLiteral("alt.local")},
               {Settings::ProxyPort, QStringLiteral("8000")}});
        whileOpen([&](app::ProxyDialog* d) {
            retype(d->host(), QStringLiteral("neu.local"));
            retype(d->port(), QStringLiteral("65536"));
            click(d, "XPHoverLabel1");
            // The refused save keeps the dialog open and records exactly one message box in
            // m_env->boxes.
            QVERIFY(d->isVisible());
            QCOMPARE(m_env->boxes.shown.size(), 1);
            QCOMPARE(m_env->boxes.shown.first().text,
                     QStringLiteral("Bitte geben Sie als Port eine Zahl von 0 bis 65535 ein."));
            QCOMPARE(d->port()->text(), QStringLiteral("65536")); // nothing typed is lost
        });
        // The valid new host is not stored or applied either, because the whole save was refused.
        QCOMPARE(stored(Settings::ProxyServer), QStringLiteral("alt.local"));
        QCOMPARE(stored(Settings::ProxyPort), QStringLiteral("8000"));
        QCOMPARE(m_main->lookupService().proxy().host, QStringLiteral("alt.local"));
        QCOMPARE(m_main->lookupService().proxy().port, 8000);
    }

    void removeEmptiesEverything()
    {
        start({{Settings::ProxyServer, QStringLiteral("proxy.local")},
               {Settings::ProxyPort, QStringLiteral("3128")},
               {Settings::ProxyUsername, online::CredentialCipher::encrypt(QStringLiteral("anna"))},
               {Settings::ProxyPassword, online::CredentialCipher::encrypt(QStringLiteral("pw"))}});
        // The stored login is applied at startup, so the service sends one before the dialog
        // opens.
        QVERIFY(m_main->lookupService().proxy().basicAuth);
        whileOpen([&](app::ProxyDialog* d) {
            click(d, "XPHoverLabel2");
            // After clearing, the port field falls back to 8080, like an empty stored port.
            QVERIFY(d->isVisible()); // stays open
            QCOMPARE(d->host()->text(), QString());
            QCOMPARE(d->port()->text(), QStringLiteral("8080"));
            QCOMPARE(d->user()->text(), QString());
            QCOMPARE(d->password()->text(), QString());
        });
        // The clearing is stored and applied on the click itself. whileOpen then closes the dialog
        // by rejecting it, and that does not undo the clearing; each key exists but holds empty
        // text.
        for (const QString& name : {Settings::ProxyServer, Settings::ProxyPort,
                                    Settings::ProxyUsername, Settings::ProxyPassword}) {
            QVERIFY(m_env->settings().raw().contains(name));
            QCOMPARE(stored(name), QString());
        }
        const online::ProxySettings& p = m_main->lookupService().proxy();
        QCOMPARE(p.host, QString());
        QCOMPARE(p.port, 0);
        QCOMPARE(p.user, QString());
        QVERIFY(!p.basicAuth);
    }

    void restoringTheMinimisedDialogKeepsWhatWasTyped()
    {
        start();
        whileOpen([&](app::ProxyDialog* d) {
            retype(d->host(), QStringLiteral("proxy.local"));
            retype(d->port(), QStringLiteral("3128"));
            d->showMinimized();
            // Restoring must keep what was typed rather than reload the stored values.
            d->showNormal();
            QVERIFY(d->isVisible());
            QCOMPARE(d->host()->text(), QStringLiteral("proxy.local"));
            QCOMPARE(d->port()->text(), QStringLiteral("3128"));
        });
    }

    void closeStoresNothing()
    {
        start();
        whileOpen([&](app::ProxyDialog* d) {
            retype(d->host(), QStringLiteral("proxy.local"));
            click(d, "XPHoverLabel3");
            QVERIFY(!d->isVisible());
        });
        // The key was never written at all, not even as empty text.
        QVERIFY(!m_env->settings().raw().contains(Settings::ProxyServer));
        QCOMPARE(m_main->lookupService().proxy().host, QString());
    }

    void nextLookupThroughTheProxyThenDirect()
    {
        // A local tinyproxy that requires this login; the case is skipped with the helper's reason
        // when one cannot be run.
        TinyProxy proxy(QStringLiteral("korvel"), QStringLiteral("geheim"));
        if (!proxy.skipReason().isEmpty())
            QSKIP(qPrintable(proxy.skipReason()));
        TestHttpServer server;
        server.setHandler([](const RecordedRequest&) { return CannedResponse{200, "da", {}, 0}; });
        // The lookup target points at the local server, so a search reaches it either directly or
        // through the proxy.
        start({{online::LookupService::kMakerAddress, server.address()}});
        online::LookupService& service = m_main->lookupService();
        service.setTimeouts({4000, 2000, 4000});

        whileOpen([&](app::ProxyDialog* d) {
            retype(d->host(), QStringLiteral("127.0.0.1"));
            // The proxy's port is only known once it runs, so it is typed from proxy.port().
            retype(d->port(), QString::number(proxy.port()));
            retype(d->user(), QStringLiteral("korvel"));
            retype(d->password(), QStringLiteral("geheim"));
            click(d, "XPHoverLabel1");
        });
        QCOMPARE(service.search_moviebase(QStringLiteral("Matrix")), QStringLiteral("da"));
        QVERIFY(!service.error());
        QCOMPARE(server.requests().size(), 1);
        // The Via header added by tinyproxy shows the request passed through it; its value is
        // printed on failure.
        QVERIFY2(server.requests().first().header("Via").contains("tinyproxy"),
                 server.requests().first().header("Via").constData());

        // Clearing applies at once, so the next search goes direct and carries no Via header.
        whileOpen([&](app::ProxyDialog* d) { click(d, "XPHoverLabel2"); });
        QCOMPARE(service.search_moviebase(QStringLiteral("Matrix")), QStringLiteral("da"));
        QVERIFY(!service.error());
        QCOMPARE(server.requests().size(), 2);
        QVERIFY(!server.requests().last().hasHeader("Via"));
    }

    // The login goes with the very first request: a proxy that refuses requests without
    // one (and would only then be answered with credentials) sees a single request.
    void firstRequestThroughTheProxyCarriesTheLogin()
    {
        TestHttpServer proxy; // stands in for a proxy that wants a login
        // Any request without Proxy-Authorization gets a 407 with a Basic challenge. A client that
        // sent the login only after that would make two requests here.
        proxy.setHandler([](const RecordedRequest& r) {
            if (!r.hasHeader("Proxy-Authorization"))
                return CannedResponse{
                    407, "Anmeldung", {"Proxy-Authenticate: Basic realm=\"p\""}, 0};
            return CannedResponse{200, "da", {}, 0};
        });
        // Nothing listens for the search at this address; the proxy answers in its place.
        start({{online::LookupService::kMakerAddress, QStringLiteral("http://127.0.0.1:9")}});
        online::LookupService& service = m_main->lookupService();
        whileOpen([&](app::ProxyDialog* d) {
            retype(d->host(), QStringLiteral("127.0.0.1"));
            retype(d->port(), QString::number(proxy.port()));
            retype(d->user(), QStringLiteral("korvel"));
            retype(d->password(), QStringLiteral("geheim"));
            click(d, "XPHoverLabel1");
        });
        QCOMPARE(service.search_moviebase(QStringLiteral("Matrix")), QStringLiteral("da"));
        QCOMPARE(proxy.requests().size(), 1);
        const RecordedRequest& first = proxy.requests().first();
        // Sent to a proxy, the request line carries the full URL, not only the path.
        QCOMPARE(first.target, QByteArray("http://127.0.0.1:9/include/querydb.php"));
        QCOMPARE(first.header("Proxy-Authorization"),
                 "Basic " + QByteArray("korvel:geheim").toBase64());
    }

    void wrongPasswordIsRefusedByTheProxy()
    {
        TinyProxy proxy(QStringLiteral("korvel"), QStringLiteral("geheim"));
        if (!proxy.skipReason().isEmpty())
            QSKIP(qPrintable(proxy.skipReason()));
        TestHttpServer server;
        start({{online::LookupService::kMakerAddress, server.address()}});
        m_main->lookupService().setTimeouts({4000, 2000, 4000});
        whileOpen([&](app::ProxyDialog* d) {
            retype(d->host(), QStringLiteral("127.0.0.1"));
            retype(d->port(), QString::number(proxy.port()));
            retype(d->user(), QStringLiteral("korvel"));
            retype(d->password(), QStringLiteral("falsch"));
            click(d, "XPHoverLabel1");
        });
        m_main->lookupService().search_moviebase(QStringLiteral("Matrix"));
        // The proxy refuses the wrong password, so the search ends in an error and the target
        // server sees no request.
        QVERIFY(m_main->lookupService().error());
        QVERIFY(server.requests().isEmpty());
    }
};

QTEST_MAIN(TestProxyDialog)
#include "tst_proxydialog.moc"
