#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace korvel::importing {

// Values as other catalog programs and spreadsheets write them, turned into what the entry
// form holds after its own rules ran. Each takes one trimmed cell.
namespace ImportValues {

// "12,99 €", "EUR 12,99", "$12.99", "1.299,00": two decimals with "." as the save reads
// them; empty for an empty cell and for anything that is no price.
QString price(const QString& text);

// "FSK 12", "ab 16", "freigegeben ab 16 Jahren", "ohne Altersbeschränkung": the age rating
// list's own text. The field takes free text, so an unknown rating stays as written.
QString ageRating(const QString& text);

// The rating index 0..10: a number on a 0-10 scale, a fraction ("8/10", "4/5", "3 von 5"),
// stars ("★★★★", "****", "★★★☆☆", out of five unless empty stars say otherwise) scaled onto
// 0..10 with halves rounded up, or a text of the rating list. 0 for anything else.
int rating(const QString& text);

// "120", "120 min", "2:00", "2h 00m": the whole minutes, as the field holds them; empty when
// the cell is no running time or does not fit the field's four digits.
QString runningTime(const QString& text);

// "1999", "1999-05-01", "01.05.1999": the year, as the field holds a production year. A text
// of digits that fits the field stays as it is; anything else is emptied.
QString year(const QString& text);

// "Region 2", "RC2", "2", "Region 2/4": the first region digit 0-6, as the region list's
// text; nothing when the cell names none.
std::optional<QString> regionCode(const QString& text);

// "2", "2 Datenträger", "3 Discs": the whole number the cell starts with; -1 without one.
int leadingCount(const QString& text);

// A loan date as "7.3.2024", "07.03.24", "2024-03-07" or "07/03/2024" (day first); an invalid
// date for anything else. Two-digit years up to 79 are read as 20xx, the others as 19xx.
QDate loanDate(const QString& text);

// Bytes no table and no collection holds: a NUL among the first kilobyte, as in pictures,
// archives other than zip and most program files.
bool looksBinary(const QByteArray& head);

// A file whose first bytes are a zip's or, after a byte order mark and blanks, an XML
// element's is a Tellico collection; anything else is read as CSV.
bool looksLikeTellico(const QByteArray& head);

} // namespace ImportValues
} // namespace korvel::importing
