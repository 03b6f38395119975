#pragma once

#include <QLabel>

namespace korvel::ui {

// A label that acts as a button: clicked() when the left button is pressed and let go over
// it, and the mouse going in, moving over it and going out, in its window's coordinates (for
// hover boxes). Pictures, swatches and links of every window are made of it.
class ClickLabel : public QLabel
{
    Q_OBJECT

  public:
    explicit ClickLabel(QWidget* parent = nullptr);
    ClickLabel(const QString& objectName, const QString& text, QWidget* parent = nullptr);

    // Clicks it as the user would (ignored while disabled).
    void click();

  signals:
    void clicked();
    void entered(QPoint windowPos);
    void moved(QPoint windowPos);
    void left();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    bool m_pressed = false;
};

} // namespace korvel::ui
