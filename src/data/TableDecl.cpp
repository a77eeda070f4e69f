/*
 * Keeps a list of every live table declaration, builds each declaration's statements from its
 * columns, checks a declaration against a schema, and converts record members to and from stored
 * values. A declaration joins the list when constructed and leaves it when destroyed, both under
 * one mutex. Each AddColumn, and each later change made through DeclDetail, remakes all four
 * statements, so they always follow the current columns. Binding turns values that the column's
 * TNullRule counts as empty into typed nulls, and reading turns nulls back into zero, empty text
 * or an empty optional.
 */
#include "data/TableDecl.h"

#include "data/DataSet.h"
#include "data/Schema.h"

#include <QMutex>
#include <QStringList>

namespace {
QMutex s_registryMutex;
// A function-local static is built on first use, so a declaration constructed during static
// initialisation in another file still finds the list ready.
QList<const TTableDecl *> &RegistryList()
{
    static QList<const TTableDecl *> list;
    return list;
}

// A null that keeps its meta type, unlike QVariant(), which has none.
QVariant NullOf(QMetaType::Type type)
{
    return QVariant(QMetaType(type));
}
} // namespace

TTableDecl::TTableDecl(QString table, QString key) : m_table(std::move(table)), m_key(std::move(key))
{
    QMutexLocker lock(&s_registryMutex);
    RegistryList().append(this);
}

TTableDecl::~TTableDecl()
{
    QMutexLocker lock(&s_registryMutex);
    RegistryList().removeOne(this);
}

// Returns a copy taken under the lock, so the caller can walk it while declarations come and go.
QList<const TTableDecl *> TTableDecl::Registry()
{
    QMutexLocker lock(&s_registryMutex);
    return RegistryList();
}

QString TTableDecl::ColumnText(const QString &name)
{
    // Names that are keywords of one of the dialects.
    static const QStringList reserved{
        QStringLiteral("Note"), QStringLiteral("NoteX"), QStringLiteral("operator"),
        QStringLiteral("order"), QStringLiteral("user"), QStringLiteral("group"),
        QStringLiteral("desc"), QStringLiteral("limit"), QStringLiteral("key"),
        QStringLiteral("from"), QStringLiteral("to")};
    return reserved.contains(name, Qt::CaseInsensitive) ? u'[' + name + u']' : name;
}

const TColumnDecl *TTableDecl::FindColumn(const QString &name) const
{
    // The match ignores case and the first match wins. The pointer may not survive a later
    // AddColumn, which can reallocate the list.
    for (const TColumnDecl &c : m_columns)
        if (c.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

void TTableDecl::AddColumn(TColumnDecl column)
{
    m_columns.append(std::move(column));
    MakeStatements();
}

// Example: table t with key Id and columns Id and Name (Always), By (OnInsert), Chk (Never) and Dn
// (Joined). These give insert into t(Name,By,Id)values(:Name,:By,:Id), update t set Name=:Name
// where Id=:Id, the select list Id,Name,By,Chk, and a row insert of those four. The loop skips the
// key and appends it last, so it appears once in the insert and only in the update's where.
void TTableDecl::MakeStatements()
{
    QStringList inserted, insertParams, updated, selected, rowParams;
    for (const TColumnDecl &c : m_columns) {
        if (c.Stored()) {
            selected << c.Column;
            rowParams << u':' + c.Name;
        }
        if (c.Name == m_key)
            continue;
        if (c.Mode == TWriteMode::Always || c.Mode == TWriteMode::OnInsert) {
            inserted << c.Column;
            insertParams << u':' + c.Name;
        }
        if (c.Mode == TWriteMode::Always)
            updated << c.Column + QStringLiteral("=:") + c.Name;
    }
    const QString key = ColumnText(m_key);
    inserted << key;
    insertParams << u':' + m_key;
    m_insertSql = QStringLiteral("insert into %1(%2)values(%3)")
                      .arg(m_table, inserted.join(u','), insertParams.join(u','));
    m_updateSql = QStringLiteral("update %1 set %2 where %3=:%4")
                      .arg(m_table, updated.join(u','), key, m_key);
    m_selectList = selected.join(u',');
    m_rowInsertSql = QStringLiteral("insert into %1(%2)values(%3)")
                         .arg(m_table, m_selectList, rowParams.join(u','));
}

namespace {
// Integer fields need integer columns. Float and currency fields also accept integer columns,
// booleans accept integer columns, and a Variant field accepts any type.
bool Compatible(TFieldType field, TSchema::TColumnType column)
{
    using C = TSchema::TColumnType;
    switch (field) {
    case TFieldType::Integer:
    case TFieldType::LargeInt:
        return column == C::Integer;
    case TFieldType::Float:
    case TFieldType::Currency:
        return column == C::Float || column == C::Money || column == C::Integer;
    case TFieldType::String:
    case TFieldType::WideString:
    case TFieldType::Memo:
        return column == C::Text || column == C::Memo;
    case TFieldType::DateTime:
        return column == C::DateTime;
    case TFieldType::Boolean:
        return column == C::Boolean || column == C::Integer;
    case TFieldType::Blob:
        return column == C::Blob;
    case TFieldType::Variant:
        return true;
    }
    return false;
}
} // namespace

// A missing table ends the check with its single message. Columns are looked up by Name, not by
// the bracketed Column text.
QStringList TTableDecl::SchemaProblems(const TSchema &schema) const
{
    const TSchema::TTable *table = schema.FindTable(m_table);
    if (!table)
        return {QStringLiteral("%1: 数据库中没有这个表").arg(m_table)};
    QStringList problems;
    if (!table->FindColumn(m_key))
        problems << QStringLiteral("%1.%2: 表中没有这个主键列").arg(m_table, m_key);
    for (const TColumnDecl &c : m_columns) {
        const TSchema::TColumn *column = table->FindColumn(c.Name);
        if (!c.Stored()) {
            if (column)
                problems << QStringLiteral("%1.%2: 声明为关联显示列, 却是表中的列")
                                .arg(m_table, c.Name);
            continue;
        }
        if (!column)
            problems << QStringLiteral("%1.%2: 表中没有这一列").arg(m_table, c.Name);
        else if (!Compatible(c.Type, column->Type))
            problems << QStringLiteral("%1.%2: 类型与表中的列不符").arg(m_table, c.Name);
    }
    return problems;
}

namespace DeclDetail {
TField *FieldOf(const TDataSet *data, const QString &name)
{
    return data->FieldByName(name);
}

// Always raises. The int return lets IndexOf write return NoColumn(...) in a function that returns
// int.
int NoColumn(const QString &table)
{
    throw EDatabaseError(QStringLiteral("%1: 没有声明这个成员的列").arg(table));
}

TColumnDecl &ColumnAt(TTableDecl &decl, int index)
{
    return decl.m_columns[index];
}

void Rebuild(TTableDecl &decl)
{
    decl.MakeStatements();
}
} // namespace DeclDetail

namespace DeclValues {

// Link makes 0 and negatives null, while Amount makes only exactly 0 null. So -1 binds as null
// under Link but as -1 under Amount; other rules bind the value unchanged.
QVariant Bind(int value, TNullRule rule)
{
    if ((rule == TNullRule::Link && value <= 0) || (rule == TNullRule::Amount && value == 0))
        return NullOf(QMetaType::Int);
    return value;
}

QVariant Bind(double value, TNullRule rule)
{
    if ((rule == TNullRule::Link && value <= 0) || (rule == TNullRule::Amount && value == 0.0))
        return NullOf(QMetaType::Double);
    return value;
}

QVariant Bind(bool value, TNullRule)
{
    return value;
}

QVariant Bind(const QString &value, TNullRule)
{
    return value;
}

QVariant Bind(const QDateTime &value, TNullRule)
{
    return value.isValid() ? QVariant(value) : NullOf(QMetaType::QDateTime);
}

// The field type is checked before the rule, so a DateTime column only maps null to a typed null.
// Under Link, text that does not convert has toInt 0 and so binds as null.
QVariant Bind(const QVariant &value, TNullRule rule, TFieldType type)
{
    if (type == TFieldType::DateTime)
        return value.isNull() ? NullOf(QMetaType::QDateTime) : value;
    switch (rule) {
    case TNullRule::Link:
        // A key is never 0 or negative: such a value means no link, as null does.
        if (value.isNull() || value.toInt() <= 0)
            return NullOf(QMetaType::Int);
        return value.toInt();
    case TNullRule::Amount: {
        const double v = value.isNull() ? 0.0 : value.toDouble();
        return v == 0.0 ? NullOf(QMetaType::Double) : QVariant(v);
    }
    default:
        return value;
    }
}

// An empty optional binds as an invalid, typeless QVariant. A present value goes through the plain
// overload, so 0 under Link still binds as a typed null.
QVariant Bind(const std::optional<int> &value, TNullRule rule)
{
    if (!value)
        return QVariant();
    return Bind(*value, rule);
}

QVariant Bind(const std::optional<double> &value, TNullRule rule)
{
    if (!value)
        return QVariant();
    return Bind(*value, rule);
}

// These reads ignore the rule and read null as 0, so a Link stored as null reads back as 0 and
// binds as null again.
void Read(int &value, const TField *field, TNullRule)
{
    value = field->IsNull() ? 0 : field->AsInteger();
}

void Read(double &value, const TField *field, TNullRule)
{
    value = field->IsNull() ? 0.0 : field->AsFloat();
}

void Read(bool &value, const TField *field, TNullRule)
{
    value = !field->IsNull() && field->AsBoolean();
}

void Read(QString &value, const TField *field, TNullRule)
{
    value = field->IsNull() ? QString() : field->AsString();
}

void Read(QDateTime &value, const TField *field, TNullRule)
{
    value = field->IsNull() ? QDateTime() : field->AsDateTime();
}

void Read(QVariant &value, const TField *field, TNullRule, TFieldType type)
{
    if (type == TFieldType::DateTime)
        value = field->IsNull() ? QVariant() : QVariant(field->AsDateTime());
    else
        value = field->Typed(field->Value());
}

void Read(std::optional<int> &value, const TField *field, TNullRule rule)
{
    // A plain number reads a stored null as 0 (a costing method never chosen).
    if (field->IsNull())
        value = rule == TNullRule::Plain ? std::optional<int>(0) : std::nullopt;
    else
        value = field->AsInteger();
}

void Read(std::optional<double> &value, const TField *field, TNullRule)
{
    if (field->IsNull())
        value.reset();
    else
        value = field->AsFloat();
}

} // namespace DeclValues
