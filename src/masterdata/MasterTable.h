#pragma once

#include "data/Database.h"
#include "data/Result.h"
#include "data/TableCaptions.h"
#include "data/TableDecl.h"

#include <QStringList>
#include <QVariant>

#include <optional>

class TField;

// One master table: its column declaration (which makes the statements) and the columns
// of other tables that refer to its rows.
class TMasterTable
{
public:
    explicit TMasterTable(const TTableDecl &decl, QStringList referringColumns = {},
                          QStringList ownedTables = {}, QStringList extraReferences = {});

    const TTableDecl &Decl;
    QString Table;
    QString Key;
    // Columns named like this elsewhere hold a key of this table ("WareId", "DeptId" …).
    QStringList ReferringColumns;
    // Tables whose referring rows go with the record (a supplier's documents and prices).
    QStringList OwnedTables;
    // Referring columns given table by table ("buplanfrm.TypeId").
    QStringList ExtraReferences;

    // Inserts (key 0 or below: a new key, max+1 read inside the transaction, written back)
    // or updates every declared column, in one transaction. A record that another
    // workstation saved since it was read (its version) or deleted is refused and nothing is
    // written, as is one that names a record deleted meanwhile; a statement the database
    // refuses comes back in the program's words.
    template<class R>
    TResult Save(const TRecordDecl<R> &decl, R &record, int &id) const
    {
        const bool insert = id <= 0;
        TResult saved = SaveParams(decl.Params(record, insert), id);
        if (saved)
            decl.Wrote(record, insert);
        return saved;
    }

    // Inserts under a key the caller allocated inside its own open transaction (an import
    // reads NewId once and counts on from there): the insert is the only statement.
    template<class R>
    bool InsertKeyed(const TRecordDecl<R> &decl, const R &record, int key) const
    {
        return Write(decl.Params(record, true), key, true);
    }

    // The bills and tables that refer to the row, one line each; empty when none.
    QString References(int id) const;
    // Deletes the row and runs the clean-ups (statements with the parameter :Id) in one
    // transaction. A row that bills refer to, also one that a bill saved at the same moment
    // names, is refused with the standard refusal and nothing is deleted. Given the version
    // the row was read at, a row that another workstation saved since is refused as
    // outdated instead of deleted unseen.
    TResult Delete(int id, const QStringList &cleanUps = {},
                   std::optional<int> version = std::nullopt) const;

    TDatabase &Database() const { return TheDatabase(); }

private:
    TResult SaveParams(TDBParameters params, int &id) const;
    bool Write(TDBParameters params, int key, bool insert) const;
    bool Exists(int id) const;
    struct TReference { QString Table; QString Column; };
    QList<TReference> ReferenceList() const;
};

// Nullable values as records hold them and as statements bind them.
inline QVariant Nullable(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant();
}
inline QVariant Nullable(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant();
}
std::optional<double> OptFloat(const TField *field);
std::optional<int> OptInt(const TField *field);
