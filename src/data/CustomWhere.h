#pragma once

#include "data/KsClientDataSet.h"

#include <QList>
#include <QVariant>

class TDatabase;

// One entry of a fixed-choice list: what the operator reads and the value it gives.
struct TChoice
{
    QString Text;
    QVariant Value;
};
using TChoices = QList<TChoice>;

// The fixed-choice lists the finders and reports share.
namespace Choices {
TChoices Audit();           // 已审 → true, 未审 → false
TChoices Completion();      // 已完成 2, 未完成 1, 已中止 3
TChoices Invoice();         // 已开票 0, 未开票 1
TChoices Inspection();      // 已质检 2, 未质检 3, 质检合格 0, 质检不合格 1
TChoices Sign();            // 增加 1, 减少 -1
} // namespace Choices

// What a criterion is, so that a criteria panel can make its control and reset and copy it
// without being told field by field.
enum class TCriterionKind {
    FromDate,   // a lower date bound
    ToDate,     // an upper date bound
    Lookup,     // a master record: its id (a category: its code) and its name beside it
    Text,       // a text the column contains
    Choice,     // one value of a fixed list
    Flag,       // a check box: checked gives its value, unchecked none
    Link        // a source-line id that other windows set; no control
};

struct TCriterion
{
    TCriterionKind Kind = TCriterionKind::Text;
    TField *Field = nullptr;
    TField *NameField = nullptr;    // lookups: the name kept for printing, or none
    QString Table;                  // lookups: the master table ("supplier", "wareclass" …)
    TChoices Items;                 // choices
    QVariant CheckedValue;          // flags
};

// One row of search criteria. The row stays in insert state for the life of the object;
// a criterion is not set when its field is null (id fields also when 0 or less).
// A criteria class declares each criterion with one of the Add… helpers below, which also
// record its kind, and then calls CreateCriteriaRow.
class TCustomWhere : public TKsClientDataSet
{
    Q_OBJECT
public:
    TCustomWhere() = default;
    // Every criterion becomes not set.
    virtual void Clear();
    // Writes pending edits of bound controls into the row.
    void FlushEdits();
    // Takes the value of every criterion that the other record has under the same name.
    void Assign(const TCustomWhere &other);

    const QList<TCriterion> &Criteria() const { return m_criteria; }
    // The criterion of a field; nullptr when the field is no criterion of this record.
    const TCriterion *CriterionOf(const TField *field) const;

protected:
    TField *AddFromDate(const QString &name);
    TField *AddToDate(const QString &name);
    // "SupplierId" (or "CataCode") of a table; with nameField also "SupplierName" beside it.
    TField *AddLookup(const QString &name, const QString &table, TField **nameField = nullptr);
    TField *AddText(const QString &name, int size = 50);
    // A boolean field when the values are booleans, else an integer field.
    TField *AddChoice(const QString &name, const TChoices &items);
    TField *AddFlag(const QString &name, const QVariant &checkedValue = true);
    TField *AddLink(const QString &name);
    // Called by a criteria class at the end of its constructor, after declaring fields.
    void CreateCriteriaRow();

private:
    TField *AddCriterion(TCriterionKind kind, TField *field);
    TField *AddCriterion(TCriterion criterion);

    QList<TCriterion> m_criteria;
};

// Turns criteria into SQL conditions: each set criterion appends " and <condition>".
// Text is escaped, so a quote or a wildcard in a search text is searched for literally.
class TWhereBuilder
{
public:
    explicit TWhereBuilder(const TDatabase &database);
    TWhereBuilder();

    TWhereBuilder &FromDate(const QString &column, const TField *field);
    TWhereBuilder &ToDate(const QString &column, const TField *field);
    TWhereBuilder &Id(const QString &column, const TField *field);        // when > 0
    TWhereBuilder &Link(const QString &column, const TField *field);      // when not null
    TWhereBuilder &Contains(const QString &column, const TField *field);  // like '%text%'
    TWhereBuilder &Prefix(const QString &column, const TField *field);    // like 'text%'
    // true: "(not <alias>.CheckTime is null)", false: "<alias>.CheckTime is null".
    TWhereBuilder &Audited(const TField *field, const QString &alias = QStringLiteral("m"));
    TWhereBuilder &Add(const QString &condition);
    TWhereBuilder &AddIf(bool set, const QString &condition);

    static bool IsSet(const TField *field);
    static bool IsIdSet(const TField *field);
    static bool IsTextSet(const TField *field);

    // " and a=1 and b=2"; empty when no criterion is set.
    QString Conditions() const { return m_conditions; }
    // " where a=1 and b=2" for a query without where clause; empty when none is set.
    QString AsWhere() const { return AsWhere(m_conditions); }
    static QString AsWhere(const QString &conditions);

private:
    const TDatabase &m_database;
    QString m_conditions;
};
