#pragma once

#include "wishlist/PartnerPages.h"

#include <QString>

#include <functional>

class QUrl;
class QWidget;

namespace korvel::online {
class LookupService;
}

namespace korvel::ui {
class MessageBoxes;
}

namespace korvel::wishlist {

// What the partner browser does besides showing pages: it follows the addresses being
// opened, remembers the DVD of an opened detail page, and takes that DVD over into the
// wishlist. Kept apart from the browser window so that it works and is tested without a web
// engine.
class BrowserSession
{
  public:
    // Receives the fields of a DVD taken over; adds them to the wishlist.
    using TakeOver = std::function<void(const PartnerPages::TakeOverFields&)>;

    BrowserSession(online::LookupService& lookup, ui::MessageBoxes& boxes, TakeOver takeOver);

    // The partner's page address (scheme and host).
    QString partner() const;
    QString homePage() const;

    // An address is about to be opened.
    void navigating(const QUrl& url);
    // The window is shown: no page is recognised yet.
    void shown() { m_captured.clear(); }
    QString capturedId() const { return m_captured; }

    // "Zu Wunschliste Hinzufügen": fetches the DVD of the captured id and hands it to the
    // wishlist, or tells the user why not. A click while the request still runs is ignored:
    // it would add the same DVD twice.
    void takeOver(QWidget* parent);
    bool busy() const { return m_busy; }

  private:
    online::LookupService& m_lookup;
    ui::MessageBoxes& m_boxes;
    TakeOver m_takeOver;
    QString m_captured;
    bool m_busy = false;
};

} // namespace korvel::wishlist
