/*
 * Locates a disc's VIDEO_TS data in a folder without regard to name case, then reads the title set
 * with the most film video into rows for the entry dialog. findEntry handles single lookups.
 * mainTitleSet lists the folder once through Listing and sums each set's VOB sizes by their
 * lower-cased prefix. read chains these steps: it picks the set, hands that set's information file
 * to ReadDVDInfo, and splits each returned audio and subtitle line into columns with audioRow and
 * subtitleRow.
 */
#include "disc/DiscReadIn.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace korvel::disc::DiscReadIn {

QString findEntry(const QString& folder, const QString& name, bool wantFolder)
{
    const QDir dir(folder);
    // the exact name first: the usual case, and no listing of the folder
    const QFileInfo exact(dir.filePath(name));
    // Comparing isDir with wantFolder keeps a file from answering a folder lookup, and the
    // reverse; when the exact name is missing or of the wrong kind, the listing below takes over.
    if (exact.exists() && exact.isDir() == wantFolder)
        return exact.absoluteFilePath();
    const QDir::Filters kind = wantFolder ? QDir::Dirs : QDir::Files;
    // Hidden entries are included and the first case-insensitive match in listing order wins, so
    // of two names differing only in case, the listing decides which one is returned.
    for (const QFileInfo& info : dir.entryInfoList(kind | QDir::Hidden | QDir::NoDotAndDotDot))
        if (info.fileName().compare(name, Qt::CaseInsensitive) == 0)
            return info.absoluteFilePath();
    return {};
}

std::optional<QString> findDiscFolder(const QString& folder)
{
    const QString discInfo = QStringLiteral("VIDEO_TS.IFO");
    // The folder itself is checked first, so a path that already points at VIDEO_TS comes back
    // unchanged, only made absolute.
    if (!findEntry(folder, discInfo, false).isEmpty())
        return QDir(folder).absolutePath();
    const QString sub = findEntry(folder, QStringLiteral("VIDEO_TS"), true);
    if (!sub.isEmpty() && !findEntry(sub, discInfo, false).isEmpty())
        return sub;
    return std::nullopt;
}

QString titleSetPrefix(int n)
{
    // Padded to two digits with '0': 3 gives "VTS_03_", 12 gives "VTS_12_", and a three-digit
    // number is not cut.
    return QStringLiteral("VTS_%1_").arg(n, 2, 10, QLatin1Char('0'));
}

namespace {
// The folder's files once, by lower-case name: a disc of 99 title sets is read in one
// listing instead of one per title set.
struct Listing
{
    // Keys are lower-cased file names, so path() finds "VTS_01_0.IFO" whether the disc shows it in
    // upper or lower case.
    QHash<QString, QFileInfo> byName;

    explicit Listing(const QString& folder)
    {
        for (const QFileInfo& info :
             QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
            byName.insert(info.fileName().toLower(), info);
    }
    QString path(const QString& name) const
    {
        const auto it = byName.constFind(name.toLower());
        return it == byName.cend() ? QString() : it->absoluteFilePath();
    }
};
} // namespace

int mainTitleSet(const QString& discFolder)
{
    const Listing files(discFolder);
    // every set's video in one pass over the folder
    QHash<QString, qint64> videoByPrefix;
    for (auto it = files.byName.cbegin(); it != files.byName.cend(); ++it) {
        const QString& name = it.key();
        if (!name.startsWith(QLatin1String("vts_")) || !name.endsWith(QLatin1String(".vob")))
            continue;
        // Searching from index 4 skips the underscore of "vts_": for "vts_01_1.vob" cut is 6 and
        // the prefix is "vts_01_".
        const qsizetype cut = name.indexOf(QLatin1Char('_'), 4);
        if (cut < 0)
            continue;
        const QString prefix = name.left(cut + 1);
        // Only a name of exactly the prefix plus "0.vob" is skipped: "vts_01_0.vob" (12 = 7 + 5)
        // is left out, "vts_01_1.vob" is counted.
        if (name.size() == prefix.size() + 5 && name.at(prefix.size()) == QLatin1Char('0'))
            continue; // the menu video
        videoByPrefix[prefix] += it->size();
    }
    int best = 0;
    qint64 bestSize = 0;
    // The scan stops at the first n whose information file is absent, so sets after a gap in the
    // numbering are never weighed.
    for (int n = 1; !files.path(titleSetPrefix(n) + QStringLiteral("0.IFO")).isEmpty(); ++n) {
        // The prefix is lower-cased to match the keys built above; a set without film VOBs gets 0
        // and cannot win.
        const qint64 size = videoByPrefix.value(titleSetPrefix(n).toLower(), 0);
        // Strictly greater, so best stays 0 when every listed set sums to 0 or no VTS_01_0.IFO
        // exists.
        if (size > bestSize) {
            best = n;
            bestSize = size;
        }
    }
    return best;
}

QString titleSetInfoFile(const QString& discFolder, int n)
{
    const QString name = titleSetPrefix(n) + QStringLiteral("0.IFO");
    const QString found = findEntry(discFolder, name, false);
    // When no file of that name exists in any case, the upper-case path is returned anyway, and
    // opening it then raises IfoError in ReadDVDInfo.
    return found.isEmpty() ? QDir(discFolder).filePath(name) : found;
}

QStringList audioRow(const QString& line)
{
    // Trace of "Deutsch (Dolby-AC3)%%5.1": open 8, close 18, channels 19; "Deutsch " loses its one
    // trailing blank, the format is mid(9, 9), the channels mid(21) = "5.1". Without "(" the whole
    // line is the language; without "%%" the channels are empty.
    const qsizetype open = line.indexOf(QLatin1Char('('));
    const qsizetype close = open < 0 ? -1 : line.indexOf(QLatin1Char(')'), open + 1);
    const qsizetype channels = line.indexOf(QLatin1String("%%"));
    QString language = open < 0 ? line : line.left(open);
    if (language.endsWith(QLatin1Char(' ')))
        language.chop(1);
    const QString format =
        open < 0 ? QString() : line.mid(open + 1, close < 0 ? -1 : close - open - 1);
    return {language, format, channels < 0 ? QString() : line.mid(channels + 2)};
}

QStringList subtitleRow(const QString& line)
{
    const qsizetype open = line.indexOf(QLatin1Char('('));
    QString language = open < 0 ? line : line.left(open);
    if (language.endsWith(QLatin1Char(' ')))
        language.chop(1);
    // Everything after the first "(" is taken, so "Englisch (forced caption)" yields "forced
    // caption)" before the chop below.
    QString kind = open < 0 ? QString() : line.mid(open + 1);
    kind.chop(1); // the closing ")"
    return {language, kind};
}

DiscReading read(const QString& discFolder, const VolumeSizeFunction& volumeSize)
{
    const int n = mainTitleSet(discFolder);
    if (n == 0)
        throw NoTitleVideoError(
            QStringLiteral("Im Ordner %1 hat kein Titelsatz Filmdaten, nur Menüs. Die "
                           "DVD-Informationen können nicht eingelesen werden.")
                .arg(QDir::toNativeSeparators(discFolder)));
    QStringList audio;
    QStringList subtitles;
    DiscReading r;
    // The technical values are written straight into r; the lists receive whole lines that the
    // loops below split into columns.
    ReadDVDInfo(titleSetInfoFile(discFolder, n), audio, subtitles, r.runningTime, r.videoStandard,
                r.mediumType, volumeSize);
    for (const QString& line : audio)
        r.audioRows << audioRow(line);
    for (const QString& line : subtitles)
        r.subtitleRows << subtitleRow(line);
    return r;
}

} // namespace korvel::disc::DiscReadIn
