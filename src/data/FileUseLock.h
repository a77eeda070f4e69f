#pragma once

#include <QString>

// Who uses the single-user database file. Every program and the console tool hold a shared
// lock on a lock file beside the database ("<file>.lock") while they are connected; what
// replaces the file (compaction at exit) needs the lock exclusively, that is: nobody else has
// the file open. A process that ends, however it ends, lets its lock go.
class TFileUseLock
{
public:
    explicit TFileUseLock(const QString &databaseFile);
    ~TFileUseLock();
    TFileUseLock(const TFileUseLock &) = delete;
    TFileUseLock &operator=(const TFileUseLock &) = delete;

    // Waits up to timeout for a replacement of the file to finish. A directory where the lock
    // file cannot be made is one where nobody can replace the file either: that counts as
    // locked. False with the reason.
    bool LockShared(int timeoutMs, QString *error);
    // Without waiting: false when another connection holds the lock.
    bool TryLockExclusive(QString *error);
    void Unlock();

    static QString LockFileName(const QString &databaseFile);

private:
    bool Open(QString *error);
    bool Take(bool exclusive);

    QString m_path;
    qintptr m_handle = -1;
};
