#pragma once

#include <QDialog>
#include <QPixmap>

class QAction;
class QLabel;

namespace korvel::detail {

// TForm9 "DVD Cover Betrachter": a cover file at full size, or scaled to the window's width.
class CoverViewer : public QDialog
{
    Q_OBJECT

  public:
    explicit CoverViewer(QWidget* parent = nullptr);

    // Places the viewer at 40, 30 with the desktop's size less 80 and 130, loads the picture
    // and shows it modal for the program, scaled.
    void openFile(const QString& path);

    // "auf Fenstergröße skalieren": on, the picture takes the window's width and its own
    // proportions and the window fits around it; off, it shows at its natural size.
    void setScaled(bool on);
    bool scaled() const { return m_stretched; }

    QLabel* image() const { return m_image; }
    QAction* scaleAction() const { return m_scale; }
    QAction* printAction() const { return m_print; }
    QAction* closeAction() const { return m_close; }

    // The height for a width that keeps the picture's proportions.
    static int heightForWidth(QSize picture, int width);

  signals:
    // "Drucken": print the cover file shown.
    void coverPrintRequested(const QString& coverFile);

  public slots:
    void done(int result) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QLabel* m_image;
    QPixmap m_picture;
    QString m_path;
    QAction* m_scale;
    QAction* m_print;
    QAction* m_close;
    bool m_stretched = false;
};

} // namespace korvel::detail
