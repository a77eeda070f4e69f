#pragma once

#include "masterdata/MasterSet.h"

// An employee: the buyers, handlers and applicants that bills name.
struct REmployee
{
    int Id = 0;
    QString Name;
    QString Sex;
    QString Tel;
    QString Addr;
    QString Note;
    int RowVer = 0;                     // the stored version it was read at
    void Clear() { *this = REmployee(); }
};
using REmployees = QList<REmployee>;

class TEmployeeSet : public TMasterSetOf<REmployee>
{
    Q_OBJECT
public:
    TEmployeeSet();

    TField *NameFld;
    TField *SexFld;
    TField *TelFld;
    TField *AddrFld;
    TField *NoteFld;

    static const TRecordDecl<REmployee> &Decl();
    static const TMasterTable &Table();
    // "名称不能为空" when the name is blank.
    static bool Check(const REmployee &data, QString *message);
    static TResult Save(REmployee &data);
    // Also detaches the operator account and the categories the employee buys for.
    static TResult Delete(int id, std::optional<int> version = std::nullopt);
    static bool GetById(int id, REmployee &data);
};
