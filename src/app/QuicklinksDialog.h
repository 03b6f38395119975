/*
 * Declares the quicklink dialog: its public texts, the commands the task panel links call, and the
 * widgets they work on. The placeholders are both the edits' starting text and the value the
 * commands compare against.
 */
#pragma once

#include "ui/TaskDialog.h"

class QButtonGroup;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvel::app {

// TForm5 "Favoriten verwalten": the list of all quicklinks with the commands to add,
// change and remove them.
class QuicklinksDialog : public ui::TaskDialog
{
    Q_OBJECT

  public:
    // addLink() and changeLink() compare the edit texts against these to tell untouched input from
    // typed input.
    static inline const QString NamePlaceholder = QStringLiteral("<< Name >>");
    static inline const QString TargetPlaceholder = QStringLiteral("<< URL oder Datei >>");
    static inline const QString NoNameText =
        QStringLiteral("Bitte geben Sie zunächst einen Namen für den neuen Eintrag an.");
    static inline const QString NoTargetText = QStringLiteral(
        "Bitte legen Sie die Aktion fest, welche mit dem Eintrag verknüpft werden soll.");
    static inline const QString RemoveText = QStringLiteral("Der markierte Eintrag wird gelöscht.");

    QuicklinksDialog(ui::AppContext& context, store::CatalogStore& store,
                     QWidget* parent = nullptr);

    // This hides every ui::TaskDialog::addLink overload, which is why the constructor calls the
    // base version qualified.
    void addLink();
    void changeLink();
    void removeLink();
    void chooseProgram();
    void fillList();

  protected:
    void firstShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void rowClicked(QTreeWidgetItem* item);
    void resetInput();
    int formIndex() const;

    ui::AppContext& m_ctx;
    store::CatalogStore& m_store;
    QButtonGroup* m_forms;
    QLineEdit* m_name;   // Edit1
    QLineEdit* m_target; // Edit2
    QTreeWidget* m_list; // lv1
};

} // namespace korvel::app
