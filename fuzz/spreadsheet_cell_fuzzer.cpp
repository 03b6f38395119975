// Arbitrary text into the spreadsheet writer's cells: a cell is never longer than 255 bytes,
// a longer text is cut to 251 bytes and "...", and the record written for it carries exactly
// those bytes with a length that matches.
#include "common/Cp1252.h"
#include "export/SpreadsheetWriter.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace {
int get16(const QByteArray& b, qsizetype at)
{
    return quint8(b[at]) | (quint8(b[at + 1]) << 8);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using korvel::exporting::SpreadsheetWriter;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray cell = SpreadsheetWriter::cellText(text);
    const QByteArray full = korvel::Cp1252::encode(text);
    if (cell.size() > SpreadsheetWriter::maxTextLength)
        __builtin_trap();
    if (full.size() <= SpreadsheetWriter::maxTextLength ? cell != full
                                                        : cell != full.left(251) + "...")
        __builtin_trap();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    SpreadsheetWriter writer(buffer);
    writer.begin();
    const qsizetype start = bytes.size();
    if (!writer.addRow({text}))
        __builtin_trap();
    writer.finish();
    if (writer.failed() || bytes.size() < start + 12)
        __builtin_trap();
    // record: type 0x0204, length, row, column, format, text length, text
    if (get16(bytes, start) != 0x0204 || get16(bytes, start + 2) != cell.size() + 8 ||
        get16(bytes, start + 10) != cell.size() || bytes.mid(start + 12, cell.size()) != cell)
        __builtin_trap();
    return 0;
}
