#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

#include <array>

class QComboBox;
class QTreeWidget;

namespace korvel::ui {
class HoverLink;
}

namespace korvel::entry {

// An editable drop-down list as every list field of the entry form has it: any text may be
// typed, nothing typed is added to the items.
QComboBox* makeEntryComboBox(QWidget* parent, const QString& objectName, const QStringList& items,
                             int maxLength);

// One track block of the entry form (audio or subtitles): a drop-down list per column to type
// a new track, the list of the entry's tracks, and the links that add, remove and deduplicate
// rows. The audio block and the subtitle block differ only in their setup.
class TrackBox : public QGroupBox
{
    Q_OBJECT

  public:
    struct Column
    {
        const char* comboName;
        const char* caption; // UTF-8
        const QStringList& (*items)();
        int maxLength;
        int listWidth;        // of the column in the track list
        int dropWidth = 0;    // minimum width of the dropped list; 0: as wide as the control
        int visibleItems = 0; // lines dropped down; 0: the style's default
    };
    struct Setup
    {
        const char* title;
        QList<Column> columns;
        const char* listName;
        const char* listCaption;
        const char* addName;
        const char* addText;
        const char* removeName;
        const char* removeText;
        const char* dedupeName;
    };
    enum class Link
    {
        Add,
        Remove,
        RemoveDuplicates
    };

    TrackBox(const Setup& setup, QWidget* parent = nullptr);

    int columnCount() const { return int(m_combos.size()); }
    QComboBox* combo(int column) const { return m_combos.at(column); }
    QTreeWidget* list() const { return m_list; }
    ui::HoverLink* link(Link which) const { return m_links.at(std::size_t(which)); }

    // The track list's rows, one cell per column.
    QList<QStringList> rows() const;
    // Fills the list anew: alternating row colours and a hint over every row.
    void setRows(const QList<QStringList>& rows);
    // The texts of the drop-down lists, one per column.
    QStringList typedRow() const;
    // The drop-down lists back to no item and no text.
    void clearTypedRow();

  private:
    void recolour();

    QList<QComboBox*> m_combos;
    QTreeWidget* m_list;
    std::array<ui::HoverLink*, 3> m_links{};
};

} // namespace korvel::entry
