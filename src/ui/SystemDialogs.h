#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QPrinter;
class QWidget;

namespace korvel::ui {

// The desktop's printer, font and colour dialogs; windows ask through this helper so tests
// can answer them in code.
class SystemDialogs
{
  public:
    virtual ~SystemDialogs() = default;
    // The printer choice: true when confirmed, with the printer set up as chosen.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer) = 0;
    // Nothing when cancelled.
    virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) = 0;
    virtual std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial,
                                               const QString& title) = 0;
};

class WidgetSystemDialogs : public SystemDialogs
{
  public:
    bool choosePrinter(QWidget* parent, QPrinter& printer) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override;
    std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial,
                                       const QString& title) override;
};

} // namespace korvel::ui
