#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace korvel::ui {

// The progress window TForm8: a small window with two text lines and a bar, shown over the
// window whose work it follows. Each user sets caption, lines, sizes and place for its run.
class ProgressWindow : public QDialog
{
    Q_OBJECT

  public:
    static constexpr int DefaultWidth = 300;
    static constexpr int DefaultBarWidth = 260;

    explicit ProgressWindow(QWidget* parent = nullptr);

    QLabel* firstLine() const { return m_label1; }
    QLabel* secondLine() const { return m_label2; }
    QProgressBar* bar() const { return m_bar; }

    void setBarWidth(int width);
    int barWidth() const;
    // Puts the window's centre on the centre of the widget (in its window).
    void centreOver(const QWidget* widget);

  private:
    QLabel* m_label1;
    QLabel* m_label2;
    QProgressBar* m_bar;
};

} // namespace korvel::ui
