#pragma once

#include "masterdata/MasterSet.h"

#include <optional>

// A unit of measure; goods name their unit as text, so nothing refers to its key.
struct RUnit
{
    int Id = 0;
    QString Name;
    std::optional<double> Rate;
    QString NoteX;
    int RowVer = 0;                     // the stored version it was read at
    void Clear() { *this = RUnit(); }
};
using RUnits = QList<RUnit>;

class TUnitSet : public TMasterSetOf<RUnit>
{
    Q_OBJECT
public:
    TUnitSet();

    TField *NameFld;
    TField *RateFld;
    TField *NoteFld;

    static const TRecordDecl<RUnit> &Decl();
    static const TMasterTable &Table();
    // "单位名称必须填写" when the name is blank.
    static bool Check(const RUnit &data, QString *message);
    static TResult Save(RUnit &data);
    // The standard refusal with the driver's text comes back in error when the database
    // refuses.
    static TResult Delete(int id, std::optional<int> version = std::nullopt);
    static bool GetById(int id, RUnit &data);
};
