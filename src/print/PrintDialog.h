#pragma once

#include "entry/ListRows.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvel::store {
class CatalogStore;
}

namespace korvel::ui {
struct AppContext;
class HoverLink;
} // namespace korvel::ui

namespace korvel::print {

// TForm17 "Druckoptionen": chooses a print profile of the "Druckprofile" folder and prints
// the movie list (all rows or the selected ones) with it; opens the profile editor.
class PrintDialog : public QDialog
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
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void command(const std::function<void()>& fn);
    void reset();
    void rowChosen();
    void clearChoice();
    void printChosen();
    void removeChosen();
    void manageProfiles();
    void showProgress(bool shown);
    QTreeWidgetItem* chosenItem() const;
    QList<qint64> chosenKeys() const;

    ui::AppContext& m_ctx;
    store::CatalogStore& m_store;
    entry::ListRows m_rows;

    ui::HoverLink* m_remove = nullptr;  // XPHoverLabel2
    QTreeWidget* m_list = nullptr;      // ListView1
    QPlainTextEdit* m_memo = nullptr;   // Memo2
    QLabel* m_source = nullptr;         // quelle
    QRadioButton* m_all = nullptr;      // "Gesamte Übersicht"
    QRadioButton* m_selected = nullptr; // "Nur markierte Filme"
    QLabel* m_progressLabel = nullptr;  // fortschritt
    QProgressBar* m_progress = nullptr; // pg1
};

} // namespace korvel::print
