#pragma once

// Files that are not plain files, for the tests of folder listings: a FIFO blocks whoever
// opens it for reading until a writer comes, and a huge file must not be read whole.

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/mount.h>
#endif
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// Makes a folder unwritable for the running user, root included: root ignores permission
// bits, so for root the folder is bound onto itself read-only in a mount namespace of this
// process. False where neither works.
inline bool makeFolderReadOnly(const QString& folder)
{
#ifdef Q_OS_LINUX
    if (geteuid() == 0) {
        static const bool ownNamespace =
            unshare(CLONE_NEWNS) == 0 &&
            mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        const QByteArray path = QFile::encodeName(folder);
        return ownNamespace &&
               mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0 &&
               mount(nullptr, path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                     nullptr) == 0;
    }
#endif
    return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner) &&
           !QFileInfo(folder).isWritable();
}

inline bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

// Runs work on a thread of its own and tells whether it came back within a few seconds.
// When it did not (stuck opening or reading one of the FIFOs), each FIFO gets a writer that
// goes away at once, which ends the reader's wait, so a failing test still ends.
template <typename Work> bool returnsWhileFifosStayQuiet(Work work, const QStringList& fifos)
{
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return true;
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        for (const QString& fifo : fifos) {
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    return false;
}

// Makes a sparse file of the given size that starts with head: it takes no room on disk,
// but reading it whole would need that much memory.
inline bool makeSparseFile(const QString& path, const QByteArray& head, qint64 size)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(head) == head.size() && f.resize(size);
}

// While it lives, the process may not take more than headroom bytes of address space on
// top of what it has now: an attempt to read a huge file whole fails at once instead of
// filling the machine's memory.
class AddressSpaceLimit
{
  public:
    explicit AddressSpaceLimit(qint64 headroom)
    {
        m_ok = ::getrlimit(RLIMIT_AS, &m_old) == 0;
        if (!m_ok)
            return;
        qint64 used = 0;
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmSize:"))
                    used = line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
        rlimit limit = m_old;
        limit.rlim_cur = rlim_t(used + headroom);
        if (m_old.rlim_max != RLIM_INFINITY && limit.rlim_cur > m_old.rlim_max)
            limit.rlim_cur = m_old.rlim_max;
        m_ok = used > 0 && ::setrlimit(RLIMIT_AS, &limit) == 0;
    }
    ~AddressSpaceLimit()
    {
        if (m_ok)
            ::setrlimit(RLIMIT_AS, &m_old);
    }
    bool active() const { return m_ok; }

  private:
    rlimit m_old{};
    bool m_ok = false;
};

// While it lives, no file this process writes can grow past limit bytes: a write beyond it
// fails as on a full disk, for root too (whom missing write permissions do not stop).
class FileSizeLimit
{
  public:
    explicit FileSizeLimit(qint64 limit)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN); // fail the write instead of ending the test
        m_ok = ::getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        if (!m_ok)
            return;
        rlimit r = m_old;
        r.rlim_cur = rlim_t(limit);
        m_ok = ::setrlimit(RLIMIT_FSIZE, &r) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_ok)
            ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return m_ok; }

  private:
    rlimit m_old{};
    bool m_ok = false;
    void (*m_oldHandler)(int) = SIG_DFL;
};

} // namespace testsupport
