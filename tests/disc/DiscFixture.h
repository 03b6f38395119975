#pragma once

// Discs laid out in temporary folders from the authored information files under
// tests/data/disc, with sparse video files of chosen sizes. Needs KORVEL_TEST_DATA.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

namespace korvel::test {

inline QByteArray discFixture(const QString& relative)
{
    QFile f(QStringLiteral(KORVEL_TEST_DATA "/disc/") + relative);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing disc fixture %s", qPrintable(relative));
    return f.readAll();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A file of the given size that takes no room on the disk.
inline void sparseFile(const QString& path, qint64 size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || !f.resize(size))
        qFatal("cannot make %s", qPrintable(path));
}

// A disc information file whose text data names the disc.
inline QByteArray namedDiscInfo(const QByteArray& name)
{
    QByteArray d(2048 + 512, '\0');
    const auto put = [&d](int pos, quint32 v) {
        for (int i = 0; i < 4; ++i)
            d[pos + i] = char(v >> (24 - 8 * i));
    };
    put(212, 1);
    const int base = 2048, entries = base + 8 + 204;
    put(base + 16, 400);
    put(base + 24, 8);
    d[entries + 4] = char(0x30);
    d[entries + 7] = char(100);
    d.replace(entries + 100, name.size() + 1, name + '\t');
    return d;
}

// A drive root holding a VIDEO_TS folder.
class DiscBuilder
{
  public:
    explicit DiscBuilder(const QString& root, bool lowerCase = false)
        : m_root(root), m_lower(lowerCase)
    {
        QDir(root).mkpath(name(QStringLiteral("VIDEO_TS")));
        m_videoTs = QDir(root).filePath(name(QStringLiteral("VIDEO_TS")));
    }
    QString root() const { return m_root; }
    QString videoTs() const { return m_videoTs; }
    QString file(const QString& upperName) const
    {
        return QDir(m_videoTs).filePath(name(upperName));
    }

    DiscBuilder& discInfo(const QByteArray& bytes)
    {
        writeFile(file(QStringLiteral("VIDEO_TS.IFO")), bytes);
        return *this;
    }
    // Title set n: its information file, the menu video and the film video files.
    DiscBuilder& titleSet(int n, const QByteArray& ifo, const QList<qint64>& videos,
                          qint64 menu = 0)
    {
        const QString prefix = QStringLiteral("VTS_%1_").arg(n, 2, 10, QLatin1Char('0'));
        writeFile(file(prefix + QStringLiteral("0.IFO")), ifo);
        writeFile(file(prefix + QStringLiteral("0.BUP")), ifo);
        if (menu > 0)
            sparseFile(file(prefix + QStringLiteral("0.VOB")), menu);
        for (int i = 0; i < videos.size(); ++i)
            sparseFile(file(prefix + QString::number(i + 1) + QStringLiteral(".VOB")), videos[i]);
        return *this;
    }

    // The usual disc: title set 1 the trailers (with a large menu), 2 the extras, 3 the film
    // (PAL, German AC-3 5.1 and English MPEG-1 2.0, subtitles English and German).
    static DiscBuilder film(const QString& root, bool lowerCase = false)
    {
        constexpr qint64 MB = 1'000'000;
        DiscBuilder d(root, lowerCase);
        d.discInfo(discFixture(QStringLiteral("pal-two-audio/VIDEO_TS.IFO")));
        sparseFile(d.file(QStringLiteral("VIDEO_TS.VOB")), 3 * MB);
        d.titleSet(1, discFixture(QStringLiteral("two-titlesets/VTS_01_0.IFO")), {300 * MB},
                   2000 * MB);
        d.titleSet(2, discFixture(QStringLiteral("two-titlesets/VTS_02_0.IFO")),
                   {400 * MB, 400 * MB});
        d.titleSet(3, discFixture(QStringLiteral("pal-two-audio/VTS_01_0.IFO")),
                   {1000 * MB, 500 * MB});
        return d;
    }

  private:
    QString name(const QString& upper) const { return m_lower ? upper.toLower() : upper; }

    QString m_root;
    QString m_videoTs;
    bool m_lower;
};

} // namespace korvel::test
