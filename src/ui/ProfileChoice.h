#pragma once

#include <QGroupBox>
#include <QStringList>

class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvel::ui {

// The choice the print and the HTML export dialogs share: a list of profiles (or templates)
// read from a folder, the chosen one's description and source file, and whether the whole
// movie list or only its selected entries are used. Each dialog fills the list, places the
// list and the choice in the grid and adds what is its own (target file, progress).
class ProfileChoice : public QGroupBox
{
    Q_OBJECT

  public:
    struct Texts
    {
        QString title;       // of the group
        QStringList columns; // the list's headings; the first is shown, the others hidden
        QString choiceTitle; // "Zu … Informationen"
        // The shown column keeps its width and its heading is no button (else it fills the
        // list).
        bool fixedColumn = false;
    };

    // source: how the chosen profile's file is shown beside "Quelle:" (named "quelle").
    ProfileChoice(const Texts& texts, QLabel* source, QWidget* parent);

    QGridLayout* grid() const { return m_grid; }
    QTreeWidget* list() const { return m_list; }          // ListView1
    QPlainTextEdit* memo() const { return m_memo; }       // Memo2
    QLabel* source() const { return m_source; }           // quelle
    QGroupBox* choice() const { return m_choice; }        // RadioGroup1
    QRadioButton* allEntries() const { return m_all; }    // "Gesamte Übersicht"
    QRadioButton* onlySelected() const { return m_only; } // "Nur markierte Filme"

    QTreeWidgetItem* chosenItem() const;
    // The chosen row's description and file shown, or nothing shown.
    void showChosen(const QString& description, const QString& file);
    void clearChosen();
    // "Nur markierte Filme" once more than one entry is selected in the movie list.
    void preselect(qsizetype selectedEntries);

  private:
    QGridLayout* m_grid;
    QTreeWidget* m_list;
    QPlainTextEdit* m_memo;
    QLabel* m_source;
    QGroupBox* m_choice;
    QRadioButton* m_all;
    QRadioButton* m_only;
};

} // namespace korvel::ui
