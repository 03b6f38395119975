#include "export/SpreadsheetWriter.h"

#include "common/Cp1252.h"
#include "export/ExportError.h"

#include <QBuffer>
#include <QSaveFile>

namespace korvel::exporting {

namespace {
constexpr char startRecord[] = {0x09, 0x08, 0x08, 0x00, 0x00, 0x00,
                                0x10, 0x00, 0x00, 0x00, 0x00, 0x00};
// CODEPAGE, 1252 (Windows-1252): without it a reader has to guess how the texts are coded.
// In a worksheet stream of this kind it follows the start record, before any cell.
constexpr char codePageRecord[] = {0x42, 0x00, 0x02, 0x00, char(0xE4), 0x04};
constexpr char endRecord[] = {0x0A, 0x00, 0x00, 0x00};
constexpr int cellHeaderSize = 12; // type, length, row, column, format, text length
} // namespace

SpreadsheetWriter::SpreadsheetWriter(QIODevice& device) : m_device(device) {}

void SpreadsheetWriter::put16(char* at, int value)
{
    at[0] = char(value & 0xFF);
    at[1] = char((value >> 8) & 0xFF);
}

QByteArray SpreadsheetWriter::cellText(const QString& text)
{
    QByteArray bytes = Cp1252::encode(text);
    if (bytes.size() > maxTextLength) {
        bytes.truncate(251);
        bytes.append("...");
    }
    return bytes;
}

void SpreadsheetWriter::put(const char* data, qsizetype size)
{
    // The first failure stays: a device that refused once may take a later block again.
    if (!m_failed && m_device.write(data, size) != size)
        m_failed = true;
}

void SpreadsheetWriter::begin()
{
    m_row = 0;
    m_failed = false;
    put(startRecord, sizeof startRecord);
    put(codePageRecord, sizeof codePageRecord);
}

bool SpreadsheetWriter::addRow(const QStringList& cells)
{
    if (m_row >= maxRows || cells.size() > maxColumns)
        return false;
    m_buffer.clear();
    for (int column = 0; column < cells.size(); ++column) {
        const QByteArray text = cellText(cells[column]);
        const qsizetype at = m_buffer.size();
        m_buffer.resize(at + cellHeaderSize);
        char* h = m_buffer.data() + at;
        put16(h, 0x0204);
        put16(h + 2, int(text.size()) + 8);
        put16(h + 4, m_row);
        put16(h + 6, column);
        put16(h + 8, 0);
        put16(h + 10, int(text.size()));
        m_buffer.append(text);
    }
    put(m_buffer.constData(), m_buffer.size());
    ++m_row;
    return true;
}

void SpreadsheetWriter::finish()
{
    put(endRecord, sizeof endRecord);
}

QString tooManyRowsMessage()
{
    return QStringLiteral("Die Daten passen nicht in eine Excel-Datei: sie kann höchstens %1 "
                          "Zeilen (Überschriften eingeschlossen) aufnehmen.")
        .arg(SpreadsheetWriter::maxRows);
}

static bool fits(const QList<QStringList>& rows)
{
    if (rows.size() > SpreadsheetWriter::maxRows)
        return false;
    for (const QStringList& r : rows)
        if (r.size() > SpreadsheetWriter::maxColumns)
            return false;
    return true;
}

QByteArray spreadsheetBytes(const QList<QStringList>& rows)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SpreadsheetWriter writer(buffer);
    writer.begin();
    for (const QStringList& r : rows)
        if (!writer.addRow(r))
            return {};
    writer.finish();
    return buffer.data();
}

bool writeSpreadsheet(const QString& path, const QList<QStringList>& rows, QString* error)
{
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (!fits(rows))
        return fail(tooManyRowsMessage());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(cannotWriteMessage(path, file.errorString()));
    SpreadsheetWriter writer(file);
    writer.begin();
    for (const QStringList& r : rows)
        writer.addRow(r);
    writer.finish();
    // QSaveFile::commit() misses a short write and a failing final flush: a cut file would
    // replace the old one. Both are checked here first.
    if (writer.failed() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        file.commit();
        return fail(cannotWriteMessage(path, reason));
    }
    if (!file.commit())
        return fail(cannotWriteMessage(path, file.errorString()));
    return true;
}

} // namespace korvel::exporting
