/*
 * Declares the department record and its set. The static members work without an instance, while
 * an instance exposes one field pointer per editable column.
 */
#pragma once

#include "masterdata/MasterSet.h"

struct RDept
{
    int Id = 0;
    QString Name;
    QString Mgr;
    QString Tel;
    QString Addr;
    QString Note;
    int RowVer = 0;                     // the stored version it was read at
    // Resets every member to its default, Id and RowVer included.
    void Clear() { *this = RDept(); }
};
using RDepts = QList<RDept>;

class TDeptSet : public TMasterSetOf<RDept>
{
    Q_OBJECT
public:
    TDeptSet();

    TField *NameFld;
    TField *MgrFld;
    TField *TelFld;
    TField *AddrFld;
    TField *NoteFld;

    static const TRecordDecl<RDept> &Decl();
    static const TMasterTable &Table();
    static bool Check(const RDept &data, QString *message);
    static TResult Save(RDept &data);
    static TResult Delete(int id, std::optional<int> version = std::nullopt);
    static bool GetById(int id, RDept &data);
};
