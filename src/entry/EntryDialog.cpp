/*
 * Builds the window shared by the add and edit dialogs: the task panel with its links, the
 * favourites box with its quicklink panel, the entry form, the comment editor and the keyboard
 * shortcuts. Commands from links, keys and the mouse run through command() and work on the form,
 * then call virtual hooks such as tracksChanged() or coverChosen(), so a subclass can note the
 * change. Saving, discarding, the read-in source and Enter in the title are left to the subclass.
 * One event filter, installed on the cover labels, the track list viewports, the favourites box
 * and each child that accepts drops, turns left clicks into cover commands, wheel turns into row
 * or quicklink scrolling, and dropped files into a new cover.
 */
#include "entry/EntryDialog.h"

#include "disc/DiscReadIn.h"
#include "entry/CommentEditor.h"
#include "entry/EntryForm.h"
#include "entry/GenreList.h"
#include "entry/LookupDialog.h"
#include "entry/MovieEntry.h"
#include "entry/TrackBox.h"
#include "entry/TrackRows.h"
#include "store/CatalogStore.h"
#include "store/WindowGeometry.h"
#include "ui/AppContext.h"
#include "ui/FileChooser.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "ui/QuicklinkPanel.h"
#include "ui/TaskPanel.h"
#include "ui/WindowShortcuts.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace korvel::entry {

namespace {
// Judges by suffix only, upper-cased so "cover.Jpg" passes. Neither the content nor the existence
// of the file is checked, and a name without a suffix gives an empty ext and fails.
bool isPictureFile(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toUpper();
    return ext == QLatin1String("JPG") || ext == QLatin1String("JPEG") ||
           ext == QLatin1String("BMP");
}

// TForm12: the small notice after a save that closes itself.
class SavedNotice : public QDialog
{
  public:
    // Frameless and modal. The single-shot timer, parented to the notice, accepts it after ms
    // milliseconds, so exec() returns by itself without a click.
    SavedNotice(QWidget* parent, int ms) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
    {
        setObjectName(QStringLiteral("TForm12"));
        setFont(ui::programFont());
        setFixedSize(115, 72);
        setModal(true);
        QTimer::singleShot(ms, this, &QDialog::accept);
    }

  protected:
    // Draws the whole notice by hand: a white ground, a green tick through three points, the word
    // beneath, and a grey frame. The rect is shrunk by one pixel so the frame's right and bottom
    // lines fall inside the 115 by 72 widget.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(40, 150, 60), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygon({QPoint(40, 30), QPoint(52, 42), QPoint(75, 16)}));
        p.setPen(Qt::black);
        p.drawText(QRect(0, 46, width(), 20), Qt::AlignCenter, QStringLiteral("Gespeichert"));
        p.setPen(QColor(180, 180, 180));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};
} // namespace

// The links and the favourites box go into the task panel before the form exists. Only after
// m_form is created are the track links, the comment button, the cover labels and the drop filters
// wired, because all of them reach into the form's widgets.
EntryDialog::EntryDialog(ui::AppContext& context, store::CatalogStore& store,
                         store::EntryNumbers& numbers, QWidget* mainWindow,
                         EntryForm::Variant variant, const Names& names)
    : TaskWindow(*context.boxes, mainWindow,
                 {.objectName = QString::fromLatin1(names.objectName),
                  .caption = names.title,
                  .white = true,
                  .panelWidth = 170}),
      m_ctx(context), m_store(store), m_numbers(numbers), m_names(names)
{
    setAcceptDrops(true);
    rememberPlace(m_store, QString::fromLatin1(names.xColumn), QString::fromLatin1(names.yColumn));

    ui::TaskSection* changes = addSection(names.changesSection);
    addLink(changes, QStringLiteral("XPHoverLabel1"), QStringLiteral("Speichern"),
            [this] { save(); });
    addLink(changes, QStringLiteral("XPHoverLabel2"), QStringLiteral("Verwerfen"),
            [this] { discard(); });
    ui::TaskSection* dvd = addSection(QStringLiteral("DVD"));
    addLink(dvd, QStringLiteral("XPHoverLabel8"), QStringLiteral("Einlesen"), [this] { readIn(); });
    addLink(dvd, QStringLiteral("XPHoverLabel9"), QStringLiteral("MovieDB"), [this] { lookup(); });
    addLink(addSection(QStringLiteral("Fenster")), QStringLiteral("XPHoverLabel3"),
            QStringLiteral("Schließen"), [this] { close(); });
    // above the stretch, under the tasks
    ui::TaskBox* quicklinks =
        taskPanel()->insertBox(1, QStringLiteral("XPTask2"), QStringLiteral("Favoriten"));
    m_quicklinkBox = new QWidget(quicklinks);
    m_quicklinkBox->setObjectName(QStringLiteral("favoriten"));
    m_quicklinkBox->setMinimumHeight(120);
    quicklinks->addWidget(m_quicklinkBox, 1);
    // quicklinks of form number 1 (add) or 2 (edit); %TITEL% is the title field's text
    auto* quicklinkLayout = new QVBoxLayout(m_quicklinkBox);
    quicklinkLayout->setContentsMargins(0, 0, 0, 0);
    // Form number 1 is the add variant and 2 the edit one. The lambda reads m_form when it is
    // called, and m_form is only set just below, so the title is read as it stands at click time.
    m_quicklinkPanel = new ui::QuicklinkPanel(
        m_ctx, m_store, variant == EntryForm::Variant::Add ? 1 : 2,
        [this] { return m_form->title()->text(); }, false, m_quicklinkBox);
    quicklinkLayout->addWidget(m_quicklinkPanel);

    m_form = new EntryForm(variant, this);
    m_form->setMessageBoxes(m_ctx.boxes);
    workRow()->addWidget(m_form, 1);
    m_commentEditor = new CommentEditor(*m_ctx.boxes, this);

    // Each track link runs its action through command(), like the shortcuts do. fn is copied into
    // the connection so it outlives this constructor.
    const auto wire = [this](TrackBox* box, TrackBox::Link which, std::function<void()> fn) {
        connect(box->link(which), &ui::HoverLink::clicked, this, [this, fn] { command(fn); });
    };
    TrackBox* audio = m_form->audioTracks();
    TrackBox* subtitles = m_form->subtitleTracks();
    wire(audio, TrackBox::Link::Add, [this] { addAudioTrack(); });
    wire(subtitles, TrackBox::Link::Add, [this] { addSubtitle(); });
    wire(audio, TrackBox::Link::Remove, [this, audio] { removeSelected(audio); });
    wire(subtitles, TrackBox::Link::Remove, [this, subtitles] { removeSelected(subtitles); });
    wire(audio, TrackBox::Link::RemoveDuplicates, [this, audio] { removeDuplicates(audio); });
    wire(subtitles, TrackBox::Link::RemoveDuplicates,
         [this, subtitles] { removeDuplicates(subtitles); });
    connect(m_form->commentButton(), &QToolButton::clicked, this,
            [this] { command([this] { editComment(); }); });
    m_form->cover()->installEventFilter(this);
    m_form->removeCover()->installEventFilter(this);
    // The filters go on the viewports because a tree widget's wheel and mouse events arrive at its
    // viewport, not at the widget itself.
    for (QTreeWidget* list : {m_form->audioList(), m_form->subtitleList()})
        list->viewport()->installEventFilter(this);
    m_quicklinkBox->installEventFilter(this);
    // a file dropped on a text field is a cover for the dialog, not text for the field
    for (QWidget* w : findChildren<QWidget*>())
        if (w->acceptDrops())
            w->installEventFilter(this);

    m_keys = new ui::WindowShortcuts(this);
    m_keys->add(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { command([this] { save(); }); });
    m_keys->add(QKeySequence(Qt::CTRL | Qt::Key_M), [this] { command([this] { lookup(); }); });
    m_keys->add(QKeySequence(Qt::CTRL | Qt::Key_E), [this] { command([this] { readIn(); }); });
    // Both Return and keypad Enter are bound, and only for the title field, through addFor.
    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter})
        m_keys->addFor(m_form->title(), QKeySequence(enter),
                       [this] { command([this] { titleEntered(); }); });
}

void EntryDialog::finishShortcuts()
{
    m_keys->claimFromTextFields();
}

EntryDialog::~EntryDialog() = default;

void EntryDialog::loadGenres()
{
    m_form->setGenres(GenreList::names(m_store.genres()));
}

void EntryDialog::showSavedNotice()
{
    // Places the notice 10 pixels in from the dialog's bottom right corner. For a dialog at x 100
    // with width 865, the notice's x is 100 + 865 - 115 - 10 = 840. exec() blocks until the timer
    // closes it after m_noticeMs milliseconds, 800 unless set.
    SavedNotice notice(this, m_noticeMs);
    notice.move(x() + width() - notice.width() - 10, y() + height() - notice.height() - 10);
    notice.exec();
    activateWindow(); // typing and the dialog's keys go on here
}

void EntryDialog::lookup()
{
    const QString title = m_form->title()->text();
    if (title.isEmpty()) {
        m_ctx.boxes->information(this, NoTitleText);
        return;
    }
    // The length test uses the trimmed title, but the search gets the title untrimmed. So "  ab "
    // is refused, while " abc" is searched as typed.
    if (title.trimmed().size() < 3) {
        m_ctx.boxes->information(this, ShortTitleText);
        return;
    }
    // Moving the focus to the title takes it away from any field still being edited before the
    // lookup writes into the form.
    if (m_form->variant() == EntryForm::Variant::Edit)
        m_form->title()->setFocus();
    openLookup(title);
}

void EntryDialog::setLookupService(online::LookupService* service,
                                   std::function<bool()> extendedCast)
{
    // Any earlier lookup dialog is deleted first, so calling this again swaps the service. A null
    // service leaves m_lookupDialog null, and openLookup then does nothing. Each new dialog gets
    // exactly one recordStored connection.
    delete m_lookupDialog;
    m_lookupDialog = nullptr;
    if (service)
        m_lookupDialog = new LookupDialog(m_form->variant() == EntryForm::Variant::Add
                                              ? LookupDialog::Kind::Add
                                              : LookupDialog::Kind::Edit,
                                          m_ctx, *service, *m_form, std::move(extendedCast), this);
    if (m_lookupDialog)
        connect(m_lookupDialog, &LookupDialog::recordStored, this, [this] { lookupStored(); });
}

void EntryDialog::openLookup(const QString& searchTerm)
{
    if (m_lookupDialog)
        m_lookupDialog->run(searchTerm);
}

void EntryDialog::readIn()
{
    const QString source = readInFolder();
    // An empty source means the choice was cancelled, and nothing changes. A folder without disc
    // data gets the subclass's warning instead.
    if (source.isEmpty())
        return;
    const std::optional<QString> discFolder = disc::DiscReadIn::findDiscFolder(source);
    if (!discFolder) {
        warnNoDiscData();
        return;
    }
    // read in full before anything changes: a damaged file leaves the dialog as it was
    const disc::DiscReading reading = disc::DiscReadIn::read(*discFolder, m_volumeSize);
    // Both track lists are replaced, not appended to. The running time is replaced only where the
    // subclass accepts the typed value; the edit dialog does so for an empty field or "0". The
    // medium type from the reading is used directly as an index into the medium type box.
    m_form->audioTracks()->setRows(reading.audioRows);
    m_form->subtitleTracks()->setRows(reading.subtitleRows);
    if (replacesRunningTime(m_form->runningTime()->text()))
        m_form->runningTime()->setText(QString::number(reading.runningTime));
    if (focusesTitleAfterReadIn())
        m_form->title()->setFocus();
    m_form->setPictureStandard(reading.videoStandard);
    m_form->mediumType()->setCurrentIndex(reading.mediumType);
    readInDone();
}

void EntryDialog::addAudioTrack()
{
    TrackBox* box = m_form->audioTracks();
    const QStringList typed = box->typedRow();
    // Refuses a row with any empty part, so every column of the typed row must be chosen. After
    // adding, the typed row is cleared, unlike in addSubtitle.
    if (typed.contains(QString())) {
        m_ctx.boxes->information(this, AudioIncompleteText);
        return;
    }
    // rows() << typed appends to a copy, which setRows then shows as the whole list.
    box->setRows(box->rows() << typed);
    box->clearTypedRow();
    tracksChanged();
}

void EntryDialog::addSubtitle()
{
    TrackBox* box = m_form->subtitleTracks();
    const QStringList typed = box->typedRow();
    if (typed.contains(QString())) {
        m_ctx.boxes->information(this, m_names.subtitleIncompleteText);
        return;
    }
    // the typed line stays for the next subtitle that differs in one part only
    box->setRows(box->rows() << typed);
    tracksChanged();
}

void EntryDialog::removeSelected(TrackBox* box)
{
    QTreeWidgetItem* item = box->list()->currentItem();
    // Only a current item that is also selected is removed. A list whose selection was cleared
    // keeps its rows even though it still has a current item.
    if (!item || !item->isSelected())
        return;
    delete item;
    box->setRows(box->rows()); // colours and hints follow the rows that moved up
    tracksChanged();
}

void EntryDialog::removeDuplicates(TrackBox* box)
{
    QList<QStringList> rows = box->rows();
    TrackRows::removeDuplicates(rows);
    box->setRows(rows);
    QTreeWidget* list = box->list();
    // After the rows are rebuilt, the first row is made current; a list left empty gets no current
    // item.
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
    tracksChanged();
}

void EntryDialog::editComment()
{
    QLineEdit* field = m_form->comment();
    // Centres the editor horizontally over the dialog and places its bottom edge 40 pixels above a
    // point 2 pixels above the comment field's bottom. For example, an anchor y of 600 and an
    // editor height of 200 give y 360.
    const QPoint anchor = field->mapToGlobal(QPoint(field->width() - 5, field->height() - 2));
    m_commentEditor->move(x() + width() / 2 - m_commentEditor->width() / 2,
                          anchor.y() - 40 - m_commentEditor->height());
    // the editor works on the field's text, whether typed or stored
    const QString before = field->text();
    m_commentEditor->setText(before);
    m_commentEditor->exec();
    const QString after = m_commentEditor->text();
    field->setText(after);
    // Fires only when the text differs, so opening and closing the editor without an edit leaves
    // the edit dialog unchanged.
    if (after != before)
        commentChanged();
}

void EntryDialog::chooseCover()
{
    const QString path =
        m_ctx.files->openFile(this, QStringLiteral("Cover suchen"), m_names.coverFilter);
    // A cancelled chooser gives an empty path. A typed name with any suffix other than jpg, jpeg
    // or bmp is ignored without a message.
    if (!path.isEmpty() && isPictureFile(path)) {
        m_form->setCoverPath(path);
        coverChosen();
    }
}

void EntryDialog::takeDroppedFile(const QString& path)
{
    // Drops pass the same suffix check as the chooser. Any other file was already accepted by the
    // drag but changes nothing.
    if (isPictureFile(path)) {
        m_form->setCoverPath(path);
        coverDropped();
    }
}

void EntryDialog::removeCover()
{
    // The path is cleared unless the label already shows kCoverAfterClearing. coverRemoved runs in
    // both cases, so the edit dialog marks the cover changed even when there was no cover.
    if (m_form->cover()->text() != kCoverAfterClearing)
        m_form->setCoverPath(QString());
    coverRemoved();
}

void EntryDialog::dragEnterEvent(QDragEnterEvent* event)
{
    // On the dialog itself, only drags carrying URLs are accepted; whether the URL is a local file
    // is checked in takeFileDrag.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void EntryDialog::dropEvent(QDropEvent* event)
{
    takeFileDrag(event);
}

void EntryDialog::rebuildQuicklinks()
{
    // The offset is reset before rebuilding, so the new quicklinks start unscrolled.
    m_quicklinkScroll = 0;
    m_quicklinkPanel->rebuild();
}

bool EntryDialog::handleWheel(QObject* watched, QWheelEvent* event)
{
    // angleDelta().y() is negative when the wheel turns toward the user, which moves one row down.
    // A purely horizontal turn gives 0 and falls through to the default handling.
    const int steps = event->angleDelta().y();
    if (steps == 0)
        return false;
    for (QTreeWidget* list : {m_form->audioList(), m_form->subtitleList()}) {
        if (watched != list->viewport())
            continue;
        const int count = list->topLevelItemCount();
        if (count == 0)
            return true;
        QTreeWidgetItem* current = list->currentItem();
        const int row = current && current->isSelected() ? list->indexOfTopLevelItem(current) : -1;
        int next = row;
        // With no selected row, turning down picks row 0 and turning up does nothing. For three
        // rows, down from row 2 gives min(3, 2) = 2 and stays on the last row, while up from row 0
        // stays on row 0. An empty list still eats the event.
        if (steps < 0)
            next = row < 0 ? 0 : std::min(row + 1, count - 1);
        else if (row > 0)
            next = row - 1;
        if (next >= 0) {
            list->setCurrentItem(list->topLevelItem(next));
            list->scrollToItem(list->topLevelItem(next));
        }
        return true;
    }
    if (watched == m_quicklinkBox) {
        // Moves 2 per wheel event whatever the delta, and never goes below 0. For example, three
        // events down and four up give 2, 4, 6, then 4, 2, 0, 0.
        if (steps < 0)
            m_quicklinkScroll += 2;
        else if (m_quicklinkScroll > 0)
            m_quicklinkScroll -= 2;
        m_quicklinkPanel->setScrollOffset(m_quicklinkScroll);
        return true;
    }
    // Any other watched object returns false, so its normal wheel handling runs.
    return false;
}

bool EntryDialog::takeFileDrag(QEvent* event)
{
    // The cast also serves DragEnter and DragMove, whose Qt event classes derive from QDropEvent.
    // A local file is accepted at every stage so the cursor shows a drop is possible, but only the
    // Drop itself sets the cover, and only the first URL counts.
    auto* drop = static_cast<QDropEvent*>(event);
    const QList<QUrl> urls = drop->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return false;
    drop->acceptProposedAction();
    if (event->type() == QEvent::Drop)
        command([&] { takeDroppedFile(urls.first().toLocalFile()); });
    return true;
}

bool EntryDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Drag events on child widgets are taken here first, so a text field never gets a dropped file
    // as text. The dialog's own drags go to dragEnterEvent and dropEvent instead, and a drag
    // without a local file falls through to the child.
    if ((event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
         event->type() == QEvent::Drop) &&
        watched != this && takeFileDrag(event))
        return true;
    if (event->type() == QEvent::Wheel) {
        if (handleWheel(watched, static_cast<QWheelEvent*>(event)))
            return true;
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Cover actions fire on the left button's release, not the press, and the event is eaten;
        // the edit dialog's own filter sees the press first.
        if (watched == m_form->cover()) {
            command([this] { chooseCover(); });
            return true;
        }
        if (watched == m_form->removeCover()) {
            command([this] { removeCover(); });
            return true;
        }
    }
    // Falls back to the base filter, so unhandled events reach their targets.
    return QWidget::eventFilter(watched, event);
}

} // namespace korvel::entry
