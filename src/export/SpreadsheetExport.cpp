#include "export/SpreadsheetExport.h"

#include "export/ExportFields.h"
#include "export/SpreadsheetWriter.h"
#include "store/CatalogDatabase.h"
#include "store/CatalogStore.h"
#include "store/RecordSet.h"
#include "store/StoreError.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace korvel::exporting {

QList<QStringList> exportTable(store::RecordSet& haupt, const QStringList& captions,
                               const QList<qint64>& keys)
{
    QList<QStringList> table;
    table.reserve(keys.size() + 2);
    table << captions << QStringList(QList<QString>(captions.size()));

    // Only the exported columns: reading whole entries would carry every description and
    // cover picture of the catalog along. A name the table does not know fails as a query
    // of it would (quoted, an unknown name would be read as a text literal).
    store::CatalogDatabase& db = haupt.database();
    QStringList known;
    for (const auto& c : db.columns(QStringLiteral("haupt")))
        known << c.name;
    QStringList fields{QStringLiteral("rowid"), QStringLiteral("nummer")};
    for (const QString& caption : captions) {
        const QString column = ExportFields::column(caption);
        const auto at = std::find_if(known.cbegin(), known.cend(), [&column](const QString& name) {
            return name.compare(column, Qt::CaseInsensitive) == 0;
        });
        if (at == known.cend())
            throw store::StoreError(
                QStringLiteral("Die Spalte \"%1\" ist in der Abfrage \"%2\" nicht vorhanden.")
                    .arg(column, haupt.name()));
        fields << store::quoteIdentifier(*at);
    }

    // One pass over the table instead of one query per entry. Of entries sharing a key the
    // first stored one is exported, as a lookup by key finds it.
    struct Found
    {
        qint64 rowid;
        QStringList row;
    };
    QHash<qint64, Found> found;
    found.reserve(keys.size());
    QSet<qint64> wanted(keys.cbegin(), keys.cend());
    store::RecordSet scan(
        db, QStringLiteral("spreadsheet export"),
        {QStringLiteral("select %1 from haupt").arg(fields.join(QStringLiteral(", ")))});
    for (scan.open(); !scan.atEnd(); scan.next()) {
        bool isKey = false;
        const qint64 key = scan.text(1).toLongLong(&isKey);
        if (!isKey || !wanted.contains(key))
            continue;
        const qint64 rowid = scan.text(0).toLongLong();
        const auto it = found.constFind(key);
        if (it != found.cend() && it->rowid < rowid)
            continue;
        QStringList row;
        row.reserve(captions.size());
        for (int i = 0; i < captions.size(); ++i)
            row << ExportFields::formatValue(captions[i], scan.text(i + 2));
        found.insert(key, {rowid, row});
    }
    scan.close();

    for (qint64 key : keys) {
        const auto it = found.constFind(key);
        if (it != found.cend()) // a key deleted since the list was filled is left out
            table << it->row;
    }
    return table;
}

bool exportEntries(store::RecordSet& haupt, const QStringList& captions, const QList<qint64>& keys,
                   const QString& path, QString* error)
{
    if (keys.size() + 2 > SpreadsheetWriter::maxRows) {
        if (error)
            *error = tooManyRowsMessage();
        return false;
    }
    return writeSpreadsheet(path, exportTable(haupt, captions, keys), error);
}

QList<qint64> keysToExport(const QList<qint64>& allKeys, const QList<qint64>& selectedKeys)
{
    return selectedKeys.size() > 1 ? selectedKeys : allKeys;
}

SpreadsheetExportOutcome run_spreadsheet_export(store::CatalogStore& store,
                                                const QStringList& captions,
                                                const QList<qint64>& allKeys,
                                                const QList<qint64>& selectedKeys,
                                                const QString& target)
{
    using Status = SpreadsheetExportOutcome::Status;
    const QList<qint64> keys = keysToExport(allKeys, selectedKeys);
    // Told before any entry is read: a file of that size cannot be written at all.
    if (keys.size() + 2 > SpreadsheetWriter::maxRows)
        return {Status::TooManyRows, tooManyRowsMessage()};
    QString error;
    if (!exportEntries(store.haupt(), captions, keys, target, &error))
        return {Status::WriteFailed, error};
    return {Status::Written, {}};
}

} // namespace korvel::exporting
