/*
 * Creates the SQLite database that the default-file setting points at, when that setting is active
 * and the file is missing. An empty file is made first, then the standard schema is built through
 * a fresh connection. On any failure the file is removed and the reason goes to error if given. It
 * also returns true when there was nothing to do.
 */
#include "config/DefaultDatabase.h"

#include "config/Configer.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <QFile>
#include <QFileInfo>

bool CreateDefaultDatabaseIfMissing(const TConfiger &configer, QString *error)
{
    if (configer.providerIdx != 1 || !configer.defaultCon)
        return true;
    const QString file = TConfiger::DefaultDatabaseFile();
    if (QFileInfo::exists(file))
        return true;
    // Creating the empty file first reports an unwritable folder with the system's message before
    // any connection is tried.
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("无法建立数据库文件 %1: %2").arg(file, f.errorString());
        return false;
    }
    f.close();
    bool created = false;
    {
        TDatabase database;
        QString why;
        const QString connection = JoinConnectionString(
            {{QStringLiteral("Provider"), QStringLiteral("SQLite")},
             {QStringLiteral("Data Source"), file}});
        created = database.TryConnect(connection, &why)
            && TSchema::Standard().CreateDatabase(database, &why);
        if (!created && error)
            *error = QStringLiteral("无法建立数据库文件 %1:\r\n%2").arg(file, why);
    }
    // Half a database is worse than none: the next start tries again.
    if (!created)
        QFile::remove(file);
    return created;
}
