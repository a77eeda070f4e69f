/*
 * Keeps a supplier's documents in a client data set and writes them to the supplierdocs table.
 * Rows are loaded with a fixed select and copied field by field, and AsData and SetAsData convert
 * between the current row and a record. Saving goes through the master-table logic first and only
 * then updates the in-memory set. On insert the file is read into the record so its bytes travel
 * with the insert statement; they are fetched back separately on demand.
 */
#include "masterdata/SupplierDocsSet.h"

#include "data/Database.h"
#include "data/RecordSet.h"
#include "masterdata/MasterTable.h"

#include <QFile>

TSupplierDocsSet::TSupplierDocsSet()
{
    dlIdFld = AddFieldDef<TIntegerField>(QStringLiteral("dlId"), 0, false);
    SupplierIdFld = AddFieldDef<TIntegerField>(QStringLiteral("SupplierId"), 0, false);
    BizDateFld = AddFieldDef<TDateTimeField>(QStringLiteral("BizDate"), 0, true,
                                             QStringLiteral("取得日期"));
    HandmanFld = AddFieldDef<TWideStringField>(QStringLiteral("Handman"), 50, true,
                                               QStringLiteral("经手人"));
    DocNameFld = AddFieldDef<TWideStringField>(QStringLiteral("DocName"), 50, true,
                                               QStringLiteral("文档名称"));
    DocFromFld = AddFieldDef<TWideStringField>(QStringLiteral("DocFrom"), 250, false);
    dlNotesFld = AddFieldDef<TMemoField>(QStringLiteral("dlNotes"), 0, true, QStringLiteral("备注"));
    BillmanFld = AddFieldDef<TWideStringField>(QStringLiteral("Billman"), 50, true,
                                               QStringLiteral("编制人"));
    BillTimeFld = AddFieldDef<TDateTimeField>(QStringLiteral("BillTime"), 0, true,
                                              QStringLiteral("编制时间"));
    RowVerFld = AddFieldDef<TIntegerField>(QStringLiteral("RowVer"), 0, false);
    // Must follow every AddFieldDef, since the data set is created from the definitions made so
    // far.
    CreateDataSet();
}

namespace {
// DocData and DocFrom are not selected, so loaded rows carry neither the bytes nor a file name.
const char *SelectSql = "select dlId, BizDate, Handman, DocName, dlNotes, Billman, BillTime, "
                        "SupplierId, RowVer from supplierdocs";
} // namespace

void TSupplierDocsSet::Load(const QString &where, const TDBParameters &params)
{
    TRecordSet rows;
    rows.OpenSQL(QLatin1String(SelectSql) + where, params);
    TDataSet *src = rows.DataSet();
    // The set is emptied and refilled with controls disabled, and the cursor ends on the first
    // row. Each selected column is copied into the field of the same name.
    m_data->DisableControls();
    m_data->EmptyDataSet();
    for (src->First(); !src->Eof(); src->Next()) {
        m_data->Append();
        for (TField *f : src->Fields())
            m_data->FieldByName(f->FieldName)->SetValue(f->Value());
        m_data->Post();
    }
    m_data->First();
    m_data->EnableControls();
}

void TSupplierDocsSet::LoadBySupplier(int supplierId)
{
    Load(QStringLiteral(" where SupplierId=:Id order by dlId"),
         {DBParam(QStringLiteral("Id"), supplierId)});
}

bool TSupplierDocsSet::GetById(int dlId, RSupplierDoc &data)
{
    TSupplierDocsSet set;
    set.Load(QStringLiteral(" where dlId=:Id"), {DBParam(QStringLiteral("Id"), dlId)});
    // Anything but exactly one row, whether none or several, gives false and leaves data
    // untouched.
    if (set.DataSet()->RecordCount() != 1)
        return false;
    data = set.AsData();
    return true;
}

RSupplierDoc TSupplierDocsSet::AsData() const
{
    RSupplierDoc r;
    r.dlId = dlIdFld->AsInteger();
    r.SupplierId = SupplierIdFld->AsInteger();
    r.BizDate = BizDateFld->IsNull() ? QDateTime() : BizDateFld->AsDateTime();
    r.Handman = HandmanFld->AsString();
    r.DocName = DocNameFld->AsString();
    r.DocFrom = DocFromFld->AsString();
    r.dlNotes = dlNotesFld->AsString();
    r.Billman = BillmanFld->AsString();
    r.BillTime = BillTimeFld->IsNull() ? QDateTime() : BillTimeFld->AsDateTime();
    r.RowVer = RowVerFld->AsInteger();
    return r;
}

void TSupplierDocsSet::SetAsData(const RSupplierDoc &data)
{
    // A key of 0 or below, or one not in the set, appends a new row; otherwise the row with that
    // key is edited.
    if (data.dlId > 0 && m_data->Locate(QStringLiteral("dlId"), data.dlId))
        m_data->Edit();
    else
        m_data->Append();
    dlIdFld->SetValue(data.dlId);
    SupplierIdFld->SetValue(data.SupplierId);
    // An invalid date time is stored as null, matching AsData, which reads null back as an invalid
    // date time.
    BizDateFld->SetValue(data.BizDate.isValid() ? QVariant(data.BizDate) : QVariant());
    HandmanFld->SetValue(data.Handman);
    DocNameFld->SetValue(data.DocName);
    DocFromFld->SetValue(data.DocFrom);
    dlNotesFld->SetValue(data.dlNotes);
    BillmanFld->SetValue(data.Billman);
    BillTimeFld->SetValue(data.BillTime.isValid() ? QVariant(data.BillTime) : QVariant());
    RowVerFld->SetValue(data.RowVer);
    m_data->Post();
}

TResult TSupplierDocsSet::SaveDocument(RSupplierDoc &data)
{
    // The set changes only after a successful save, and then with the key that Save wrote back
    // into data.dlId for a new document.
    const TResult saved = Save(data);
    if (saved)
        SetAsData(data);
    return saved;
}

TResult TSupplierDocsSet::DeleteDocument(int dlId)
{
    std::optional<int> version;
    // With -1 the current row's key and version are used, and an empty set fails with an empty
    // message. An explicit key is deleted without a version check.
    if (dlId == -1) {
        if (m_data->IsEmpty())
            return TResult::Fail(QString());
        dlId = dlIdFld->AsInteger();
        version = RowVerFld->AsInteger();
    }
    const TResult deleted = Delete(dlId, version);
    if (deleted && m_data->Locate(QStringLiteral("dlId"), dlId))
        m_data->Delete();
    return deleted;
}

const TRecordDecl<RSupplierDoc> &TSupplierDocsSet::Decl()
{
    static const TRecordDecl<RSupplierDoc> decl(QStringLiteral("supplierdocs"),
                                                QStringLiteral("dlId"), &RSupplierDoc::dlId,
                                                [](auto &d) {
        // Billman and BillTime are written only on insert, so updates keep who first recorded the
        // document and when.
        d.Link("SupplierId", &RSupplierDoc::SupplierId)
            .Date("BizDate", &RSupplierDoc::BizDate)
            .Text("Handman", &RSupplierDoc::Handman)
            .Text("DocName", &RSupplierDoc::DocName)
            // The bytes come with the insert; a changed description keeps them.
            .Add("DocData", TNullRule::Text, TWriteMode::OnInsert, &RSupplierDoc::DocData, {},
                 TFieldType::Blob)
            .Memo("dlNotes", &RSupplierDoc::dlNotes)
            .Text("Billman", &RSupplierDoc::Billman).OnInsert()
            .Date("BillTime", &RSupplierDoc::BillTime).OnInsert();
    });
    return decl;
}

const TMasterTable &TSupplierDocsSet::Table()
{
    // With no referring columns, nothing else blocks deleting a document.
    static const TMasterTable table(Decl());
    return table;
}

TResult TSupplierDocsSet::Save(RSupplierDoc &data)
{
    // An update never reads the file; its DocData column is written only on insert.
    if (data.dlId > 0)
        return Table().Save(Decl(), data, data.dlId);
    // The file is read before anything is written: a missing file changes nothing.
    QFile file(data.DocFrom);
    if (!file.open(QIODevice::ReadOnly))
        throw EOpenBuyError(QStringLiteral("无法读取文件 %1: %2").arg(data.DocFrom, file.errorString()));
    data.DocData = file.readAll();
    const TResult saved = Table().Save(Decl(), data, data.dlId);
    // Cleared again so the record does not hold the file's bytes after the insert, whether or not
    // it succeeded.
    data.DocData = QVariant();
    return saved;
}

TResult TSupplierDocsSet::Delete(int dlId, std::optional<int> version)
{
    return Table().Delete(dlId, {}, version);
}

bool TSupplierDocsSet::FetchDocumentData(int dlId, QByteArray &data)
{
    TRecordSet set;
    // The bytes are read only here, by key; false unless OpenSQL reports one row.
    if (set.OpenSQL(QStringLiteral("select DocData from supplierdocs where dlId=:Id"),
                    {DBParam(QStringLiteral("Id"), dlId)}) != 1)
        return false;
    data = set.DataSet()->Field(0)->AsBytes();
    return true;
}
