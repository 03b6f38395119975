/*
 * Maps movie-list column captions to catalog column names, cell kinds and display text. Each
 * lookup table is a function-local static built on first call and shared by every caller, and each
 * lookup falls back to the caption itself or to Plain when the caption is unknown. listCell
 * handles the list-only kinds (running time, rating, price) and hands every other kind to
 * correctOverview, which turns coded numbers into item texts from the domain lists through
 * itemFor. columnAlignment is derived from cellKindOf, so any caption with a rule is centred
 * unless it is in the first or last shown column.
 */
#include "entry/ColumnVocabulary.h"

#include "entry/DomainLists.h"
#include "entry/EntryRules.h"

#include <QHash>

namespace korvel::entry::ColumnVocabulary {

const QStringList& captions()
{
    // Built once on first call; the returned reference stays valid until the program ends.
    static const QStringList list{QStringLiteral("Titel"),           QStringLiteral("Darsteller"),
                                  QStringLiteral("Regie"),           QStringLiteral("Musik"),
                                  QStringLiteral("Genre"),           QStringLiteral("Spieldauer"),
                                  QStringLiteral("Datum"),           QStringLiteral("Produzent"),
                                  QStringLiteral("Drehbuch"),        QStringLiteral("Kostüme"),
                                  QStringLiteral("Effekte"),         QStringLiteral("FSK"),
                                  QStringLiteral("Originaltitel"),   QStringLiteral("EAN"),
                                  QStringLiteral("Region"),          QStringLiteral("Kommentar"),
                                  QStringLiteral("Preis"),           QStringLiteral("Wertung"),
                                  QStringLiteral("Eingabedatum"),    QStringLiteral("Medientyp"),
                                  QStringLiteral("Mastering"),       QStringLiteral("Bildformat"),
                                  QStringLiteral("Bildtyp"),         QStringLiteral("Medienanzahl"),
                                  QStringLiteral("Nummer"),          QStringLiteral("Verliehen"),
                                  QStringLiteral("Verliehen an"),    QStringLiteral("Verleihdatum"),
                                  QStringLiteral("Verleihkommentar")};
    return list;
}

const QList<DesignColumn>& designColumns()
{
    // Seven captions with their widths; each of them is also one of captions().
    static const QList<DesignColumn> list{
        {QStringLiteral("Titel"), 250}, {QStringLiteral("Darsteller"), 200},
        {QStringLiteral("Regie"), 140}, {QStringLiteral("Musik"), 150},
        {QStringLiteral("Genre"), 100}, {QStringLiteral("Spieldauer"), 80},
        {QStringLiteral("Nummer"), 60}};
    return list;
}

QString getdbfieldname(const QString& caption)
{
    // Only captions whose column name differs are listed. The lookup is exact, so "spieldauer"
    // comes back unchanged rather than as "laufzeit". "Inhaltsangabe" is mapped although
    // captions() does not offer it.
    static const QHash<QString, QString> renamed{
        {QStringLiteral("Spieldauer"), QStringLiteral("laufzeit")},
        {QStringLiteral("Drehbuch"), QStringLiteral("buch")},
        {QStringLiteral("Kostüme"), QStringLiteral("kostueme")},
        {QStringLiteral("Effekte"), QStringLiteral("visuelle_effekte")},
        {QStringLiteral("Medientyp"), QStringLiteral("dvdtyp")},
        {QStringLiteral("Nummer"), QStringLiteral("visiblenr")},
        {QStringLiteral("Verliehen an"), QStringLiteral("verliehen_an")},
        {QStringLiteral("Verleihdatum"), QStringLiteral("verliehen_datum")},
        {QStringLiteral("Verleihkommentar"), QStringLiteral("verliehen_kommentar")},
        {QStringLiteral("Inhaltsangabe"), QStringLiteral("beschreibung")}};
    // An unlisted caption passes through: "Titel" gives "Titel".
    return renamed.value(caption, caption);
}

int getfieldpos(const QStringList& shownCaptions, const QString& caption)
{
    // Linear scan where the first match wins. Unlike getdbfieldname it ignores case, so "nummer"
    // finds "Nummer".
    for (qsizetype i = 0; i < shownCaptions.size(); ++i)
        if (shownCaptions[i].compare(caption, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

CellKind cellKindOf(const QString& caption)
{
    // Exact keys; any caption not listed here, such as "Titel" or "Eingabedatum", is Plain.
    static const QHash<QString, CellKind> kinds{
        {QStringLiteral("Spieldauer"), CellKind::Spieldauer},
        {QStringLiteral("FSK"), CellKind::Fsk},
        {QStringLiteral("Region"), CellKind::Region},
        {QStringLiteral("Preis"), CellKind::Preis},
        {QStringLiteral("Wertung"), CellKind::Wertung},
        {QStringLiteral("Medientyp"), CellKind::Medientyp},
        {QStringLiteral("Mastering"), CellKind::Mastering},
        {QStringLiteral("Bildformat"), CellKind::Bildformat},
        {QStringLiteral("Bildtyp"), CellKind::Bildtyp},
        {QStringLiteral("Medienanzahl"), CellKind::Medienanzahl}};
    return kinds.value(caption, CellKind::Plain);
}

namespace {
// Item n of list when cell is a number that names one.
const QString* itemFor(const QStringList& list, const QString& cell)
{
    // An unreadable cell gives no number, and a number outside 0..size-1 gives nullptr: "0" picks
    // the first item, while "-1" or a value equal to the list's size picks none.
    const auto n = entry::EntryRules::toWholeNumber(cell);
    if (n && *n >= 0 && *n < list.size())
        return &list[*n];
    return nullptr;
}
} // namespace

QString correctOverview(CellKind kind, const QString& cell)
{
    // Every kind without a case here, including Region, Medientyp, Mastering, Spieldauer, Preis
    // and Wertung, is returned unchanged.
    switch (kind) {
    case CellKind::Medienanzahl:
        // Only a readable whole number gets the suffix: "2" gives "2 Datenträger", "zwei" stays
        // "zwei".
        if (entry::EntryRules::toWholeNumber(cell))
            return cell + QStringLiteral(" Datenträger");
        return cell;
    case CellKind::Bildtyp:
        if (const QString* item = itemFor(entry::DomainLists::pictureStandards(), cell))
            return *item;
        return cell;
    case CellKind::Bildformat:
        // The suffix is appended directly to the item text, with no space between them.
        if (const QString* item = itemFor(entry::DomainLists::pictureFormats(), cell))
            return *item + QStringLiteral("screen");
        return cell;
    case CellKind::Fsk:
        // An empty rating field shows as "0".
        return cell.isEmpty() ? QStringLiteral("0") : cell;
    default:
        return cell;
    }
}

QString correctOverview(const QString& caption, const QString& cell)
{
    return correctOverview(cellKindOf(caption), cell);
}

// fieldText is taken by value so the running-time case can append to its own copy.
QString listCell(CellKind kind, QString fieldText)
{
    switch (kind) {
    case CellKind::Plain:
        return fieldText;
    case CellKind::Spieldauer:
        // An empty running time stays empty; "120" gives "120 min.".
        if (!fieldText.isEmpty())
            fieldText += QStringLiteral(" min.");
        return fieldText;
    case CellKind::Wertung: {
        // a number outside the rating list shows as stored rather than failing the whole fill
        const QString number = fieldText.isEmpty() ? QStringLiteral("0") : fieldText;
        // For example, "" becomes "0" and shows the first rating item, and a stored number past
        // the list's end shows as that number.
        if (const QString* item = itemFor(entry::DomainLists::ratings(), number))
            return *item;
        return number;
    }
    case CellKind::Preis: {
        if (fieldText.isEmpty())
            return QStringLiteral("0.00 €");
        bool ok = false;
        // A readable text such as "9.5" is formatted by priceText; unreadable text is kept as
        // stored, and " €" is appended in both cases.
        const double value = fieldText.toDouble(&ok);
        return (ok ? entry::EntryRules::priceText(value) : fieldText) + QStringLiteral(" €");
    }
    default:
        // Fsk, Region, Medientyp, Mastering, Bildformat, Bildtyp and Medienanzahl go through
        // correctOverview.
        return correctOverview(kind, fieldText);
    }
}

QString listCell(const QString& caption, const QString& fieldText)
{
    return listCell(cellKindOf(caption), fieldText);
}

bool isCentred(const QString& caption)
{
    // Every kind with a rule is centred, Spieldauer and Preis included.
    switch (cellKindOf(caption)) {
    case CellKind::Plain:
        return false;
    default:
        return true;
    }
}

Qt::Alignment columnAlignment(const QStringList& shownCaptions, int index)
{
    // value() gives an empty caption for an index past the end, which is Plain and so
    // left-justified.
    Qt::Alignment a = isCentred(shownCaptions.value(index)) ? Qt::AlignHCenter : Qt::AlignLeft;
    // The later rules override the kind: the first column is left-justified whatever its caption.
    if (index == 0)
        a = Qt::AlignLeft;
    // Checked after the first-column rule, so a single shown "Nummer" column is right-justified.
    // With {"Titel","FSK","Nummer"}, index 1 is centred and index 2 is right-justified.
    if (index == shownCaptions.size() - 1)
        a = shownCaptions[index] == QLatin1String("Nummer") ? Qt::AlignRight : Qt::AlignLeft;
    return a;
}

} // namespace korvel::entry::ColumnVocabulary
