// The disc read-in's two steps on a disc folder of 99 title sets (each with its information
// file, backup, menu video and one to five film video files, about 700 files): choosing the
// main title set by the sizes of the video files, and reading the winner's information file.
// The baselines are a plain listing of the folder with sizes and a plain read of the file's
// bytes. A user would notice 100 ms.
#include "disc/DiscReadIn.h"
#include "disc/IfoReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

using namespace korvel;

namespace {

QByteArray fixture()
{
    QFile f(QStringLiteral(KORVEL_TEST_DATA "/disc/pal-two-audio/VTS_01_0.IFO"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return f.readAll();
}

void write(const QString& path, const QByteArray& bytes, qint64 size = -1)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
    if (size >= 0)
        f.resize(size); // sparse: the sizes count, not the room taken
}

// Median milliseconds of runs of fn.
double median(int runs, const std::function<void()>& fn)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        times << t.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times[runs / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("VIDEO_TS"));
    QDir().mkpath(folder);
    const QByteArray ifo = fixture();
    write(QDir(folder).filePath(QStringLiteral("VIDEO_TS.IFO")), ifo);
    int files = 1;
    const int winner = 73;
    for (int n = 1; n <= 99; ++n) {
        const QString prefix = disc::DiscReadIn::titleSetPrefix(n);
        write(QDir(folder).filePath(prefix + QStringLiteral("0.IFO")), ifo);
        write(QDir(folder).filePath(prefix + QStringLiteral("0.BUP")), ifo);
        write(QDir(folder).filePath(prefix + QStringLiteral("0.VOB")), {}, 50'000'000);
        const int videos = 1 + n % 5;
        for (int v = 1; v <= videos; ++v)
            write(QDir(folder).filePath(prefix + QString::number(v) + QStringLiteral(".VOB")), {},
                  n == winner ? 1'000'000'000 : 10'000'000 + n);
        files += 3 + videos;
    }

    qint64 sink = 0;
    const int runs = 51;
    // warm the folder's entries in the kernel's cache
    sink += disc::DiscReadIn::mainTitleSet(folder);
    const double listing = median(runs, [&] {
        for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
            sink += f.size();
    });
    int chosen = 0;
    const double choose = median(runs, [&] { chosen = disc::DiscReadIn::mainTitleSet(folder); });
    if (chosen != winner)
        qFatal("chose title set %d instead of %d", chosen, winner);

    const QString winnerInfo = disc::DiscReadIn::titleSetInfoFile(folder, winner);
    const double plainRead = median(runs, [&] {
        QFile f(winnerInfo);
        f.open(QIODevice::ReadOnly);
        sink += f.readAll().size();
    });
    const double readInfo = median(runs, [&] {
        QStringList audio, subtitles;
        int minutes = 0, standard = 0, medium = 0;
        disc::ReadDVDInfo(winnerInfo, audio, subtitles, minutes, standard, medium);
        sink += audio.size() + minutes;
    });
    const double whole = median(runs, [&] { sink += disc::DiscReadIn::read(folder).runningTime; });

    out << QStringLiteral("disc folder of 99 title sets, %1 files: plain listing with sizes %2 ms "
                          "| choosing the main title set %3 ms, ratio %4\n")
               .arg(files)
               .arg(listing, 0, 'f', 3)
               .arg(choose, 0, 'f', 3)
               .arg(choose / listing, 0, 'f', 2);
    out << QStringLiteral("one title set's information file (%1 bytes): plain read %2 ms | "
                          "ReadDVDInfo (with the volume size) %3 ms, ratio %4\n")
               .arg(ifo.size())
               .arg(plainRead, 0, 'f', 3)
               .arg(readInfo, 0, 'f', 3)
               .arg(readInfo / plainRead, 0, 'f', 2);
    out << QStringLiteral("the whole read-in (choose + read + rows) %1 ms | goal: far under "
                          "100 ms\n")
               .arg(whole, 0, 'f', 3);
    if (sink == 42)
        out << "";
    return 0;
}
