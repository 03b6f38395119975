/*
 * Builds a track block of the entry form from a Setup. Each column gets an editable drop-down with
 * its caption; below them is the track list with one column per drop-down, and beside it are the
 * add, remove and deduplicate links, offered through link() with no handler attached here.
 * typedRow() reads the drop-downs in column order, matching the cells that rows() and setRows()
 * use, so a typed row has the shape of a list row. setRows() then recolours the rows and sets each
 * row's hint.
 */
#include "entry/TrackBox.h"

#include "entry/TrackRows.h"
#include "ui/Look.h"
#include "ui/TaskPanel.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvel::entry {

QComboBox* makeEntryComboBox(QWidget* parent, const QString& objectName, const QStringList& items,
                             int maxLength)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(objectName);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    // As narrow as the layout makes it: a long item shows whole in the opened list instead of
    // widening the field, and with it the dialog.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(4);
    // The dropped list is at least as wide as the widest item plus a scroll bar.
    c->view()->setMinimumWidth(c->view()->sizeHintForColumn(0) +
                               c->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // A maxLength of zero or less sets no limit.
    if (maxLength > 0)
        c->lineEdit()->setMaxLength(maxLength);
    return c;
}

TrackBox::TrackBox(const Setup& setup, QWidget* parent)
    : QGroupBox(QString::fromUtf8(setup.title), parent)
{
    auto* g = new QGridLayout(this);
    const int columns = int(setup.columns.size());
    for (int i = 0; i < columns; ++i) {
        const Column& col = setup.columns.at(i);
        QComboBox* c =
            makeEntryComboBox(this, QString::fromLatin1(col.comboName), col.items(), col.maxLength);
        // dropWidth can only raise the width set by makeEntryComboBox(), never drop it below the
        // widest item.
        if (col.dropWidth > 0)
            c->view()->setMinimumWidth(std::max(col.dropWidth, c->view()->minimumWidth()));
        if (col.visibleItems > 0)
            c->setMaxVisibleItems(col.visibleItems);
        m_combos.append(c);
        g->addWidget(new QLabel(QString::fromUtf8(col.caption), this), 0, i);
        g->addWidget(c, 1, i);
    }
    // Grid rows are 0 for captions, 1 for drop-downs, 2 for the list caption across all columns
    // and 3 for the list. The links sit in row 3 one column past the last, so column 3 when there
    // are three columns.
    g->addWidget(new QLabel(QString::fromUtf8(setup.listCaption), this), 2, 0, 1, columns);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QString::fromLatin1(setup.listName));
    m_list->setColumnCount(columns);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With both scroll bars off, the widths from the setup decide what shows.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int i = 0; i < columns; ++i)
        m_list->setColumnWidth(i, setup.columns.at(i).listWidth);
    g->addWidget(m_list, 3, 0, 1, columns);

    auto* links = new QVBoxLayout;
    // m_links is indexed by the Link enum so that link() finds each one, and the loop below adds
    // them top to bottom in that order.
    m_links[std::size_t(Link::Add)] = new ui::HoverLink(QString::fromLatin1(setup.addName),
                                                        QString::fromUtf8(setup.addText), this);
    m_links[std::size_t(Link::Remove)] = new ui::HoverLink(
        QString::fromLatin1(setup.removeName), QString::fromUtf8(setup.removeText), this);
    auto* dedupe = new ui::HoverLink(QString::fromLatin1(setup.dedupeName), QString(), this);
    dedupe->setPixmap(style()->standardIcon(QStyle::SP_DialogDiscardButton).pixmap(16, 16));
    dedupe->setToolTip(QStringLiteral("Mehrfacheinträge entfernen"));
    m_links[std::size_t(Link::RemoveDuplicates)] = dedupe;
    for (ui::HoverLink* l : m_links)
        links->addWidget(l);
    links->addStretch(1);
    g->addLayout(links, 3, columns);
}

QList<QStringList> TrackBox::rows() const
{
    QList<QStringList> out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        QStringList cells;
        for (int c = 0; c < m_list->columnCount(); ++c)
            cells << item->text(c);
        out << cells;
    }
    return out;
}

void TrackBox::setRows(const QList<QStringList>& rows)
{
    // Every row is replaced, and each string of a row fills the column at its position.
    m_list->clear();
    for (const QStringList& r : rows)
        new QTreeWidgetItem(m_list, r);
    recolour();
}

QStringList TrackBox::typedRow() const
{
    QStringList out;
    for (const QComboBox* c : m_combos)
        out << c->currentText();
    return out;
}

void TrackBox::clearTypedRow()
{
    for (QComboBox* c : m_combos) {
        // Index -1 together with an empty edit text leaves neither a chosen item nor typed text
        // behind.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
}

void TrackBox::recolour()
{
    // even rows cream, odd rows white
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        // The row's cells are gathered before the loop below, so the same hint, built from the
        // whole row, goes onto every cell.
        QStringList cells;
        for (int c = 0; c < m_list->columnCount(); ++c)
            cells << item->text(c);
        for (int c = 0; c < m_list->columnCount(); ++c) {
            item->setBackground(c, ui::rowColour(i));
            item->setToolTip(c, TrackRows::hint(cells));
        }
    }
}

} // namespace korvel::entry
