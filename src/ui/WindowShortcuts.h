#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>

class QShortcut;
class QWidget;

namespace korvel::ui {

// The keys a window acts on whichever of its controls has the focus. A key counts only with
// exactly the modifiers given: Ctrl+S does nothing while Shift is held too. The window comes
// before its text fields, which would otherwise keep some of these keys as editing keys
// (Ctrl+E moves to the end of a line).
class WindowShortcuts : public QObject
{
  public:
    explicit WindowShortcuts(QWidget* window);

    // Without a command the key is taken and does nothing: its command comes later.
    QShortcut* add(const QKeySequence& keys, std::function<void()> command = {});
    // A key that acts when it is let go; its press is taken and does nothing.
    void addOnRelease(const QKeySequence& keys, std::function<void()> command);
    // A key that acts only while the given control has the focus (Enter in a field).
    QShortcut* addFor(QWidget* control, const QKeySequence& keys, std::function<void()> command);
    // Call once the window's controls are built: its text fields leave the keys to the window,
    // and its controls pass on the keys that act when let go.
    void claimFromTextFields();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* m_window;
    QList<QKeySequence> m_keys;
    QList<std::pair<QKeySequence, std::function<void()>>> m_onRelease;
};

} // namespace korvel::ui
