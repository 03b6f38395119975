/*
 * Follows the partner browser's navigation and turns the remembered DVD id into a wishlist entry.
 * Each address goes through PartnerPages::capture, which keeps, replaces or empties m_captured.
 * takeOver fetches the fields for a copy of that id while m_busy turns away further clicks, and
 * only a result with a title reaches the TakeOver callback.
 */
#include "wishlist/BrowserSession.h"

#include "online/LookupService.h"
#include "ui/MessageBoxes.h"
#include "ui/WaitCursor.h"

#include <QUrl>

namespace korvel::wishlist {

BrowserSession::BrowserSession(online::LookupService& lookup, ui::MessageBoxes& boxes,
                               TakeOver takeOver)
    : m_lookup(lookup), m_boxes(boxes), m_takeOver(std::move(takeOver))
{
}

QString BrowserSession::partner() const
{
    return m_lookup.partnerAddress();
}

QString BrowserSession::homePage() const
{
    return PartnerPages::homePage(partner());
}

void BrowserSession::navigating(const QUrl& url)
{
    m_captured = PartnerPages::capture(url.toString(), partner(), m_captured);
}

void BrowserSession::takeOver(QWidget* parent)
{
    // A click arriving while fetch lets the event loop run returns here.
    if (m_busy)
        return;
    if (m_captured.isEmpty()) {
        m_boxes.information(parent,
                            QStringLiteral("Der aktuelle Film wurde nicht erkannt. Fügen Sie den "
                                           "Eintrag bei Bedarf manuell in die Liste hinzu."));
        return;
    }
    // The request lets the event loop run: a navigation or a new showing meanwhile changes
    // m_captured, and the entry must still name the DVD the user clicked on.
    const QString id = m_captured;
    ui::WaitCursor wait;
    m_busy = true;
    PartnerPages::TakeOverFields fields;
    try {
        fields = PartnerPages::fetch(m_lookup, id);
    } catch (...) {
        m_busy = false;
        throw;
    }
    m_busy = false;
    if (fields.titel.isEmpty()) {
        wait.release();
        m_boxes.error(parent, QStringLiteral("Der gewählte Film kann nicht übernommen werden, da "
                                             "der Server nicht erreichbar ist."));
        return;
    }
    m_takeOver(fields);
}

} // namespace korvel::wishlist
