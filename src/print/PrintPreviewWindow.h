#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace korvel::ui {
struct AppContext;
}

namespace korvel::print {

class RecordedPages;
class PreviewArea;

// The print preview TForm28 ("Druckvorschau"): the recorded pages, zoomable, fitted to the
// window at first and after every resize. With the program's context it can also print them.
class PrintPreviewWindow : public QDialog
{
    Q_OBJECT

  public:
    PrintPreviewWindow(const RecordedPages& pages, QWidget* parent = nullptr);
    PrintPreviewWindow(const RecordedPages& pages, ui::AppContext& ctx, QWidget* parent = nullptr);
    ~PrintPreviewWindow() override;

    int currentPage() const { return m_page; } // from 0
    double zoom() const { return m_zoom; }     // percent; 100 shows the paper at 96 dpi
    const RecordedPages& pages() const { return m_pages; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void build();
    void showPage(int page);
    void setZoom(double percent);
    void fitPage();
    void wheelTurned(int delta); // 120 a notch, turned up positive
    void printAll();

    const RecordedPages& m_pages;
    ui::AppContext* m_ctx = nullptr;
    int m_page = 0;
    double m_zoom = 100;
    int m_wheelDelta = 0; // parts of a notch not yet zoomed by
    PreviewArea* m_area = nullptr;
    QLabel* m_pageLabel = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_print = nullptr;
};

} // namespace korvel::print
