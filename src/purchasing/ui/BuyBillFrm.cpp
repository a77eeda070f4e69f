/*
 * Runs the arrival bill window over RBuy, built on TBillFrmOf. The constructor makes the line set,
 * the type set and the finder's sum set, builds the header and the grid, adds the "生成检验" side
 * button and starts closed. Display and Collect move a record into the controls and back.
 * CheckLines vets the lines before TBillFrmOf saves. AddLines opens a shared TBuyPickerFrm whose
 * callbacks append lines through AddWare and AddOrderLine. Editing the tax rate passes the new
 * rate to the line set.
 */
#include "purchasing/ui/BuyBillFrm.h"

#include "purchasing/BuyBillPrint.h"
#include "purchasing/BuyBillSums.h"
#include "purchasing/BuyTypeSet.h"
#include "purchasing/BuydlSet.h"
#include "purchasing/LineLimits.h"
#include "purchasing/ui/BuyFinderFrm.h"
#include "purchasing/ui/BuyPickerFrm.h"
#include "purchasing/ui/PurchasingLayouts.h"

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

TBuyBillFrm::TBuyBillFrm(QWidget *owner)
    : TBillFrmOf(owner,
                 {QStringLiteral("BuyBillFrm"), QStringLiteral("采购收货"), Layouts::BuyLines, true})
{
    // All three sets are children of the window, which owns and deletes them.
    m_lines = new TBuydlSet;
    m_lines->setParent(this);
    m_types = new TBuyTypeSet;
    m_types->setParent(this);
    m_finderSums = new TBuyBillSums;
    m_finderSums->setParent(this);
    CreateHeader();
    SetupGrid();
    // The button is enabled in the audited state only when the quality bill kind is registered;
    // otherwise its state mask is 0.
    btnQuality = AddSideButton(QStringLiteral("生成检验"),
                               TheMall().HasBill(bkQuality) ? InStates({bsAudited}) : 0,
                               [this] { MakeInspection(); });
    btnQuality->setObjectName(QStringLiteral("btnQuality"));
    // The window opens closed and shows nothing until a bill is loaded or made.
    ShowClosed();
}

void TBuyBillFrm::CreateHeader()
{
    edtBizDate1 = new TksDateTimePicker(this);
    edtBizDate1->Editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edtBizDate1->Editor()->setCalendarPopup(true);
    lkpType1 = new TLookupCombo(this);
    // The type set is queried once and fills the type lookup. CheckLines later locates the same
    // set to read a type's sign.
    m_types->Query();
    lkpType1->FillFrom(*m_types->DataSet());
    edtOldCode1 = new TksEdit(this);
    edtOldCode1->setMaxLength(50);
    lkpClient1 = new TLookupCombo(MasterDecl<TSupplierSet>(), this);
    lkpClient1->Fill();
    edtTaxRate1 = new TksEdit(this);
    edtTaxRate1->SetEditType(TEditType::etInteger);
    edtTaxRate1->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The tax rate is a whole number from 0 to LineLimits::MaxTaxRate.
    edtTaxRate1->SetLimits(0, LineLimits::MaxTaxRate, QStringLiteral("含税(%)"));
    lkpHouse1 = new TLookupCombo(MasterDecl<TDeptSet>(), this);
    lkpHouse1->Fill();
    lkpBuyman1 = new TLookupCombo(MasterDecl<TEmployeeSet>(), this);
    lkpBuyman1->Fill();
    edtNote1 = new TksEdit(this);
    edtNote1->setMaxLength(50);
    const std::pair<QWidget *, const char *> names[] = {
        {edtBizDate1, "edtBizDate1"}, {lkpType1, "lkpType1"}, {edtOldCode1, "edtOldCode1"},
        {lkpClient1, "lkpClient1"}, {edtTaxRate1, "edtTaxRate1"}, {lkpHouse1, "lkpHouse1"},
        {lkpBuyman1, "lkpBuyman1"}, {edtNote1, "edtNote1"}};
    for (const auto &[control, name] : names)
        control->setObjectName(QLatin1String(name));

    AddHeaderField(0, 0, QStringLiteral("日期"), edtBizDate1);
    QLabel *type = AddHeaderField(0, 1, QStringLiteral("类型"), lkpType1);
    AddHeaderField(0, 2, QStringLiteral("单号"), edtOldCode1);
    QLabel *client = AddHeaderField(1, 0, QStringLiteral("供货"), lkpClient1,
                                    [this] { lkpClient1->Pick(); }, 2);
    AddHeaderField(1, 2, QStringLiteral("含税(%)"), edtTaxRate1);
    QLabel *house = AddHeaderField(2, 0, QStringLiteral("部门"), lkpHouse1,
                                   [this] { lkpHouse1->Pick(); });
    QLabel *buyman = AddHeaderField(2, 1, QStringLiteral("采购"), lkpBuyman1,
                                    [this] { lkpBuyman1->Pick(); });
    AddHeaderField(3, 0, QStringLiteral("备注"), edtNote1, {}, 3);
    // Each required header choice counts as filled only when its selected Id is above 0.
    AddRequired(type, lkpType1, [this] { return lkpType1->SelectedId() > 0; });
    AddRequired(client, lkpClient1, [this] { return lkpClient1->SelectedId() > 0; });
    AddRequired(house, lkpHouse1, [this] { return lkpHouse1->SelectedId() > 0; });
    AddRequired(buyman, lkpBuyman1, [this] { return lkpBuyman1->SelectedId() > 0; });
    connect(edtTaxRate1, &QLineEdit::textChanged, this, &TBuyBillFrm::TaxRateChanged);
}

void TBuyBillFrm::SetupGrid()
{
    ApplyBuyLineDisplay(*m_lines);
    // Until the operator saves a layout of his own: the attributes an arrival is checked by,
    // at widths that leave quantity and price in sight.
    WareCaptions::ShowAttributes(*m_lines->DataSet(), {9, 22, 7, 11, 0, 0, 0, 0, 0, 0, 0, 5});
    for (TField *field : {m_lines->WareColorFld, m_lines->WareSizeFld, m_lines->WarePropFld})
        field->DisplayWidth = 5;
    for (TField *field : {m_lines->QtyFld, m_lines->PriceFld, m_lines->FundFld,
                          m_lines->PureFundFld})
        field->DisplayWidth = 10;
    m_lines->PurePriceFld->DisplayWidth = 13;
    m_lines->TaxFld->DisplayWidth = 4;
    m_lines->dlNoteFld->DisplayWidth = 16;
    for (TField *field : {m_lines->OrderCodeFld, m_lines->AppCodeFld, m_lines->PlanCodeFld})
        field->DisplayWidth = 11;
    // LineLimits bounds what quantity and price accept.
    LineLimits::Apply(m_lines->QtyFld, m_lines->PriceFld);
    SetLineSet(m_lines->DataSet());
    // The twelve attribute columns are read-only because AddWare fills them from the goods item.
    for (TField *field : m_lines->WareSFld)
        DBGrid1->SetColumnReadOnly(field, true);
    // These columns are read-only: identifiers, computed amounts, and codes that come from
    // upstream documents.
    for (TField *field : {m_lines->WareIdFld, m_lines->FundFld, m_lines->TaxFld,
                          m_lines->PurePriceFld, m_lines->PureFundFld, m_lines->PlanCodeFld,
                          m_lines->OrderCodeFld, m_lines->AppCodeFld})
        DBGrid1->SetColumnReadOnly(field, true);
    for (TField *field : {m_lines->FundFld, m_lines->QtyFld, m_lines->PureFundFld})
        DBGrid1->SetSumFooter(field);
}

void TBuyBillFrm::TaxRateChanged()
{
    // Nothing reaches the lines while Showing() holds; otherwise the rate is passed on.
    if (Showing())
        return;
    bool ok = false;
    // Text that does not parse becomes rate 0, e.g. "" → 0 and " 13 " → 13.
    const int rate = edtTaxRate1->text().trimmed().toInt(&ok);
    m_lines->SetTaxRate(ok ? rate : 0);
}

void TBuyBillFrm::Display(const RBuy &bill)
{
    ShowCode(bill.Code);
    // A null date stays null; otherwise only the date part is shown.
    edtBizDate1->SetAsDate(bill.BizDate.isNull() ? QVariant() : QVariant(bill.BizDate.toDate()));
    lkpType1->SelectId(bill.TypeId);
    edtOldCode1->setText(bill.OldCode);
    lkpClient1->SelectId(bill.SupplierId);
    edtTaxRate1->setText(QString::number(bill.TaxRate));
    lkpHouse1->SelectId(bill.DeptId);
    lkpBuyman1->SelectId(bill.BuymanId);
    edtNote1->setText(bill.Note);
    ShowStatus(bill.Billman, bill.BillTime, bill.Checkman, bill.CheckTime);
    // The lines are replaced as a whole, and the cursor goes back to the first line.
    m_lines->SetAsDatas(bill.Lines);
    m_lines->DataSet()->First();
}

void TBuyBillFrm::Collect(RBuy &bill)
{
    const QVariant date = edtBizDate1->AsDate();
    // The record stores the date as a date and time at midnight; an empty picker stores null.
    bill.BizDate = date.isNull() ? QVariant() : QVariant(QDateTime(date.toDate(), QTime(0, 0)));
    bill.OldCode = edtOldCode1->text();
    bill.TypeId = lkpType1->SelectedId();
    bill.TypeName = lkpType1->SelectedName();
    bill.SupplierId = lkpClient1->SelectedId();
    bill.SupplierName = lkpClient1->SelectedName();
    bill.DeptId = lkpHouse1->SelectedId();
    bill.DeptName = lkpHouse1->SelectedName();
    bill.BuymanId = lkpBuyman1->SelectedId();
    bill.BuymanName = lkpBuyman1->SelectedName();
    // Text that does not parse saves as 0, the same value TaxRateChanged applies.
    bill.TaxRate = edtTaxRate1->text().trimmed().toInt();
    bill.Note = edtNote1->text();
    bill.Lines = m_lines->AsDatas();
    // The total is recomputed from the collected lines rather than read from the grid footer.
    bill.TotalFund = TBuyBill2::TotalOf(bill.Lines);
}

bool TBuyBillFrm::CheckLines(const RBuy &bill)
{
    if (!CheckLinesPresent() || !CheckLineQuantities(m_lines->QtyFld))
        return false;
    // A return has a type of its own; a negative quantity on an arrival is a slip more
    // often than not.
    TDataSet *types = m_types->DataSet();
    // A type counts as an arrival when it is found and its sign is positive. An unfound type skips
    // the negative-quantity question.
    const bool arrival = types->Locate(QStringLiteral("Id"), bill.TypeId)
        && m_types->SignFld->AsInteger() > 0;
    if (arrival && !ConfirmNegativeQuantities(m_lines->QtyFld, bill.TypeName))
        return false;
    // Receiving more than an order line still expects is allowed (the order execution counts
    // it), but it is asked first: more often a slip than an agreed delivery.
    const QStringList over = TBuyBill2::OverArrivals(bill);
    // The over-arrival messages are shown one per line, and saving goes on only when the operator
    // confirms.
    return over.isEmpty()
        || Confirm(over.join(u'\n') + QStringLiteral("\n是否继续保存?"));
}

bool TBuyBillFrm::CheckLineDelete(QString &text)
{
    return m_lines->CheckLineDelete(text);
}

void TBuyBillFrm::PrintCurrent()
{
    TProjRep rep;
    // The printout takes the header from m_current, the last loaded or saved record, and the
    // supplier from the combo's current choice.
    AddBuyBillReportData(rep, m_current, lkpClient1->Selected<RSupplier>(), *m_lines);
    ShowReporter(rep, ReportGroups::BuyBill, this);
}

bool TBuyBillFrm::RunFinder()
{
    // The finder shares m_finderSums, so after it is accepted FinderList shows the rows it found.
    TBuyFinderFrm finder(this, m_finderSums);
    return finder.exec() == QDialog::Accepted;
}

TDataSet *TBuyBillFrm::FinderList() const
{
    return m_finderSums->DataSet();
}

void TBuyBillFrm::AddLines()
{
    // A department must be chosen before the picker opens.
    if (!RequireChosen(lkpHouse1->SelectedId(), lkpHouse1, QStringLiteral("请先选择部门.")))
        return;
    // The picker is built once and kept; its callbacks are set only at that time.
    if (!m_picker) {
        m_picker = new TBuyPickerFrm(this);
        m_picker->OnWare = [this](const RWare &ware) { AddWare(ware); };
        m_picker->OnOrder = [this](const ROrderProgress &row) { AddOrderLine(row); };
    }
    // The supplier and department are passed on every time, so the modes list against the header
    // as it is now. The picker starts in order mode, and SetMode falls back to the first usable
    // mode if that one cannot be used.
    m_picker->SetSupplier(lkpClient1->SelectedId(), lkpClient1->SelectedName());
    m_picker->SetDept(lkpHouse1->SelectedId());
    m_picker->SetMode(TBuyPickerFrm::pmOrders);
    m_picker->ShowBeside(this);
}

void TBuyBillFrm::AddWare(const RWare &ware)
{
    TakeLine([&] {
        TDataSet *lines = m_lines->DataSet();
        lines->Append();
        m_lines->WareIdFld->SetValue(ware.Id);
        // Each of the twelve attribute fields gets the goods item's attribute of the same field
        // name.
        for (int i = 0; i < 12; ++i)
            m_lines->WareSFld[i]->SetValue(
                WareCaptions::AttributeOf(ware, m_lines->WareSFld[i]->FieldName));
        m_lines->TaxFld->SetValue(0);
        lines->Post();
    }, m_lines->QtyFld);
}

void TBuyBillFrm::AddOrderLine(const ROrderProgress &row)
{
    TakeLine([&] {
        TDataSet *lines = m_lines->DataSet();
        lines->Append();
        // The whole line, including its order link, comes from the order progress row.
        m_lines->SetLine(TBuyBill2::LineFromOrder(row));
        lines->Post();
    }, m_lines->QtyFld);
}

void TBuyBillFrm::MakeInspection()
{
    // Only an audited bill goes on; any other state gets a message and stops.
    if (State() != bsAudited) {
        ShowInfo(QStringLiteral("必须审核后才能生成质检单"));
        return;
    }
    // The inspection kind's module builds the inspection from the current bill and hands it
    // to its window through TheMall().OpenBill<bkQuality>(this, …); until that window is
    // registered this button stays disabled.
}
