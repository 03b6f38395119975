#pragma once

#include "print/PrintProfile.h"

#include <QList>
#include <QString>

namespace korvel::print {

// What the profile editor works on: the profile being built, and the rules for adding,
// changing, removing and moving its printed columns. The window shows it and asks the user.
class ProfileEditorState
{
  public:
    // What the width check decides for a field about to be added or changed.
    struct WidthCheck
    {
        enum Outcome
        {
            Take,   // the entered width fits (or the list was empty)
            Offer,  // too wide: offer the free width instead
            Refuse, // the other fields already take the whole page width
        };
        Outcome outcome = Take;
        int freeWidth = 100;
    };

    // A new profile: no fields, landscape, no lent mark, the default mark colour, empty name,
    // description "Kurze Beschreibung".
    ProfileEditorState();

    PrintProfile& profile() { return m_profile; }
    const PrintProfile& profile() const { return m_profile; }
    const QList<ProfileField>& fields() const { return m_profile.fields; }

    // The first row printing this caption, -1 when none.
    int rowOf(const QString& caption) const;

    // 100 minus the widths of every field except the given row (-1: of every field).
    int freeWidth(int exceptRow = -1) const;

    // The check before a field with this caption and width goes in: a caption already in the
    // list changes that row (its own width does not count), a new one is added. The first
    // field of an empty list is taken at any width.
    WidthCheck checkWidth(const QString& caption, int width) const;

    // Adds the field, or rewrites the row of its caption. Returns the row.
    int put(const ProfileField& field);
    // Removes the rows (in any order, repeated rows once).
    void removeRows(QList<int> rows);
    // Moves the rows, in their list order, before the row `before` (the list's size or more:
    // to the end). Returns the rows they stand in afterwards.
    QList<int> moveRows(QList<int> rows, int before);

    // The size label after the font dialog: "Größe 8px, fett".
    static QString fontDialogLabel(int size, ProfileFont::Style style);
    // The size label after choosing a listed caption: "Größe 8px, Fett".
    static QString fieldLabel(int size, ProfileFont::Style style);

    // A chosen file name without extension gets ".tpf".
    static QString withProfileSuffix(const QString& path);

    // What a typed edit of a limited text field leaves (cursor: where the edit left it): the
    // characters the edit inserted that the profile file's code page cannot hold are dropped, and
    // of the rest only as many as fit within limit are kept. Text that was there before is never
    // cut, even when it is longer than the limit (a profile written elsewhere may hold such a
    // name).
    struct TypedText
    {
        QString text;
        int cursor = 0; // just after the kept insertion
    };
    static TypedText typed(const QString& before, const QString& after, int cursor, int limit);

  private:
    PrintProfile m_profile;
};

} // namespace korvel::print
