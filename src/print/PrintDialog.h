#pragma once

#include "entry/ListRows.h"
#include "ui/TaskDialog.h"

class QLabel;
class QProgressBar;
class QTreeWidgetItem;

namespace korvel::ui {
class ProfileChoice;
}

namespace korvel::print {

// TForm17 "Druckoptionen": chooses a print profile of the "Druckprofile" folder and prints
// the movie list (all rows or the selected ones) with it; opens the profile editor.
class PrintDialog : public ui::TaskDialog
{
    Q_OBJECT

  public:
    static inline const QString RemoveText =
        QStringLiteral("Das gewählte Profil wird unwiderruflich gelöscht.");
    static inline const QString PrintFailedText =
        QStringLiteral("Der Druckauftrag konnte nicht ausgeführt werden. Bitte prüfen Sie den "
                       "gewählten Drucker.");
    static constexpr int ListHeight = 216;
    static constexpr int ListHeightWhilePrinting = 188;

    PrintDialog(ui::AppContext& context, store::CatalogStore& store, entry::ListRows rows,
                QWidget* parent = nullptr);
    ~PrintDialog() override;

    QString profileFolder() const;
    void load_template_list();

  protected:
    void firstShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void rowChosen();
    void clearChoice();
    void printChosen();
    void removeChosen();
    void manageProfiles();
    void showProgress(bool shown);
    QList<qint64> chosenKeys() const;

    ui::AppContext& m_ctx;
    store::CatalogStore& m_store;
    entry::ListRows m_rows;

    ui::HoverLink* m_remove = nullptr;     // XPHoverLabel2
    ui::ProfileChoice* m_choice = nullptr; // "Styles-Setup"
    QLabel* m_progressLabel = nullptr;     // fortschritt
    QProgressBar* m_progress = nullptr;    // pg1
};

} // namespace korvel::print
