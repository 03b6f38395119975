#include "common/Cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace korvel::Cp1252 {

namespace {
// Code points of 0x80..0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int byteFor(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == u)
            return 0x80 + i;
    return -1;
}
} // namespace

bool canEncode(QChar c)
{
    return byteFor(c.unicode()) >= 0;
}

QByteArray encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        int b = byteFor(u);
        // The five bytes the code page leaves undefined are read as the control characters of
        // the same value; they go back as those bytes, so that re-saving a file keeps them.
        if (b < 0 && u >= 0x80 && u < 0xA0 && kHigh[u - 0x80] == 0)
            b = u;
        out.append(b >= 0 ? char(b) : '?');
    }
    return out;
}

QString decode(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0)
            out.append(QChar(kHigh[b - 0x80] ? kHigh[b - 0x80] : char16_t(b)));
        else
            out.append(QChar(char16_t(b)));
    }
    return out;
}

namespace {

// Cuts bytes into lines as they arrive. A line ends at CR LF, at a lone LF or at a lone CR;
// the terminator of the last line does not begin another one.
class LineSplitter
{
  public:
    explicit LineSplitter(QStringList& lines) : m_lines(lines) {}

    void feed(const char* data, qsizetype size)
    {
        for (qsizetype i = 0; i < size; ++i) {
            const char c = data[i];
            if (c == '\n' && m_afterCr) {
                m_afterCr = false; // the LF of a CR LF pair
                continue;
            }
            m_afterCr = c == '\r';
            if (c == '\r' || c == '\n') {
                m_lines << decode(m_current);
                m_current.clear();
            } else {
                m_current.append(c);
            }
        }
    }
    void finish()
    {
        if (!m_current.isEmpty())
            m_lines << decode(m_current);
        m_current.clear();
    }

  private:
    QStringList& m_lines;
    QByteArray m_current;
    bool m_afterCr = false;
};

} // namespace

bool readLines(const QString& path, QStringList& lines)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    lines = splitLines(f.readAll());
    return true;
}

QStringList splitLines(const QByteArray& bytes)
{
    QStringList lines;
    LineSplitter splitter(lines);
    splitter.feed(bytes.constData(), bytes.size());
    splitter.finish();
    return lines;
}

bool readFirstLines(const QString& path, int count, QStringList& lines)
{
    lines.clear();
    // Only a regular file: opening a FIFO waits for a writer, and a device may never end.
    if (!QFileInfo(path).isFile())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    LineSplitter splitter(lines);
    char chunk[4096];
    qint64 budget = kFirstLinesBudget;
    while (lines.size() < count && budget > 0) {
        const qint64 n = f.read(chunk, qMin<qint64>(sizeof chunk, budget));
        if (n < 0)
            return false;
        if (n == 0)
            break;
        budget -= n;
        splitter.feed(chunk, n);
    }
    splitter.finish();
    if (lines.size() > count)
        lines.resize(count);
    return true;
}

bool writeLines(const QString& path, const QStringList& lines, QString* error)
{
    QSaveFile f(path);
    // The reason is taken before cancelWriting(), which puts its own text in its place.
    const auto fail = [&f, error] {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        f.commit();
        return false;
    };
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    for (const QString& line : lines) {
        QByteArray bytes = encode(line);
        bytes.append("\r\n");
        // A short write (a full disk) sets no error, and a failing flush inside commit() is
        // not seen by it either: check both, or a cut file would replace the old one.
        if (f.write(bytes) != bytes.size())
            return fail();
    }
    if (!f.flush())
        return fail();
    if (f.commit())
        return true;
    if (error)
        *error = f.errorString();
    return false;
}

} // namespace korvel::Cp1252
