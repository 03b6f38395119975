// Feeds arbitrary bytes to the collection XML reader: it must give entries or a message,
// never both, and never crash or run away on nesting and entities.
#include "import/TellicoReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto result = korvel::importing::TellicoReader::readXml(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!result.error.isEmpty() && !result.entries.isEmpty())
        __builtin_trap();
    for (const auto& imported : result.entries) {
        const auto& e = imported.entry;
        if (e.wertung < 0 || e.wertung > 10 || e.bildformat < 0 || e.bildformat > 1 ||
            e.bildtyp < 0 || e.bildtyp > 1)
            __builtin_trap();
        if (imported.coverName.contains(u'/') || imported.coverName.contains(u'\\'))
            __builtin_trap();
    }
    return 0;
}
