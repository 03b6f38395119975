#pragma once

#include "ui/TaskDialog.h"

class QLineEdit;

namespace korvel::online {
class LookupService;
}

namespace korvel::app {

// TForm11 "Proxy Setup": the HTTP proxy of the online lookup. "Speichern" stores and applies
// it and closes, "Entfernen" removes it and stays open, "Schließen" closes without storing.
class ProxyDialog : public ui::TaskDialog
{
    Q_OBJECT

  public:
    ProxyDialog(ui::AppContext& context, online::LookupService& service, QWidget* parent);

    void save();   // XPHoverLabel1Click
    void remove(); // XPHoverLabel2Click

    QLineEdit* host() const { return m_host; }         // Edit1
    QLineEdit* port() const { return m_port; }         // Edit2
    QLineEdit* user() const { return m_user; }         // Edit3
    QLineEdit* password() const { return m_password; } // Edit4

  protected:
    void firstShow() override;

  private:
    ui::AppContext& m_ctx;
    online::LookupService& m_service;
    QLineEdit* m_host;
    QLineEdit* m_port;
    QLineEdit* m_user;
    QLineEdit* m_password;
};

} // namespace korvel::app
