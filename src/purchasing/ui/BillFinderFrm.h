#pragma once

#include "reports/frame/CriteriaFrm.h"

#include "data/DataSet.h"

#include <QStringList>

#include <utility>
#include <vector>

class TChoiceCombo;
class TField;
class TLookupCombo;
class TLookupEdit;
class TksDateTimePicker;
class TksEdit;

// The list of a bill finder: the bills found, with a sum under the footer fields and widths
// until the operator saves a layout of his own.
struct TBillListDecl
{
    int Layout = 0;
    QStringList Footers;
    std::vector<std::pair<const char *, int>> Widths;   // field name, characters
    // Each find in key order, so that 上一单 and 下一单 walk the bills as they were entered.
    bool KeyOrder = false;
};

// A bill window's finder "打开": criteria over the kind's bills and the list of those found,
// which the window's 上一单 and 下一单 then walk; "打开" or a double click closes it with OK
// on a row. A kind places its criteria, then ends its constructor with AddBillList.
class TBillFinderFrm : public TCriteriaFrm
{
    Q_OBJECT
public:
    TksDBGrid *DBGrid1 = nullptr;

protected:
    using TCriteriaFrm::TCriteriaFrm;

    // The list over the set (anything with DataSet(), Where() and Query()); the criteria
    // are reset.
    template<class TSet>
    void AddBillList(TSet *set, const TBillListDecl &decl)
    {
        TCriteriaView list;
        list.Layout = decl.Layout;
        list.Footers = decl.Footers;
        list.Widths = decl.Widths;
        list.Create = [set, keyOrder = decl.KeyOrder](QObject *) {
            return TCriteriaSource::Of(set, [set, keyOrder] {
                set->Query();
                if (keyOrder)
                    set->DataSet()->SetSortText(QStringLiteral("Id"));
                set->DataSet()->First();
            });
        };
        AddFinderList(std::move(list));
    }

private:
    void AddFinderList(TCriteriaView list);
};

// The criteria of the bills with goods lines (arrivals, orders), placed alike in their
// finders: the kind names its criteria fields.
struct TGoodsBillCriteria
{
    TField *BeginDate, *EndDate, *CheckStatus, *Type, *Buyman, *Dept, *Supplier, *Cata,
        *Ware, *WareS01, *WareS02, *WareS03;
    QString TypeCaption;            // "类型" (arrivals), "类别" (orders)
};

class TGoodsBillFinderFrm : public TBillFinderFrm
{
    Q_OBJECT
public:
    TGoodsBillFinderFrm(QWidget *owner, const QString &name, TCustomWhere *where,
                        const TGoodsBillCriteria &criteria);

    TksDateTimePicker *edtBeginDate;    // "日期(始)", may stay empty
    TksDateTimePicker *edtEndDate;      // "日期(止)"
    TChoiceCombo *cmbCheck;             // "审核"
    TLookupCombo *lkpType;
    TLookupCombo *lkpBuyman;            // "采购员"
    TLookupCombo *lkpDept;              // "部门"
    TLookupEdit *edtSupplier;
    TLookupEdit *edtCata;
    TLookupEdit *edtWare;
    TksEdit *edtWareS01;
    TksEdit *edtWareS02;
    TksEdit *edtWareS03;
};
