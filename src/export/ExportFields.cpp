/*
 * Describes the export fields: the captions the dialog offers, the catalog column each caption
 * reads, and how a stored value becomes the written text. formatValue translates coded values
 * through the domain lists via listEntry and adds units. moveField and moveWithin carry out the
 * dialog's drag and drop on plain string lists.
 */
#include "export/ExportFields.h"

#include "entry/ColumnVocabulary.h"
#include "entry/EntryRules.h"

#include "entry/DomainLists.h"

#include <QHash>

namespace korvel::exporting::ExportFields {

namespace {

// The list's entry at the index the text gives, followed by suffix; the text itself when it
// is no index of the list.
QString listEntry(const QStringList& list, const QString& text, const QString& suffix = {})
{
    // E.g. Medientyp with text "1" gives mediumTypes()[1]. "-1", "abc" or an index past the list's
    // end comes back unchanged.
    int index = 0;
    if (!isInteger(text, &index) || index < 0 || index >= list.size())
        return text;
    return list[index] + suffix;
}

} // namespace

const QStringList& captions()
{
    static const QStringList list{QStringLiteral("Titel"),
                                  QStringLiteral("Darsteller"),
                                  QStringLiteral("Regie"),
                                  QStringLiteral("Beschreibung"),
                                  QStringLiteral("Musik"),
                                  QStringLiteral("Genre"),
                                  QStringLiteral("Spieldauer"),
                                  QStringLiteral("Datum"),
                                  QStringLiteral("Produzent"),
                                  QStringLiteral("Drehbuch"),
                                  QStringLiteral("Kostüme"),
                                  QStringLiteral("Effekte"),
                                  QStringLiteral("FSK"),
                                  QStringLiteral("Originaltitel"),
                                  QStringLiteral("EAN"),
                                  QStringLiteral("Region"),
                                  QStringLiteral("Kommentar"),
                                  QStringLiteral("Preis"),
                                  QStringLiteral("Wertung"),
                                  QStringLiteral("Eingabedatum"),
                                  QStringLiteral("Medientyp"),
                                  QStringLiteral("Mastering"),
                                  QStringLiteral("Bildformat"),
                                  QStringLiteral("Bildtyp"),
                                  QStringLiteral("Medienanzahl"),
                                  QStringLiteral("Nummer"),
                                  QStringLiteral("Cover"),
                                  QStringLiteral("Verliehen"),
                                  QStringLiteral("Verliehen an"),
                                  QStringLiteral("Verleihdatum"),
                                  QStringLiteral("Verleihkommentar")};
    return list;
}

const QStringList& captionsAfterProfile()
{
    // Built once from captions(). Beschreibung at index 3 is moved to Regie's index 2, so Regie
    // follows at 3 and every other caption keeps its place.
    static const QStringList list = [] {
        QStringList l = captions();
        l.move(l.indexOf(QStringLiteral("Beschreibung")), l.indexOf(QStringLiteral("Regie")));
        return l;
    }();
    return list;
}

QString column(const QString& caption)
{
    // the same captions name the same columns as in the movie list
    return entry::ColumnVocabulary::getdbfieldname(caption);
}

bool isInteger(const QString& text, int* value)
{
    // Parsing is left to EntryRules::toWholeNumber. value is written only when parsing succeeds
    // and a pointer was given.
    const std::optional<int> v = entry::EntryRules::toWholeNumber(text);
    if (v && value)
        *value = *v;
    return v.has_value();
}

QString formatValue(const QString& caption, const QString& text)
{
    using namespace entry::DomainLists;
    if (caption == QLatin1String("Medienanzahl"))
        return isInteger(text) ? text + QStringLiteral(" Datenträger") : text;
    if (caption == QLatin1String("Medientyp"))
        return listEntry(mediumTypes(), text);
    if (caption == QLatin1String("Mastering"))
        return listEntry(masteringKinds(), text);
    if (caption == QLatin1String("Bildtyp"))
        return listEntry(pictureStandards(), text);
    // The suffix is added only to a translated entry, never to text that is no index.
    if (caption == QLatin1String("Bildformat"))
        return listEntry(pictureFormats(), text, QStringLiteral("screen"));
    // Empty prices and running times stay empty rather than showing a bare unit.
    if (caption == QLatin1String("Preis"))
        return text.isEmpty() ? text : text + QStringLiteral("€");
    if (caption == QLatin1String("Wertung"))
        return listEntry(ratings(), text);
    if (caption == QLatin1String("Spieldauer"))
        return text.isEmpty() ? text : text + QStringLiteral(" min.");
    return text;
}

void moveField(QStringList& source, int from, QStringList& target, int before)
{
    // When source and target are the same list, moveWithin does the work, because its index
    // arithmetic allows for the row leaving that same list.
    if (&source == &target) {
        moveWithin(source, from, before);
        return;
    }
    if (from < 0 || from >= source.size())
        return;
    const QString field = source.takeAt(from);
    // A before of -1 or past the end appends. E.g. with 3 target fields and before 5, the field
    // goes in at 3.
    target.insert(before < 0 || before > target.size() ? target.size() : before, field);
}

void moveWithin(QStringList& list, int from, int before)
{
    if (from < 0 || from >= list.size())
        return;
    if (before < 0 || before > list.size())
        before = int(list.size());
    const QString field = list[from];
    // Inserting first and removing afterwards keeps before as a position in the original list.
    // When the copy went in at or before from, the original has shifted one place down. E.g.
    // [A,B,C] with from 2 and before 0 gives [C,A,B,C], and removing index 3 leaves [C,A,B]. With
    // from 0 and before 2 it gives [A,B,A,C], and removing index 0 leaves [B,A,C].
    list.insert(before, field);
    list.removeAt(before <= from ? from + 1 : from);
}

} // namespace korvel::exporting::ExportFields
