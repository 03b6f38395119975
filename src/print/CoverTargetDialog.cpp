/*
 * Builds the "Druckoptionen" dialog that picks a case insert for a cover print. The constructor
 * adds the "Drucken" and "Schließen" links and one radio button per insert, with the DVD case
 * checked. choose() clears the last result, moves the dialog under the asking window and shows it
 * modally. It then returns what printChosen() stored, which stays empty unless the dialog was left
 * with "Drucken".
 */
#include "print/CoverTargetDialog.h"

#include "ui/TaskPanel.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvel::print {

CoverTargetDialog::CoverTargetDialog(ui::MessageBoxes& boxes, QWidget* parent)
    : ui::TaskDialog(boxes, parent,
                     {.objectName = QStringLiteral("TForm18"),
                      .caption = QStringLiteral("Druckoptionen"),
                      .size = {kClientWidth, kClientHeight},
                      .panelWidth = 130})
{
    setWindowModality(Qt::ApplicationModal);
    addLink(addSection(QStringLiteral("Cover")), QStringLiteral("XPHoverLabel2"),
            QStringLiteral("Drucken"), [this] { printChosen(); });
    addLink(addSection(QStringLiteral("Fenster")), QStringLiteral("XPHoverLabel1"),
            QStringLiteral("Schließen"), [this] { close(); });

    auto* group = new QGroupBox(QStringLiteral("Ziel"), this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto* column = new QVBoxLayout(group);
    m_choices = new QButtonGroup(this);
    for (CoverInsert insert : coverInserts()) {
        auto* choice = new QRadioButton(coverInsertCaption(insert), group);
        // The button id is the insert's enum value, so printChosen() turns checkedId() straight
        // back into a CoverInsert.
        m_choices->addButton(choice, int(insert));
        column->addWidget(choice);
    }
    column->addStretch(1);
    // Set only here, so later calls to choose() show whatever was checked last.
    m_choices->button(int(CoverInsert::DvdCase))->setChecked(true);
    workRow()->addWidget(group, 1);
}

std::optional<CoverInsert> CoverTargetDialog::choose(QWidget* owner, QPoint topLeft)
{
    // Cleared first, so a close without "Drucken" returns nothing rather than the previous choice.
    m_result.reset();
    // Owned by the window that asks: over a modal detail window or cover viewer a dialog
    // owned by the main window would open behind them.
    if (owner && parentWidget() != owner)
        setParent(owner, windowFlags());
    move(topLeft);
    // Blocks until accept() from printChosen() or any other close.
    exec();
    return m_result;
}

void CoverTargetDialog::printChosen()
{
    // The exclusive group keeps one button checked from construction on, so the id is always one
    // of the inserts.
    m_result = CoverInsert(m_choices->checkedId());
    accept();
}

} // namespace korvel::print
