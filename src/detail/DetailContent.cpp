/*
 * Turns one catalog entry into the texts and choices the detail window shows. loadDetailRecord
 * reads the haupt row with the given number, plus its audio and subtitle tracks, into a
 * DetailRecord; it returns nothing when no row has that number. detailContent then derives the
 * display values from that record with the small mapping functions here: stars, price, age badge,
 * region picture, medium text and cover file. The cover lookup searches the given folders and
 * falls back to the stored path.
 */
#include "detail/DetailContent.h"

#include "entry/CoverFiles.h"
#include "entry/MovieEntry.h"
#include "store/CatalogStore.h"
#include "store/RecordSet.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace korvel::detail {

namespace {
const QString kNummer = QStringLiteral("nummer");
const QString kEightSpaces = QString(8, QLatin1Char(' '));

// Parses an integer after trimming. Empty or non-numeric text gives no value rather than 0, so
// each caller picks its own default.
std::optional<qint64> wholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Each present credit is escaped for HTML and followed by its label's spacing. Absent credits are
// left out, so an entry with none gives an empty string.
QString otherCredits(const DetailRecord& r)
{
    QString s;
    if (!r.buch.isEmpty())
        s += QStringLiteral("<b>Drehbuch:</b> ") + r.buch.toHtmlEscaped() + QStringLiteral("  ");
    if (!r.visuelleEffekte.isEmpty())
        s += QStringLiteral("<b>Effekte:</b> ") + r.visuelleEffekte.toHtmlEscaped() +
             QStringLiteral("  ");
    if (!r.kostueme.isEmpty())
        s += QStringLiteral("<b>Kostüme:</b> ") + r.kostueme.toHtmlEscaped();
    return s;
}

QString extraCreditsBox(const DetailRecord& r)
{
    // A missing credit shows a fixed placeholder instead of an empty line.
    const auto orDefault = [](const QString& v, const QString& d) { return v.isEmpty() ? d : v; };
    return QStringLiteral("<b>Drehbuch</b><br>") +
           orDefault(r.buch.toHtmlEscaped(), QStringLiteral("unbekannter Autor")) +
           QStringLiteral("<br><br><b>Visuelle Effekte</b><br>") +
           orDefault(r.visuelleEffekte.toHtmlEscaped(), QStringLiteral("unbekannt")) +
           QStringLiteral("<br><br><b>Kostümdesign</b><br>") +
           orDefault(r.kostueme.toHtmlEscaped(), QStringLiteral("unbekannter Designer")) +
           QStringLiteral("<br><br>");
}
} // namespace

std::array<Star, 5> starsFor(std::optional<qint64> wertung)
{
    // a stored rating outside 0 to 10 is held to the nearest end of the scale
    const qint64 w = std::clamp<qint64>(wertung.value_or(0), 0, 10);
    // Each star stands for two rating points. For example, 7 gives w/2 = 3 full stars, a half
    // fourth star because 7 is odd, and one empty star. A rating of 10 gives five full stars, and
    // 0 or no rating gives five empty ones.
    std::array<Star, 5> stars{};
    for (qint64 i = 0; i < 5; ++i) {
        if (i < w / 2)
            stars[size_t(i)] = Star::Full;
        else if (i == w / 2 && w % 2 == 1)
            stars[size_t(i)] = Star::Half;
        else
            stars[size_t(i)] = Star::Empty;
    }
    return stars;
}

QString priceText(std::optional<double> preis)
{
    // Formats with two decimals and a decimal comma. No price shows as "0,00 €", and 1234.5 shows
    // as "1234,50 €" with no thousands separator.
    return QString::number(preis.value_or(0.0), 'f', 2)
               .replace(QLatin1Char('.'), QLatin1Char(',')) +
           QStringLiteral(" €");
}

AgeBadge ageBadge(const QString& fsk)
{
    // Known rating labels map to their badges first, and an empty rating counts as no age limit.
    if (fsk.isEmpty() || fsk == QLatin1String("0") || fsk == QLatin1String("o. A."))
        return AgeBadge::Fsk0;
    if (fsk == QLatin1String("6"))
        return AgeBadge::Fsk6;
    if (fsk == QLatin1String("12"))
        return AgeBadge::Fsk12;
    if (fsk == QLatin1String("16"))
        return AgeBadge::Fsk16;
    if (fsk == QLatin1String("18"))
        return AgeBadge::Fsk18;
    if (fsk == QLatin1String("JK/SPIO"))
        return AgeBadge::JK;
    if (fsk == QStringLiteral("ungeprüft"))
        return AgeBadge::Unchecked;
    // Any other whole number is split at 12: "14" is Prohibited and "3" is Allowed. Other text
    // gets no badge.
    if (const auto n = wholeNumber(fsk))
        return *n > 12 ? AgeBadge::Prohibited : AgeBadge::Allowed;
    return AgeBadge::None;
}

QString ageOverlay(const QString& fsk)
{
    // Only a rating that reaches the numeric Allowed case with the value 0, such as "00" or " 0",
    // shows "o. A.". Everything else, including an empty rating, gets " Jahre" appended.
    if (ageBadge(fsk) == AgeBadge::Allowed && wholeNumber(fsk) == 0)
        return QStringLiteral("o. A.");
    return fsk + QStringLiteral(" Jahre");
}

std::optional<int> regionPicture(const QString& region)
{
    // An empty region picks picture 0, and a single digit from 0 to 6 picks that picture. Anything
    // else, such as "2,4" or "7", has no picture.
    if (region.isEmpty())
        return 0;
    if (region.size() == 1 && region[0] >= QLatin1Char('0') && region[0] <= QLatin1Char('6'))
        return region[0].unicode() - '0';
    return std::nullopt;
}

QString discTypeText(const QString& dvdtyp)
{
    if (dvdtyp == QLatin1String("DivX-Video"))
        return QStringLiteral("DivX");
    if (dvdtyp == QLatin1String("Video-CD"))
        return QStringLiteral("VCD");
    if (dvdtyp == QLatin1String("SVideo-CD"))
        return QStringLiteral("SVCD");
    return dvdtyp;
}

QString mediumText(const QString& dvdtyp, const QString& mastering)
{
    const QString start = QStringLiteral("Dieses Medium ist eine ");
    if (!dvdtyp.isEmpty() && !mastering.isEmpty())
        return start + mastering + QStringLiteral(" entsprechend dem ") + dvdtyp +
               QStringLiteral(" Standard");
    if (!dvdtyp.isEmpty())
        return start + dvdtyp;
    if (!mastering.isEmpty())
        return start + mastering;
    return QStringLiteral("Nicht näher spezifiziertes Medium");
}

QString coverFile(const QString& stored, const QStringList& coverFolders)
{
    // When findCoverFile finds nothing, the stored path is returned unchanged.
    const QString found = entry::findCoverFile(stored, coverFolders);
    return found.isEmpty() ? stored : found;
}

DetailContent detailContent(const DetailRecord& r, const QStringList& coverFolders)
{
    DetailContent c;
    c.key = r.key;
    c.fullTitle = r.titel.trimmed();
    // The title line gets four trailing spaces and the credit fields eight. fullTitle, used in the
    // caption, is trimmed instead.
    c.titleLine = r.titel + QStringLiteral("    ");
    c.originaltitel = r.originaltitel;
    c.darsteller = r.darsteller + kEightSpaces;
    c.regie = r.regie + kEightSpaces;
    c.produzent = r.produzent + kEightSpaces;
    c.genre = r.genre;
    c.musik = r.musik;
    c.laufzeit = QStringLiteral("ca. ") + r.laufzeit + QStringLiteral(" Minuten");
    c.stars = starsFor(r.wertung);
    c.barCode = CreateBarCode(r.ean);
    c.price = priceText(r.preis);
    c.kommentar = r.kommentar;
    c.hasComment = !r.kommentar.isEmpty();
    // Extras are split at any line ending, and blank lines are dropped. hasExtras is taken from
    // the raw text, so a text made only of line breaks sets it while extras stays empty.
    for (const QString& line : r.dvdextras.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        if (!line.isEmpty())
            c.extras << line;
    c.hasExtras = !r.dvdextras.isEmpty();
    c.region = regionPicture(r.region);
    c.anderes = otherCredits(r);
    c.extraCredits = extraCreditsBox(r);
    c.badge = ageBadge(r.fsk);
    c.fskOverlay = ageOverlay(r.fsk);
    // A missing or non-numeric format counts as 0: below 1 gives 4:3, and 1 or more gives 16:9.
    // The TV standard is PAL for 0 or unparsable text and NTSC for any other number.
    c.bildformat = wholeNumber(r.bildformat).value_or(0) < 1 ? QStringLiteral("4:3 Fullscreen")
                                                             : QStringLiteral("16:9 Widesrceen");
    c.tvStandard =
        wholeNumber(r.bildtyp).value_or(0) != 0 ? QStringLiteral("NTSC") : QStringLiteral("PAL");
    c.dvdformat = discTypeText(r.dvdtyp);
    c.coverPath = coverFile(r.cover, coverFolders);
    c.coverThumb = r.coverThumb;
    c.beschreibung = r.beschreibung;
    c.footerRight = mediumText(r.dvdtyp, r.mastering);
    c.footerLeft = QStringLiteral("Copyright (c) ") + r.datum;

    QStringList more;
    // The first three audio tracks fill the fixed slots, with channels in parentheses when given.
    // Later tracks go into the tooltip list, for example "Englisch (DTS [5.1])" with channels or
    // "Englisch (DTS)" without.
    for (int i = 0; i < r.audio.size(); ++i) {
        const entry::AudioTrack& t = r.audio[i];
        if (i < 3) {
            c.sprachen[size_t(i)] = t.sprache;
            c.tonformate[size_t(i)] = t.kanaele.isEmpty() ? t.tonformat
                                                          : t.tonformat + QStringLiteral(" (") +
                                                                t.kanaele + QLatin1Char(')');
        } else if (t.kanaele.isEmpty()) {
            more << t.sprache + QStringLiteral(" (") + t.tonformat + QLatin1Char(')');
        } else {
            more << t.sprache + QStringLiteral(" (") + t.tonformat + QStringLiteral(" [") +
                        t.kanaele + QStringLiteral("])");
        }
    }
    c.moreLanguages = !more.isEmpty();
    c.moreLanguagesTip = more.join(QStringLiteral(", "));
    QStringList subs;
    for (const entry::SubtitleTrack& t : r.subtitles)
        subs << t.sprache;
    c.untertitel = subs.join(QStringLiteral(", "));

    c.caption = QStringLiteral("Details zur DVD #") + r.visiblenr + QStringLiteral(" [") +
                c.fullTitle + QLatin1Char(']');
    // Sets of more than one medium get a count appended; for example, 3 gives " - 3er Set".
    if (r.medienanzahl > 1)
        c.caption +=
            QStringLiteral(" - ") + QString::number(r.medienanzahl) + QStringLiteral("er Set");
    return c;
}

std::optional<DetailRecord> loadDetailRecord(store::CatalogStore& store, int key)
{
    DetailRecord r;
    r.key = key;
    {
        // This block ends the borrowed query before the track tables are read.
        store::BorrowedQuery q(store.haupt(),
                               {QStringLiteral("select *from haupt where nummer = :nummer")},
                               {{kNummer, key}});
        // When no row has this number, the result is no record at all rather than an empty one.
        if (q->atEnd())
            return std::nullopt;
        const auto text = [&q](const char* column) { return q->text(QString::fromLatin1(column)); };
        r.visiblenr = text("visiblenr");
        r.titel = text("titel");
        r.originaltitel = text("originaltitel");
        r.darsteller = text("darsteller");
        r.regie = text("regie");
        r.produzent = text("produzent");
        r.genre = text("genre");
        r.musik = text("musik");
        r.buch = text("buch");
        r.visuelleEffekte = text("visuelle_effekte");
        r.kostueme = text("kostueme");
        r.laufzeit = text("laufzeit");
        // A NULL rating or price stays unset, and starsFor and priceText show an unset value as
        // zero. A non-numeric rating also stays unset through wholeNumber.
        if (!q->isNull(QStringLiteral("wertung")))
            r.wertung = wholeNumber(text("wertung"));
        r.ean = text("ean");
        if (!q->isNull(QStringLiteral("preis")))
            r.preis = q->number(QStringLiteral("preis"));
        r.kommentar = text("kommentar");
        r.dvdextras = text("dvdextras");
        r.region = text("region");
        r.fsk = text("fsk");
        r.bildformat = text("bildformat");
        r.bildtyp = text("bildtyp");
        r.dvdtyp = text("dvdtyp");
        r.mastering = text("mastering");
        r.medienanzahl = q->integer(QStringLiteral("medienanzahl"));
        r.cover = text("cover");
        r.coverThumb = q->readPicture(QStringLiteral("cover_thumb"));
        r.beschreibung = text("beschreibung");
        r.datum = text("datum");
    }
    r.audio = entry::readAudioTracks(store.sprachen(), key);
    r.subtitles = entry::readSubtitleTracks(store.untertitel(), key);
    return r;
}

} // namespace korvel::detail
