#pragma once

#include "loans/LentSet.h"

#include "ui/TaskDialog.h"

class QLabel;
class QLineEdit;

namespace korvel::loans {

// TForm6 "Filmverleih": borrower, date and remark for the entries selected in the movie
// list. The dialog only collects the loan; the main window records it when "Verleihen" is
// clicked and closes the dialog once the loan is stored.
class LendDialog : public ui::TaskDialog
{
    Q_OBJECT

  public:
    static constexpr int DateLength = 10;
    static constexpr int BorrowerLength = 50;
    static constexpr int RemarkLength = 100;

    explicit LendDialog(ui::MessageBoxes& boxes, QWidget* parent = nullptr);

    // Empties the fields, shows the entry's title line and the proposed date, and shows the
    // dialog modally with its top left corner at topLeft.
    void openFor(const QString& titleLine, const QString& date, QPoint topLeft);
    // The loan exactly as typed.
    LentSet::Loan loan() const;

  signals:
    // "Verleihen" was clicked.
    void lendRequested();

  private:
    QLabel* m_title;       // Label2
    QLineEdit* m_date;     // Edit1
    QLineEdit* m_borrower; // Edit2
    QLineEdit* m_remark;   // Edit3
};

} // namespace korvel::loans
