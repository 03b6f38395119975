// Feeds arbitrary bytes as a collection file (".tc", a zip holding tellico.xml and its
// pictures) to the file reader, and reads every cover the collection names from the archive
// as the import would: entries or a message, never both; no cover past the size cap; no
// crash, no runaway on forged member sizes, broken directories or compressed bombs.
#include "import/TellicoReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace TellicoReader = korvel::importing::TellicoReader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // the reader takes a file: one file in one folder, written anew for every input
    static const QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("sammlung.tc"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            __builtin_trap();
        if (file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            __builtin_trap();
    }
    const auto result = TellicoReader::readFile(path);
    if (!result.error.isEmpty() && !result.entries.isEmpty())
        __builtin_trap();
    std::unique_ptr<TellicoReader::ImageArchive> archive;
    for (const auto& imported : result.entries) {
        if (imported.coverName.contains(u'/') || imported.coverName.contains(u'\\'))
            __builtin_trap();
        if (imported.coverData.size() > TellicoReader::kMaxImageBytes)
            __builtin_trap();
        if (imported.coverMember.isEmpty())
            continue;
        if (!archive || archive->path() != imported.coverArchive)
            archive = std::make_unique<TellicoReader::ImageArchive>(imported.coverArchive);
        const auto cover = archive->read(imported.coverMember);
        if (cover && cover->size() > TellicoReader::kMaxImageBytes)
            __builtin_trap();
    }
    return 0;
}
