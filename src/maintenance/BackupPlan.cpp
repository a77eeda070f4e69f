/*
 * Keeps the automatic-backup plan in the single [backup] row and turns it into a decision and a
 * file name for a given day. Read and Write move the row to and from RBackupPlan, DueOn tests the
 * plan type against the date, and FileFor joins the folder, "bak", the date and the backup
 * extension. RunAutoBackup chains these steps: read the plan, test the day, build the path, create
 * its folders, then pass the connected database to TBackup.
 */
#include "maintenance/BackupPlan.h"

#include "config/Configer.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "maintenance/Backup.h"

#include <QDir>

RBackupPlan RBackupPlan::Read()
{
    RBackupPlan plan;
    TRecordSet set;
    set.OpenSQL(QStringLiteral("select * from [backup]"));
    TDataSet *d = set.DataSet();
    // With no row the plan keeps TypeId None, which DueOn never finds due.
    if (!d->IsEmpty()) {
        plan.TypeId = d->FieldByName(QStringLiteral("TypeId"))->AsInteger();
        plan.BackDir = d->FieldByName(QStringLiteral("BackDir"))->AsString();
    }
    return plan;
}

void RBackupPlan::Write() const
{
    TheDatabase().ExecSQL(QStringLiteral("update [backup] set TypeId=:TypeId, BackDir=:BackDir"),
                          {DBParam(QStringLiteral("TypeId"), TypeId),
                           DBParam(QStringLiteral("BackDir"), WithSeparator(BackDir))});
}

QString RBackupPlan::WithSeparator(const QString &dir)
{
    const QString trimmed = dir.trimmed();
    if (trimmed.isEmpty() || trimmed.endsWith(u'/') || trimmed.endsWith(u'\\'))
        return trimmed;
    // The folder's own separator style wins. "D:\bak" gets "\", while "/srv/bak" or a mixed
    // "C:\a/b" gets "/".
    return trimmed + (trimmed.contains(u'\\') && !trimmed.contains(u'/') ? u'\\' : u'/');
}

QString RBackupPlan::FileFor(const QDate &date) const
{
    // Without a folder the backups go to the program's data folder rather than anywhere.
    const QString dir = BackDir.trimmed().isEmpty()
        ? WithSeparator(QDir(TConfiger::ProgramDir()).filePath(QStringLiteral("backup")))
        : WithSeparator(BackDir);
    return QStringLiteral("%1bak%2%3").arg(dir, date.toString(QStringLiteral("yyyyMMdd")),
                                           TBackup::Extension());
}

bool RBackupPlan::DueOn(const QDate &date) const
{
    switch (TypeId) {
    case EveryExit: return true;
    case Mondays: return date.dayOfWeek() == Qt::Monday;
    case FirstOfMonth: return date.day() == 1;
    // Any TypeId outside the enum, None included, is never due.
    default: return false;
    }
}

bool RunAutoBackup(const QDate &today, QString *file, QString *error)
{
    const RBackupPlan plan = RBackupPlan::Read();
    // A day with no backup due counts as success and leaves file untouched.
    if (!plan.DueOn(today))
        return true;
    const QString path = QDir::fromNativeSeparators(plan.FileFor(today));
    // Any missing folders on the way to the file are created first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The path is handed out before the backup runs, so the caller knows which file was meant even
    // when BackupTo fails.
    if (file)
        *file = path;
    return TBackup::BackupTo(TheDatabase(), path, error);
}
