/*
 * Builds the lend dialog and moves its data in and out. The task panel's "Verleihen" link emits
 * lendRequested, and its "Schließen" link closes the dialog. Beside the panel sits a group with a
 * bold title label and three length-capped line edits. openFor resets and fills the fields before
 * showing the dialog, and loan() reads the three edits back into a LentSet::Loan. The dialog
 * stores nothing itself: a listener to lendRequested has to call loan() and record it.
 */
#include "loans/LendDialog.h"

#include "ui/TaskPanel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace korvel::loans {

LendDialog::LendDialog(ui::MessageBoxes& boxes, QWidget* parent)
    : ui::TaskDialog(boxes, parent,
                     {.objectName = QStringLiteral("TForm6"),
                      .caption = QStringLiteral("Filmverleih"),
                      .size = {368, 177},
                      .panelWidth = 130})
{
    // While the dialog is shown, the program's other windows take no input.
    setWindowModality(Qt::ApplicationModal);
    ui::TaskSection* dvd = addSection(QStringLiteral("DVD"));
    ui::TaskSection* window = addSection(QStringLiteral("Fenster"));
    addLink(dvd, QStringLiteral("XPHoverLabel2"), QStringLiteral("Verleihen"),
            [this] { emit lendRequested(); });
    addLink(window, QStringLiteral("XPHoverLabel1"), QStringLiteral("Schließen"),
            [this] { close(); });

    auto* group = new QGroupBox(QStringLiteral("Verleih"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(group);
    m_title = new QLabel(group);
    m_title->setObjectName(QStringLiteral("Label2"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    // Plain text, so a title containing markup characters is shown as typed rather than rendered
    // as rich text.
    m_title->setTextFormat(Qt::PlainText);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    grid->addWidget(m_title, 0, 0, 1, 2);
    // Puts the caption in column 0 and a new edit in column 1 of the given grid row, caps the
    // edit's length and returns it so the caller can keep it as a member.
    const auto field = [&](int line, const char* name, const QString& caption, int length) {
        grid->addWidget(new QLabel(caption, group), line, 0);
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(length);
        grid->addWidget(edit, line, 1);
        return edit;
    };
    // The date edit takes at most DateLength, that is 10 characters, which is enough for a text
    // such as "24.12.2004".
    m_date = field(1, "Edit1", QStringLiteral("Verleihdatum:"), DateLength);
    m_borrower = field(2, "Edit2", QStringLiteral("Verliehen an:"), BorrowerLength);
    m_remark = field(3, "Edit3", QStringLiteral("Bemerkungen:"), RemarkLength);
    // Row 4 stays empty and takes the spare height, so rows 0 to 3 stay packed at the top when the
    // dialog grows.
    grid->setRowStretch(4, 1);
    workRow()->addWidget(group, 1);
}

void LendDialog::openFor(const QString& titleLine, const QString& date, QPoint topLeft)
{
    // Clearing first keeps the borrower and remark of the previous loan from carrying over into
    // this one.
    m_date->clear();
    m_borrower->clear();
    m_remark->clear();
    m_title->setText(titleLine);
    m_date->setText(date);
    move(topLeft);
    show();
    raise();
    activateWindow();
    m_borrower->setFocus(); // the date is proposed; the borrower is what is typed first
}

LentSet::Loan LendDialog::loan() const
{
    // The braces follow Loan's field order (borrower, date, remark), not the on-screen order,
    // where the date comes first.
    return {m_borrower->text(), m_date->text(), m_remark->text()};
}

} // namespace korvel::loans
