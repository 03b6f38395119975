#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korvel::store {
class CatalogStore;
class RecordSet;
} // namespace korvel::store

namespace korvel::exporting {

// The table of a spreadsheet export: the captions, an empty row, then one row per entry in
// the order of the keys given (a key naming no entry is left out), each value read from
// haupt and formatted for the export.
// The rows are read in one pass over the catalog of haupt; the component itself (its query
// text, bindings and cursor) is left as it is. Store errors (e.g. a caption naming no
// column) are thrown as StoreError.
QList<QStringList> exportTable(store::RecordSet& haupt, const QStringList& captions,
                               const QList<qint64>& keys);

// exportTable written to path. False with a German message in error when the file cannot be
// written or the entries do not fit into one file.
bool exportEntries(store::RecordSet& haupt, const QStringList& captions, const QList<qint64>& keys,
                   const QString& path, QString* error = nullptr);

// The entries a spreadsheet export takes from the movie list: the selected ones when more
// than one is selected, otherwise every row (the selection itself stays as it is).
QList<qint64> keysToExport(const QList<qint64>& allKeys, const QList<qint64>& selectedKeys);

// The export run of the dialog once fields, target and rows are there: the entries chosen by
// keysToExport written to target. The shared haupt component is left as it was.
struct SpreadsheetExportOutcome
{
    enum class Status
    {
        Written,
        TooManyRows, // detail: the writer's message; nothing was written
        WriteFailed  // detail: what the file system said; a file at target is unchanged
    };
    Status status = Status::Written;
    QString detail;
};
SpreadsheetExportOutcome run_spreadsheet_export(store::CatalogStore& store,
                                                const QStringList& captions,
                                                const QList<qint64>& allKeys,
                                                const QList<qint64>& selectedKeys,
                                                const QString& target);

} // namespace korvel::exporting
