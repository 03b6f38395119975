#include "wishlist/PartnerBrowser.h"

#include "ui/AppContext.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "wishlist/BrowserHelpDialog.h"

#include <algorithm>

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace korvel::wishlist {

namespace {
// The page tells the session of every address before it is opened: typed, followed by a
// link or a script, in the page or in one of its frames.
class WatchedPage : public QWebEnginePage
{
  public:
    WatchedPage(QWebEngineProfile* profile, BrowserSession& session, QObject* parent)
        : QWebEnginePage(profile, parent), m_session(session)
    {
    }

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        m_session.navigating(url);
        return true;
    }

  private:
    BrowserSession& m_session;
};
} // namespace

PartnerBrowser::PartnerBrowser(ui::AppContext& context, BrowserSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(context), m_session(session)
{
    loadWishlistPictures();
    setObjectName(QStringLiteral("Tdvdbrowser"));
    setWindowTitle(QStringLiteral("Partner-DVD-Datenbank"));
    setFont(ui::programFont());
    resize(1009, 691);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setAutoFillBackground(true);
    QPalette pal = m_toolBar->palette();
    pal.setColor(QPalette::Window, QColor(247, 247, 244));
    pal.setColor(QPalette::Button, QColor(247, 247, 244));
    m_toolBar->setPalette(pal);
    m_toolBar->setStyleSheet(QStringLiteral("QToolBar { background: rgb(247, 247, 244); "
                                            "border: none; }"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(32, 32));
    layout->addWidget(m_toolBar);

    connect(addButton("ToolButton1", QStringLiteral("Zu Wunschliste Hinzufügen"),
                      QStringLiteral("hinzufuegen")),
            &QToolButton::clicked, this, [this] { command([this] { takeOver(); }); });
    connect(addButton("ToolButton4", QStringLiteral("Startseite"), QStringLiteral("startseite")),
            &QToolButton::clicked, this, [this] { command([this] { goHome(); }); });
    connect(addButton("ToolButton3", QStringLiteral("Zurück"), QStringLiteral("zurueck")),
            &QToolButton::clicked, this, [this] { command([this] { goBack(); }); });
    connect(addButton("ToolButton2", QStringLiteral("Schließen"), QStringLiteral("schliessen")),
            &QToolButton::clicked, this, [this] { command([this] { close(); }); });
    connect(addButton("ToolButton8", QStringLiteral("Hilfe"), QStringLiteral("hilfe")),
            &QToolButton::clicked, this, [this] { command([this] { showHelp(); }); });

    // A profile of its own that keeps nothing on disk: the partner's pages leave no cookies
    // or cache behind in the user's folders.
    m_profile = new QWebEngineProfile(this);
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("ie"));
    m_view->setPage(new WatchedPage(m_profile, m_session, m_view));
    layout->addWidget(m_view, 1);

    m_help = new BrowserHelpDialog(*m_ctx.boxes, this);
}

PartnerBrowser::~PartnerBrowser()
{
    // the page must go before its profile
    delete m_view;
    m_view = nullptr;
}

QToolButton* PartnerBrowser::addButton(const char* name, const QString& text,
                                       const QString& picture)
{
    auto* button = new QToolButton(m_toolBar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(text);
    button->setFont(ui::programFont());
    button->setIcon(QIcon(QStringLiteral(":/wishlist/") + picture + QStringLiteral(".svg")));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    // as wide as the others unless its caption needs more: a caption is never cut
    button->setFixedSize(std::max(138, button->sizeHint().width()), 44);
    m_toolBar->addWidget(button);
    return button;
}

void PartnerBrowser::command(const std::function<void()>& fn)
{
    ui::guarded(*m_ctx.boxes, this, fn);
}

void PartnerBrowser::showPage(const QUrl& url)
{
    m_session.shown(); // before the page is asked for, whose address may name a DVD
    m_view->load(url);
    show();
    raise();
    activateWindow();
}

void PartnerBrowser::takeOver()
{
    m_session.takeOver(this);
}

void PartnerBrowser::goHome()
{
    m_view->load(QUrl(m_session.homePage()));
}

void PartnerBrowser::goBack()
{
    if (m_view->history()->canGoBack())
        m_view->back();
}

void PartnerBrowser::showHelp()
{
    // centred across the screen, its top where the mouse pointer is
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = s->availableGeometry();
    const QSize size = m_help->frameGeometry().size();
    m_help->move(area.x() + (area.width() - size.width()) / 2, QCursor::pos().y());
    m_help->exec();
}

} // namespace korvel::wishlist
