/*
 * Tests reading the kernel's mountinfo format into Mount values, finding which mounts in a new
 * reading were not in an earlier one, judging which mounts are discs, and checking drive folders
 * and labels. The same diff drives MountWatcher, which is tested here on a table file the test
 * writes itself. The watcher's installer callback hands the test the file descriptor and a wake
 * function, so each wake() stands in for a kernel notification and rereads the file.
 */
#include "disc/DiscFixture.h"
#include "disc/MountTable.h"
#include "disc/MountWatcher.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace korvel;
using namespace korvel::disc;

namespace {
// Builds one mountinfo line whose id also serves as its shared peer group; for example, line(40,
// "/media/a", "udf", "/dev/sr0") gives "40 1 11:0 / /media/a ro,relatime shared:40 - udf /dev/sr0
// ro\n". The first arg fills both %1, and the three-argument arg then fills %2 to %4.
QByteArray line(int id, const QString& mountPoint, const QString& type, const QString& source)
{
    return QStringLiteral("%1 1 11:0 / %2 ro,relatime shared:%1 - %3 %4 ro\n")
        .arg(id)
        .arg(mountPoint, type, source)
        .toUtf8();
}
// Root and /proc, neither of them a disc, so every test's counts start from these two mounts.
const QByteArray base =
    "1 0 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro\n"
    "22 1 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:5 - proc proc rw\n";
} // namespace

// The mount table, what counts as a disc in it, and the watcher on tables written by the test.
class TestMountTable : public QObject
{
    Q_OBJECT

  private slots:
    void parsesMountInfo()
    {
        const QByteArray text =
            base +
            // optional fields, and a mount point with a blank and a backslash
            "40 1 11:0 / /media/user/MY\\040FILM rw,nosuid master:3 propagate_from:2 - udf "
            "/dev/sr0 ro,uid=1000\n"
            "41 1 7:0 / /mnt/a\\134b rw - iso9660 /dev/loop0 ro\n"
            "broken line\n"
            "\n";
        const QList<Mount> mounts = MountTable::parse(text);
        // Two base mounts plus the two well-formed lines. The line without enough fields and the
        // empty line produce no Mount.
        QCOMPARE(mounts.size(), 4);
        // The last field keeps the whole source line without its trailing newline.
        QCOMPARE(mounts[0],
                 (Mount{1, u"/"_s, u"ext4"_s, u"/dev/sda1"_s,
                        "1 0 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro"}));
        // The optional fields master:3 and propagate_from:2 come before the "-" separator, so the
        // type and source are still found after it. The octal escape \040 becomes a blank in
        // mountPoint, but the raw line keeps it as written.
        QCOMPARE(mounts[2], (Mount{40, u"/media/user/MY FILM"_s, u"udf"_s, u"/dev/sr0"_s,
                                   "40 1 11:0 / /media/user/MY\\040FILM rw,nosuid master:3 "
                                   "propagate_from:2 - udf /dev/sr0 ro,uid=1000"}));
        // The escape \134 decodes to a single backslash.
        QCOMPARE(mounts[3], (Mount{41, u"/mnt/a\\b"_s, u"iso9660"_s, u"/dev/loop0"_s,
                                   "41 1 7:0 / /mnt/a\\134b rw - iso9660 /dev/loop0 ro"}));
    }

    void newMountsAreTheOnesNotSeenBefore()
    {
        const QList<Mount> before =
            MountTable::parse(base + line(40, u"/media/a"_s, u"udf"_s, u"/dev/sr0"_s));
        // a disc taken out and another put in: same place, new mount
        const QList<Mount> after =
            MountTable::parse(base + line(41, u"/media/a"_s, u"udf"_s, u"/dev/sr0"_s) +
                              line(42, u"/media/b"_s, u"ext4"_s, u"/dev/sdb1"_s));
        // Mount 41 sits at the same folder and device as the vanished 40 yet counts as new. The
        // result keeps the order of the later reading.
        const QList<Mount> added = MountTable::added(before, after);
        QCOMPARE(added.size(), 2);
        QCOMPARE(added[0].id, 41);
        QCOMPARE(added[1].id, 42);
        // A reading compared with itself yields nothing new.
        QVERIFY(MountTable::added(after, after).isEmpty());
    }

    // The kernel reuses mount ids and automounters reuse the label's folder: an eject and a
    // new insert between two readings differ only in the rest of the line.
    void reusedIdAndMountPoint_data()
    {
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("isNew");
        // Each row below differs from this line in only one field after the mount point.
        const QByteArray before = "40 1 11:0 / /media/u/FILM ro,relatime - udf /dev/sr0 ro";
        QTest::newRow("the same mount") << before << false;
        QTest::newRow("other drive")
            << QByteArray("40 1 11:1 / /media/u/FILM ro,relatime - udf /dev/sr1 ro") << true;
        QTest::newRow("other file system")
            << QByteArray("40 1 11:0 / /media/u/FILM ro,relatime - iso9660 /dev/sr0 ro") << true;
        QTest::newRow("other mount options")
            << QByteArray("40 1 11:0 / /media/u/FILM ro,nosuid,relatime - udf /dev/sr0 ro") << true;
        QTest::newRow("other volume options")
            << QByteArray("40 1 11:0 / /media/u/FILM ro,relatime - udf /dev/sr0 ro,uid=1000")
            << true;
    }
    void reusedIdAndMountPoint()
    {
        QFETCH(QByteArray, after);
        QFETCH(bool, isNew);
        const QList<Mount> previous =
            MountTable::parse(base + "40 1 11:0 / /media/u/FILM ro,relatime - udf /dev/sr0 ro\n");
        // A newline is appended because the rows are stored without one.
        const QList<Mount> current = MountTable::parse(base + after + '\n');
        const QList<Mount> added = MountTable::added(previous, current);
        // Any difference in drive, file system or either option list makes the mount new, even
        // with the same id and folder.
        QCOMPARE(added.size(), isNew ? 1 : 0);
        if (isNew)
            QCOMPARE(added[0].mountPoint, QStringLiteral("/media/u/FILM"));
    }

    void discMounts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("disc");
        // In these rows a udf mount or an iso9660 loop image counts as a disc, and so does any
        // file system on /dev/sr* or /dev/scd*.
        QTest::newRow("udf") << "udf"
                             << "/dev/sr0" << true;
        QTest::newRow("iso9660 from an image") << "iso9660"
                                               << "/dev/loop3" << true;
        QTest::newRow("other file system on an optical drive") << "ext2"
                                                               << "/dev/sr1" << true;
        QTest::newRow("old SCSI name of the drive") << "vfat"
                                                    << "/dev/scd0" << true;
        // Ordinary disks and USB sticks (/dev/sd*) do not count, and a bare "sr0" that is not a
        // /dev path does not count either.
        QTest::newRow("hard disk") << "ext4"
                                   << "/dev/sda1" << false;
        QTest::newRow("USB stick") << "vfat"
                                   << "/dev/sdb1" << false;
        QTest::newRow("not a device") << "tmpfs"
                                      << "sr0" << false;
    }
    void discMounts()
    {
        QFETCH(QString, type);
        QFETCH(QString, source);
        QFETCH(bool, disc);
        QCOMPARE(MountTable::isDiscMount({1, u"/media/x"_s, type, source}), disc);
    }

    void driveChecksAndLabel()
    {
        QTemporaryDir tmp;
        const QString drive = tmp.filePath(QStringLiteral("FILM_2007"));
        QVERIFY(QDir().mkpath(drive + QStringLiteral("/video_ts")));
        // checkdrive accepts an existing folder and rejects a missing one.
        QVERIFY(MountTable::checkdrive(drive));
        QVERIFY(!MountTable::checkdrive(tmp.filePath(QStringLiteral("fehlt"))));
        // The folder is found here under the lowercase name video_ts.
        QVERIFY(MountTable::hasVideoTs(drive));
        QVERIFY(!MountTable::hasVideoTs(tmp.path()));
        // a folder that is not the root of its volume: the automounter's folder name
        QCOMPARE(MountTable::volume_label(drive), QStringLiteral("FILM_2007"));
        // A trailing slash does not change the label.
        QCOMPARE(MountTable::volume_label(drive + QLatin1Char('/')), QStringLiteral("FILM_2007"));
    }

    // The watcher on a table file the test writes; the test's waker stands in for the kernel.
    void watcherReportsNewDiscMountsOnly()
    {
        QTemporaryDir tmp;
        const QString table = tmp.filePath(QStringLiteral("mountinfo"));
        test::writeFile(table, base + line(30, u"/media/old"_s, u"udf"_s, u"/dev/sr0"_s));
        std::function<void()> wake;
        int installedFd = -1;
        // The installer replaces the real notifier, and the test keeps the wake function to fire
        // by hand.
        MountWatcher watcher(table, [&](int fd, QObject*, std::function<void()> w) {
            installedFd = fd;
            wake = std::move(w);
        });
        QVERIFY(watcher.isWatching());
        QVERIFY(installedFd >= 0);
        QVERIFY(wake);
        QSignalSpy mounted(&watcher, &MountWatcher::discMounted);
        // The initial reading holds the two base mounts and mount 30.
        QCOMPARE(watcher.mounts().size(), 3);

        // a disc mounted before the start is not an arrival
        wake();
        QCOMPARE(mounted.size(), 0);

        test::writeFile(table, base + line(30, u"/media/old"_s, u"udf"_s, u"/dev/sr0"_s) +
                                   line(31, u"/media/usb"_s, u"ext4"_s, u"/dev/sdb1"_s) +
                                   line(32, u"/media/user/FILM"_s, u"udf"_s, u"/dev/sr1"_s) +
                                   line(33, u"/mnt/iso"_s, u"iso9660"_s, u"/dev/loop0"_s));
        // Three mounts were added, but the ext4 USB mount is not a disc, so two signals arrive, in
        // table order.
        wake();
        QCOMPARE(mounted.size(), 2);
        QCOMPARE(mounted[0][0].toString(), QStringLiteral("/media/user/FILM"));
        QCOMPARE(mounted[1][0].toString(), QStringLiteral("/mnt/iso"));
        wake(); // nothing new
        QCOMPARE(mounted.size(), 2);
        // Each of the three wake() calls is counted, including those that found nothing new.
        QCOMPARE(watcher.wakeCount(), 3);
    }

    void missingTableWatchesNothing()
    {
        bool installed = false;
        MountWatcher watcher(QStringLiteral("/nicht/da/mountinfo"),
                             [&](int, QObject*, std::function<void()>) { installed = true; });
        QVERIFY(!watcher.isWatching());
        QVERIFY(!installed);
        QVERIFY(watcher.currentMounts().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMountTable)
#include "tst_mountTable.moc"
