#pragma once

#include "masterdata/MasterSet.h"

// A warehouse (used by the warehouse side's documents, edited here).
struct RHouse
{
    int Id = 0;
    QString Name;
    QString Mgr;
    QString Tel;
    QString Note;
    int RowVer = 0;                     // the stored version it was read at
    void Clear() { *this = RHouse(); }
};
using RHouses = QList<RHouse>;

class THouseSet : public TMasterSetOf<RHouse>
{
    Q_OBJECT
public:
    THouseSet();

    TField *NameFld;
    TField *MgrFld;
    TField *TelFld;
    TField *NoteFld;

    static const TRecordDecl<RHouse> &Decl();
    static const TMasterTable &Table();
    static bool Check(const RHouse &data, QString *message);
    static TResult Save(RHouse &data);
    static TResult Delete(int id, std::optional<int> version = std::nullopt);
    static bool GetById(int id, RHouse &data);
};
