#pragma once

#include <QDialog>

namespace korvel::print {

class RecordedPages;

// The print preview TForm28 ("Druckvorschau"): the recorded pages, zoomable, fitted to the
// window at first and after every resize.
class PrintPreviewWindow : public QDialog
{
    Q_OBJECT

  public:
    PrintPreviewWindow(const RecordedPages& pages, QWidget* parent = nullptr);
    ~PrintPreviewWindow() override;

  private:
    const RecordedPages& m_pages;
};

} // namespace korvel::print
