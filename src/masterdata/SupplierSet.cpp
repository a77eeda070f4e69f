/*
 * Maps supplier records onto the supplier table. The constructor binds one field per declared
 * column, the declaration and table are each built once, and Save, Delete and GetById pass the
 * record to the shared master-table logic. Deleting also removes the supplier's documents and
 * price rows in the same transaction.
 */
#include "masterdata/SupplierSet.h"

TSupplierSet::TSupplierSet() : TMasterSetOf(Table(), Decl())
{
    LookIdFld = Field(&RSupplier::LookId);
    NameFld = Field(&RSupplier::Name);
    LinkmanFld = Field(&RSupplier::Linkman);
    MobileFld = Field(&RSupplier::Mobile);
    TelFld = Field(&RSupplier::Tel);
    FaxFld = Field(&RSupplier::Fax);
    AddrFld = Field(&RSupplier::Addr);
    ZipFld = Field(&RSupplier::Zip);
    UrlFld = Field(&RSupplier::Url);
    EmailFld = Field(&RSupplier::Email);
    LawmanFld = Field(&RSupplier::Lawman);
    TaxIdFld = Field(&RSupplier::TaxId);
    BankFld = Field(&RSupplier::Bank);
    AccNameFld = Field(&RSupplier::AccName);
    BankIdFld = Field(&RSupplier::BankId);
    SuppliesFld = Field(&RSupplier::Supplies);
    CreditsFld = Field(&RSupplier::Credits);
    NoteFld = Field(&RSupplier::Note);
}

const TRecordDecl<RSupplier> &TSupplierSet::Decl()
{
    // All columns but the memo note are text with the given sizes, and the key is shown under the
    // caption ID.
    static const TRecordDecl<RSupplier> decl(QStringLiteral("supplier"), QStringLiteral("Id"),
                                             &RSupplier::Id, [](auto &d) {
        d.Text("LookId", &RSupplier::LookId, {20, "助查码"})
            .Text("Name", &RSupplier::Name, {50, "供应商名称"})
            .Text("Linkman", &RSupplier::Linkman, {30, "联系人"})
            .Text("Mobile", &RSupplier::Mobile, {50, "手机"})
            .Text("Tel", &RSupplier::Tel, {50, "联系电话"})
            .Text("Fax", &RSupplier::Fax, {50, "传真号码"})
            .Text("Addr", &RSupplier::Addr, {50, "联系地址"})
            .Text("Zip", &RSupplier::Zip, {6, "邮编"})
            .Text("Url", &RSupplier::Url, {50, "网址"})
            .Text("Email", &RSupplier::Email, {50, "电子信箱"})
            .Text("Lawman", &RSupplier::Lawman, {20, "法人代表"})
            .Text("TaxId", &RSupplier::TaxId, {30, "税号"})
            .Text("Bank", &RSupplier::Bank, {50, "开户银行"})
            .Text("AccName", &RSupplier::AccName, {30, "开户名称"})
            .Text("BankId", &RSupplier::BankId, {30, "银行帐号"})
            .Text("Supplies", &RSupplier::Supplies, {50, "供应内容"})
            .Text("Credits", &RSupplier::Credits, {30, "信誉评价"})
            .Memo("Note", &RSupplier::Note, {-1, "备注", false});
    }, {-1, "ID", true});
    return decl;
}

const TMasterTable &TSupplierSet::Table()
{
    // Integer SupplierId columns elsewhere block a delete, except in supplierdocs and suppwares,
    // whose rows the delete removes instead.
    static const TMasterTable table(Decl(), {QStringLiteral("SupplierId")},
                                    {QStringLiteral("supplierdocs"), QStringLiteral("suppwares")});
    return table;
}

// Only the name is required. A name of spaces counts as blank, and a null message pointer just
// skips the text.
bool TSupplierSet::Check(const RSupplier &data, QString *message)
{
    if (!data.Name.trimmed().isEmpty())
        return true;
    if (message)
        *message = QStringLiteral("供应商名称必须填写");
    return false;
}

TResult TSupplierSet::Save(RSupplier &data)
{
    return Table().Save(Decl(), data, data.Id);
}

TResult TSupplierSet::Delete(int id, std::optional<int> version)
{
    // The clean-ups run after the reference check and before the supplier row goes, so a failed or
    // outdated delete rolls them back as well.
    return Table().Delete(id,
                          {QStringLiteral("delete from supplierdocs where SupplierId=:Id"),
                           QStringLiteral("delete from suppwares where SupplierId=:Id")},
                          version);
}

bool TSupplierSet::GetById(int id, RSupplier &data)
{
    // Reads through a fresh TSupplierSet, so the set the caller holds is left as it is.
    return ReadById<TSupplierSet>(id, data);
}
