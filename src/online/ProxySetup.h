#pragma once

#include <QString>

#include <optional>

class QSettings;

namespace korvel::online {

class LookupService;

// The proxy as the proxy setup dialog shows and edits it: four texts.
struct ProxyInput
{
    QString host;
    QString port;
    QString user;
    QString password;
};

// Storing and removing the proxy: the four settings values (user name and password
// encrypted) and, at once, the running lookup service.
namespace ProxySetup {

inline const QString kPortTooLarge =
    QStringLiteral("Bitte geben Sie als Port eine Zahl von 0 bis 65535 ein.");
inline const QString kDefaultPort = QStringLiteral("8080");

// What the dialog shows: the service's proxy, port 0 as "8080".
ProxyInput current(const LookupService& service);

// Stores input and applies it. An empty port is stored as "0". A port above 65535 is
// refused: nothing is stored or applied and the message to show comes back.
std::optional<QString> save(QSettings& settings, LookupService& service, ProxyInput input);

// Empties the four values and gives the service a direct connection.
void remove(QSettings& settings, LookupService& service);

} // namespace ProxySetup
} // namespace korvel::online
