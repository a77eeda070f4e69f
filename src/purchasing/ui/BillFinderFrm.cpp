/*
 * Builds the bill finder windows. AddFinderList installs the list view and names its grid. The
 * goods bill finder places the shared criteria fields a kind names in a fixed grid of the criteria
 * panel.
 */
#include "purchasing/ui/BillFinderFrm.h"

#include "grids/ui/ksDBGrid.h"
#include "grids/ui/ksDateTimePicker.h"
#include "grids/ui/ksEdit.h"
#include "masterdata/WareCaptions.h"
#include "masterdata/ui/Lookups.h"
#include "reports/frame/CriteriaPanel.h"

void TBillFinderFrm::AddFinderList(TCriteriaView list)
{
    AddView(std::move(list));
    // DBGrid1 holds the grid current after AddView; the criteria are then reset.
    DBGrid1 = Grid();
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ResetClick();
}

TGoodsBillFinderFrm::TGoodsBillFinderFrm(QWidget *owner, const QString &name,
                                         TCustomWhere *where, const TGoodsBillCriteria &c)
    : TBillFinderFrm(owner, {name, QStringLiteral("打开"), QString(), true}, where)
{
    // Positions are {row, column} or {row, column, span}. Row 0 holds the dates and audit, row 1
    // type, buyer and department, row 2 the supplier over two columns and the category, row 3 the
    // goods over two columns, and row 4 the three goods texts.
    TCriteriaPanel *p = Panel();
    edtBeginDate = static_cast<TksDateTimePicker *>(p->Add(c.BeginDate,
                                                           QStringLiteral("日期(始)"), {0, 0}));
    edtEndDate = static_cast<TksDateTimePicker *>(p->Add(c.EndDate, QStringLiteral("日期(止)"),
                                                         {0, 1}));
    cmbCheck = static_cast<TChoiceCombo *>(p->Add(c.CheckStatus, QStringLiteral("审核"),
                                                  {0, 2}));
    lkpType = static_cast<TLookupCombo *>(p->Add(c.Type, c.TypeCaption, {1, 0}));
    lkpBuyman = static_cast<TLookupCombo *>(p->Add(c.Buyman, QStringLiteral("采购员"),
                                                   {1, 1}));
    lkpDept = static_cast<TLookupCombo *>(p->Add(c.Dept, QStringLiteral("部门"), {1, 2}));
    edtSupplier = static_cast<TLookupEdit *>(p->Add(c.Supplier, QStringLiteral("供货商"),
                                                    {2, 0, 2}));
    edtCata = static_cast<TLookupEdit *>(p->Add(c.Cata, QStringLiteral("货品类别"), {2, 2}));
    edtWare = static_cast<TLookupEdit *>(p->Add(c.Ware, QStringLiteral("货物"), {3, 0, 2}));
    // The goods text captions are taken from WareCaptions rather than fixed.
    const auto caption = [](const char *field) {
        return WareCaptions::Caption(QLatin1String(field));
    };
    edtWareS01 = static_cast<TksEdit *>(p->Add(c.WareS01, caption("WareS01"), {4, 0}));
    edtWareS02 = static_cast<TksEdit *>(p->Add(c.WareS02, caption("WareS02"), {4, 1}));
    edtWareS03 = static_cast<TksEdit *>(p->Add(c.WareS03, caption("WareS03"), {4, 2}));
}
