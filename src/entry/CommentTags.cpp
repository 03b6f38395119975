/*
 * Builds a new comment text with a tag template spliced in at the caret, and returns which part of
 * the template to select.
 */
#include "entry/CommentTags.h"

namespace korvel::entry::CommentTags {

Result insert(const QString& text, int caret, Tag tag)
{
    struct Shape
    {
        const char* tag;
        int selectFrom;
        int selectLength;
    };
    Shape s{};
    switch (tag) {
    case Tag::Bold:
        s = {"<b>IHR TEXT</b>", 3, 8};
        break;
    case Tag::Underline:
        s = {"<u>IHR TEXT</u>", 3, 8};
        break;
    case Tag::Italic:
        s = {"<i>IHR TEXT</i>", 3, 8};
        break;
    case Tag::Hyperlink:
        s = {"<a href=\"IHR LINK\">IHR TEXT</a>", 9, 8};
        break;
    case Tag::Image:
        s = {"<img src=\"DATEI\">", 10, 5};
        break;
    case Tag::LineBreak:
        s = {"<br>", 4, 0};
        break;
    }
    // A caret of -3 becomes 0; a caret of 100 in a 10-character text becomes 10.
    const int p = std::clamp(caret, 0, int(text.size()));
    Result r;
    r.text = text.left(p) + QString::fromLatin1(s.tag) + text.mid(p);
    // Hyperlink at caret 2 selects from 11 for 8 characters, which is "IHR LINK". LineBreak puts
    // an empty selection after "<br>".
    r.selectionStart = p + s.selectFrom;
    r.selectionLength = s.selectLength;
    return r;
}

} // namespace korvel::entry::CommentTags
