#pragma once

#include "data/Database.h"
#include "data/Field.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class TDataSet;
class TQuerySet;
class TSchema;

// How a column's value is stored and read back.
enum class TNullRule {
    Key,        // the record's key
    Link,       // a key of another table: 0 or less is stored as null
    Amount,     // a number where 0 means none: 0 is stored as null
    Text,       // text as it stands
    Nullable,   // a date or number that may be null: null stays null
    Flag,       // yes or no, stored 0/1
    Plain,      // a number stored as it stands; null reads as 0
};

// When a declared column is written by the generated statements.
enum class TWriteMode {
    Always,     // insert and update
    OnInsert,   // set once (the author of a bill)
    Never,      // a stored column only read here (written by its own operation: the audit)
    Joined,     // not a column of the table: a display column of the joined select
};

// How a column shows in a typed set that declares its fields from the table.
struct TShow
{
    int Size = -1;
    const char *Label = nullptr;
    bool Visible = true;
};

struct TColumnDecl
{
    QString Column;         // as statements write it: "[Note]"
    QString Name;           // the parameter and field name: "Note"
    TNullRule Rule = TNullRule::Text;
    TFieldType Type = TFieldType::WideString;
    TWriteMode Mode = TWriteMode::Always;
    TShow Show;

    bool Stored() const { return Mode != TWriteMode::Joined; }
};

class TTableDecl;
namespace DeclDetail {
TField *FieldOf(const TDataSet *data, const QString &name);
[[noreturn]] int NoColumn(const QString &table);
TColumnDecl &ColumnAt(TTableDecl &decl, int index);
void Rebuild(TTableDecl &decl);
} // namespace DeclDetail

// The columns of one table as the program writes and reads them; the statements are made
// once, when the declaration is built, so a save costs no statement building. Every
// declaration is listed in a registry, so that a test can hold them all against the schema.
class TTableDecl
{
public:
    TTableDecl(QString table, QString key);
    virtual ~TTableDecl();
    TTableDecl(const TTableDecl &) = delete;
    TTableDecl &operator=(const TTableDecl &) = delete;

    const QString &Table() const { return m_table; }
    const QString &Key() const { return m_key; }
    const QList<TColumnDecl> &Columns() const { return m_columns; }
    const TColumnDecl *FindColumn(const QString &name) const;

    // "insert into t(a,b,Key)values(:a,:b,:Key)": the columns written on insert.
    const QString &InsertSql() const { return m_insertSql; }
    // "update t set a=:a,b=:b where Key=:Key": the columns written always.
    const QString &UpdateSql() const { return m_updateSql; }
    // An insert of every stored column, those only read here included: a row written as a
    // whole (demonstration data, a row copied from elsewhere).
    const QString &RowInsertSql() const { return m_rowInsertSql; }
    // The stored columns for a plain select of the table.
    const QString &SelectList() const { return m_selectList; }

    // Every declaration made so far, in the order they were made.
    static QList<const TTableDecl *> Registry();

    // What does not agree with the schema ("buy.Notes: 表中没有这一列" …): a table, key or
    // stored column missing or of an incompatible type, a joined column that is in fact a
    // column of the table (it would never be written). Empty when all agree.
    QStringList SchemaProblems(const TSchema &schema) const;

    // Reserved names are bracketed in statements; the dialect quotes them.
    static QString ColumnText(const QString &name);

protected:
    void AddColumn(TColumnDecl column);

private:
    friend TColumnDecl &DeclDetail::ColumnAt(TTableDecl &decl, int index);
    friend void DeclDetail::Rebuild(TTableDecl &decl);
    void MakeStatements();

    QString m_table;
    QString m_key;
    QList<TColumnDecl> m_columns;
    QString m_insertSql;
    QString m_updateSql;
    QString m_rowInsertSql;
    QString m_selectList;
};

// The conversions between record members and stored values, one set per member type.
namespace DeclValues {
QVariant Bind(int value, TNullRule rule);
QVariant Bind(double value, TNullRule rule);
QVariant Bind(bool value, TNullRule rule);
QVariant Bind(const QString &value, TNullRule rule);
QVariant Bind(const QDateTime &value, TNullRule rule);
QVariant Bind(const QVariant &value, TNullRule rule, TFieldType type);
QVariant Bind(const std::optional<int> &value, TNullRule rule);
QVariant Bind(const std::optional<double> &value, TNullRule rule);

void Read(int &value, const TField *field, TNullRule rule);
void Read(double &value, const TField *field, TNullRule rule);
void Read(bool &value, const TField *field, TNullRule rule);
void Read(QString &value, const TField *field, TNullRule rule);
void Read(QDateTime &value, const TField *field, TNullRule rule);
void Read(QVariant &value, const TField *field, TNullRule rule, TFieldType type);
void Read(std::optional<int> &value, const TField *field, TNullRule rule);
void Read(std::optional<double> &value, const TField *field, TNullRule rule);

template<class M>
QVariant BindAny(const M &value, TNullRule rule, TFieldType type)
{
    if constexpr (std::is_same_v<M, QVariant>)
        return Bind(value, rule, type);
    else
        return Bind(value, rule);
}
template<class M>
void ReadAny(M &value, const TField *field, TNullRule rule, TFieldType type)
{
    if constexpr (std::is_same_v<M, QVariant>)
        Read(value, field, rule, type);
    else
        Read(value, field, rule);
}

template<class M> constexpr TFieldType DefaultType()
{
    if constexpr (std::is_same_v<M, int>)
        return TFieldType::Integer;
    else if constexpr (std::is_same_v<M, std::optional<int>>)
        return TFieldType::Integer;
    else if constexpr (std::is_same_v<M, bool>)
        return TFieldType::Boolean;
    else if constexpr (std::is_same_v<M, QDateTime>)
        return TFieldType::DateTime;
    else if constexpr (std::is_same_v<M, QString>)
        return TFieldType::WideString;
    else
        return TFieldType::Float;
}
} // namespace DeclValues

// One element of an array member (WareS01 … WareS12 of a line).
template<class R, class A>
struct TElement
{
    A R::*Array;
    int Index;
};
template<class R, class A>
TElement<R, A> Element(A R::*array, int index)
{
    return {array, index};
}

// The declaration of a table for the record type R: each column names the member it maps
// to, so that the compiler checks the mapping.
template<class R>
class TRecordDecl : public TTableDecl
{
public:
    // The table, its key column and member, and a function that declares the other columns:
    //     static const TRecordDecl<RDept> decl("departments", "Id", &RDept::Id, [](auto &d) {
    //         d.Text("Name", &RDept::Name).Text("Note", &RDept::Note);
    //     });
    template<class M, class F>
    TRecordDecl(const QString &table, const QString &key, M R::*member, F columns,
                TShow keyShow = {-1, "ID", false})
        : TTableDecl(table, key)
    {
        Add(key, TNullRule::Key, TWriteMode::Always, member, keyShow);
        columns(*this);
    }

    // Columns by rule; a TElement in place of the member maps one array element.
    template<class P> TRecordDecl &Text(const char *name, P member, TShow show = {})
    {
        return Add(name, TNullRule::Text, TWriteMode::Always, member, show);
    }
    template<class P> TRecordDecl &Memo(const char *name, P member, TShow show = {})
    {
        return Add(name, TNullRule::Text, TWriteMode::Always, member, show, TFieldType::Memo);
    }
    template<class P> TRecordDecl &Link(const char *name, P member, TShow show = {})
    {
        return Add(name, TNullRule::Link, TWriteMode::Always, member, show);
    }
    template<class P> TRecordDecl &Amount(const char *name, P member, TShow show = {})
    {
        return Add(name, TNullRule::Amount, TWriteMode::Always, member, show);
    }
    template<class P> TRecordDecl &Number(const char *name, P member, TShow show = {})
    {
        return Add(name, TNullRule::Nullable, TWriteMode::Always, member, show);
    }
    template<class P> TRecordDecl &Plain(const char *name, P member, TShow show = {})
    {
        return Add(name, TNullRule::Plain, TWriteMode::Always, member, show);
    }
    template<class P> TRecordDecl &Date(const char *name, P member, TShow show = {})
    {
        return Add(name, TNullRule::Nullable, TWriteMode::Always, member, show,
                   TFieldType::DateTime);
    }
    template<class P> TRecordDecl &Flag(const char *name, P member, TShow show = {})
    {
        return Add(name, TNullRule::Flag, TWriteMode::Always, member, show);
    }
    // The last column added is written on insert only, or never by the generated statements.
    TRecordDecl &OnInsert() { return SetLastMode(TWriteMode::OnInsert); }
    TRecordDecl &ReadOnly() { return SetLastMode(TWriteMode::Never); }
    // The last column added comes from the joined select, not from the table.
    TRecordDecl &Joined() { return SetLastMode(TWriteMode::Joined); }
    // The last column added is bound and read with this field type (dates in a QVariant).
    TRecordDecl &As(TFieldType type)
    {
        ColumnAt(m_bindings.size() - 1).Type = type;
        return *this;
    }

    // The index of the column that the member (or a TElement of it) maps to; raises when
    // no column does.
    template<class P>
    int IndexOf(P member) const
    {
        const std::ptrdiff_t offset = OffsetOf(Accessor(member));
        for (size_t i = 0; i < m_offsets.size(); ++i)
            if (m_offsets[i] == offset)
                return int(i);
        return DeclDetail::NoColumn(Table());
    }

    // The value a column stores for the record, by column index.
    QVariant Value(const R &record, int column) const
    {
        const TColumnDecl &c = Columns()[column];
        return m_bindings[size_t(column)].Get(record, c.Rule, c.Type);
    }
    // The parameters of InsertSql (insert) or UpdateSql (update).
    TDBParameters Params(const R &record, bool insert) const
    {
        return ParamsOf(record, [insert](TWriteMode mode) {
            return mode == TWriteMode::Always || (insert && mode == TWriteMode::OnInsert);
        });
    }
    // The parameters of RowInsertSql.
    TDBParameters RowParams(const R &record) const
    {
        return ParamsOf(record, [](TWriteMode mode) { return mode != TWriteMode::Joined; });
    }

    // Reads records from a loaded data set; the fields are looked up once, not per row.
    // A column the data set lacks raises, naming it.
    class TReader
    {
    public:
        TReader(const TRecordDecl &decl, const TDataSet *data) : m_decl(decl)
        {
            for (const TColumnDecl &c : decl.Columns())
                m_fields.push_back(FieldOf(data, c.Name));
        }
        TReader(const TRecordDecl &decl, std::vector<TField *> fields)
            : m_decl(decl), m_fields(std::move(fields))
        {
        }
        void Read(R &record) const
        {
            for (size_t i = 0; i < m_fields.size(); ++i) {
                const TColumnDecl &c = m_decl.Columns()[int(i)];
                m_decl.m_bindings[i].Set(record, m_fields[i], c.Rule, c.Type);
            }
        }
        R Record() const
        {
            R record;
            Read(record);
            return record;
        }
        // Writes the record into the data set's current row (in edit or insert state).
        void Write(const R &record) const
        {
            for (size_t i = 0; i < m_fields.size(); ++i)
                m_fields[i]->SetValue(m_decl.Value(record, int(i)));
        }
        const std::vector<TField *> &Fields() const { return m_fields; }

    private:
        const TRecordDecl &m_decl;
        std::vector<TField *> m_fields;
    };

    // Declares a typed set's persistent fields from the columns, in declaration order.
    template<class TSet>
    TReader AddFields(TSet &set) const
    {
        std::vector<TField *> fields;
        for (const TColumnDecl &c : Columns()) {
            const QString label = c.Show.Label ? QString::fromUtf8(c.Show.Label) : QString();
            fields.push_back(set.AddField(c.Type, c.Name, c.Show.Size, c.Show.Visible, label));
        }
        return TReader(*this, std::move(fields));
    }

private:
    struct TBinding
    {
        std::function<QVariant(const R &, TNullRule, TFieldType)> Get;
        std::function<void(R &, const TField *, TNullRule, TFieldType)> Set;
    };

    static TField *FieldOf(const TDataSet *data, const QString &name);

    template<class M>
    struct TMemberAccess
    {
        M R::*Ptr;
        using Value = M;
        M &Ref(R &r) const { return r.*Ptr; }
        const M &Ref(const R &r) const { return r.*Ptr; }
    };
    template<class Arr>
    struct TElementAccess
    {
        TElement<R, Arr> E;
        using Value = std::remove_cvref_t<decltype(std::declval<Arr &>()[0])>;
        Value &Ref(R &r) const { return (r.*E.Array)[E.Index]; }
        const Value &Ref(const R &r) const { return (r.*E.Array)[E.Index]; }
    };
    template<class M>
    static TMemberAccess<M> Accessor(M R::*member)
    {
        return {member};
    }
    template<class Arr>
    static TElementAccess<Arr> Accessor(TElement<R, Arr> element)
    {
        return {element};
    }

public:
    // A column by its rule and write mode (names built in a loop: WareS01 … WareS12).
    template<class P>
    TRecordDecl &Add(const char *name, TNullRule rule, TWriteMode mode, P member, TShow show,
                     std::optional<TFieldType> type = std::nullopt)
    {
        return Add(QString::fromLatin1(name), rule, mode, member, show, type);
    }
    template<class P>
    TRecordDecl &Add(const QString &name, TNullRule rule, TWriteMode mode, P member, TShow show,
                     std::optional<TFieldType> type = std::nullopt)
    {
        const auto access = Accessor(member);
        using M = typename decltype(access)::Value;
        TColumnDecl column;
        column.Column = ColumnText(name);
        column.Name = name;
        column.Rule = rule;
        column.Type = type.value_or(DeclValues::DefaultType<M>());
        column.Mode = mode;
        column.Show = show;
        m_offsets.push_back(OffsetOf(access));
        m_bindings.push_back(TBinding{
            [access](const R &r, TNullRule rl, TFieldType t) {
                return DeclValues::BindAny(access.Ref(r), rl, t);
            },
            [access](R &r, const TField *f, TNullRule rl, TFieldType t) {
                DeclValues::ReadAny(access.Ref(r), f, rl, t);
            }});
        AddColumn(std::move(column));
        return *this;
    }
private:
    template<class F>
    TDBParameters ParamsOf(const R &record, F written) const
    {
        TDBParameters params;
        params.reserve(Columns().size());
        for (int i = 0; i < Columns().size(); ++i) {
            const TColumnDecl &c = Columns()[i];
            if (written(c.Mode))
                params.append(DBParam(c.Name, Value(record, i)));
        }
        return params;
    }
    TRecordDecl &SetLastMode(TWriteMode mode)
    {
        ColumnAt(m_bindings.size() - 1).Mode = mode;
        Rebuild();
        return *this;
    }
    TColumnDecl &ColumnAt(size_t index);
    void Rebuild();

    // Where a member lies in the record: what identifies a column by its member.
    template<class A>
    static std::ptrdiff_t OffsetOf(const A &access)
    {
        static const R probe{};
        return reinterpret_cast<const char *>(&access.Ref(probe))
            - reinterpret_cast<const char *>(&probe);
    }

    std::vector<TBinding> m_bindings;
    std::vector<std::ptrdiff_t> m_offsets;
};

template<class R>
TField *TRecordDecl<R>::FieldOf(const TDataSet *data, const QString &name)
{
    return DeclDetail::FieldOf(data, name);
}

template<class R>
TColumnDecl &TRecordDecl<R>::ColumnAt(size_t index)
{
    return DeclDetail::ColumnAt(*this, int(index));
}

template<class R>
void TRecordDecl<R>::Rebuild()
{
    DeclDetail::Rebuild(*this);
}
