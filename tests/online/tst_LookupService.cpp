// The lookup service against a small HTTP server on 127.0.0.1: request bodies byte for byte,
// the HTTP settings, failures, the update check and the event loop during a request.
#include "TestHttpServer.h"

#include "online/CredentialCipher.h"
#include "online/LookupService.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

using namespace korvel::online;

namespace {

struct ScriptedNotifier : UpdateCheckNotifier
{
    bool answer = true;
    QStringList confirmed, informed, warned;
    bool confirm(const QString& text) override
    {
        confirmed << text;
        return answer;
    }
    void inform(const QString& text) override { informed << text; }
    void warn(const QString& text) override { warned << text; }
};

struct RecordingOpener : DesktopOpener
{
    QList<QUrl> opened;
    void openUrl(const QUrl& url) override { opened << url; }
};

enum class Op
{
    PartnerSearch,
    MoviebaseSearch,
    PartnerDetails,
    MoviebaseDetails
};

} // namespace

class tst_LookupService : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void requestBodies_data();
    void requestBodies();
    void uploadBody_data();
    void uploadBody();
    void httpSettings();
    void redirectKeepsPostWithoutCookies_data();
    void redirectKeepsPostWithoutCookies();
    void failuresSetErrorFlag_data();
    void failuresSetErrorFlag();
    void refusedConnection();
    void silentServerTimesOut();
    void timeoutsSetBackAfterUpdateCheck();
    void eventLoopRunsDuringRequest();
    void backgroundRequest();
    void backgroundRequestAbandoned();
    void replyBytesAreWindows1252();
    void listAndDetailsThroughService();
    void updateCheck_data();
    void updateCheck();
    void proxyValuesFromSettings_data();
    void proxyValuesFromSettings();
    void proxyCredentialsWhenBasicIsOn();
    void proxyCredentialsOnlyWhenAskedWhileBasicIsOff();

  private:
    std::unique_ptr<LookupService> makeService(const QVariantMap& extra = {});

    QTemporaryDir m_dir;
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<QSettings> m_settings;
};

// Runs before every test function and before each row of a data-driven one, so each case gets a
// fresh server whose list of recorded requests starts empty. It also drops the previous settings
// object.
void tst_LookupService::init()
{
    m_server = std::make_unique<TestHttpServer>();
    QVERIFY(m_server->port() != 0);
    // Default reply for tests that never set their own handler: status 200 with the body "ok" and
    // no extra headers. The last field is 0, so the reply is not held back.
    m_server->setHandler([](const RecordedRequest&) { return CannedResponse{200, "ok", {}, 0}; });
    m_settings.reset();
}

// Gives each call its own INI file, so settings written in one case or data row can never reach
// the next. Both service addresses point at the local server. Entries in `extra` are written after
// these defaults, so a row can replace either address or add proxy values. The service is built
// from `*m_settings`, and keeping that object in the member keeps it alive as long as the test
// holds the returned service.
std::unique_ptr<LookupService> tst_LookupService::makeService(const QVariantMap& extra)
{
    // Counts across all tests in the run, so the file names go `s1.ini`, `s2.ini` and so on, and
    // never repeat inside one temporary directory.
    static int n = 0;
    m_settings = std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("s%1.ini").arg(++n)),
                                             QSettings::IniFormat);
    m_settings->setValue(LookupService::kPartnerAddress, m_server->address());
    // The maker address carries a trailing slash while the partner address does not. The expected
    // targets in `requestBodies` still show a single slash before `include`, whichever address a
    // call uses.
    m_settings->setValue(LookupService::kMakerAddress, m_server->address() + QStringLiteral("/"));
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        m_settings->setValue(it.key(), it.value());
    return std::make_unique<LookupService>(*m_settings);
}

// Each row names a service call, its argument, and the exact target and form body the server must
// receive. Partner bodies end every field with `&`, even the last one. The moviebase search and
// details bodies hold one field and no trailing `&`.
void tst_LookupService::requestBodies_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");

    // The same partner script serves both the search and the details call; only the `action` field
    // tells them apart.
    const QByteArray partner = "/partner/quarnsite/dvdkorvel_221.php";
    // Blanks become `+` and the ampersand becomes `%26`, so "Rock & Roll" yields `Rock+%26+Roll`.
    // Without this, the `&` would split the term into a second form field.
    QTest::newRow("partner search, ampersand between blanks")
        << int(Op::PartnerSearch) << QStringLiteral("Rock & Roll") << partner
        << QByteArray("action=search&suchbegriff=Rock+%26+Roll&");
    QTest::newRow("partner search Alien ends with &")
        << int(Op::PartnerSearch) << QStringLiteral("Alien") << partner
        << QByteArray("action=search&suchbegriff=Alien&");
    // A null QString still produces the field with an empty value, followed by the usual `&`.
    QTest::newRow("partner search, empty term") << int(Op::PartnerSearch) << QString() << partner
                                                << QByteArray("action=search&suchbegriff=&");
    QTest::newRow("moviebase search, single item has no &")
        << int(Op::MoviebaseSearch) << QStringLiteral("Matrix")
        << QByteArray("/include/querydb.php") << QByteArray("titel=Matrix");
    // The expected body shows that text is converted to Windows-1252 before percent-encoding. That
    // is why the umlaut and the euro sign each come out as one `%XX` byte rather than a UTF-8
    // pair.
    QTest::newRow("moviebase search, umlaut and euro in Windows-1252")
        << int(Op::MoviebaseSearch) << QStringLiteral("Die Brücke 5€")
        << QByteArray("/include/querydb.php") << QByteArray("titel=Die+Br%FCcke+5%80");
    // The expected body shows that every character other than letters, digits and blank is
    // encoded. This includes `-`, `.`, `_` and `~`, which ordinary URL encoding would leave alone,
    // and the CR LF pair becomes `%0D%0A`.
    QTest::newRow("moviebase search, punctuation and line break all encoded")
        << int(Op::MoviebaseSearch) << QStringLiteral("a-b.c_d~e=f\r\ng")
        << QByteArray("/include/querydb.php") << QByteArray("titel=a%2Db%2Ec%5Fd%7Ee%3Df%0D%0Ag");
    // A character with no Windows-1252 byte turns into `?` during conversion, and that `?` is then
    // encoded as `%3F`.
    QTest::newRow("moviebase search, character outside the code page")
        << int(Op::MoviebaseSearch) << QStringLiteral("Ω") << QByteArray("/include/querydb.php")
        << QByteArray("titel=%3F");
    QTest::newRow("details from the partner") << int(Op::PartnerDetails) << QStringLiteral("12345")
                                              << partner << QByteArray("action=get&dvdid=12345&");
    QTest::newRow("details from the moviebase")
        << int(Op::MoviebaseDetails) << QStringLiteral("77")
        << QByteArray("/include/querydbdetails.php") << QByteArray("id=77");
}

// Runs one service call per row and checks that it sent exactly one POST, with the row's target
// and body byte for byte. It also checks that the reply body comes back unchanged and that the
// error flag stays clear.
void tst_LookupService::requestBodies()
{
    QFETCH(int, op);
    QFETCH(QString, argument);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    auto service = makeService();
    m_server->setHandler([](const RecordedRequest&) { return CannedResponse{200, "ok", {}, 0}; });
    QString reply;
    // `Op` is stored as an int in the data column and cast back here to pick the call.
    switch (Op(op)) {
    case Op::PartnerSearch:
        reply = service->search_partner(argument);
        break;
    case Op::MoviebaseSearch:
        reply = service->search_moviebase(argument);
        break;
    case Op::PartnerDetails:
        // `get_details` takes its address and form from the source chosen with `setSource`: `true`
        // gives the partner form (`action=get&dvdid=`), `false` gives the moviebase form (`id=`).
        service->setSource(true);
        reply = service->get_details(argument);
        break;
    case Op::MoviebaseDetails:
        service->setSource(false);
        reply = service->get_details(argument);
        break;
    }
    QVERIFY(!service->error());
    QCOMPARE(reply, QStringLiteral("ok"));
    QCOMPARE(m_server->requests().size(), 1);
    const RecordedRequest& r = m_server->requests().first();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.target, path);
    QCOMPARE(r.body, body);
}

// Covers how the media count turns into the last form item. "01" gives `medienzahl1` and "3" gives
// `medienzahl3`. Text that is not a number, and an empty string, both fall back to `medienzahl1`.
void tst_LookupService::uploadBody_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QByteArray>("item");
    QTest::newRow("leading zero") << QStringLiteral("01") << QByteArray("medienzahl1");
    QTest::newRow("three") << QStringLiteral("3") << QByteArray("medienzahl3");
    QTest::newRow("not a number") << QStringLiteral("zwei") << QByteArray("medienzahl1");
    QTest::newRow("empty") << QString() << QByteArray("medienzahl1");
}

// Fills every upload field so that the whole form body can be compared byte for byte. Only the
// media count varies between rows.
void tst_LookupService::uploadBody()
{
    QFETCH(QString, count);
    QFETCH(QByteArray, item);
    auto service = makeService();
    UploadFields f;
    f.titel = QStringLiteral("Matrix");
    f.darsteller = QStringLiteral("Keanu Reeves, Carrie-Anne Moss");
    f.regie = QStringLiteral("Wachowski");
    f.musik = QStringLiteral("Don Davis");
    f.genre = QStringLiteral("Science-Fiction");
    f.jahr = QStringLiteral("1999");
    f.laufzeit = QStringLiteral("131");
    f.bildtyp = 0;
    f.bildformat = 1;
    f.beschreibung = QStringLiteral("Neo & Co.");
    f.buch = QStringLiteral("B");
    f.produzent = QStringLiteral("P");
    f.visuelleEffekte = QStringLiteral("E");
    f.kostueme = QStringLiteral("K");
    f.fsk = QStringLiteral("16");
    f.originaltitel = QStringLiteral("The Matrix");
    f.ean = QStringLiteral("7321921174166");
    f.region = QStringLiteral("2");
    // The extras list is joined with CR LF, which is why the expected body shows
    // `Trailer%0D%0AMaking%2Dof`.
    f.dvdextras = {QStringLiteral("Trailer"), QStringLiteral("Making-of")};
    f.medienzahl = count;
    service->upload_to_moviebase(f);
    QVERIFY(!service->error());
    QCOMPARE(m_server->requests().size(), 1);
    const RecordedRequest& r = m_server->requests().first();
    QCOMPARE(r.target, QByteArray("/include/upload.php"));
    // The field order is fixed and each field ends with `&`. The struct member `visuelleEffekte`
    // goes out as `visuelle_effekte`, and the integer fields `bildtyp` and `bildformat` go out as
    // plain digits. The media count is a bare item with no `=`.
    const QByteArray expected =
        "titel=Matrix&darsteller=Keanu+Reeves%2C+Carrie%2DAnne+Moss&regie=Wachowski&"
        "musik=Don+Davis&genre=Science%2DFiction&jahr=1999&laufzeit=131&bildtyp=0&bildformat=1&"
        "beschreibung=Neo+%26+Co%2E&buch=B&produzent=P&visuelle_effekte=E&kostueme=K&fsk=16&"
        "originaltitel=The+Matrix&ean=7321921174166&region=2&dvdextras=Trailer%0D%0AMaking%2Dof&" +
        item + "&";
    QCOMPARE(r.body, expected);
}

// Checks the exact shape of a request as the server sees it: an HTTP/1.0 request line, a form
// content type, the Accept value and a Content-Length that matches the body.
void tst_LookupService::httpSettings()
{
    auto service = makeService();
    service->search_partner(QStringLiteral("x"));
    QCOMPARE(m_server->requests().size(), 1);
    const RecordedRequest& r = m_server->requests().first();
    QCOMPARE(r.requestLine, QByteArray("POST /partner/quarnsite/dvdkorvel_221.php HTTP/1.0"));
    QCOMPARE(r.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(r.header("Accept"), QByteArray("text/html, */*"));
    QCOMPARE(r.header("Content-Length"), QByteArray::number(r.body.size()));
    // No User-Agent, Cookie, Proxy-Authorization or Via header may appear on a direct request with
    // default settings.
    QVERIFY(!r.hasHeader("User-Agent"));
    QVERIFY(!r.hasHeader("Cookie"));
    QVERIFY(!r.hasHeader("Proxy-Authorization"));
    QVERIFY(!r.hasHeader("Via"));
}

// 303 is included because HTTP clients usually switch to GET on it. The test below requires POST
// even there.
void tst_LookupService::redirectKeepsPostWithoutCookies_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("301 moved permanently") << 301;
    QTest::newRow("302 found") << 302;
    QTest::newRow("303 see other") << 303;
}

// The first search is redirected once, so it makes two requests; the second search does the same,
// which gives four in total. Each of the two redirect answers sets a cookie, and so does each
// final reply. The loop proves that none of these cookies is ever sent back, neither on the
// redirected request nor on the later search.
void tst_LookupService::redirectKeepsPostWithoutCookies()
{
    QFETCH(int, status);
    auto service = makeService();
    // Only the original search path redirects. The target path gets a 200 with one list entry and
    // another cookie.
    m_server->setHandler([status](const RecordedRequest& r) {
        if (r.path() == "/include/querydb.php")
            return CannedResponse{
                status, {}, {"Location: /moved/here.php", "Set-Cookie: sitzung=4711; Path=/"}, 0};
        return CannedResponse{200, "<DVD1><Titel>Ziel</Titel></DVD1>", {"Set-Cookie: b=2"}, 0};
    });
    // `setReply` hands the text to the parser, so `parse_list` reads what the redirected request
    // returned. The title "Ziel" comes only from the second path, which proves the redirect was
    // followed.
    service->setReply(service->search_moviebase(QStringLiteral("Alien")));
    QVERIFY(!service->error());
    QCOMPARE(service->parse_list(), 1);
    QCOMPARE(service->results().first().title, QStringLiteral("Ziel"));
    // A second search, to catch a cookie jar that would carry cookies over from the first search.
    service->search_moviebase(QStringLiteral("Alien"));
    QCOMPARE(m_server->requests().size(), 4);
    QCOMPARE(m_server->requests()[1].path(), QByteArray("/moved/here.php"));
    for (const RecordedRequest& r : m_server->requests()) {
        // The form fields must reach the new address too: still a POST with the same body.
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.body, QByteArray("titel=Alien"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QVERIFY2(!r.hasHeader("Cookie"), r.requestLine.constData());
        QVERIFY(r.requestLine.endsWith("HTTP/1.0"));
    }
}

// Each row describes a server answer that must count as a failure; `limit` is the largest reply
// the client accepts.
void tst_LookupService::failuresSetErrorFlag_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("limit");
    // A 404 counts as a failure even though its body would parse as a valid list.
    QTest::newRow("404 with a body")
        << 404 << QByteArray("<DVD1><Titel>x</Titel></DVD1>") << qint64(1000);
    QTest::newRow("500") << 500 << QByteArray("Fehler") << qint64(1000);
    // Status 301 is handled specially in the handler below: the request is sent on to `/missing`,
    // which answers 404, so a redirect that ends on a missing page must fail as well.
    QTest::newRow("redirect to a missing page") << 301 << QByteArray() << qint64(1000);
    // A 2048-byte body against a 1024-byte limit, so the size check alone makes this row fail.
    QTest::newRow("reply over the size limit") << 200 << QByteArray(2048, 'x') << qint64(1024);
}

void tst_LookupService::failuresSetErrorFlag()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(qint64, limit);
    auto service = makeService();
    // The limit is set on the client owned by the service; the service itself is left unchanged.
    service->client().setMaxReplyBytes(limit);
    m_server->setHandler([status, body](const RecordedRequest& r) {
        if (status == 301 && r.path() != "/missing")
            return CannedResponse{301, {}, {"Location: /missing"}, 0};
        // Any path other than the redirect start gets the row's status, and a 301 row turns into
        // 404 here.
        return CannedResponse{status == 301 ? 404 : status, body, {}, 0};
    });
    const QString reply = service->search_moviebase(QStringLiteral("x"));
    // A failure must both set the flag and return an empty string, so that callers never see a
    // partial or error body.
    QVERIFY(service->error());
    QVERIFY(reply.isEmpty());

    // The next request clears the flag again.
    m_server->setHandler([](const RecordedRequest&) { return CannedResponse{200, "ok", {}, 0}; });
    QCOMPARE(service->search_moviebase(QStringLiteral("x")), QStringLiteral("ok"));
    QVERIFY(!service->error());
}

// Binding to port 0 gets a free port from the system. Closing the probe leaves that port with
// nothing listening, so the connection is refused.
void tst_LookupService::refusedConnection()
{
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    QTemporaryDir dir;
    // These settings name only the maker address, which is all the moviebase search uses.
    QSettings s(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    s.setValue(LookupService::kMakerAddress, QStringLiteral("http://127.0.0.1:%1").arg(port));
    LookupService service(s);
    QVERIFY(service.search_moviebase(QStringLiteral("x")).isEmpty());
    QVERIFY(service.error());
}

void tst_LookupService::silentServerTimesOut()
{
    auto service = makeService();
    // With the server never answering, only the first value (300 ms) can end the search. The bound
    // below accepts 250–2000 ms, which excludes the other two values.
    service->setTimeouts({300, 2000, 7000});
    // `never` makes the server accept the request and then stay silent.
    m_server->setHandler([](const RecordedRequest&) {
        CannedResponse c;
        c.never = true;
        return c;
    });
    QElapsedTimer t;
    t.start();
    service->search_partner(QStringLiteral("x"));
    QVERIFY(service->error());
    // The lower bound proves that the failure really came from waiting and not from an early
    // abort.
    QVERIFY2(t.elapsed() >= 250 && t.elapsed() < 2000, QByteArray::number(t.elapsed()).constData());
}

// Here the general read time-out is long (5000). The update check and the upload must each finish
// on their own short values, and `readTimeout()` must report 5000 again after each call.
void tst_LookupService::timeoutsSetBackAfterUpdateCheck()
{
    auto service = makeService();
    // Going by the elapsed bounds in these tests, the second value is the upload time-out and the
    // third is the update-check time-out. The first value is what `readTimeout()` reports once
    // either call is over.
    service->setTimeouts({5000, 250, 300});
    m_server->setHandler([](const RecordedRequest&) {
        CannedResponse c;
        c.never = true;
        return c;
    });
    ScriptedNotifier notifier;
    RecordingOpener opener;
    QElapsedTimer t;
    t.start();
    // The notifier and opener are needed by `check_updates` but are not checked here; this test
    // only looks at timing and the restored time-out.
    service->check_updates(notifier, opener);
    QVERIFY2(t.elapsed() < 2000, QByteArray::number(t.elapsed()).constData());
    QVERIFY(service->error());
    QCOMPARE(service->client().readTimeout(), 5000);
    t.restart();
    UploadFields f;
    // Even an empty `UploadFields` is sent. It must use the 250 ms upload value and not stay on
    // the 300 ms left behind by the update check, nor take the 5000 ms default.
    service->upload_to_moviebase(f);
    QVERIFY2(t.elapsed() < 2000, QByteArray::number(t.elapsed()).constData());
    QVERIFY(service->error());
    QCOMPARE(service->client().readTimeout(), 5000);
}

// The server holds its reply back by 500 ms, the last field of `CannedResponse`. A 20 ms timer
// would tick about 25 times in that span if events keep being processed during the blocking call,
// so at least 10 ticks proves the loop runs.
void tst_LookupService::eventLoopRunsDuringRequest()
{
    auto service = makeService();
    m_server->setHandler([](const RecordedRequest&) {
        return CannedResponse{200, "spät", {}, 500};
    });
    int ticks = 0;
    QTimer timer;
    timer.setInterval(20);
    connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
    timer.start();
    const QString reply = service->search_moviebase(QStringLiteral("x"));
    timer.stop();
    QVERIFY(!service->error());
    // Also shows that the reply decoding ignores the server's bytes being UTF-8.
    QCOMPARE(reply, QStringLiteral("sp\u00c3\u00a4t")); // UTF-8 bytes read as Windows-1252
    QVERIFY2(ticks >= 10, QByteArray::number(ticks).constData());
}

// The `start_` calls return a running request at once, and `finish` later turns it into reply text
// and sets the error flag. This is the non-blocking counterpart of `search_partner` and the
// upload.
void tst_LookupService::backgroundRequest()
{
    auto service = makeService();
    m_server->setHandler([](const RecordedRequest&) {
        return CannedResponse{200, "<DVD1><Titel>Alien</Titel><dvdid>7</dvdid></DVD1>", {}, 300};
    });
    // The server delays by 300 ms, so the request cannot be finished when the call returns.
    std::unique_ptr<HttpRequest> request = service->start_search_partner(QStringLiteral("Alien"));
    QVERIFY(!request->isFinished()); // the call came back before the reply
    QSignalSpy finished(request.get(), &HttpRequest::finished);
    QVERIFY(finished.wait(5000));
    // `finish` gives the same text a blocking call would, so it feeds the parser the same way.
    service->setReply(service->finish(*request));
    QVERIFY(!service->error());
    QCOMPARE(service->parse_list(), 1);
    QCOMPARE(m_server->requests().first().body, QByteArray("action=search&suchbegriff=Alien&"));

    // a failure sets the flag; the upload keeps its own short time-out
    service->setTimeouts({5000, 250, 7000});
    // Second half: a background upload against a silent server must fail on the 250 ms upload
    // value and leave the 5000 ms read value in place.
    m_server->setHandler([](const RecordedRequest&) {
        CannedResponse c;
        c.never = true;
        return c;
    });
    QElapsedTimer t;
    t.start();
    // Replacing the pointer destroys the first request, which has already finished, before the new
    // one is watched.
    request = service->start_upload(UploadFields{});
    QSignalSpy failed(request.get(), &HttpRequest::finished);
    QVERIFY(failed.wait(5000));
    QVERIFY2(t.elapsed() < 2000, QByteArray::number(t.elapsed()).constData());
    // After a failure, `finish` returns an empty string and sets the flag, just like a blocking
    // call.
    QVERIFY(service->finish(*request).isEmpty());
    QVERIFY(service->error());
    QCOMPARE(service->client().readTimeout(), 5000);
}

// Destroying a request that is still under way must return quickly and must never deliver
// `finished` afterwards.
void tst_LookupService::backgroundRequestAbandoned()
{
    auto service = makeService();
    m_server->setHandler([](const RecordedRequest&) {
        CannedResponse c;
        c.never = true;
        return c;
    });
    int reported = 0;
    {
        // The inner scope ends the request's life together with the pointer, while `reported`
        // outlives both.
        std::unique_ptr<HttpRequest> request = service->start_get_details(QStringLiteral("1"));
        connect(request.get(), &HttpRequest::finished, this, [&] { ++reported; });
        // Waits until the server has really received the request, so that the reset below aborts a
        // live transfer and not one that has not started yet.
        QTRY_COMPARE(m_server->requests().size(), 1); // under way
        QElapsedTimer t;
        t.start();
        // Destroying must not wait for the silent server's time-out; under 1 s is far below any
        // default read value.
        request.reset();
        QVERIFY2(t.elapsed() < 1000, QByteArray::number(t.elapsed()).constData());
    }
    // Lets queued events run, so that a late `finished` signal would be counted if one were
    // emitted.
    QTest::qWait(100);
    QCOMPARE(reported, 0);
}

// Reply bytes are decoded as Windows-1252, which the expected string pins down for the euro sign,
// the umlauts, the sharp s and the curly quotes.
void tst_LookupService::replyBytesAreWindows1252()
{
    auto service = makeService();
    m_server->setHandler([](const RecordedRequest&) {
        return CannedResponse{200, QByteArray("\x80 \xe4\xf6\xfc\xdf \x93q\x94"), {}, 0};
    });
    QCOMPARE(service->search_moviebase(QStringLiteral("x")),
             QStringLiteral("€ äöüß \u201cq\u201d"));
}

// Drives a search and a details request through the service and checks that the parsed fields come
// out with entities decoded and Windows-1252 names read.
void tst_LookupService::listAndDetailsThroughService()
{
    auto service = makeService();
    // Requests to the search path get two list entries; every other path, here the details
    // request, gets the details reply.
    m_server->setHandler([](const RecordedRequest& r) {
        if (r.path() == "/include/querydb.php")
            return CannedResponse{200,
                                  "<DVD1><Titel>Die Br&#252;cke</Titel><dvdid>5</dvdid>"
                                  "<Herstellungsjahr>1959</Herstellungsjahr></DVD1>"
                                  "<DVD2><Titel>Tom &amp; Jerry</Titel><dvdid>9</dvdid></DVD2>",
                                  {},
                                  0};
        return CannedResponse{
            200,
            "<Filmtitel>Die Br&#252;cke</Filmtitel><EAN>400638133393</EAN>"
            "<Kost\xfcme>Ruth</Kost\xfcme><Darsteller>A &quot;B&quot;</Darsteller>",
            {},
            0};
    });
    service->clearResults();
    service->setReply(service->search_moviebase(QStringLiteral("Brücke")));
    // The result count comes from the numbered `<DVDn>` blocks, and the title, id and year come
    // from `<Titel>`, `<dvdid>` and `<Herstellungsjahr>`. `&#252;` and `&amp;` are decoded in
    // titles.
    QCOMPARE(service->parse_list(), 2);
    QCOMPARE(service->results()[0].title, QStringLiteral("Die Brücke"));
    QCOMPARE(service->results()[0].year, QStringLiteral("1959"));
    QCOMPARE(service->results()[1].title, QStringLiteral("Tom & Jerry"));
    QCOMPARE(service->results()[1].id, QStringLiteral("9"));

    // The id of the first entry, 5, goes straight into the details form as `id=5`, because the
    // moviebase is the source here.
    service->setReply(service->get_details(service->results()[0].id));
    QVERIFY(!service->error());
    QCOMPARE(m_server->requests().last().body, QByteArray("id=5"));
    service->fill_details();
    QCOMPARE(service->details().value(QStringLiteral("Filmtitel")), QStringLiteral("Die Brücke"));
    // The reply holds 12 digits; the expected value adds a 13th. That digit matches the EAN-13
    // check digit: weights 1 and 3 in turn over 4,0,0,6,3,8,1,3,3,3,9,3 give 89, and 10 − 9 = 1.
    QCOMPARE(service->details().value(QStringLiteral("EAN")), QStringLiteral("4006381333931"));
    // The tag name arrives as a Windows-1252 byte and must become the key "Kostüme", so tag names
    // are decoded too, not only values.
    QCOMPARE(service->details().value(QStringLiteral("Kostüme")), QStringLiteral("Ruth"));
    QCOMPARE(service->details().value(QStringLiteral("Darsteller")), QStringLiteral("A \"B\""));
    // A tag missing from the reply yields an empty value, not a leftover from an earlier lookup.
    QCOMPARE(service->details().value(QStringLiteral("Regie")), QString());
}

namespace {
// How the stand-in for our web service treats the update check.
enum class Server
{
    Answers,     // with the row's status and reply
    Closed,      // nothing listens on the port
    Silent,      // takes the request and never answers
    ClosedProxy, // the settings name a proxy on a port where nothing listens
    Proxy,       // the stand-in is the proxy, for a plain address
    TunnelProxy  // the stand-in is the proxy, for an https address (a tunnel is asked for)
};

} // namespace

// Each row gives the server mode, the HTTP status and body, the user's answer to the confirm
// prompt, and the exact texts expected in each notifier list. It also says whether the download
// page must be opened.
void tst_LookupService::updateCheck_data()
{
    QTest::addColumn<int>("server");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("confirmText");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("informed");
    QTest::addColumn<QString>("warned");

    const QString none;
    // The one text shown when no update is found. Failure rows below must never show it.
    const QString upToDate = QStringLiteral(
        "Sie arbeiten mit der aktuellsten Version. Es wurden keine neuen Updates gefunden.");
    const int answers = int(Server::Answers);
    QTest::newRow("availability 0")
        << answers << 200 << QByteArray("<AVAIL>0</AVAIL><TEXT>Version 3</TEXT>") << true << none
        << false << upToDate << none;
    // The prompt is the `<TEXT>` content followed by " Jetzt herunterladen ?". A yes opens the
    // download page.
    QTest::newRow("availability 1, answer yes")
        << answers << 200 << QByteArray("<AVAIL>1</AVAIL><TEXT>Version 2.30 ist da.</TEXT>") << true
        << QStringLiteral("Version 2.30 ist da. Jetzt herunterladen ?") << true << none << none;
    // Answering no still counts as available, since `available` follows the prompt text, but
    // nothing is opened.
    QTest::newRow("availability 1, answer no")
        << answers << 200 << QByteArray("<AVAIL>1</AVAIL><TEXT>Version 2.30</TEXT>") << false
        << QStringLiteral("Version 2.30 Jetzt herunterladen ?") << false << none << none;
    // The announcement goes into the prompt as it stands: `&amp;` stays as written.
    QTest::newRow("announcement is not entity-decoded")
        << answers << 200 << QByteArray("<AVAIL>1</AVAIL><TEXT>A &amp; B</TEXT>") << true
        << QStringLiteral("A &amp; B Jetzt herunterladen ?") << true << none << none;
    // A reply carrying this sentence instead of tags is read as up to date.
    QTest::newRow("no updates text") << answers << 200 << QByteArray("Keine Updates verf\xfcgbar")
                                     << true << none << false << upToDate << none;

    // Failures say that the check failed and why; none of them claims "up to date".
    QTest::newRow("error page without availability")
        << answers << 200 << QByteArray("<html>Wartungsarbeiten</html>") << true << none << false
        << none
        << QStringLiteral("Die Suche nach Updates ist fehlgeschlagen: die Antwort des Servers "
                          "ist unlesbar.");
    // A non-200 status is reported with its number even when the body would say an update is
    // available.
    QTest::newRow("404")
        << answers << 404 << QByteArray("<AVAIL>1</AVAIL><TEXT>x</TEXT>") << true << none << false
        << none
        << QStringLiteral("Die Suche nach Updates ist fehlgeschlagen: der Server antwortete mit "
                          "Status 404.");
    QTest::newRow("500") << answers << 500 << QByteArray("Keine Updates verf\xfcgbar") << true
                         << none << false << none
                         << QStringLiteral("Die Suche nach Updates ist fehlgeschlagen: der Server "
                                           "antwortete mit Status 500.");
    // Status 0 marks rows where no HTTP answer arrives; the final check expects the error flag set
    // for them.
    QTest::newRow("connection refused")
        << int(Server::Closed) << 0 << QByteArray() << true << none << false << none
        << QStringLiteral("Die Suche nach Updates ist fehlgeschlagen: keine Verbindung zum "
                          "Server.");
    // With a proxy configured, the refused-connection text names the proxy as a possible cause as
    // well.
    QTest::newRow("proxy refuses the connection")
        << int(Server::ClosedProxy) << 0 << QByteArray() << true << none << false << none
        << QStringLiteral("Die Suche nach Updates ist fehlgeschlagen: keine Verbindung zum "
                          "Server oder zum Proxy-Server.");
    // The same text covers a refused login on a plain request and a refused tunnel.
    const QString proxyRefused =
        QStringLiteral("Die Suche nach Updates ist fehlgeschlagen: der Proxy-Server hat die "
                       "Anmeldung abgelehnt.");
    QTest::newRow("proxy refuses the login") << int(Server::Proxy) << 407 << QByteArray() << true
                                             << none << false << none << proxyRefused;
    QTest::newRow("proxy refuses the tunnel") << int(Server::TunnelProxy) << 407 << QByteArray()
                                              << true << none << false << none << proxyRefused;
    // A 502 from the proxy while asking for a tunnel gets its own text with the status.
    QTest::newRow("proxy cannot reach the server")
        << int(Server::TunnelProxy) << 502 << QByteArray() << true << none << false << none
        << QStringLiteral("Die Suche nach Updates ist fehlgeschlagen: der Proxy-Server erreichte "
                          "den Server nicht (Status 502).");
    QTest::newRow("time-out") << int(Server::Silent) << 0 << QByteArray() << true << none << false
                              << none
                              << QStringLiteral("Die Suche nach Updates ist fehlgeschlagen: "
                                                "Zeitüberschreitung, der Server hat nicht "
                                                "rechtzeitig geantwortet.");
}

// The server mode decides the extra settings: a closed maker port, a closed proxy port, or the
// test server itself as the proxy. Every check must end within 3 s, so the 300 ms update-check
// value has to govern the silent case.
void tst_LookupService::updateCheck()
{
    QFETCH(int, server);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(bool, answer);
    QFETCH(QString, confirmText);
    QFETCH(bool, opened);
    QFETCH(QString, informed);
    QFETCH(QString, warned);
    QVariantMap extra;
    // `closedPort()` supplies the port where nothing listens, so the connection is refused.
    if (Server(server) == Server::Closed)
        extra.insert(LookupService::kMakerAddress,
                     QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    if (Server(server) == Server::ClosedProxy) {
        extra.insert(LookupService::kProxyServer, QStringLiteral("127.0.0.1"));
        extra.insert(LookupService::kProxyPort, QString::number(closedPort()));
    }
    if (Server(server) == Server::Proxy || Server(server) == Server::TunnelProxy) {
        extra.insert(LookupService::kProxyServer, QStringLiteral("127.0.0.1"));
        extra.insert(LookupService::kProxyPort, QString::number(m_server->port()));
        // An https address makes the client ask the proxy for a tunnel, so the proxy's answer to
        // that request is what counts. The `.invalid` host is never contacted.
        if (Server(server) == Server::TunnelProxy)
            extra.insert(LookupService::kMakerAddress, QStringLiteral("https://updates.invalid"));
    }
    auto service = makeService(extra);
    service->setTimeouts({5000, 2000, 300});
    // The lambda captures by reference, so it reads the row's `status`, `reply` and `server` while
    // the check runs; these locals outlive the call.
    m_server->setHandler([&](const RecordedRequest&) {
        CannedResponse c{status, reply, {}, 0};
        c.never = Server(server) == Server::Silent;
        return c;
    });
    ScriptedNotifier notifier;
    notifier.answer = answer;
    RecordingOpener opener;
    QElapsedTimer waited;
    waited.start();
    const UpdateReply result = service->check_updates(notifier, opener);
    QVERIFY2(waited.elapsed() < 3000, QByteArray::number(waited.elapsed()).constData());
    // Only when the server itself answers, or stays silent, does the check's own form arrive. The
    // body sends the version with its dot encoded as `%2E`.
    if (Server(server) == Server::Answers || Server(server) == Server::Silent) {
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests()[0].target, QByteArray("/include/checkupdates.php"));
        QCOMPARE(m_server->requests()[0].body, QByteArray("version=2%2E26&releasenr=1&"));
    } else if (Server(server) == Server::Proxy || Server(server) == Server::TunnelProxy) {
        // As the proxy the server gets one request and answers with the row's status, so no retry
        // is made.
        QCOMPARE(m_server->requests().size(), 1); // the proxy was asked, and said no
    } else {
        QVERIFY(m_server->requests().isEmpty());
    }
    // `available` is true exactly for rows that expect a prompt, regardless of the user's answer.
    QCOMPARE(result.available, !confirmText.isEmpty());
    QCOMPARE(notifier.confirmed, confirmText.isEmpty() ? QStringList() : QStringList{confirmText});
    QCOMPARE(notifier.informed, informed.isEmpty() ? QStringList() : QStringList{informed});
    QCOMPARE(notifier.warned, warned.isEmpty() ? QStringList() : QStringList{warned});
    // Rows without an HTTP answer carry status 0, so they too must leave the error flag set.
    QCOMPARE(service->error(), status != 200);
    // The download page lies on the maker address with a fixed path and query.
    if (opened)
        QCOMPARE(opener.opened, QList<QUrl>{QUrl(m_server->address() +
                                                 QStringLiteral("/cgi-bin/download.pl?id=29374"))});
    else
        QVERIFY(opener.opened.isEmpty());
}

// Reads proxy values from settings where the user name and password are stored through
// `CredentialCipher::encrypt`, and checks that they come back as plain text.
void tst_LookupService::proxyValuesFromSettings_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("expectedPort");
    QTest::addColumn<bool>("basicAuth");
    QTest::newRow("all empty: direct, no authentication")
        << QString() << QString() << QString() << QString() << 0 << false;
    QTest::newRow("host with credentials")
        << QStringLiteral("proxy.lan") << QStringLiteral("3128") << QStringLiteral("knut")
        << QStringLiteral("Geh€im!") << 3128 << true;
    // Basic authentication follows from a host being set, not from whether credentials exist.
    QTest::newRow("host with empty credentials still switches Basic on")
        << QStringLiteral("proxy.lan") << QString() << QString() << QString() << 0 << true;
    // A port that does not parse as a number becomes 0, just like an empty one.
    QTest::newRow("port that is no number") << QStringLiteral("proxy.lan") << QStringLiteral("80a")
                                            << QString() << QString() << 0 << true;
}

// After loading, the setters used by the proxy dialog must change host and port and turn Basic off
// without touching the values read before.
void tst_LookupService::proxyValuesFromSettings()
{
    QFETCH(QString, server);
    QFETCH(QString, port);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, expectedPort);
    QFETCH(bool, basicAuth);
    auto service =
        makeService({{LookupService::kProxyServer, server},
                     {LookupService::kProxyPort, port},
                     {LookupService::kProxyUsername, CredentialCipher::encrypt(user)},
                     {LookupService::kProxyPassword, CredentialCipher::encrypt(password)}});
    QCOMPARE(service->proxy().host, server);
    QCOMPARE(service->proxy().port, expectedPort);
    QCOMPARE(service->proxy().user, user);
    QCOMPARE(service->proxy().password, password);
    QCOMPARE(service->proxy().basicAuth, basicAuth);

    // What the proxy dialog does on "Speichern" and "Entfernen".
    service->setBasicAuth(false);
    service->setProxyHost(QStringLiteral("other"));
    service->setProxyPort(8080);
    QCOMPARE(service->proxy().host, QStringLiteral("other"));
    QCOMPARE(service->proxy().port, 8080);
    QVERIFY(!service->proxy().basicAuth);
}

// The test server stands in for the proxy here: it sees what a proxy would be sent.
void tst_LookupService::proxyCredentialsWhenBasicIsOn()
{
    // The proxy is the test server itself, and the credentials are stored in the encrypted form
    // the service expects to read.
    auto service =
        makeService({{LookupService::kProxyServer, QStringLiteral("127.0.0.1")},
                     {LookupService::kProxyPort, QString::number(m_server->port())},
                     {LookupService::kProxyUsername, CredentialCipher::encrypt(u"knut"_s)},
                     {LookupService::kProxyPassword, CredentialCipher::encrypt(u"Geh€im"_s)}});
    QCOMPARE(service->search_moviebase(QStringLiteral("x")), QStringLiteral("ok"));
    QCOMPARE(m_server->requests().size(), 1);
    const RecordedRequest& r = m_server->requests().first();
    // A proxy receives the full URL as the request target, not just the path.
    QVERIFY2(r.target.startsWith("http://127.0.0.1:"), r.target.constData());
    // The password's euro sign is sent as one Windows-1252 byte before base64 encoding, as the
    // `\x80` in the expected value shows.
    QCOMPARE(r.header("Proxy-Authorization"), "Basic " + QByteArray("knut:Geh\x80im").toBase64());
}

// With Basic off, the first request goes without credentials. They are sent only after the proxy
// answers 407 with a `Proxy-Authenticate` challenge.
void tst_LookupService::proxyCredentialsOnlyWhenAskedWhileBasicIsOff()
{
    auto service = makeService();
    // The setters configure the proxy directly, without going through settings.
    service->setBasicAuth(false);
    service->setProxyHost(QStringLiteral("127.0.0.1"));
    service->setProxyPort(m_server->port());
    service->setProxyUser(QStringLiteral("knut"));
    service->setProxyPassword(QStringLiteral("pw"));
    // The handler plays a proxy that demands credentials until a `Proxy-Authorization` header
    // arrives.
    m_server->setHandler([](const RecordedRequest& r) {
        if (!r.hasHeader("Proxy-Authorization"))
            return CannedResponse{407, "", {"Proxy-Authenticate: Basic realm=\"p\""}, 0};
        return CannedResponse{200, "ok", {}, 0};
    });
    QCOMPARE(service->search_moviebase(QStringLiteral("x")), QStringLiteral("ok"));
    QVERIFY(!service->error());
    // Exactly one retry: the unauthenticated request and then the one with credentials.
    QCOMPARE(m_server->requests().size(), 2);
    QVERIFY(!m_server->requests()[0].hasHeader("Proxy-Authorization"));
    QCOMPARE(m_server->requests()[1].header("Proxy-Authorization"),
             "Basic " + QByteArray("knut:pw").toBase64());
    // The retry must send the whole form body again, not an empty POST.
    QCOMPARE(m_server->requests()[1].body, QByteArray("titel=x"));
}

// Builds a `main` without a GUI application, which is enough for the network code and the event
// loop these tests use.
QTEST_GUILESS_MAIN(tst_LookupService)
#include "tst_LookupService.moc"
