/*
 * Builds one row of search criteria and turns it into SQL conditions. A criteria class calls an
 * Add… helper for each criterion; the helper adds a field to the data set and records a TCriterion
 * with its kind. CreateCriteriaRow must come after every helper, and it appends the single row
 * that holds the values. TWhereBuilder reads those fields and adds " and <condition>" for each one
 * that is set. AsWhere turns the finished chain into a where clause.
 */
#include "data/CustomWhere.h"

#include "data/Database.h"
#include "data/Dialect.h"

namespace Choices {
// Audit is the only list here with boolean values, so AddChoice gives it a TBooleanField; the
// other lists get integer fields.
TChoices Audit()
{
    return {{QStringLiteral("已审"), true}, {QStringLiteral("未审"), false}};
}

TChoices Completion()
{
    return {{QStringLiteral("已完成"), 2}, {QStringLiteral("未完成"), 1},
            {QStringLiteral("已中止"), 3}};
}

TChoices Invoice()
{
    return {{QStringLiteral("已开票"), 0}, {QStringLiteral("未开票"), 1}};
}

TChoices Inspection()
{
    return {{QStringLiteral("已质检"), 2}, {QStringLiteral("未质检"), 3},
            {QStringLiteral("质检合格"), 0}, {QStringLiteral("质检不合格"), 1}};
}

TChoices Sign()
{
    return {{QStringLiteral("增加"), 1}, {QStringLiteral("减少"), -1}};
}
} // namespace Choices

void TCustomWhere::CreateCriteriaRow()
{
    // Append requires an active data set and leaves the new row in insert state, and that row is
    // the criteria row for the life of the object.
    CreateDataSet();
    m_data->Append();
}

// Only the kind and field are set here; the table, name field, items and checked value keep their
// defaults.
TField *TCustomWhere::AddCriterion(TCriterionKind kind, TField *field)
{
    TCriterion c;
    c.Kind = kind;
    c.Field = field;
    return AddCriterion(std::move(c));
}

TField *TCustomWhere::AddCriterion(TCriterion criterion)
{
    m_criteria.append(std::move(criterion));
    // The field is returned so a criteria class can keep it for its queries.
    return m_criteria.last().Field;
}

TField *TCustomWhere::AddFromDate(const QString &name)
{
    return AddCriterion(TCriterionKind::FromDate, AddField<TDateTimeField>(name, true));
}

TField *TCustomWhere::AddToDate(const QString &name)
{
    return AddCriterion(TCriterionKind::ToDate, AddField<TDateTimeField>(name, true));
}

TField *TCustomWhere::AddLookup(const QString &name, const QString &table, TField **nameField)
{
    TCriterion c;
    c.Kind = TCriterionKind::Lookup;
    c.Table = table;
    // A category is chosen by its code, every other record by its id.
    if (name.endsWith(QLatin1String("Code")))
        c.Field = AddFieldDef<TWideStringField>(name, 50, true);
    else
        c.Field = AddField<TIntegerField>(name, true);
    if (nameField) {
        QString base = name;
        // Drops "Code" or the last two characters: "SupplierId" → "SupplierName", "CataCode" →
        // "CataName".
        base.chop(name.endsWith(QLatin1String("Code")) ? 4 : 2);
        c.NameField = AddFieldDef<TWideStringField>(base + QStringLiteral("Name"), 50, true);
        *nameField = c.NameField;
    }
    return AddCriterion(std::move(c));
}

TField *TCustomWhere::AddText(const QString &name, int size)
{
    return AddCriterion(TCriterionKind::Text, AddFieldDef<TWideStringField>(name, size, true));
}

TField *TCustomWhere::AddChoice(const QString &name, const TChoices &items)
{
    TCriterion c;
    c.Kind = TCriterionKind::Choice;
    // Only the first item decides the field type, and an empty list gives an integer field.
    const bool flags = !items.isEmpty() && items.first().Value.typeId() == QMetaType::Bool;
    c.Field = flags ? static_cast<TField *>(AddField<TBooleanField>(name, true))
                    : AddField<TIntegerField>(name, true);
    c.Items = items;
    return AddCriterion(std::move(c));
}

TField *TCustomWhere::AddFlag(const QString &name, const QVariant &checkedValue)
{
    TCriterion c;
    c.Kind = TCriterionKind::Flag;
    // The default checked value true makes a boolean field. A number such as 1 makes an integer
    // field.
    c.Field = checkedValue.typeId() == QMetaType::Bool
        ? static_cast<TField *>(AddField<TBooleanField>(name, true))
        : AddField<TIntegerField>(name, true);
    c.CheckedValue = checkedValue;
    return AddCriterion(std::move(c));
}

TField *TCustomWhere::AddLink(const QString &name)
{
    return AddCriterion(TCriterionKind::Link, AddField<TIntegerField>(name, true));
}

const TCriterion *TCustomWhere::CriterionOf(const TField *field) const
{
    // Linear scan. It returns the first criterion bound to that field.
    for (const TCriterion &c : m_criteria)
        if (c.Field == field)
            return &c;
    return nullptr;
}

void TCustomWhere::Assign(const TCustomWhere &other)
{
    // Fields are matched by name without regard to case. A field that the other record lacks keeps
    // its value.
    for (TField *field : m_data->Fields())
        if (const TField *from = other.DataSet()->FindField(field->FieldName))
            field->SetValue(from->Value());
}

void TCustomWhere::Clear()
{
    // Cancel in insert state marks the criteria row deleted and removes it, and Append adds a new
    // row whose cells are null. Each Clear therefore uses up one more row id.
    m_data->Cancel();
    m_data->Append();
}

void TCustomWhere::FlushEdits()
{
    // Only sends the data set's flush request, and only while the row is in edit or insert state.
    m_data->FlushEdits();
}

TWhereBuilder::TWhereBuilder(const TDatabase &database) : m_database(database) {}

// The builder keeps a reference to the database, so that database must outlive it.
TWhereBuilder::TWhereBuilder() : m_database(TheDatabase()) {}

bool TWhereBuilder::IsSet(const TField *field)
{
    return field && !field->IsNull();
}

bool TWhereBuilder::IsIdSet(const TField *field)
{
    // An id of 0 or below counts as not set, as in "no supplier chosen".
    return IsSet(field) && field->AsLargeInt() > 0;
}

bool TWhereBuilder::IsTextSet(const TField *field)
{
    // Only an empty text is unset. A text of blanks is set, and it is searched for as given.
    return IsSet(field) && !field->AsString().isEmpty();
}

TWhereBuilder &TWhereBuilder::Add(const QString &condition)
{
    // Every condition carries its own " and ", so Conditions() can follow an existing where clause
    // directly.
    m_conditions += QStringLiteral(" and ") + condition;
    return *this;
}

TWhereBuilder &TWhereBuilder::AddIf(bool set, const QString &condition)
{
    return set ? Add(condition) : *this;
}

TWhereBuilder &TWhereBuilder::FromDate(const QString &column, const TField *field)
{
    // The literal is built only when the field is set, because AddIf's argument is evaluated even
    // when it is not used.
    return AddIf(IsSet(field),
                 IsSet(field) ? column + QStringLiteral(">=")
                         + m_database.DateLiteral(field->AsDateTime())
                              : QString());
}

TWhereBuilder &TWhereBuilder::ToDate(const QString &column, const TField *field)
{
    return AddIf(IsSet(field),
                 IsSet(field) ? column + QStringLiteral("<=")
                         + m_database.DateLiteral(field->AsDateTime())
                              : QString());
}

TWhereBuilder &TWhereBuilder::Id(const QString &column, const TField *field)
{
    if (!IsIdSet(field))
        return *this;
    // Id skips 0 and negative values. Link skips only null and passes any number through.
    return Add(column + u'=' + QString::number(field->AsLargeInt()));
}

TWhereBuilder &TWhereBuilder::Link(const QString &column, const TField *field)
{
    if (!IsSet(field))
        return *this;
    return Add(column + u'=' + QString::number(field->AsLargeInt()));
}

TWhereBuilder &TWhereBuilder::Contains(const QString &column, const TField *field)
{
    if (!IsTextSet(field))
        return *this;
    // The dialect supplies the whole quoted pattern, so no quotes are added here.
    return Add(column + QStringLiteral(" like ")
               + m_database.Dialect().LikeContains(field->AsString()));
}

TWhereBuilder &TWhereBuilder::Prefix(const QString &column, const TField *field)
{
    if (!IsTextSet(field))
        return *this;
    return Add(column + QStringLiteral(" like ")
               + m_database.Dialect().LikePrefix(field->AsString()));
}

TWhereBuilder &TWhereBuilder::Audited(const TField *field, const QString &alias)
{
    if (!IsSet(field))
        return *this;
    return Add(field->AsBoolean() ? QStringLiteral("(not %1.CheckTime is null)").arg(alias)
                                  : QStringLiteral("%1.CheckTime is null").arg(alias));
}

QString TWhereBuilder::AsWhere(const QString &conditions)
{
    static const QString And = QStringLiteral(" and ");
    // Example: " and a=1 and b=2" → " where a=1 and b=2". Text that does not start with " and ",
    // including empty text, is returned unchanged.
    if (!conditions.startsWith(And))
        return conditions;
    return QStringLiteral(" where ") + conditions.mid(And.size());
}
