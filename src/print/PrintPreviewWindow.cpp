/*
 * Shows recorded pages in a modal dialog, one page at a time on grey, with page buttons, PageUp
 * and PageDown, wheel zoom and, when built with the program's context, printing. The window keeps
 * the page index and the zoom. Every change goes through showPage or setZoom, and both hand the
 * pair to the single PageView inside the PreviewArea, which resizes itself and replays the
 * recorded page scaled. fitPage replaces the zoom whenever the window is shown or resized. The
 * RecordedPages are held by reference and must outlive the window.
 */
#include "print/PrintPreviewWindow.h"

#include "common/Error.h"
#include "print/PagePrinting.h"
#include "print/RecordedPages.h"
#include "ui/AppContext.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "ui/SystemDialogs.h"
#include "ui/WindowShortcuts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace korvel::print {

namespace {

// Turned up (away from the user) the wheel gives a positive delta, 120 a notch.
void takeWheel(QWheelEvent* event, const std::function<void(int)>& onWheel)
{
    if (onWheel)
        onWheel(event->angleDelta().y());
    // Accepting the event keeps the scroll area from also scrolling with it.
    event->accept();
}

constexpr double kSmallestZoom = 20;
// the page widget grows with the zoom: without a limit the wheel would make it huge
constexpr double kLargestZoom = 500;
constexpr double kZoomStep = 10;
constexpr int kGap = 12;                              // grey around the paper
constexpr int kShadow = 4;                            // the paper's shadow
// 96 pixels per 254 paper units, so a 2100-unit paper width is 793.7 pixels at 100 %.
constexpr double kScreenPixelsPerUnit = 96.0 / 254.0; // at 100 %

// One page on grey: white paper with a shadow, the recorded drawing scaled to the zoom.
class PageView : public QWidget
{
  public:
    explicit PageView(const RecordedPages& pages) : m_pages(pages)
    {
        setObjectName(QStringLiteral("seite"));
    }

    void show(int page, double zoom)
    {
        m_page = page;
        m_scale = zoom / 100.0 * kScreenPixelsPerUnit;
        const QSize paper = m_pages.paperSize();
        // The widget is the scaled paper plus the grey gap on both sides and the shadow, so the
        // scroll bars follow the zoom. For example, 2100 units at 100 % give qCeil(793.7) + 24 + 4
        // = 822 pixels.
        resize(qCeil(paper.width() * m_scale) + 2 * kGap + kShadow,
               qCeil(paper.height() * m_scale) + 2 * kGap + kShadow);
        update();
    }

    std::function<void(int delta)> onWheel;

  protected:
    void wheelEvent(QWheelEvent* event) override { takeWheel(event, onWheel); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        const QSize paper = m_pages.paperSize();
        const QRectF sheet(kGap, kGap, paper.width() * m_scale, paper.height() * m_scale);
        p.fillRect(sheet.translated(kShadow, kShadow), QColor(64, 64, 64));
        p.fillRect(sheet, Qt::white);
        // With no pages, or an index out of range, only the blank sheet is drawn.
        if (m_page < 0 || m_page >= m_pages.pages().size())
            return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Clipping, moving to the sheet's corner and scaling let the recorded page draw in paper
        // units inside the white sheet.
        p.setClipRect(sheet);
        p.translate(sheet.topLeft());
        p.scale(m_scale, m_scale);
        m_pages.play(p, m_page);
    }

  private:
    const RecordedPages& m_pages;
    int m_page = 0;
    double m_scale = kScreenPixelsPerUnit;
};

} // namespace

// The wheel zooms instead of scrolling, over the page and over the grey around it.
class PreviewArea : public QScrollArea
{
  public:
    std::function<void(int delta)> onWheel;

  protected:
    void wheelEvent(QWheelEvent* event) override { takeWheel(event, onWheel); }
};

PrintPreviewWindow::PrintPreviewWindow(const RecordedPages& pages, QWidget* parent)
    : QDialog(parent), m_pages(pages)
{
    build();
}

PrintPreviewWindow::PrintPreviewWindow(const RecordedPages& pages, ui::AppContext& ctx,
                                       QWidget* parent)
    : QDialog(parent), m_pages(pages), m_ctx(&ctx)
{
    build();
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

void PrintPreviewWindow::build()
{
    setObjectName(QStringLiteral("TForm28"));
    setFont(ui::programFont());
    setWindowTitle(QStringLiteral("Druckvorschau"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(769, 601);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_previous = new QPushButton(QStringLiteral("Vorige Seite"), this);
    m_previous->setObjectName(QStringLiteral("vorige"));
    m_next = new QPushButton(QStringLiteral("Nächste Seite"), this);
    m_next->setObjectName(QStringLiteral("naechste"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("seitenanzeige"));
    m_zoomLabel = new QLabel(this);
    m_zoomLabel->setObjectName(QStringLiteral("zoom"));
    m_print = new QPushButton(QStringLiteral("Drucken"), this);
    m_print->setObjectName(QStringLiteral("drucken"));
    // Without a context there is no printer chooser or error display, so the print button is
    // hidden, and printAll relies on that.
    m_print->setVisible(m_ctx != nullptr);
    for (QPushButton* b : {m_previous, m_next, m_print})
        b->setFocusPolicy(Qt::NoFocus);

    m_area = new PreviewArea;
    m_area->setObjectName(QStringLiteral("vorschau"));
    m_area->setAlignment(Qt::AlignCenter);
    m_area->setBackgroundRole(QPalette::Dark);
    auto* view = new PageView(m_pages);
    m_area->setWidget(view);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_previous);
    bar->addWidget(m_pageLabel);
    bar->addWidget(m_next);
    bar->addSpacing(16);
    bar->addWidget(m_zoomLabel);
    bar->addStretch();
    bar->addWidget(m_print);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(bar);
    layout->addWidget(m_area, 1);

    // With the program's context, errors go to its error display; a bare preview has none.
    const auto guarded = [this](std::function<void()> command) {
        return [this, command] {
            if (m_ctx)
                ui::guarded(*m_ctx->boxes, this, command);
            else
                command();
        };
    };
    // PageUp and PageDown reuse the buttons' wrapped commands. showPage clamps, so stepping past
    // either end stays on the first or last page.
    const auto previous = guarded([this] { showPage(m_page - 1); });
    const auto next = guarded([this] { showPage(m_page + 1); });
    connect(m_previous, &QPushButton::clicked, this, previous);
    connect(m_next, &QPushButton::clicked, this, next);
    connect(m_print, &QPushButton::clicked, this, guarded([this] { printAll(); }));
    auto* keys = new ui::WindowShortcuts(this);
    keys->add(QKeySequence(Qt::Key_PageUp), previous);
    keys->add(QKeySequence(Qt::Key_PageDown), next);
    // The wheel handler is guarded too, so an error while zooming reaches the same error display.
    m_area->onWheel = [guarded, this](int delta) {
        guarded([this, delta] { wheelTurned(delta); })();
    };
    view->onWheel = m_area->onWheel;

    // showPage runs first, then setZoom with the initial 100 %, so the view and both labels are
    // filled before showEvent fits the page.
    showPage(0);
    setZoom(m_zoom);
}

void PrintPreviewWindow::showPage(int page)
{
    const int count = int(m_pages.pages().size());
    // The upper bound is at least 0. With no pages the label reads "Seite 0 von 0" and both
    // buttons are disabled. With 3 pages, page 5 becomes 2, shown as 3 of 3.
    m_page = std::clamp(page, 0, std::max(count - 1, 0));
    m_pageLabel->setText(QStringLiteral("Seite %1 von %2").arg(count ? m_page + 1 : 0).arg(count));
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
    static_cast<PageView*>(m_area->widget())->show(m_page, m_zoom);
}

void PrintPreviewWindow::setZoom(double percent)
{
    m_zoom = percent;
    m_zoomLabel->setText(QStringLiteral("Zoom: %1 %").arg(qRound(m_zoom)));
    static_cast<PageView*>(m_area->widget())->show(m_page, m_zoom);
}

void PrintPreviewWindow::fitPage()
{
    const QSize room =
        m_area->maximumViewportSize() - QSize(2 * kGap + kShadow, 2 * kGap + kShadow);
    const QSize paper = m_pages.paperSize();
    if (room.width() <= 0 || room.height() <= 0)
        return;
    // The smaller ratio fits the whole page. A 700×500 room and 2100×2970 paper give min(0.882,
    // 0.445), about 44.53 %, shown as 45 %.
    const double fit = std::min(room.width() / (paper.width() * kScreenPixelsPerUnit),
                                room.height() / (paper.height() * kScreenPixelsPerUnit));
    // The 0.01 keeps the scaled paper from landing a hair above the room, which qCeil in
    // PageView::show would turn into an extra pixel and scroll bars. The result stays at 1 % or
    // more and ignores the wheel's limits.
    setZoom(std::max(fit * 100.0 - 0.01, 1.0));
}

void PrintPreviewWindow::wheelTurned(int delta)
{
    // a touchpad or a fine wheel turns in parts of a notch: they add up to whole steps
    m_wheelDelta += delta;
    // Integer division truncates toward zero, so leftovers of either sign are kept. Two half
    // notches of 60 make one step and leave 0.
    const int steps = m_wheelDelta / 120;
    m_wheelDelta -= steps * 120;
    if (steps == 0)
        return;
    // turned up it shows less of the page's detail, turned down more
    const double zoomed = m_zoom - steps * kZoomStep;
    // The bounds widen to include the current zoom, so a fitted zoom outside 20–500 is not snapped
    // back. At 15 %, a notch up gives 5 and stays 15, and a notch down gives 25.
    setZoom(std::clamp(zoomed, std::min(kSmallestZoom, m_zoom), std::max(kLargestZoom, m_zoom)));
}

void PrintPreviewWindow::printAll()
{
    QPrinter printer(QPrinter::HighResolution);
    const int count = int(m_pages.pages().size());
    // This is reached only through the print button, which build shows only with a context, so
    // m_ctx is set here.
    if (!m_ctx->dialogs->choosePrinter(
            this, printer, {.pageRange = true, .currentPage = true, .pageCount = count}))
        return;
    switch (printPages(m_pages, printer, m_page)) {
    case PrintOutcome::Printed:
        break;
    case PrintOutcome::NothingChosen:
        m_ctx->boxes->warning(this, nothingChosenText(printer, count));
        break;
    case PrintOutcome::NotStarted:
        // The throw leaves through the guarded wrapper around the print button, which passes it to
        // the program's error display.
        throw Error(QStringLiteral("Der Druckauftrag konnte nicht gestartet werden."));
    }
}

void PrintPreviewWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Each resize refits the page, replacing any zoom set by the wheel.
    fitPage();
}

void PrintPreviewWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fitPage();
}

} // namespace korvel::print
