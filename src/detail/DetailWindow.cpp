/*
 * The detail window of one catalog entry: it is built once at fixed positions, and fill then
 * writes a DetailContent into its labels, pictures and boxes. The description, the comment and the
 * extras list are child widgets inside clipping boxes; three ScrollRange values move them up by
 * their offset, driven by arrow buttons and the wheel. The "..." markers that fill computes decide
 * which credit lines are too long, and only those lines open a HoverBox. Director and music open
 * theirs at once, while title, cast, producer and other wait for the single-shot showme timer.
 * Closing emits closedWith, telling whether editing was asked for.
 */
#include "detail/DetailWindow.h"

#include "detail/CoverViewer.h"
#include "detail/DetailPictures.h"
#include "detail/DetailWidgets.h"
#include "store/CatalogStore.h"
#include "store/WindowGeometry.h"
#include "ui/AppContext.h"
#include "ui/ClickLabel.h"
#include "ui/Desktop.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "ui/WindowShortcuts.h"

#include <QAction>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

namespace korvel::detail {

namespace {
constexpr int kCoverWidth = 265;
constexpr int kCoverHeight = 169;
constexpr int kValueWidth = 421;
constexpr int kOtherWidth = 481;
constexpr int kDescriptionWidth = 761;
constexpr int kDescriptionHeight = 124;
constexpr int kDescriptionLayoutWidth = 585;
constexpr int kCommentLayoutWidth = 209;
constexpr int kCommentBoxWidth = 289;
constexpr int kCommentBoxHeight = 145;
constexpr int kExtrasBoxWidth = 257;
constexpr int kExtrasBoxHeight = 74;
constexpr int kExtrasCentre = 128;
// Upper limit for the title hover box's text width, in Arial 8 bold.
constexpr int kTitleBoxMaxText = 608;
// Subtracted from the measured width of the rich anderes text, because the metrics count its
// markup characters as if they were visible text.
constexpr int kAnderesTagAllowance = 92;

QFont arial(int points, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

QFont titleFont()
{
    return arial(13, true);
}

QLabel* label(QWidget* parent, const char* name, const QRect& geometry, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    l->setTextFormat(Qt::PlainText);
    return l;
}

ui::ClickLabel* clickLabel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* l = new ui::ClickLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(geometry);
    return l;
}

ui::ClickLabel* pictureButton(QWidget* parent, const char* name, Picture which, QPoint at)
{
    ui::ClickLabel* l = clickLabel(parent, name, QRect(at, QSize(16, 16)));
    l->setPixmap(picture(which));
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

int notches(const QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return 0;
    // A wheel notch is 120 units and upward is positive, so -240 gives 2 steps down. A partial
    // delta such as 60 gives 0 by division, and the fallback turns it into -1, so any nonzero
    // delta moves one step.
    const int n = -delta / 120;
    return n != 0 ? n : (delta < 0 ? 1 : -1);
}
} // namespace

DetailWindow::DetailWindow(ui::AppContext& context, store::CatalogStore& store, CoverViewer* viewer,
                           QWidget* parent)
    : ui::TaskDialog(*context.boxes, parent,
                     {.objectName = QStringLiteral("TForm4"),
                      .size = {kClientWidth, kClientHeight},
                      .white = true}),
      m_ctx(context), m_store(store), m_viewer(viewer)
{
    // Application-modal: the rest of the program takes no input while the details are open.
    setWindowModality(Qt::ApplicationModal);
    // The two keys name where this window's place is remembered between showings.
    rememberPlace(m_store, QStringLiteral("form4x"), QStringLiteral("form4y"));
    build();

    m_showme = new QTimer(this);
    m_showme->setObjectName(QStringLiteral("showme"));
    m_showme->setSingleShot(true);
    // Single shot: each hover on a delayed line starts it anew, and hoverLeft stops it.
    m_showme->setInterval(kHoverDelayMs);
    connect(m_showme, &QTimer::timeout, this, [this] { command([this] { showmeTimer(); }); });

    // The window menu of a desktop cannot be extended here: the two commands live in the
    // window's own context menu and on keys.
    m_editAction = new QAction(QStringLiteral("Bearbeiten\tStrg+B"), this);
    // The "\tStrg+B" text only shows the key in the menu; the key itself is registered below
    // through WindowShortcuts.
    m_editAction->setObjectName(QStringLiteral("Bearbeiten"));
    connect(m_editAction, &QAction::triggered, this,
            [this] { command([this] { requestEdit(); }); });
    m_printAction = new QAction(QStringLiteral("Drucken\tStrg+P"), this);
    m_printAction->setObjectName(QStringLiteral("Drucken"));
    connect(m_printAction, &QAction::triggered, this,
            [this] { command([this] { requestCoverPrint(); }); });
    addAction(m_editAction);
    addAction(m_printAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* keys = new ui::WindowShortcuts(this);
    keys->add(QKeySequence(Qt::CTRL | Qt::Key_B), [this] { command([this] { requestEdit(); }); });
    keys->add(QKeySequence(Qt::CTRL | Qt::Key_P),
              [this] { command([this] { requestCoverPrint(); }); });
}

DetailWindow::~DetailWindow() = default;

void DetailWindow::build()
{
    m_titel = clickLabel(this, "titel", QRect(12, 8, kTitleWidth, 24));
    m_titel->setFont(titleFont());
    m_originaltitel = label(this, "originaltitel", QRect(12, 32, kTitleWidth, 16));
    m_originaltitel->setFont(arial(8, true));
    for (int i = 0; i < 5; ++i) {
        // Five 16 px stars, 18 px apart from x 420 (420, 438, ..., 492), named stern1 to stern5.
        m_stars[i] = label(this, nullptr, QRect(420 + 18 * i, 10, 16, 16));
        m_stars[i]->setObjectName(QStringLiteral("stern%1").arg(i + 1));
    }
    m_kommentar = clickLabel(this, "kommentar", QRect(420, 30, 90, 14));
    m_kommentar->setText(QStringLiteral("Kommentar"));
    m_kommentar->setFont(arial(8, true));
    m_kommentar->setCursor(Qt::PointingHandCursor);
    // Toggles the comment panel; opening it puts the comment back at its top.
    connect(m_kommentar, &ui::ClickLabel::clicked, this,
            [this] { command([this] { setCommentShown(!m_commentPanel->isVisible()); }); });
    // Underline on hover marks the caption as clickable.
    connect(m_kommentar, &ui::ClickLabel::entered, this, [this] {
        QFont f = m_kommentar->font();
        f.setUnderline(true);
        m_kommentar->setFont(f);
    });
    connect(m_kommentar, &ui::ClickLabel::left, this, [this] {
        QFont f = m_kommentar->font();
        f.setUnderline(false);
        m_kommentar->setFont(f);
    });

    buildCredits();

    m_cover = clickLabel(this, "cover", QRect(530, 8, kCoverWidth, kCoverHeight));
    connect(m_cover, &ui::ClickLabel::clicked, this, [this] { command([this] { openCover(); }); });

    // Fixed-size box that clips the description view inside it; scrolling moves the view up within
    // it.
    m_descriptionBox = new QWidget(this);
    m_descriptionBox->setObjectName(QStringLiteral("ScrollBox1"));
    m_descriptionBox->setGeometry(12, 184, kDescriptionWidth, kDescriptionHeight);
    m_beschreibung = new HtmlView(m_descriptionBox);
    m_beschreibung->setObjectName(QStringLiteral("beschreibung"));
    m_beschreibung->setGeometry(0, 0, kDescriptionWidth, kDescriptionHeight);

    buildLanguagesAndDisc();
    buildNotebook();

    m_label11 = label(this, "Label11", QRect(12, 472, 380, 14));
    m_label10 = label(this, "Label10", QRect(400, 472, 403, 14));
    m_label10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Both footer lines are drawn in silver.
    for (QLabel* l : {m_label10, m_label11}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(192, 192, 192));
        l->setPalette(p);
    }

    buildCommentBox();
    // panel1 is shared by director, music, cast and producer, and each of them sets its title in
    // setContent.
    m_panel1 = new HoverBox(QStringLiteral("panel1"), QString(), this);
    m_panel2 = new HoverBox(QStringLiteral("panel2"), QStringLiteral("Zusatzinfos"), this);
    m_panel3 = new HoverBox(QStringLiteral("panel3"), QStringLiteral("Titel"), this);
}

void DetailWindow::buildCredits()
{
    // Captions are plain labels in rows 16 px apart from y 56: Regie 56, Produzent 72, Darsteller
    // 88, Genre 104, Musik 120.
    const auto credit = [this](const char* caption, int row) {
        QLabel* c =
            label(this, nullptr, QRect(12, 56 + 16 * row, 70, 16), QString::fromUtf8(caption));
        c->setFont(arial(8, true));
    };
    const auto value = [this](const char* name, int row) {
        ui::ClickLabel* l = clickLabel(this, name, QRect(84, 56 + 16 * row, kValueWidth, 16));
        return l;
    };
    // Hidden "..." markers sit 2 px right of their value, at x 84 + 421 + 2 = 507; showMarkers
    // decides which ones show.
    const auto marker = [this](const char* name, int y, int x) {
        QLabel* m = label(this, name, QRect(x, y, 16, 16), QStringLiteral("..."));
        m->setFont(arial(8, true));
        m->hide();
        return m;
    };
    credit("Regie:", 0);
    credit("Produzent:", 1);
    credit("Darsteller:", 2);
    credit("Genre:", 3);
    credit("Musik:", 4);
    m_regie = value("regie", 0);
    m_produzent = value("produzent", 1);
    m_darsteller = value("darsteller", 2);
    // Genre is a plain label: it has no marker and no hover box.
    m_genre = label(this, "genre", QRect(84, 56 + 16 * 3, kValueWidth, 16));
    m_musik = value("musik", 4);
    const int markerX = 84 + kValueWidth + 2;
    m_regieLong = marker("regie_toolong", 56, markerX);
    m_produzentLong = marker("produzent_toolong", 72, markerX);
    m_darstellerLong = marker("darsteller_toolong", 88, markerX);
    m_musikLong = marker("musik_toolong", 120, markerX);
    m_anderes = clickLabel(this, "anderes", QRect(12, 140, kOtherWidth, 16));
    // Rich text, so the label names in anderes can carry markup such as bold.
    m_anderes->setTextFormat(Qt::RichText);
    m_anderesLong = marker("anderes_toolong", 140, 12 + kOtherWidth + 2);

    const auto hover = [this](ui::ClickLabel* l, HoverLine line) {
        // Only entering goes through command; moves and leaving are handled directly.
        connect(l, &ui::ClickLabel::entered, this,
                [this, line](QPoint p) { command([this, line, p] { hoverEntered(line, p); }); });
        connect(l, &ui::ClickLabel::moved, this, [this, line](QPoint p) { hoverMoved(line, p); });
        connect(l, &ui::ClickLabel::left, this, [this] { hoverLeft(); });
    };
    hover(m_titel, HoverLine::Title);
    hover(m_darsteller, HoverLine::Cast);
    hover(m_produzent, HoverLine::Producer);
    hover(m_anderes, HoverLine::Other);
    hover(m_regie, HoverLine::Director);
    hover(m_musik, HoverLine::Music);
}

void DetailWindow::buildLanguagesAndDisc()
{
    const auto heading = [this](const char* text, QRect r) {
        label(this, nullptr, r, QString::fromUtf8(text))->setFont(arial(8, true));
    };
    heading("Sprachen", QRect(12, 316, 100, 14));
    heading("Tonformat", QRect(116, 316, 110, 14));
    heading("Untertitel", QRect(230, 316, 100, 14));
    for (int i = 0; i < 3; ++i) {
        // Three rows, 14 px apart, for languages and sound formats; fill writes the three strings
        // from DetailContent.
        m_sprache[i] = label(this, nullptr, QRect(12, 332 + 14 * i, 100, 14));
        m_sprache[i]->setObjectName(QStringLiteral("sprache%1").arg(i + 1));
        m_tonformat[i] = label(this, nullptr, QRect(116, 332 + 14 * i, 110, 14));
        m_tonformat[i]->setObjectName(QStringLiteral("tonformat%1").arg(i + 1));
    }
    m_untertitel = label(this, "untertitel", QRect(230, 332, 100, 56));
    m_untertitel->setWordWrap(true);
    m_untertitel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Its visibility and tool tip come from the content in fill.
    m_moreLanguages =
        label(this, "weitereSprachen", QRect(12, 376, 110, 14), QStringLiteral("weitere Sprachen"));
    QFont underlined = font();
    underlined.setUnderline(true);
    m_moreLanguages->setFont(underlined);

    m_bildformat = label(this, "bildformat", QRect(340, 316, 130, 14));
    m_dvdformat = label(this, "dvdformat", QRect(340, 334, 60, 18));
    m_dvdformat->setFrameShape(QFrame::Box);
    m_dvdformat->setAlignment(Qt::AlignCenter);
    m_laufzeit = label(this, "laufzeit", QRect(340, 358, 130, 14));
    // All seven region pictures sit on the same spot, hidden; fill shows at most the one whose
    // index equals the content's region.
    for (int i = 0; i < 7; ++i) {
        m_regions[i] = label(this, nullptr, QRect(412, 334, 32, 32));
        m_regions[i]->setObjectName(QStringLiteral("r%1").arg(i));
        m_regions[i]->setPixmap(picture(regionPicture(i)));
        m_regions[i]->hide();
    }
    // Label8 carries the TV standard text.
    m_label8 = label(this, "Label8", QRect(340, 378, 80, 32));
    m_label8->setFont(arial(19, true));
    m_label8->setFrameShape(QFrame::Box);
    m_label8->setAlignment(Qt::AlignCenter);
}

void DetailWindow::buildNotebook()
{
    m_notebook = new QStackedWidget(this);
    m_notebook->setObjectName(QStringLiteral("Notebook1"));
    m_notebook->setGeometry(530, 316, 275, 150);

    auto* page1 = new QWidget(m_notebook);
    m_fskBadge = label(page1, "fskbadge", QRect(0, 0, 60, 60));
    m_fsk = label(page1, "fsk", QRect(0, 62, 60, 14));
    m_fsk->setFont(arial(8, true));
    m_fsk->setAlignment(Qt::AlignCenter);
    auto* ean = new QGroupBox(QStringLiteral("EAN"), page1);
    ean->setGeometry(70, 0, 121, 90);
    m_barimage = label(ean, "barimage", QRect(8, 18, barCodeWidth, barCodeHeight));
    m_eancode = label(ean, "eancode", QRect(4, 68, 113, 16));
    m_eancode->setAlignment(Qt::AlignCenter);
    m_preislabel = label(page1, "preislabel", QRect(70, 96, 180, 28));
    m_preislabel->setFont(arial(16, true));
    // Goes to page 2; fillExtras shows this arrow only when the entry has extras.
    m_pfeilrechts = pictureButton(page1, "pfeilrechts", Picture::ArrowRight, QPoint(255, 128));
    connect(m_pfeilrechts, &ui::ClickLabel::clicked, this,
            [this] { m_notebook->setCurrentIndex(1); });
    m_notebook->addWidget(page1);

    auto* page2 = new QWidget(m_notebook);
    label(page2, nullptr, QRect(0, 0, 200, 16), QStringLiteral("DVD Extras"))
        ->setFont(arial(8, true));
    // Fixed 257×74 box that clips the extras list; scrollExtras moves the content widget up inside
    // it.
    m_extrasBox = new QWidget(page2);
    m_extrasBox->setObjectName(QStringLiteral("ScrollBox3"));
    m_extrasBox->setGeometry(0, 18, kExtrasBoxWidth, kExtrasBoxHeight);
    m_extrasContent = new QWidget(m_extrasBox);
    m_extrasContent->setObjectName(QStringLiteral("ExtrasList"));
    m_extrasUp = pictureButton(page2, "Image11", Picture::ArrowUp, QPoint(259, 18));
    m_extrasDown = pictureButton(page2, "Image12", Picture::ArrowDown, QPoint(259, 76));
    connect(m_extrasUp, &ui::ClickLabel::clicked, this, [this] { scrollExtras(-1); });
    connect(m_extrasDown, &ui::ClickLabel::clicked, this, [this] { scrollExtras(1); });
    m_pfeillinks = pictureButton(page2, "pfeillinks", Picture::ArrowLeft, QPoint(255, 128));
    connect(m_pfeillinks, &ui::ClickLabel::clicked, this,
            [this] { m_notebook->setCurrentIndex(0); });
    m_notebook->addWidget(page2);
}

void DetailWindow::buildCommentBox()
{
    m_commentPanel = new QFrame(this);
    m_commentPanel->setObjectName(QStringLiteral("XPTask1"));
    static_cast<QFrame*>(m_commentPanel)->setFrameShape(QFrame::Box);
    m_commentPanel->setAutoFillBackground(true);
    // The panel is 40 px taller than the scroll box, leaving room for the close button below it;
    // fillComment resizes both to the comment.
    m_commentPanel->setGeometry(410, 48, 322, kCommentBoxHeight + 40);
    m_commentBox = new QWidget(m_commentPanel);
    m_commentBox->setObjectName(QStringLiteral("ScrollBox2"));
    m_commentBox->setGeometry(8, 8, kCommentBoxWidth, kCommentBoxHeight);
    m_commentView = new HtmlView(m_commentBox);
    m_commentView->setObjectName(QStringLiteral("HTMLLabel1"));
    // A link in the comment is opened by the desktop's URL handler.
    m_commentView->onLink = [this](const QString& href) {
        command([this, href] { m_ctx.desktop->openUrl(QUrl(href)); });
    };
    m_commentUp = pictureButton(m_commentPanel, "pfeiloben", Picture::ArrowUp, QPoint(300, 8));
    m_commentDown = pictureButton(m_commentPanel, "pfeilunten", Picture::ArrowDown,
                                  QPoint(300, 8 + kCommentBoxHeight - 16));
    connect(m_commentUp, &ui::ClickLabel::clicked, this, [this] { scrollComment(-1); });
    connect(m_commentDown, &ui::ClickLabel::clicked, this, [this] { scrollComment(1); });
    m_commentClose = pictureButton(m_commentPanel, "Image10", Picture::Close,
                                   QPoint(8 + kCommentBoxWidth - 16, kCommentBoxHeight + 10));
    connect(m_commentClose, &ui::ClickLabel::clicked, this, [this] { setCommentShown(false); });
    // Starts hidden; the Kommentar caption or setCommentShown opens it.
    m_commentPanel->hide();
}

void DetailWindow::showEntry(const DetailContent& content)
{
    fill(content);
    show();
    activateWindow();
}

void DetailWindow::fill(const DetailContent& c)
{
    m_content = c;
    setWindowTitle(c.caption);

    const QFontMetrics titleMetrics(titleFont());
    const ShortTitle title = shortenTitle(c.fullTitle, kTitleWidth, [&](const QString& s) {
        return titleMetrics.horizontalAdvance(s);
    });
    // The titleLine is shown when the title fits; when it doesn't, the font-shortened title ending
    // in "..." is shown instead.
    m_titel->setText(title.cut ? title.text : c.titleLine);
    m_originaltitel->setText(c.originaltitel);
    m_darsteller->setText(c.darsteller);
    m_regie->setText(c.regie);
    m_produzent->setText(c.produzent);
    m_genre->setText(c.genre);
    m_musik->setText(c.musik);
    m_laufzeit->setText(c.laufzeit);
    for (int i = 0; i < 5; ++i)
        m_stars[i]->setPixmap(picture(starPicture(c.stars[size_t(i)])));

    // Without a valid bar code, the image is hidden and any earlier picture is cleared.
    m_barimage->setVisible(c.barCode.valid);
    m_barimage->setPixmap(c.barCode.valid ? QPixmap::fromImage(c.barCode.image) : QPixmap());
    m_eancode->setText(c.barCode.label);
    // Every entry opens on page 1 (age rating, EAN and price).
    m_notebook->setCurrentIndex(0);
    m_preislabel->setText(c.price);

    fillComment();
    fillExtras();
    for (int i = 0; i < 7; ++i)
        m_regions[i]->setVisible(c.region == i);
    m_anderes->setText(c.anderes);

    m_fsk->setText(c.fskOverlay);
    // The overlay text is shown only on the sign and check mark pictures.
    m_fsk->setVisible(c.badge == AgeBadge::Prohibited || c.badge == AgeBadge::Allowed);
    m_fskBadge->setPixmap(badgePicture(c.badge));
    // AgeBadge::None has a null pixmap, so the badge label is hidden as well.
    m_fskBadge->setVisible(c.badge != AgeBadge::None);

    m_bildformat->setText(c.bildformat);
    m_label8->setText(c.tvStandard);
    m_dvdformat->setText(c.dvdformat);
    fillCover();
    fillDescription();
    m_label10->setText(c.footerRight);
    m_label11->setText(c.footerLeft);
    for (int i = 0; i < 3; ++i) {
        m_sprache[i]->setText(c.sprachen[size_t(i)]);
        m_tonformat[i]->setText(c.tonformate[size_t(i)]);
    }
    m_moreLanguages->setVisible(c.moreLanguages);
    m_moreLanguages->setToolTip(c.moreLanguagesTip);
    m_untertitel->setText(c.untertitel);

    // what showing the window does each time
    m_editRequest = false;
    // fillDescription has already made a new range; resetting and scrolling by 0 moves the view
    // itself back to the top.
    m_description.reset();
    scrollDescription(0);
    // Hides any hover box and stops a pending timer left over from the previous entry.
    hoverLeft();
    setCommentShown(false);
    // Runs after all the texts are set, because it measures the labels' current texts.
    showMarkers();
    armTitleBox();
}

void DetailWindow::fillCover()
{
    if (!m_content.hasCover()) {
        // No thumbnail: the placeholder is shown framed, with the arrow cursor, and clicking it
        // opens nothing.
        m_cover->setPixmap(picture(Picture::CoverPlaceholder));
        m_cover->setFrameShape(QFrame::Box);
        m_cover->setCursor(Qt::ArrowCursor);
        return;
    }
    QImage area(kCoverWidth, kCoverHeight, QImage::Format_RGB32);
    area.fill(Qt::white);
    const QImage thumb = QImage::fromData(m_content.coverThumb);
    if (!thumb.isNull()) {
        // narrower: to the right edge; lower: centred from top to bottom
        const int x = thumb.width() < kCoverWidth ? kCoverWidth - thumb.width() : 0;
        const int y = thumb.height() < kCoverHeight ? (kCoverHeight - thumb.height()) / 2 : 0;
        QPainter p(&area);
        p.drawImage(x, y, thumb);
    }
    m_cover->setPixmap(QPixmap::fromImage(area));
    m_cover->setFrameShape(QFrame::NoFrame);
    m_cover->setCursor(Qt::PointingHandCursor);
}

void DetailWindow::fillDescription()
{
    m_beschreibung->setPlainText(m_content.beschreibung);
    const int laidOut = m_beschreibung->heightAt(kDescriptionLayoutWidth);
    // The height is measured at a 585 px layout width, and 28 px are added below the text.
    m_beschreibung->resize(kDescriptionWidth, laidOut + 28);
    // Scrolls until the text's end is 120 px from the top of the box. A 300 px text gives limit
    // 180, and a text of 120 px or less gives 0, so it doesn't scroll.
    m_description = ScrollRange(laidOut - 120, kTextScrollStep);
}

void DetailWindow::fillComment()
{
    m_kommentar->setVisible(m_content.hasComment);
    m_commentView->setHtml(m_content.hasComment ? m_content.kommentar : QString());
    // The view is 28 px taller than the laid-out comment.
    const int height = m_commentView->heightAt(kCommentLayoutWidth) + 28;
    m_commentView->setGeometry(4, 0, kCommentLayoutWidth, height);
    const bool scrolls = height > kCommentBoxHeight;
    m_commentUp->setVisible(scrolls);
    m_commentDown->setVisible(scrolls);
    // the comment scrolls until its end reaches the bottom of the box, not out of sight
    m_comment = ScrollRange(scrolls ? height - kCommentBoxHeight : 0, kTextScrollStep);
    // A 200 px comment scrolls: the limit is 55, the box 145 and the panel 185, with the close
    // button at 155. A 100 px comment doesn't scroll: the box is 108 and the panel 148, with the
    // button at 118.
    const int boxHeight = scrolls ? kCommentBoxHeight : height + 8;
    m_commentBox->resize(kCommentBoxWidth, boxHeight);
    m_commentPanel->resize(m_commentPanel->width(), boxHeight + 40);
    m_commentClose->move(m_commentClose->x(), boxHeight + 10);
}

void DetailWindow::fillExtras()
{
    m_pfeilrechts->setVisible(m_content.hasExtras);
    // Labels from the previous entry are deleted first, so lines never pile up across fills.
    qDeleteAll(m_extrasContent->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly));
    const QFontMetrics metrics(font());
    const ExtrasLayout layout = layoutExtras(
        m_content.extras, [&](const QString& s) { return metrics.horizontalAdvance(s); });
    int bottom = 0;
    for (const ExtrasLine& line : layout.lines) {
        const int w = metrics.horizontalAdvance(line.text) + 2;
        // Each line is centred on x 128: a 100 px text gets width 102 at x 77, and its bullet sits
        // 12 px left of it, at 65.
        const int x = kExtrasCentre - w / 2;
        QLabel* l = label(m_extrasContent, "ExtrasLine",
                          QRect(x, line.top, w, ExtrasLayout::kLineHeight), line.text);
        l->show();
        if (line.bullet) {
            QLabel* b = label(m_extrasContent, "ExtrasBullet",
                              QRect(x - 12, line.top, 10, ExtrasLayout::kLineHeight));
            b->setPixmap(picture(Picture::Bullet));
            b->show();
        }
        bottom = line.top + ExtrasLayout::kLineHeight + ExtrasLayout::kEntryGap;
    }
    // The content is at least as tall as the box, so a short list still fills it.
    m_extrasContent->setGeometry(0, 0, kExtrasBoxWidth, std::max(bottom, kExtrasBoxHeight));
    m_extras = ScrollRange(layout.scrollLimit, ExtrasLayout::kScrollStep);
}

void DetailWindow::showMarkers()
{
    const auto tooLong = [](const QLabel* l, const QString& text, int allowance) {
        // A marker shows when the text is at least as wide as its label: 421 px of text in the 421
        // px regie label is enough. For anderes, 92 px are first taken off for the markup.
        return QFontMetrics(l->font()).horizontalAdvance(text) - allowance >= l->width();
    };
    m_regieLong->setVisible(tooLong(m_regie, m_regie->text(), 0));
    m_produzentLong->setVisible(tooLong(m_produzent, m_produzent->text(), 0));
    m_darstellerLong->setVisible(tooLong(m_darsteller, m_darsteller->text(), 0));
    m_musikLong->setVisible(tooLong(m_musik, m_musik->text(), 0));
    m_anderesLong->setVisible(tooLong(m_anderes, m_anderes->text(), kAnderesTagAllowance));
}

void DetailWindow::armTitleBox()
{
    // Only a full title as wide as the title line, or wider, gets the title hover box.
    m_titleBoxArmed =
        QFontMetrics(titleFont()).horizontalAdvance(m_content.fullTitle) >= kTitleWidth;
    m_titleBoxWidth = HoverBox::kTextWidth;
    if (!m_titleBoxArmed)
        return;
    const int textWidth = QFontMetrics(arial(8, true)).horizontalAdvance(m_content.fullTitle);
    // The box is as wide as the title measured in Arial 8 bold, but no wider than 608 px.
    m_titleBoxWidth = textWidth <= kTitleBoxMaxText ? textWidth : kTitleBoxMaxText;
}

void DetailWindow::done(int result)
{
    // Hover boxes, the timer and the comment panel are cleared only if the window is up, before
    // the base class closes it.
    if (isVisible()) {
        m_showme->stop();
        hoverLeft();
        setCommentShown(false);
    }
    ui::TaskDialog::done(result); // the place is kept as the window hides
    // Emitted after closing; fill clears the flag, so the value belongs to this showing only.
    emit closedWith(m_editRequest);
}

void DetailWindow::requestEdit()
{
    // Set before done so that closedWith carries true.
    m_editRequest = true;
    done(QDialog::Accepted);
}

void DetailWindow::setCommentShown(bool shown)
{
    if (shown) {
        m_comment.reset();
        // A newly opened comment always starts at its top.
        scrollComment(0);
        // Raised so the panel lies over the description and the labels it covers.
        m_commentPanel->raise();
    }
    m_commentPanel->setVisible(shown);
}

void DetailWindow::scrollDescription(int steps)
{
    m_description.scroll(steps);
    // The view is moved up by the offset; its parent box clips the part moved out of it.
    m_beschreibung->move(0, -m_description.offset());
}

void DetailWindow::scrollComment(int steps)
{
    m_comment.scroll(steps);
    m_commentView->move(m_commentView->x(), -m_comment.offset());
}

void DetailWindow::scrollExtras(int steps)
{
    m_extras.scroll(steps);
    m_extrasContent->move(0, -m_extras.offset());
}

void DetailWindow::wheelEvent(QWheelEvent* event)
{
    const QPoint at = event->position().toPoint();
    const auto over = [this, at](const QWidget* w) {
        return w->isVisible() && QRect(w->mapTo(this, QPoint(0, 0)), w->size()).contains(at);
    };
    const int steps = notches(event);
    // The comment panel overlaps the description box, so while it is open it takes the wheel
    // first. The extras take the wheel only while page 2 is showing.
    if (m_commentPanel->isVisible() && over(m_commentBox))
        scrollComment(steps);
    else if (over(m_descriptionBox))
        scrollDescription(steps);
    else if (m_notebook->currentIndex() == 1 && over(m_extrasBox))
        scrollExtras(steps);
    // Accepted even over no scroll box, so the wheel never reaches the parent.
    event->accept();
}

void DetailWindow::openCover()
{
    // Opens only with a thumbnail, a viewer, and a stored cover path that is an existing file.
    if (!m_content.hasCover() || !m_viewer || !QFileInfo(m_content.coverPath).isFile())
        return;
    m_viewer->openFile(m_content.coverPath);
}

void DetailWindow::requestCoverPrint()
{
    // Emitted even with an empty cover path; whoever receives it decides what to print.
    emit coverPrintRequested(m_content.coverPath);
}

QWidget* DetailWindow::lineWidget(HoverLine line) const
{
    switch (line) {
    case HoverLine::Title:
        return m_titel;
    case HoverLine::Cast:
        return m_darsteller;
    case HoverLine::Producer:
        return m_produzent;
    case HoverLine::Other:
        return m_anderes;
    case HoverLine::Director:
        return m_regie;
    case HoverLine::Music:
        return m_musik;
    case HoverLine::None:
        break;
    }
    return nullptr;
}

void DetailWindow::hoverEntered(HoverLine line, QPoint pos)
{
    m_hoverLine = line;
    m_hoverPos = pos;
    // Director and music open their box at once and only when their marker is showing; they never
    // start the timer.
    if (line == HoverLine::Director || line == HoverLine::Music) {
        const bool director = line == HoverLine::Director;
        if ((director ? m_regieLong : m_musikLong)->isVisible()) {
            m_panel1->setContent(director ? QStringLiteral("Regie") : QStringLiteral("Musik"),
                                 (director ? m_regie : m_musik)->text().toHtmlEscaped(),
                                 arial(8, false));
            showBox(m_panel1, lineWidget(line), pos);
        }
        return;
    }
    m_showme->start();
}

void DetailWindow::hoverMoved(HoverLine line, QPoint pos)
{
    // Moves reported by a line other than the current hover line are ignored.
    if (line != m_hoverLine)
        return;
    m_hoverPos = pos;
    // Once the mouse is more than 10 px away from the box's left edge, the box moves to 20 px
    // right of it, held inside the window's width; its height stays.
    if (m_shownBox && m_shownBox->isVisible() && std::abs(pos.x() - m_shownBox->x()) > 10)
        m_shownBox->move(std::min(pos.x() + 20, std::max(0, width() - m_shownBox->width())),
                         m_shownBox->y());
}

void DetailWindow::hoverLeft()
{
    m_showme->stop();
    m_hoverLine = HoverLine::None;
    // Clearing the shown box stops hoverMoved from moving a hidden box.
    m_shownBox = nullptr;
    m_panel1->hide();
    m_panel2->hide();
    m_panel3->hide();
}

void DetailWindow::showmeTimer()
{
    // Reads the line that is hovered when the timer fires; hoverLeft has set it to None once the
    // mouse has gone.
    switch (m_hoverLine) {
    case HoverLine::Title:
        if (m_titleBoxArmed) {
            m_panel3->setContent(QStringLiteral("Titel"), m_content.fullTitle.toHtmlEscaped(),
                                 arial(8, true), m_titleBoxWidth);
            showBox(m_panel3, m_titel, m_hoverPos);
        }
        break;
    case HoverLine::Cast:
    case HoverLine::Producer: {
        const bool cast = m_hoverLine == HoverLine::Cast;
        if ((cast ? m_darstellerLong : m_produzentLong)->isVisible()) {
            m_panel1->setContent(cast ? QStringLiteral("Darsteller") : QStringLiteral("Produzent"),
                                 (cast ? m_darsteller : m_produzent)->text().toHtmlEscaped(),
                                 arial(8, false));
            showBox(m_panel1, lineWidget(m_hoverLine), m_hoverPos);
        }
        break;
    }
    case HoverLine::Other:
        if (m_anderesLong->isVisible()) {
            // panel2 shows the content's extraCredits as they are, not the anderes label's text.
            m_panel2->setContent(QStringLiteral("Zusatzinfos"), m_content.extraCredits,
                                 arial(8, false));
            showBox(m_panel2, m_anderes, m_hoverPos);
        }
        break;
    case HoverLine::Director:
    case HoverLine::Music:
    case HoverLine::None:
        break;
    }
}

void DetailWindow::showBox(HoverBox* box, QWidget* line, QPoint pos)
{
    // beside the mouse and below the line; held inside the window sideways. It is never pushed
    // up over the hovered line: that would take the mouse off the line and hide the box again.
    const int top = line->mapTo(this, QPoint(0, 0)).y() + 20;
    // In an 800 px window a 416 px box is held at x 384 at most, so a mouse at 500 puts it at 384
    // rather than 520.
    box->move(std::min(pos.x() + 20, std::max(0, width() - box->width())), top);
    box->raise();
    box->show();
    // Remembered so that hoverMoved can make it follow the mouse.
    m_shownBox = box;
}

} // namespace korvel::detail
