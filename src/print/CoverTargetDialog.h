#pragma once

#include "print/CoverPrint.h"

#include "ui/TaskDialog.h"

#include <optional>

class QButtonGroup;

namespace korvel::print {

// TForm18 "Druckoptionen": which case insert a cover is printed for. One dialog lives as long
// as its owner, so the radio group keeps the last choice for the next time.
class CoverTargetDialog : public ui::TaskDialog
{
    Q_OBJECT

  public:
    static constexpr int kClientWidth = 351;
    static constexpr int kClientHeight = 176;

    CoverTargetDialog(ui::MessageBoxes& boxes, QWidget* parent = nullptr);

    // Shows the dialog modally over owner (when given, it becomes the parent) with its top
    // left corner at topLeft; the insert chosen with "Drucken", or nothing when it was closed
    // otherwise.
    std::optional<CoverInsert> choose(QWidget* owner, QPoint topLeft);
    std::optional<CoverInsert> result() const { return m_result; }

  private:
    void printChosen();

    QButtonGroup* m_choices;
    std::optional<CoverInsert> m_result;
};

} // namespace korvel::print
