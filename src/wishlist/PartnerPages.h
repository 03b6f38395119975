#pragma once

#include <QString>

namespace korvel::online {
class LookupService;
}

namespace korvel::wishlist {

// What the partner browser knows about the partner's web pages: which address shows which
// DVD, and how a DVD's details become the fields of a wishlist entry.
namespace PartnerPages {

// The DVD id the browser holds after the address is opened, given the id it held before;
// partner is the partner's page address (scheme and host, no trailing slash).
//  - the detail page addressed by "dvdcode=" is no page we can take over: the id is emptied;
//  - the price check page: the id is everything after "dvdid=";
//  - the detail page addressed by "dvdid=" with at most 12 characters after it: likewise;
//  - any other address keeps the id.
QString capture(const QString& address, const QString& partner, const QString& current);

// The information page of a DVD: partner + "/dvddatabase/getinfo.php?dvdid=" + id.
QString infoPage(const QString& partner, const QString& id);

// The partner's home page.
QString homePage(const QString& partner);

// The wishlist fields a take-over fills, as text (the price as the edit shows it).
struct TakeOverFields
{
    QString titel;
    QString releasedatum;
    QString preis;
    QString internetlink;
    QString kauflink;
};

// Fetches the DVD's details from the partner through the lookup service (the source flag set
// for this one request only, the reply kept in its reply buffer) and reads the fields. The
// title is empty when the request failed or the reply names no film.
TakeOverFields fetch(online::LookupService& lookup, const QString& id);

} // namespace PartnerPages
} // namespace korvel::wishlist
