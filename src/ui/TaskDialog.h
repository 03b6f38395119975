#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QVBoxLayout>

#include <functional>

namespace korvel {
class Settings;
}

namespace korvel::store {
class CatalogStore;
}

namespace korvel::ui {

struct AppContext;
class HoverLink;
class MessageBoxes;
class TaskBox;
class TaskPanel;
class TaskSection;

// What a window shows of itself before its own controls: its name and caption, its client
// size, and the task panel on its left.
struct WindowFrame
{
    QString objectName;
    QString caption;
    QSize size; // invalid: the window sizes itself
    // The user may change the size (it is then where the window starts) and the border
    // says so; otherwise both stay fixed.
    bool sizeable = false;
    // A white background instead of the window colour.
    bool white = false;
    // The task panel's width; 0 for a window without a task panel, which then lays out
    // its controls itself.
    int panelWidth = 0;
    // Around the panel and the controls beside it.
    QMargins margins{0, 0, 8, 8};
    // The panel's first box, captioned "Aufgaben".
    QString taskBox = QStringLiteral("XPTask1");
};

// The skeleton of the program's dialogs: the frame above, the task panel with the sections
// and links a dialog declares, every command run through the general error display, a hook
// for each opening, and a place remembered from one opening to the next. A dialog declares
// its sections, links and controls; the rest happens here.
//
// Window is QDialog for the dialogs (TaskDialog) and QWidget for the entry dialogs, which
// are windows of their own beside the main window.
template <class Window> class TaskWindow : public Window
{
  public:
    TaskWindow(MessageBoxes& boxes, QWidget* parent, const WindowFrame& frame);

    void setVisible(bool visible) override;

  protected:
    // A titled section in the panel's first box.
    TaskSection* addSection(const QString& title);
    // A link whose click runs command through the general error display; without a command
    // the link is shown disabled.
    HoverLink* addLink(TaskSection* section, const QString& objectName, const QString& text,
                       std::function<void()> command);
    TaskPanel* taskPanel() const { return m_panel; }
    TaskBox* taskBox() const { return m_box; }
    // Beside the panel: the dialog's controls go here.
    QHBoxLayout* workRow() const { return m_row; }
    // The row with panel and controls on top; below it what spans the whole width.
    QVBoxLayout* frameLayout() const { return m_outer; }

    // Runs one command entry point (link, key, button, timer): an error ends the command and
    // is shown instead of ending the program.
    void command(const std::function<void()>& fn);
    MessageBoxes& boxes() const { return m_boxes; }

    // Called, through command(), each time the window is opened; not when it comes back
    // from the task bar, where what the user left stays as it was.
    virtual void firstShow() {}

    // The place is read when the window opens (before it appears) and written when it
    // closes. In the settings, an edge not stored stays where the opener put the window; in the
    // catalog's geometry row (-1: not placed yet) it is centred on the screen, and a catalog opened
    // for reading keeps its row.
    void rememberPlace(Settings& settings, const QString& xKey, const QString& yKey);
    void rememberPlace(store::CatalogStore& store, const QString& xColumn, const QString& yColumn);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    MessageBoxes& m_boxes;
    TaskPanel* m_panel = nullptr;
    TaskBox* m_box = nullptr;
    QVBoxLayout* m_outer = nullptr;
    QHBoxLayout* m_row = nullptr;
    // where the window goes given where it is, and what keeps its place
    std::function<QPoint(QPoint)> m_placed;
    std::function<void(QPoint)> m_keepPlace;
};

using TaskDialog = TaskWindow<QDialog>;

extern template class TaskWindow<QDialog>;
extern template class TaskWindow<QWidget>;

} // namespace korvel::ui
