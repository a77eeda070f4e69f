#pragma once

#include "data/CustomWhere.h"
#include "masterdata/MasterSet.h"

#include <array>
#include <optional>

// Which supplier offers which goods item at which price, with the supplier's contact and
// the goods attributes under their aliases.
struct RSuppware
{
    int Id = 0;
    int SupplierId = 0;
    int WareId = 0;
    std::optional<double> Price;
    std::optional<double> TaxPrice;
    QString Notes;
    QString SuppName;
    QString SuppLinkman;
    QString SuppMobile;
    QString SuppTel;
    QString SuppFax;
    QString SuppAddr;
    QString SuppCredits;
    std::array<QString, 12> WareS;      // WareS01 … WareS12
    int RowVer = 0;                     // the stored version it was read at
};
using RSuppwares = QList<RSuppware>;

class TSuppwareWhere : public TCustomWhere
{
    Q_OBJECT
public:
    TSuppwareWhere();
    TField *SupplierIdFld;
    TField *SuppNameFld;
    TField *SuppCreditsFld;
    TField *WareIdFld;
    std::array<TField *, 5> WareSFld;   // WareS01 … WareS05
    QString Conditions(const TDatabase &database) const;
};

class TSuppwareSet : public TMasterSetOf<RSuppware>
{
    Q_OBJECT
public:
    TSuppwareSet();

    TSuppwareWhere *Where() const { return m_where; }
    int Load();
    int LoadAll() override;
    bool LoadById(int id) override;

    TField *SupplierIdFld;
    TField *WareIdFld;
    TField *PriceFld;
    TField *TaxPriceFld;
    TField *NotesFld;
    TField *SuppNameFld;
    TField *SuppLinkmanFld;
    TField *SuppMobileFld;
    TField *SuppTelFld;
    TField *SuppFaxFld;
    TField *SuppAddrFld;
    TField *SuppCreditsFld;
    std::array<TField *, 12> WareSFld;

    // Saves, then puts the record into the loaded set.
    TResult SaveItem(RSuppware &data);
    // Deletes the current row (over the version it was read at) in the database, then
    // from the set.
    TResult DeleteCurrentItem();

    static const TRecordDecl<RSuppware> &Decl();
    static const TMasterTable &Table();
    static QString SelectSql();
    static TResult Save(RSuppware &data);
    static TResult Delete(int id, std::optional<int> version = std::nullopt);
    static bool GetById(int id, RSuppware &data);

private:
    TSuppwareWhere *m_where;
};
