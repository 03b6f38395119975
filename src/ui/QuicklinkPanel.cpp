/*
 * Shows one window's favourites as a column of clickable labels, each with a 16-pixel picture, and
 * opens a link's target when its label is clicked. The panel rebuilds its labels from the
 * catalog's favourites when a catalog opens and when quicklinks change. A change made while a
 * modal dialog is open waits until that dialog finishes. Label geometry comes from the Quicklinks
 * helpers, using the scroll offset and the panel width, and is redone on rebuild, resize and
 * scroll. Rebuilds and clicks run through guarded, so an error shows a box instead of ending the
 * program.
 */
#include "ui/QuicklinkPanel.h"

#include "store/CatalogStore.h"
#include "ui/AppContext.h"
#include "ui/Desktop.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QUrl>
#include <QWheelEvent>

namespace korvel::ui {

namespace {
constexpr int kPictureSize = 16;

QIcon drawn(const std::function<void(QPainter&)>& draw)
{
    // A transparent 16 by 16 pixmap, drawn with antialiasing, so only the drawn shape shows.
    QPixmap pm(kPictureSize, kPictureSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    return QIcon(pm);
}

QIcon pictureOf(const Quicklink& link, Quicklinks::Picture kind)
{
    switch (kind) {
    case Quicklinks::Picture::OwnIcon: {
        // Uses the file's system icon, and falls back to the program picture when there is none.
        const QIcon own = QFileIconProvider().icon(QFileInfo(link.target));
        return own.isNull() ? QuicklinkPanel::programPicture() : own;
    }
    case Quicklinks::Picture::Web:
        return QuicklinkPanel::webPicture();
    case Quicklinks::Picture::Program:
        return QuicklinkPanel::programPicture();
    case Quicklinks::Picture::Folder:
        // Folder, like any other value, falls through to the folder picture after the switch.
        break;
    }
    return QuicklinkPanel::folderPicture();
}
} // namespace

QuicklinkLabel::QuicklinkLabel(const Quicklink& link, QWidget* parent)
    : ui::HoverLink(QStringLiteral("quicklink%1").arg(link.key), link.name, parent),
      m_key(link.key), m_picture(Quicklinks::pictureFor(link)), m_icon(pictureOf(link, m_picture))
{
    // The indent reserves the picture's width plus a 4-pixel gap, so the text starts at 20.
    setIndent(kPictureSize + 4);
    setTextFormat(Qt::PlainText);
}

void QuicklinkLabel::paintEvent(QPaintEvent* event)
{
    // The base class draws the text first. The picture is then drawn at the left, centred
    // vertically; for example, a height of 20 puts its top at 2.
    ui::HoverLink::paintEvent(event);
    QPainter p(this);
    m_icon.paint(&p, QRect(0, (height() - kPictureSize) / 2, kPictureSize, kPictureSize));
}

QuicklinkPanel::QuicklinkPanel(ui::AppContext& context, store::CatalogStore& store, int formNumber,
                               std::function<QString()> currentTitle, bool ownWheel,
                               QWidget* parent)
    : QWidget(parent), m_ctx(context), m_store(store), m_form(formNumber),
      m_title(std::move(currentTitle)), m_ownWheel(ownWheel)
{
    setObjectName(QStringLiteral("quicklinks%1").arg(formNumber));
    // the links follow the catalog's favourites wherever they are changed
    const auto reread = [this] { ui::guarded(*m_ctx.boxes, this, [this] { rebuild(); }); };
    connect(&m_store.events(), &store::CatalogEvents::catalogOpened, this, reread);
    // changed in the quicklinks dialog: the panels show the links once it has closed, not
    // while the user is still editing them
    connect(&m_store.events(), &store::CatalogEvents::quicklinksChanged, this, [this, reread] {
        // When no modal widget is open, or when it is not a QDialog, the links are rebuilt at
        // once.
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal) {
            reread();
            return;
        }
        // Repeated announcements during the same dialog add only one connection. QPointer clears
        // m_waitingFor if the dialog is deleted.
        if (m_waitingFor == modal)
            return;
        m_waitingFor = modal;
        connect(
            modal, &QDialog::finished, this,
            [this, reread] {
                // Cleared before rebuilding so that a later dialog gets its own wait. The
                // single-shot connection removes itself after the first finish.
                m_waitingFor = nullptr;
                reread();
            },
            Qt::SingleShotConnection);
    });
}

void QuicklinkPanel::clear()
{
    // The labels are deleted and the offset is reset, so a rebuilt column starts at the top.
    qDeleteAll(m_labels);
    m_labels.clear();
    m_offset = 0;
}

void QuicklinkPanel::rebuild()
{
    clear();
    for (const Quicklink& link : Quicklinks::forForm(m_store.favoritendb(), m_form)) {
        auto* label = new QuicklinkLabel(link, this);
        // Only the key is captured, so a click reads the link's current target from the catalog at
        // that moment.
        const int key = link.key;
        connect(label, &ui::HoverLink::clicked, this,
                [this, key] { ui::guarded(*m_ctx.boxes, this, [this, key] { open(key); }); });
        m_labels << label;
        // A child created after its parent is already visible stays hidden until it is shown.
        label->show();
    }
    placeLabels();
}

void QuicklinkPanel::placeLabels()
{
    // The top of label i comes from its index and the scroll offset. Each label's width comes from
    // the panel's width.
    for (int i = 0; i < m_labels.size(); ++i)
        m_labels[i]->setGeometry(Quicklinks::LabelLeft, Quicklinks::labelTop(i, m_offset),
                                 Quicklinks::labelWidth(width()), Quicklinks::LabelHeight);
}

void QuicklinkPanel::setScrollOffset(int offset)
{
    m_offset = offset;
    placeLabels();
}

void QuicklinkPanel::open(int key)
{
    // An unknown key gives an empty target. Without a title function, an empty title is put in.
    const QString target = Quicklinks::withTitle(Quicklinks::targetOf(m_store.favoritendb(), key),
                                                 m_title ? m_title() : QString());
    const LinkTarget t = Quicklinks::classify(target);
    bool opened = true;
    switch (t.kind) {
    // An empty target opens nothing, and opened stays true, so no warning is shown.
    case LinkTarget::Kind::Nothing:
        break;
    case LinkTarget::Kind::Address:
        // TolerantMode accepts addresses typed loosely, for example with spaces.
        opened = m_ctx.desktop->openUrl(QUrl(t.text, QUrl::TolerantMode));
        break;
    case LinkTarget::Kind::Program:
        // on a stick or a share every file may carry the execute bit: a document that does
        // not start as a program is opened as a document
        opened = m_ctx.desktop->startProgram(t.text) ||
                 m_ctx.desktop->openUrl(QUrl::fromLocalFile(t.text));
        break;
    case LinkTarget::Kind::File:
        // The desktop's opener would be started for a missing file too, and fail unseen.
        opened = QFileInfo::exists(t.text) && m_ctx.desktop->openUrl(QUrl::fromLocalFile(t.text));
        break;
    }
    // Otherwise a click on a broken link would look as if nothing had been clicked.
    if (!opened)
        m_ctx.boxes->warning(this, Quicklinks::notOpenedText(target.trimmed()));
}

void QuicklinkPanel::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // A purely horizontal turn has a vertical delta of 0. Ignoring the event passes it on to the
    // parent.
    if (!m_ownWheel || delta == 0) {
        event->ignore(); // the window turns it
        return;
    }
    // A negative delta turns down and raises the offset.
    setScrollOffset(Quicklinks::wheelOffset(m_offset, delta < 0));
    event->accept();
}

void QuicklinkPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Label widths follow the panel's width, so they are placed again after every resize.
    placeLabels();
}

QIcon QuicklinkPanel::webPicture()
{
    return drawn([](QPainter& p) {
        // A globe: a filled circle, a narrow meridian ellipse and three horizontal lines.
        p.setPen(QPen(QColor(30, 90, 170), 1.2));
        p.setBrush(QColor(120, 180, 240));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5, 1.5, 6, 13));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        p.drawLine(QPointF(3, 4.5), QPointF(13, 4.5));
        p.drawLine(QPointF(3, 11.5), QPointF(13, 11.5));
    });
}

QIcon QuicklinkPanel::programPicture()
{
    return drawn([](QPainter& p) {
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::white);
        // A white window frame with a blue band along its top.
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.fillRect(QRectF(2, 3, 12, 3), QColor(30, 90, 170));
    });
}

QIcon QuicklinkPanel::folderPicture()
{
    // The folder picture is the style's standard folder icon, so it follows the current style.
    return qApp->style()->standardIcon(QStyle::SP_DirIcon);
}

} // namespace korvel::ui
