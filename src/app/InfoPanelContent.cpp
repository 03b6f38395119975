/*
 * Builds the info panel's content for one catalog entry from its haupt row and its sprachen and
 * untertitel rows, and works out where a cover picture sits in the fixed cover area. load starts
 * from the empty heading, so an unknown key yields found false with only that heading. load may
 * also write a newly made thumbnail back into the haupt row. coverRect is pure arithmetic on the
 * picture size.
 */
#include "app/InfoPanelContent.h"

#include "common/Rounding.h"
#include "entry/CoverFiles.h"
#include "entry/DomainLists.h"
#include "entry/EntryRules.h"
#include "entry/Thumbnail.h"
#include "store/CatalogStore.h"

#include <QDir>
#include <QFileInfo>

namespace korvel::app::InfoPanel {

namespace {
QString joinedLine(const QString& caption, const QStringList& names)
{
    // "Sprachen: Deutsch, Englisch"; without rows just "Sprachen:"
    if (names.isEmpty())
        return caption + QLatin1Char(':');
    return caption + QStringLiteral(": ") + names.join(QStringLiteral(", "));
}

QStringList languagesOf(store::RecordSet& rs, const QString& table, int key)
{
    // Every row of the given table carrying this entry's number adds its sprache text, in the
    // order the query returns them.
    store::BorrowedQuery q(rs, {QStringLiteral("select *from %1 where nummer=:nummer").arg(table)},
                           {{QStringLiteral("nummer"), key}});
    QStringList names;
    for (; !q->atEnd(); q->next())
        names << q->text(QStringLiteral("sprache"));
    return names;
}

} // namespace

QString emptyHeading()
{
    return QStringLiteral("Infos zur DVD");
}

InfoPanelContent load(store::CatalogStore& store, int key, const QStringList& coverFolders,
                      bool rebuild)
{
    InfoPanelContent c;
    c.heading = emptyHeading();
    store::BorrowedQuery q(store.haupt(),
                           {QStringLiteral("select *from haupt where nummer=:nummer")},
                           {{QStringLiteral("nummer"), key}});
    // No row for the key: only the default heading is set, and found stays false.
    if (q->atEnd())
        return c;
    c.found = true;
    // Only the exact text "Ja" counts as lent; any other value leaves the loan fields empty.
    c.lent = q->text(QStringLiteral("verliehen")) == QLatin1String("Ja");
    if (c.lent) {
        c.borrowerLine = QStringLiteral("An: ") + q->text(QStringLiteral("verliehen_an"));
        c.loanDate = q->text(QStringLiteral("verliehen_datum"));
        c.loanRemark = q->text(QStringLiteral("verliehen_kommentar"));
    }
    QString number = q->text(QStringLiteral("visiblenr"));
    // The padding follows the key, not the visible number's length. Key 7 with visiblenr "7" gives
    // "007", key 42 with "42" gives "042", and keys from 100 up get none.
    if (rebuild)
        number.prepend(key < 10    ? QStringLiteral("00")
                       : key < 100 ? QStringLiteral("0")
                                   : QString());
    c.heading = emptyHeading() + QStringLiteral(" #") + number;
    c.typeLine = QStringLiteral("Typ: ") + q->text(QStringLiteral("dvdtyp")) +
                 QStringLiteral(", ") + q->text(QStringLiteral("mastering"));
    c.description = q->text(QStringLiteral("beschreibung"));
    const auto format = entry::EntryRules::toWholeNumber(q->text(QStringLiteral("bildformat")));
    // Only indices 0 and 1 are used; an unreadable or out-of-range bildformat falls back to 1.
    const int formatIndex = format && *format >= 0 && *format < 2 ? *format : 1;
    c.formatLine =
        QStringLiteral("Bildformat: ") + entry::DomainLists::pictureFormats().at(formatIndex);
    c.languagesLine = joinedLine(QStringLiteral("Sprachen"),
                                 languagesOf(store.sprachen(), QStringLiteral("sprachen"), key));
    c.subtitlesLine =
        joinedLine(QStringLiteral("Untertitel"),
                   languagesOf(store.untertitel(), QStringLiteral("untertitel"), key));

    const QString cover = q->text(QStringLiteral("cover"));
    c.thumbnail = q->readPicture(QStringLiteral("cover_thumb"));
    // Only a null cover_thumb is made afresh; a non-null value is kept as read.
    if (q->isNull(QStringLiteral("cover_thumb"))) {
        // thumbnail on demand; a picture that cannot be read just leaves the default cover
        const QString path = rebuild ? cover : entry::findCoverFile(cover, coverFolders);
        try {
            const QByteArray thumb = entry::Thumbnail::fromFile(path);
            if (!thumb.isEmpty()) {
                q->edit();
                q->writePicture(QStringLiteral("cover_thumb"), thumb);
                q->post();
                c.thumbnail = thumb;
            }
        } catch (const std::exception&) {
            // A failure while reading the picture or storing it cancels any pending edit. The row
            // stays unchanged, and the thumbnail keeps the value read above.
            q->cancel();
        }
    }
    if (!rebuild)
        c.coverFile = entry::findCoverFile(cover, coverFolders);
    return c;
}

QRect coverRect(QSize picture)
{
    // A zero or negative size gives an empty rect.
    if (picture.width() <= 0 || picture.height() <= 0)
        return {};
    // Fits by height first, then by width if that is too wide. A 300 x 400 picture gives x = 0.75,
    // w = 108, h = 144, left (217 - 108) / 2 = 54, top 0. A 400 x 100 picture gives w = 576 > 217,
    // so w = 217, h = round(54.25) = 54, top 45.
    const double x = double(picture.width()) / picture.height();
    int w = roundHalfEven(kCoverHeight * x);
    int h = kCoverHeight;
    if (w > kCoverWidth) {
        w = kCoverWidth;
        h = roundHalfEven(kCoverWidth / x);
    }
    const int left = w < kCoverWidth ? (kCoverWidth - w) / 2 : 0;
    const int top = h < kCoverHeight ? (kCoverHeight - h) / 2 : 0;
    return QRect(left, top, w, h);
}

} // namespace korvel::app::InfoPanel
