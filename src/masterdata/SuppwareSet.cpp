/*
 * Loads, filters, saves and deletes supplier price rows from suppwares, each joined with its
 * supplier's contact columns and the twelve goods attributes under their WareS aliases.
 * TSuppwareWhere holds the filter fields, and Load flushes their edits, turns them into a where
 * clause and appends it to SelectSql. Decl describes the stored and joined columns and Table is
 * built from it; the static Save and Delete go through that table. SaveItem and DeleteCurrentItem
 * change the loaded data set only after the database write has succeeded.
 */
#include "masterdata/SuppwareSet.h"

#include "data/Dialect.h"
#include "masterdata/MasterSet.h"
#include "masterdata/WareCaptions.h"

TSuppwareWhere::TSuppwareWhere()
{
    SupplierIdFld = AddLink(QStringLiteral("SupplierId"));
    SuppNameFld = AddText(QStringLiteral("SuppName"));
    SuppCreditsFld = AddText(QStringLiteral("SuppCredits"), 30);
    WareIdFld = AddLink(QStringLiteral("WareId"));
    // Only the first five attributes (WareS01 … WareS05) get filter fields, added in TextNames
    // order so that WareSFld[i] belongs to TextNames()[i].
    for (int i = 0; i < 5; ++i)
        WareSFld[size_t(i)] = AddText(WareCaptions::TextNames()[i]);
    CreateCriteriaRow();
}

QString TSuppwareWhere::Conditions(const TDatabase &database) const
{
    TWhereBuilder b(database);
    // Unlike the name, the credit rating is compared for equality, and its value is quoted by the
    // database dialect into the text; the condition is added only when that field holds text.
    b.Link(QStringLiteral("s.Id"), SupplierIdFld)
        .Contains(QStringLiteral("s.Name"), SuppNameFld)
        .AddIf(TWhereBuilder::IsTextSet(SuppCreditsFld),
               QStringLiteral("s.Credits=")
                   + database.Dialect().QuoteText(SuppCreditsFld->AsString()))
        .Link(QStringLiteral("w.Id"), WareIdFld);
    // ColumnOf maps each alias to its ware column, so WareS04 filters on w.PartNo; the alias w is
    // the ware join in SelectSql.
    for (int i = 0; i < 5; ++i)
        b.Contains(QStringLiteral("w.") + WareCaptions::ColumnOf(WareCaptions::TextNames()[i]),
                   WareSFld[size_t(i)]);
    return b.AsWhere();
}

TSuppwareSet::TSuppwareSet() : TMasterSetOf(Table(), Decl()), m_where(new TSuppwareWhere)
{
    // Parenting the filter object to the set lets Qt delete it together with the set.
    m_where->setParent(this);
    SupplierIdFld = Field(&RSuppware::SupplierId);
    WareIdFld = Field(&RSuppware::WareId);
    PriceFld = Field(&RSuppware::Price);
    TaxPriceFld = Field(&RSuppware::TaxPrice);
    NotesFld = Field(&RSuppware::Notes);
    SuppNameFld = Field(&RSuppware::SuppName);
    SuppLinkmanFld = Field(&RSuppware::SuppLinkman);
    SuppMobileFld = Field(&RSuppware::SuppMobile);
    SuppTelFld = Field(&RSuppware::SuppTel);
    SuppFaxFld = Field(&RSuppware::SuppFax);
    SuppAddrFld = Field(&RSuppware::SuppAddr);
    SuppCreditsFld = Field(&RSuppware::SuppCredits);
    const QStringList names = WareCaptions::TextNames();
    // Each of the twelve attribute fields takes the configured caption of its alias; for example,
    // the field for WareS02 is labelled with Caption("WareS02").
    for (int i = 0; i < 12; ++i) {
        WareSFld[size_t(i)] = Field(Element(&RSuppware::WareS, i));
        WareSFld[size_t(i)]->DisplayLabel = WareCaptions::Caption(names[i]);
    }
}

const TRecordDecl<RSuppware> &TSuppwareSet::Decl()
{
    static const TRecordDecl<RSuppware> decl(QStringLiteral("suppwares"), QStringLiteral("Id"),
                                             &RSuppware::Id, [](auto &d) {
        // The supplier columns marked Joined mirror the values that SelectSql reads through its
        // supplier join rather than columns of suppwares.
        d.Link("SupplierId", &RSuppware::SupplierId, {-1, nullptr, false})
            .Text("SuppName", &RSuppware::SuppName, {50, "供应商"}).Joined()
            .Text("SuppLinkman", &RSuppware::SuppLinkman, {30, "联系人"}).Joined()
            .Text("SuppMobile", &RSuppware::SuppMobile, {50, "手机号码"}).Joined()
            .Text("SuppTel", &RSuppware::SuppTel, {50, "联系电话"}).Joined()
            .Text("SuppFax", &RSuppware::SuppFax, {50, "传真号码"}).Joined()
            .Text("SuppAddr", &RSuppware::SuppAddr, {50, "联系地址"}).Joined()
            .Text("SuppCredits", &RSuppware::SuppCredits, {30, "信用评价"}).Joined()
            .Link("WareId", &RSuppware::WareId, {-1, nullptr, false});
        const QStringList names = WareCaptions::TextNames();
        // The twelve attribute entries are added in TextNames order, so element i of WareS holds
        // the alias WareS(i+1), at width 50.
        for (int i = 0; i < 12; ++i)
            d.Add(names[i], TNullRule::Text, TWriteMode::Joined, Element(&RSuppware::WareS, i),
                  {50});
        d.Number("Price", &RSuppware::Price, {-1, "单价"})
            .Number("TaxPrice", &RSuppware::TaxPrice, {-1, "含税价"})
            .Text("Notes", &RSuppware::Notes, {250, "备注"});
    });
    return decl;
}

const TMasterTable &TSuppwareSet::Table()
{
    static const TMasterTable table(Decl());
    return table;
}

QString TSuppwareSet::SelectSql()
{
    // %1 becomes SelectList over alias w ("w.Code as WareS01, …, w.Unit as WareS12"). The left
    // joins keep price rows whose supplier or goods row is missing, with those columns null.
    return QStringLiteral("select m.Id, m.SupplierId, s.Name as SuppName, "
                          "s.Linkman as SuppLinkman, "
                          "s.Mobile as SuppMobile, s.Tel as SuppTel, s.Fax as SuppFax, "
                          "s.Addr as SuppAddr, s.Credits as SuppCredits, m.WareId, %1, "
                          "m.Price, m.TaxPrice, m.Notes, m.RowVer from ((suppwares m "
                          "left join supplier s on m.SupplierId=s.Id) "
                          "left join ware w on m.WareId=w.Id)")
        .arg(WareCaptions::SelectList());
}

int TSuppwareSet::Load()
{
    // Edits still open in the criteria must be flushed first, or Conditions would not see the
    // values being typed.
    m_where->FlushEdits();
    return OpenSQL(SelectSql() + m_where->Conditions(Database()));
}

int TSuppwareSet::LoadAll()
{
    // Every criterion is cleared, then the same Load path runs.
    m_where->Clear();
    return Load();
}

bool TSuppwareSet::LoadById(int id)
{
    // Succeeds only when exactly one row comes back.
    return OpenSQL(SelectSql() + QStringLiteral(" where m.Id=:Id"),
                   {DBParam(QStringLiteral("Id"), id)}) == 1;
}

bool TSuppwareSet::GetById(int id, RSuppware &data)
{
    return ReadById<TSuppwareSet>(id, data);
}

TResult TSuppwareSet::Save(RSuppware &data)
{
    return Table().Save(Decl(), data, data.Id);
}

TResult TSuppwareSet::Delete(int id, std::optional<int> version)
{
    return Table().Delete(id, {}, version);
}

TResult TSuppwareSet::SaveItem(RSuppware &data)
{
    // The loaded set is updated only on success, so a failed save leaves the rows on show as they
    // were.
    const TResult saved = Save(data);
    if (saved)
        SetAsData(data);
    return saved;
}

TResult TSuppwareSet::DeleteCurrentItem()
{
    TDataSet *d = DataSet();
    // An inactive or empty set has no current row, so the call fails with an empty message.
    if (!d->Active() || d->IsEmpty())
        return TResult::Fail(QString());
    const RSuppware current = AsData();
    const TResult deleted = Delete(current.Id, current.RowVer);
    // The row leaves the data set only after the database delete has succeeded.
    if (deleted)
        d->Delete();
    return deleted;
}
