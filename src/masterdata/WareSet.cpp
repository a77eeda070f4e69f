/*
 * Loads, filters and edits goods rows from ware, joined with the category code and name and the
 * costing method's name. TWareWhere supplies server-side conditions for Load. The SetClassId,
 * SetLookId, SetWareName, SetPartNo and SetWareCode setters each store one part in m_filterParts,
 * then ApplyFilterParts rebuilds a client-side row filter from all parts together. Category moves
 * raise each goods row's RowVer, so editors holding an older version cannot save over them. The
 * price statistics query the sale lines of the current row's goods.
 */
#include "masterdata/WareSet.h"

#include "masterdata/WareCaptions.h"
#include "masterdata/WareCataSet.h"

TWareSet::TWareSet() : TMasterSetOf(Table(), Decl()), m_where(new TWareWhere)
{
    // Parenting the filter object to the set lets Qt delete it with the set.
    m_where->setParent(this);
    ClassIdFld = Field(&RWare::ClassId);
    CataCodeFld = Field(&RWare::CataCode);
    CataNameFld = Field(&RWare::CataName);
    CataPathFld = Field(&RWare::CataPath);
    CodeFld = Field(&RWare::Code);
    NameFld = Field(&RWare::Name);
    LookIdFld = Field(&RWare::LookId);
    PartNoFld = Field(&RWare::PartNo);
    BrandFld = Field(&RWare::Brand);
    PackageFld = Field(&RWare::Package);
    BarcodeFld = Field(&RWare::Barcode);
    S08Fld = Field(&RWare::S08);
    S09Fld = Field(&RWare::S09);
    S10Fld = Field(&RWare::S10);
    S11Fld = Field(&RWare::S11);
    UnitFld = Field(&RWare::Unit);
    for (int i = 0; i < 5; ++i)
        FFld[size_t(i)] = Field(Element(&RWare::F, i));
    NoteFld = Field(&RWare::Note);
    InPriceFld = Field(&RWare::InPrice);
    OutPriceFld = Field(&RWare::OutPrice);
    MinQtyFld = Field(&RWare::MinQty);
    MaxQtyFld = Field(&RWare::MaxQty);
    LocationFld = Field(&RWare::Location);
    CostPriceFld = Field(&RWare::CostPrice);
    InnerPriceFld = Field(&RWare::InnerPrice);
    SalePrice1Fld = Field(&RWare::SalePrice1);
    SalePrice2Fld = Field(&RWare::SalePrice2);
    SalePrice3Fld = Field(&RWare::SalePrice3);
    ProfitRateFld = Field(&RWare::ProfitRate);
    CostIdFld = Field(&RWare::CostId);
    CostNameFld = Field(&RWare::CostName);
    // The goods attributes are captioned as the company named them.
    const QStringList names = WareCaptions::TextNames();
    // The order must match TextNames and the Columns table of WareCaptions: Code is WareS01, Name
    // WareS02, and so on to Unit as WareS12.
    TField *const texts[] = {CodeFld, NameFld, LookIdFld, PartNoFld, BrandFld, PackageFld,
                             BarcodeFld, S08Fld, S09Fld, S10Fld, S11Fld, UnitFld};
    for (int i = 0; i < 12; ++i)
        texts[i]->DisplayLabel = WareCaptions::Caption(names[i]);
    for (int i = 0; i < 5; ++i)
        FFld[size_t(i)]->DisplayLabel = WareCaptions::Caption(WareCaptions::NumberNames()[i]);
}

const TRecordDecl<RWare> &TWareSet::Decl()
{
    static const TRecordDecl<RWare> decl(QStringLiteral("ware"), QStringLiteral("Id"),
                                         &RWare::Id, [](auto &d) {
        d.Link("ClassId", &RWare::ClassId, {-1, nullptr, false})
            .Text("CataCode", &RWare::CataCode, {50, "类别编码", false}).Joined()
            .Text("CataName", &RWare::CataName, {50, "类别"}).Joined()
            .Text("CataPath", &RWare::CataPath, {50, "分类", false}).Joined()
            .Text("Code", &RWare::Code, {30})
            .Text("Name", &RWare::Name, {30})
            .Text("LookId", &RWare::LookId, {30})
            .Text("PartNo", &RWare::PartNo, {200})
            .Text("Brand", &RWare::Brand, {30})
            .Text("Package", &RWare::Package, {30})
            .Text("Barcode", &RWare::Barcode, {30})
            .Text("S08", &RWare::S08, {50})
            .Text("S09", &RWare::S09, {50})
            .Text("S10", &RWare::S10, {50})
            .Text("S11", &RWare::S11, {50})
            .Text("Unit", &RWare::Unit, {30});
        for (int i = 0; i < 5; ++i)
            d.Add(QStringLiteral("F%1").arg(i + 1, 2, 10, QLatin1Char('0')), TNullRule::Nullable,
                  TWriteMode::Always, Element(&RWare::F, i), {});
        d.Text("Note", &RWare::Note, {50, "备注"})
            .Number("InPrice", &RWare::InPrice, {-1, "入库价"})
            .Number("OutPrice", &RWare::OutPrice, {-1, "出库价"})
            .Number("MinQty", &RWare::MinQty, {-1, "库存下限"})
            .Number("MaxQty", &RWare::MaxQty, {-1, "库存上限"})
            .Text("Location", &RWare::Location, {50, "货位"})
            .Number("CostPrice", &RWare::CostPrice, {-1, "入库成本价"})
            .Number("InnerPrice", &RWare::InnerPrice, {-1, "对内结算价"})
            .Number("SalePrice1", &RWare::SalePrice1, {-1, "销售建议价1"})
            .Number("SalePrice2", &RWare::SalePrice2, {-1, "销售建议价2"})
            .Number("SalePrice3", &RWare::SalePrice3, {-1, "销售建议价3"})
            .Number("ProfitRate", &RWare::ProfitRate, {-1, "销售提成率"})
            // A costing method never chosen reads as 0.
            .Plain("CostId", &RWare::CostId, {-1, nullptr, false})
            .Text("CostName", &RWare::CostName, {50, "成本核算法"}).Joined();
    }, {-1, "ID", true});
    return decl;
}

const TMasterTable &TWareSet::Table()
{
    static const TMasterTable table(Decl(), {QStringLiteral("WareId")});
    return table;
}

QString TWareSet::SelectSql(const QString &conditions)
{
    // The conditions go between the joins and the order by, so they must be empty or begin with "
    // where". CataPath is loaded as the plain category name.
    return QStringLiteral("select w.*, c.Code as CataCode, c.Name as CataName, "
                          "c.Name as CataPath, t.Name as CostName from ((ware w "
                          "left join wareclass c on c.Id=w.ClassId) "
                          "left join costing t on t.Id=w.CostId)%1 "
                          "order by w.ClassId,w.Name,PartNo,Brand,Package,Unit")
        .arg(conditions);
}

int TWareSet::Load()
{
    // Edits still open in the criteria are flushed so that Conditions reads their current values.
    m_where->FlushEdits();
    return OpenSQL(SelectSql(m_where->Conditions(Database())));
}

int TWareSet::LoadAll()
{
    // Every criterion is cleared, then the same Load path runs.
    m_where->Clear();
    return Load();
}

bool TWareSet::LoadById(int id)
{
    // Succeeds only when exactly one row comes back.
    return OpenSQL(SelectSql(QStringLiteral(" where w.Id=:Id")),
                   {DBParam(QStringLiteral("Id"), id)}) == 1;
}

bool TWareSet::Check(const RWare &data, QString *message)
{
    QString missing;
    // Code is checked before Name and only the first blank one is reported. With both blank, the
    // message is WareS01's caption followed by 必须填写.
    if (data.Code.trimmed().isEmpty())
        missing = WareCaptions::Caption(QStringLiteral("WareS01"));
    else if (data.Name.trimmed().isEmpty())
        missing = WareCaptions::Caption(QStringLiteral("WareS02"));
    if (missing.isEmpty())
        return true;
    if (message)
        *message = missing + QStringLiteral("必须填写");
    return false;
}

TResult TWareSet::Save(RWare &data)
{
    const TResult saved = Table().Save(Decl(), data, data.Id);
    // After a successful save, a ClassId of 0 or below is cleared in data, so the record in memory
    // shows no category.
    if (saved && data.ClassId && *data.ClassId <= 0)
        data.ClassId.reset();
    return saved;
}

TResult TWareSet::Delete(int id, std::optional<int> version)
{
    return Table().Delete(id, {}, version);
}

bool TWareSet::GetById(int id, RWare &data)
{
    return ReadById<TWareSet>(id, data);
}

int TWareSet::ReassignCategory(const RWareCata &oldCata, const RWareCata &newCata,
                               QString *message)
{
    // Moving goods "into no category" would silently uncategorise a whole category.
    if (newCata.Id <= 0) {
        if (message)
            *message = QStringLiteral("请选择要归入的目标分类: 不能把货品归入空的分类.");
        return -1;
    }
    TDatabase &db = TheDatabase();
    const TDBParameters params{DBParam(QStringLiteral("NewClassId"), newCata.Id),
                               DBParam(QStringLiteral("OldClassId"), oldCata.Id)};
    // Each moved goods item is a new version: an editor holding the old one cannot put it back.
    if (oldCata.Id <= 0)
        return db.ExecSQL(QStringLiteral("update ware set ClassId=:NewClassId, "
                                         "RowVer=coalesce(RowVer,0)+1 where ClassId is null"),
                          {params.first()});
    // Returns the number of goods rows moved, or -1 on refusal.
    return db.ExecSQL(QStringLiteral("update ware set ClassId=:NewClassId, "
                                     "RowVer=coalesce(RowVer,0)+1 where ClassId=:OldClassId"),
                      params);
}

bool TWareSet::MoveToCategory(const RWareCata &cata)
{
    TDataSet *d = DataSet();
    if (!d->Active() || d->IsEmpty())
        return false;
    // A category Id of 0 or below becomes a null ClassId, which leaves the goods uncategorised.
    const QVariant classId = cata.Id > 0 ? QVariant(cata.Id) : QVariant();
    const TDBParameters key{DBParam(QStringLiteral("Id"), IdFld->AsInteger())};
    // Any outcome other than one updated row (for example, the row was deleted elsewhere) returns
    // false and leaves the loaded row untouched.
    if (Database().ExecSQL(QStringLiteral("update ware set ClassId=:ClassId, "
                                          "RowVer=coalesce(RowVer,0)+1 where Id=:Id"),
                           {DBParam(QStringLiteral("ClassId"), classId), key.first()})
        != 1)
        return false;
    // The row now stands at the stored version, which an editor opened from it saves over.
    TRecordSet stored(Database());
    // The update raised RowVer in the database, so the new value is read back before the loaded
    // row is edited to match.
    stored.OpenSQL(QStringLiteral("select RowVer from ware where Id=:Id"), key);
    d->Edit();
    Field(&RWare::RowVer)->SetValue(stored.DataSet()->Field(0)->Value());
    ClassIdFld->SetValue(classId);
    CataCodeFld->SetValue(cata.Id > 0 ? QVariant(cata.Code) : QVariant());
    CataNameFld->SetValue(cata.Id > 0 ? QVariant(cata.Name) : QVariant());
    d->Post();
    return true;
}

void TWareSet::SetClassId(const QString &cataCode)
{
    // Slots of m_filterParts: 0 category code, 1 LookId, 2 Name, 3 PartNo, 4 Code. "sys-all" is
    // stored as empty, meaning no category test.
    m_filterParts[0] = cataCode == QLatin1String("sys-all") ? QString() : cataCode;
    ApplyFilterParts();
}

void TWareSet::SetLookId(const QString &text)
{
    m_filterParts[1] = text;
    ApplyFilterParts();
}

void TWareSet::SetWareName(const QString &text)
{
    m_filterParts[2] = text;
    ApplyFilterParts();
}

void TWareSet::SetPartNo(const QString &text)
{
    m_filterParts[3] = text;
    ApplyFilterParts();
}

void TWareSet::SetWareCode(const QString &text)
{
    m_filterParts[4] = text;
    ApplyFilterParts();
}

namespace {
// A row test on the category code column: a code prefix or a system node.
TDataSet::TFilterFunc CategoryFilter(const QString &code, int classIdColumn, int codeColumn)
{
    // No code, or "sys-all", means no category test at all.
    if (code.isEmpty() || code == QLatin1String("sys-all"))
        return nullptr;
    if (code == QLatin1String("sys-nulled") || code == QLatin1String("sys-classed")) {
        // "sys-nulled" keeps the rows without a category, and "sys-classed" keeps those with one,
        // judged only by whether ClassId is null.
        const bool wantNull = code == QLatin1String("sys-nulled");
        return [=](const TDataSet &d, int row) {
            return d.StoredValue(row, classIdColumn).isNull() == wantNull;
        };
    }
    // Any other code is a prefix, which takes the category and everything below it. For example,
    // "1." matches "1." and "1.2." but not "12.", thanks to the trailing dot. The buffer is reused
    // from row to row.
    return [=, buffer = QString()](const TDataSet &d, int row) mutable {
        return d.StoredText(row, codeColumn, buffer).startsWith(code);
    };
}
} // namespace

void TWareSet::ApplyFilterParts()
{
    // While the set is inactive, the parts are only stored and no filter changes.
    if (!DataSet()->Active())
        return;
    QList<TDataSet::TFilterFunc> tests;
    const int classId = ClassIdFld->Index();
    if (auto category = CategoryFilter(m_filterParts[0], classId, CataCodeFld->Index()))
        tests << category;
    // The null first entry keeps indexes aligned with m_filterParts; slot 0 is handled by
    // CategoryFilter.
    const TField *fields[] = {nullptr, LookIdFld, NameFld, PartNoFld, CodeFld};
    for (size_t i = 1; i < 5; ++i) {
        if (m_filterParts[i].isEmpty())
            continue;
        const int column = fields[i]->Index();
        const QString text = m_filterParts[i];
        tests << [column, text, buffer = QString()](const TDataSet &d, int row) mutable {
            // Text parts match as substrings, without regard to case.
            return d.StoredText(row, column, buffer).contains(text, Qt::CaseInsensitive);
        };
    }
    // The old filter is cleared first, so when every part is empty all rows show.
    DataSet()->ClearFilter();
    if (tests.isEmpty())
        return;
    // A row shows only if it passes every test.
    DataSet()->SetFilter([tests](const TDataSet &d, int row) {
        for (const auto &test : tests)
            if (!test(d, row))
                return false;
        return true;
    });
}

void TWareSet::FilterByCategory(const QString &cataCode)
{
    // Unlike the setters, this replaces the whole filter with the category test alone and leaves
    // m_filterParts as it was.
    TDataSet *d = DataSet();
    d->ClearFilter();
    if (auto filter = CategoryFilter(cataCode, ClassIdFld->Index(), CataCodeFld->Index()))
        d->SetFilter(filter);
}

double TWareSet::PriceStatistic(const QString &expression) const
{
    // Without a current row, the result is 0.0.
    if (!DataSet()->Active() || DataSet()->IsEmpty())
        return 0.0;
    TRecordSet set(Database());
    // The aggregate runs over the Price of every sale line (saledl) of the current row's goods.
    set.OpenSQL(QStringLiteral("select %1 from saledl where WareId=:WareId").arg(expression),
                {DBParam(QStringLiteral("WareId"), IdFld->AsInteger())});
    return set.DataSet()->Field(0)->AsFloat();
}

double TWareSet::LowestInPrice() const
{
    return PriceStatistic(QStringLiteral("min(Price)"));
}

double TWareSet::HighestInPrice() const
{
    return PriceStatistic(QStringLiteral("max(Price)"));
}

double TWareSet::AvgInPrice() const
{
    return PriceStatistic(QStringLiteral("avg(Price)"));
}

double TWareSet::LastInPrice() const
{
    if (!DataSet()->Active() || DataSet()->IsEmpty())
        return 0.0;
    // The latest sale by business date, then by line.
    TRecordSet set(Database());
    // The latest business date wins, and within that date the highest dlId. No sale line gives
    // 0.0.
    set.OpenSQL(QStringLiteral("select d.Price from saledl d join sale m on m.Id=d.MastId "
                               "where d.WareId=:WareId order by m.BizDate desc, d.dlId desc"),
                {DBParam(QStringLiteral("WareId"), IdFld->AsInteger())});
    return set.DataSet()->IsEmpty() ? 0.0 : set.DataSet()->Field(0)->AsFloat();
}
