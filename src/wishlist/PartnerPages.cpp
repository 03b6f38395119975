#include "wishlist/PartnerPages.h"

#include "online/LookupService.h"
#include "wishlist/Wishlist.h"

namespace korvel::wishlist::PartnerPages {

namespace {
const QString kByCode = QStringLiteral("/dvddatabase/getinfo.php?dvdcode=");
const QString kById = QStringLiteral("/dvddatabase/getinfo.php?dvdid=");
const QString kPriceCheck = QStringLiteral("/dvddatabase/realtimepreis/preischeck.php?dvdid");
const QString kIdKey = QStringLiteral("dvdid=");
constexpr int kLongestId = 12;

// Everything after the first "dvdid=", or nothing when the address has none.
QString idIn(const QString& address)
{
    const qsizetype at = address.indexOf(kIdKey);
    return at < 0 ? QString() : address.mid(at + kIdKey.size());
}

// Clears the source flag however the request ends: the lookup dialogs rely on finding it off.
class PartnerSource
{
  public:
    explicit PartnerSource(online::LookupService& lookup) : m_lookup(lookup)
    {
        m_lookup.setSource(true);
    }
    ~PartnerSource() { m_lookup.setSource(false); }
    PartnerSource(const PartnerSource&) = delete;
    PartnerSource& operator=(const PartnerSource&) = delete;

  private:
    online::LookupService& m_lookup;
};
} // namespace

QString capture(const QString& address, const QString& partner, const QString& current)
{
    if (address.contains(partner + kByCode))
        return {};
    if (address.contains(partner + kPriceCheck))
        return idIn(address);
    const QString detail = partner + kById;
    const qsizetype at = address.indexOf(detail);
    if (at >= 0 && address.size() - (at + detail.size()) <= kLongestId)
        return idIn(address);
    return current;
}

QString infoPage(const QString& partner, const QString& id)
{
    return partner + kById + id;
}

QString homePage(const QString& partner)
{
    return partner + QLatin1Char('/');
}

TakeOverFields fetch(online::LookupService& lookup, const QString& id)
{
    {
        PartnerSource source(lookup);
        lookup.setReply(QString());
        lookup.setReply(lookup.get_details(id));
    }
    TakeOverFields f;
    if (lookup.error())
        return f; // nothing that arrived is used
    f.titel = lookup.get_element(QStringLiteral("Filmtitel"));
    f.releasedatum = lookup.get_element(QStringLiteral("KaufDVD"));
    f.kauflink = lookup.get_element(QStringLiteral("Amazonlink"));
    f.preis = lookup.get_element(QStringLiteral("Amazonpreis")).trimmed();
    if (f.preis == QStringLiteral("0"))
        f.preis = QStringLiteral("0.00");
    // A shop price the wishlist cannot read is left out rather than costing the take-over.
    if (!Wishlist::parsePrice(f.preis))
        f.preis.clear();
    f.internetlink = infoPage(lookup.partnerAddress(), id);
    return f;
}

} // namespace korvel::wishlist::PartnerPages
