/*
 * Implements the payment window: a header with date, sign, department, supplier, bank account,
 * prepayment, other amount, computed total, handler and note, above a grid of settled arrivals.
 * Display fills the controls and the line set from an RPayment, and Collect reads them back,
 * deriving the paid, discount and total amounts from the lines through TPaymentSet. Lines come
 * from a TPayPickerFrm that is created on first use and given the chosen supplier; each arrival
 * picked there becomes a line through AddArrival. The finder fills m_payments, and that list also
 * drives previous and next navigation while it holds the current payment.
 */
#include "payables/ui/PayBillFrm.h"

#include "payables/PaymentPrint.h"
#include "payables/PaymentdlSet.h"
#include "payables/ui/PayPickerFrm.h"
#include "payables/ui/PayablesLayouts.h"
#include "payables/ui/PaymentFinderFrm.h"

#include "data/Messages.h"
#include "data/Rights.h"
#include "data/Utils.h"
#include "grids/ui/BillGrid.h"
#include "grids/ui/ksDateTimePicker.h"
#include "grids/ui/ksEdit.h"
#include "masterdata/ui/Lookups.h"
#include "purchasing/BuyGathering.h"
#include "reports/Rep.h"
#include "reports/ReportGroups.h"
#include "reports/ui/ReporterFrm.h"
#include "shell/base/Mall.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>

namespace {
TBillKindDecl PaymentKind()
{
    // The window name, caption and line layout come in this order. Unlike the invoice kind, this
    // kind ties creating a bill to a right.
    TBillKindDecl decl{QStringLiteral("PayBillFrm"), QStringLiteral("采购付款"),
                       Layouts::PaymentLines, false};
    decl.NewRight = Rights::PaymentEntry;
    return decl;
}
} // namespace

TPayBillFrm::TPayBillFrm(QWidget *owner) : TBillFrmOf(owner, PaymentKind())
{
    // Both sets are parented to the window, so they are freed with it. m_lines must exist before
    // SetupGrid and the connect below use it.
    m_lines = new TPaymentdlSet;
    m_lines->setParent(this);
    m_payments = new TPaymentSet;
    m_payments->setParent(this);
    CreateHeader();
    SetupGrid();
    btnAddLine->setText(QStringLiteral("选择单据"));
    // The button works in the new, modify, browse and audited states and opens the arrival of the
    // current line.
    btnOpenArrival = AddSideButton(QStringLiteral("调出单据"),
                                   InStates({bsNew, bsModify, bsBrowse, bsAudited}),
                                   [this] { OpenArrival(); });
    btnOpenArrival->setObjectName(QStringLiteral("btnOpenArrival"));
    // The shown total is refreshed whenever the lines' settled total changes, and also when either
    // amount edit changes (see CreateHeader).
    connect(m_lines, &TPaymentdlSet::OnTotalfundChanged, this, &TPayBillFrm::ShowTotal);
    ShowClosed();
}

void TPayBillFrm::CreateHeader()
{
    edtBizDate1 = new TksDateTimePicker(this);
    edtBizDate1->Editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edtBizDate1->Editor()->setCalendarPopup(true);
    cmbSign1 = new TChoiceCombo(TChoiceKind::Sign, this);
    cmbSign1->Fill();
    lkpHouse1 = new TLookupCombo(MasterDecl<TDeptSet>(), this);
    lkpHouse1->Fill();
    lkpClient1 = new TLookupCombo(MasterDecl<TSupplierSet>(), this);
    lkpClient1->Fill();
    lkpBank1 = new TLookupCombo(MasterDecl<TBankSet>(), this);
    lkpBank1->Fill();
    // Builds a right-aligned numeric edit limited to -1e12 through 1e12, with the caption passed
    // along to SetLimits.
    const auto money = [this](const QString &caption) {
        auto *edit = new TksEdit(this);
        edit->SetEditType(TEditType::etNumber);
        edit->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->SetLimits(-1e12, 1e12, caption);
        return edit;
    };
    edtPrefund1 = money(QStringLiteral("预付"));
    edtOtherFund1 = money(QStringLiteral("其他款"));
    edtTotal1 = new TksEdit(this);
    edtTotal1->setReadOnly(true);
    edtTotal1->setFocusPolicy(Qt::NoFocus);
    edtTotal1->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lkpHandman1 = new TLookupCombo(MasterDecl<TEmployeeSet>(), this);
    lkpHandman1->Fill();
    edtNote1 = new TksEdit(this);
    edtNote1->setMaxLength(50);
    const std::pair<QWidget *, const char *> names[] = {
        {edtBizDate1, "edtBizDate1"}, {cmbSign1, "cmbSign1"}, {lkpHouse1, "lkpHouse1"},
        {lkpClient1, "lkpClient1"}, {lkpBank1, "lkpBank1"}, {edtPrefund1, "edtPrefund1"},
        {edtOtherFund1, "edtOtherFund1"}, {edtTotal1, "edtTotal1"},
        {lkpHandman1, "lkpHandman1"}, {edtNote1, "edtNote1"}};
    for (const auto &[control, name] : names)
        control->setObjectName(QLatin1String(name));

    AddHeaderField(0, 0, QStringLiteral("日期"), edtBizDate1);
    QLabel *sign = AddHeaderField(0, 1, QStringLiteral("方向"), cmbSign1);
    AddHeaderField(0, 2, QStringLiteral("部门"), lkpHouse1, [this] { lkpHouse1->Pick(); });
    // The supplier lookup spans two columns, set by the last argument; its callback opens the
    // lookup's own picker.
    QLabel *client = AddHeaderField(1, 0, QStringLiteral("单位"), lkpClient1,
                                    [this] { lkpClient1->Pick(); }, 2);
    QLabel *bank = AddHeaderField(1, 2, QStringLiteral("帐户"), lkpBank1,
                                  [this] { lkpBank1->Pick(); });
    AddHeaderField(2, 0, QStringLiteral("预付"), edtPrefund1);
    AddHeaderField(2, 1, QStringLiteral("其他款"), edtOtherFund1);
    AddHeaderField(2, 2, QStringLiteral("合计"), edtTotal1);
    QLabel *handman = AddHeaderField(3, 0, QStringLiteral("经手人"), lkpHandman1,
                                     [this] { lkpHandman1->Pick(); });
    AddHeaderField(3, 1, QStringLiteral("备注"), edtNote1, {}, 2);
    // Sign, supplier, bank and handler are required. A lookup counts as chosen only when its id is
    // above 0, and the sign only when its value is not null. Date, department and the amounts are
    // optional.
    AddRequired(sign, cmbSign1, [this] { return !cmbSign1->Get().isNull(); });
    AddRequired(client, lkpClient1, [this] { return lkpClient1->SelectedId() > 0; });
    AddRequired(bank, lkpBank1, [this] { return lkpBank1->SelectedId() > 0; });
    AddRequired(handman, lkpHandman1, [this] { return lkpHandman1->SelectedId() > 0; });
    // Typing in either amount edit recomputes the total at once.
    for (TksEdit *edit : {edtPrefund1, edtOtherFund1})
        connect(edit, &QLineEdit::textChanged, this, &TPayBillFrm::ShowTotal);
}

void TPayBillFrm::SetupGrid()
{
    SetLineSet(m_lines->DataSet());
    // These arrival columns are read-only, so the paid and discount amounts stay editable; those
    // two get sum footers.
    for (TField *field : {m_lines->BuyCodeFld, m_lines->BuyDateFld, m_lines->BuymanFld,
                          m_lines->ShldFundFld})
        DBGrid1->SetColumnReadOnly(field, true);
    for (TField *field : {m_lines->dlPayFundFld, m_lines->dlDisFundFld})
        DBGrid1->SetSumFooter(field);
}

// Example: a prepayment of 100, a lines total of 250.5 and an other amount of 0 give 350.5, shown
// as 350.50. Rounding to 4 places before formatting drops floating-point noise.
void TPayBillFrm::ShowTotal()
{
    // Empty edits count as 0; the discount is not part of the total.
    const double total = RoundTo(edtPrefund1->AsDouble() + m_lines->Totalfund()
                                     + edtOtherFund1->AsDouble(), 4);
    edtTotal1->setText(FormatFloat(QStringLiteral("0.00"), total));
}

void TPayBillFrm::Display(const RPayment &bill)
{
    ShowCode(bill.Code);
    // A null date stays null instead of turning into a default date.
    edtBizDate1->SetAsDate(bill.BizDate.isNull() ? QVariant() : QVariant(bill.BizDate.toDate()));
    // The sign is shown only for a saved payment or one that has a date. A blank new bill leaves
    // the combo empty, so the required check makes the operator choose.
    cmbSign1->Select(bill.Id > 0 || !bill.BizDate.isNull() ? QVariant(bill.Sign) : QVariant());
    lkpHouse1->SelectId(bill.DeptId);
    lkpClient1->SelectId(bill.SupplierId);
    lkpBank1->SelectId(bill.BankId);
    edtPrefund1->SetAsVariant(bill.Prefund);
    edtOtherFund1->SetAsVariant(bill.OtherFund);
    lkpHandman1->SelectId(bill.HandmanId);
    edtNote1->setText(bill.Note);
    ShowStatus(bill.Billman, bill.BillTime, bill.Checkman, bill.CheckTime);
    // The lines are loaded before ShowTotal, which reads their total.
    m_lines->SetAsDatas(bill.Lines);
    ShowTotal();
}

void TPayBillFrm::Collect(RPayment &bill)
{
    const QVariant date = edtBizDate1->AsDate();
    // The date is stored as midnight of the chosen day; an empty picker gives a null date.
    bill.BizDate = date.isNull() ? QVariant() : QVariant(QDateTime(date.toDate(), QTime(0, 0)));
    bill.Sign = cmbSign1->Get().toInt();
    bill.SupplierId = lkpClient1->SelectedId();
    bill.SupplierName = lkpClient1->SelectedName();
    bill.DeptId = lkpHouse1->SelectedId();
    bill.DeptName = lkpHouse1->SelectedName();
    bill.BankId = lkpBank1->SelectedId();
    bill.BankName = lkpBank1->SelectedName();
    bill.HandmanId = lkpHandman1->SelectedId();
    bill.HandmanName = lkpHandman1->SelectedName();
    bill.Prefund = edtPrefund1->AsVariant();
    bill.OtherFund = edtOtherFund1->AsVariant();
    bill.Note = edtNote1->text();
    bill.Lines = m_lines->AsDatas();
    // The derived amounts are recomputed from the collected lines. TotalOf is called last, once
    // the amounts and lines it may read are filled in.
    bill.PayFund = TPaymentSet::PayFundOf(bill.Lines);
    bill.DisFund = TPaymentSet::DisFundOf(bill.Lines);
    bill.TotalFund = TPaymentSet::TotalOf(bill);
}

bool TPayBillFrm::CheckLines(const RPayment &)
{
    // What a payment may settle is checked by its save, against every payment saved.
    return true;
}

void TPayBillFrm::PrintCurrent()
{
    TProjRep rep;
    // The report takes the stored bill m_current, the selected supplier's record and the lines on
    // screen.
    AddPaymentReportData(rep, m_current, lkpClient1->Selected<RSupplier>(), *m_lines);
    ShowReporter(rep, ReportGroups::PaymentBill, this);
}

bool TPayBillFrm::RunFinder()
{
    // The finder works on m_payments, so the list it leaves behind stays with the window for
    // FinderList and NeighbourId.
    TPaymentFinderFrm finder(this, m_payments);
    return finder.exec() == QDialog::Accepted;
}

TDataSet *TPayBillFrm::FinderList() const
{
    return m_payments->DataSet();
}

int TPayBillFrm::NeighbourId(bool forward)
{
    // Within the list of the last find while it holds the payment; by key otherwise.
    const int inList = NeighbourInList(FinderList(), forward);
    // A result of 0 or less falls back to key order.
    if (inList > 0)
        return inList;
    return forward ? NextIdOfCurrent() : PriorIdOfCurrent();
}

void TPayBillFrm::AddLines()
{
    // With no supplier chosen, RequireChosen receives the message to show and the picker does not
    // open.
    if (!RequireChosen(lkpClient1->SelectedId(), lkpClient1,
                       QStringLiteral("请先选择往来单位.")))
        return;
    // The picker is built once and reused; its callback routes each chosen arrival to AddArrival.
    if (!m_picker) {
        m_picker = new TPayPickerFrm(this);
        m_picker->OnArrival = [this](const RBuyGathering &arrival) { AddArrival(arrival); };
    }
    // Each opening passes the current supplier, so changing the supplier between openings lists
    // that supplier's arrivals.
    m_picker->ShowFor(this, lkpClient1->SelectedId(), lkpClient1->SelectedName());
}

void TPayBillFrm::AddArrival(const RBuyGathering &arrival)
{
    // Both the arrival's total and its open balance go to the line; TakeLine is given the
    // paid-amount field for the cursor.
    TakeLine([&] {
        m_lines->AddArrival(arrival.Id, arrival.Code, arrival.BizDate, arrival.BuymanName,
                            arrival.TotalFund, arrival.BalanceFund);
    }, m_lines->dlPayFundFld);
}

void TPayBillFrm::NewForSupplier(int supplierId)
{
    // The supplier is set only if a new payment was actually started.
    NewAction1Execute();
    if (State() == bsNew)
        lkpClient1->SelectId(supplierId);
}

void TPayBillFrm::OpenArrival()
{
    TDataSet *lines = m_lines->DataSet();
    // Does nothing on an empty grid or on a line whose arrival id is not above 0.
    if (lines->IsEmpty() || m_lines->BuyIdFld->AsInteger() <= 0)
        return;
    TheMall().OpenBill(bkBuy, this, m_lines->BuyIdFld->AsInteger());
}
