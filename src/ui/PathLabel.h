#pragma once

#include <QLabel>

namespace korvel::ui {

// A label showing a file path or name. A path has no blanks to wrap at, and a plain label
// would make its window as wide as the path: this one breaks the text at any character
// (Wrap) or shortens it in the middle (Elide), and asks the layout for no more width than
// it is given. text() stays the whole text.
class PathLabel : public QLabel
{
    Q_OBJECT

  public:
    enum class Fit
    {
        Wrap,
        Elide
    };

    explicit PathLabel(Fit fit, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Fit m_fit;
};

} // namespace korvel::ui
