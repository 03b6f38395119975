/*
 * Parses Linux mountinfo text into Mount records and answers the questions disc detection asks of
 * them: which mounts are new between two readings, whether a mount is a disc, whether it holds
 * VIDEO_TS, whether it is readable and what label to show. added compares whole lines, so a caller
 * keeps the previous parse and passes it together with the new one.
 */
#include "disc/MountTable.h"

#include "disc/DiscReadIn.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

namespace korvel::disc::MountTable {

namespace {
// The kernel writes blanks, tabs, new lines and backslashes of names as three octal digits.
QString unescape(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // The check requires three characters after the backslash, and "\040" becomes a blank; a
        // backslash without three octal digits, or with a value of 256 or more, is copied
        // literally.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int value = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && value < 256) {
                out += char(value);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    // Bytes are collected first and decoded as UTF-8 once, so an escaped byte inside a multi-byte
    // name still decodes correctly.
    return QString::fromUtf8(out);
}
} // namespace

QList<Mount> parse(const QByteArray& text)
{
    QList<Mount> mounts;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        // id parent major:minor root mount-point options [optional...] - type source super
        const qsizetype dash = f.indexOf("-", 6);
        // Empty lines, such as the one after the final new line, fail this test and are skipped.
        if (f.size() < 7 || dash < 0 || dash + 2 >= f.size())
            continue;
        bool ok = false;
        Mount m;
        m.id = f[0].toInt(&ok);
        if (!ok)
            continue;
        m.mountPoint = unescape(f[4]);
        m.fileSystem = unescape(f[dash + 1]);
        m.source = unescape(f[dash + 2]);
        m.line = line.trimmed();
        mounts << m;
    }
    return mounts;
}

QList<Mount> added(const QList<Mount>& previous, const QList<Mount>& current)
{
    QSet<QByteArray> known;
    for (const Mount& m : previous)
        known.insert(m.line);
    QList<Mount> result;
    for (const Mount& m : current)
        if (!known.contains(m.line))
            result << m;
    return result;
}

bool isOpticalDevice(const QString& source)
{
    if (!source.startsWith(QLatin1String("/dev/")))
        return false;
    static const QRegularExpression optical(QStringLiteral("^(sr|scd)[0-9]+$"));
    // /dev/cdrom and /dev/dvd are links to the drive
    const QFileInfo device(source);
    // canonicalFilePath is empty for a dangling link, so the link's own name is matched as well;
    // /dev/cdrom leading to /dev/sr0 matches by "sr0".
    const QString target = device.isSymLink() ? device.canonicalFilePath() : source;
    return optical.match(QFileInfo(target).fileName()).hasMatch() ||
           optical.match(device.fileName()).hasMatch();
}

bool isDiscMount(const Mount& mount)
{
    return mount.fileSystem == QLatin1String("udf") ||
           mount.fileSystem == QLatin1String("iso9660") || isOpticalDevice(mount.source);
}

bool hasVideoTs(const QString& mountPoint)
{
    return !DiscReadIn::findEntry(mountPoint, QStringLiteral("VIDEO_TS"), true).isEmpty();
}

bool checkdrive(const QString& mountPoint)
{
    const QFileInfo info(mountPoint);
    return info.isDir() && info.isReadable() && QDir(mountPoint).isReadable();
}

QString volume_label(const QString& mountPoint)
{
    const QString path = QDir(mountPoint).absolutePath();
    const QStorageInfo volume(path);
    // The label counts only when the path is its volume's root; otherwise, or when the label is
    // blank, the last folder name is used, so "/media/x/MOVIE" gives "MOVIE".
    if (volume.isValid() && QDir(volume.rootPath()).absolutePath() == path) {
        const QString name = volume.name().trimmed();
        if (!name.isEmpty())
            return name;
    }
    return QDir(path).dirName().trimmed();
}

} // namespace korvel::disc::MountTable
