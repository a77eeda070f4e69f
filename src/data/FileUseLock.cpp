/*
 * Keeps a shared or exclusive advisory lock on the file beside the database, with one
 * implementation on Windows (LockFileEx on a handle) and one elsewhere (flock on a descriptor).
 * Open creates or opens the lock file and keeps its handle in m_handle, Take tries the lock once
 * without blocking, and Unlock closes the handle, which drops any lock held through it. LockShared
 * retries Take every 50 ms until its deadline, while TryLockExclusive tries once. Both close the
 * handle again when they fail, so a failed attempt leaves nothing open.
 */
#include "data/FileUseLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

TFileUseLock::TFileUseLock(const QString &databaseFile) : m_path(LockFileName(databaseFile)) {}

TFileUseLock::~TFileUseLock()
{
    Unlock();
}

QString TFileUseLock::LockFileName(const QString &databaseFile)
{
    // Example: "shop.db" gives "shop.db.lock".
    return databaseFile + QStringLiteral(".lock");
}

#ifdef Q_OS_WIN

bool TFileUseLock::Open(QString *error)
{
    // An open handle is kept, so a second call takes the lock again on the same handle.
    if (m_handle != -1)
        return true;
    // OPEN_ALWAYS creates the file when it is absent; sharing read and write lets every process
    // open it at once, because exclusion comes from the byte lock and not from the open.
    HANDLE h = CreateFileW(reinterpret_cast<const wchar_t *>(m_path.utf16()),
                           GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (error)
            *error = QStringLiteral("无法打开锁文件 %1").arg(m_path);
        return false;
    }
    m_handle = reinterpret_cast<qintptr>(h);
    return true;
}

bool TFileUseLock::Take(bool exclusive)
{
    OVERLAPPED at = {};
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    // Locks one byte at offset 0; LOCKFILE_FAIL_IMMEDIATELY makes the call return false at once
    // instead of waiting.
    return LockFileEx(reinterpret_cast<HANDLE>(m_handle), flags, 0, 1, 0, &at);
}

void TFileUseLock::Unlock()
{
    if (m_handle == -1)
        return;
    // Closing the handle lets the lock go.
    CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    m_handle = -1;
}

#else

bool TFileUseLock::Open(QString *error)
{
    if (m_handle != -1)
        return true;
    const QByteArray path = QFile::encodeName(m_path);
    // O_CREAT makes the lock file on first use; O_CLOEXEC keeps programs started from this process
    // from inheriting the descriptor and with it the lock.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("无法打开锁文件 %1: %2")
                         .arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_handle = fd;
    return true;
}

bool TFileUseLock::Take(bool exclusive)
{
    // flock belongs to this open file: a second connection of the same process counts as
    // another user, as it should.
    return ::flock(int(m_handle), (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
}

void TFileUseLock::Unlock()
{
    if (m_handle == -1)
        return;
    ::close(int(m_handle));
    m_handle = -1;
}

#endif

bool TFileUseLock::LockShared(int timeoutMs, QString *error)
{
    // Without a lock file the connection goes ahead as if locked, and no handle is kept.
    if (!Open(nullptr))
        return true;
    // Example: 3000 ms allows about 60 tries, 50 ms apart, before giving up.
    const QDeadlineTimer deadline(timeoutMs);
    while (!Take(false)) {
        if (deadline.hasExpired()) {
            // Closes the handle so that a wait that timed out holds nothing.
            Unlock();
            if (error)
                *error = QStringLiteral("数据库文件正在被整理(压缩), 请稍后再试");
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

bool TFileUseLock::TryLockExclusive(QString *error)
{
    if (!Open(error))
        return false;
    if (Take(true))
        return true;
    Unlock();
    if (error)
        *error = QStringLiteral("数据库文件正在被其他程序使用");
    return false;
}
