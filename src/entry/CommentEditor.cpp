/*
 * A modal task dialog edits a comment in a plain-text area, with hover links that save, discard,
 * close and insert HTML tag templates. m_snapshot holds the text as it was at the first showing
 * and after each save: discard restores it, and closeAsked compares against it to decide whether
 * to ask. Tag insertion goes through CommentTags::insert and then selects the placeholder again.
 * Saving and closing both end with accept, and the text stays in the memo for the caller to read.
 */
#include "entry/CommentEditor.h"

#include "ui/MessageBoxes.h"
#include "ui/TaskPanel.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace korvel::entry {

CommentEditor::CommentEditor(ui::MessageBoxes& boxes, QWidget* parent)
    : ui::TaskDialog(boxes, parent,
                     {.objectName = QStringLiteral("TForm21"),
                      .caption = QStringLiteral("Kommentar hinzufügen"),
                      .size = {560, 200},
                      .panelWidth = 160,
                      .margins = {0, 0, 6, 6}})
{
    setModal(true);
    ui::TaskSection* changes = addSection(QStringLiteral("Änderungen"));
    addLink(changes, QStringLiteral("XPHoverLabel1"), QStringLiteral("Speichern"),
            [this] { save(); });
    addLink(changes, QStringLiteral("XPHoverLabel2"), QStringLiteral("Verwerfen"),
            [this] { discard(); });
    addLink(addSection(QStringLiteral("Fenster")), QStringLiteral("XPHoverLabel3"),
            QStringLiteral("Schließen"), [this] { closeAsked(); });

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("kommentarmemo"));
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    workRow()->addWidget(m_memo, 1);

    auto* tags = new QFrame(this);
    tags->setFrameShape(QFrame::Box);
    auto* tagLayout = new QVBoxLayout(tags);
    tagLayout->addWidget(new QLabel(QStringLiteral("<b>HTML-Tags unterstützt</b>"), tags));
    // Each row pairs a link's object name with its rich-text caption and the tag it inserts.
    const struct
    {
        const char* name;
        const char* text;
        CommentTags::Tag tag;
    } links[] = {
        {"Label3", "<b>Fett</b>", CommentTags::Tag::Bold},
        {"Label4", "<u>Unterstrichen</u>", CommentTags::Tag::Underline},
        {"Label5", "<i>Kursiv</i>", CommentTags::Tag::Italic},
        {"Label6", "<a style=\"color:blue\"><u>Hyperlink</u></a>", CommentTags::Tag::Hyperlink},
        {"Label7", "Bild", CommentTags::Tag::Image},
        {"Label2", "Zeilenumbruch", CommentTags::Tag::LineBreak}};
    for (const auto& l : links) {
        auto* link =
            new ui::HoverLink(QString::fromLatin1(l.name), QString::fromLatin1(l.text), tags);
        link->setAlignment(Qt::AlignCenter);
        // Copied so that each lambda captures its own tag by value.
        const CommentTags::Tag tag = l.tag;
        connect(link, &ui::HoverLink::clicked, this,
                [this, tag] { command([this, tag] { insertTag(tag); }); });
        tagLayout->addWidget(link);
    }
    tagLayout->addStretch(1);
    workRow()->addWidget(tags);
}

QString CommentEditor::text() const
{
    return m_memo->toPlainText();
}
void CommentEditor::setText(const QString& text)
{
    m_memo->setPlainText(text);
}

void CommentEditor::firstShow()
{
    // Text set before the first showing becomes the baseline that discard restores and closeAsked
    // compares against.
    m_snapshot = text();
}

void CommentEditor::insertTag(CommentTags::Tag tag)
{
    const CommentTags::Result r =
        CommentTags::insert(text(), m_memo->textCursor().selectionStart(), tag);
    // The whole text is replaced, and setPlainText moves the cursor and clears the undo history,
    // so the placeholder selection is rebuilt from the returned offsets.
    m_memo->setPlainText(r.text);
    QTextCursor c = m_memo->textCursor();
    c.setPosition(r.selectionStart);
    // KeepAnchor spans the placeholder: Bold at caret 5 selects 8..16, which is "IHR TEXT".
    c.setPosition(r.selectionStart + r.selectionLength, QTextCursor::KeepAnchor);
    m_memo->setTextCursor(c);
    m_memo->setFocus();
}

void CommentEditor::save()
{
    // The baseline moves to the saved text, so a later discard or close compares against that
    // text.
    m_snapshot = text();
    accept();
}

void CommentEditor::discard()
{
    // Only restores the text; the dialog stays open.
    setText(m_snapshot);
}

void CommentEditor::closeAsked()
{
    // Unchanged text closes without asking.
    if (text() == m_snapshot) {
        accept();
        return;
    }
    switch (boxes().show(this, ui::MessageBoxes::Kind::Confirmation,
                         QStringLiteral("Möchten Sie die Änderungen speichern ?"),
                         ui::MessageBoxes::Yes | ui::MessageBoxes::No | ui::MessageBoxes::Cancel)) {
    // Yes closes and keeps the edited text in the memo.
    case ui::MessageBoxes::Yes:
        accept();
        break;
    case ui::MessageBoxes::No:
        // No restores the baseline before accepting, so the caller reads the text as it was.
        setText(m_snapshot);
        accept();
        break;
    // Cancel, or dismissing the box, keeps the dialog open with the edits.
    default:
        break;
    }
}

} // namespace korvel::entry
