#include "print/CoverTargetDialog.h"

#include "ui/Look.h"
#include "ui/TaskPanel.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvel::print {

CoverTargetDialog::CoverTargetDialog(ui::MessageBoxes& boxes, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TForm18"));
    setFont(ui::programFont());
    setWindowTitle(QStringLiteral("Druckoptionen"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kClientWidth, kClientHeight);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 8, 8);
    auto* panel = new ui::TaskPanel(this);
    panel->setFixedWidth(130);
    ui::TaskBox* tasks = panel->addBox(QStringLiteral("XPTask1"), QStringLiteral("Aufgaben"));
    tasks->addSection(QStringLiteral("Cover"))
        ->addCommand(QStringLiteral("XPHoverLabel2"), QStringLiteral("Drucken"), boxes,
                     [this] { printChosen(); });
    tasks->addSection(QStringLiteral("Fenster"))
        ->addCommand(QStringLiteral("XPHoverLabel1"), QStringLiteral("Schließen"), boxes,
                     [this] { close(); });
    panel->addStretch();
    row->addWidget(panel);

    auto* group = new QGroupBox(QStringLiteral("Ziel"), this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto* column = new QVBoxLayout(group);
    m_choices = new QButtonGroup(this);
    for (CoverInsert insert : coverInserts()) {
        auto* choice = new QRadioButton(coverInsertCaption(insert), group);
        m_choices->addButton(choice, int(insert));
        column->addWidget(choice);
    }
    column->addStretch(1);
    m_choices->button(int(CoverInsert::DvdCase))->setChecked(true);
    row->addWidget(group, 1);
}

std::optional<CoverInsert> CoverTargetDialog::choose(QWidget* owner, QPoint topLeft)
{
    m_result.reset();
    // Owned by the window that asks: over a modal detail window or cover viewer a dialog
    // owned by the main window would open behind them.
    if (owner && parentWidget() != owner)
        setParent(owner, windowFlags());
    move(topLeft);
    exec();
    return m_result;
}

void CoverTargetDialog::printChosen()
{
    m_result = CoverInsert(m_choices->checkedId());
    accept();
}

} // namespace korvel::print
