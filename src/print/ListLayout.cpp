#include "print/ListLayout.h"

#include "print/PrintProfile.h"

namespace korvel::print {

// Placeholder until the layout lands: one empty page in the profile's orientation.
RecordedPages layOutList(store::CatalogStore&, const PrintProfile& profile, const QList<qint64>&,
                         const std::function<void(int)>&)
{
    RecordedPages pages;
    pages.setLandscape(profile.orientation != 0);
    pages.beginDocument();
    pages.endDocument();
    return pages;
}

} // namespace korvel::print
