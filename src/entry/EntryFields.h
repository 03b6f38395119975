#pragma once

#include "entry/MovieEntry.h"

#include <QStringList>

#include <span>

namespace korvel::entry {

// The fields of the entry form as data: for each its control, name, caption, the member of
// MovieEntry it shows, its limit, its state after clearing and its input rules. The form
// builds, clears, reads, writes and tracks its fields from this table alone.
namespace EntryFields {

// In the order the form builds them (which is also the tab order).
enum class Field
{
    Number, // Edit6
    Title,
    Genre,
    Actors,
    Director,
    RunningTime,
    OriginalTitle,
    Ean,
    Date,
    Description,
    MediumType,
    Mastering,
    Region,
    PictureStandard,
    PictureFormat,
    Extras,
    MediaCount,
    Producer,
    Screenplay,
    Music,
    Effects,
    Costumes,
    AgeRating,
    Price,
    Rating,
    Comment,
};
inline constexpr int kCount = int(Field::Comment) + 1;

enum class Kind
{
    Line,    // QLineEdit
    List,    // editable QComboBox
    Text,    // QPlainTextEdit
    Choice,  // a group of radio buttons, one per item
    Counter, // a QLabel changed by its arrows only
};

enum class Block
{
    General,
    DvdPage,
    MoviePage,
};

// What clearing does to a field.
enum class Clearing
{
    Empty,     // no text (a list keeps its selected item)
    Item,      // selects clearItem
    NoItem,    // no item selected and no text
    Text,      // shows clearText
    Untouched, // the dialogs fill it themselves
};

// Which characters a field takes while typing.
enum class Typing
{
    Any,
    Digits,
    Price,
};

// The rule run when the focus leaves a field.
enum class Leaving
{
    None,
    RunningTime,
    Price,
    Ean,
    Region,
    Rating,
};

struct Definition
{
    Field field;
    Kind kind;
    Block block;
    const char* name;
    const char* caption; // UTF-8; the group's title for the fields shown in a group
    // The member the field reads and writes: a text, or an item index (lists and choices).
    QString MovieEntry::*text = nullptr;
    int MovieEntry::*index = nullptr;
    const QStringList& (*items)() = nullptr;
    int maxLength = 0; // 0: no limit
    Clearing clearing = Clearing::Empty;
    int clearItem = 0;
    const char* clearText = "";
    Typing typing = Typing::Any;
    Leaving leaving = Leaving::None;
    bool tracked = true; // compared with its snapshot when the focus leaves it (edit dialog)
};

// Every field, in the order of Field.
std::span<const Definition> all();
const Definition& definition(Field f);

} // namespace EntryFields
} // namespace korvel::entry
