/*
 * Fills a master table from a spreadsheet sheet in two steps. Prepare copies the sheet rows into
 * the importer's own in-memory set, converting each mapped cell with AssignValue and remembering
 * each row's sheet line. SaveRows then inserts every row inside one transaction, committing only
 * when no row was refused and nobody cancelled. Both steps poll OnProgress every 200 rows through
 * GoOn and clear the cancel flag on entry. TImporterOf supplies the set, the keys, the check and
 * the insert, its subclasses name their target columns and extra checks, and Create picks one by
 * kind name.
 */
#include "maintenance/Importer.h"

#include "data/DataSet.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "data/Numbering.h"
#include "data/RecordSet.h"
#include "data/Statistics.h"
#include "data/Transaction.h"
#include "grids/DataExport.h"
#include "maintenance/Workbook.h"
#include "masterdata/EmployeeSet.h"
#include "masterdata/SupplierSet.h"
#include "masterdata/WareSet.h"

#include <QDateTime>
#include <QSet>

#include <cmath>

TImporter::TImporter(std::unique_ptr<TMasterSet> set) : m_set(std::move(set))
{
    // The key -1 gives no row: an empty set with every column and its caption.
    m_set->LoadById(-1);
}

TImporter::~TImporter() = default;

// The targets are the set's fields in TargetNames order. Prepare and DefaultMapping rely on this
// order matching the positions in the mapping list.
void TImporter::ListTargets(QList<TField *> &targets) const
{
    targets.clear();
    for (const QString &name : TargetNames())
        targets << m_set->DataSet()->FieldByName(name);
}

bool TImporter::IsRequired(const TField *target) const
{
    return RequiredNames().contains(target->FieldName, Qt::CaseInsensitive);
}

TDataSet *TImporter::Rows() const
{
    return m_set->DataSet();
}

namespace {
// A cell as text: whole numbers without a decimal point (codes typed as numbers), dates in
// the system's form.
QString CellText(const QVariant &value)
{
    // Example: 1234.0 gives "1234" and 1.5 gives "1.5". The 1e15 bound keeps the value in the
    // range where a double holds every whole number exactly.
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        // A value at exactly midnight shows only its date.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    return value.toString().trimmed();
}
} // namespace

void TImporter::AssignValue(TField *field, const QVariant &value)
{
    // A null cell, or one holding only blanks, clears the field instead of storing an empty value.
    if (value.isNull() || (value.typeId() == QMetaType::QString
                           && value.toString().trimmed().isEmpty())) {
        field->Clear();
        return;
    }
    // String and memo fields take CellText, so a code typed as the number 1234 is stored as
    // "1234".
    if (field->IsString() || field->DataType() == TFieldType::Memo) {
        const QString text = CellText(value);
        // Cut short silently, a part number or name would be stored wrong.
        if (field->Size > 0 && text.size() > field->Size)
            throw EConvertError(QStringLiteral("'%1' 超过 %2 个字").arg(text).arg(field->Size));
        field->SetValue(text);
        return;
    }
    if (field->IsNumeric() && value.typeId() == QMetaType::QString) {
        // "1,234.50" as spreadsheet texts show thousands.
        QString text = value.toString().trimmed();
        // An input made only of commas becomes empty, and the original value is then passed on
        // unchanged.
        text.remove(u',');
        field->SetValue(text.isEmpty() ? value : QVariant(text));
        return;
    }
    if (field->DataType() == TFieldType::Integer && value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // 3.0 becomes 3, while 3.5 is refused. The 2e9 bound keeps the value within int.
        if (d != std::floor(d) || std::fabs(d) > 2e9)
            throw EConvertError(QStringLiteral("'%1' 不是有效的整数值").arg(CellText(value)));
        field->SetValue(int(d));
        return;
    }
    // A date placed in a numeric column is refused.
    if (field->IsNumeric() && value.typeId() == QMetaType::QDateTime)
        throw EConvertError(QStringLiteral("'%1' 不是有效的数值").arg(CellText(value)));
    // Every remaining combination goes to the field's SetValue as it is.
    field->SetValue(value);
}

// For each target, in order, the entry is the first title equal to its label, else the first equal
// to its field name, ignoring case. Where neither matches the entry is empty, so the list always
// has one entry per target.
QStringList TImporter::DefaultMapping(const QList<TField *> &targets, const QStringList &titles)
{
    QStringList mapping;
    for (const TField *target : targets) {
        QString chosen;
        for (const QString &name : {target->Label(), target->FieldName}) {
            for (const QString &title : titles)
                if (title.compare(name, Qt::CaseInsensitive) == 0) {
                    chosen = title;
                    break;
                }
            if (!chosen.isEmpty())
                break;
        }
        mapping << chosen;
    }
    return mapping;
}

QString TImporter::CancelledText()
{
    return QStringLiteral("导入已取消, 没有导入任何数据.");
}

// Once set, the cancel flag stays set until Prepare or SaveRows clears it. Without OnProgress
// nothing ever cancels.
bool TImporter::GoOn(int done, int total)
{
    if (OnProgress && !OnProgress(done, total))
        m_cancelled = true;
    return !m_cancelled;
}

bool TImporter::Prepare(const TSheet &sheet, const QStringList &mapping, QString *error)
{
    QList<TField *> targets;
    ListTargets(targets);
    QList<int> columns;
    for (int t = 0; t < targets.size(); ++t)
        columns << (mapping.value(t).isEmpty() ? -1 : int(sheet.Titles.indexOf(mapping[t])));
    TDataSet *rows = Rows();
    rows->DisableControls();
    // Each Prepare starts from an empty set, discarding the rows of any earlier call.
    rows->EmptyDataSet();
    m_sheetRows.clear();
    m_cancelled = false;
    bool ok = true;
    for (int r = 0; r < sheet.Rows.size() && ok; ++r) {
        // Progress is asked before rows 0, 200, 400 and so on, with the rows done and the sheet's
        // row count.
        if (r % 200 == 0 && !GoOn(r, int(sheet.Rows.size()))) {
            if (error)
                *error = CancelledText();
            ok = false;
            break;
        }
        const QVariantList &row = sheet.Rows[r];
        rows->Append();
        for (int t = 0; t < targets.size(); ++t) {
            if (columns[t] < 0)
                continue;
            try {
                // row.value gives an invalid QVariant past the end of a row, so a short row clears
                // its remaining fields.
                AssignValue(targets[t], row.value(columns[t]));
            } catch (const EConvertError &e) {
                if (error)
                    *error = QStringLiteral("第 %1 行 \"%2\" 列不能作为%3: %4")
                                 .arg(sheet.RowNumbers.value(r))
                                 .arg(sheet.Titles.value(columns[t]), targets[t]->Label(),
                                      e.Message());
                ok = false;
                break;
            }
        }
        if (!ok) {
            // The half-filled row is dropped here, and the rows before it are dropped below, so a
            // failed Prepare leaves an empty set.
            rows->Cancel();
            break;
        }
        rows->Post();
        // m_sheetRows ties each set row to its line in the sheet, and SaveRows uses it to name a
        // refused row.
        m_sheetRows.insert(rows->CurrentRowId(), sheet.RowNumbers.value(r));
    }
    if (!ok) {
        rows->EmptyDataSet();
        m_sheetRows.clear();
    }
    // Whatever the outcome, the first row becomes current and controls are enabled again.
    rows->First();
    rows->EnableControls();
    return ok;
}

bool TImporter::SaveRows(QString *error)
{
    TDataSet *rows = Rows();
    rows->CheckBrowseMode();
    const int total = rows->RecordCount();
    int done = 0;
    QString reason;
    m_cancelled = false;
    rows->DisableControls();
    // The current row is remembered so it can be restored after a success or a cancel.
    const TBookmark current = rows->GetBookmark();
    try {
        // Commit is called only in the branch below; every other way out of this block leaves
        // without it.
        TTransaction transaction;
        // BeforeSave runs inside the transaction, so the key base it reads belongs to the same
        // transaction as the inserts.
        BeforeSave();
        for (rows->First(); !rows->Eof(); rows->Next()) {
            // A stop request leaves the loop with reason empty and m_cancelled set.
            if (done % 200 == 0 && !GoOn(done, total))
                break;
            ++done;
            try {
                // A false return stops at the refused row, which stays current for the message
                // built below.
                if (!SaveCurrent(&reason))
                    break;
            } catch (const EOpenBuyError &e) {
                reason = e.Message();
                break;
            }
        }
        // A stop asked for while the last rows were saved still keeps them all out.
        if (reason.isEmpty() && !m_cancelled && GoOn(total, total)) {
            transaction.Commit();
            // Many rows at once: the planner learns the table's new size.
            RefreshStatistics(TheDatabase());
        }
    } catch (const EOpenBuyError &e) {
        // An error raised inside the transaction block but outside a single row's save also ends
        // up here as the reason.
        reason = e.Message();
    }
    if (m_cancelled && reason.isEmpty())
        reason = CancelledText();
    else if (!reason.isEmpty() && !rows->Eof())
        reason = QStringLiteral("第 %1 行: %2").arg(SheetRowOf(rows->CurrentRowId())).arg(reason);
    if (error)
        *error = reason;
    // A refused row stays the current one, for the operator to correct.
    if ((reason.isEmpty() || m_cancelled) && rows->BookmarkValid(current))
        rows->GotoBookmark(current);
    rows->EnableControls();
    // Success means an empty reason: no refused row, no error and no cancel.
    return reason.isEmpty();
}

bool TImporter::WriteTemplate(const QString &path, QString *error) const
{
    QList<TField *> targets;
    ListTargets(targets);
    RExportColumns columns;
    // The template's headings are the target labels in target order, so a filled-in template maps
    // back through DefaultMapping.
    for (const TField *f : targets)
        columns << RExportColumn{f->Index(), f->Label()};
    try {
        WriteXlsxFile(*m_set->DataSet(), columns, path);
    } catch (const EOpenBuyError &e) {
        if (error)
            *error = e.Message();
        return false;
    }
    return true;
}

// ---- the importers ------------------------------------------------------------------------

namespace {
// An importer of one master table: its set, its record and the record's class-level
// Check and Save.
template<class TSet, class TRecord>
class TImporterOf : public TImporter
{
public:
    // Each importer owns a new set of its own table type.
    TImporterOf() : TImporter(std::make_unique<TSet>()) {}

protected:
    TSet &TypedSet() const { return static_cast<TSet &>(Set()); }
    void BeforeSave() override
    {
        // Imported rows are always inserted, under keys counted on from the first free one:
        // the import's transaction keeps other saves of the table out until it ends.
        m_nextKey = NewId(TSet::Table().Table, TSet::Table().Key, TheDatabase());
    }
    bool SaveCurrent(QString *reason) override
    {
        // The record is taken from the current row and gets the next key before the check, so the
        // check sees its final Id.
        TRecord record = TypedSet().AsData();
        record.Id = m_nextKey;
        if (!CheckRecord(record, reason))
            return false;
        // A false result from InsertKeyed is reported without further detail.
        if (!TSet::Table().InsertKeyed(TSet::Decl(), record, m_nextKey)) {
            *reason = QStringLiteral("没有保存");
            return false;
        }
        // The key advances only after a successful insert; any failure ends the loop in SaveRows.
        ++m_nextKey;
        return true;
    }
    // Subclasses override this to add checks before the table's own Check.
    virtual bool CheckRecord(const TRecord &record, QString *reason)
    {
        return TSet::Check(record, reason);
    }

private:
    // Meaningful only after BeforeSave has set it.
    int m_nextKey = 1;
};

class TWareImporter : public TImporterOf<TWareSet, RWare>
{
public:
    TWareImporter()
    {
        // The category is given by its number; the list itself shows the category's name.
        TField *category = Rows()->FieldByName(QStringLiteral("ClassId"));
        // An existing label is kept; only an empty one gets this caption.
        if (category->DisplayLabel.isEmpty())
            category->DisplayLabel = QStringLiteral("货品分类Id");
    }
    QString Title() const override { return QStringLiteral("货品"); }
    QString TemplateName() const override { return QStringLiteral("ware.xlsx"); }
    int LayoutId() const override { return 1114; }

protected:
    QStringList TargetNames() const override
    {
        return {"LookId", "Code", "Name", "PartNo", "Brand",  "Package",
                "Barcode", "Unit", "S08", "S09",    "S10",    "S11",
                "F01",    "F02",  "F03",  "F04",    "F05",    "Note", "ClassId"};
    }
    QStringList RequiredNames() const override
    {
        return {QStringLiteral("Code"), QStringLiteral("Name")};
    }
    void BeforeSave() override
    {
        TImporterOf::BeforeSave();
        TRecordSet set;
        // The existing category ids are read once per save, not once per row.
        set.OpenSQL(QStringLiteral("select Id from wareclass"));
        m_categories.clear();
        for (TDataSet *d = set.DataSet(); !d->Eof(); d->Next())
            m_categories.insert(d->Field(0)->AsInteger());
    }
    bool CheckRecord(const RWare &record, QString *reason) override
    {
        // A category number that names no category would file the goods nowhere.
        if (record.ClassId && *record.ClassId > 0 && !m_categories.contains(*record.ClassId)) {
            *reason = QStringLiteral("没有 Id 为 %1 的货品分类").arg(*record.ClassId);
            return false;
        }
        return TWareSet::Check(record, reason);
    }

private:
    QSet<int> m_categories;
};

class TSupplierImporter : public TImporterOf<TSupplierSet, RSupplier>
{
public:
    QString Title() const override { return QStringLiteral("供应商"); }
    QString TemplateName() const override { return QStringLiteral("supplier.xlsx"); }
    int LayoutId() const override { return 1116; }

protected:
    QStringList TargetNames() const override
    {
        return {"LookId", "Name", "Linkman", "Tel",    "Fax",   "Addr",
                "Zip",    "Bank", "BankId",  "Url",    "Email", "Note"};
    }
};

class TEmployeeImporter : public TImporterOf<TEmployeeSet, REmployee>
{
public:
    QString Title() const override { return QStringLiteral("职员"); }
    QString TemplateName() const override { return QStringLiteral("employee.xlsx"); }
    int LayoutId() const override { return 1099; }

protected:
    QStringList TargetNames() const override { return {"Name", "Sex", "Tel", "Addr", "Note"}; }
};
} // namespace

// An unknown kind gives nullptr.
std::unique_ptr<TImporter> TImporter::Create(const QString &kind)
{
    if (kind == u"goods")
        return std::make_unique<TWareImporter>();
    if (kind == u"suppliers")
        return std::make_unique<TSupplierImporter>();
    if (kind == u"employees")
        return std::make_unique<TEmployeeImporter>();
    return nullptr;
}
