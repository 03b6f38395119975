#pragma once

#include "app/WindowPart.h"

#include <QObject>

#include <memory>

class QEventLoop;

namespace korvel::online {
class LookupService;
}

namespace korvel::app {

class ProxyDialog;

// The program's way online: the lookup service every window searches with, "Erweiterte
// Darsteller-Infos" and "Proxy-Setup" ("Extras" > "Optionen" > "MovieDB"), and "?" > "Updates".
class OnlineCommands : public QObject
{
    Q_OBJECT

  public:
    explicit OnlineCommands(const WindowPart& part);
    ~OnlineCommands() override;

    // Created once the settings are read; it reads the proxy settings.
    void startLookupService();
    online::LookupService* lookupService() const { return m_lookup.get(); }

    void addMovieDbEntries(QMenu* moviedb);
    void addHelpEntry(QMenu* help);
    bool extendedActorInfos() const;
    void setExtendedActorInfos(bool on);

    void openProxySetup();
    void checkForUpdates();
    // The window closes: an update check still waiting gives up without an answer.
    void abandonUpdateCheck();

  private:
    const WindowPart& m_w;
    std::unique_ptr<online::LookupService> m_lookup;
    QAction* m_extActorInfos = nullptr;
    ProxyDialog* m_proxyDialog = nullptr;
    bool m_checkingUpdates = false;
    QEventLoop* m_updateWait = nullptr; // while the update check waits
};

} // namespace korvel::app
