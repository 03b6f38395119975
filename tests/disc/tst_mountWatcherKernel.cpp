#include "disc/MountWatcher.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace korvel::disc;

namespace {
bool writeProcFile(const char* path, const QByteArray& text)
{
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// A mount namespace of the test's own: as root directly; otherwise inside a user namespace
// of its own, where the user counts as root and may mount a tmpfs, as far as the system
// allows unprivileged user namespaces. False when neither is possible.
bool enterOwnMountNamespace()
{
    if (geteuid() == 0)
        return unshare(CLONE_NEWNS) == 0;
    const QByteArray uid = QByteArray::number(geteuid());
    const QByteArray gid = QByteArray::number(getegid());
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    // the group map may only be written once the namespace gave up setgroups
    return writeProcFile("/proc/self/setgroups", "deny") &&
           writeProcFile("/proc/self/uid_map", "0 " + uid + " 1") &&
           writeProcFile("/proc/self/gid_map", "0 " + gid + " 1");
}
} // namespace

// The watcher on the kernel's own mount table: a real mount must wake it through the
// exception notifier, without polling. Mounting needs root or a user namespace; the test
// mounts in a mount namespace of its own where it may, and skips where mounting is refused.
class TestMountWatcherKernel : public QObject
{
    Q_OBJECT

  public:
    // entered in main, before the application starts any thread: the kernel lets only a
    // process with a single thread enter a user namespace
    static inline bool s_ownNamespace = false;

  private:
    bool m_privateNamespace = false;

  private slots:
    void initTestCase()
    {
        if (!QFile::exists(MountWatcher::SystemTable))
            QSKIP("no /proc/self/mountinfo here");
        // a namespace of our own keeps the test's mount away from every other process
        if (s_ownNamespace)
            m_privateNamespace = mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        qInfo("uid %u, %s mount namespace", unsigned(geteuid()),
              m_privateNamespace ? "a private" : "the shared");
    }

    void readsTheSystemTable()
    {
        MountWatcher watcher;
        QVERIFY(watcher.isWatching());
        const QList<Mount> mounts = watcher.mounts();
        QVERIFY(std::any_of(mounts.cbegin(), mounts.cend(),
                            [](const Mount& m) { return m.mountPoint == QLatin1String("/"); }));
    }

    void realMountWakesTheWatcher()
    {
        QTemporaryDir tmp;
        const QByteArray target = QFile::encodeName(tmp.filePath(QStringLiteral("disc")));
        QVERIFY(QDir().mkpath(tmp.filePath(QStringLiteral("disc"))));
        MountWatcher watcher;
        QSignalSpy woken(&watcher, &MountWatcher::woken);
        if (m_privateNamespace) // in a shared namespace another process may mount meanwhile
            QVERIFY(!woken.wait(200));
        if (mount("korvel-test", target.constData(), "tmpfs", 0, "size=1m") != 0)
            QSKIP(qPrintable(QStringLiteral("mounting a tmpfs is refused here: %1")
                                 .arg(QString::fromLocal8Bit(strerror(errno)))));
        qInfo("mounted a tmpfs in %s mount namespace",
              m_privateNamespace ? "a private" : "the shared");
        const auto unmount = qScopeGuard([&] { umount(target.constData()); });
        QVERIFY(woken.wait(5000));
        const QList<Mount> mounts = watcher.mounts();
        const auto it = std::find_if(mounts.cbegin(), mounts.cend(), [&](const Mount& m) {
            return m.mountPoint == QFile::decodeName(target);
        });
        QVERIFY(it != mounts.cend());
        QCOMPARE(it->fileSystem, QStringLiteral("tmpfs"));
        QVERIFY(!MountTable::isDiscMount(*it));
        // a real mount point: readable, and a volume without a label is named by its folder
        QVERIFY(MountTable::checkdrive(it->mountPoint));
        QCOMPARE(MountTable::volume_label(it->mountPoint), QStringLiteral("disc"));

        // and the unmount wakes it again
        woken.clear();
        QCOMPARE(umount(target.constData()), 0);
        QVERIFY(woken.wait(5000));
    }
};

int main(int argc, char** argv)
{
    TestMountWatcherKernel::s_ownNamespace = enterOwnMountNamespace();
    QCoreApplication app(argc, argv);
    TestMountWatcherKernel test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mountWatcherKernel.moc"
