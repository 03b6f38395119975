#include "loans/LendDialog.h"

#include "ui/Look.h"
#include "ui/TaskPanel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace korvel::loans {

LendDialog::LendDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TForm6"));
    setFont(ui::programFont());
    setWindowTitle(QStringLiteral("Filmverleih"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(368, 177);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 8, 8);
    auto* panel = new ui::TaskPanel(this);
    panel->setFixedWidth(130);
    ui::TaskBox* tasks = panel->addBox(QStringLiteral("XPTask1"), QStringLiteral("Aufgaben"));
    ui::TaskSection* dvd = tasks->addSection(QStringLiteral("DVD"));
    ui::TaskSection* window = tasks->addSection(QStringLiteral("Fenster"));
    connect(dvd->addLink(QStringLiteral("XPHoverLabel2"), QStringLiteral("Verleihen")),
            &ui::HoverLink::clicked, this, &LendDialog::lendRequested);
    connect(window->addLink(QStringLiteral("XPHoverLabel1"), QStringLiteral("Schließen")),
            &ui::HoverLink::clicked, this, &QDialog::close);
    panel->addStretch();
    row->addWidget(panel);

    auto* group = new QGroupBox(QStringLiteral("Verleih"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(group);
    m_title = new QLabel(group);
    m_title->setObjectName(QStringLiteral("Label2"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_title->setTextFormat(Qt::PlainText);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    grid->addWidget(m_title, 0, 0, 1, 2);
    const auto field = [&](int line, const char* name, const QString& caption, int length) {
        grid->addWidget(new QLabel(caption, group), line, 0);
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(length);
        grid->addWidget(edit, line, 1);
        return edit;
    };
    m_date = field(1, "Edit1", QStringLiteral("Verleihdatum:"), DateLength);
    m_borrower = field(2, "Edit2", QStringLiteral("Verliehen an:"), BorrowerLength);
    m_remark = field(3, "Edit3", QStringLiteral("Bemerkungen:"), RemarkLength);
    grid->setRowStretch(4, 1);
    row->addWidget(group, 1);
}

void LendDialog::openFor(const QString& titleLine, const QString& date, QPoint topLeft)
{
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
    return {m_borrower->text(), m_date->text(), m_remark->text()};
}

} // namespace korvel::loans
