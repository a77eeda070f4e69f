/*
 * Two tools for the upgrade scripts of older releases. TUpgradeSet keeps the upgrade table in
 * memory: loaded rows carry their Id in DeleId, new rows get Id 0 and DeleId 1, and a deletion
 * sets DeleId to 0. A filter hides rows whose DeleId is not positive until SaveAll writes deletes,
 * updates and inserts in one transaction. TScriptRunner runs a script line by line. It finds the
 * old database named on the first line and attaches it for SQLite. It then runs the remaining
 * lines in one transaction through the message, question and progress callbacks, and detaches
 * afterwards.
 */
#include "maintenance/UpgradeScripts.h"

#include "config/Configer.h"
#include "data/Exceptions.h"
#include "data/Numbering.h"
#include "data/Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

TUpgradeSet::TUpgradeSet()
{
    IdFld = AddField<TIntegerField>(QStringLiteral("Id"), -1, false);
    VersionFld = AddField<TWideStringField>(QStringLiteral("Version"), 50, true,
                                            QStringLiteral("版本"));
    SqlTextFld = AddField<TMemoField>(QStringLiteral("SqlText"), -1, false, QStringLiteral("SQL"));
    DeleIdFld = AddField<TIntegerField>(QStringLiteral("DeleId"), -1, false);
}

void TUpgradeSet::Load()
{
    // Copying Id into DeleId makes every loaded row start as stored and visible.
    OpenSQL(QStringLiteral("select d.*, d.Id AS DeleId from upgrade d "));
    DataSet()->SetFilter([this](const TDataSet &d, int rowId) {
        // The filter reads DeleId's stored value by row, so a row marked deleted vanishes from
        // browsing but stays in the set for SaveAll.
        return d.StoredValue(rowId, DeleIdFld->Index()).toInt() > 0;
    });
}

bool TUpgradeSet::FindVersion(const QString &version)
{
    return DataSet()->Locate(QStringLiteral("Version"), version);
}

void TUpgradeSet::AppendVersion(const QString &version)
{
    TDataSet *d = DataSet();
    d->Append();
    // Id 0 marks a row not yet in the table; DeleId 1 keeps it visible.
    IdFld->SetValue(0);
    VersionFld->SetValue(version);
    SqlTextFld->SetValue(QString());
    DeleIdFld->SetValue(1);
    d->Post();
}

void TUpgradeSet::MarkDeleted()
{
    TDataSet *d = DataSet();
    // An empty set has nothing to mark; otherwise the current row is marked and the filter then
    // hides it.
    if (d->IsEmpty())
        return;
    d->Edit();
    DeleIdFld->SetValue(0);
    d->Post();
}

void TUpgradeSet::SaveAll()
{
    TDataSet *d = DataSet();
    // Pending edits are posted and the filter is dropped so the loop also visits the rows marked
    // deleted.
    d->CheckBrowseMode();
    d->DisableControls();
    d->ClearFilter();
    // Puts the filter and the controls back when SaveAll leaves, also when a statement raises.
    struct TRestore
    {
        TUpgradeSet *Set;
        ~TRestore()
        {
            Set->DataSet()->SetFilter([s = Set](const TDataSet &data, int rowId) {
                return data.StoredValue(rowId, s->DeleIdFld->Index()).toInt() > 0;
            });
            Set->DataSet()->EnableControls();
        }
    } restore{this};
    TTransaction transaction(Database());
    for (d->First(); !d->Eof(); d->Next()) {
        const int id = IdFld->AsInteger();
        // A deleted row is removed from the table only if it was stored there. A new row deleted
        // before saving never reaches it.
        if (DeleIdFld->AsInteger() == 0) {
            if (id > 0)
                Database().ExecSQL(QStringLiteral("delete from upgrade where Id=:Id"),
                                   {DBParam(QStringLiteral("Id"), id)});
            continue;
        }
        const TDBParameters values{DBParam(QStringLiteral("Version"), VersionFld->AsString()),
                                   DBParam(QStringLiteral("SqlText"), SqlTextFld->AsString())};
        if (id > 0) {
            Database().ExecSQL(QStringLiteral("update upgrade set Version=:Version, "
                                              "SqlText=:SqlText where Id=:Id"),
                               values + TDBParameters{DBParam(QStringLiteral("Id"), id)});
            continue;
        }
        // A new row takes its Id from NewId on the upgrade table. The in-memory row then gets it
        // as both Id and DeleId, so a later SaveAll updates the row instead of inserting it again.
        const int newId = NewId(QStringLiteral("upgrade"), QStringLiteral("Id"), Database());
        Database().ExecSQL(QStringLiteral("insert into upgrade( Id, Version, SqlText )"
                                          "values(:Id,:Version,:SqlText )"),
                           values + TDBParameters{DBParam(QStringLiteral("Id"), newId)});
        d->Edit();
        IdFld->SetValue(newId);
        DeleIdFld->SetValue(newId);
        d->Post();
    }
    transaction.Commit();
}

namespace {
bool IsDatabaseFile(const QString &name)
{
    // Only the suffixes mdb and db, in any letter case, count as an old database file.
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == u"mdb" || suffix == u"db";
}
} // namespace

bool TScriptRunner::Run(const QString &script, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // A blank script fails before anything is attached or started.
    if (script.trimmed().isEmpty())
        return fail(QStringLiteral("升级文件为空白"));
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = script.split(lineBreak);
    const QString dir = QDir::cleanPath(ProgramDir.isEmpty() ? TConfiger::ProgramDir()
                                                             : ProgramDir);
    const QString oldName = lines.first().trimmed();
    const QString oldFile = QDir(dir).filePath(oldName);
    TDatabase &db = TheDatabase();
    const bool file = IsDatabaseFile(oldName);
    if (file && !QFileInfo(oldFile).isFile())
        return fail(QStringLiteral("旧版数据库文件不存在:") + QDir::toNativeSeparators(oldFile));
    // The old single-user file is reached as the schema "old" (attached outside the
    // transaction, as the engine requires).
    const bool attach = file && !db.IsSqlServer();
    if (attach) {
        QString quoted = oldFile;
        // Single quotes are doubled for the SQL string literal, so a path a'b becomes a''b.
        quoted.replace(u'\'', QStringLiteral("''"));
        try {
            db.ExecCommand(QStringLiteral("attach database '%1' as old").arg(quoted));
        } catch (const EOpenBuyError &e) {
            return fail(QStringLiteral("对不起! 数据库升级失败.详细如下:\r\n") + e.Message());
        }
    }
    // Declared before the transaction, so it is destroyed after it. It skips the detach when
    // nothing was attached, when the connection is closed or while a transaction is still open,
    // and it ignores a failing detach.
    struct TDetach
    {
        TDatabase &Db;
        bool Attached;
        ~TDetach()
        {
            if (Attached && Db.Connected() && !Db.InTransaction()) {
                try {
                    Db.ExecCommand(QStringLiteral("detach database old"));
                } catch (const EOpenBuyError &) {
                }
            }
        }
    } detach{db, attach};

    static const QRegularExpression dirRe(QStringLiteral("%dir"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression mdbRe(QStringLiteral("%mdb"),
                                          QRegularExpression::CaseInsensitiveOption);
    TTransaction transaction(db);
    for (int i = 1; i < lines.size(); ++i) {
        // Gets the line's index, counting from 1, before the line is skipped or run. A last call
        // after the commit reports (lines, lines).
        if (OnProgress)
            OnProgress(i, int(lines.size()));
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("//")))
            continue;
        if (line.startsWith(QLatin1String("msg:"))) {
            if (OnMessage)
                OnMessage(line.mid(4));
            continue;
        }
        if (line.startsWith(QLatin1String("cnf:"))) {
            // A refused question rolls back and fails with an empty error. The empty error is how
            // a caller tells a stop by the operator from a failure.
            if (OnConfirm && !OnConfirm(line.mid(4))) {
                transaction.Rollback();
                return fail(QString());
            }
            continue;
        }
        QString sql = line;
        // %mdb becomes the old file's full path and %dir the folder, whose path was normalised by
        // cleanPath.
        sql.replace(mdbRe, oldFile);
        sql.replace(dirRe, dir);
        try {
            db.ExecCommand(sql);
        } catch (const EOpenBuyError &e) {
            // The first failing statement rolls back every line run before it and ends the run.
            transaction.Rollback();
            // The provider's message without the statement it appends: the statement follows.
            const QString message = e.Message().section(QStringLiteral("\r\n"), 0, 0);
            return fail(QStringLiteral("对不起! 数据库升级失败.详细如下:\r\n%1\r\n附当时语句是:%2")
                            .arg(message, sql));
        }
    }
    transaction.Commit();
    if (OnProgress)
        OnProgress(int(lines.size()), int(lines.size()));
    return true;
}
