// The main window's online commands: the lookup service, the proxy setup, the update check.
#include "app/OnlineCommands.h"

#include "app/ProxyDialog.h"
#include "common/Settings.h"
#include "online/HttpClient.h"
#include "online/LookupService.h"
#include "ui/AppContext.h"
#include "ui/Desktop.h"
#include "ui/MessageBoxes.h"

#include <QAction>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QScopeGuard>

namespace korvel::app {

namespace {

// The update check's questions through the program's message boxes and desktop.
class UpdateAnswers : public online::UpdateCheckNotifier, public online::DesktopOpener
{
  public:
    UpdateAnswers(ui::AppContext& context, QWidget* parent) : m_ctx(context), m_parent(parent) {}
    bool confirm(const QString& text) override
    {
        return m_ctx.boxes->show(m_parent, ui::MessageBoxes::Kind::Information, text,
                                 ui::MessageBoxes::Buttons(ui::MessageBoxes::Yes) |
                                     ui::MessageBoxes::No) != ui::MessageBoxes::No;
    }
    void inform(const QString& text) override { m_ctx.boxes->information(m_parent, text); }
    void warn(const QString& text) override { m_ctx.boxes->warning(m_parent, text); }
    void openUrl(const QUrl& url) override { m_ctx.desktop->openUrl(url); }

  private:
    ui::AppContext& m_ctx;
    QWidget* m_parent;
};

} // namespace

OnlineCommands::OnlineCommands(const WindowPart& part) : QObject(part.window), m_w(part) {}

OnlineCommands::~OnlineCommands() = default;

void OnlineCommands::startLookupService()
{
    m_lookup = std::make_unique<online::LookupService>(m_w.ctx.settings->raw());
}

void OnlineCommands::addMovieDbEntries(QMenu* moviedb)
{
    m_extActorInfos = moviedb->addAction(QStringLiteral("Erweiterte Darsteller-Infos"));
    m_extActorInfos->setObjectName(QStringLiteral("ErweiterteDarstellerInfos1"));
    m_extActorInfos->setCheckable(true);
    m_w.addCommand(moviedb, "ProxySetup1", QStringLiteral("Proxy-Setup"),
                   [this] { openProxySetup(); });
}

void OnlineCommands::addHelpEntry(QMenu* help)
{
    m_w.addCommand(help, "Updates1", QStringLiteral("Updates"), [this] { checkForUpdates(); });
}

bool OnlineCommands::extendedActorInfos() const
{
    return m_extActorInfos->isChecked();
}

void OnlineCommands::setExtendedActorInfos(bool on)
{
    m_extActorInfos->setChecked(on);
}

void OnlineCommands::openProxySetup()
{
    if (!m_proxyDialog)
        m_proxyDialog = new ProxyDialog(m_w.ctx, *m_lookup, m_w.window);
    m_proxyDialog->move(m_w.window->x() + 320, m_w.window->y() + 40);
    m_proxyDialog->exec();
}

void OnlineCommands::abandonUpdateCheck()
{
    if (m_updateWait)
        m_updateWait->exit(1); // the check is given up: no answer after the window is gone
}

void OnlineCommands::checkForUpdates()
{
    // the window stays usable while the check waits; a second click must not start another
    if (m_checkingUpdates)
        return;
    m_checkingUpdates = true;
    QEventLoop wait;
    m_updateWait = &wait;
    const auto done = qScopeGuard([this] {
        m_checkingUpdates = false;
        m_updateWait = nullptr;
    });
    const std::unique_ptr<online::HttpRequest> request = m_lookup->start_check_updates();
    connect(request.get(), &online::HttpRequest::finished, &wait, [&wait] { wait.exit(0); });
    if (wait.exec() != 0 || !request->isFinished())
        return; // the window closed meanwhile; deleting the request abandons it
    UpdateAnswers answers(m_w.ctx, m_w.window);
    m_lookup->finish_check_updates(*request, answers, answers);
}

} // namespace korvel::app
