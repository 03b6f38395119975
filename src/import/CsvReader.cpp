/*
 * Turns a CSV file into ImportedEntry values in steps. readBytes loads a file of at most
 * kMaxFileBytes. detectFormat picks UTF-8 or Windows-1252 and the separator. parse splits the text
 * into a trimmed heading and raw rows under limits on size, cells, columns, rows and field length.
 * proposeMapping offers a field caption for each heading, and readEntries applies the setter of
 * each mapped caption to each row's trimmed cells. All lookups go through the static setters
 * table: targetCaptions and readEntries use it, and proposeMapping builds its names from
 * targetCaptions.
 */
#include "import/CsvReader.h"

#include "common/Cp1252.h"
#include "entry/ColumnVocabulary.h"
#include "entry/DomainLists.h"
#include "entry/EntryRules.h"
#include "import/EanText.h"
#include "import/HtmlText.h"
#include "import/ImportValues.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <functional>

namespace korvel::importing::CsvReader {

namespace {

const QString kEmpty = QStringLiteral("Die CSV-Datei ist leer.");
const QString kNoHeading = QStringLiteral(
    "Die CSV-Datei hat keine Überschriftenzeile: keine Spalte lässt sich einem Feld zuordnen.");
const QString kTooBig = QStringLiteral("Die CSV-Datei ist zu groß und wird nicht gelesen.");
const QString kTooLong = QStringLiteral(
    "Die CSV-Datei enthält ein zu langes Feld oder eine zu lange Zeile und wird nicht gelesen.");
const QString kTooManyColumns =
    QStringLiteral("Die CSV-Datei hat zu viele Spalten und wird nicht gelesen.");
const QString kUnreadable = QStringLiteral("Die Datei kann nicht gelesen werden.");
// %1 is filled with the line where the unclosed quoted field began, counting breaks inside quoted
// fields.
const QString kUnclosedQuote = QStringLiteral(
    "Die CSV-Datei ist fehlerhaft: das Anführungszeichen in Zeile %1 wird nicht geschlossen.");

// Only the UTF-8 path strips a leading byte-order mark, so the first heading is matched without
// it.
QString decoded(const QByteArray& bytes, Encoding encoding)
{
    if (encoding == Encoding::Windows1252)
        return Cp1252::decode(bytes);
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    return QString::fromUtf8(body);
}

// Lower case with all white space removed: "Loan Date" and "loandate" give the same key, so
// headings and list items match regardless of case and spacing.
QString key(QString name)
{
    name = name.toLower();
    name.removeIf([](QChar c) { return c.isSpace(); });
    return name;
}

// The list item a cell names: its index as a number, the item itself, a longer text that
// starts with it ("4:3 Fullscreen" as the export writes "4:3 Full"), or its beginning ("16:9").
int toIndex(const QString& text, const QStringList& items)
{
    if (text.isEmpty())
        return -1;
    bool ok = false;
    // A number in range is taken as an index ("1" gives item 1); an out-of-range number such as
    // "7" with five items falls through to the text matching.
    const int number = text.toInt(&ok);
    if (ok && number >= 0 && number < items.size())
        return number;
    const QString cell = key(text);
    int best = -1;
    for (int i = 0; i < items.size(); ++i) {
        const QString item = key(items[i]);
        // An exact match wins at once. Otherwise, with items "a" and "ab", the cell "abc" starts
        // with both, and the longer "ab" is picked.
        if (item == cell)
            return i;
        // of two items the cell starts with, the longer one is meant
        if (!item.isEmpty() && cell.startsWith(item) &&
            (best < 0 || item.size() > key(items[best]).size()))
            best = i;
    }
    if (best >= 0)
        return best;
    // Last try: the cell is the beginning of an item, and the first such item in list order wins.
    for (int i = 0; i < items.size(); ++i)
        if (key(items[i]).startsWith(cell))
            return i;
    return -1;
}

// The loan date column holds ten characters, a date as "dd.MM.yyyy".
constexpr int kLoanDateLength = 10;

using Setter = std::function<void(ImportedEntry&, const QString&)>;

// Creates an empty loan on the first loan value, so loan columns may come in any order and any of
// them can start the loan.
ImportedLoan& loanOf(ImportedEntry& e)
{
    if (!e.loan)
        e.loan = ImportedLoan{};
    return *e.loan;
}

// a loan value; an empty cell starts no loan
Setter loanText(QString ImportedLoan::*member)
{
    // An empty cell neither starts a loan nor overwrites a value already set.
    return [member](ImportedEntry& e, const QString& v) {
        if (!v.isEmpty())
            loanOf(e).*member = v;
    };
}

// Maps each target caption to the setter that stores a trimmed cell into the entry. It is built
// once on first use and shared by targetCaptions and readEntries.
const QHash<QString, Setter>& setters()
{
    using entry::MovieEntry;
    // Assigns the cell as it is, an empty one included.
    const auto text = [](QString MovieEntry::*member) {
        return Setter([member](ImportedEntry& e, const QString& v) { e.entry.*member = v; });
    };
    // the field as the form's own rules would leave it
    const auto converted = [](QString MovieEntry::*member, QString (*rule)(const QString&)) {
        return Setter(
            [member, rule](ImportedEntry& e, const QString& v) { e.entry.*member = rule(v); });
    };
    // fields that hold a default keep it when the cell is empty
    const auto orDefault = [](QString MovieEntry::*member) {
        return Setter([member](ImportedEntry& e, const QString& v) {
            if (!v.isEmpty())
                e.entry.*member = v;
        });
    };
    static const QHash<QString, Setter> table{
        {QStringLiteral("Titel"), text(&MovieEntry::titel)},
        {QStringLiteral("Darsteller"), text(&MovieEntry::darsteller)},
        {QStringLiteral("Regie"), text(&MovieEntry::regie)},
        {QStringLiteral("Musik"), text(&MovieEntry::musik)},
        {QStringLiteral("Genre"), text(&MovieEntry::genre)},
        {QStringLiteral("Spieldauer"), converted(&MovieEntry::laufzeit, ImportValues::runningTime)},
        {QStringLiteral("Datum"), converted(&MovieEntry::datum, ImportValues::year)},
        {QStringLiteral("Produzent"), text(&MovieEntry::produzent)},
        {QStringLiteral("Drehbuch"), text(&MovieEntry::drehbuch)},
        {QStringLiteral("Kostüme"), text(&MovieEntry::kostueme)},
        {QStringLiteral("Effekte"), text(&MovieEntry::effekte)},
        {QStringLiteral("FSK"), converted(&MovieEntry::fsk, ImportValues::ageRating)},
        {QStringLiteral("Originaltitel"), text(&MovieEntry::originaltitel)},
        {QStringLiteral("EAN"),
         [](ImportedEntry& e, const QString& v) { e.entry.ean = EanText::ean13(v); }},
        {QStringLiteral("Region"),
         [](ImportedEntry& e, const QString& v) {
             // without a digit the save's own rule turns the text into region 0
             if (!v.isEmpty())
                 e.entry.region = ImportValues::regionCode(v).value_or(v);
         }},
        {QStringLiteral("Kommentar"),
         [](ImportedEntry& e, const QString& v) {
             // commentTagged tells importEntries whether the text already holds the comment
             // editor's tags; if not, it is converted from plain text there.
             e.entry.kommentar = v;
             e.commentTagged = HtmlText::holdsCommentTags(v);
         }},
        {QStringLiteral("Inhaltsangabe"), text(&MovieEntry::beschreibung)},
        {QStringLiteral("Medientyp"), orDefault(&MovieEntry::dvdtyp)},
        {QStringLiteral("Mastering"), orDefault(&MovieEntry::mastering)},
        {QStringLiteral("Preis"), converted(&MovieEntry::preis, ImportValues::price)},
        {QStringLiteral("Wertung"),
         [](ImportedEntry& e, const QString& v) { e.entry.wertung = ImportValues::rating(v); }},
        {QStringLiteral("Bildformat"),
         [](ImportedEntry& e, const QString& v) {
             // A cell that names no item (-1) leaves bildformat as it was.
             const int index = toIndex(v, entry::DomainLists::pictureFormats());
             if (index >= 0)
                 e.entry.bildformat = index;
         }},
        {QStringLiteral("Bildtyp"),
         [](ImportedEntry& e, const QString& v) {
             const int index = toIndex(v, entry::DomainLists::pictureStandards());
             if (index >= 0)
                 e.entry.bildtyp = index;
         }},
        {QStringLiteral("Medienanzahl"),
         [](ImportedEntry& e, const QString& v) {
             // "2 Datenträger" as the export writes it
             const int count = ImportValues::leadingCount(v);
             // Zero or no leading count leaves the field alone; a large count is capped, so "250"
             // gives the text for 99.
             if (count >= 1)
                 e.entry.medienanzahl = entry::EntryRules::mediaCountText(std::min(count, 99));
         }},
        {QStringLiteral("Verliehen an"), loanText(&ImportedLoan::borrower)},
        {QStringLiteral("Verleihkommentar"), loanText(&ImportedLoan::note)},
        {QStringLiteral("Verleihdatum"), [](ImportedEntry& e, const QString& v) {
             // An empty cell starts no loan.
             if (v.isEmpty())
                 return;
             const QDate date = ImportValues::loanDate(v);
             // readEntries moves a dateText longer than kLoanDateLength into the note.
             if (date.isValid())
                 loanOf(e).date = date;
             else // what the lender typed is kept rather than lost; see readEntries
                 loanOf(e).dateText = v;
         }}};
    return table;
}

} // namespace

bool readBytes(const QString& path, QByteArray& bytes, QString& error)
{
    // A folder or device is reported as unreadable. At most kMaxFileBytes + 1 bytes are read, so a
    // larger file is detected without reading all of it.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        error = kUnreadable;
        return false;
    }
    bytes = file.read(kMaxFileBytes + 1);
    // The partial data is dropped, so a failed read never leaves bytes behind.
    if (bytes.size() > kMaxFileBytes) {
        bytes.clear();
        error = kTooBig;
        return false;
    }
    return true;
}

Format detectFormat(const QByteArray& bytes)
{
    Format format;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The whole file is decoded only to see whether it is valid UTF-8; one invalid byte anywhere
    // selects Windows-1252.
    const QString text = utf8.decode(bytes);
    format.encoding = utf8.hasError() ? Encoding::Windows1252 : Encoding::Utf8;

    int commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    // Separators are counted only in the first record and outside quotes. A quote toggles the
    // state, so a doubled quote cancels itself and a break inside a quoted heading does not end
    // the count.
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u';')
            ++semicolons;
        else if (!quoted && c == u'\t')
            ++tabs;
    }
    // Tabs win only with more than the commas and at least as many as the semicolons; semicolons
    // need more than the commas. For example "Titel;Regie,Jahr" is a tie and keeps Format's
    // default separator.
    if (tabs > commas && tabs >= semicolons)
        format.separator = u'\t';
    else if (semicolons > commas)
        format.separator = u';';
    return format;
}

Table parse(const QByteArray& bytes, const Format& format)
{
    Table table;
    // parse checks the size again because it may be given bytes that did not come through
    // readBytes.
    if (bytes.size() > kMaxFileBytes) {
        table.error = kTooBig;
        return table;
    }
    const QString text = decoded(bytes, format.encoding);
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;      // inside a quoted field
    bool fieldQuoted = false; // the field began with a quote
    int line = 1;             // of the file, counting the breaks inside quoted fields
    int quoteLine = 0;        // where the open quoted field began
    // The characters of the current record, reset by endRecord; cells counts fields across the
    // whole file against kMaxCells.
    qsizetype recordChars = 0;
    qsizetype cells = 0;
    // Limit errors are thrown as their message string and caught below, which turns them into
    // table.error.
    const auto endField = [&] {
        if (++cells > kMaxCells)
            throw kTooBig;
        record << field;
        field.clear();
        fieldQuoted = false;
    };
    const auto endRecord = [&] {
        endField();
        // A blank line yields one empty field and is dropped; a line of only separators is kept as
        // empty cells.
        const bool empty = record.size() == 1 && record.first().isEmpty();
        if (!empty)
            records << record;
        record.clear();
        recordChars = 0;
    };
    try {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // Checked before each character: a record longer than kMaxRecordChars, or a field that
            // has already reached kMaxFieldChars, stops the whole parse.
            if (++recordChars > kMaxRecordChars || field.size() >= kMaxFieldChars)
                throw kTooLong;
            if (quoted) {
                if (c == u'"') {
                    // A doubled quote inside a quoted field is one literal quote: "a""b" gives
                    // a"b.
                    if (i + 1 < text.size() && text[i + 1] == u'"') {
                        field += u'"';
                        ++i;
                    } else {
                        // Text after the closing quote is appended by the branch below, so "ab"c
                        // gives abc.
                        quoted = false;
                    }
                } else if (c == u'\r' || c == u'\n') {
                    // CRLF inside a quoted field is stored as a single \n; line still counts it
                    // for the unclosed-quote message.
                    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                        ++i;
                    field += u'\n';
                    ++line;
                } else {
                    field += c;
                }
                continue;
            }
            // A quote opens quoting only at the start of a field; a quote in the middle, as in
            // ab"c, stays a plain character.
            if (c == u'"' && field.isEmpty() && !fieldQuoted) {
                quoted = fieldQuoted = true;
                quoteLine = line;
            } else if (c == format.separator) {
                endField();
                // After endField, record.size() is the number of columns so far; a separator after
                // the kMaxColumns-th field would start one column too many.
                if (record.size() >= kMaxColumns)
                    throw kTooManyColumns;
            } else if (c == u'\n' || c == u'\r') {
                // CRLF counts as one break, and a lone CR also ends a record.
                if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                    ++i;
                endRecord();
                ++line;
                // The heading counts toward kMaxRows here.
                if (records.size() > kMaxRows)
                    throw kTooBig;
            } else {
                field += c;
            }
        }
        // an unclosed quote would swallow every row after it into one field
        if (quoted)
            throw kUnclosedQuote.arg(quoteLine);
        // This closes a last record that has no trailing line break; a file that ends with a break
        // has nothing pending.
        if (!field.isEmpty() || !record.isEmpty() || fieldQuoted)
            endRecord();
    } catch (const QString& message) {
        table.error = message;
        return table;
    }
    // A file of only blank lines has no records and gets kEmpty rather than an empty table.
    if (records.isEmpty()) {
        table.error = kEmpty;
        return table;
    }
    // Only the heading is trimmed here; cells are trimmed as readEntries applies them.
    table.heading = records.takeFirst();
    for (QString& name : table.heading)
        name = name.trimmed();
    table.rows = records;
    return table;
}

// The vocabulary's captions that have a setter, in the vocabulary's order, with Inhaltsangabe
// added at the end.
const QStringList& targetCaptions()
{
    static const QStringList captions = [] {
        QStringList list;
        for (const QString& caption : entry::ColumnVocabulary::captions())
            if (setters().contains(caption))
                list << caption;
        list << QStringLiteral("Inhaltsangabe");
        return list;
    }();
    return captions;
}

QStringList proposeMapping(const QStringList& heading)
{
    // Keys of the target captions plus the aliases below. The aliases are inserted later, so one
    // whose key equals a caption's key replaces that caption's entry.
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> map;
        for (const QString& caption : targetCaptions())
            map.insert(key(caption), caption);
        // the names other catalog programs and collectors' spreadsheets give their columns
        const QList<std::pair<const char*, const char*>> known{{"Title", "Titel"},
                                                               {"Filmtitel", "Titel"},
                                                               {"Film", "Titel"},
                                                               {"Name", "Titel"},
                                                               {"Titel des Films", "Titel"},
                                                               {"Original Title", "Originaltitel"},
                                                               {"Director", "Regie"},
                                                               {"Directors", "Regie"},
                                                               {"Regisseur", "Regie"},
                                                               {"Year", "Datum"},
                                                               {"Jahr", "Datum"},
                                                               {"Erscheinungsjahr", "Datum"},
                                                               {"Cast", "Darsteller"},
                                                               {"Actors", "Darsteller"},
                                                               {"Schauspieler", "Darsteller"},
                                                               {"Besetzung", "Darsteller"},
                                                               {"Runtime", "Spieldauer"},
                                                               {"Running Time", "Spieldauer"},
                                                               {"Length", "Spieldauer"},
                                                               {"Laufzeit", "Spieldauer"},
                                                               {"Länge", "Spieldauer"},
                                                               {"Dauer", "Spieldauer"},
                                                               {"Altersfreigabe", "FSK"},
                                                               {"Certification", "FSK"},
                                                               {"Audience Rating", "FSK"},
                                                               {"UPC", "EAN"},
                                                               {"Barcode", "EAN"},
                                                               {"Price", "Preis"},
                                                               {"Kaufpreis", "Preis"},
                                                               {"Rating", "Wertung"},
                                                               {"Bewertung", "Wertung"},
                                                               {"Note", "Wertung"},
                                                               {"Comments", "Kommentar"},
                                                               {"Comment", "Kommentar"},
                                                               {"Bemerkung", "Kommentar"},
                                                               {"Notizen", "Kommentar"},
                                                               {"Notes", "Kommentar"},
                                                               {"Plot", "Inhaltsangabe"},
                                                               {"Beschreibung", "Inhaltsangabe"},
                                                               {"Handlung", "Inhaltsangabe"},
                                                               {"Inhalt", "Inhaltsangabe"},
                                                               {"Medium", "Medientyp"},
                                                               {"Format", "Medientyp"},
                                                               {"Music", "Musik"},
                                                               {"Composer", "Musik"},
                                                               {"Ausgeliehen an", "Verliehen an"},
                                                               {"Borrower", "Verliehen an"},
                                                               {"Loan Date", "Verleihdatum"}};
        for (const auto& [name, caption] : known)
            map.insert(key(QString::fromUtf8(name)), QString::fromUtf8(caption));
        return map;
    }();
    QStringList mapping;
    QStringList used;
    // An unknown heading gets an empty caption and is not imported. With headings "Title" and
    // "Titel", the second gets "" because Titel is already taken.
    for (const QString& name : heading) {
        QString caption = names.value(key(name));
        // a second column of the same meaning is left out rather than overwriting the first
        if (used.contains(caption))
            caption.clear();
        if (!caption.isEmpty())
            used << caption;
        mapping << caption;
    }
    return mapping;
}

ReadResult readEntries(const Table& table, const QStringList& mapping)
{
    // A parse error passes through unchanged.
    if (!table.error.isEmpty())
        return ReadResult{{}, table.error};
    QList<const Setter*> columns;
    bool any = false;
    for (int i = 0; i < table.heading.size(); ++i) {
        // A mapping shorter than the heading gives an empty caption, and so no setter, for the
        // columns past its end.
        const auto it = setters().find(mapping.value(i));
        columns << (it == setters().end() ? nullptr : &it.value());
        any = any || columns.last();
    }
    // A table in which no column maps to a field is treated as having no heading row.
    if (!any)
        return ReadResult{{}, kNoHeading};
    // twelve digits under a heading that names them a UPC are one; elsewhere they are an EAN
    // without its check digit, as this program exports it
    static const Setter upc = [](ImportedEntry& e, const QString& v) {
        e.entry.ean = EanText::ean13(v, EanText::Twelve::Upc);
    };
    // For example, the heading "UPC Code" has the key "upccode" and so switches that column to the
    // UPC reading of twelve digits.
    for (int i = 0; i < columns.size(); ++i)
        if (mapping.value(i) == QLatin1String("EAN") &&
            key(table.heading.value(i)).startsWith(QLatin1String("upc")))
            columns[i] = &upc;
    ReadResult result;
    result.entries.reserve(table.rows.size());
    for (const QStringList& row : table.rows) {
        ImportedEntry imported;
        // A short row leaves its missing fields unset; cells beyond the heading's columns are
        // ignored.
        for (int i = 0; i < columns.size() && i < row.size(); ++i)
            if (columns[i])
                (*columns[i])(imported, row[i].trimmed());
        // a date or a remark without anyone it was lent to is no loan
        if (imported.loan && imported.loan->borrower.isEmpty())
            imported.loan.reset();
        // a text too long for the date column would be cut into a wrong date ("Ostern 202");
        // it goes whole in front of the loan remark instead, whichever column came first
        if (imported.loan && imported.loan->dateText.size() > kLoanDateLength) {
            // For example, dateText "bis Sommerende" (14 characters) with the note "Hülle fehlt"
            // becomes the note "bis Sommerende; Hülle fehlt" with no date text.
            ImportedLoan& loan = *imported.loan;
            loan.note = loan.note.isEmpty() ? loan.dateText
                                            : loan.dateText + QStringLiteral("; ") + loan.note;
            loan.dateText.clear();
        }
        result.entries << imported;
    }
    return result;
}

} // namespace korvel::importing::CsvReader
