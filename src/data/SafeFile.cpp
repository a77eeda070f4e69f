/*
 * Makes replacing a file all-or-nothing. A caller writes into a name from TempFileBeside.
 * ReplaceFile then forces that file's bytes to disk, renames it over the target and, on POSIX,
 * syncs the containing directory so the rename itself is durable. If syncing or renaming fails,
 * the temporary file is removed and the target keeps its old contents.
 */
#include "data/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
bool SyncHandle(int fd)
{
#ifdef Q_OS_WIN
    return _commit(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}

// The directory entry of a rename is on disk only once the directory is synced (POSIX).
void SyncDirectoryOf(const QString &fileName)
{
#ifndef Q_OS_WIN
    const QByteArray dir = QFile::encodeName(QFileInfo(fileName).absolutePath());
    // The directory is opened read-only only to obtain a descriptor for fsync. If it cannot be
    // opened, the rename stays done but is not forced to disk.
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(fileName);
#endif
}
} // namespace

QString TempFileBeside(const QString &target)
{
    const QFileInfo info(target);
    // A leading dot plus twelve characters of a fresh UUID, e.g. ".report.xlsx.<12 chars>.tmp",
    // hides the file and keeps concurrent writers beside the same target from picking one name.
    return info.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp")
            .arg(info.fileName(), QUuid::createUuid().toString(QUuid::Id128).left(12)));
}

bool SyncFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    return SyncHandle(file.handle());
}

bool ReplaceFile(const QString &finished, const QString &target, QString *error)
{
    const auto fail = [&](const QString &why) {
        QFile::remove(finished);
        if (error)
            *error = QStringLiteral("无法写入文件 %1: %2").arg(target, why);
        return false;
    };
    if (!SyncFile(finished))
        return fail(QStringLiteral("文件没有完整写到磁盘上"));
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(finished.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), code);
    if (code)
        return fail(QString::fromLocal8Bit(code.message()));
    SyncDirectoryOf(target);
    return true;
}
