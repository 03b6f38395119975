/*
 * Edits a print profile in a task dialog and previews the list it would print for the given record
 * keys. The profile lives in m_state. showProfileSettings and showFields copy it into the widgets,
 * while putField, removeSelected and moveSelected change m_state and rebuild the list.
 * currentProfile lays the profile-wide widget settings over m_state for saving and preview. The
 * inputs below the list describe one field: choosing a caption or a row loads that field into
 * them, and the put link stores them back.
 */
#include "print/ProfileEditor.h"

#include "print/ListLayout.h"
#include "print/PrintFields.h"
#include "print/PrintPreviewWindow.h"
#include "print/RecordedPages.h"
#include "ui/AppContext.h"
#include "ui/ClickLabel.h"
#include "ui/FileChooser.h"
#include "ui/GridDelegate.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "ui/ProgressWindow.h"
#include "ui/ReportList.h"
#include "ui/SystemDialogs.h"
#include "ui/TaskPanel.h"
#include "ui/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvel::print {

namespace {

// The column order matches the header labels in the constructor and the six texts of each row in
// showFields.
enum Column
{
    CaptionColumn,
    WidthColumn,
    FontColumn,
    LinesColumn,
    FontColourColumn,
    BackgroundColumn
};

const QString kProfileFilter = QStringLiteral("Profil-Dateien (*.tpf);;Alle Dateien (*.*)");
// Own drags carry this format with no data, since the selected rows themselves say what moves.
// Drops without the format are ignored.
const QString kRowsMime = QStringLiteral("application/x-korvel-profile-rows");
constexpr int kNameLength = 80;
constexpr int kDescriptionLength = 255;

} // namespace

// The colour cells stay swatches in a selected row too.
class SwatchDelegate : public ui::GridDelegate
{
  public:
    using ui::GridDelegate::GridDelegate;
    // The colour columns are painted from a copy of the option with the selected state cleared, so
    // the highlight does not cover the colour.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        if (index.column() != FontColourColumn && index.column() != BackgroundColumn) {
            ui::GridDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_Selected;
        ui::GridDelegate::paint(painter, plain, index);
    }
};

namespace {

// A colour swatch: a framed label filled with the colour.
void setSwatch(ui::ClickLabel* swatch, const QColor& colour)
{
    // Auto-fill makes the label paint its Window palette colour as its background.
    swatch->setAutoFillBackground(true);
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, colour);
    swatch->setPalette(p);
}

// The font labels and the colour swatches run a command when clicked.
ui::ClickLabel* clickLabel(const QString& objectName, QWidget* parent)
{
    auto* label = new ui::ClickLabel(parent);
    label->setObjectName(objectName);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

// The field list: its selected rows are dragged within it, Delete removes them.
class FieldList : public QTreeWidget
{
  public:
    explicit FieldList(QWidget* parent) : QTreeWidget(parent)
    {
        setObjectName(QStringLiteral("ListView1"));
        ui::setUpReportList(this, QAbstractItemView::ExtendedSelection);
        ui::allowRowDrags(this);
        // The editor moves the rows itself; the view must not remove them as well.
        setDefaultDropAction(Qt::CopyAction);
    }
    // onDrop gets the row the moved rows go before, and onDelete runs on an unmodified Delete.
    std::function<void(int before)> onDrop;
    std::function<void()> onDelete;

    // Row numbers are returned in ascending order.
    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (int i = 0; i < topLevelItemCount(); ++i)
            if (topLevelItem(i)->isSelected())
                rows << i;
        return rows;
    }

  protected:
    QStringList mimeTypes() const override { return {kRowsMime}; }
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override
    {
        // Any non-empty drag gets the marker format, and an empty item list gives no drag data.
        if (items.isEmpty())
            return nullptr;
        auto* mime = new QMimeData;
        mime->setData(kRowsMime, QByteArray());
        return mime;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    bool ownDrag(const QDropEvent* event) const
    {
        return event->mimeData() && event->mimeData()->hasFormat(kRowsMime);
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (!ownDrag(event)) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (!ownDrag(event)) {
            event->ignore();
            return;
        }
        QTreeWidget::dragMoveEvent(event); // the drop indicator
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
    void dropEvent(QDropEvent* event) override
    {
        if (!ownDrag(event)) {
            event->ignore();
            return;
        }
        // A drop below the last row means the end, so before is then the row count.
        const QModelIndex at = indexAt(event->position().toPoint());
        event->setDropAction(Qt::CopyAction);
        event->accept();
        if (onDrop)
            onDrop(at.isValid() ? at.row() : topLevelItemCount());
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
            if (onDelete)
                onDelete();
            return;
        }
        // Delete with any modifier, and every other key, goes to the tree's own handling.
        QTreeWidget::keyPressEvent(event);
    }
};

// For example, freeWidth 35 offers 35% of the whole width, and the user is asked before the width
// input is changed to it.
QString ProfileEditor::offerText(int freeWidth)
{
    return QStringLiteral("Die maximale noch mögliche Breite für dieses Feld beträgt ") +
           QString::number(freeWidth) +
           QStringLiteral("% der Gesamtbreite. Möchten Sie diesen Wert verwenden?");
}

ProfileEditor::ProfileEditor(ui::AppContext& context, store::CatalogStore& store,
                             QList<qint64> keys, QWidget* parent)
    : ui::TaskDialog(*context.boxes, parent,
                     {.objectName = QStringLiteral("TForm27"),
                      .caption = QStringLiteral("Drucken - Profileditor"),
                      .size = {816, 384},
                      .panelWidth = 170}),
      m_ctx(context), m_store(store), m_keys(std::move(keys))
{
    ui::TaskSection* field = addSection(QStringLiteral("Feld"));
    // m_put is kept so updatePutLink can switch its text between Hinzufügen and Ändern.
    m_put = addLink(field, QStringLiteral("XPHoverLabel2"), QStringLiteral("Hinzufügen"),
                    [this] { putField(); });
    addLink(field, QStringLiteral("XPHoverLabel5"), QStringLiteral("Entfernen"),
            [this] { removeSelected(); });
    ui::TaskSection* profile = addSection(QStringLiteral("Profil"));
    addLink(profile, QStringLiteral("XPHoverLabel8"), QStringLiteral("Öffnen"),
            [this] { openProfile(); });
    addLink(profile, QStringLiteral("XPHoverLabel9"), QStringLiteral("Speichern"),
            [this] { saveProfile(); });
    addLink(addSection(QStringLiteral("Liste")), QStringLiteral("XPHoverLabel1"),
            QStringLiteral("Vorschau"), [this] { preview(); });
    addLink(addSection(QStringLiteral("Fenster")), QStringLiteral("XPHoverLabel3"),
            QStringLiteral("Schließen"), [this] { close(); });

    auto* work = new QWidget(this);
    auto* grid = new QGridLayout(work);
    grid->setContentsMargins(0, 6, 0, 0);
    grid->setSpacing(4);
    workRow()->addWidget(work, 1);

    m_list = new FieldList(work);
    m_list->setHeaderLabels({QStringLiteral("Feld"), QStringLiteral("Größe"),
                             QStringLiteral("Schrift-Style"), QStringLiteral("Zeilen"),
                             QStringLiteral("Schriftfarbe"), QStringLiteral("Hintergrundfarbe")});
    QHeaderView* header = m_list->header();
    header->setSectionsClickable(false);
    header->setStretchLastSection(false);
    header->resizeSection(CaptionColumn, 90);
    header->resizeSection(WidthColumn, 60);
    header->resizeSection(FontColumn, 90);
    header->resizeSection(LinesColumn, 60);
    header->resizeSection(FontColourColumn, 80);
    header->resizeSection(BackgroundColumn, 100);
    m_list->setItemDelegate(new SwatchDelegate(m_list));
    grid->addWidget(m_list, 0, 0, 1, 4);
    // Drops and the Delete key run through command() like the other handlers.
    m_list->onDrop = [this](int before) { command([this, before] { moveSelected(before); }); };
    m_list->onDelete = [this] { command([this] { removeSelected(); }); };

    // Feldbezeichnung
    auto* captionBox = new QGroupBox(QStringLiteral("Feldbezeichnung"), work);
    auto* captionLayout = new QVBoxLayout(captionBox);
    m_caption = new QComboBox(captionBox);
    m_caption->setObjectName(QStringLiteral("ComboBox1"));
    m_caption->setEditable(true);
    // The box is editable so any caption can be typed, but typed text is never added to the list.
    // eventFilter checks it when the box loses focus.
    m_caption->setInsertPolicy(QComboBox::NoInsert);
    m_caption->setMaxVisibleItems(16);
    m_caption->addItems(PrintFields::captions());
    m_caption->installEventFilter(this);
    captionLayout->addWidget(m_caption);
    captionLayout->addStretch();
    grid->addWidget(captionBox, 1, 0);

    // Platzbedarf
    auto* spaceBox = new QGroupBox(QStringLiteral("Platzbedarf"), work);
    auto* spaceLayout = new QFormLayout(spaceBox);
    const auto digitsOnly =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), spaceBox);
    m_width = new QLineEdit(spaceBox);
    m_width->setObjectName(QStringLiteral("Edit1"));
    m_width->setValidator(digitsOnly);
    m_lines = new QLineEdit(spaceBox);
    m_lines->setObjectName(QStringLiteral("Edit2"));
    m_lines->setValidator(digitsOnly);
    m_width->setFixedWidth(60);
    m_lines->setFixedWidth(60);
    spaceLayout->addRow(m_width, new QLabel(QStringLiteral("% Seitenbreite"), spaceBox));
    spaceLayout->addRow(m_lines, new QLabel(QStringLiteral("Zeilen max."), spaceBox));
    grid->addWidget(spaceBox, 1, 1);

    // Schrift: Qt's font dialog has no colour, so the colour swatch opens a colour dialog.
    auto* fontBox = new QGroupBox(QStringLiteral("Schrift"), work);
    auto* fontLayout = new QGridLayout(fontBox);
    m_fontName = clickLabel(QStringLiteral("Label1"), fontBox);
    m_fontSize = clickLabel(QStringLiteral("Label2"), fontBox);
    m_fontColourSwatch = clickLabel(QStringLiteral("Shape3"), fontBox);
    m_fontColourSwatch->setFixedSize(24, 24);
    m_fontColourSwatch->setFrameShape(QFrame::Box);
    fontLayout->addWidget(m_fontName, 0, 0);
    fontLayout->addWidget(m_fontSize, 1, 0);
    fontLayout->addWidget(m_fontColourSwatch, 0, 1, 2, 1);
    connect(m_fontName, &ui::ClickLabel::clicked, this,
            [this] { command([this] { chooseFont(); }); });
    connect(m_fontSize, &ui::ClickLabel::clicked, this,
            [this] { command([this] { chooseFont(); }); });
    connect(m_fontColourSwatch, &ui::ClickLabel::clicked, this,
            [this] { command([this] { chooseFontColour(); }); });
    grid->addWidget(fontBox, 1, 2);

    auto* backgroundBox = new QGroupBox(QStringLiteral("Hintergrund"), work);
    auto* backgroundLayout = new QVBoxLayout(backgroundBox);
    m_backgroundSwatch = clickLabel(QStringLiteral("Shape2"), backgroundBox);
    m_backgroundSwatch->setFixedSize(40, 24);
    m_backgroundSwatch->setFrameShape(QFrame::Box);
    connect(m_backgroundSwatch, &ui::ClickLabel::clicked, this,
            [this] { command([this] { chooseBackground(); }); });
    backgroundLayout->addWidget(m_backgroundSwatch, 0, Qt::AlignCenter);
    grid->addWidget(backgroundBox, 1, 3);

    // Beschreibung
    auto* describeBox = new QGroupBox(QStringLiteral("Beschreibung"), work);
    auto* describeLayout = new QGridLayout(describeBox);
    describeLayout->addWidget(new QLabel(QStringLiteral("Profilname:"), describeBox), 0, 0);
    m_name = new QLineEdit(describeBox);
    m_name->setObjectName(QStringLiteral("Edit3"));
    describeLayout->addWidget(m_name, 0, 1);
    m_description = new QPlainTextEdit(describeBox);
    m_description->setObjectName(QStringLiteral("Memo1"));
    m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_description->setFixedHeight(44);
    describeLayout->addWidget(m_description, 1, 0, 1, 2);
    // The limits and the code page hold for typing only: a loaded text stays whole.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& now) {
        // textEdited fires only for user edits, not for setText, so writing the kept text back
        // does not recurse. m_shownName is the last accepted text that typed compares against.
        const auto kept =
            ProfileEditorState::typed(m_shownName, now, m_name->cursorPosition(), kNameLength);
        m_shownName = kept.text;
        if (kept.text == now)
            return;
        m_name->setText(kept.text);
        m_name->setCursorPosition(kept.cursor);
    });
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires on setPlainText, so this flag stops the handler from acting on
        // its own write or on showProfileSettings.
        if (m_settingDescription)
            return;
        const QString now = m_description->toPlainText();
        const auto kept = ProfileEditorState::typed(
            m_shownDescription, now, m_description->textCursor().position(), kDescriptionLength);
        m_shownDescription = kept.text;
        if (kept.text == now)
            return;
        const QScopedValueRollback busy(m_settingDescription, true);
        m_description->setPlainText(kept.text);
        QTextCursor cursor = m_description->textCursor();
        cursor.setPosition(kept.cursor);
        m_description->setTextCursor(cursor);
    });
    grid->addWidget(describeBox, 2, 0, 1, 2);

    auto* pageBox = new QGroupBox(QStringLiteral("Seitenformat"), work);
    pageBox->setObjectName(QStringLiteral("RadioGroup1"));
    auto* pageLayout = new QHBoxLayout(pageBox);
    m_portrait = new QRadioButton(QStringLiteral("Portrait"), pageBox);
    m_portrait->setObjectName(QStringLiteral("RadioItem0"));
    m_landscape = new QRadioButton(QStringLiteral("Landscape"), pageBox);
    m_landscape->setObjectName(QStringLiteral("RadioItem1"));
    pageLayout->addWidget(m_portrait);
    pageLayout->addWidget(m_landscape);
    grid->addWidget(pageBox, 2, 2);

    auto* lentBox = new QGroupBox(QStringLiteral("Verliehen"), work);
    auto* lentLayout = new QHBoxLayout(lentBox);
    m_mark = new QCheckBox(QStringLiteral("Markieren"), lentBox);
    m_mark->setObjectName(QStringLiteral("CheckBox1"));
    m_markSwatch = clickLabel(QStringLiteral("Shape4"), lentBox);
    m_markSwatch->setFixedSize(24, 24);
    m_markSwatch->setFrameShape(QFrame::Box);
    connect(m_markSwatch, &ui::ClickLabel::clicked, this,
            [this] { command([this] { chooseMarkColour(); }); });
    lentLayout->addWidget(m_mark);
    lentLayout->addWidget(m_markSwatch);
    grid->addWidget(lentBox, 2, 3);
    // toggled fires only on a change, so showProfileSettings also sets the swatch's enabled state
    // directly.
    connect(m_mark, &QCheckBox::toggled, m_markSwatch, &QWidget::setEnabled);

    // The colour mode is kept in the file but not offered.
    auto* modeBox = new QGroupBox(QStringLiteral("Gestaltung"), work);
    modeBox->setObjectName(QStringLiteral("RadioGroup2"));
    auto* modeLayout = new QHBoxLayout(modeBox);
    m_grey = new QRadioButton(QStringLiteral("Graustufen"), modeBox);
    m_colour = new QRadioButton(QStringLiteral("Farbe"), modeBox);
    modeLayout->addWidget(m_grey);
    modeLayout->addWidget(m_colour);
    // The hidden radio buttons are still set from the profile and read into it, so a loaded colour
    // mode is written back unchanged.
    modeBox->setEnabled(false);
    modeBox->hide();
    grid->setRowStretch(0, 1);

    m_progress = new ui::ProgressWindow(this);

    connect(m_caption, &QComboBox::currentTextChanged, this,
            [this] { command([this] { captionChosen(); }); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this] { command([this] { rowSelected(); }); });

    // The profile is shown before the inputs are reset, and the reset also sets the put link's
    // text.
    showProfileSettings();
    showFields();
    resetInputs();
}

ProfileEditor::~ProfileEditor() = default;

QString ProfileEditor::profileFolder() const
{
    return QDir(m_ctx.programDir).filePath(QStringLiteral("Druckprofile"));
}

void ProfileEditor::resetInputs()
{
    setBackground(Qt::white);
    setFontColour(Qt::black);
    m_font = QFont(QStringLiteral("Arial"), 8);
    m_fontName->setText(QStringLiteral("Arial"));
    m_fontSize->setText(QStringLiteral("Größe 8px, Standard"));
    m_width->setText(QStringLiteral("20"));
    m_lines->setText(QStringLiteral("1"));
    // Index 0 is the first caption of PrintFields' table.
    m_caption->setCurrentIndex(0);
    updatePutLink();
}

void ProfileEditor::showProfileSettings()
{
    const PrintProfile& p = m_state.profile();
    m_shownName = p.name;
    m_name->setText(p.name);
    {
        const QScopedValueRollback busy(m_settingDescription, true);
        m_description->setPlainText(p.description);
        // The shown text is read back from the widget rather than taken from the profile, so it
        // matches what typed compares against.
        m_shownDescription = m_description->toPlainText();
    }
    (p.orientation == 0 ? m_portrait : m_landscape)->setChecked(true);
    (p.colourMode == 0 ? m_grey : m_colour)->setChecked(true);
    m_mark->setChecked(p.markLent);
    m_markSwatch->setEnabled(p.markLent);
    setMarkColour(colourFromValue(p.markColour));
}

void ProfileEditor::showFields()
{
    // Signals are blocked so clearing and rebuilding the rows does not fire itemSelectionChanged
    // and reload the inputs through rowSelected.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    int i = 0;
    for (const ProfileField& f : m_state.fields()) {
        auto* item = new QTreeWidgetItem(
            m_list, {f.caption, f.width, f.font, f.lines, f.fontColour, f.background});
        for (int c : {WidthColumn, FontColumn, LinesColumn, FontColourColumn})
            item->setTextAlignment(c, Qt::AlignCenter);
        item->setTextAlignment(BackgroundColumn, Qt::AlignRight | Qt::AlignVCenter);
        // The first four cells take alternating row colours by index, while the colour cells get
        // their own colour below.
        for (int c : {CaptionColumn, WidthColumn, FontColumn, LinesColumn})
            item->setBackground(c, ui::rowColour(i));
        // The colour cells show as swatches: text in the colour it names.
        const QColor fontColour = colourFromValue(f.fontColourValue());
        const QColor background = colourFromValue(f.backgroundValue());
        item->setBackground(FontColourColumn, fontColour);
        item->setForeground(FontColourColumn, fontColour);
        item->setBackground(BackgroundColumn, background);
        item->setForeground(BackgroundColumn, background);
        ++i;
    }
}

void ProfileEditor::updatePutLink()
{
    // The link follows the list: a caption already listed is changed, any other added.
    m_put->setText(m_state.rowOf(m_caption->currentText()) >= 0 ? QStringLiteral("Ändern")
                                                                : QStringLiteral("Hinzufügen"));
}

void ProfileEditor::captionChosen()
{
    updatePutLink();
    const QString caption = m_caption->currentText();
    // An unlisted caption leaves the inputs as they were, so a new field starts from the last
    // values shown.
    if (caption.isEmpty() || m_state.fields().isEmpty())
        return;
    const int row = m_state.rowOf(caption);
    if (row < 0)
        return;
    const ProfileField& f = m_state.fields()[row];
    m_width->setText(f.width);
    m_lines->setText(f.lines);
    setFontColour(colourFromValue(f.fontColourValue()));
    setBackground(colourFromValue(f.backgroundValue()));
    const ProfileFont font = f.parsedFont();
    m_fontName->setText(font.name);
    m_font = QFont(font.name);
    // The point size is kept at 1 or more, because QFont does not take point sizes below 1.
    m_font.setPointSize(qMax(1, font.size));
    m_font.setBold(font.style == ProfileFont::Bold || font.style == ProfileFont::BoldItalic);
    m_font.setItalic(font.style == ProfileFont::Italic || font.style == ProfileFont::BoldItalic);
    m_fontSize->setText(ProfileEditorState::fieldLabel(font.size, font.style));
}

void ProfileEditor::rowSelected()
{
    const QList<int> rows = m_list->selectedRows();
    QTreeWidgetItem* current = m_list->currentItem();
    // Nothing is loaded when the current item is not selected, for example right after a
    // Ctrl-click has deselected it.
    if (rows.isEmpty() || !current || !current->isSelected())
        return;
    const QString caption = current->text(CaptionColumn);
    const int index = m_caption->findText(caption);
    // A caption not in the box, such as one from a loaded file, is shown as edit text.
    // captionChosen is called directly because setting the same index emits no change.
    if (index >= 0)
        m_caption->setCurrentIndex(index);
    else
        m_caption->setEditText(caption);
    captionChosen();
}

bool ProfileEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_caption && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening its own list or leaving the whole window is no leaving of the box.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            !PrintFields::isCaption(m_caption->currentText())) {
            command([this] {
                m_ctx.boxes->information(this, NotListedText);
                m_caption->setCurrentIndex(0);
                m_caption->setEditText(m_caption->itemText(0));
                // The box is refocused on a later event loop pass, after the focus change in
                // progress has finished.
                QTimer::singleShot(0, m_caption, [this] { m_caption->setFocus(); });
            });
        }
    }
    // The event always goes on to TaskDialog's filter, so the focus change itself is not stopped.
    return ui::TaskDialog::eventFilter(watched, event);
}

ProfileFont ProfileEditor::dialogFont() const
{
    ProfileFont f;
    f.name = m_font.family();
    // pointSize is -1 for a font sized in pixels, and the pixel size is then stored as the size.
    f.size = m_font.pointSize() > 0 ? m_font.pointSize() : m_font.pixelSize();
    f.style = m_font.bold() ? (m_font.italic() ? ProfileFont::BoldItalic : ProfileFont::Bold)
                            : (m_font.italic() ? ProfileFont::Italic : ProfileFont::Standard);
    return f;
}

void ProfileEditor::chooseFont()
{
    const std::optional<QFont> chosen = m_ctx.dialogs->chooseFont(this, m_font);
    // An empty result leaves m_font and both labels as they were.
    if (!chosen)
        return;
    m_font = *chosen;
    const ProfileFont f = dialogFont();
    m_fontName->setText(f.name);
    m_fontSize->setText(ProfileEditorState::fontDialogLabel(f.size, f.style));
}

void ProfileEditor::chooseFontColour()
{
    if (const auto c =
            m_ctx.dialogs->chooseColour(this, m_fontColour, QStringLiteral("Schriftfarbe")))
        setFontColour(*c);
}

void ProfileEditor::chooseBackground()
{
    if (const auto c =
            m_ctx.dialogs->chooseColour(this, m_background, QStringLiteral("Hintergrundfarbe")))
        setBackground(*c);
}

void ProfileEditor::chooseMarkColour()
{
    if (const auto c =
            m_ctx.dialogs->chooseColour(this, m_markColour, QStringLiteral("Markierung")))
        setMarkColour(*c);
}

void ProfileEditor::setFontColour(const QColor& colour)
{
    m_fontColour = colour;
    setSwatch(m_fontColourSwatch, colour);
}

void ProfileEditor::setBackground(const QColor& colour)
{
    m_background = colour;
    setSwatch(m_backgroundSwatch, colour);
}

void ProfileEditor::setMarkColour(const QColor& colour)
{
    m_markColour = colour;
    setSwatch(m_markSwatch, colour);
}

void ProfileEditor::putField()
{
    // Checks run in order: width, lines, caption, then whether the width fits the page. Each
    // failure shows a message and stores nothing.
    if (m_width->text().isEmpty()) {
        m_ctx.boxes->information(this, NoWidthText);
        m_width->setFocus();
        return;
    }
    if (m_lines->text().isEmpty()) {
        m_ctx.boxes->information(this, NoLinesText);
        m_lines->setFocus();
        return;
    }
    const QString caption = m_caption->currentText();
    if (!PrintFields::isCaption(caption)) {
        m_ctx.boxes->information(this, NotListedText);
        return;
    }
    int width = m_width->text().toInt();
    // checkWidth decides between storing as asked, offering check.freeWidth, and refusing because
    // the page is full.
    const ProfileEditorState::WidthCheck check = m_state.checkWidth(caption, width);
    if (check.outcome == ProfileEditorState::WidthCheck::Refuse) {
        m_ctx.boxes->information(this, PageFullText);
        return;
    }
    if (check.outcome == ProfileEditorState::WidthCheck::Offer) {
        // If the offer is declined, focus returns to the width for another value. If it is
        // accepted, both the stored field and the edit use freeWidth.
        if (!m_ctx.boxes->confirm(this, offerText(check.freeWidth))) {
            m_width->setFocus();
            return;
        }
        width = check.freeWidth;
        m_width->setText(QString::number(width));
    }
    // Colours are stored in the profile's integer form, and the font as name;size;style text from
    // dialogFont.
    m_state.put(ProfileField::make(caption, width, dialogFont(), m_lines->text().toInt(),
                                   colourValue(m_fontColour), colourValue(m_background)));
    showFields();
    updatePutLink();
}

void ProfileEditor::removeSelected()
{
    const QList<int> rows = m_list->selectedRows();
    if (rows.isEmpty())
        return;
    m_state.removeRows(rows);
    // The list is rebuilt from m_state after the change, so the rows keep m_state's order.
    showFields();
    updatePutLink();
}

void ProfileEditor::moveSelected(int before)
{
    // moveRows returns the rows where the moved fields now stand. They are reselected with signals
    // blocked, so the inputs are not reloaded.
    const QList<int> placed = m_state.moveRows(m_list->selectedRows(), before);
    showFields();
    const QSignalBlocker quiet(m_list);
    for (int r : placed)
        m_list->topLevelItem(r)->setSelected(true);
}

PrintProfile ProfileEditor::currentProfile() const
{
    // Fields come from m_state, while name, description, orientation, colour mode and lent marking
    // come from the widgets.
    PrintProfile p = m_state.profile();
    p.name = m_name->text();
    p.description = m_description->toPlainText();
    p.orientation = m_portrait->isChecked() ? 0 : 1;
    p.colourMode = m_grey->isChecked() ? 0 : 1;
    p.markLent = m_mark->isChecked();
    p.markColour = colourValue(m_markColour);
    return p;
}

void ProfileEditor::saveProfile()
{
    // With no fields nothing is saved and no message is shown.
    if (m_state.fields().isEmpty())
        return;
    const QString chosen = m_ctx.files->saveFile(this, QStringLiteral("Profil speichern"),
                                                 kProfileFilter, profileFolder());
    if (chosen.isEmpty())
        return;
    const QString path = ProfileEditorState::withProfileSuffix(chosen);
    // The suffix is added after the file chooser, so an existing profile is asked about here.
    if (QFileInfo::exists(path) &&
        !m_ctx.boxes->confirm(this, QStringLiteral("Die Datei ") + QFileInfo(path).fileName() +
                                        QStringLiteral(" existiert bereits. Soll sie ersetzt "
                                                       "werden?")))
        return;
    if (!currentProfile().write(path)) {
        // A failed write shows the path with native separators, and the success message is left
        // out.
        m_ctx.boxes->error(this,
                           QStringLiteral("Das Druckprofil konnte nicht gespeichert werden:\n%1")
                               .arg(QDir::toNativeSeparators(path)));
        return;
    }
    m_ctx.boxes->information(this, SavedText);
}

void ProfileEditor::openProfile()
{
    const QString chosen = m_ctx.files->openFile(this, QStringLiteral("Profil öffnen"),
                                                 kProfileFilter, profileFolder());
    if (!chosen.isEmpty())
        load_profile(chosen);
}

void ProfileEditor::load_profile(const QString& path)
{
    // Fields are cleared before reading, so a file that can't be read leaves an empty list while
    // the name, description and other settings stay as shown.
    m_state.profile().fields.clear();
    showFields();
    const std::optional<PrintProfile> read = PrintProfile::read(path);
    if (!read) {
        m_ctx.boxes->error(this, PrintProfile::invalidFormatMessage());
        updatePutLink();
        return;
    }
    // On success the whole profile is replaced, and captionChosen loads the inputs for the caption
    // now in the box, if it is listed.
    m_state.profile() = *read;
    showProfileSettings();
    showFields();
    captionChosen();
}

void ProfileEditor::preview()
{
    const PrintProfile profile = currentProfile();
    m_progress->setWindowTitle(QStringLiteral("Vorschau erstellen"));
    m_progress->firstLine()->setText(QStringLiteral("Druck vorbereiten..."));
    m_progress->secondLine()->hide();
    m_progress->bar()->setValue(0);
    // The progress window is placed over the field list and shown before the layout starts.
    m_progress->centreOver(m_list);
    m_progress->show();
    RecordedPages pages;
    {
        ui::WaitCursor wait;
        // The guard hides the progress window even if layOutList throws.
        const auto hide = qScopeGuard([this] { m_progress->hide(); });
        pages = layOutList(m_store, profile, m_keys, [this](int percent) {
            m_progress->bar()->setValue(percent);
            // repaint draws the bar at once, since no events are processed while the layout runs.
            m_progress->bar()->repaint();
        });
    }
    // Built without the context, the preview shows no print button. pages is a local that outlives
    // the modal window.
    PrintPreviewWindow window(pages, this);
    window.exec();
}

} // namespace korvel::print
