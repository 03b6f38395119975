/*
 * Keeps the print profile being edited and the rules for its columns: width checks against a page
 * of 100 percent, adding or rewriting a field by caption, removing and reordering rows, and the
 * texts the editor shows. Fields are matched by caption, so put, rowOf and checkWidth all treat
 * the first row with a caption as that caption's row. The static helpers hold no state: they build
 * size labels, complete file names and filter typed text.
 */
#include "print/ProfileEditorState.h"

#include "common/Cp1252.h"

#include <QFileInfo>

#include <algorithm>

namespace korvel::print {

ProfileEditorState::ProfileEditorState()
{
    m_profile.orientation = 1;
    m_profile.colourMode = 1;
    m_profile.markLent = false;
    m_profile.markColour = PrintProfile::defaultMarkColour;
    m_profile.description = QStringLiteral("Kurze Beschreibung");
}

int ProfileEditorState::rowOf(const QString& caption) const
{
    for (int i = 0; i < m_profile.fields.size(); ++i)
        if (m_profile.fields[i].caption == caption)
            return i;
    return -1;
}

int ProfileEditorState::freeWidth(int exceptRow) const
{
    int used = 0;
    // Skipping exceptRow lets a row being changed ignore its own old width; with fields 30, 40 and
    // 20, freeWidth() is 10 and freeWidth(1) is 50.
    for (int i = 0; i < m_profile.fields.size(); ++i)
        if (i != exceptRow)
            used += m_profile.fields[i].widthPercent();
    return 100 - used;
}

ProfileEditorState::WidthCheck ProfileEditorState::checkWidth(const QString& caption,
                                                              int width) const
{
    const int row = rowOf(caption);
    // Only a caption that is new to an empty list gets here, and it is taken whatever its width.
    if (row < 0 && m_profile.fields.isEmpty())
        return {WidthCheck::Take, 100};
    const int free = freeWidth(row);
    // A hand-edited file may already take more than the page: nothing more fits then either.
    if (free <= 0)
        return {WidthCheck::Refuse, 0};
    // With fields 30 and 40, a new caption asking for 50 gets Offer with 30, while changing the 40
    // row to 60 is taken because 70 is free.
    if (width > free)
        return {WidthCheck::Offer, free};
    return {WidthCheck::Take, free};
}

int ProfileEditorState::put(const ProfileField& field)
{
    const int row = rowOf(field.caption);
    if (row >= 0) {
        m_profile.fields[row] = field;
        return row;
    }
    m_profile.fields << field;
    return int(m_profile.fields.size()) - 1;
}

// Sorting and dropping repeats, then removing from the highest row down, keeps each lower index
// valid while rows are removed; indices out of range are skipped.
void ProfileEditorState::removeRows(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        if (*it >= 0 && *it < m_profile.fields.size())
            m_profile.fields.removeAt(*it);
}

QList<int> ProfileEditorState::moveRows(QList<int> rows, int before)
{
    QList<ProfileField>& fields = m_profile.fields;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([&fields](int r) { return r < 0 || r >= fields.size(); });
    if (rows.isEmpty())
        return {};
    // A moved row may itself be the target; insertAt then counts only the unmoved rows in front of
    // it.
    before = std::clamp(before, 0, int(fields.size()));
    QList<ProfileField> moved;
    QList<ProfileField> rest;
    int insertAt = 0;
    // Example: rows A B C D E, rows {3, 1}, before 2. This gives rest A C E with insertAt 1, so B
    // and D go in at 1 and 2, giving A B D C E, and placed is {1, 2}.
    for (int i = 0; i < fields.size(); ++i) {
        if (i == before)
            insertAt = int(rest.size());
        if (rows.contains(i))
            moved << fields[i];
        else
            rest << fields[i];
    }
    // The loop never reaches i == size, so moving to the end is set here.
    if (before == fields.size())
        insertAt = int(rest.size());
    QList<int> placed;
    for (int i = 0; i < moved.size(); ++i) {
        rest.insert(insertAt + i, moved[i]);
        placed << insertAt + i;
    }
    fields = rest;
    return placed;
}

namespace {

QString sizeText(int size)
{
    // The trailing comma is followed by the style word, which each caller starts with a space.
    return QStringLiteral("Größe ") + QString::number(size) + QStringLiteral("px,");
}

} // namespace

QString ProfileEditorState::fontDialogLabel(int size, ProfileFont::Style style)
{
    switch (style) {
    case ProfileFont::Bold:
        return sizeText(size) + QStringLiteral(" fett");
    case ProfileFont::Italic:
        return sizeText(size) + QStringLiteral(" kursiv");
    case ProfileFont::BoldItalic:
        return sizeText(size) + QStringLiteral(" fett/kursiv");
    case ProfileFont::Standard:
        break;
    }
    return sizeText(size) + QStringLiteral(" Standard");
}

QString ProfileEditorState::fieldLabel(int size, ProfileFont::Style style)
{
    switch (style) {
    case ProfileFont::Bold:
        return sizeText(size) + QStringLiteral(" Fett");
    case ProfileFont::Italic:
        return sizeText(size) + QStringLiteral(" Kursiv");
    case ProfileFont::BoldItalic:
        return sizeText(size) + QStringLiteral(" Fett/Kursiv");
    case ProfileFont::Standard:
        break;
    }
    return sizeText(size) + QStringLiteral(" Standard");
}

QString ProfileEditorState::withProfileSuffix(const QString& path)
{
    // An empty path is returned unchanged, as is a name that already has any extension:
    // "liste.txt" stays, "liste" becomes "liste.tpf".
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QStringLiteral(".tpf");
}

ProfileEditorState::TypedText ProfileEditorState::typed(const QString& before, const QString& after,
                                                        int cursor, int limit)
{
    // The edit replaced before[prefix, before.size() - suffix) by after[prefix, after.size() -
    // suffix); the cursor stands after what it inserted, which settles where a repeated
    // character went.
    const qsizetype shorter = std::min(before.size(), after.size());
    // The common suffix may not reach left of the cursor. Example: before "aa", after "aaa",
    // cursor 2: suffix 1 and prefix 1, so the inserted "a" is the one before the cursor.
    const qsizetype suffixRoom =
        std::min<qsizetype>(shorter, std::max<qsizetype>(0, after.size() - cursor));
    qsizetype suffix = 0;
    while (suffix < suffixRoom &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    qsizetype prefix = 0;
    while (prefix < shorter - suffix && before[prefix] == after[prefix])
        ++prefix;
    const QString inserted = after.mid(prefix, after.size() - prefix - suffix);
    QString kept;
    for (const QChar c : inserted)
        if (Cp1252::canEncode(c))
            kept += c;
    const qsizetype rest = after.size() - inserted.size();
    // rest is the length of the text that was already there; when it already exceeds limit, limit
    // - rest is negative and nothing inserted is kept, but nothing old is cut.
    kept.truncate(std::max<qsizetype>(0, std::min<qsizetype>(kept.size(), limit - rest)));
    TypedText out;
    out.text = after.left(prefix) + kept + after.right(suffix);
    out.cursor = int(prefix + kept.size());
    return out;
}

} // namespace korvel::print
