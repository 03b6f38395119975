#include "disc/MountWatcher.h"

#ifdef Q_OS_LINUX
#include <QSocketNotifier>

#include <unistd.h>
#endif

namespace korvel::disc {

#ifdef Q_OS_LINUX
void MountWatcher::exceptionNotifier(int fd, QObject* owner, std::function<void()> wake)
{
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Exception, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [wake] { wake(); });
}
#else
// Only Linux marks its mount table on a change; elsewhere nothing wakes the watcher, and disc
// detection stays silent rather than polling.
void MountWatcher::exceptionNotifier(int, QObject*, std::function<void()>) {}
#endif

MountWatcher::MountWatcher(const QString& tablePath, Waker waker, QObject* parent)
    : QObject(parent), m_table(tablePath)
{
    // unbuffered: every reading goes to the kernel and sees the table as it is now (the
    // change mark is cleared by the kernel when the notifier polls the file, not by reading)
    if (!m_table.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return;
    m_mounts = MountTable::parse(readTable());
    if (waker)
        waker(m_table.handle(), this, [this] { tableChanged(); });
}

MountWatcher::~MountWatcher()
{
    // The notifiers are children and would die only after the table member closed the file
    // they watch; a notifier must never outlive its descriptor, which the system may hand out
    // again at once.
    qDeleteAll(findChildren<QObject*>(Qt::FindDirectChildrenOnly));
}

QByteArray MountWatcher::readTable()
{
#ifdef Q_OS_LINUX
    // The proc file reports a size of 0 and is produced as it is read: read from the start
    // until nothing comes.
    QByteArray text;
    const int fd = m_table.handle();
    if (fd < 0 || ::lseek(fd, 0, SEEK_SET) < 0)
        return text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, qsizetype(n));
    }
    return text;
#else
    // an ordinary file standing in for the table
    if (!m_table.seek(0))
        return {};
    return m_table.readAll();
#endif
}

QList<Mount> MountWatcher::currentMounts()
{
    return MountTable::parse(readTable());
}

void MountWatcher::tableChanged()
{
    ++m_wakes;
    emit woken();
    const QList<Mount> now = currentMounts();
    const QList<Mount> newMounts = MountTable::added(m_mounts, now);
    m_mounts = now;
    for (const Mount& m : newMounts)
        if (MountTable::isDiscMount(m))
            emit discMounted(m.mountPoint);
}

} // namespace korvel::disc
