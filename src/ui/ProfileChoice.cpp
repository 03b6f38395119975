/*
 * Builds the group box shared by the profile dialogs. It holds a single-selection list, a
 * description box with a read-only memo and the caller's source label, and a radio group of two
 * choices. Only the description box goes into the grid (row 0, column 1), so the list and the
 * radio group are children that the using dialog places through grid(). showChosen and clearChosen
 * fill or empty the memo and the source label together, and the label is enabled only while it
 * shows a file. preselect checks one radio button from the count of entries selected.
 */
#include "ui/ProfileChoice.h"

#include "ui/ReportList.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvel::ui {

ProfileChoice::ProfileChoice(const Texts& texts, QLabel* source, QWidget* parent)
    : QGroupBox(texts.title, parent), m_source(source)
{
    setObjectName(QStringLiteral("GroupBox1"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(6, 4, 6, 4);
    m_grid->setVerticalSpacing(3);

    m_list = reportList(this, QStringLiteral("ListView1"), QAbstractItemView::SingleSelection,
                        texts.columns);
    // The shown first column starts 200 pixels wide.
    m_list->header()->resizeSection(0, 200);
    // With a heading that is not clickable and no stretched last section, the single shown column
    // keeps its 200 pixels instead of filling the list.
    if (texts.fixedColumn) {
        m_list->header()->setSectionsClickable(false);
        m_list->header()->setStretchLastSection(false);
    }
    // Every column after the first is hidden, although the items can still hold values in them.
    for (int c = 1; c < texts.columns.size(); ++c)
        m_list->setColumnHidden(c, true);

    auto* describe = new QGroupBox(QStringLiteral("Beschreibung"), this);
    describe->setObjectName(QStringLiteral("GroupBox2"));
    auto* describeLayout = new QGridLayout(describe);
    describeLayout->setContentsMargins(4, 2, 4, 2);
    m_memo = new QPlainTextEdit(describe);
    m_memo->setObjectName(QStringLiteral("Memo2"));
    m_memo->setReadOnly(true);
    describeLayout->addWidget(m_memo, 0, 0, 1, 2);
    describeLayout->addWidget(new QLabel(QStringLiteral("Quelle:"), describe), 1, 0);
    m_source->setParent(describe);
    m_source->setObjectName(QStringLiteral("quelle"));
    // Column 1 takes all the row's spare width, so right alignment puts the file name at the box's
    // right edge, next to the memo's edge.
    m_source->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    describeLayout->addWidget(m_source, 1, 1);
    describeLayout->setColumnStretch(1, 1);
    m_grid->addWidget(describe, 0, 1);

    m_choice = new QGroupBox(texts.choiceTitle, this);
    m_choice->setObjectName(QStringLiteral("RadioGroup1"));
    auto* choiceLayout = new QVBoxLayout(m_choice);
    choiceLayout->setContentsMargins(4, 0, 4, 0);
    choiceLayout->setSpacing(0);
    m_all = new QRadioButton(QStringLiteral("Gesamte Übersicht"), m_choice);
    m_all->setObjectName(QStringLiteral("RadioItem0"));
    m_only = new QRadioButton(QStringLiteral("Nur markierte Filme"), m_choice);
    m_only->setObjectName(QStringLiteral("RadioItem1"));
    choiceLayout->addWidget(m_all);
    choiceLayout->addWidget(m_only);
    // Column 1, the description, takes the spare width, and column 0 keeps its hint.
    m_grid->setColumnStretch(1, 1);
}

QTreeWidgetItem* ProfileChoice::chosenItem() const
{
    const QList<QTreeWidgetItem*> items = m_list->selectedItems();
    // SingleSelection allows at most one selected item. The result is nullptr when none is chosen.
    return items.isEmpty() ? nullptr : items.first();
}

void ProfileChoice::showChosen(const QString& description, const QString& file)
{
    m_memo->setPlainText(description);
    m_source->setText(file);
    // Enabled again here after clearChosen disabled it.
    m_source->setEnabled(true);
}

void ProfileChoice::clearChosen()
{
    m_memo->clear();
    m_source->clear();
    // A disabled empty label shows that no profile is chosen.
    m_source->setEnabled(false);
}

// For example, 0 or 1 selected entries check "Gesamte Übersicht", and 2 or more check "Nur
// markierte Filme".
void ProfileChoice::preselect(qsizetype selectedEntries)
{
    (selectedEntries > 1 ? m_only : m_all)->setChecked(true);
}

} // namespace korvel::ui
