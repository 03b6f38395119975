#pragma once

#include "detail/LocalHtmlDocument.h"

#include <QFrame>
#include <QLabel>

#include <functional>

namespace korvel::detail {

// Rich or plain text, justified, painted from a document that loads local pictures only.
// Links are handed to the callback.
class HtmlView : public QWidget
{
    Q_OBJECT

  public:
    explicit HtmlView(QWidget* parent = nullptr);

    void setHtml(const QString& html);
    void setPlainText(const QString& text);
    QString plainText() const { return m_document.toPlainText(); }
    // The laid-out height of the text at this width (the document keeps the widget's width
    // for painting).
    int heightAt(int width);
    LocalHtmlDocument& document() { return m_document; }

    std::function<void(const QString& href)> onLink;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    LocalHtmlDocument m_document;
};

// A hover box: silver title bar in Arial 13 pt bold over a light blue body.
class HoverBox : public QFrame
{
    Q_OBJECT

  public:
    static constexpr int kTextWidth = 398;

    HoverBox(const QString& name, const QString& title, QWidget* parent);

    // The body text wrapped at the text width; the box takes the height it needs.
    void setContent(const QString& title, const QString& html, const QFont& bodyFont,
                    int textWidth = kTextWidth);
    QString title() const { return m_title->text(); }
    QString body() const { return m_body->text(); }

  private:
    QLabel* m_title;
    QLabel* m_body;
};

} // namespace korvel::detail
