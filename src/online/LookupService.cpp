/*
 * Builds and sends the requests of the lookup service, the partner service and the update check,
 * and turns their replies into text or user messages. Each request is first described as a Request
 * (address, path, form items, time-out) by a const builder, then either posted and waited for
 * (post/send) or started and later collected (start/finish). The client's read time-out is
 * switched to the request's own value for each send or start and put back to the normal value
 * afterwards. m_error records whether the last collected transfer failed, and the parsing methods
 * work on the stored m_reply.
 */
#include "online/LookupService.h"

#include "common/Cp1252.h"
#include "online/CredentialCipher.h"

#include <QSettings>

#include <curl/curl.h>

namespace korvel::online {

const QString LookupService::kProxyServer = QStringLiteral("Proxy_Server");
const QString LookupService::kProxyPort = QStringLiteral("Proxy_Port");
const QString LookupService::kProxyUsername = QStringLiteral("Proxy_Username");
const QString LookupService::kProxyPassword = QStringLiteral("Proxy_Password");
const QString LookupService::kPartnerAddress = QStringLiteral("MovieDB_PartnerAddress");
const QString LookupService::kMakerAddress = QStringLiteral("MovieDB_ServiceAddress");
const QString LookupService::kDefaultPartnerAddress =
    QStringLiteral("https://partner.quarndesk.de");
const QString LookupService::kDefaultMakerAddress = QStringLiteral("https://www.quarndesk.de");

namespace {
const QString kPartnerPath = QStringLiteral("/partner/quarnsite/dvdkorvel_221.php");
const QString kSearchPath = QStringLiteral("/include/querydb.php");
const QString kDetailsPath = QStringLiteral("/include/querydbdetails.php");
const QString kUploadPath = QStringLiteral("/include/upload.php");
const QString kUpdatePath = QStringLiteral("/include/checkupdates.php");
const QString kDownloadPath = QStringLiteral("/cgi-bin/download.pl?id=29374");

// Trims the stored value and falls back when it is empty, then strips every trailing "/" so that
// appending a path that starts with "/" never gives a double slash; "host//" becomes "host".
QString address(QSettings& settings, const QString& name, const QString& fallback)
{
    QString value = settings.value(name).toString().trimmed();
    if (value.isEmpty())
        value = fallback;
    while (value.endsWith(QLatin1Char('/')))
        value.chop(1);
    return value;
}
} // namespace

// Both addresses are fixed here, so settings changed later only take effect in a new service.
LookupService::LookupService(QSettings& settings)
{
    m_partnerAddress = address(settings, kPartnerAddress, kDefaultPartnerAddress);
    m_makerAddress = address(settings, kMakerAddress, kDefaultMakerAddress);

    ProxySettings proxy;
    proxy.host = settings.value(kProxyServer).toString();
    proxy.port = settings.value(kProxyPort).toString().trimmed().toInt(); // "" or junk: 0
    proxy.user = CredentialCipher::decrypt(settings.value(kProxyUsername).toString());
    proxy.password = CredentialCipher::decrypt(settings.value(kProxyPassword).toString());
    // Basic credentials are sent up front whenever a proxy host is configured; a later
    // setProxyHost() leaves this flag as it is.
    proxy.basicAuth = !proxy.host.isEmpty();
    m_client.setProxy(proxy);
    m_client.setReadTimeout(m_timeouts.normal);
}

// The normal time-out is also the client's resting value, so it is applied at once.
void LookupService::setTimeouts(const Timeouts& timeouts)
{
    m_timeouts = timeouts;
    m_client.setReadTimeout(timeouts.normal);
}

// The read time-out is set for this one request and restored right after, so the next plain post
// gets the normal time-out even if this one was longer.
HttpReply LookupService::send(const Request& request)
{
    m_client.setReadTimeout(request.timeoutMs);
    HttpReply r = m_client.post(request.address + request.path,
                                LookupProtocol::encode_form_body(request.items));
    m_client.setReadTimeout(m_timeouts.normal);
    m_error = !r.ok;
    return r;
}

// Any failure yields an empty string; a caller that must tell an empty reply from a failed one
// reads m_error.
QString LookupService::post(const Request& request)
{
    const HttpReply r = send(request);
    return r.ok ? Cp1252::decode(r.body) : QString();
}

// m_error is cleared here and set only by finish(); the client's time-out is restored as soon as
// the transfer has been started.
std::unique_ptr<HttpRequest> LookupService::start(const Request& request)
{
    m_error = false;
    m_client.setReadTimeout(request.timeoutMs);
    auto running = m_client.start(request.address + request.path,
                                  LookupProtocol::encode_form_body(request.items));
    m_client.setReadTimeout(m_timeouts.normal);
    return running;
}

// A request that has not reported finished() counts as failed, and its reply is not read.
QString LookupService::finish(const HttpRequest& request)
{
    const HttpReply& r = request.reply();
    m_error = !request.isFinished() || !r.ok;
    return m_error ? QString() : Cp1252::decode(r.body);
}

LookupService::Request LookupService::partnerSearch(const QString& term) const
{
    return {m_partnerAddress,
            kPartnerPath,
            {QStringLiteral("action=search"), QStringLiteral("suchbegriff=") + term},
            m_timeouts.normal};
}

LookupService::Request LookupService::moviebaseSearch(const QString& term) const
{
    return {m_makerAddress, kSearchPath, {QStringLiteral("titel=") + term}, m_timeouts.normal};
}

// m_source picks the partner service with its "action=get" form; otherwise the service's own
// details script is asked with "id=".
LookupService::Request LookupService::details(const QString& id) const
{
    if (m_source)
        return {m_partnerAddress,
                kPartnerPath,
                {QStringLiteral("action=get"), QStringLiteral("dvdid=") + id},
                m_timeouts.normal};
    return {m_makerAddress, kDetailsPath, {QStringLiteral("id=") + id}, m_timeouts.normal};
}

LookupService::Request LookupService::upload(const UploadFields& f) const
{
    bool isInteger = false;
    // A count that is not an integer is sent as 1; for example, "2 " trims to "2" and is sent as
    // 2, while "zwei" gives 1.
    const int count = f.medienzahl.trimmed().toInt(&isInteger);
    const QStringList items{
        QStringLiteral("titel=") + f.titel, QStringLiteral("darsteller=") + f.darsteller,
        QStringLiteral("regie=") + f.regie, QStringLiteral("musik=") + f.musik,
        QStringLiteral("genre=") + f.genre, QStringLiteral("jahr=") + f.jahr,
        QStringLiteral("laufzeit=") + f.laufzeit,
        QStringLiteral("bildtyp=") + QString::number(f.bildtyp),
        QStringLiteral("bildformat=") + QString::number(f.bildformat),
        QStringLiteral("beschreibung=") + f.beschreibung, QStringLiteral("buch=") + f.buch,
        QStringLiteral("produzent=") + f.produzent,
        QStringLiteral("visuelle_effekte=") + f.visuelleEffekte,
        QStringLiteral("kostueme=") + f.kostueme, QStringLiteral("fsk=") + f.fsk,
        QStringLiteral("originaltitel=") + f.originaltitel, QStringLiteral("ean=") + f.ean,
        QStringLiteral("region=") + f.region,
        QStringLiteral("dvdextras=") + f.dvdextras.join(QStringLiteral("\r\n")),
        // A bare item without "=", so it is sent as it is.
        QStringLiteral("medienzahl") + QString::number(isInteger ? count : 1)};
    // The upload uses its own time-out rather than the normal one.
    return {m_makerAddress, kUploadPath, items, m_timeouts.upload};
}

QString LookupService::search_partner(const QString& term)
{
    return post(partnerSearch(term));
}

QString LookupService::search_moviebase(const QString& term)
{
    return post(moviebaseSearch(term));
}

QString LookupService::get_details(const QString& id)
{
    return post(details(id));
}

void LookupService::upload_to_moviebase(const UploadFields& fields)
{
    post(upload(fields)); // the reply is not read
}

std::unique_ptr<HttpRequest> LookupService::start_search_partner(const QString& term)
{
    return start(partnerSearch(term));
}

std::unique_ptr<HttpRequest> LookupService::start_search_moviebase(const QString& term)
{
    return start(moviebaseSearch(term));
}

std::unique_ptr<HttpRequest> LookupService::start_get_details(const QString& id)
{
    return start(details(id));
}

std::unique_ptr<HttpRequest> LookupService::start_upload(const UploadFields& fields)
{
    return start(upload(fields));
}

LookupService::Request LookupService::updateCheck() const
{
    return {m_makerAddress,
            kUpdatePath,
            {QStringLiteral("version=2.26"), QStringLiteral("releasenr=1")},
            m_timeouts.updateCheck};
}

UpdateReply LookupService::check_updates(UpdateCheckNotifier& notifier, DesktopOpener& opener)
{
    // The check waits in an event loop where other requests may finish; only its own
    // failure counts.
    return tellUpdate(send(updateCheck()), notifier, opener);
}

// Unlike start(), this sets the update-check time-out directly and leaves m_error untouched until
// finish_check_updates().
std::unique_ptr<HttpRequest> LookupService::start_check_updates()
{
    m_client.setReadTimeout(m_timeouts.updateCheck);
    const Request request = updateCheck();
    auto running = m_client.start(request.address + request.path,
                                  LookupProtocol::encode_form_body(request.items));
    m_client.setReadTimeout(m_timeouts.normal);
    return running;
}

UpdateReply LookupService::finish_check_updates(const HttpRequest& request,
                                                UpdateCheckNotifier& notifier,
                                                DesktopOpener& opener)
{
    HttpReply r = request.reply();
    // An abandoned or still running check is turned into a Transfer failure with transferCode 0,
    // which failureReason() then words as a plain transfer error without a number.
    if (!request.isFinished()) {
        r = HttpReply();
        r.failure = HttpReply::Failure::Transfer;
        r.error = QStringLiteral("abgebrochen");
    }
    m_error = !r.ok;
    return tellUpdate(r, notifier, opener);
}

// Turns a failed reply into the German reason that follows the update warning's prefix. The
// failure kind decides first, and only None and Transfer go on to look at libcurl's code.
QString LookupService::failureReason(const HttpReply& reply) const
{
    using Failure = HttpReply::Failure;
    switch (reply.failure) {
    case Failure::NoConnection:
        return m_client.proxy().host.isEmpty()
                   ? QStringLiteral("keine Verbindung zum Server")
                   : QStringLiteral("keine Verbindung zum Server oder zum Proxy-Server");
    case Failure::Timeout:
        return QStringLiteral("Zeitüberschreitung, der Server hat nicht rechtzeitig geantwortet");
    case Failure::HttpStatus:
        return QStringLiteral("der Server antwortete mit Status %1").arg(reply.status);
    case Failure::TooLarge:
        return QStringLiteral("die Antwort des Servers ist zu groß");
    case Failure::ProxyRefused:
        return QStringLiteral("der Proxy-Server hat die Anmeldung abgelehnt");
    case Failure::ProxyStatus:
        return QStringLiteral("der Proxy-Server erreichte den Server nicht (Status %1)")
            .arg(reply.status);
    case Failure::None:
    case Failure::Transfer:
        break;
    }
    // Only the listed libcurl codes get a wording of their own; any other nonzero code is shown as
    // a number, and 0 gives the bare transfer error.
    switch (reply.transferCode) {
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("das Zertifikat des Servers wurde nicht anerkannt");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("die gesicherte Verbindung kam nicht zustande");
    case CURLE_GOT_NOTHING:
        return QStringLiteral("der Server hat keine Antwort geschickt");
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return QStringLiteral("die Verbindung wurde unterbrochen");
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("zu viele Weiterleitungen");
    default:
        break;
    }
    // curl's own words are English: the user reads the number, whoever looks into it more
    return reply.transferCode ? QStringLiteral("Übertragungsfehler %1").arg(reply.transferCode)
                              : QStringLiteral("Übertragungsfehler");
}

// A failed transfer and an unreadable reply both end in a warning. An offered update asks for
// confirmation and opens the download page only if it is accepted; otherwise the user is told the
// version is current. The parsed result is returned in every case.
UpdateReply LookupService::tellUpdate(const HttpReply& reply, UpdateCheckNotifier& notifier,
                                      DesktopOpener& opener)
{
    UpdateReply update;
    if (reply.ok)
        update = LookupProtocol::parse_update_reply(Cp1252::decode(reply.body));
    else
        update.failure = failureReason(reply);
    if (!update.failure.isEmpty()) {
        notifier.warn(
            QStringLiteral("Die Suche nach Updates ist fehlgeschlagen: %1.").arg(update.failure));
    } else if (update.available) {
        if (notifier.confirm(update.announcement + QStringLiteral(" Jetzt herunterladen ?")))
            opener.openUrl(downloadPage());
    } else {
        notifier.inform(QStringLiteral("Sie arbeiten mit der aktuellsten Version. Es wurden keine "
                                       "neuen Updates gefunden."));
    }
    return update;
}

// Depends on address() having removed trailing slashes from m_makerAddress.
QUrl LookupService::downloadPage() const
{
    return QUrl(m_makerAddress + kDownloadPath);
}

// Appends to m_results rather than replacing it, so rows from an earlier parse stay unless the
// list was emptied before.
int LookupService::parse_list()
{
    return LookupProtocol::parse_list(m_reply, m_results);
}

QString LookupService::get_element(const QString& name) const
{
    return LookupProtocol::get_element(m_reply, name);
}

// Replaces m_details as a whole; each detail name gets a key, and an element missing from the
// reply gives an empty value.
void LookupService::fill_details()
{
    m_details = LookupProtocol::get_elements(m_reply, LookupProtocol::detail_element_names());
}

// The client only accepts a whole ProxySettings, so each setter copies the current one, changes
// one field and sets it back.
void LookupService::setProxyHost(const QString& host)
{
    ProxySettings p = m_client.proxy();
    p.host = host;
    m_client.setProxy(p);
}

void LookupService::setProxyPort(int port)
{
    ProxySettings p = m_client.proxy();
    p.port = port;
    m_client.setProxy(p);
}

void LookupService::setProxyUser(const QString& user)
{
    ProxySettings p = m_client.proxy();
    p.user = user;
    m_client.setProxy(p);
}

void LookupService::setProxyPassword(const QString& password)
{
    ProxySettings p = m_client.proxy();
    p.password = password;
    m_client.setProxy(p);
}

void LookupService::setBasicAuth(bool on)
{
    ProxySettings p = m_client.proxy();
    p.basicAuth = on;
    m_client.setProxy(p);
}

} // namespace korvel::online
