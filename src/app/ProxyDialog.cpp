#include "app/ProxyDialog.h"

#include "common/Settings.h"
#include "online/LookupService.h"
#include "online/ProxySetup.h"
#include "ui/AppContext.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "ui/TaskPanel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

namespace korvel::app {

ProxyDialog::ProxyDialog(ui::AppContext& context, online::LookupService& service, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_ctx(context), m_service(service)
{
    setObjectName(QStringLiteral("TForm11"));
    setWindowTitle(QStringLiteral("Proxy Setup"));
    setFont(ui::programFont());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 10, 8);
    auto* panel = new ui::TaskPanel(this);
    panel->setFixedWidth(130);
    ui::TaskBox* tasks = panel->addBox(QStringLiteral("XPTask1"), QStringLiteral("Aufgaben"));
    ui::TaskSection* changes = tasks->addSection(QStringLiteral("Änderungen"));
    changes->addCommand(QStringLiteral("XPHoverLabel1"), QStringLiteral("Speichern"), *m_ctx.boxes,
                        [this] { save(); });
    changes->addCommand(QStringLiteral("XPHoverLabel2"), QStringLiteral("Entfernen"), *m_ctx.boxes,
                        [this] { remove(); });
    ui::TaskSection* window = tasks->addSection(QStringLiteral("Fenster"));
    window->addCommand(QStringLiteral("XPHoverLabel3"), QStringLiteral("Schließen"), *m_ctx.boxes,
                       [this] { reject(); });
    panel->addStretch();
    row->addWidget(panel);

    auto* work = new QVBoxLayout;
    work->setContentsMargins(10, 12, 0, 0);
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto* required = new QFormLayout;
    m_host = edit("Edit1");
    m_port = edit("Edit2");
    // digits only, typed or pasted; Backspace and the cursor keys still work
    m_port->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_port));
    m_port->setText(online::ProxySetup::kDefaultPort);
    m_port->setMaximumWidth(70);
    required->addRow(QStringLiteral("Servername:"), m_host);
    required->addRow(QStringLiteral("Port:"), m_port);
    work->addLayout(required);

    auto* heading = new QLabel(QStringLiteral("Optionale Angaben"), this);
    QFont underlined = heading->font();
    underlined.setUnderline(true);
    heading->setFont(underlined);
    heading->setAlignment(Qt::AlignCenter);
    work->addSpacing(6);
    work->addWidget(heading);

    auto* optional = new QFormLayout;
    m_user = edit("Edit3");
    m_user->setToolTip(QStringLiteral("Ihr Benutzername wird verschlüsselt gespeichert"));
    m_password = edit("Edit4");
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    m_password->setToolTip(QStringLiteral("Ihr Kennwort wird verschlüsselt gespeichert"));
    optional->addRow(QStringLiteral("Benutzername:"), m_user);
    optional->addRow(QStringLiteral("Kennwort:"), m_password);
    work->addLayout(optional);
    work->addStretch();
    row->addLayout(work, 1);

    setFixedSize(385, 209);
}

void ProxyDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Restoring the minimised window shows it again; what the user typed stays.
    if (event->spontaneous())
        return;
    const online::ProxyInput shown = online::ProxySetup::current(m_service);
    m_host->setText(shown.host);
    m_port->setText(shown.port);
    m_user->setText(shown.user);
    m_password->setText(shown.password);
}

void ProxyDialog::save()
{
    if (m_port->text().isEmpty())
        m_port->setText(QStringLiteral("0"));
    const std::optional<QString> refused = online::ProxySetup::save(
        m_ctx.settings->raw(), m_service,
        {m_host->text(), m_port->text(), m_user->text(), m_password->text()});
    if (refused) {
        m_ctx.boxes->warning(this, *refused);
        m_port->setFocus();
        m_port->selectAll();
        return;
    }
    accept();
}

void ProxyDialog::remove()
{
    online::ProxySetup::remove(m_ctx.settings->raw(), m_service);
    m_host->clear();
    m_port->setText(online::ProxySetup::kDefaultPort);
    m_user->clear();
    m_password->clear();
}

} // namespace korvel::app
