#pragma once

#include "app/WindowPart.h"

#include <QObject>

namespace korvel::ui {
class QuicklinkPanel;
class TaskSection;
class WindowShortcuts;
} // namespace korvel::ui

namespace korvel::detail {
class CoverViewer;
class DetailWindow;
} // namespace korvel::detail

namespace korvel::entry {
class AddDialog;
class EditDialog;
} // namespace korvel::entry

namespace korvel::online {
class LookupService;
}

namespace korvel::print {
class CoverTargetDialog;
}

namespace korvel::app {

class MovieListPart;

// The entries: adding, editing and deleting them, the detail window with the cover viewer
// and cover printing, the cover folder, the genre list and the quicklinks.
class EntryCommands : public QObject
{
    Q_OBJECT

  public:
    EntryCommands(const WindowPart& part, MovieListPart& list);
    ~EntryCommands() override;

    entry::AddDialog* addDialog() const { return m_addDialog; }
    // The lookup the entry dialogs search with; extended cast follows the menu's check.
    void setLookupService(online::LookupService* service, std::function<bool()> extendedCast);

    // The task links "Neu hinzufügen", "Bearbeiten", "Entfernen"; the "Movies" menu; the keys.
    void addLinks(ui::TaskSection* section);
    void addMenuEntries(QMenu* movies);
    void addKeys(ui::WindowShortcuts& keys);

    void addEntry();
    void editEntry();
    void deleteEntries();
    // Label1Click: the detail window for the first selected row.
    void showDetails();
    // The detail window for this entry (a window that lists entries of its own asks).
    void showDetailsFor(int key);
    // "Extras" > "Neuen Cover-Ordner festlegen".
    void relocateCoverFolder();
    void previewCover(const QString& coverFile);
    void printCover(QWidget* from, const QString& coverFile);
    void editGenres();
    void manageQuicklinks();

    // Before the program ends: the add dialog's input is the user's to give up. False when
    // he keeps it; otherwise the dialog is closed without a second question.
    bool mayEndProgram();

  private:
    void addDialogClosed();
    void detailClosed(bool edit);

    const WindowPart& m_w;
    MovieListPart& m_list;
    entry::AddDialog* m_addDialog = nullptr;
    entry::EditDialog* m_editDialog = nullptr;
    detail::CoverViewer* m_coverViewer = nullptr;
    detail::DetailWindow* m_detail = nullptr;
    // one for the program's life: it offers the last chosen insert again
    print::CoverTargetDialog* m_coverTarget = nullptr;
    bool m_ending = false; // the program ends: no list to refill
};

} // namespace korvel::app
