/*
 * Holds the movie list as rows of display texts read from the catalog's haupt query, with an
 * optional narrowed view that maps shown rows to indexes in the full row list. fill() rewrites the
 * list query to select only the key, the visible number and the shown columns, reads each record
 * through RowReader and replaces all rows in one reset. Every accessor taking a shown row goes
 * through allRowIndex, so deleting, rebuilding, loan updates and searches all work on the same
 * m_rows. Loans are kept as a key set for the row colour and are also written into the texts of
 * any shown loan columns.
 */
#include "app/MovieListModel.h"

#include "app/ListQuery.h"
#include "entry/ColumnVocabulary.h"
#include "entry/EntryRules.h"
#include "store/CatalogDatabase.h"
#include "store/CatalogStore.h"
#include "store/EntryNumbers.h"
#include "store/StoreError.h"
#include "ui/Look.h"

#include <QBrush>
#include <QColor>
#include <QRegularExpression>
#include <QSize>

#include <algorithm>

namespace korvel::app {

namespace {
// Resolves the catalog columns of the shown captions once per query, then reads rows.
class RowReader
{
  public:
    // Field indexes and cell kinds are resolved once, in caption order, so that m_fields[i] and
    // m_kinds[i] describe shown column i for every row read.
    RowReader(store::RecordSet& rs, const QStringList& captions) : m_rs(rs)
    {
        m_key = rs.fieldIndex(QStringLiteral("nummer"));
        m_visible = rs.fieldIndex(QStringLiteral("visiblenr"));
        for (const QString& caption : captions) {
            m_fields.push_back(rs.fieldIndex(entry::ColumnVocabulary::getdbfieldname(caption)));
            m_kinds.push_back(entry::ColumnVocabulary::cellKindOf(caption));
        }
    }

    int key() const
    {
        // A key text that is not a whole number gives kNoKey, which data() shows as an empty key
        // cell.
        return entry::EntryRules::toWholeNumber(m_rs.text(m_key)).value_or(MovieListModel::kNoKey);
    }
    std::optional<int> visibleNumber() const
    {
        // Empty when the visible number is not a whole number; fill then registers nothing for
        // that row.
        return entry::EntryRules::toWholeNumber(m_rs.text(m_visible));
    }
    void readCells(QStringList& cells) const
    {
        // Clearing first lets rebuildRow reuse an existing row and still end with exactly one cell
        // per shown caption.
        cells.clear();
        cells.reserve(qsizetype(m_fields.size()));
        for (size_t i = 0; i < m_fields.size(); ++i)
            cells.append(entry::ColumnVocabulary::listCell(m_kinds[i], m_rs.text(m_fields[i])));
    }

  private:
    store::RecordSet& m_rs;
    int m_key = -1;
    int m_visible = -1;
    std::vector<int> m_fields;
    std::vector<entry::ColumnVocabulary::CellKind> m_kinds;
};
} // namespace

MovieListModel::MovieListModel(QObject* parent) : QAbstractTableModel(parent)
{
    // Starts with the design columns, the design key caption and a zero count, so the status reads
    // as for an empty catalog until the first fill.
    setColumns(designColumns(), designKeyCaption());
    m_statusText = statusTextFor(0);
}

QString MovieListModel::designKeyCaption()
{
    return QStringLiteral("keines");
}
QString MovieListModel::restoredKeyCaption()
{
    return QStringLiteral("keine");
}

QList<MovieListModel::Column> MovieListModel::designColumns()
{
    QList<Column> out;
    for (const auto& c : entry::ColumnVocabulary::designColumns())
        out.append({c.caption, c.width});
    return out;
}

void MovieListModel::setColumns(const QList<Column>& shown, const QString& keyCaption)
{
    // Rows are dropped because their cells follow the old captions; the model stays empty until
    // the next fill.
    beginResetModel();
    m_columns = shown;
    m_captions.clear();
    for (const Column& c : shown)
        m_captions << c.caption;
    m_keyCaption = keyCaption;
    m_rows.clear();
    m_shown.clear();
    // Narrowing indexes referred to the dropped rows, so narrowing ends too.
    m_narrowed = false;
    endResetModel();
}

int MovieListModel::columnWidth(int column) const
{
    // Model columns are counted from 1 here because column 0 is the key column: with three shown
    // columns, 1 to 3 map to m_columns[0] to m_columns[2], while 0 or 4 give 0.
    if (column < 1 || column > m_columns.size())
        return 0;
    return m_columns[column - 1].width;
}

void MovieListModel::setColumnWidth(int column, int width)
{
    if (column < 1 || column > m_columns.size())
        return;
    m_columns[column - 1].width = width;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int MovieListModel::getfieldpos(const QString& caption) const
{
    return entry::ColumnVocabulary::getfieldpos(m_captions, caption);
}

int MovieListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // While narrowed only the shown subset counts, so views never see the hidden rows.
    return int(m_narrowed ? m_shown.size() : m_rows.size());
}

int MovieListModel::columnCount(const QModelIndex& parent) const
{
    // One more than the shown captions, for the key column.
    return parent.isValid() ? 0 : int(m_columns.size()) + 1;
}

QVariant MovieListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    // index.row() is a shown row; allRowIndex maps it into m_rows.
    const Row& row = m_rows[size_t(allRowIndex(index.row()))];
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0)
            return row.key == kNoKey ? QString() : QString::number(row.key);
        // value() gives an empty string for a column beyond the row's cells.
        return row.cells.value(index.column() - 1);
    case KeyRole:
        return row.key;
    case Qt::BackgroundRole:
        // The lent colour wins over the alternating colour, which takes the shown row number so
        // the stripes follow what is visible.
        if (m_lent.contains(row.key))
            return QBrush(ui::lentRowColour());
        return QBrush(ui::rowColour(index.row()));
    case Qt::TextAlignmentRole:
        if (index.column() == 0)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(entry::ColumnVocabulary::columnAlignment(m_captions, index.column() - 1) |
                   Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant MovieListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections get the base class's answer.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return section == 0 ? m_keyCaption : m_captions[section - 1];
    case Qt::TextAlignmentRole:
        return section == 0
                   ? int(Qt::AlignLeft | Qt::AlignVCenter)
                   : int(entry::ColumnVocabulary::columnAlignment(m_captions, section - 1) |
                         Qt::AlignVCenter);
    default:
        return {};
    }
}

bool MovieListModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // row and count are shown rows; a range reaching past the end is refused whole.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    if (!m_narrowed) {
        m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    } else {
        // drop the rows from the full list too and renumber the shown indexes behind them
        std::vector<int> gone(m_shown.begin() + row, m_shown.begin() + row + count);
        std::sort(gone.begin(), gone.end());
        m_shown.erase(m_shown.begin() + row, m_shown.begin() + row + count);
        for (int& s : m_shown)
            s -= int(std::lower_bound(gone.begin(), gone.end(), s) - gone.begin());
        for (auto it = gone.rbegin(); it != gone.rend(); ++it)
            m_rows.erase(m_rows.begin() + *it);
    }
    endRemoveRows();
    return true;
}

void MovieListModel::setRows(std::vector<Row> rows)
{
    // New rows end narrowing, since m_shown indexed the old ones.
    beginResetModel();
    m_rows = std::move(rows);
    m_shown.clear();
    m_narrowed = false;
    endResetModel();
}

void MovieListModel::clear()
{
    setRows({});
}

void MovieListModel::fill(store::CatalogStore& store, store::EntryNumbers& numbers)
{
    // Emptying first means a query that throws leaves the list empty.
    clear();

    // The list query as it stands, but selecting only the columns the list shows: the rows
    // and their order are the same, and the engine need not carry whole entries (the
    // descriptions and pictures) through the sort.
    QStringList sql = m_query.lines();
    QStringList fields{QStringLiteral("nummer"), QStringLiteral("visiblenr")};
    for (const QString& caption : m_captions)
        fields << entry::ColumnVocabulary::getdbfieldname(caption);
    // a name the engine does not know must fail as it fails on the list query itself (a
    // quoted unknown name would be read as a text literal)
    QStringList known;
    // Each field name is matched, ignoring case, against the columns of haupt and replaced by that
    // column's own spelling, quoted.
    for (const auto& c : store.database().columns(QStringLiteral("haupt")))
        known << c.name;
    for (QString& f : fields) {
        // The escaped, anchored pattern matches the whole name only and takes any special
        // characters in it literally.
        const qsizetype at = known.indexOf(
            QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(f)),
                               QRegularExpression::CaseInsensitiveOption));
        if (at < 0)
            throw store::StoreError(
                QStringLiteral("Die Spalte \"%1\" ist in der Abfrage \"haupt\" nicht vorhanden.")
                    .arg(f));
        f = store::quoteIdentifier(known[at]);
    }
    // Only the first line is replaced; the remaining lines of the list query stay, so the rows and
    // their order match it.
    sql[0] = QStringLiteral("select %1 from haupt").arg(fields.join(QStringLiteral(", ")));
    store::RecordSet list(store.database(), QStringLiteral("movielist"), sql);

    std::vector<Row> rows;
    list.open();
    // The reader is built once the set is open, and its indexes serve every row.
    const RowReader reader(list, m_captions);
    while (!list.atEnd()) {
        Row& row = rows.emplace_back();
        row.key = reader.key();
        reader.readCells(row.cells);
        if (const auto n = reader.visibleNumber())
            numbers.addnumber(*n);
        list.next();
    }
    list.close();
    // every entry of the catalog is in the list: the count is the fill's own
    m_statusText = statusTextFor(int(rows.size()));
    setRows(std::move(rows));
    // Emitted after setRows, so listeners find the model already filled.
    emit statusTextChanged(m_statusText);
}

bool MovieListModel::setOrderForColumnClick(int column)
{
    // Column 0 is the key column and does not sort.
    if (column < 1 || column > m_columns.size())
        return false;
    const QString field = entry::ColumnVocabulary::getdbfieldname(m_captions[column - 1]);
    // The select line and any current order line go to orderLineAfterClick, which returns the new
    // order line for the clicked field.
    QStringList lines{m_query.select};
    if (!m_query.order.isEmpty())
        lines << m_query.order;
    // Only the query changes here; the rows stay as they are until a fill.
    m_query.order = ListQuery::orderLineAfterClick(lines, field);
    return true;
}

void MovieListModel::sortByColumnClick(int column, store::CatalogStore& store,
                                       store::EntryNumbers& numbers)
{
    if (setOrderForColumnClick(column))
        fill(store, numbers);
}

bool MovieListModel::rebuildRow(int row, store::CatalogStore& store)
{
    if (row < 0 || row >= rowCount())
        return false;
    // row is a shown row; allRowIndex maps it into m_rows, so a narrowed list rebuilds the right
    // entry.
    Row& r = m_rows[size_t(allRowIndex(row))];
    store::BorrowedQuery q(store.haupt(),
                           {QStringLiteral("select *from haupt where nummer = :nummer")},
                           {{QStringLiteral("nummer"), r.key}});
    // An entry no longer in the catalog leaves the row's cells as they were.
    if (q->atEnd())
        return false;
    // A fresh reader, because this query's field indexes are not those of the fill's query.
    RowReader(*q, m_captions).readCells(r.cells);
    // Only the display texts of this one row are announced.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole});
    return true;
}

QString MovieListModel::statusTextFor(int count)
{
    return QStringLiteral("Datenbank: %1 Filme vorhanden").arg(count);
}

std::optional<QString> MovieListModel::totalmoviescount(store::CatalogStore& store)
{
    store::RecordSet& h = store.haupt();
    if (!h.isOpen())
        return std::nullopt;
    const int count = entryCount(store);
    // haupt is opened again after entryCount has borrowed it for the count.
    h.open();
    return statusTextFor(count);
}

int MovieListModel::entryCount(store::CatalogStore& store)
{
    store::BorrowedQuery all(store.haupt(),
                             {QStringLiteral("select count(*) as anzahl from haupt")});
    return int(all->integer(QStringLiteral("anzahl")));
}

int MovieListModel::keyOfRow(int row) const
{
    if (row < 0 || row >= rowCount())
        return kNoKey;
    return m_rows[size_t(allRowIndex(row))].key;
}

int MovieListModel::rowOfKey(int key) const
{
    const int n = rowCount();
    // A linear scan over the shown rows; the first match wins, and a key hidden by narrowing gives
    // -1.
    for (int row = 0; row < n; ++row)
        if (m_rows[size_t(allRowIndex(row))].key == key)
            return row;
    return -1;
}

QStringList MovieListModel::rowCells(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return m_rows[size_t(allRowIndex(row))].cells;
}

QString MovieListModel::cell(int row, int shownColumn) const
{
    return rowCells(row).value(shownColumn);
}

void MovieListModel::removeKeys(const QList<int>& keys)
{
    const QSet<int> gone(keys.cbegin(), keys.cend());
    // from the bottom up, one contiguous run of shown rows at a time
    int row = rowCount() - 1;
    while (row >= 0) {
        if (!gone.contains(keyOfRow(row))) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && gone.contains(keyOfRow(first - 1)))
            --first;
        removeRows(first, row - first + 1);
        row = first - 1;
    }
}

void MovieListModel::setLentKeys(const QSet<int>& keys)
{
    // The set is replaced whole, and the background of the whole table is announced.
    m_lent = keys;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole});
}

void MovieListModel::applyLoan(const QList<int>& keys,
                               const std::optional<loans::LentSet::Loan>& loan)
{
    QHash<int, loans::LentSet::Loan> lent;
    // With no loan the map stays empty, so every key in keys is treated as returned.
    if (loan)
        for (int key : keys)
            lent.insert(key, *loan);
    applyLoans(keys, lent);
}

void MovieListModel::applyLoans(const QList<int>& keys,
                                const QHash<int, loans::LentSet::Loan>& lent)
{
    if (keys.isEmpty())
        return;
    // A set, so the row pass looks each key up in constant time.
    const QSet<int> changed(keys.cbegin(), keys.cend());
    for (int key : keys) {
        if (lent.contains(key))
            m_lent.insert(key);
        else
            m_lent.remove(key);
    }
    // the shown loan columns; a caption shown twice is set where the list looks it up
    struct LoanColumn
    {
        int at;
        entry::ColumnVocabulary::CellKind kind;
        // Turns the loan, or null for a returned entry, into the cell text.
        QString (*text)(const loans::LentSet::Loan*);
    };
    std::vector<LoanColumn> columns;
    const auto column = [&](const QString& caption, QString (*text)(const loans::LentSet::Loan*)) {
        // A caption the list does not show adds no column.
        const int at = getfieldpos(caption);
        if (at >= 0)
            columns.push_back({at, entry::ColumnVocabulary::cellKindOf(caption), text});
    };
    column(QStringLiteral("Verliehen"), [](const loans::LentSet::Loan* l) {
        return l ? QStringLiteral("Ja") : QStringLiteral("Nein");
    });
    column(QStringLiteral("Verliehen an"),
           [](const loans::LentSet::Loan* l) { return l ? l->borrower : QString(); });
    column(QStringLiteral("Verleihdatum"),
           [](const loans::LentSet::Loan* l) { return l ? l->date : QString(); });
    column(QStringLiteral("Verleihkommentar"),
           [](const loans::LentSet::Loan* l) { return l ? l->remark : QString(); });
    // one pass over the rows however many entries changed
    if (!columns.empty())
        for (Row& row : m_rows) {
            // The pass runs over m_rows, so rows hidden by narrowing change too.
            if (!changed.contains(row.key))
                continue;
            const auto found = lent.constFind(row.key);
            const loans::LentSet::Loan* loan = found == lent.cend() ? nullptr : &*found;
            for (const LoanColumn& c : columns)
                if (c.at < row.cells.size())
                    row.cells[c.at] = entry::ColumnVocabulary::listCell(c.kind, c.text(loan));
        }
    // The whole table is announced, since the colour and the texts may change on any shown row.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::DisplayRole, Qt::BackgroundRole});
}

void MovieListModel::showOnly(std::vector<int> allRowIndexes)
{
    beginResetModel();
    // each row at most once, and only rows that exist
    std::vector<char> seen(m_rows.size(), 0);
    const int n = int(m_rows.size());
    allRowIndexes.erase(std::remove_if(allRowIndexes.begin(), allRowIndexes.end(),
                                       [&](int i) {
                                           if (i < 0 || i >= n || seen[size_t(i)])
                                               return true;
                                           seen[size_t(i)] = 1;
                                           return false;
                                       }),
                        allRowIndexes.end());
    m_shown = std::move(allRowIndexes);
    m_narrowed = true;
    endResetModel();
}

void MovieListModel::showAll()
{
    // Nothing is announced when every row is already shown.
    if (!m_narrowed)
        return;
    beginResetModel();
    m_shown.clear();
    m_narrowed = false;
    endResetModel();
}

} // namespace korvel::app
