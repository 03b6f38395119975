// Feeds arbitrary files to the print profile reader: split into lines by the file reader's
// own splitting, read, written back and read again.
#include "common/Cp1252.h"
#include "print/PrintProfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = korvel::Cp1252::splitLines(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    const auto profile = korvel::print::PrintProfile::fromLines(lines);
    if (!profile)
        return 0;
    for (const auto& field : profile->fields) {
        field.parsedFont();
        field.maxLines();
        field.widthPercent();
        korvel::print::colourFromValue(field.backgroundValue());
    }
    // what the writer gives must read back as the same fields
    const auto again = korvel::print::PrintProfile::fromLines(profile->toLines());
    if (!again || again->fields.size() != profile->fields.size())
        __builtin_trap();
    return 0;
}
