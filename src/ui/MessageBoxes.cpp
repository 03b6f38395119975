/*
 * Supplies the German titles and button captions for the four kinds of box, turns caught
 * exceptions into error boxes and builds the real modal QMessageBox. show adds one button for each
 * requested flag with a matching Qt role and keeps a table from each added button back to its
 * flag. It then chooses the escape answer, runs the box modally and turns the clicked button back
 * into a flag. showException and showUnknownError go through error() and so through the virtual
 * show, which means a test double that answers show also receives them.
 */
#include "ui/MessageBoxes.h"

#include "common/Error.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace korvel::ui {

QString MessageBoxes::title(Kind kind)
{
    switch (kind) {
    case Kind::Information:
        return QStringLiteral("Information");
    case Kind::Warning:
        return QStringLiteral("Warnung");
    case Kind::Error:
        return QStringLiteral("Fehler");
    case Kind::Confirmation:
        return QStringLiteral("Bestätigung");
    }
    // Reached only if kind holds a value outside the four enumerators; the title is then empty.
    return {};
}

QString MessageBoxes::caption(Button button)
{
    switch (button) {
    case Ok:
        return QStringLiteral("OK");
    case Cancel:
        return QStringLiteral("Abbrechen");
    case Yes:
        return QStringLiteral("Ja");
    case No:
        return QStringLiteral("Nein");
    // NoButton and combined values such as Yes | No cast to Button get an empty caption.
    default:
        return {};
    }
}

void MessageBoxes::showException(QWidget* parent, const std::exception& e)
{
    // An Error shows its own message; any other std::exception shows what(), read as UTF-8.
    if (const auto* se = dynamic_cast<const Error*>(&e))
        error(parent, se->message());
    else
        error(parent, QString::fromUtf8(e.what()));
}

void MessageBoxes::showUnknownError(QWidget* parent)
{
    error(parent, QStringLiteral("Ein unerwarteter Fehler ist aufgetreten."));
}

MessageBoxes::Button WidgetMessageBoxes::show(QWidget* parent, Kind kind, const QString& text,
                                              Buttons buttons)
{
    QMessageBox box(parent);
    box.setWindowTitle(title(kind));
    box.setText(text);
    switch (kind) {
    case Kind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Kind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Kind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Kind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    }
    QHash<QAbstractButton*, Button> map;
    // Records each added QAbstractButton against its flag so that the click can be mapped back
    // after exec.
    const auto add = [&](Button b, QMessageBox::ButtonRole role) {
        if (buttons.testFlag(b))
            map.insert(box.addButton(caption(b), role), b);
    };
    add(Yes, QMessageBox::YesRole);
    add(No, QMessageBox::NoRole);
    add(Ok, QMessageBox::AcceptRole);
    add(Cancel, QMessageBox::RejectRole);
    // With no known flag requested (NoButton), an Ok button is still added so the box has a button
    // to answer with.
    if (map.isEmpty())
        map.insert(box.addButton(caption(Ok), QMessageBox::AcceptRole), Ok);
    // For example, Yes | No gives No, Ok gives Ok, and Yes alone gives Ok, which has no button, so
    // the loop below sets no escape button.
    const Button escape = buttons.testFlag(Cancel) ? Cancel : buttons.testFlag(No) ? No : Ok;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (it.value() == escape)
            box.setEscapeButton(it.key());
    box.exec();
    // A clicked button missing from the table, or none at all, yields the escape answer.
    return map.value(box.clickedButton(), escape);
}

} // namespace korvel::ui
