// Feeds arbitrary description files (".the") to the template list's reading: the row of the
// first four lines and the stylesheet names. A name that is accepted must stay inside the
// templates folder, whatever the file says.
#include "common/Cp1252.h"
#include "export/TemplateList.h"

#include <QDir>

#include <cstddef>
#include <cstdint>

namespace {
void mustStayInside(const QString& name)
{
    static const QString base = QStringLiteral("/vorlagen/");
    if (korvel::exporting::TemplateList::isPlainRelativeName(name) &&
        !QDir::cleanPath(base + QDir::fromNativeSeparators(name)).startsWith(base))
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace korvel::exporting;
    const QStringList lines = korvel::Cp1252::splitLines(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (const auto row = TemplateList::rowFromLines(lines.mid(0, 4), QStringLiteral("x.the"))) {
        if (!TemplateList::isPlainRelativeName(row->sourceFile))
            __builtin_trap();
        mustStayInside(row->sourceFile);
    }
    for (const QString& name : TemplateList::stylesheetsFromLines(lines))
        mustStayInside(name);
    return 0;
}
