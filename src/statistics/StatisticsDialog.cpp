/*
 * Builds the statistics window and keeps it in step with the catalog. Catalog events lead to
 * reload() while the window is visible; while it is hidden they only mark the counts stale, and
 * firstShow() catches up. reload() asks compute() for an Overview. showFigures() turns that
 * Overview into a grid of caption and value labels, and showChart() turns it into BarChart content
 * for the kind chosen in the combo box. A click on a bar runs listBar(), which fetches that bar's
 * entries through entriesOf() and fills the tree; activating a row emits detailsRequested with the
 * key stored in that row. saveImage() writes the chart's image as a PNG through QSaveFile.
 */
#include "statistics/StatisticsDialog.h"

#include "common/GermanCollation.h"
#include "statistics/BarChart.h"
#include "store/CatalogStore.h"
#include "ui/AppContext.h"
#include "ui/FileChooser.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "ui/ReportList.h"
#include "ui/WaitCursor.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSaveFile>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvel::statistics {

namespace {
// Heading of the entry list whenever no bar is listed. showChart() puts it back each time the
// chart's content is replaced, so a heading never outlives its list.
const QString kNoBarChosen =
    QStringLiteral("Ein Klick auf einen Balken zeigt hier seine Filme; ein Doppelklick auf einen "
                   "Film öffnet seine Detailansicht.");
// Each list row carries its entry's nummer in column 0 under this role; the itemActivated handler
// reads it back to ask for the detail window.
constexpr int kKeyRole = Qt::UserRole;
} // namespace

StatisticsDialog::StatisticsDialog(ui::AppContext& context, store::CatalogStore& store,
                                   QWidget* parent)
    : ui::TaskDialog(*context.boxes, parent,
                     {.objectName = QStringLiteral("StatistikForm"),
                      .caption = QStringLiteral("Statistik"),
                      .size = {860, 600},
                      .sizeable = true,
                      .white = true,
                      .panelWidth = 150}),
      m_ctx(context), m_store(store)
{
    // every write of entries, loans or the catalog as a whole changes some figure
    const auto follow = [this] {
        // A visible window recounts at once, run through command() like the other actions here. A
        // hidden one only notes that its counts are out of date, so firstShow() recounts when it
        // appears, instead of every write costing a count.
        if (isVisible())
            command([this] { reload(); });
        else
            m_stale = true;
    };
    // All six catalog events share the one handler, so opening another catalog and any write to
    // entries, loans or wishes lead to the same recount.
    store::CatalogEvents& events = m_store.events();
    connect(&events, &store::CatalogEvents::catalogOpened, this, follow);
    connect(&events, &store::CatalogEvents::entriesAdded, this, follow);
    connect(&events, &store::CatalogEvents::entriesChanged, this, follow);
    connect(&events, &store::CatalogEvents::entriesDeleted, this, follow);
    connect(&events, &store::CatalogEvents::loansChanged, this, follow);
    connect(&events, &store::CatalogEvents::wishesChanged, this, follow);

    // The side panel offers saving the chart and closing; saveImage() itself refuses on an empty
    // catalog, so the link is never disabled.
    addLink(addSection(QStringLiteral("Diagramm")), QStringLiteral("XPHoverLabel1"),
            QStringLiteral("Als Bild speichern"), [this] { saveImage(); });
    addLink(addSection(QStringLiteral("Fenster")), QStringLiteral("XPHoverLabel2"),
            QStringLiteral("Schließen"), [this] { close(); });

    auto* work = new QWidget(this);
    auto* column = new QVBoxLayout(work);
    column->setContentsMargins(0, 8, 0, 0);

    // Only one of m_empty and m_shown ends up visible: reload() decides between them from the
    // entry count.
    m_empty = new QLabel(QStringLiteral("Der Katalog enthält noch keine Filme. Sobald Filme "
                                        "erfasst sind, zeigt dieses Fenster ihre Zahlen und "
                                        "Diagramme."),
                         work);
    m_empty->setObjectName(QStringLiteral("leer"));
    m_empty->setWordWrap(true);
    m_empty->setAlignment(Qt::AlignCenter);
    column->addWidget(m_empty, 1);

    m_shown = new QWidget(work);
    auto* shown = new QVBoxLayout(m_shown);
    shown->setContentsMargins(0, 0, 0, 0);
    auto* figures = new QWidget(m_shown);
    figures->setObjectName(QStringLiteral("kennzahlen"));
    // Filled by the first showFigures() with one caption label and one value label per figure
    // line.
    m_figures = new QGridLayout(figures);
    m_figures->setContentsMargins(0, 0, 0, 0);
    m_figures->setHorizontalSpacing(12);
    m_figures->setVerticalSpacing(2);
    shown->addWidget(figures);

    auto* choice = new QHBoxLayout;
    auto* chooserLabel = new QLabel(QStringLiteral("Diagramm:"), m_shown);
    m_chooser = new QComboBox(m_shown);
    m_chooser->setObjectName(QStringLiteral("diagramm"));
    // Each item carries its ChartKind as int data, and chosenKind() casts it back, so no index
    // arithmetic ties the combo to kAllCharts.
    for (ChartKind kind : kAllCharts)
        m_chooser->addItem(chartTitle(kind), int(kind));
    chooserLabel->setBuddy(m_chooser);
    choice->addWidget(chooserLabel);
    choice->addWidget(m_chooser);
    choice->addStretch();
    shown->addSpacing(6);
    shown->addLayout(choice);

    auto* chartRow = new QHBoxLayout;
    m_chart = new BarChart(m_shown);
    m_chart->setObjectName(QStringLiteral("balken"));
    // The chart is resized to the scroll area, which scrolls only when the chart needs more room
    // than the area has.
    auto* scroller = new QScrollArea(m_shown);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidget(m_chart);
    // Stretch 3 to 2: the chart takes three fifths of the row's spare width, the entry list two
    // fifths.
    chartRow->addWidget(scroller, 3);

    auto* listColumn = new QVBoxLayout;
    m_listHeading = new QLabel(kNoBarChosen, m_shown);
    m_listHeading->setObjectName(QStringLiteral("balkenfilme"));
    m_listHeading->setWordWrap(true);
    listColumn->addWidget(m_listHeading);
    m_entries =
        ui::reportList(m_shown, QStringLiteral("eintraege"), QAbstractItemView::SingleSelection,
                       {QStringLiteral("Titel"), QStringLiteral("Nr.")});
    // The title stretches over the free width, while the number column fits its content.
    m_entries->header()->setStretchLastSection(false);
    m_entries->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_entries->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    listColumn->addWidget(m_entries, 1);
    chartRow->addLayout(listColumn, 2);
    shown->addLayout(chartRow, 1);
    column->addWidget(m_shown, 1);
    workRow()->addWidget(work, 1);

    // Changing the chart replaces the content and clears the list, since the listed bar belonged
    // to the previous chart.
    connect(m_chooser, &QComboBox::currentIndexChanged, this,
            [this] { command([this] { showChart(); }); });
    // The bar index from BarChart matches the index into Chart::bars, because showChart() appends
    // the bars in the same order.
    connect(m_chart, &BarChart::barClicked, this,
            [this](int bar) { command([this, bar] { listBar(bar); }); });
    connect(m_entries, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        // The key is read from the item when the command runs, not when the signal arrives.
        command([this, item] { emit detailsRequested(item->data(0, kKeyRole).toInt()); });
    });
}

void StatisticsDialog::firstShow()
{
    // m_stale starts true, so the first showing always counts; later showings count only if the
    // catalog changed while the window was hidden.
    if (m_stale)
        reload();
}

ChartKind StatisticsDialog::chosenKind() const
{
    // Relies on each combo item holding int(ChartKind) as its data, as the constructor sets it.
    return ChartKind(m_chooser->currentData().toInt());
}

void StatisticsDialog::reload()
{
    ui::WaitCursor wait;
    // The listed bar is remembered by its label, read from the old overview before that overview
    // is cleared, because the bars' number and order can differ after the recount.
    const int chosen = m_chart->chosen();
    const QString chosenLabel =
        chosen >= 0 ? m_overview.chart(chosenKind()).bars.value(chosen).label : QString();
    // Should counting fail, nothing counted before stays on show: no figures of another
    // catalog, no list whose keys would open other films, no sentence that calls a full
    // catalog empty.
    m_overview = {};
    // Stays true if compute() throws, so a later showing counts again.
    m_stale = true;
    m_empty->hide();
    m_shown->hide();
    // This first showChart() works on the cleared overview; the second one, after compute(), draws
    // the fresh counts.
    showChart();
    m_overview = compute(m_store, m_ctx.today());
    m_stale = false;
    // The empty-catalog sentence and the figures exclude each other, decided by the entry count
    // alone.
    const bool any = m_overview.figures.entries > 0;
    m_empty->setVisible(!any);
    m_shown->setVisible(any);
    showFigures();
    showChart();
    // the bar whose entries were listed is listed again, as the catalog has it now
    const QList<Bar>& bars = m_overview.chart(chosenKind()).bars;
    // The loop does not stop at a match: if two bars compare equal, each is listed in turn and the
    // last one stays. A bar that matches but now counts 0 is not listed, leaving the heading from
    // showChart().
    for (int i = 0; i < bars.size(); ++i)
        // (a merged genre may now be named by another of its spellings)
        if (!chosenLabel.isEmpty() && GermanCollation::compare(bars[i].label, chosenLabel) == 0 &&
            bars[i].count > 0)
            listBar(i);
}

void StatisticsDialog::showFigures()
{
    const QList<std::pair<QString, QString>> lines = figureLines(m_overview.figures, m_ctx.today());
    // Labels are created only when their number differs from the number of lines; on later reloads
    // only the texts are rewritten.
    if (m_values.size() != lines.size()) {
        // laid out once, in two columns of caption and value; the last, long line below
        // them across both
        QWidget* figures = m_figures->parentWidget();
        const int shortLines = int(lines.size()) - 1;
        const int half = (shortLines + 1) / 2;
        for (int i = 0; i < lines.size(); ++i) {
            auto* caption = new QLabel(figures);
            auto* value = new QLabel(figures);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            QFont b = value->font();
            b.setBold(true);
            value->setFont(b);
            if (i < shortLines) {
                m_figures->addWidget(caption, i % half, (i / half) * 2);
                m_figures->addWidget(value, i % half, (i / half) * 2 + 1);
            } else {
                // a long title and borrower wrap instead of widening the window
                value->setWordWrap(true);
                m_figures->addWidget(caption, half, 0);
                // Spans columns 1 to 3, so the value can use the width of both value columns and
                // the second caption column.
                m_figures->addWidget(value, half, 1, 1, 3);
            }
            m_captions << caption;
            m_values << value;
        }
        // Only the value columns take spare width; the captions stay as narrow as their text.
        m_figures->setColumnStretch(1, 1);
        m_figures->setColumnStretch(3, 1);
    }
    for (int i = 0; i < lines.size(); ++i) {
        QLabel* value = m_values[i];
        m_captions[i]->setText(lines[i].first + QLatin1Char(':'));
        // named after its caption, as the reader finds it
        value->setObjectName(lines[i].first);
        value->setText(lines[i].second);
    }
}

void StatisticsDialog::showChart()
{
    const ChartKind kind = chosenKind();
    const Chart& chart = m_overview.chart(kind);
    BarChart::Content c{chartTitle(kind),
                        categoryAxisTitle(kind),
                        countAxisTitle(kind),
                        {},
                        QStringLiteral("Für dieses Diagramm hat der Katalog noch keine Angaben.")};
    // Only label and count are copied. The members lists stay in m_overview, where listBar() finds
    // them by the same index.
    for (const Bar& b : chart.bars)
        c.bars.append({b.label, b.count});
    m_chart->setContent(c);
    // Every change of content drops the list and its heading, because the listed bar may not exist
    // in the new content.
    m_entries->clear();
    m_listHeading->setText(kNoBarChosen);
}

void StatisticsDialog::listBar(int bar)
{
    const Chart& chart = m_overview.chart(chosenKind());
    // An index outside the current bars is ignored, and the list stays as it is.
    if (bar < 0 || bar >= chart.bars.size())
        return;
    ui::WaitCursor wait;
    // Marks the bar in the chart, so reload() can read it back through chosen().
    m_chart->setChosen(bar);
    // entriesOf() looks the entries up in the catalog by the bar's members, so the list's length
    // may differ from the bar's count.
    const QList<BarEntry> entries = entriesOf(m_store, chart.kind, chart.bars[bar]);
    m_entries->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(entries.size());
    for (const BarEntry& e : entries) {
        auto* item = new QTreeWidgetItem(QStringList{e.title, e.visibleNumber});
        item->setData(0, kKeyRole, e.key);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    m_entries->addTopLevelItems(items);
    // Example: a bar "Drama" with 1 entry found reads "Drama: 1 Film", and with 5 entries "Drama:
    // 5 Filme"; the number is the entries found, not the bar's count.
    m_listHeading->setText(
        QStringLiteral("%1: %2 %3")
            .arg(chart.bars[bar].label)
            .arg(entries.size())
            .arg(entries.size() == 1 ? QStringLiteral("Film") : QStringLiteral("Filme")));
}

void StatisticsDialog::saveImage()
{
    // An empty catalog shows only the sentence, not a chart, so there is nothing to save.
    if (m_overview.figures.entries == 0) {
        boxes().information(this, QStringLiteral("Der Katalog enthält noch keine Filme: es gibt "
                                                 "kein Diagramm zu speichern."));
        return;
    }
    // Suggests the chosen chart's title plus ".png" in the home directory.
    const QString suggested =
        QDir::home().filePath(chartTitle(chosenKind()) + QStringLiteral(".png"));
    QString path = m_ctx.files->saveFile(this, QStringLiteral("Diagramm als Bild speichern"),
                                         QStringLiteral("PNG-Bild (*.png)"), suggested);
    if (path.isEmpty())
        return;
    // Example: "genres" becomes "genres.png", while "genres.jpg" keeps its suffix and is still
    // written as PNG data.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".png");
    // The suffix may be added here, after the file chooser: an existing file is asked about
    // here, whichever name the user typed.
    if (QFileInfo::exists(path) &&
        !boxes().confirm(this, QStringLiteral("Die Datei %1 existiert bereits. Soll sie ersetzt "
                                              "werden?")
                                   .arg(QFileInfo(path).fileName())))
        return;
    // written beside the file and put in its place only when complete: a failed save leaves
    // an existing picture as it was
    QSaveFile file(path);
    // Each step runs only if the one before succeeded. Any failure, whether open, encoding or
    // commit, ends in the same message.
    if (!file.open(QIODevice::WriteOnly) || !m_chart->image().save(&file, "PNG") || !file.commit())
        boxes().error(this,
                      QStringLiteral("Das Bild konnte nicht gespeichert werden:\n%1").arg(path));
}

} // namespace korvel::statistics
