/*
 * Four name-and-note tables share one record type and one base. Each set declares its own table
 * name, column sizes and referring columns, while field binding and the blank-name check live in
 * TItemSet.
 */
#include "masterdata/ItemSet.h"

TItemSet::TItemSet(const TMasterTable &table, const TRecordDecl<RItem> &decl)
    : TMasterSetOf(table, decl)
{
    NameFld = Field(&RItem::Name);
    NoteFld = Field(&RItem::Note);
}

void TItemSet::DeclareColumns(TRecordDecl<RItem> &decl, int nameSize, int noteSize,
                              const char *nameCaption)
{
    decl.Text("Name", &RItem::Name, {nameSize, nameCaption})
        .Text("Note", &RItem::Note, {noteSize, "备注"});
}

bool TItemSet::Check(const RItem &data, QString *message)
{
    if (!data.Name.trimmed().isEmpty())
        return true;
    if (message)
        *message = QStringLiteral("\r\n名称不能为空");
    return false;
}

namespace {
// The key display that all four declarations pass in.
const TShow ShownKey{-1, "ID", true};
}

const TRecordDecl<RItem> &TBankSet::Decl()
{
    // Bank accounts get a 30-character name under their own caption and a 50-character note; the
    // other tables use the default name caption.
    static const TRecordDecl<RItem> decl(QStringLiteral("fn_bank"), QStringLiteral("Id"),
        &RItem::Id, [](auto &d) { DeclareColumns(d, 30, 50, "帐户名称"); }, ShownKey);
    return decl;
}

const TMasterTable &TBankSet::Table()
{
    // Only integer BankId columns count as references, so a supplier's text bank-account column of
    // that name does not block a delete.
    static const TMasterTable table(Decl(), {QStringLiteral("BankId")});
    return table;
}

const TRecordDecl<RItem> &TbuPlanTypeSet::Decl()
{
    static const TRecordDecl<RItem> decl(QStringLiteral("buplantype"), QStringLiteral("Id"),
        &RItem::Id, [](auto &d) { DeclareColumns(d, 50, 100); }, ShownKey);
    return decl;
}

const TMasterTable &TbuPlanTypeSet::Table()
{
    // No column name is searched across the schema; only buplanfrm.TypeId is checked, split at the
    // dot into table and column.
    static const TMasterTable table(Decl(), {}, {}, {QStringLiteral("buplanfrm.TypeId")});
    return table;
}

const TRecordDecl<RItem> &TbuOrderTypeSet::Decl()
{
    static const TRecordDecl<RItem> decl(QStringLiteral("buordertype"), QStringLiteral("Id"),
        &RItem::Id, [](auto &d) { DeclareColumns(d, 50, 100); }, ShownKey);
    return decl;
}

const TMasterTable &TbuOrderTypeSet::Table()
{
    static const TMasterTable table(Decl(), {}, {}, {QStringLiteral("buorderfrm.TypeId")});
    return table;
}

const TRecordDecl<RItem> &TShldoutItemSet::Decl()
{
    static const TRecordDecl<RItem> decl(QStringLiteral("shouldout_item"), QStringLiteral("Id"),
        &RItem::Id, [](auto &d) { DeclareColumns(d, 30, 50); }, ShownKey);
    return decl;
}

const TMasterTable &TShldoutItemSet::Table()
{
    static const TMasterTable table(Decl(), {}, {}, {QStringLiteral("shouldout.ItemId")});
    return table;
}
