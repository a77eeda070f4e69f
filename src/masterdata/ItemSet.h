#pragma once

#include "masterdata/MasterSet.h"

// The small tables of a name and a note: bank and cash accounts, plan types, order types,
// payable items. One set class each, on one base.
struct RItem
{
    int Id = 0;
    QString Name;
    QString Note;
    int RowVer = 0;                     // the stored version it was read at
    void Clear() { *this = RItem(); }
};
using RBank = RItem;
using RbuPlanType = RItem;
using RbuOrderType = RItem;
using RShldoutItem = RItem;
using RItems = QList<RItem>;

class TItemSet : public TMasterSetOf<RItem>
{
    Q_OBJECT
public:
    TItemSet(const TMasterTable &table, const TRecordDecl<RItem> &decl);

    TField *NameFld;
    TField *NoteFld;

    // "名称不能为空" when the name is blank.
    static bool Check(const RItem &data, QString *message);

protected:
    // The two columns of a table of the family, with the name's size and caption.
    static void DeclareColumns(TRecordDecl<RItem> &decl, int nameSize, int noteSize,
                               const char *nameCaption = "名称");
};

// The class-level operations of one table of the family.
template<class Self>
class TItemSetOf : public TItemSet
{
public:
    TItemSetOf() : TItemSet(Self::Table(), Self::Decl()) {}
    static TResult Save(RItem &data) { return Self::Table().Save(Self::Decl(), data, data.Id); }
    static TResult Delete(int id, std::optional<int> version = std::nullopt)
    {
        return Self::Table().Delete(id, {}, version);
    }
    static bool GetById(int id, RItem &data) { return ReadById<Self>(id, data); }
};

class TBankSet : public TItemSetOf<TBankSet>
{
public:
    static const TRecordDecl<RItem> &Decl();
    static const TMasterTable &Table();
};

class TbuPlanTypeSet : public TItemSetOf<TbuPlanTypeSet>
{
public:
    static const TRecordDecl<RItem> &Decl();
    static const TMasterTable &Table();
};

class TbuOrderTypeSet : public TItemSetOf<TbuOrderTypeSet>
{
public:
    static const TRecordDecl<RItem> &Decl();
    static const TMasterTable &Table();
};

class TShldoutItemSet : public TItemSetOf<TShldoutItemSet>
{
public:
    static const TRecordDecl<RItem> &Decl();
    static const TMasterTable &Table();
};
