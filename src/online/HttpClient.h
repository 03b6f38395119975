#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

namespace korvel::online {

// The proxy the client goes through. An empty host means a direct connection (proxy
// variables of the environment are ignored as well).
struct ProxySettings
{
    QString host;
    int port = 0;
    QString user;
    QString password;
    // On: every request carries the credentials by the Basic scheme from the first request
    // on. Off: they are only given when the proxy asks for them.
    bool basicAuth = false;
};

struct HttpReply
{
    // What went wrong, for messages that tell the user why.
    enum class Failure
    {
        None,
        NoConnection, // the host (or the proxy) could not be found or reached
        Timeout,      // nothing arrived within the read time-out
        HttpStatus,   // the server answered with a status other than success
        TooLarge,     // the reply went past the size limit
        ProxyRefused, // the proxy refused the credentials (or asked for some)
        ProxyStatus,  // the proxy answered the tunnel request with another failure; see status
        Transfer      // anything else; error holds curl's text, transferCode its number
    };

    bool ok = false; // false on any failure; body is empty then
    QByteArray body; // the bytes as received
    long status = 0; // the last HTTP status seen, 0 without an answer
    Failure failure = Failure::None;
    QString error;        // a short reason for failures (for diagnostics only)
    int transferCode = 0; // libcurl's result code of the transfer, 0 when it completed
};

class HttpRequest;

// Posts form bodies over HTTP/1.0 through libcurl. The transfer runs on a worker thread
// while the calling thread waits in a local event loop, so windows repaint and timers fire;
// the caller still gets the reply as if the call had blocked. Each request uses a fresh
// connection and keeps no cookies. Redirects are followed, the request staying a POST.
class HttpClient
{
  public:
    static constexpr int kDefaultReadTimeoutMs = 12000;
    static constexpr qint64 kDefaultMaxReplyBytes = 8 * 1024 * 1024;

    HttpClient();

    const ProxySettings& proxy() const { return m_proxy; }
    void setProxy(const ProxySettings& proxy) { m_proxy = proxy; }

    // How long a request may wait without receiving anything (connecting included).
    int readTimeout() const { return m_readTimeoutMs; }
    void setReadTimeout(int ms) { m_readTimeoutMs = ms; }

    // A larger reply is a failure rather than unbounded memory.
    qint64 maxReplyBytes() const { return m_maxReplyBytes; }
    void setMaxReplyBytes(qint64 bytes) { m_maxReplyBytes = bytes; }

    // Posts body (already form-encoded) with Content-Type application/x-www-form-urlencoded.
    HttpReply post(const QString& url, const QByteArray& body) const;
    // The same post without waiting: the transfer starts at once on a worker thread and the
    // request reports finished() on the calling thread. Deleting the request before then
    // abandons the transfer. Needs an application object for its report.
    std::unique_ptr<HttpRequest> start(const QString& url, const QByteArray& body) const;

  private:
    ProxySettings m_proxy;
    int m_readTimeoutMs = kDefaultReadTimeoutMs;
    qint64 m_maxReplyBytes = kDefaultMaxReplyBytes;
};

// A post under way (HttpClient::start). Its reply is valid once finished() came.
class HttpRequest : public QObject
{
    Q_OBJECT

  public:
    struct Running;
    explicit HttpRequest(std::shared_ptr<Running> running);
    // Abandons a transfer still running: it is told to stop and nothing of it is reported.
    ~HttpRequest() override;

    bool isFinished() const { return m_finished; }
    const HttpReply& reply() const { return m_reply; }

  signals:
    void finished();

  private:
    friend class HttpClient;
    void complete();

    std::shared_ptr<Running> m_running;
    bool m_finished = false;
    HttpReply m_reply;
};

} // namespace korvel::online
