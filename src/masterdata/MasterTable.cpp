#include "masterdata/MasterTable.h"

#include "data/Field.h"
#include "data/Numbering.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "data/Transaction.h"

#include <QHash>

TMasterTable::TMasterTable(const TTableDecl &decl, QStringList referringColumns,
                           QStringList ownedTables, QStringList extraReferences)
    : Decl(decl), Table(decl.Table()), Key(decl.Key()),
      ReferringColumns(std::move(referringColumns)), OwnedTables(std::move(ownedTables)),
      ExtraReferences(std::move(extraReferences))
{
}

bool TMasterTable::SaveParams(TDBParameters params, int &id) const
{
    TDatabase &db = Database();
    TTransaction trans(db);
    const bool insert = id <= 0;
    const int key = insert ? NewId(Table, Key, db) : id;
    if (!Write(std::move(params), key, insert))
        return false;
    trans.Commit();
    id = key;
    return true;
}

bool TMasterTable::Write(TDBParameters params, int key, bool insert) const
{
    for (TDBParameter &p : params)
        if (p.Name == Key)
            p.Value = key;
    return Database().ExecSQL(insert ? Decl.InsertSql() : Decl.UpdateSql(), params) == 1;
}

QList<TMasterTable::TReference> TMasterTable::ReferenceList() const
{
    QList<TReference> refs;
    for (const TSchema::TTable &t : TSchema::Standard().Tables) {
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

bool TMasterTable::Delete(int id, const QStringList &cleanUps, QString *error) const
{
    TDatabase &db = Database();
    TTransaction trans(db);
    const QString refused = References(id);
    if (!refused.isEmpty()) {
        if (error)
            *error = DeleteRefusedText(refused);
        return false;
    }
    const TDBParameters key{DBParam(QStringLiteral("Id"), id)};
    for (const QString &sql : cleanUps)
        db.ExecSQL(sql, key);
    if (db.ExecSQL(QStringLiteral("delete from %1 where %2=:Id").arg(Table, Key), key) != 1) {
        if (error)
            *error = QStringLiteral("记录不存在或已被删除.");
        return false;
    }
    trans.Commit();
    return true;
}

std::optional<double> OptFloat(const TField *field)
{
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

QString TableCaption(const QString &table)
{
    static const QHash<QString, QString> captions{
        {QStringLiteral("link"), QStringLiteral("工具")},
        {QStringLiteral("keyvalue"), QStringLiteral("系统设置")},
        {QStringLiteral("operator"), QStringLiteral("操作员")},
        {QStringLiteral("options"), QStringLiteral("选项")},
        {QStringLiteral("company"), QStringLiteral("公司信息")},
        {QStringLiteral("ware"), QStringLiteral("货品")},
        {QStringLiteral("wareclass"), QStringLiteral("货品类别")},
        {QStringLiteral("costing"), QStringLiteral("成本计算方法")},
        {QStringLiteral("supplier"), QStringLiteral("供应商")},
        {QStringLiteral("supplierdocs"), QStringLiteral("供应商文档")},
        {QStringLiteral("departments"), QStringLiteral("部门")},
        {QStringLiteral("employee"), QStringLiteral("职员")},
        {QStringLiteral("fn_bank"), QStringLiteral("账户")},
        {QStringLiteral("unit"), QStringLiteral("计量单位")},
        {QStringLiteral("warehouse"), QStringLiteral("仓库")},
        {QStringLiteral("buytype"), QStringLiteral("收货类型")},
        {QStringLiteral("buordertype"), QStringLiteral("订单类别")},
        {QStringLiteral("buordercom"), QStringLiteral("订单明细关闭记录")},
        {QStringLiteral("buplantype"), QStringLiteral("计划类别")},
        {QStringLiteral("buplancom"), QStringLiteral("计划明细关闭记录")},
        {QStringLiteral("buappcom"), QStringLiteral("申请明细关闭记录")},
        {QStringLiteral("buqualifrmdl"), QStringLiteral("质检单明细")},
        {QStringLiteral("buinvfrmdl"), QStringLiteral("采购发票明细")},
        {QStringLiteral("paymentdl"), QStringLiteral("付款单明细")},
        {QStringLiteral("shouldout_item"), QStringLiteral("应付项目")},
        {QStringLiteral("report"), QStringLiteral("打印样式")},
        {QStringLiteral("syscols"), QStringLiteral("表格样式")},
        {QStringLiteral("upgrade"), QStringLiteral("升级脚本")},
        {QStringLiteral("backup"), QStringLiteral("备份设置")},
        {QStringLiteral("client"), QStringLiteral("客户")},
        {QStringLiteral("districts"), QStringLiteral("地区")},
        {QStringLiteral("putintype"), QStringLiteral("入库类型")},
        {QStringLiteral("putinsign"), QStringLiteral("入库类型")},
        {QStringLiteral("takeoutype"), QStringLiteral("出库类型")},
        {QStringLiteral("takeoutsign"), QStringLiteral("出库类型")},
        {QStringLiteral("receiptdl"), QStringLiteral("收款单明细")},
        {QStringLiteral("move"), QStringLiteral("调拨单")},
        {QStringLiteral("buy"), QStringLiteral("采购收货单")},
        {QStringLiteral("buydl"), QStringLiteral("采购收货单明细")},
        {QStringLiteral("buorderfrm"), QStringLiteral("采购订单")},
        {QStringLiteral("buorderfrmdl"), QStringLiteral("采购订单明细")},
        {QStringLiteral("buplanfrm"), QStringLiteral("采购计划")},
        {QStringLiteral("buplanfrmdl"), QStringLiteral("采购计划明细")},
        {QStringLiteral("buappfrm"), QStringLiteral("采购申请单")},
        {QStringLiteral("buappfrmdl"), QStringLiteral("采购申请单明细")},
        {QStringLiteral("buinquiryfrm"), QStringLiteral("采购询价单")},
        {QStringLiteral("buinquiryfrmdl"), QStringLiteral("采购询价单明细")},
        {QStringLiteral("buqualifrm"), QStringLiteral("质检单")},
        {QStringLiteral("buinvfrm"), QStringLiteral("采购发票")},
        {QStringLiteral("payment"), QStringLiteral("付款单")},
        {QStringLiteral("shouldout"), QStringLiteral("其他应付款")},
        {QStringLiteral("suppwares"), QStringLiteral("供应商报价")},
        {QStringLiteral("slplanfrm"), QStringLiteral("销售计划")},
        {QStringLiteral("slplanfrmdl"), QStringLiteral("销售计划明细")},
        {QStringLiteral("slquotfrm"), QStringLiteral("报价单")},
        {QStringLiteral("slquotfrmdl"), QStringLiteral("报价单明细")},
        {QStringLiteral("slorderfrm"), QStringLiteral("销售订单")},
        {QStringLiteral("slorderfrmdl"), QStringLiteral("销售订单明细")},
        {QStringLiteral("sale"), QStringLiteral("销售单")},
        {QStringLiteral("saledl"), QStringLiteral("销售单明细")},
        {QStringLiteral("receipt"), QStringLiteral("收款单")},
        {QStringLiteral("shouldin"), QStringLiteral("其他应收款")},
        {QStringLiteral("outlay"), QStringLiteral("费用单")},
        {QStringLiteral("putin"), QStringLiteral("入库单")},
        {QStringLiteral("putindl"), QStringLiteral("入库单明细")},
        {QStringLiteral("takeout"), QStringLiteral("出库单")},
        {QStringLiteral("takeoutdl"), QStringLiteral("出库单明细")},
        {QStringLiteral("movedl"), QStringLiteral("调拨单明细")},
        {QStringLiteral("regulate"), QStringLiteral("盘点调整单")},
        {QStringLiteral("regulatedl"), QStringLiteral("盘点调整单明细")},
        {QStringLiteral("carry"), QStringLiteral("结转单")},
        {QStringLiteral("carrydl"), QStringLiteral("结转单明细")},
    };
    return captions.value(table.toLower(), table);
}
