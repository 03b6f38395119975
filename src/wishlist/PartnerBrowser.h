#pragma once

#include "wishlist/PartnerWindow.h"

#include <QWidget>

class QToolBar;
class QToolButton;
class QWebEngineProfile;
class QWebEngineView;

namespace korvel::wishlist {

class BrowserHelpDialog;

// Tdvdbrowser: the partner's web pages in an embedded browser with a toolbar. Every address
// about to be opened goes through the session, which remembers the DVD of a detail page;
// "Zu Wunschliste Hinzufügen" takes that DVD into the wishlist. Not modal; made once and
// shown again and again.
class PartnerBrowser : public QWidget, public PartnerWindow
{
    Q_OBJECT

  public:
    PartnerBrowser(ui::AppContext& context, BrowserSession& session, QWidget* parent);
    ~PartnerBrowser() override;

    void showPage(const QUrl& url) override;
    QWidget* window() override { return this; }

    QWebEngineView* view() const { return m_view; }
    BrowserSession& session() { return m_session; }
    BrowserHelpDialog* helpDialog() const { return m_help; }

    // The toolbar's commands.
    void takeOver();
    void goHome();
    void goBack();
    void showHelp();

  private:
    QToolButton* addButton(const char* name, const QString& text, const QString& picture);
    void command(const std::function<void()>& fn);

    ui::AppContext& m_ctx;
    BrowserSession& m_session;
    QToolBar* m_toolBar = nullptr; // ToolBar1
    QWebEngineProfile* m_profile = nullptr;
    QWebEngineView* m_view = nullptr; // ie
    BrowserHelpDialog* m_help = nullptr;
};

} // namespace korvel::wishlist
