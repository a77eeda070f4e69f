/*
 * Builds the purchase order window on top of the generic bill form. The constructor creates the
 * line set and the finder's order list, which the window owns, then builds the header controls and
 * the line grid, and adds the arrival side button. Display copies an ROrder into the controls and
 * the line set, and Collect reads them back, turning each picked date into that date at midnight
 * and recomputing the total from the lines. The picker and finder dialogs are created on first use
 * and kept afterwards. Goods chosen in the picker come back through AddWare, and MakeArrival turns
 * the audited order (m_current) into a bill opened in the bkBuy window.
 */
#include "purchasing/ui/buOrderBillFrm.h"

#include "purchasing/BuyBill2.h"
#include "purchasing/BuyBillPrint.h"
#include "purchasing/LineLimits.h"
#include "purchasing/OrderSet.h"
#include "purchasing/OrderdlSet.h"
#include "purchasing/ui/PurchasingLayouts.h"
#include "purchasing/ui/buOrderFinderFrm.h"
#include "purchasing/ui/buOrderPickerFrm.h"

#include "config/PickList.h"
#include "data/Messages.h"
#include "grids/ui/BillGrid.h"
#include "grids/ui/ksDateTimePicker.h"
#include "grids/ui/ksEdit.h"
#include "masterdata/WareCaptions.h"
#include "masterdata/ui/Lookups.h"
#include "reports/Rep.h"
#include "reports/ReportGroups.h"
#include "reports/ui/ReporterFrm.h"
#include "shell/base/Mall.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>

namespace {
// Drops the time part of a stored date-time. A null value stays null, so an empty date does not
// become a variant holding an invalid date.
QVariant DateOf(const QVariant &value)
{
    return value.isNull() ? QVariant() : QVariant(value.toDateTime().date());
}

// The counterpart of DateOf for saving: a picked date becomes that date at 00:00, and a cleared
// picker (null) stays null.
QVariant MidnightOf(const QVariant &date)
{
    return date.isNull() ? QVariant() : QVariant(QDateTime(date.toDate(), QTime(0, 0)));
}
} // namespace

TbuOrderBillFrm::TbuOrderBillFrm(QWidget *owner)
    : TBillFrmOf(owner, [] {
          // The declaration gives the form name, the window caption and the layout of the line
          // grid.
          TBillKindDecl decl{QStringLiteral("buOrderBillFrm"), QStringLiteral("采购订单"),
                             Layouts::OrderLines};
          decl.AuditFailure.clear();        // a lost audit of an order says nothing
          return decl;
      }())
{
    // Both sets are parented to the window, so Qt deletes them together with it.
    m_lines = new TOrderdlSet;
    m_lines->setParent(this);
    m_finderList = new TOrderSet;
    m_finderList->setParent(this);
    CreateHeader();
    SetupGrid();
    // The button is enabled in the browse and audited states only when the shell has the bkBuy
    // bill. Otherwise it gets a state mask of 0.
    btnArrival = AddSideButton(QStringLiteral("生成到货"),
                               TheMall().HasBill(bkBuy) ? InStates({bsBrowse, bsAudited}) : 0,
                               [this] { MakeArrival(); });
    btnArrival->setObjectName(QStringLiteral("btnArrival"));
    ShowClosed();
}

// Creates every header control, gives it an object name, places it on the header by row and
// column, and registers the four lookups that must have a selection.
void TbuOrderBillFrm::CreateHeader()
{
    edtBizDate = new TksDateTimePicker(this);
    edtBizDate->Editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edtBizDate->Editor()->setCalendarPopup(true);
    lkpType = new TLookupCombo(MasterDecl<TbuOrderTypeSet>(), this);
    lkpType->Fill();
    edtOldCode = new TksEdit(this);
    // These length caps (30 here, 250 for the note) bound what Collect copies into OldCode and
    // Note.
    edtOldCode->setMaxLength(30);
    lkpHouse = new TLookupCombo(MasterDecl<TDeptSet>(), this);
    lkpHouse->Fill();
    lkpClient = new TLookupCombo(MasterDecl<TSupplierSet>(), this);
    lkpClient->Fill();
    edtTaxRate = new TksEdit(this);
    // Integer entry only, limited to the range 0..LineLimits::MaxTaxRate.
    edtTaxRate->SetEditType(TEditType::etInteger);
    edtTaxRate->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtTaxRate->SetLimits(0, LineLimits::MaxTaxRate, QStringLiteral("含税(%)"));
    // Built without a master declaration and filled from the plPayModes pick list. Collect reads
    // its current text, so a typed value is kept as it was typed.
    cmbPaymethod = new TLookupCombo(this);
    cmbPaymethod->FillPickList(plPayModes);
    lkpBuyman = new TLookupCombo(MasterDecl<TEmployeeSet>(), this);
    lkpBuyman->Fill();
    edtNote = new TksEdit(this);
    edtNote->setMaxLength(250);
    edtTimeLimit = new TksDateTimePicker(this, true);
    edtTimeLimit->Editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edtTimeLimit->Editor()->setCalendarPopup(true);
    const std::pair<QWidget *, const char *> names[] = {
        {edtBizDate, "edtBizDate"}, {lkpType, "lkpType"}, {edtOldCode, "edtOldCode"},
        {lkpHouse, "lkpHouse"}, {lkpClient, "lkpClient"}, {edtTaxRate, "edtTaxRate"},
        {cmbPaymethod, "cmbPaymethod"}, {lkpBuyman, "lkpBuyman"}, {edtNote, "edtNote"},
        {edtTimeLimit, "edtTimeLimit"}};
    for (const auto &[control, name] : names)
        control->setObjectName(QLatin1String(name));

    // AddHeaderField takes row, column, caption and control, plus an optional pick action. The
    // labels it returns for the required fields are kept for AddRequired below.
    AddHeaderField(0, 0, QStringLiteral("日期"), edtBizDate);
    QLabel *type = AddHeaderField(0, 1, QStringLiteral("类别"), lkpType,
                                  [this] { lkpType->Pick(); });
    AddHeaderField(0, 2, QStringLiteral("单  号"), edtOldCode);
    QLabel *house = AddHeaderField(1, 0, QStringLiteral("部门"), lkpHouse);
    QLabel *client = AddHeaderField(1, 1, QStringLiteral("供货商"), lkpClient,
                                    [this] { lkpClient->Pick(); });
    AddHeaderField(1, 2, QStringLiteral("含税(%)"), edtTaxRate);
    AddHeaderField(2, 0, QStringLiteral("付款方式"), cmbPaymethod);
    QLabel *buyman = AddHeaderField(2, 1, QStringLiteral("经手人"), lkpBuyman,
                                    [this] { lkpBuyman->Pick(); });
    AddHeaderField(2, 2, QStringLiteral("交货期"), edtTimeLimit);
    AddHeaderField(3, 0, QStringLiteral("备注"), edtNote, {}, 3);
    const std::pair<QLabel *, TLookupCombo *> required[] = {
        {type, lkpType}, {client, lkpClient}, {house, lkpHouse}, {buyman, lkpBuyman}};
    // The init-capture copies the pointer, because structured bindings cannot be captured directly
    // before C++20. A selection counts only when its id is above 0.
    for (const auto &[label, combo] : required)
        AddRequired(label, combo, [combo = combo] { return combo->SelectedId() > 0; });
}

void TbuOrderBillFrm::SetupGrid()
{
    // The attribute widths set after the display defaults apply only until the operator saves a
    // layout.
    ApplyOrderLineDisplay(*m_lines);
    // Until the operator saves a layout of his own.
    WareCaptions::ShowAttributes(*m_lines->DataSet(), {9, 22, 7, 11, 0, 0, 0, 0, 0, 0, 0, 5});
    for (TField *field : {m_lines->WareColorFld, m_lines->WareSizeFld, m_lines->WarePropFld})
        field->DisplayWidth = 5;
    for (TField *field : {m_lines->QtyFld, m_lines->PriceFld, m_lines->FundFld})
        field->DisplayWidth = 10;
    m_lines->DiscountFld->DisplayWidth = 5;
    m_lines->dlNoteFld->DisplayWidth = 16;
    for (TField *field : {m_lines->PlanCodeFld, m_lines->AppCodeFld})
        field->DisplayWidth = 11;
    // Applies the shared line limits to quantity and price before the set is handed to the grid.
    LineLimits::Apply(m_lines->QtyFld, m_lines->PriceFld);
    // Hands the line set to the base form. The column settings that follow go through DBGrid1.
    SetLineSet(m_lines->DataSet());
    // All twelve attribute columns, plus ware id, amount, plan code and application code, are
    // read-only in the grid.
    for (TField *field : m_lines->WareSFld)
        DBGrid1->SetColumnReadOnly(field, true);
    for (TField *field : {m_lines->WareIdFld, m_lines->FundFld, m_lines->PlanCodeFld,
                          m_lines->AppCodeFld})
        DBGrid1->SetColumnReadOnly(field, true);
    // Only the amount and quantity columns get a total in the footer.
    for (TField *field : {m_lines->FundFld, m_lines->QtyFld})
        DBGrid1->SetSumFooter(field);
}

void TbuOrderBillFrm::Display(const ROrder &order)
{
    ShowCode(order.Code);
    edtBizDate->SetAsDate(DateOf(order.BizDate));
    lkpType->SelectId(order.TypeId);
    edtOldCode->setText(order.OldCode);
    lkpHouse->SelectId(order.DeptId);
    lkpClient->SelectId(order.SupplierId);
    // The tax rate is shown as its integer text, and the pay method as free text rather than as a
    // selection.
    edtTaxRate->setText(QString::number(order.TaxRate));
    cmbPaymethod->setEditText(order.Paymethod);
    lkpBuyman->SelectId(order.BuymanId);
    edtNote->setText(order.Note);
    edtTimeLimit->SetAsDate(DateOf(order.TimeLimit));
    ShowStatus(order.Billman, order.BillTime, order.Checkman, order.CheckTime);
    // Lines are loaded last, after the header and status are shown.
    m_lines->SetAsDatas(order.Lines);
}

void TbuOrderBillFrm::Collect(ROrder &order)
{
    // Each lookup's name is copied along with its id, so the order carries the texts shown on
    // screen.
    order.BizDate = MidnightOf(edtBizDate->AsDate());
    order.TypeId = lkpType->SelectedId();
    order.TypeName = lkpType->SelectedName();
    order.OldCode = edtOldCode->text();
    order.DeptId = lkpHouse->SelectedId();
    order.DeptName = lkpHouse->SelectedName();
    order.SupplierId = lkpClient->SelectedId();
    order.SupplierName = lkpClient->SelectedName();
    // An empty or non-numeric tax text becomes 0 through toInt.
    order.TaxRate = edtTaxRate->text().trimmed().toInt();
    order.Paymethod = cmbPaymethod->currentText().trimmed();
    order.BuymanId = lkpBuyman->SelectedId();
    order.BuymanName = lkpBuyman->SelectedName();
    order.Note = edtNote->text();
    order.TimeLimit = MidnightOf(edtTimeLimit->AsDate());
    order.Lines = m_lines->AsDatas();
    // TotalFund is recomputed from the collected lines rather than taken from the grid footer.
    order.TotalFund = TOrderBill2::TotalOf(order.Lines);
}

bool TbuOrderBillFrm::CheckLines(const ROrder &)
{
    // Requires at least one line and valid values in QtyFld; the second check runs only when the
    // first passes.
    return CheckLinesPresent() && CheckLineQuantities(m_lines->QtyFld);
}

bool TbuOrderBillFrm::CheckLineDelete(QString &text)
{
    // With an empty set the id passed is 0, so no field of a missing record is read.
    const int dlId = m_lines->DataSet()->IsEmpty() ? 0 : m_lines->dlIdFld->AsInteger();
    const TResult checked = TOrderBill2::CheckLineDelete(dlId);
    // The result text is handed back even when the deletion is allowed.
    text = checked.Text;
    return checked.Ok;
}

void TbuOrderBillFrm::PrintCurrent()
{
    TProjRep rep;
    // Prints m_current together with the supplier record selected in lkpClient and the current
    // grid lines.
    AddOrderBillReportData(rep, m_current, lkpClient->Selected<RSupplier>(), *m_lines);
    ShowReporter(rep, ReportGroups::OrderBill, this);
}

bool TbuOrderBillFrm::RunFinder()
{
    // Made once and kept, so that the criteria stay as they were left.
    if (!m_finder) {
        m_finder = new TbuOrderFinderFrm(this, m_finderList);
        // Placed 20 pixels right of and below the window the first time only; later calls keep
        // whatever position it has.
        m_finder->move(pos() + QPoint(20, 20));
    }
    // True only when the finder closes with OK.
    return m_finder->exec() == QDialog::Accepted;
}

TDataSet *TbuOrderBillFrm::FinderList() const
{
    return m_finderList->DataSet();
}

void TbuOrderBillFrm::AddLines()
{
    // The supplier is checked first, then the department; the first one missing stops the call.
    if (!RequireChosen(lkpClient->SelectedId(), lkpClient, QStringLiteral("请先选择供货商."))
        || !RequireChosen(lkpHouse->SelectedId(), lkpHouse, QStringLiteral("请先选择部门.")))
        return;
    // The callback is attached once, when the picker is created. Later calls reuse the same
    // picker.
    if (!m_picker) {
        m_picker = new TbuOrderPickerFrm(this);
        m_picker->OnWare = [this](const RWare &ware) { AddWare(ware); };
    }
    // The supplier and department are passed on every call, because they may have changed since
    // the picker was made.
    m_picker->SetSupplier(lkpClient->SelectedId(), lkpClient->SelectedName());
    m_picker->SetDept(lkpHouse->SelectedId());
    m_picker->SetMode(TbuOrderPickerFrm::pmOther);
    m_picker->ShowBeside(this);
}

void TbuOrderBillFrm::AddWare(const RWare &ware)
{
    ROrderdl line;
    line.WareId = ware.Id;
    // Copies all twelve ware attributes by the field names of WareSFld, so the order of those
    // fields decides which attribute goes into which slot.
    for (int i = 0; i < 12; ++i)
        line.WareS[i] = WareCaptions::AttributeOf(ware, m_lines->WareSFld[i]->FieldName);
    line.Discount = 1;
    // The append runs inside TakeLine, which is also given QtyFld.
    TakeLine([&] { m_lines->AppendLine(line); }, m_lines->QtyFld);
}

void TbuOrderBillFrm::MakeArrival()
{
    // The button is also enabled in the browse state, so this check is what refuses an order that
    // has not been audited.
    if (State() != bsAudited) {
        ShowInfo(QStringLiteral("订单必须审核后才能生成收货单"));
        return;
    }
    // The arrival is built from m_current, the order as loaded or saved, not from the controls.
    const RBuy bill = TBuyBill2::FromOrder(m_current);
    // An empty result means every line of the order is already received or stopped. The order code
    // is shown in the message.
    if (bill.Lines.isEmpty()) {
        ShowInfo(QStringLiteral("订单%1的明细都已到齐或中止, 没有待收货的数量.")
                     .arg(m_current.Code));
        return;
    }
    TheMall().OpenBill<bkBuy>(this, bill);
}
