/*
 * Two widgets used by the detail window. HtmlView paints a text document itself at its own width,
 * switches to a hand cursor over links and hands a clicked link to onLink. HoverBox is a framed
 * title-and-body box that starts hidden; setContent sizes it to its text before the window places
 * and shows it.
 */
#include "detail/DetailWidgets.h"

#include <QAbstractTextDocumentLayout>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace korvel::detail {

HtmlView::HtmlView(QWidget* parent) : QWidget(parent)
{
    // Without mouse tracking, move events would arrive only while a button is held, and the link
    // cursor would not follow the mouse.
    setMouseTracking(true);
}

void HtmlView::setHtml(const QString& html)
{
    m_document.setDefaultFont(font()); // the window's font, not the application's
    m_document.setHtml(html);
    // Painting wraps at the widget's width, so the document is given it again after every text
    // change.
    m_document.setTextWidth(width());
    update();
}

void HtmlView::setPlainText(const QString& text)
{
    m_document.setDefaultFont(font());
    m_document.setPlainText(text);
    m_document.setTextWidth(width());
    update();
}

int HtmlView::heightAt(int w)
{
    // The document reports its height when laid out at w; the width is then set back because
    // paintEvent draws at the widget's width.
    const int h = m_document.layOut(w);
    m_document.setTextWidth(width());
    return h;
}

void HtmlView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    m_document.drawContents(&p, event->rect());
}

void HtmlView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_document.setTextWidth(width());
}

void HtmlView::mouseMoveEvent(QMouseEvent* event)
{
    // anchorAt returns an empty string away from links, so the cursor switches back to the arrow
    // between links.
    const bool link = !m_document.documentLayout()->anchorAt(event->position()).isEmpty();
    setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void HtmlView::mouseReleaseEvent(QMouseEvent* event)
{
    const QString href = m_document.documentLayout()->anchorAt(event->position());
    // Only a left release on a link with a callback set is consumed; every other release goes on
    // to QWidget.
    if (event->button() == Qt::LeftButton && !href.isEmpty() && onLink) {
        event->accept();
        onLink(href);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

HoverBox::HoverBox(const QString& name, const QString& title, QWidget* parent) : QFrame(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(204, 224, 247));
    setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    // The 1 px margin keeps the frame line visible around the title bar and body.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    m_title = new QLabel(title, this);
    m_title->setObjectName(name + QStringLiteral("Title"));
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSize(13);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setAutoFillBackground(true);
    QPalette silver = m_title->palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    m_title->setPalette(silver);
    m_title->setContentsMargins(8, 2, 8, 2);
    m_body = new QLabel(this);
    m_body->setObjectName(name + QStringLiteral("Text"));
    m_body->setTextFormat(Qt::RichText);
    m_body->setWordWrap(true);
    m_body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_body->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(m_title);
    layout->addWidget(m_body, 1);
    // Starts hidden; the window moves and shows it when a hover calls for it.
    hide();
}

void HoverBox::setContent(const QString& title, const QString& html, const QFont& bodyFont,
                          int textWidth)
{
    m_title->setText(title);
    m_body->setFont(bodyFont);
    m_body->setText(html);
    // 9 px of body margin on each side: the default text width 398 gives a 416 px box and a 414 px
    // body inside the 1 px frame margins.
    const int width = textWidth + 18;
    m_body->setFixedWidth(width - 2);
    const int bodyHeight = m_body->heightForWidth(width - 2);
    // Title height + wrapped body height + the 2 px of top and bottom margin, so the box is
    // exactly as tall as its text.
    setFixedSize(width, m_title->sizeHint().height() + bodyHeight + 2);
}

} // namespace korvel::detail
