/*
 * Handles a catalog file's write protection, checks whether the running user can write it, flushes
 * files to disk and swaps a finished file into place. On Unix, protecting a file strips its write
 * bits and keeps the stripped ones, except WriteUser, as a decimal number in an extended
 * attribute; unprotecting reads and deletes that attribute. Elsewhere nothing is kept, and
 * unprotecting grants owner write. replaceFile renames over the target, then flushes the folder
 * through flushToDisk.
 */
#include "store/CatalogFile.h"

#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/xattr.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <filesystem>

namespace korvel::store {

namespace {
constexpr QFileDevice::Permissions kWrite = QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                            QFileDevice::WriteGroup | QFileDevice::WriteOther;

#ifdef Q_OS_UNIX
// The write bits taken away are kept with the file itself, so that giving them back restores
// a shared (group- or world-writable) catalog exactly, in this run or a later one.
constexpr const char* kTakenBits = "user.dvdkorvel.write";

void rememberTakenBits(const QString& path, QFileDevice::Permissions taken)
{
    const QByteArray name = QFile::encodeName(path);
    const QByteArray value = QByteArray::number(int(taken));
    // The result is not checked: when the attribute cannot be set, a later unprotect finds nothing
    // and grants owner write only.
    setxattr(name.constData(), kTakenBits, value.constData(), size_t(value.size()), 0);
}

std::optional<QFileDevice::Permissions> takeRememberedBits(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    char buffer[16] = {};
    // One byte of the buffer stays zero; zero bytes read or an error both mean nothing was kept.
    const ssize_t n = getxattr(name.constData(), kTakenBits, buffer, sizeof buffer - 1);
    if (n <= 0)
        return std::nullopt;
    // The attribute is removed as soon as it is read, so a kept set is given back at most once.
    removexattr(name.constData(), kTakenBits);
    bool ok = false;
    const int bits = QByteArray(buffer, int(n)).toInt(&ok);
    if (!ok)
        return std::nullopt;
    // Whatever number was stored, only write bits come back.
    return QFileDevice::Permissions::fromInt(bits) & kWrite;
}
#else
void rememberTakenBits(const QString&, QFileDevice::Permissions) {}
std::optional<QFileDevice::Permissions> takeRememberedBits(const QString&)
{
    return std::nullopt;
}
#endif
} // namespace

void setCatalogWritable(const QString& path, bool writable)
{
    QFile f(path);
    if (!f.exists())
        return;
    QFileDevice::Permissions p = f.permissions();
    if (writable) {
        const std::optional<QFileDevice::Permissions> taken = takeRememberedBits(path);
        // With nothing kept, or a kept set with no bits, owner write is granted.
        p |= taken && *taken ? *taken : QFileDevice::WriteOwner | QFileDevice::WriteUser;
    } else {
        // Owner and group write, for example, keep exactly those two bits.
        const QFileDevice::Permissions taken = p & kWrite & ~QFileDevice::WriteUser;
        if (!taken)
            return; // already protected: what was remembered before stays
        rememberTakenBits(path, taken);
        p &= ~kWrite;
    }
    f.setPermissions(p);
}

bool isWriteProtected(const QString& path)
{
    QFile f(path);
    // WriteUser is not asked, so the answer is the same for every user.
    return f.exists() && !(f.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup |
                                              QFileDevice::WriteOther));
}

bool canWriteCatalog(const QString& path)
{
    // The engine also needs to create its journal beside the file.
    const QFileInfo file(path);
    // Both the file and its folder must be writable.
    return file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
}

bool flushToDisk(const QString& path)
{
#ifdef Q_OS_WIN
    if (QFileInfo(path).isDir())
        return true; // a folder cannot be flushed there, and need not be
    const HANDLE h = CreateFileW(
        reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = FlushFileBuffers(h) != 0;
    CloseHandle(h);
    return ok;
#else
    // Opened read-only, the same fsync path serves a folder as well as a file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#endif
}

void replaceFile(const QString& finished, const QString& path)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(finished.toStdU16String()),
                            std::filesystem::path(path.toStdU16String()), ec);
    if (ec) {
        QFile::remove(finished);
        // The message is the system's text for the rename error.
        throw StoreError(QString::fromStdString(ec.message()));
    }
    flushToDisk(QFileInfo(path).absolutePath()); // the folder's new entry
}

} // namespace korvel::store
