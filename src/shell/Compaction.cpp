#include "shell/Compaction.h"

#include "data/FileUseLock.h"
#include "data/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {
// Runs one statement on its own connection to a file; false with the provider's text.
bool RunOn(const QString &file, const QString &sql, QString *answer, QString *error)
{
    const QString name = QStringLiteral("openbuy-compact-") + QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            ok = query.exec(sql);
            if (ok && answer && query.next())
                *answer = query.value(0).toString();
            if (!ok && error)
                *error = query.lastError().text();
            query.finish();
        } else if (error) {
            *error = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}
} // namespace

bool CompactDatabaseFile(const QString &file, QString *error)
{
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        if (error)
            *error = QStringLiteral("文件 %1 不存在").arg(file);
        return false;
    }
    // Another program or the console tool still connected would go on writing into the file
    // that the rename takes away: leave the file as it is while anyone else uses it.
    TFileUseLock lock(file);
    if (!lock.TryLockExclusive(error))
        return false;
    const QString temp = TempFileBeside(file);
    QString quoted = temp;
    quoted.replace(u'\'', QStringLiteral("''"));
    QString check;
    if (!RunOn(file, QStringLiteral("vacuum into '%1'").arg(quoted), nullptr, error)
        || !RunOn(temp, QStringLiteral("pragma quick_check"), &check, error)
        || check != QLatin1String("ok")) {
        if (error && error->isEmpty())
            *error = check;
        QFile::remove(temp);
        return false;
    }
    // One rename after the copy is on disk: the data file is either the old one or the whole
    // compacted copy, also after a power cut.
    return ReplaceFile(temp, file, error);
}
