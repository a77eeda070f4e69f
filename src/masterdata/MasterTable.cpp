/*
 * Carries out the writes of a master table inside transactions. Saving binds a record's
 * parameters, allocates a key for new rows and tells a failed write apart by whether the row still
 * exists. Deleting first looks for referring rows through the schema, then removes the row,
 * optionally only at the version it was read at. Database refusals are turned into the program's
 * messages, naming the deleted linked records or the referring bills where it can.
 */
#include "masterdata/MasterTable.h"

#include "data/Field.h"
#include "data/Links.h"
#include "data/Numbering.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "data/Transaction.h"


TMasterTable::TMasterTable(const TTableDecl &decl, QStringList referringColumns,
                           QStringList ownedTables, QStringList extraReferences)
    : Decl(decl), Table(decl.Table()), Key(decl.Key()),
      ReferringColumns(std::move(referringColumns)), OwnedTables(std::move(ownedTables)),
      ExtraReferences(std::move(extraReferences))
{
}

TResult TMasterTable::SaveParams(TDBParameters params, int &id) const
{
    TDatabase &db = Database();
    // Zero or a negative id means a new row. The caller's id is overwritten only after the commit
    // succeeds; for example, 0 becomes the allocated key.
    const bool insert = id <= 0;
    int key = id;
    try {
        TTransaction trans(db);
        if (insert)
            key = NewId(Table, Key, db);
        // One affected row is success. On update, zero means either the row is gone or its stored
        // version no longer matches, and Exists tells the two apart.
        if (!Write(params, key, insert)) {
            if (insert)
                return TResult::Fail(QStringLiteral("保存失败, 没有返回成功值."));
            if (!Exists(key))
                return TResult::Fail(QStringLiteral("该资料已被其他用户删除."));
            return TResult::Stale(QStringLiteral("该资料已被其他用户修改, 请刷新后再保存."));
        }
        trans.Commit();
    } catch (const EDatabaseError &e) {
        // Read after the rollback: what stands is what the other workstation committed.
        QStringList missing;
        // A reference failure means a linked record vanished. Each missing link is named by its
        // caption, one per line, falling back to the database text when none is found.
        if (e.Failure() == TDbFailure::Reference)
            for (const TMissingLink &m : MissingLinks(db, Table, params))
                missing << QStringLiteral("%1已被其他用户删除, 请重新选择.").arg(m.Caption());
        return TResult::Fail(missing.isEmpty() ? DatabaseErrorText(e)
                                               : missing.join(QStringLiteral("\r\n")));
    }
    id = key;
    return TResult::Done();
}

bool TMasterTable::Write(TDBParameters params, int key, bool insert) const
{
    // The key parameter takes the new key on insert and the given key on update, so both
    // statements bind the same parameter list.
    for (TDBParameter &p : params)
        if (p.Name == Key)
            p.Value = key;
    return Database().ExecSQL(insert ? Decl.InsertSql() : Decl.UpdateSql(), params) == 1;
}

bool TMasterTable::Exists(int id) const
{
    TRecordSet set(Database());
    set.OpenSQL(QStringLiteral("select count(*) from %1 where %2=:Id").arg(Table, Key),
                {DBParam(QStringLiteral("Id"), id)});
    return set.DataSet()->Field(0)->AsInteger() > 0;
}

QList<TMasterTable::TReference> TMasterTable::ReferenceList() const
{
    QList<TReference> refs;
    for (const TSchema::TTable &t : TSchema::Standard().Tables) {
        // The table itself and its owned tables are skipped: rows there go with the record and do
        // not block a delete.
        if (t.Name.compare(Table, Qt::CaseInsensitive) == 0
            || OwnedTables.contains(t.Name, Qt::CaseInsensitive))
            continue;
        for (const TSchema::TColumn &c : t.Columns) {
            // Text columns of the same name (supplier.BankId, an account number) are no links.
            if (c.Type == TSchema::TColumnType::Integer
                && ReferringColumns.contains(c.Name, Qt::CaseInsensitive))
                refs.append({t.Name, c.Name});
        }
    }
    for (const QString &extra : ExtraReferences)
        refs.append({extra.section(u'.', 0, 0), extra.section(u'.', 1)});
    return refs;
}

QString TMasterTable::References(int id) const
{
    const QList<TReference> refs = ReferenceList();
    if (refs.isEmpty())
        return QString();
    // One statement answers for every referring table: the numbers of those that refer.
    QStringList parts;
    for (int i = 0; i < refs.size(); ++i)
        parts << QStringLiteral("select %1 as R where exists(select 1 from %2 where %3=:Id)")
                     .arg(i).arg(refs[i].Table, refs[i].Column);
    TRecordSet set(Database());
    set.OpenSQL(parts.join(QStringLiteral(" union all ")), {DBParam(QStringLiteral("Id"), id)});
    QStringList lines;
    TDataSet *data = set.DataSet();
    for (data->First(); !data->Eof(); data->Next()) {
        // Each returned row is the index of a referring entry; entries whose tables share a
        // caption collapse to one line.
        const TReference &r = refs[data->Field(0)->AsInteger()];
        // The operator knows bills and lists by their captions, not by their tables.
        const QString line = TableCaption(r.Table);
        if (!lines.contains(line))
            lines << line;
    }
    if (lines.isEmpty())
        return QString();
    return QStringLiteral("以下单据或资料引用了该记录:\r\n") + lines.join(QStringLiteral("\r\n"));
}

TResult TMasterTable::Delete(int id, const QStringList &cleanUps,
                             std::optional<int> version) const
{
    TDatabase &db = Database();
    try {
        TTransaction trans(db);
        const QString refused = References(id);
        if (!refused.isEmpty())
            return TResult::Fail(DeleteRefusedText(refused));
        const TDBParameters key{DBParam(QStringLiteral("Id"), id)};
        for (const QString &sql : cleanUps)
            db.ExecSQL(sql, key);
        QString sql = QStringLiteral("delete from %1 where %2=:Id").arg(Table, Key);
        TDBParameters params = key;
        // The version is compared only when the caller gave one and the declaration keeps one; a
        // null stored version compares as 0.
        const bool checked = version && Decl.Versioned();
        if (checked) {
            sql += QStringLiteral(" and coalesce(%1,0)=:RowVer").arg(Decl.VersionColumn());
            params << DBParam(QStringLiteral("RowVer"), *version);
        }
        if (db.ExecSQL(sql, params) != 1) {
            // The clean-ups roll back with the transaction.
            if (!checked || !Exists(id))
                return TResult::Fail(QStringLiteral("记录不存在或已被删除."));
            return TResult::Stale(QStringLiteral("该资料已被其他用户修改, 请刷新后再删除."));
        }
        trans.Commit();
    } catch (const EDatabaseError &e) {
        if (e.Failure() != TDbFailure::Reference)
            return TResult::Fail(DatabaseErrorText(e));
        // A bill saved at the same moment names the record: the database kept it.
        const QString refused = References(id);
        return TResult::Fail(DeleteRefusedText(refused.isEmpty() ? DatabaseErrorText(e)
                                                                 : refused));
    }
    return TResult::Done();
}

std::optional<double> OptFloat(const TField *field)
{
    // A missing field and a null value both give nullopt.
    if (!field || field->IsNull())
        return std::nullopt;
    return field->AsFloat();
}

std::optional<int> OptInt(const TField *field)
{
    if (!field || field->IsNull())
        return std::nullopt;
    return field->AsInteger();
}
