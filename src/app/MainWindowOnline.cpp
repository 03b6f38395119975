// The main window's online commands: the proxy setup and the update check.
#include "app/MainWindow.h"
#include "app/ProxyDialog.h"
#include "online/HttpClient.h"
#include "online/LookupService.h"
#include "ui/AppContext.h"
#include "ui/Desktop.h"
#include "ui/MessageBoxes.h"

#include <QEventLoop>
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

ProxyDialog* MainWindow::proxyDialog()
{
    if (!m_proxyDialog)
        m_proxyDialog = new ProxyDialog(m_ctx, *m_lookup, this);
    return m_proxyDialog;
}

void MainWindow::openProxySetup()
{
    ProxyDialog* dialog = proxyDialog();
    dialog->move(x() + 320, y() + 40);
    dialog->exec();
}

void MainWindow::checkForUpdates()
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
    UpdateAnswers answers(m_ctx, this);
    m_lookup->finish_check_updates(*request, answers, answers);
}

} // namespace korvel::app
