#pragma once

#include "detail/Ean13BarCode.h"
#include "entry/MovieEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace korvel::store {
class CatalogStore;
}

namespace korvel::detail {

// One entry's stored values as the detail window needs them: raw, so that "no value" and
// "0" stay apart where the window shows them differently.
struct DetailRecord
{
    int key = 0;
    QString visiblenr;
    QString titel, originaltitel;
    QString darsteller, regie, produzent, genre, musik;
    QString buch, visuelleEffekte, kostueme;
    QString laufzeit;
    std::optional<qint64> wertung;
    QString ean;
    std::optional<double> preis;
    QString kommentar;
    QString dvdextras;
    QString region;
    QString fsk;
    QString bildformat, bildtyp;
    QString dvdtyp, mastering;
    qint64 medienanzahl = 0;
    QString cover;
    QByteArray coverThumb;
    QString beschreibung;
    QString datum;
    QList<entry::AudioTrack> audio;
    QList<entry::SubtitleTrack> subtitles;
};

enum class Star
{
    Full,
    Half,
    Empty
};

// The picture page 1 shows for the age rating.
enum class AgeBadge
{
    None,
    Fsk0,
    Fsk6,
    Fsk12,
    Fsk16,
    Fsk18,
    JK,
    Unchecked,  // "ungeprüft"
    Prohibited, // red sign with the overlay text
    Allowed     // green check mark with the overlay text
};

// Everything the detail window shows, worked out from a record. Texts that depend on the
// window's fonts (the shortened title, the "..." markers) are left to the window.
struct DetailContent
{
    int key = 0;
    QString caption; // "Details zur DVD #12 [Alien] - 2er Set"
    QString titleLine;
    QString fullTitle; // trimmed
    QString originaltitel;
    QString darsteller, regie, produzent; // each with eight trailing spaces
    QString genre, musik;
    QString laufzeit; // "ca. 120 Minuten"
    std::array<Star, 5> stars{Star::Empty, Star::Empty, Star::Empty, Star::Empty, Star::Empty};
    BarCode barCode;
    QString price; // "12,50 €"
    QString kommentar;
    bool hasComment = false;
    QStringList extras; // non-empty lines of dvdextras
    bool hasExtras = false;
    std::optional<int> region; // which of r0 to r6, if any
    QString anderes;           // "<b>Drehbuch:</b> ..."
    QString extraCredits;      // panel2's text, with defaults for empty values
    QString fskOverlay;        // "16 Jahre" (or "o. A." on a check mark for 0)
    AgeBadge badge = AgeBadge::None;
    QString bildformat; // "4:3 Fullscreen"
    QString tvStandard; // "PAL"
    QString dvdformat;  // "DVD-9", "DivX", ...
    QString coverPath;  // the stored path, or the same file in the cover folder
    QByteArray coverThumb;
    QString beschreibung;
    QString footerRight; // Label10
    QString footerLeft;  // Label11
    std::array<QString, 3> sprachen, tonformate;
    bool moreLanguages = false;
    QString moreLanguagesTip;
    QString untertitel;

    bool hasCover() const { return !coverThumb.isEmpty(); }
};

// The fill rules of the detail window. coverFolders: where a cover whose stored path names no
// file here is looked for by its file name (the cover folder set, the catalog's own).
DetailContent detailContent(const DetailRecord& record, const QStringList& coverFolders);

// The parts of the fill that stand alone.
std::array<Star, 5> starsFor(std::optional<qint64> wertung);
QString priceText(std::optional<double> preis);
AgeBadge ageBadge(const QString& fsk);
QString ageOverlay(const QString& fsk);
std::optional<int> regionPicture(const QString& region);
QString discTypeText(const QString& dvdtyp);
QString mediumText(const QString& dvdtyp, const QString& mastering);
// The file behind a stored cover path: the path itself, else the same file name in the first
// of the folders that has it, else the path as stored.
QString coverFile(const QString& stored, const QStringList& coverFolders);

// Reads the entry with its audio and subtitle rows through the shared components, putting
// their queries back; nothing when no entry has the key.
std::optional<DetailRecord> loadDetailRecord(store::CatalogStore& store, int key);

} // namespace korvel::detail
