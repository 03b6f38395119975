/*
 * Builds and drives the panel beside the movie list: a foldable loan box, a cover area with a
 * placeholder, a heading with four info lines, and a description box moved by two arrow labels.
 * showContent fills it from an InfoPanelContent, clear returns it to the empty state, and showLoan
 * and closeLoan change only the loan box. Left clicks on its children all pass through one event
 * filter. The arrows scroll, the loan badge folds the loan box, and any other filtered child emits
 * detailRequested. The cover's context menu emits preview and print requests for the file
 * setCoverMenu last stored.
 */
#include "app/InfoPanelWidget.h"

#include "ui/TaskPanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvel::app {

namespace {
QLabel* label(QWidget* parent, const char* name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Escaping makes typed "<" or "&" show literally. The same markup is used both for display and for
// measuring in setbeschreibungheight, so the shown and the measured heights agree.
QString justified(const QString& text)
{
    return QStringLiteral("<div align=\"justify\">") +
           text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
           QStringLiteral("</div>");
}

// A neutral picture for "no cover" (the placeholder and the default cover).
QPixmap neutralCover(const QString& caption)
{
    QPixmap pm(InfoPanel::kCoverWidth, InfoPanel::kCoverHeight);
    pm.fill(QColor(236, 239, 246));
    QPainter p(&pm);
    p.setPen(QColor(160, 170, 190));
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    // The disc is drawn around (108, 62), about the middle of the 217 x 144 area, and the caption
    // goes in the band from y 110 to 134.
    p.drawEllipse(QPoint(108, 62), 34, 34);
    p.drawEllipse(QPoint(108, 62), 6, 6);
    p.drawText(QRect(0, 110, pm.width(), 24), Qt::AlignCenter, caption);
    return pm;
}
} // namespace

InfoPanelWidget::InfoPanelWidget(ui::TaskBox* box) : QWidget(box)
{
    setObjectName(QStringLiteral("InfoPanel"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(8, 4, 8, 4);
    v->setSpacing(3);

    m_loanBox = new QWidget(this);
    m_loanBox->setObjectName(QStringLiteral("XPTask4"));
    auto* lv = new QVBoxLayout(m_loanBox);
    lv->setContentsMargins(0, 0, 0, 0);
    auto* titleRow = new QHBoxLayout;
    m_badge = label(m_loanBox, "dvd_verliehen", QStringLiteral("[ *** DVD verliehen *** ]"));
    m_badge->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_badge->setCursor(Qt::PointingHandCursor);
    m_fold = new QToolButton(m_loanBox);
    m_fold->setObjectName(QStringLiteral("XPTask4Fold"));
    m_fold->setText(QStringLiteral("▾"));
    titleRow->addWidget(m_badge, 1);
    titleRow->addWidget(m_fold);
    lv->addLayout(titleRow);
    m_loanBody = new QWidget(m_loanBox);
    auto* bv = new QVBoxLayout(m_loanBody);
    bv->setContentsMargins(4, 0, 4, 4);
    bv->addWidget(label(m_loanBody, "XPSectionLabel6", QStringLiteral("<b>Infos</b>")));
    m_loanDate = label(m_loanBody, "label_datum");
    m_loanDate->setAlignment(Qt::AlignRight);
    m_loanDate->setStyleSheet(QStringLiteral("font-weight: bold; font-style: italic;"));
    m_borrower = label(m_loanBody, "label_verliehen_an");
    m_remark = label(m_loanBody, "label_kommentar");
    // The width of 145 is the same text width toggleLoanBox measures the remark with.
    for (QLabel* l : {m_borrower, m_remark}) {
        l->setWordWrap(true);
        l->setFixedWidth(145);
    }
    // typed texts: a "<" in a name is a character, not the start of markup
    for (QLabel* l : {m_loanDate, m_borrower, m_remark})
        l->setTextFormat(Qt::PlainText);
    bv->addWidget(m_loanDate);
    bv->addWidget(m_borrower);
    bv->addWidget(m_remark);
    lv->addWidget(m_loanBody);
    v->addWidget(m_loanBox);
    connect(m_fold, &QToolButton::clicked, this, &InfoPanelWidget::toggleLoanBox);
    m_badge->installEventFilter(this);

    m_cover = label(this, "Image1");
    m_cover->setFixedSize(InfoPanel::kCoverWidth, InfoPanel::kCoverHeight);
    m_cover->setContextMenuPolicy(Qt::CustomContextMenu);
    m_placeholder = label(this, "Image2");
    m_placeholder->setFixedSize(InfoPanel::kCoverWidth, InfoPanel::kCoverHeight);
    m_placeholder->setPixmap(neutralCover(QStringLiteral("Kein Film gewählt")));
    v->addWidget(m_cover);
    v->addWidget(m_placeholder);
    m_coverMenu = new QMenu(this);
    m_preview = m_coverMenu->addAction(QStringLiteral("Vorschau"));
    m_print = m_coverMenu->addAction(QStringLiteral("Drucken"));
    // The actions send whatever file setCoverMenu stored last; that is empty whenever clear ran,
    // and the actions are disabled then.
    connect(m_preview, &QAction::triggered, this, [this] { emit previewRequested(m_coverFile); });
    connect(m_print, &QAction::triggered, this, [this] { emit coverPrintRequested(m_coverFile); });
    connect(m_cover, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_coverMenu->popup(m_cover->mapToGlobal(p)); });

    m_heading = label(this, "XPSectionLabel5");
    m_heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    v->addWidget(m_heading);
    const char* names[4] = {"Label1", "Label3", "Label4", "Label5"};
    for (int i = 0; i < 4; ++i) {
        m_lines[i] = label(this, names[i]);
        // Only the languages and subtitles lines (indices 2 and 3) wrap; the type and format lines
        // stay on one line.
        m_lines[i]->setWordWrap(i >= 2);
        v->addWidget(m_lines[i]);
    }
    m_descriptionCaption = label(this, "XPSectionLabel3", QStringLiteral("Filmbeschreibung"));
    m_descriptionCaption->setStyleSheet(QStringLiteral("font-weight: bold;"));
    v->addWidget(m_descriptionCaption);
    m_descriptionBox = new QScrollArea(this);
    m_descriptionBox->setObjectName(QStringLiteral("ScrollBox1"));
    m_descriptionBox->setFixedWidth(InfoPanel::kCoverWidth);
    m_descriptionBox->setFrameShape(QFrame::NoFrame);
    // With both scroll bars off, the description moves only through m_offset, which the arrow
    // labels change.
    m_descriptionBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_descriptionBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_description = label(m_descriptionBox, "memo1");
    m_description->setWordWrap(true);
    m_description->setTextFormat(Qt::RichText);
    m_description->setAlignment(Qt::AlignJustify | Qt::AlignTop);
    m_description->setFixedWidth(InfoPanel::kCoverWidth);
    m_descriptionBox->setWidget(m_description);
    v->addWidget(m_descriptionBox);
    auto* arrows = new QHBoxLayout;
    m_up = label(this, "pfeiloben", QStringLiteral("▲"));
    m_down = label(this, "pfeilunten", QStringLiteral("▼"));
    for (QLabel* a : {m_up, m_down}) {
        a->setCursor(Qt::PointingHandCursor);
        a->installEventFilter(this);
        arrows->addWidget(a);
    }
    arrows->addStretch(1);
    v->addLayout(arrows);
    v->addStretch(1);

    // A left click on any of these reaches eventFilter and emits detailRequested; the cover's
    // right click still opens its menu.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_cover, m_heading, m_lines[0], m_lines[1], m_lines[2],
                                         m_lines[3], m_descriptionCaption, m_description})
        w->installEventFilter(this);
    box->addWidget(this, 1);
    // The panel starts with the loan box folded and every line in its empty state.
    collapseLoanBox();
    clear();
}

QLabel* InfoPanelWidget::line(int n) const
{
    return m_lines[n];
}

void InfoPanelWidget::resetLines()
{
    // Puts the captions back without values and hides the arrows and the description box.
    // showContent calls this first and then shows the box again.
    m_lines[0]->setText(QStringLiteral("Typ: "));
    m_lines[1]->setText(QStringLiteral("Bildformat: "));
    m_lines[2]->setText(QStringLiteral("Sprachen: "));
    m_lines[3]->setText(QStringLiteral("Untertitel: "));
    m_heading->setText(InfoPanel::emptyHeading());
    m_up->hide();
    m_down->hide();
    m_descriptionBox->hide();
}

void InfoPanelWidget::setCoverMenu(const QString& coverFile, bool enabled)
{
    m_coverFile = coverFile;
    m_preview->setEnabled(enabled);
    m_print->setEnabled(enabled);
}

void InfoPanelWidget::clear()
{
    // The badge is hidden here only when the loan box was open; otherwise it goes out of sight
    // with the box itself below.
    if (m_loanOpen) {
        collapseLoanBox();
        m_badge->hide();
    }
    resetLines();
    setCoverMenu(QString(), false);
    m_cover->hide();
    m_placeholder->show();
    m_loanBox->setVisible(false);
}

void InfoPanelWidget::showContent(const InfoPanelContent& c, bool rebuild)
{
    // A rebuild leaves the loan box, its texts and the cover menu as they were; only the lines,
    // the description and the picture are renewed.
    if (!rebuild) {
        if (m_loanOpen) {
            collapseLoanBox();
            m_badge->hide();
        }
        m_loanBox->setVisible(c.lent);
        m_badge->setVisible(c.lent);
        m_fold->setEnabled(c.lent);
        if (c.lent) {
            m_borrower->setText(c.borrowerLine);
            m_loanDate->setText(c.loanDate);
            m_remark->setText(c.loanRemark);
        }
    }
    resetLines();
    m_descriptionBox->show();
    m_heading->setText(c.heading);
    m_lines[0]->setText(c.typeLine);
    m_lines[1]->setText(c.formatLine);
    m_lines[2]->setText(c.languagesLine);
    m_lines[3]->setText(c.subtitlesLine);
    m_descriptionText = c.description;
    m_description->setText(justified(c.description));
    // setbeschreibungheight also sets the scroll limit and the arrows, and it needs the box
    // already shown and sized.
    m_description->setFixedHeight(setbeschreibungheight(InfoPanel::kCoverWidth, c.description));
    drawCover(c.thumbnail);
    // A rebuild after saving leaves the cover's menu and its file as they were. Without a
    // thumbnail the area shows the default picture, and there is nothing to preview or print.
    if (!rebuild)
        setCoverMenu(c.coverFile, !c.coverFile.isEmpty() && !c.thumbnail.isEmpty());
    m_placeholder->hide();
    m_cover->show();
}

void InfoPanelWidget::drawCover(const QByteArray& thumbnail)
{
    QPixmap area(InfoPanel::kCoverWidth, InfoPanel::kCoverHeight);
    QImage picture;
    // An empty or undecodable thumbnail shows the default cover, and m_coverRect then spans the
    // whole area.
    if (thumbnail.isEmpty() || !picture.loadFromData(thumbnail, "JPG")) {
        m_coverRect = QRect(0, 0, InfoPanel::kCoverWidth, InfoPanel::kCoverHeight);
        m_cover->setPixmap(neutralCover(QStringLiteral("Kein Cover")));
        return;
    }
    area.fill(Qt::white);
    m_coverRect = InfoPanel::coverRect(picture.size());
    QPainter p(&area);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(m_coverRect, picture);
    p.end();
    m_cover->setPixmap(area);
}

// Measures the justified text at the given width. For any other width it only returns the height
// plus 28. At the cover width it also sets the scroll limit, shows the arrows when the box is
// shorter than the text plus 60 and there is text, and scrolls back to the top. For example, text
// 200 high in a 150 box gives limit 110, arrows shown and a label height of 260.
int InfoPanelWidget::setbeschreibungheight(int width, const QString& text)
{
    QTextDocument doc;
    doc.setDefaultFont(m_description->font());
    doc.setDocumentMargin(0);
    doc.setHtml(justified(text));
    doc.setTextWidth(width);
    const int h = int(std::ceil(doc.size().height()));
    if (width != InfoPanel::kCoverWidth)
        return h + 28;
    const int boxHeight = m_descriptionBox->height();
    m_scrollLimit = h - boxHeight + 60;
    const bool arrows = boxHeight < h + 60 && !text.isEmpty();
    m_up->setVisible(arrows);
    m_down->setVisible(arrows);
    if (m_offset > 0) {
        m_descriptionBox->verticalScrollBar()->setValue(0);
        m_offset = 0;
    }
    return h + 60;
}

void InfoPanelWidget::setDescriptionBoxHeight(int height)
{
    // A negative height is clamped to 0.
    m_descriptionBox->setFixedHeight(std::max(0, height));
    // the scroll limit and the arrows depend on the box's height
    if (!m_descriptionBox->isHidden())
        m_description->setFixedHeight(
            setbeschreibungheight(InfoPanel::kCoverWidth, m_descriptionText));
}

void InfoPanelWidget::scrollDescription(bool down)
{
    if (m_description->text().isEmpty())
        return;
    // Only the offset before the step is compared, so a step may pass m_scrollLimit, and the box
    // stops where the scroll bar's range ends.
    if (down && m_offset < m_scrollLimit)
        m_offset += kScrollStep;
    else if (!down && m_offset > 0)
        m_offset -= kScrollStep;
    else
        return;
    m_descriptionBox->verticalScrollBar()->setValue(m_offset);
}

void InfoPanelWidget::collapseLoanBox()
{
    m_loanOpen = false;
    m_loanBody->hide();
    // Lifts the fixed height toggleLoanBox set, so the box shrinks back to its badge row.
    m_loanBox->setMinimumHeight(0);
    m_loanBox->setMaximumHeight(QWIDGETSIZE_MAX);
}

void InfoPanelWidget::showLoan(const QString& borrower, const QString& date, const QString& remark)
{
    m_borrower->setText(QStringLiteral("An: ") + borrower);
    m_loanDate->setText(date);
    m_remark->setText(remark);
    m_loanBox->show();
    m_badge->show();
    m_fold->setEnabled(true);
    // measured afresh for the new remark
    collapseLoanBox();
    // Collapsing first means this toggle always opens the box.
    toggleLoanBox();
}

void InfoPanelWidget::closeLoan()
{
    collapseLoanBox();
    m_badge->hide();
    m_fold->setEnabled(false);
    m_loanBox->hide();
}

void InfoPanelWidget::toggleLoanBox()
{
    if (m_loanOpen) {
        collapseLoanBox();
        return;
    }
    // Measures the remark at the 145 width of its label and fixes the box's height to fit. With no
    // remark it is 78; otherwise it is the remark's height plus 94, so a remark 30 high gives 124.
    QTextDocument doc;
    doc.setDefaultFont(m_remark->font());
    doc.setDocumentMargin(0);
    doc.setPlainText(m_remark->text());
    doc.setTextWidth(145);
    const int h = int(std::ceil(doc.size().height()));
    m_loanOpen = true;
    m_loanBody->show();
    m_remark->setFixedHeight(h);
    m_loanBox->setFixedHeight(m_remark->text().isEmpty() ? 78 : h + 94);
}

bool InfoPanelWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Only left button presses are handled; every other event goes to the base filter.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_up || watched == m_down) {
            scrollDescription(watched == m_down);
            return true;
        }
        if (watched == m_badge) {
            toggleLoanBox();
            return true;
        }
        // This reaches the cover, the heading, the lines, the description caption and its text.
        // The press is not consumed, so the widget still receives it.
        emit detailRequested();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace korvel::app
