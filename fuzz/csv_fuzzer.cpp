// Feeds arbitrary bytes to the CSV reader with the detected format and every separator:
// the table and the entries must stay within the caps, and failure means no entries.
#include "import/CsvReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace Csv = korvel::importing::CsvReader;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const Csv::Format detected = Csv::detectFormat(bytes);
    for (const QChar separator : {detected.separator, QChar(u','), QChar(u';'), QChar(u'\t')}) {
        const Csv::Table table = Csv::parse(bytes, Csv::Format{separator, detected.encoding});
        if (!table.error.isEmpty() && (!table.heading.isEmpty() || !table.rows.isEmpty()))
            __builtin_trap();
        if (table.heading.size() > Csv::kMaxColumns + 1)
            __builtin_trap();
        const QStringList mapping = Csv::proposeMapping(table.heading);
        if (mapping.size() != table.heading.size())
            __builtin_trap();
        const auto result = Csv::readEntries(table, mapping);
        if (!result.error.isEmpty() && !result.entries.isEmpty())
            __builtin_trap();
        if (result.error.isEmpty() && result.entries.size() != table.rows.size())
            __builtin_trap();
    }
    return 0;
}
