#include "print/PrintPreviewWindow.h"

#include "print/RecordedPages.h"

namespace korvel::print {

PrintPreviewWindow::PrintPreviewWindow(const RecordedPages& pages, QWidget* parent)
    : QDialog(parent), m_pages(pages)
{
    setObjectName(QStringLiteral("TForm28"));
    setWindowTitle(QStringLiteral("Druckvorschau"));
    resize(769, 601);
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

} // namespace korvel::print
