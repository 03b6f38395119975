// Feeds arbitrary export profiles (".prf") to their reading and to the field choice they
// make; what is read must come back the same after writing it out and reading it again.
#include "common/Cp1252.h"
#include "export/ExportProfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace korvel;
    const QStringList captions = exporting::ExportProfile::captionsFromLines(Cp1252::splitLines(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))));
    exporting::ExportProfile::offeredCaptions(captions);
    exporting::ExportProfile::apply(captions);

    QByteArray written;
    for (const QString& caption : captions)
        written += Cp1252::encode(caption) + "\r\n";
    const QStringList again =
        exporting::ExportProfile::captionsFromLines(Cp1252::splitLines(written));
    // decoded text re-encodes to itself, so the captions survive the round trip
    if (again != captions)
        __builtin_trap();
    return 0;
}
