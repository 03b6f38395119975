#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QPrinter;
class QWidget;

namespace korvel::ui {

// What the printer dialog offers besides the printer: a range of pages ("from ... to"), the
// page on show, and how many pages there are (0 while not yet known). Only what the caller
// honours is offered; a choice of selected items never is (the program's own dialogs choose
// what goes into a print run).
struct PrintChoices
{
    bool pageRange = false;
    bool currentPage = false;
    int pageCount = 0;
};

// The desktop's printer, font and colour dialogs; windows ask through this helper so tests
// can answer them in code.
class SystemDialogs
{
  public:
    virtual ~SystemDialogs() = default;
    // The printer choice: true when confirmed, with the printer set up as chosen (its print
    // range among it).
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer, const PrintChoices& offered) = 0;
    // Nothing when cancelled.
    virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) = 0;
    virtual std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial,
                                               const QString& title) = 0;
};

class WidgetSystemDialogs : public SystemDialogs
{
  public:
    bool choosePrinter(QWidget* parent, QPrinter& printer, const PrintChoices& offered) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override;
    std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial,
                                       const QString& title) override;
};

} // namespace korvel::ui
