#pragma once

#include "disc/MountTable.h"

#include <QFile>
#include <QObject>

#include <functional>

namespace korvel::disc {

// Watches the mount table and reports every new disc mount. The kernel marks
// /proc/self/mountinfo readable-with-priority on every change of the table, so a socket
// notifier of type Exception on the open file wakes the program without polling.
class MountWatcher : public QObject
{
    Q_OBJECT

  public:
    static inline const QString SystemTable = QStringLiteral("/proc/self/mountinfo");

    // Installs what wakes the watcher on the open table: calls wake on every change. The
    // default is the exception notifier on the file; tests put their own.
    using Waker = std::function<void(int fd, QObject* owner, std::function<void()> wake)>;
    static void exceptionNotifier(int fd, QObject* owner, std::function<void()> wake);

    explicit MountWatcher(const QString& tablePath = SystemTable, Waker waker = exceptionNotifier,
                          QObject* parent = nullptr);
    ~MountWatcher() override;

    // The mounts as last read, in table order.
    const QList<Mount>& mounts() const { return m_mounts; }
    // False when the table could not be opened: detection then never fires.
    bool isWatching() const { return m_table.isOpen(); }
    int wakeCount() const { return m_wakes; }

    // Reads the table again and reports the disc mounts added since the last reading.
    void tableChanged();
    // The table as it is now (read again, without reporting anything).
    QList<Mount> currentMounts();

  signals:
    // A disc was mounted; the mount point is the drive of the disc handling.
    void discMounted(const QString& mountPoint);
    // The kernel (or the test's waker) reported a change of the table.
    void woken();

  private:
    QByteArray readTable();

    QFile m_table;
    QList<Mount> m_mounts;
    int m_wakes = 0;
};

} // namespace korvel::disc
