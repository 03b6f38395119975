#include "online/HttpClient.h"

#include "common/Cp1252.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>

namespace korvel::online {

namespace {

using Clock = std::chrono::steady_clock;

// State of one transfer, shared by the waiting thread and the worker.
struct Transfer
{
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    QByteArray body;
    QByteArray url, proxy, user, password;
    QByteArray reply;
    qint64 limit = 0;
    std::chrono::milliseconds readTimeout{0};
    Clock::time_point lastActivity;
    bool tooLarge = false;
    bool timedOut = false;
    CURLcode result = CURLE_OK;
    long status = 0;
    long connectStatus = 0; // the proxy's answer to a tunnel request
    char errorText[CURL_ERROR_SIZE] = {};
    std::atomic<bool> done{false};
    std::atomic<bool> cancelled{false}; // the caller gave the request up

    ~Transfer()
    {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    t->lastActivity = Clock::now();
    if (t->reply.size() + qint64(n) > t->limit) {
        t->tooLarge = true;
        return 0; // aborts the transfer
    }
    t->reply.append(data, qsizetype(n));
    return n;
}

size_t onHeader(char*, size_t size, size_t count, void* user)
{
    static_cast<Transfer*>(user)->lastActivity = Clock::now();
    return size * count;
}

// Runs on the worker thread: drives the transfer and gives up when nothing arrives within
// the read time-out.
void perform(Transfer* t)
{
    CURLM* multi = curl_multi_init();
    curl_multi_add_handle(multi, t->easy);
    t->lastActivity = Clock::now();
    int running = 1;
    while (running) {
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            break;
        if (!running || t->cancelled)
            break;
        if (Clock::now() - t->lastActivity > t->readTimeout) {
            t->timedOut = true;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, 25, nullptr);
    }
    int left = 0;
    t->result = CURLE_RECV_ERROR;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == t->easy)
            t->result = msg->data.result;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->status);
    curl_easy_getinfo(t->easy, CURLINFO_HTTP_CONNECTCODE, &t->connectStatus);
    curl_multi_remove_handle(multi, t->easy);
    curl_multi_cleanup(multi);
}

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
#ifndef Q_OS_WIN
        // Transfers run on worker threads with CURLOPT_NOSIGNAL, where curl leaves SIGPIPE
        // alone: a server closing a TLS connection mid-write must not end the program.
        std::signal(SIGPIPE, SIG_IGN);
#endif
    });
}

} // namespace

HttpClient::HttpClient()
{
    globalInit();
}

namespace {
// A transfer with every option set, or null when curl could not make a handle.
std::shared_ptr<Transfer> prepare(const HttpClient& client, const QString& url,
                                  const QByteArray& body)
{
    const ProxySettings& proxy = client.proxy();
    auto t = std::make_shared<Transfer>();
    t->body = body;
    t->url = url.toUtf8();
    t->limit = client.maxReplyBytes();
    t->readTimeout = std::chrono::milliseconds(client.readTimeout());
    t->easy = curl_easy_init();
    if (!t->easy)
        return {};
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->url.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.constData());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t->body.size()));
    t->headers = curl_slist_append(t->headers, "Content-Type: application/x-www-form-urlencoded");
    t->headers = curl_slist_append(t->headers, "Accept: text/html, */*");
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 15L);
    // The scripts read their form fields from the body: after a 301, 302 or 303 the request
    // stays a POST with the same body (by default curl would turn it into a bodiless GET).
    curl_easy_setopt(e, CURLOPT_POSTREDIR, long(CURL_REDIR_POST_ALL));
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
    // Giving up a transfer must not wait for a name resolution that is still running.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
#endif
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());

    // An empty proxy string also keeps curl from taking one from the environment.
    t->proxy = proxy.host.toUtf8();
    curl_easy_setopt(e, CURLOPT_PROXY, t->proxy.constData());
    if (!proxy.host.isEmpty()) {
        curl_easy_setopt(e, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
        curl_easy_setopt(e, CURLOPT_PROXYPORT, long(proxy.port));
        t->user = Cp1252::encode(proxy.user);
        t->password = Cp1252::encode(proxy.password);
        if (proxy.basicAuth) {
            curl_easy_setopt(e, CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC));
            curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, t->user.constData());
            curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, t->password.constData());
        } else if (!t->user.isEmpty() || !t->password.isEmpty()) {
            curl_easy_setopt(e, CURLOPT_PROXYAUTH, long(CURLAUTH_ANY));
            curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, t->user.constData());
            curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, t->password.constData());
        }
    }

    return t;
}

HttpReply replyOf(Transfer& t)
{
    HttpReply reply;
    reply.status = t.status;
    using Failure = HttpReply::Failure;
    const auto fail = [&reply](Failure failure, const QString& error) {
        reply.failure = failure;
        reply.error = error;
    };
    if (t.timedOut)
        fail(Failure::Timeout, QStringLiteral("Zeitüberschreitung"));
    else if (t.tooLarge)
        fail(Failure::TooLarge, QStringLiteral("Antwort zu groß"));
    else if (t.result == CURLE_OPERATION_TIMEDOUT)
        fail(Failure::Timeout, QString::fromUtf8(curl_easy_strerror(t.result)));
    else if (t.result == CURLE_COULDNT_CONNECT || t.result == CURLE_COULDNT_RESOLVE_HOST ||
             t.result == CURLE_COULDNT_RESOLVE_PROXY)
        fail(Failure::NoConnection,
             QString::fromUtf8(t.errorText[0] ? t.errorText : curl_easy_strerror(t.result)));
    else if (t.connectStatus == 407 || t.status == 407)
        // a proxy refusing the credentials ends the transfer with a receive error: through a
        // tunnel (https) its answer is the tunnel's status, else the request's
        fail(Failure::ProxyRefused, QStringLiteral("Proxy-Status 407"));
    else if (t.connectStatus >= 400) {
        fail(Failure::ProxyStatus, QStringLiteral("Proxy-Status %1").arg(t.connectStatus));
        reply.status = t.connectStatus;
    } else if (t.result != CURLE_OK && t.status >= 400)
        fail(Failure::HttpStatus, QStringLiteral("HTTP-Status %1").arg(t.status));
    else if (t.result != CURLE_OK) {
        fail(Failure::Transfer,
             QString::fromUtf8(t.errorText[0] ? t.errorText : curl_easy_strerror(t.result)));
        reply.transferCode = int(t.result);
    } else if (t.status < 200 || t.status > 299)
        fail(Failure::HttpStatus, QStringLiteral("HTTP-Status %1").arg(t.status));
    else {
        reply.ok = true;
        reply.body = std::move(t.reply);
    }
    return reply;
}

HttpReply noHandle()
{
    HttpReply reply;
    reply.failure = HttpReply::Failure::Transfer;
    reply.error = QStringLiteral("curl_easy_init");
    return reply;
}
} // namespace

HttpReply HttpClient::post(const QString& url, const QByteArray& body) const
{
    const std::shared_ptr<Transfer> t = prepare(*this, url, body);
    if (!t)
        return noHandle();
    // Wait in a local event loop; the worker wakes it when the transfer has ended. Without
    // an application object there is no loop to keep alive, and the call simply blocks.
    if (QCoreApplication::instance()) {
        QEventLoop loop;
        std::thread worker([t, &loop] {
            perform(t.get());
            t->done = true;
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        while (!t->done)
            loop.exec();
        worker.join();
    } else {
        perform(t.get());
    }

    return replyOf(*t);
}

struct HttpRequest::Running
{
    std::shared_ptr<Transfer> transfer;
    std::thread worker;
    // The request to report to; the request clears it when it goes before the worker ends.
    std::mutex mutex;
    HttpRequest* owner = nullptr;
};

std::unique_ptr<HttpRequest> HttpClient::start(const QString& url, const QByteArray& body) const
{
    auto running = std::make_shared<HttpRequest::Running>();
    running->transfer = prepare(*this, url, body);
    auto request = std::make_unique<HttpRequest>(running);
    if (!running->transfer) {
        QMetaObject::invokeMethod(request.get(), &HttpRequest::complete, Qt::QueuedConnection);
        return request;
    }
    running->owner = request.get();
    // The worker shares the transfer (and so curl's cleanup) and this state, which outlive
    // the request when it is given up: giving up never waits for the worker.
    running->worker = std::thread([t = running->transfer, r = running] {
        perform(t.get());
        t->done = true;
        const std::lock_guard lock(r->mutex);
        // A queued call dies with its object, and the request clears owner under this lock
        // before it goes.
        if (r->owner)
            QMetaObject::invokeMethod(r->owner, &HttpRequest::complete, Qt::QueuedConnection);
    });
    return request;
}

HttpRequest::HttpRequest(std::shared_ptr<Running> running) : m_running(std::move(running)) {}

HttpRequest::~HttpRequest()
{
    if (m_running->transfer)
        m_running->transfer->cancelled = true;
    {
        const std::lock_guard lock(m_running->mutex);
        m_running->owner = nullptr;
    }
    if (m_running->worker.joinable()) {
        if (m_running->transfer->done)
            m_running->worker.join(); // it only has to return
        else
            m_running->worker.detach();
    }
}

void HttpRequest::complete()
{
    if (m_finished)
        return;
    if (m_running->worker.joinable())
        m_running->worker.join();
    m_reply = m_running->transfer ? replyOf(*m_running->transfer) : noHandle();
    m_finished = true;
    emit finished();
}

} // namespace korvel::online
