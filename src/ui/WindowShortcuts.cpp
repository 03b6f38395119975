/*
 * Registers keys that act across a window and keeps its text fields from swallowing them. add and
 * addOnRelease record each sequence in m_keys. claimFromTextFields must run after the controls
 * exist: it filters the window's text fields, or every control once release keys exist.
 * eventFilter then ignores ShortcutOverride for recorded keys so the window's shortcut fires, and
 * runs release commands.
 */
#include "ui/WindowShortcuts.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>

namespace korvel::ui {

WindowShortcuts::WindowShortcuts(QWidget* window) : QObject(window), m_window(window) {}

QShortcut* WindowShortcuts::add(const QKeySequence& keys, std::function<void()> command)
{
    auto* shortcut = new QShortcut(keys, m_window);
    shortcut->setContext(Qt::WindowShortcut);
    // Without auto-repeat, holding the key down runs the command only once.
    shortcut->setAutoRepeat(false);
    if (command)
        connect(shortcut, &QShortcut::activated, m_window, std::move(command));
    m_keys.append(keys);
    return shortcut;
}

void WindowShortcuts::addOnRelease(const QKeySequence& keys, std::function<void()> command)
{
    // The press is registered without a command, so it is taken and does nothing; eventFilter runs
    // the command when the key is let go.
    add(keys);
    m_onRelease.append({keys, std::move(command)});
}

QShortcut* WindowShortcuts::addFor(QWidget* control, const QKeySequence& keys,
                                   std::function<void()> command)
{
    auto* shortcut = new QShortcut(keys, control);
    shortcut->setContext(Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, control, std::move(command));
    return shortcut;
}

void WindowShortcuts::claimFromTextFields()
{
    for (QWidget* w : m_window->findChildren<QWidget*>()) {
        if (w->window() != m_window)
            continue; // a dialog of the window has keys of its own
        if (!m_onRelease.isEmpty() || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
            qobject_cast<QAbstractSpinBox*>(w))
            w->installEventFilter(this);
    }
}

bool WindowShortcuts::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is stripped so the number pad's Enter matches a sequence recorded
        // without it; all other modifiers must match exactly.
        const QKeySequence pressed(
            QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
        if (event->type() == QEvent::ShortcutOverride && m_keys.contains(pressed)) {
            event->ignore(); // not the field's: the shortcut of the window runs
            return true;
        }
        if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) {
            // Only real releases count, not auto-repeated ones; the first matching entry runs and
            // the event goes no further.
            for (const auto& [keys, command] : m_onRelease) {
                if (keys == pressed) {
                    command();
                    return true;
                }
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace korvel::ui
