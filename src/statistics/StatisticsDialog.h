#pragma once

#include "statistics/CollectionStatistics.h"

#include "ui/TaskDialog.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QTreeWidget;
class QWidget;

namespace korvel::statistics {

class BarChart;

// "Statistik": the collection's figures on top, below them one chart at a time (the chooser
// names it) with the entries of the bar clicked beside it; a double-click on an entry asks
// for its detail window. While open it follows every change of the catalog.
class StatisticsDialog : public ui::TaskDialog
{
    Q_OBJECT

  public:
    StatisticsDialog(ui::AppContext& context, store::CatalogStore& store,
                     QWidget* parent = nullptr);

    // Counts the catalog afresh; the chosen chart and bar stay where they still exist.
    void reload();
    // "Als Bild speichern": the shown chart as a PNG file chosen by the user.
    void saveImage();

  signals:
    void detailsRequested(int key);

  protected:
    void firstShow() override;

  private:
    void showFigures();
    void showChart();
    void listBar(int bar);
    ChartKind chosenKind() const;

    ui::AppContext& m_ctx;
    store::CatalogStore& m_store;
    Overview m_overview;
    bool m_stale = true; // the catalog changed while the window was hidden

    QLabel* m_empty;  // the sentence for an empty catalog
    QWidget* m_shown; // figures and charts
    QGridLayout* m_figures;
    QList<QLabel*> m_captions, m_values; // a caption and its value per figure line
    QComboBox* m_chooser;
    BarChart* m_chart;
    QLabel* m_listHeading;
    QTreeWidget* m_entries;
};

} // namespace korvel::statistics
