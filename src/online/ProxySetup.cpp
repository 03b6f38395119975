#include "online/ProxySetup.h"

#include "online/CredentialCipher.h"
#include "online/LookupService.h"

#include <QSettings>

namespace korvel::online::ProxySetup {

ProxyInput current(const LookupService& service)
{
    const ProxySettings& p = service.proxy();
    return {p.host, p.port == 0 ? kDefaultPort : QString::number(p.port), p.user, p.password};
}

std::optional<QString> save(QSettings& settings, LookupService& service, ProxyInput input)
{
    if (input.port.isEmpty())
        input.port = QStringLiteral("0");
    bool ok = false;
    const qlonglong port = input.port.toLongLong(&ok);
    // the edit takes digits only; a long run of them is no port either
    if (!ok || port < 0 || port > 65535 || input.port.size() > 10)
        return kPortTooLarge;

    settings.setValue(LookupService::kProxyServer, input.host);
    settings.setValue(LookupService::kProxyPort, input.port);
    settings.setValue(LookupService::kProxyUsername, CredentialCipher::encrypt(input.user));
    settings.setValue(LookupService::kProxyPassword, CredentialCipher::encrypt(input.password));
    settings.sync();

    service.setProxyHost(input.host);
    service.setProxyPort(int(port));
    service.setProxyUser(input.user);
    service.setProxyPassword(input.password);
    // With a login to give, it goes with the first request, as after the next start:
    // otherwise a proxy that wants one would turn every lookup away until then.
    service.setBasicAuth(!input.host.isEmpty() && !input.user.isEmpty());
    return std::nullopt;
}

void remove(QSettings& settings, LookupService& service)
{
    for (const QString& name : {LookupService::kProxyServer, LookupService::kProxyPort,
                                LookupService::kProxyUsername, LookupService::kProxyPassword})
        settings.setValue(name, QString());
    settings.sync();
    service.setBasicAuth(false);
    service.setProxyHost(QString());
    service.setProxyPort(0);
    service.setProxyUser(QString());
    service.setProxyPassword(QString());
}

} // namespace korvel::online::ProxySetup
