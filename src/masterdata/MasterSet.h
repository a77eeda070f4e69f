#pragma once

#include "data/RecordSet.h"
#include "masterdata/MasterTable.h"

// Base of the master record sets: loads all rows or one row by key, and locates the row
// that a written record goes into. Writing a record into the set never touches the
// database; the class-level Save and Delete of each set do.
class TMasterSet : public TRecordSet
{
    Q_OBJECT
public:
    explicit TMasterSet(const TMasterTable &table,
                        QString orderBy = QStringLiteral(" order by Id"));

    // All rows of the table; the record count.
    virtual int LoadAll();
    // The row with that key; true when exactly one came back.
    virtual bool LoadById(int id);
    TField *IdFld = nullptr;

protected:
    // Puts the set on the row with that key in edit state, or appends a new row.
    void EditOrAppend(int id);
    const TMasterTable &m_table;
    QString m_orderBy;
};

// A master set whose fields are the declared columns of its record type R (keyed by
// R::Id): the fields, AsData and SetAsData come from the declaration.
template<class R>
class TMasterSetOf : public TMasterSet
{
public:
    TMasterSetOf(const TMasterTable &table, const TRecordDecl<R> &decl,
                 QString orderBy = QStringLiteral(" order by Id"))
        : TMasterSet(table, std::move(orderBy)), m_decl(decl), m_fields(decl.AddFields(*this))
    {
        IdFld = Field(&R::Id);
    }

    R AsData() const { return m_fields.Record(); }
    void SetAsData(const R &data)
    {
        EditOrAppend(data.Id);
        m_fields.Write(data);
        DataSet()->Post();
    }

protected:
    // The field of the column that the member maps to.
    template<class P>
    TField *Field(P member) const
    {
        return m_fields.Fields()[size_t(m_decl.IndexOf(member))];
    }

    const TRecordDecl<R> &m_decl;
    typename TRecordDecl<R>::TReader m_fields;
};

// The stored record with that key, read through a set of its own table; false when no row
// has that key (deleted meanwhile).
template<class TSet, class R>
bool ReadById(int id, R &data)
{
    TSet set;
    if (!set.LoadById(id))
        return false;
    data = set.AsData();
    return true;
}

// Text of a field, empty for null.
QString TextOf(const TField *field);
