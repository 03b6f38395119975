/*
 * Builds the proxy dialog's form and moves its four fields between the edits and
 * online::ProxySetup. firstShow() fills the edits from the service's current proxy. save() hands
 * them to ProxySetup::save with the raw settings and the service, and closes only when nothing is
 * refused. remove() drops the stored proxy and resets the edits, with the port back at its
 * default.
 */
#include "app/ProxyDialog.h"

#include "common/Settings.h"
#include "online/LookupService.h"
#include "online/ProxySetup.h"
#include "ui/AppContext.h"
#include "ui/MessageBoxes.h"
#include "ui/TaskPanel.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace korvel::app {

ProxyDialog::ProxyDialog(ui::AppContext& context, online::LookupService& service, QWidget* parent)
    : ui::TaskDialog(*context.boxes, parent,
                     {.objectName = QStringLiteral("TForm11"),
                      .caption = QStringLiteral("Proxy Setup"),
                      .size = {385, 209},
                      .white = true,
                      .panelWidth = 130,
                      .margins = {0, 0, 10, 8}}),
      m_ctx(context), m_service(service)
{
    ui::TaskSection* changes = addSection(QStringLiteral("Änderungen"));
    addLink(changes, QStringLiteral("XPHoverLabel1"), QStringLiteral("Speichern"),
            [this] { save(); });
    addLink(changes, QStringLiteral("XPHoverLabel2"), QStringLiteral("Entfernen"),
            [this] { remove(); });
    // Schließen rejects, so nothing typed is stored.
    addLink(addSection(QStringLiteral("Fenster")), QStringLiteral("XPHoverLabel3"),
            QStringLiteral("Schließen"), [this] { reject(); });

    auto* work = new QVBoxLayout;
    work->setContentsMargins(10, 12, 0, 0);
    // Each edit is parented to the dialog, so the dialog owns it and the layouts only place it.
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
    // The default port shows until firstShow() replaces all four texts with the current proxy.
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
    workRow()->addLayout(work, 1);
}

void ProxyDialog::firstShow()
{
    const online::ProxyInput shown = online::ProxySetup::current(m_service);
    m_host->setText(shown.host);
    m_port->setText(shown.port);
    m_user->setText(shown.user);
    m_password->setText(shown.password);
}

void ProxyDialog::save()
{
    // The validator lets the port edit be empty, so an empty port is sent as "0" rather than as an
    // empty text.
    if (m_port->text().isEmpty())
        m_port->setText(QStringLiteral("0"));
    const std::optional<QString> refused = online::ProxySetup::save(
        m_ctx.settings->raw(), m_service,
        {m_host->text(), m_port->text(), m_user->text(), m_password->text()});
    // On a refusal the message is shown and the port edit gets the focus with its text selected;
    // the dialog stays open.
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
    // The stored proxy goes at once, without asking, and the dialog stays open with emptied edits.
    online::ProxySetup::remove(m_ctx.settings->raw(), m_service);
    m_host->clear();
    m_port->setText(online::ProxySetup::kDefaultPort);
    m_user->clear();
    m_password->clear();
}

} // namespace korvel::app
