// Requests through a real HTTP proxy (tinyproxy with Basic authentication) started by the
// test on 127.0.0.1; skipped where tinyproxy is missing or cannot start.
#include "TestHttpServer.h"
#include "TinyProxy.h"

#include "online/CredentialCipher.h"
#include "online/LookupService.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace korvel::online;

// Each test sends one search through a LookupService built from its own settings file, then checks
// on TestHttpServer whether the request arrived and whether it carries tinyproxy's Via header.
class tst_LookupProxy : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void credentialsFromSettingsGoThroughProxy();
    void wrongCredentialsFail();
    void noHostGoesDirect();
    void savedInDialogAnswersTheChallenge();
    void removedInDialogGoesDirect();

  private:
    std::unique_ptr<LookupService> makeService(const QString& host, const QString& user,
                                               const QString& password);
    QString m_skipReason;
    QTemporaryDir m_dir;
    std::unique_ptr<TinyProxy> m_tinyproxy;
    quint16 m_proxyPort = 0;
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<QSettings> m_settings;
};

// One tinyproxy serves the whole run with the user korvel and the password geheim; the services
// below either match or miss these credentials.
void tst_LookupProxy::initTestCase()
{
    m_tinyproxy = std::make_unique<TinyProxy>(QStringLiteral("korvel"), QStringLiteral("geheim"));
    m_skipReason = m_tinyproxy->skipReason();
    m_proxyPort = m_tinyproxy->port();
}

void tst_LookupProxy::cleanupTestCase()
{
    m_tinyproxy.reset();
}

// The skip is decided here, before each test, so a missing proxy skips every test instead of
// failing it; a fresh server gives each test an empty request list.
void tst_LookupProxy::init()
{
    if (!m_skipReason.isEmpty())
        QSKIP(qPrintable(m_skipReason));
    m_server = std::make_unique<TestHttpServer>();
    m_server->setHandler([](const RecordedRequest&) {
        return CannedResponse{200, "angekommen", {}, 0};
    });
}

std::unique_ptr<LookupService>
tst_LookupProxy::makeService(const QString& host, const QString& user, const QString& password)
{
    // The counter gives each service its own ini file, so no value written for an earlier test is
    // seen by a later one.
    static int n = 0;
    m_settings = std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("s%1.ini").arg(++n)),
                                             QSettings::IniFormat);
    m_settings->setValue(LookupService::kMakerAddress, m_server->address());
    m_settings->setValue(LookupService::kProxyServer, host);
    // With no host the port is stored empty as well, so no proxy is configured.
    m_settings->setValue(LookupService::kProxyPort,
                         host.isEmpty() ? QString() : QString::number(m_proxyPort));
    // Credentials are stored enciphered, in the same form as the service reads them from real
    // settings.
    m_settings->setValue(LookupService::kProxyUsername, CredentialCipher::encrypt(user));
    m_settings->setValue(LookupService::kProxyPassword, CredentialCipher::encrypt(password));
    auto service = std::make_unique<LookupService>(*m_settings);
    service->setTimeouts({4000, 2000, 4000});
    return service;
}

void tst_LookupProxy::credentialsFromSettingsGoThroughProxy()
{
    auto service = makeService(QStringLiteral("127.0.0.1"), QStringLiteral("korvel"),
                               QStringLiteral("geheim"));
    QVERIFY(service->proxy().basicAuth);
    QCOMPARE(service->search_moviebase(QStringLiteral("Rock & Roll")),
             QStringLiteral("angekommen"));
    QVERIFY(!service->error());
    QCOMPARE(m_server->requests().size(), 1);
    const RecordedRequest& r = m_server->requests().first();
    // tinyproxy adds Via to what it forwards; the header value is printed if the check fails.
    QVERIFY2(r.header("Via").contains("tinyproxy"), r.header("Via").constData());
    QCOMPARE(r.path(), QByteArray("/include/querydb.php"));
    // A single form item goes out with no trailing &, as in the formBody rows.
    QCOMPARE(r.body, QByteArray("titel=Rock+%26+Roll"));
}

void tst_LookupProxy::wrongCredentialsFail()
{
    auto service = makeService(QStringLiteral("127.0.0.1"), QStringLiteral("korvel"),
                               QStringLiteral("falsch"));
    // The proxy rejects the wrong password, so nothing reaches the server and the service reports
    // an error.
    QVERIFY(service->search_moviebase(QStringLiteral("x")).isEmpty());
    QVERIFY(service->error());
    QVERIFY(m_server->requests().isEmpty());

    // Empty credentials still leave Basic on, and the proxy refuses the request just the same.
    auto anonymous = makeService(QStringLiteral("127.0.0.1"), QString(), QString());
    QVERIFY(anonymous->proxy().basicAuth);
    anonymous->search_moviebase(QStringLiteral("x"));
    QVERIFY(anonymous->error());
    QVERIFY(m_server->requests().isEmpty());
}

void tst_LookupProxy::noHostGoesDirect()
{
    // http_proxy points at the real proxy, yet an empty host in the settings must mean going
    // direct, so the request arrives without Via. The variable is removed right after the search
    // so it does not affect the later tests.
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(m_proxyPort).toUtf8());
    auto service = makeService(QString(), QStringLiteral("korvel"), QStringLiteral("geheim"));
    QVERIFY(!service->proxy().basicAuth);
    QCOMPARE(service->search_moviebase(QStringLiteral("x")), QStringLiteral("angekommen"));
    qunsetenv("http_proxy");
    QCOMPARE(m_server->requests().size(), 1);
    QVERIFY(!m_server->requests().first().hasHeader("Via"));
}

void tst_LookupProxy::savedInDialogAnswersTheChallenge()
{
    // With Basic off the credentials go out only after the proxy has asked for them.
    auto service = makeService(QString(), QString(), QString());
    // The setters change the service after construction, as a settings dialog would; the empty
    // settings left no proxy at first.
    service->setBasicAuth(false);
    service->setProxyHost(QStringLiteral("127.0.0.1"));
    service->setProxyPort(m_proxyPort);
    service->setProxyUser(QStringLiteral("korvel"));
    service->setProxyPassword(QStringLiteral("geheim"));
    QCOMPARE(service->search_moviebase(QStringLiteral("x")), QStringLiteral("angekommen"));
    QVERIFY(!service->error());
    QCOMPARE(m_server->requests().size(), 1);
    QVERIFY(m_server->requests().first().header("Via").contains("tinyproxy"));
}

void tst_LookupProxy::removedInDialogGoesDirect()
{
    auto service = makeService(QStringLiteral("127.0.0.1"), QStringLiteral("korvel"),
                               QStringLiteral("falsch"));
    // The settings name the proxy with a wrong password, but clearing the host with the setters
    // makes the request go direct, so that password is never used.
    service->setBasicAuth(false);
    service->setProxyHost(QString());
    service->setProxyPort(0);
    service->setProxyUser(QString());
    service->setProxyPassword(QString());
    QCOMPARE(service->search_moviebase(QStringLiteral("x")), QStringLiteral("angekommen"));
    QVERIFY(!service->error());
    QVERIFY(!m_server->requests().first().hasHeader("Via"));
}

QTEST_GUILESS_MAIN(tst_LookupProxy)
#include "tst_LookupProxy.moc"
