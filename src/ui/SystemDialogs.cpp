/*
 * Opens the Qt printer, font and colour dialogs for WidgetSystemDialogs and turns each answer into
 * a result. The printer dialog reports a bool and configures the printer in place, while a
 * cancelled font or colour dialog gives an empty optional.
 */
#include "ui/SystemDialogs.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <limits>

namespace korvel::ui {

bool WidgetSystemDialogs::choosePrinter(QWidget* parent, QPrinter& printer,
                                        const PrintChoices& offered)
{
    // The dialog edits printer directly, so a confirmed choice, print range included, is already
    // in it when exec returns; with pageCount 0 the upper page bound becomes INT_MAX, so any page
    // number can be entered.
    QPrintDialog dialog(&printer, parent);
    // Before the options: setting the bounds turns the range on.
    dialog.setMinMax(1,
                     offered.pageCount > 0 ? offered.pageCount : std::numeric_limits<int>::max());
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
    options.setFlag(QAbstractPrintDialog::PrintPageRange, offered.pageRange);
    options.setFlag(QAbstractPrintDialog::PrintCurrentPage, offered.currentPage);
    // Printing a selection is switched off whatever the caller offers.
    options.setFlag(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOptions(options);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QFont> WidgetSystemDialogs::chooseFont(QWidget* parent, const QFont& initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    return font;
}

std::optional<QColor> WidgetSystemDialogs::chooseColour(QWidget* parent, const QColor& initial,
                                                        const QString& title)
{
    // Opened fully: the custom colour part is shown at once.
    const QColor colour = QColorDialog::getColor(initial, parent, title);
    // getColor returns an invalid colour when the user cancels, which becomes nullopt here.
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

} // namespace korvel::ui
