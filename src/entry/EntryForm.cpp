/*
 * Builds the movie entry form from the field table and keeps its fields in step with a MovieEntry.
 * Each widget is created by its kind and placed in the general block, on one of two stacked pages,
 * or in the track and cover boxes. Reading, writing and clearing walk the same table through its
 * member pointers. The form is the event filter of its own fields: it drops characters a typing
 * rule refuses, runs a field's leaving rule when the focus moves on inside the dialog, and, once
 * change tracking is on, compares each tracked field with the snapshot taken when it was entered.
 * A leaving rule put off by a window switch waits in m_owedLeaving until the field is really left
 * or applyOwedLeavingRule runs; clearFields and setEntry drop it.
 */
#include "entry/EntryForm.h"

#include "entry/DomainLists.h"
#include "entry/EntryFields.h"
#include "entry/EntryRules.h"
#include "entry/TrackBox.h"
#include "ui/MessageBoxes.h"
#include "ui/PathLabel.h"
#include "ui/TaskPanel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

namespace korvel::entry {

namespace {
using Field = EntryFields::Field;
using FieldDefinition = EntryFields::Definition;
using EntryFields::Block;
using EntryFields::Clearing;
using EntryFields::definition;
using EntryFields::Kind;
using EntryFields::Leaving;
using EntryFields::Typing;

// Refuses an edit that would bring in a character the field's typing filter discards. The
// key filter sees typed characters only; text also arrives by an input method's commit or
// by pasting the selection with the middle button. Texts the program sets pass unchecked.
class TypingValidator : public QValidator
{
  public:
    // Installed only on line edits whose typing is not Any, so every typing other than Digits is
    // checked with the price filter.
    TypingValidator(Typing typing, QObject* parent) : QValidator(parent), m_typing(typing) {}

    // Checks every character of the whole proposed text, not only the new ones. An empty text
    // passes because all_of over an empty range is true, so a field can always be emptied. Invalid
    // rather than Intermediate makes the widget reject the edit outright.
    State validate(QString& input, int&) const override
    {
        const auto passes =
            m_typing == Typing::Digits ? EntryRules::digitFilter : EntryRules::priceFilter;
        return std::all_of(input.cbegin(), input.cend(), passes) ? Acceptable : Invalid;
    }

  private:
    Typing m_typing;
};

// Reads red from the lowest byte, green from the next and blue from the third, and ignores the top
// byte. Example: 0x00FF8040 gives red 0x40 (64), green 0x80 (128), blue 0xFF (255).
QColor fromColourRef(int ref)
{
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

// The order of the three combo boxes fixes the indices that audioLanguage, audioFormat and
// channels pass to TrackBox::combo, and the column order that setAudioTracks writes and entry()
// reads back.
TrackBox::Setup audioSetup(EntryForm::Variant variant)
{
    return {"Audio / Sprachen",
            {{"ComboBox4", "Sprache:", DomainLists::languages, 25, 116},
             {"ComboBox5", "Format:", DomainLists::audioFormats, 25, 100},
             {"kanaele", "Kanäle:", DomainLists::channels, 12, 36}},
            "sprachen",
            "Vorhandene Tonspuren:",
            "XPHoverLabel4",
            "Sprache hinzufügen",
            "XPHoverLabel6",
            "Sprache entfernen",
            // the edit dialog's links 10 and 11 step through the entries
            variant == EntryForm::Variant::Add ? "XPHoverLabel10" : "XPHoverLabel12"};
}

// Two combo boxes: language at index 0 and attribute at index 1, matching subtitleLanguage,
// subtitleAttribute and the two columns used by setSubtitleTracks and entry().
TrackBox::Setup subtitleSetup(EntryForm::Variant variant)
{
    return {"Untertitel",
            {{"ComboBox6", "Sprache:", DomainLists::languages, 25, 110},
             {"ComboBox7", "Attribute:", DomainLists::subtitleAttributes, 25, 120, 180, 16}},
            "untertitel",
            "Vorhandene Untertitel:",
            "XPHoverLabel5",
            "Untertitel hinzufügen",
            "XPHoverLabel7",
            "Untertitel entfernen",
            variant == EntryForm::Variant::Add ? "XPHoverLabel11" : "XPHoverLabel13"};
}
} // namespace

// The general block sits top left, the additional block beside it, the audio and subtitle boxes in
// the second row, and the cover box spans both rows in column 2. The build methods fill m_fields,
// so each one must run before the loop below looks widgets up with field().
EntryForm::EntryForm(Variant variant, QWidget* parent) : QWidget(parent), m_variant(variant)
{
    setObjectName(QStringLiteral("EntryForm"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(buildGeneral(), 0, 0);
    grid->addWidget(buildAdditional(), 0, 1);
    m_audio = new TrackBox(audioSetup(variant), this);
    grid->addWidget(m_audio, 1, 0);
    m_subtitles = new TrackBox(subtitleSetup(variant), this);
    grid->addWidget(m_subtitles, 1, 1);
    grid->addWidget(buildCover(), 0, 2, 2, 1);
    // Only fields with a typing filter or a leaving rule get the filter here; tracked fields get
    // it from setChangeTracking.
    for (const FieldDefinition& s : EntryFields::all()) {
        if (s.typing == Typing::Any && s.leaving == Leaving::None)
            continue;
        QWidget* w = field(s.field);
        w->installEventFilter(this);
        if (s.typing != Typing::Any) {
            // only typed characters: no pasting by menu or dropping
            w->setContextMenuPolicy(Qt::NoContextMenu);
            w->setAcceptDrops(false);
            // Combo boxes and text fields get no validator; for them the key filter, the missing
            // context menu and the refused drops do the work.
            if (auto* e = qobject_cast<QLineEdit*>(w))
                e->setValidator(new TypingValidator(s.typing, e));
        }
    }
    // The fields stand close together, as on the original form, so the dialogs need less room.
    // (The layouts of the form's boxes only, not those inside the text fields' scroll bars.)
    for (QLayout* l : findChildren<QLayout*>()) {
        const QWidget* owner = l->parentWidget();
        // The form's own grid is skipped because its margins were set to zero above; only layouts
        // of group boxes and of the stacked pages are tightened.
        if (l == layout() ||
            !(qobject_cast<const QGroupBox*>(owner) || owner->parentWidget() == m_pages))
            continue;
        l->setSpacing(3);
        l->setContentsMargins(5, 3, 5, 3);
    }
    // The first page is shown before clearing so the DVD tab starts checked and painted;
    // clearFields then puts every field into its cleared state, so a new form looks exactly like a
    // cleared one.
    showPage(0);
    clearFields();
}

QLineEdit* EntryForm::lineEdit(Field f) const
{
    // The cast is unchecked: callers must pass a field whose kind is Line. The same holds for the
    // combo box, text and label accessors below.
    return static_cast<QLineEdit*>(field(f));
}

QComboBox* EntryForm::comboBox(Field f) const
{
    return static_cast<QComboBox*>(field(f));
}

QPlainTextEdit* EntryForm::plainText(Field f) const
{
    return static_cast<QPlainTextEdit*>(field(f));
}

QButtonGroup* EntryForm::choice(Field f) const
{
    // buildField stores a group only for Choice fields; callers such as clearFields and
    // setChangeTracking test the result before using it.
    return m_choices.at(std::size_t(f));
}

QLabel* EntryForm::mediaCount() const
{
    return static_cast<QLabel*>(field(Field::MediaCount));
}

// Creates one field's widget from its definition, names it with the table's name and records it
// under the field's index so field() can find it. The caller places it in a layout.
void EntryForm::buildField(Field f)
{
    const FieldDefinition& s = definition(f);
    const QString name = QString::fromLatin1(s.name);
    QWidget* w = nullptr;
    switch (s.kind) {
    case Kind::Line: {
        auto* e = new QLineEdit(this);
        if (s.maxLength > 0)
            e->setMaxLength(s.maxLength);
        w = e;
        break;
    }
    case Kind::List:
        // A list without an items function starts empty; its limit goes to makeEntryComboBox
        // together with the items.
        w = makeEntryComboBox(this, name, s.items ? s.items() : QStringList(), s.maxLength);
        break;
    case Kind::Text: {
        auto* t = new QPlainTextEdit(this);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        w = t;
        break;
    }
    case Kind::Choice: {
        auto* box = new QGroupBox(QString::fromUtf8(s.caption), this);
        auto* l = new QHBoxLayout(box);
        auto* group = new QButtonGroup(box);
        // A Choice definition must provide items. Each button's id is its item index, so checkedId
        // and button(index) map straight onto the entry's index member.
        const QStringList& items = s.items();
        for (int i = 0; i < items.size(); ++i) {
            auto* rb = new QRadioButton(items[i], box);
            group->addButton(rb, i);
            l->addWidget(rb);
        }
        // The group box, not the button group, is recorded as the field; the radio buttons are its
        // children, which trackedFieldOf uses to map a button back to its field.
        m_choices[std::size_t(f)] = group;
        w = box;
        break;
    }
    case Kind::Counter:
        w = new QLabel(this);
        break;
    }
    w->setObjectName(name);
    m_fields[std::size_t(f)] = w;
}

// Lays out the General fields in table order, one row each: caption in column 0, widget in column
// 1. The description spans both columns instead.
QWidget* EntryForm::buildGeneral()
{
    auto* box = new QGroupBox(QStringLiteral("Allgemeines"), this);
    auto* g = new QGridLayout(box);
    int r = 0;
    for (const FieldDefinition& s : EntryFields::all()) {
        if (s.block != Block::General)
            continue;
        buildField(s.field);
        if (s.kind == Kind::Text) {
            // the description spans the block; only the edit dialog captions it
            if (m_variant == Variant::Edit)
                g->addWidget(new QLabel(QString::fromUtf8(s.caption), box), r++, 0, 1, 2);
            g->addWidget(field(s.field), r++, 0, 1, 2);
            continue;
        }
        g->addWidget(new QLabel(QString::fromUtf8(s.caption), box), r, 0);
        g->addWidget(field(s.field), r++, 1);
    }
    return box;
}

// Builds two tool buttons acting as tabs over a stacked widget: page 0 holds the medium, page 1
// the people and the collector's data. The fields of both pages are built here, before the lines
// that tune them through accessors such as mediumType().
QWidget* EntryForm::buildAdditional()
{
    auto* box = new QGroupBox(QStringLiteral("Zusatzinformationen"), this);
    auto* v = new QVBoxLayout(box);
    auto* tabs = new QHBoxLayout;
    m_tabDvd = new QToolButton(box);
    m_tabDvd->setText(QStringLiteral("DVD"));
    m_tabDvd->setObjectName(QStringLiteral("Label23"));
    m_tabMovie = new QToolButton(box);
    m_tabMovie->setText(m_variant == Variant::Add ? QStringLiteral("Movie")
                                                  : QStringLiteral("Erweitert"));
    m_tabMovie->setObjectName(QStringLiteral("Label24"));
    // Exclusive: the arrow keys move between the two tabs and switch the page, as on a tab bar.
    m_tabs = new QButtonGroup(box);
    m_tabs->setExclusive(true);
    int page = 0;
    for (QToolButton* tab : {m_tabDvd, m_tabMovie}) {
        tab->setCheckable(true);
        tab->setAutoRaise(true);
        tab->setAutoFillBackground(true);
        tab->setCursor(Qt::PointingHandCursor);
        tab->setMinimumWidth(70);
        // reached by Tab, but a mouse click leaves the focus (and its leaving rule) alone
        tab->setFocusPolicy(Qt::TabFocus);
        m_tabs->addButton(tab, page++);
        tabs->addWidget(tab);
    }
    // showPage checks the tabs with setChecked, which does not emit clicked, so switching pages
    // from code never emits tabClicked; only a user's click does.
    connect(m_tabs, &QButtonGroup::idClicked, this, [this](int clicked) {
        showPage(clicked);
        emit tabClicked(clicked);
    });
    tabs->addStretch(1);
    v->addLayout(tabs);
    m_pages = new QStackedWidget(box);
    v->addWidget(m_pages, 1);

    for (const FieldDefinition& s : EntryFields::all())
        if (s.block == Block::DvdPage)
            buildField(s.field);
    mediumType()->setMaxVisibleItems(12);
    // the medium and its mastering are read at a glance: their whole texts stay visible
    for (QComboBox* c : {mediumType(), mastering()})
        c->setMinimumContentsLength(12);
    // The extras text uses a 9-pixel font; the add dialog does not wrap it, the edit dialog wraps
    // it at the widget's width.
    QFont small = extras()->font();
    small.setPixelSize(9);
    extras()->setFont(small);
    extras()->setLineWrapMode(m_variant == Variant::Add ? QPlainTextEdit::NoWrap
                                                        : QPlainTextEdit::WidgetWidth);
    // The media count is shown large (24 pixels) and is changed only through the two arrow buttons
    // wired below.
    QFont big = mediaCount()->font();
    big.setPixelSize(24);
    mediaCount()->setFont(big);
    m_mediaUp = new QToolButton(this);
    m_mediaUp->setText(QStringLiteral("▲"));
    m_mediaDown = new QToolButton(this);
    m_mediaDown->setText(QStringLiteral("▼"));
    // the add dialog names its arrows Image1/Image2, the edit dialog Image2/Image3
    m_mediaUp->setObjectName(m_variant == Variant::Add ? QStringLiteral("Image1")
                                                       : QStringLiteral("Image2"));
    m_mediaDown->setObjectName(m_variant == Variant::Add ? QStringLiteral("Image2")
                                                         : QStringLiteral("Image3"));
    for (QToolButton* arrow : {m_mediaUp, m_mediaDown}) {
        arrow->setAutoRaise(true);
        arrow->setCursor(Qt::PointingHandCursor);
    }
    connect(m_mediaUp, &QToolButton::clicked, this, &EntryForm::mediaCountUp);
    connect(m_mediaDown, &QToolButton::clicked, this, &EntryForm::mediaCountDown);

    // Page 1: the medium.
    auto* dvd = new QWidget(m_pages);
    auto* g = new QGridLayout(dvd);
    int r = 0;
    // Rows 0 to 2 hold the medium, mastering and region with captions; the two picture choices
    // span columns 0 and 1 in rows 3 and 4 and carry their captions as group titles.
    for (Field f : {Field::MediumType, Field::Mastering, Field::Region}) {
        g->addWidget(new QLabel(QString::fromUtf8(definition(f).caption), dvd), r, 0);
        g->addWidget(field(f), r++, 1);
    }
    g->addWidget(field(Field::PictureStandard), 3, 0, 1, 2);
    g->addWidget(field(Field::PictureFormat), 4, 0, 1, 2);
    auto* extrasBox = new QGroupBox(QString::fromUtf8(definition(Field::Extras).caption), dvd);
    auto* el = new QVBoxLayout(extrasBox);
    el->addWidget(extras());
    // The extras box fills column 2 over rows 0 to 3, and the media count box sits below it in row
    // 4.
    g->addWidget(extrasBox, 0, 2, 4, 1);
    auto* media = new QGroupBox(QString::fromUtf8(definition(Field::MediaCount).caption), dvd);
    auto* ml = new QHBoxLayout(media);
    auto* arrows = new QVBoxLayout;
    arrows->addWidget(m_mediaUp);
    arrows->addWidget(m_mediaDown);
    ml->addWidget(mediaCount());
    ml->addLayout(arrows);
    ml->addWidget(new QLabel(QStringLiteral("Datenträger"), media));
    g->addWidget(media, 4, 2);
    m_pages->addWidget(dvd);

    // Page 2: the people and the collector's data.
    auto* movie = new QWidget(m_pages);
    auto* mg = new QGridLayout(movie);
    for (const FieldDefinition& s : EntryFields::all())
        if (s.block == Block::MoviePage)
            buildField(s.field);
    // The table's MoviePage fields are built first so that ageRating() and rating() find their
    // widgets here.
    ageRating()->view()->setMinimumWidth(40);
    rating()->setMaxVisibleItems(11);
    m_commentButton = new QToolButton(movie);
    m_commentButton->setObjectName(QStringLiteral("kommentarBtn1"));
    m_commentButton->setText(QStringLiteral("…"));
    r = 0;
    // Rows follow table order. The comment field shares its row with the "…" button and stretches
    // while the button keeps its own width.
    for (const FieldDefinition& s : EntryFields::all()) {
        if (s.block != Block::MoviePage)
            continue;
        mg->addWidget(new QLabel(QString::fromUtf8(s.caption), movie), r, 0);
        if (s.field == Field::Comment) {
            auto* commentRow = new QHBoxLayout;
            commentRow->addWidget(comment(), 1);
            commentRow->addWidget(m_commentButton);
            mg->addLayout(commentRow, r++, 1);
        } else {
            mg->addWidget(field(s.field), r++, 1);
        }
    }
    m_pages->addWidget(movie);
    return box;
}

// The cover box shows the path or a placeholder text, plus a remove mark that setCoverPath shows
// only when a path is set.
QWidget* EntryForm::buildCover()
{
    auto* outer = new QGroupBox(QStringLiteral("DVD - Cover"), this);
    auto* v = new QVBoxLayout(outer);
    auto* box = new QGroupBox(QStringLiteral("DVD Cover hinzufügen"), outer);
    auto* h = new QHBoxLayout(box);
    // a long cover path breaks into lines instead of widening the dialog
    m_cover = new ui::PathLabel(ui::PathLabel::Fit::Wrap, box);
    m_cover->setObjectName(QStringLiteral("cover"));
    m_cover->setCursor(Qt::PointingHandCursor);
    m_cover->setMinimumWidth(120);
    m_removeCover = new QLabel(QStringLiteral("✕"), box);
    m_removeCover->setObjectName(QStringLiteral("coverentfernen"));
    m_removeCover->setCursor(Qt::PointingHandCursor);
    // its place is kept while it is hidden: a cover coming or going never widens the dialog
    QSizePolicy keepPlace = m_removeCover->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_removeCover->setSizePolicy(keepPlace);
    h->addWidget(m_cover, 1);
    h->addWidget(m_removeCover, 0, Qt::AlignTop);
    v->addWidget(box);
    v->addStretch(1);
    return outer;
}

QComboBox* EntryForm::audioLanguage() const
{
    // The indices follow the order of the combo boxes in audioSetup and subtitleSetup.
    return m_audio->combo(0);
}
QComboBox* EntryForm::audioFormat() const
{
    return m_audio->combo(1);
}
QComboBox* EntryForm::channels() const
{
    return m_audio->combo(2);
}
QTreeWidget* EntryForm::audioList() const
{
    return m_audio->list();
}
QComboBox* EntryForm::subtitleLanguage() const
{
    return m_subtitles->combo(0);
}
QComboBox* EntryForm::subtitleAttribute() const
{
    return m_subtitles->combo(1);
}
QTreeWidget* EntryForm::subtitleList() const
{
    return m_subtitles->list();
}

// checkedId gives -1 while no button is checked.
int EntryForm::pictureStandard() const
{
    return choice(Field::PictureStandard)->checkedId();
}
// An index without a button is ignored and the current choice stays.
void EntryForm::setPictureStandard(int index)
{
    if (auto* b = choice(Field::PictureStandard)->button(index))
        b->setChecked(true);
}
int EntryForm::pictureFormat() const
{
    return choice(Field::PictureFormat)->checkedId();
}
void EntryForm::setPictureFormat(int index)
{
    if (auto* b = choice(Field::PictureFormat)->button(index))
        b->setChecked(true);
}

// Both palette roles are set: the Window role is used because the tab fills its background, the
// Button role colours the raised button.
void EntryForm::paintTab(QToolButton* tab, bool active)
{
    const QColor colour = fromColourRef(active ? kActiveTabColour : kInactiveTabColour);
    QPalette p = tab->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Button, colour);
    tab->setPalette(p);
}

// Keeps the visible page, the checked tab and the tab colours in step; called with 0 for the DVD
// page and 1 for the movie page.
void EntryForm::showPage(int page)
{
    m_pages->setCurrentIndex(page);
    m_tabDvd->setChecked(page == 0);
    m_tabMovie->setChecked(page == 1);
    paintTab(m_tabDvd, page == 0);
    paintTab(m_tabMovie, page == 1);
}

int EntryForm::currentPage() const
{
    return m_pages->currentIndex();
}

// Refilling a combo box replaces its edit text, so the typed genre is saved first and written back
// after the new names are added.
void EntryForm::setGenres(const QStringList& names)
{
    const QString text = genre()->currentText();
    genre()->clear();
    genre()->addItems(names);
    genre()->setEditText(text);
}

// Sets each field to the state its definition names. Empty clears a list's edit text only, so its
// selected item stays; Item selects clearItem in a list or checks that button in a choice group;
// NoItem removes both selection and text; Text applies only to labels.
void EntryForm::clearFields()
{
    for (const FieldDefinition& s : EntryFields::all()) {
        QWidget* w = field(s.field);
        switch (s.clearing) {
        case Clearing::Untouched:
            break;
        case Clearing::Empty:
            if (auto* e = qobject_cast<QLineEdit*>(w))
                e->clear();
            else if (auto* c = qobject_cast<QComboBox*>(w))
                c->setEditText(QString());
            else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
                t->clear();
            break;
        case Clearing::Item:
            if (auto* c = qobject_cast<QComboBox*>(w))
                c->setCurrentIndex(s.clearItem);
            else if (QButtonGroup* group = choice(s.field))
                if (auto* b = group->button(s.clearItem))
                    b->setChecked(true);
            break;
        case Clearing::NoItem:
            if (auto* c = qobject_cast<QComboBox*>(w)) {
                c->setCurrentIndex(-1);
                c->setEditText(QString());
            }
            break;
        case Clearing::Text:
            if (auto* l = qobject_cast<QLabel*>(w))
                l->setText(QString::fromUtf8(s.clearText));
            break;
        }
    }
    // Both track boxes lose their rows and what was typed into their combo boxes, and the cover
    // falls back to the after-clearing placeholder.
    for (TrackBox* box : {m_audio, m_subtitles}) {
        box->clearTypedRow();
        box->setRows({});
    }
    setCoverPath(QString());
    m_owedLeaving.reset(); // what was typed is gone
}

void EntryForm::setCoverPath(const QString& path)
{
    // An empty path shows the placeholder and hides the remove mark. The tooltip repeats the shown
    // text so a wrapped long path can be read whole.
    m_cover->setText(path.isEmpty() ? kCoverAfterClearing : path);
    m_cover->setToolTip(m_cover->text());
    m_removeCover->setVisible(!path.isEmpty());
}

void EntryForm::setCoverRequest(const QString& request)
{
    // The request text is shown without the remove mark; coverPath returns it as a path unless it
    // equals one of the two placeholder texts.
    m_cover->setText(request);
    m_cover->setToolTip(request);
    m_removeCover->setVisible(false);
}

QString EntryForm::coverPath() const
{
    const QString t = m_cover->text();
    // Both placeholders read as no cover, so a form that was never given a cover stores an empty
    // path.
    return t == kCoverAfterClearing || t == kCoverOnOpening ? QString() : t;
}

void EntryForm::setAudioTracks(const QList<AudioTrack>& tracks)
{
    QList<QStringList> rows;
    for (const AudioTrack& t : tracks)
        rows.append({t.sprache, t.tonformat, t.kanaele});
    m_audio->setRows(rows);
}

void EntryForm::setSubtitleTracks(const QList<SubtitleTrack>& tracks)
{
    QList<QStringList> rows;
    for (const SubtitleTrack& t : tracks)
        rows.append({t.sprache, t.attribute});
    m_subtitles->setRows(rows);
}

// Builds the entry from the table through each definition's member pointer, then adds the cover
// and the track rows.
MovieEntry EntryForm::entry() const
{
    MovieEntry e;
    for (const FieldDefinition& s : EntryFields::all()) {
        QWidget* w = field(s.field);
        switch (s.kind) {
        case Kind::Line:
            e.*s.text = static_cast<QLineEdit*>(w)->text();
            break;
        case Kind::List: {
            const QString current = static_cast<QComboBox*>(w)->currentText();
            if (s.text)
                e.*s.text = current;
            else // a text that is no item reads as the first item
                e.*s.index = std::max(0, int(s.items().indexOf(current)));
            break;
        }
        case Kind::Text:
            e.*s.text = static_cast<QPlainTextEdit*>(w)->toPlainText();
            break;
        case Kind::Choice:
            // No checked button gives -1, stored as 0.
            e.*s.index = std::max(0, choice(s.field)->checkedId());
            break;
        case Kind::Counter:
            e.*s.text = static_cast<QLabel*>(w)->text();
            break;
        }
    }
    e.cover = coverPath();
    for (const QStringList& r : m_audio->rows())
        e.audio.append({r.value(0), r.value(1), r.value(2)});
    for (const QStringList& r : m_subtitles->rows())
        e.subtitles.append({r.value(0), r.value(1)});
    return e;
}

// Writes every table field, then the cover and both track lists, and drops any postponed leaving
// rule because the typed values it belonged to are gone.
void EntryForm::setEntry(const MovieEntry& e)
{
    for (const FieldDefinition& s : EntryFields::all()) {
        QWidget* w = field(s.field);
        switch (s.kind) {
        case Kind::Line:
            static_cast<QLineEdit*>(w)->setText(e.*s.text);
            break;
        case Kind::List: {
            auto* c = static_cast<QComboBox*>(w);
            if (s.index) {
                // The stored index is clamped to the list: index 15 in a list of 11 items selects
                // item 10, a negative index selects item 0.
                c->setCurrentIndex(std::clamp(e.*s.index, 0, int(c->count()) - 1));
                break;
            }
            // a list whose leaving rule wants an item selects the matching one
            if (s.leaving != Leaving::None)
                c->setCurrentIndex(c->findText(e.*s.text, Qt::MatchExactly));
            c->setEditText(e.*s.text);
            break;
        }
        case Kind::Text:
            static_cast<QPlainTextEdit*>(w)->setPlainText(e.*s.text);
            break;
        case Kind::Choice:
            // An index without a button leaves the previous choice checked.
            if (auto* b = choice(s.field)->button(e.*s.index))
                b->setChecked(true);
            break;
        case Kind::Counter:
            static_cast<QLabel*>(w)->setText(e.*s.text);
            break;
        }
    }
    setCoverPath(e.cover);
    setAudioTracks(e.audio);
    setSubtitleTracks(e.subtitles);
    m_owedLeaving.reset();
}

// Finds the table field whose widget is watched by comparing pointers in table order; a radio
// button or any other child gives nullopt.
std::optional<EntryForm::Field> EntryForm::fieldOf(const QObject* watched) const
{
    for (const FieldDefinition& s : EntryFields::all())
        if (watched == field(s.field))
            return s.field;
    return std::nullopt;
}

// Like fieldOf, but skips untracked fields and also maps a radio button to its Choice field
// through its parent group box.
std::optional<EntryForm::Field> EntryForm::trackedFieldOf(const QObject* watched) const
{
    for (const FieldDefinition& s : EntryFields::all()) {
        if (!s.tracked)
            continue;
        // the radio buttons stand for their group
        if (watched == field(s.field) ||
            (s.kind == Kind::Choice && watched->parent() == field(s.field)))
            return s.field;
    }
    return std::nullopt;
}

// Gives one comparable text per kind for the snapshots. A choice compares as its button id: "1"
// when the second button is checked, "-1" when none is.
QString EntryForm::trackedText(Field f) const
{
    QWidget* w = field(f);
    switch (definition(f).kind) {
    case Kind::Line:
        return static_cast<QLineEdit*>(w)->text();
    case Kind::List:
        return static_cast<QComboBox*>(w)->currentText();
    case Kind::Text:
        return static_cast<QPlainTextEdit*>(w)->toPlainText();
    case Kind::Choice:
        return QString::number(choice(f)->checkedId());
    case Kind::Counter:
        return static_cast<QLabel*>(w)->text();
    }
    return {};
}

// Switching off only makes eventFilter skip its tracking branch; installed filters stay. Switching
// on also filters every radio button, since the focus lands on the buttons and not on their group
// box.
void EntryForm::setChangeTracking(bool on)
{
    m_tracking = on;
    if (!on)
        return;
    for (const FieldDefinition& s : EntryFields::all()) {
        if (!s.tracked)
            continue;
        field(s.field)->installEventFilter(this);
        if (QButtonGroup* group = choice(s.field))
            for (QAbstractButton* b : group->buttons())
                b->installEventFilter(this);
    }
}

// Drops all snapshots, then takes one for the focused field: it received its FocusIn before the
// reset, and without a snapshot its FocusOut would never compare it.
void EntryForm::resetSnapshots()
{
    m_snapshots.fill(std::nullopt);
    if (QWidget* focused = QApplication::focusWidget())
        if (const auto f = trackedFieldOf(focused))
            m_snapshots[std::size_t(*f)] = trackedText(*f);
}

// An unreadable label reads as 1; the stepped value is written back and mediaCountChanged is
// emitted, since a label gives no change signal of its own. mediaCountDown works the same way.
void EntryForm::mediaCountUp()
{
    const int n = EntryRules::mediaCountValue(mediaCount()->text(), 1);
    mediaCount()->setText(EntryRules::mediaCountText(EntryRules::mediaCountUp(n)));
    emit mediaCountChanged();
}

void EntryForm::mediaCountDown()
{
    const int n = EntryRules::mediaCountValue(mediaCount()->text(), 1);
    mediaCount()->setText(EntryRules::mediaCountText(EntryRules::mediaCountDown(n)));
    emit mediaCountChanged();
}

// Runs the leaving rule of the field that owns w and returns whether its value is accepted. A
// widget outside the table is accepted. If this field's rule was owed, the debt is cleared so the
// rule does not run twice.
bool EntryForm::applyLeavingRule(QWidget* w)
{
    const auto f = fieldOf(w);
    if (!f)
        return true;
    if (m_owedLeaving == f)
        m_owedLeaving.reset();
    bool accepted = true;
    switch (definition(*f).leaving) {
    case Leaving::None:
        break;
    case Leaving::RunningTime:
        runningTime()->setText(EntryRules::runningTimeRule(runningTime()->text()));
        break;
    case Leaving::Price: {
        const EntryRules::PriceOutcome r = EntryRules::priceRule(price()->text());
        // The price field is rewritten with the rule's text even when it is refused; the message
        // appears only when message boxes are set.
        if (r.showError && m_boxes)
            m_boxes->error(window(), EntryRules::kPriceError);
        accepted = !r.showError;
        price()->setText(r.text);
        break;
    }
    case Leaving::Ean: {
        const EntryRules::EanOutcome r = EntryRules::eanRule(ean()->text(), m_eanSnapshot);
        if (r.showError) {
            accepted = false;
            if (m_boxes)
                m_boxes->error(window(), EntryRules::kEanError);
            if (r.restore) {
                // the code the field held when the user entered it is back (a valid one typed
                // or fetched earlier stays); as loaded, the field no longer differs, and the
                // others' changes stand
                const std::optional<QString>& entered = m_snapshots[std::size_t(Field::Ean)];
                ean()->setText(entered ? *entered : *r.restore);
                // If the restored text equals the rule's restore value, the field matches what was
                // loaded, so its changed mark is removed.
                if (ean()->text() == *r.restore)
                    m_leftChanged.reset(std::size_t(Field::Ean));
            }
            // The focus goes back to the EAN field so the user must correct it before moving on.
            ean()->setFocus();
        }
        break;
    }
    case Leaving::Region:
        // A text that is already an item is left as it is; any other text selects the item the
        // rule picks for it. Rating is handled the same way.
        if (region()->findText(region()->currentText(), Qt::MatchExactly) < 0)
            region()->setCurrentIndex(EntryRules::regionRule(region()->currentText()));
        break;
    case Leaving::Rating:
        if (rating()->findText(rating()->currentText(), Qt::MatchExactly) < 0)
            rating()->setCurrentIndex(EntryRules::ratingRule(rating()->currentText()));
        break;
    }
    if (!accepted)
        m_refused = true;
    return accepted;
}

bool EntryForm::applyOwedLeavingRule()
{
    // Nothing owed counts as accepted; otherwise the postponed rule runs now on the owed field's
    // widget.
    return !m_owedLeaving || applyLeavingRule(field(*m_owedLeaving));
}

// Marks as changed the tracked fields that are still open, focused or owed, whose text differs
// from their snapshot; their FocusOut comparison has not happened yet. isAncestorOf also counts a
// focused child, such as a radio button inside its group box.
void EntryForm::noteOpenFieldChanges()
{
    const QWidget* focused = QApplication::focusWidget();
    for (const FieldDefinition& s : EntryFields::all()) {
        const std::optional<QString>& snapshot = m_snapshots[std::size_t(s.field)];
        if (!s.tracked || !snapshot)
            continue;
        QWidget* w = field(s.field);
        const bool open =
            m_owedLeaving == s.field || (focused && (focused == w || w->isAncestorOf(focused)));
        if (open && *snapshot != trackedText(s.field))
            m_leftChanged.set(std::size_t(s.field));
    }
}

void EntryForm::focusField(Field f)
{
    // The field's page is shown first because a widget on a hidden page cannot take the focus;
    // General fields need no page switch.
    if (definition(f).block == Block::MoviePage)
        showPage(1);
    else if (definition(f).block == Block::DvdPage)
        showPage(0);
    field(f)->setFocus();
}

// Checks the number first and the price second; the first failure shows its message, moves the
// focus to that field and returns false, so only one message appears.
bool EntryForm::readyToSave()
{
    const auto refuse = [this](Field f, const QString& message) {
        if (m_boxes)
            m_boxes->error(window(), message);
        focusField(f);
        return false;
    };
    if (!EntryRules::storableNumber(number()->text()))
        return refuse(Field::Number, EntryRules::kNumberError);
    if (!EntryRules::storedPrice(price()->text()))
        return refuse(Field::Price, EntryRules::kPriceError);
    return true;
}

// Returns true to swallow the key. Fields without a typing filter, or widgets outside the table,
// are never filtered. The paste shortcut is swallowed as a whole.
bool EntryForm::filterKey(QObject* watched, QKeyEvent* event)
{
    const auto f = fieldOf(watched);
    const Typing typing = f ? definition(*f).typing : Typing::Any;
    if (typing == Typing::Any)
        return false;
    if (event->matches(QKeySequence::Paste))
        return true;
    const QString text = event->text();
    // Only typed characters are filtered: Tab, Backspace, Delete, Enter and Escape carry
    // control characters as their text and must keep working.
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    // Only the first character of the key's text is tested against the field's filter.
    const QChar c = text.at(0);
    return typing == Typing::Digits ? !EntryRules::digitFilter(c) : !EntryRules::priceFilter(c);
}

namespace {

// Activating or deactivating the window and opening or closing a popup move the focus without the
// user leaving the field.
bool isWindowFocusChange(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

// Handles, in this order: filtered keys, middle-button pasting, change tracking on focus events,
// and leaving rules on FocusOut. Every event not swallowed still goes on to QWidget::eventFilter.
bool EntryForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && filterKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    // the middle button pastes the selection: no pasting into the filtered fields
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
        if (const auto f = fieldOf(watched); f && definition(*f).typing != Typing::Any)
            return true;
    if (m_tracking && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        if (const auto f = trackedFieldOf(watched)) {
            // Focus that comes and goes with the window being (de)activated or a popup is no
            // visit to the field: a lookup that wrote the title while its own window was
            // active must still count as a change when the user leaves the field afterwards.
            const bool windowChange =
                isWindowFocusChange(static_cast<QFocusEvent*>(event)->reason());
            std::optional<QString>& snapshot = m_snapshots[std::size_t(*f)];
            if (event->type() == QEvent::FocusIn) {
                // A real entry always takes a fresh snapshot; a return after a window switch keeps
                // the old one. Example: the title reads "A" on entry, the window is left, a lookup
                // writes "B", the user comes back; the snapshot stays "A", so leaving the field
                // marks it changed.
                if (!windowChange || !snapshot)
                    snapshot = trackedText(*f);
            } else if (!windowChange && snapshot && *snapshot != trackedText(*f)) {
                m_leftChanged.set(std::size_t(*f));
                emit edited();
            }
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // On a window switch the rule is postponed by recording the field in m_owedLeaving;
        // otherwise fieldLeft is emitted before the rule rewrites the field's text.
        if (const auto f = fieldOf(watched); f && definition(*f).leaving != Leaving::None) {
            // Alt+Tab, a click into the main window or a box over the field does not leave
            // it: an unfinished EAN must not bring its message on every window switch. The
            // rule runs when the focus moves on inside the dialog.
            if (isWindowFocusChange(static_cast<QFocusEvent*>(event)->reason())) {
                m_owedLeaving = f;
            } else {
                auto* w = static_cast<QWidget*>(watched);
                emit fieldLeft(w);
                applyLeavingRule(w);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace korvel::entry
