/*
 * Implements the purchase invoice window: a header with invoice date, code, number, supplier,
 * handler and note, above a grid of arrival lines whose only editable column is the line note.
 * Display and Collect move an RInv between the controls and the line set, and TbuInvBill2 derives
 * the total from the lines. CheckLines rejects a bill when TbuInvBill2 reports problems with its
 * lines, and shows them all at once. Lines come from a TbuInvPickerFrm built on first use, and the
 * finder works on m_invoices.
 */
#include "payables/ui/buInvBillFrm.h"

#include "payables/InvoicePrint.h"
#include "payables/buInvSet.h"
#include "payables/buInvdlSet.h"
#include "payables/ui/PayablesLayouts.h"
#include "payables/ui/buInvFinderFrm.h"
#include "payables/ui/buInvPickerFrm.h"

#include "data/Messages.h"
#include "grids/ui/BillGrid.h"
#include "grids/ui/ksDateTimePicker.h"
#include "grids/ui/ksEdit.h"
#include "masterdata/ui/Lookups.h"
#include "reports/Rep.h"
#include "reports/ReportGroups.h"
#include "reports/ui/ReporterFrm.h"

#include <QDateTimeEdit>
#include <QLabel>

namespace {
TBillKindDecl InvoiceKind()
{
    TBillKindDecl decl{QStringLiteral("buInvBillFrm"), QStringLiteral("发票"),
                       Layouts::InvoiceLines, false};
    // This kind sets its own captions for adding and deleting lines and puts the line menu at the
    // top; no NewRight is set.
    decl.AddLineCaption = QStringLiteral("添加明细");
    decl.DeleteLineCaption = QStringLiteral("删除明细");
    decl.LineMenuAtTop = true;
    return decl;
}
} // namespace

TbuInvBillFrm::TbuInvBillFrm(QWidget *owner) : TBillFrmOf(owner, InvoiceKind())
{
    // Both sets are parented to the window; m_lines must exist before SetupGrid reads it.
    m_lines = new TbuInvdlSet;
    m_lines->setParent(this);
    m_invoices = new TbuInvSet;
    m_invoices->setParent(this);
    CreateHeader();
    SetupGrid();
    ShowClosed();
}

void TbuInvBillFrm::CreateHeader()
{
    edtInvDate1 = new TksDateTimePicker(this);
    edtInvDate1->Editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edtInvDate1->Editor()->setCalendarPopup(true);
    edtInvCode1 = new TksEdit(this);
    edtInvCode1->setMaxLength(50);
    edtInvNo1 = new TksEdit(this);
    edtInvNo1->setMaxLength(50);
    lkpClient1 = new TLookupCombo(MasterDecl<TSupplierSet>(), this);
    lkpClient1->Fill();
    lkpHandman1 = new TLookupCombo(MasterDecl<TEmployeeSet>(), this);
    lkpHandman1->Fill();
    edtNote1 = new TksEdit(this);
    edtNote1->setMaxLength(50);
    const std::pair<QWidget *, const char *> names[] = {
        {edtInvDate1, "edtInvDate1"}, {edtInvCode1, "edtInvCode1"}, {edtInvNo1, "edtInvNo1"},
        {lkpClient1, "lkpClient1"}, {lkpHandman1, "lkpHandman1"}, {edtNote1, "edtNote1"}};
    for (const auto &[control, name] : names)
        control->setObjectName(QLatin1String(name));

    AddHeaderField(0, 0, QStringLiteral("开票日期"), edtInvDate1);
    AddHeaderField(0, 1, QStringLiteral("发票代码"), edtInvCode1);
    // The invoice number's label is kept because the number is required below; the invoice code
    // and date are not required.
    QLabel *invNo = AddHeaderField(0, 2, QStringLiteral("发票号码"), edtInvNo1);
    QLabel *client = AddHeaderField(1, 0, QStringLiteral("供货方"), lkpClient1,
                                    [this] { lkpClient1->Pick(); }, 2);
    QLabel *handman = AddHeaderField(1, 2, QStringLiteral("经手"), lkpHandman1,
                                     [this] { lkpHandman1->Pick(); });
    AddHeaderField(2, 0, QStringLiteral("备注"), edtNote1, {}, 3);
    AddRequired(client, lkpClient1, [this] { return lkpClient1->SelectedId() > 0; });
    // The number counts as filled only if it has characters other than whitespace; Collect stores
    // it trimmed.
    AddRequired(invNo, edtInvNo1, [this] { return !edtInvNo1->text().trimmed().isEmpty(); });
    AddRequired(handman, lkpHandman1, [this] { return lkpHandman1->SelectedId() > 0; });
}

void TbuInvBillFrm::SetupGrid()
{
    SetLineSet(m_lines->DataSet());
    // Every column except the line note is read-only in the grid, which matches the read-only
    // flags the line set puts on its fields.
    for (TField *f : m_lines->DataSet()->Fields())
        DBGrid1->SetColumnReadOnly(f, f != m_lines->dlNoteFld);
    DBGrid1->SetSumFooter(m_lines->QtyFld);
    DBGrid1->SetSumFooter(m_lines->FundFld);
}

void TbuInvBillFrm::Display(const RInv &bill)
{
    ShowCode(bill.Code);
    // A null invoice date stays null instead of turning into a default date.
    edtInvDate1->SetAsDate(bill.InvDate.isNull() ? QVariant() : QVariant(bill.InvDate.toDate()));
    edtInvCode1->setText(bill.InvCode);
    edtInvNo1->setText(bill.InvNo);
    lkpClient1->SelectId(bill.SupplierId);
    lkpHandman1->SelectId(bill.HandmanId);
    edtNote1->setText(bill.Note);
    ShowStatus(bill.Billman, bill.BillTime, bill.Checkman, bill.CheckTime);
    m_lines->SetAsDatas(bill.Lines);
}

void TbuInvBillFrm::Collect(RInv &bill)
{
    const QVariant date = edtInvDate1->AsDate();
    // The date is stored as midnight of the chosen day; an empty picker gives a null date.
    bill.InvDate = date.isNull() ? QVariant() : QVariant(QDateTime(date.toDate(), QTime(0, 0)));
    // Code and number are trimmed, so leading or trailing spaces never reach the saved invoice.
    bill.InvCode = edtInvCode1->text().trimmed();
    bill.InvNo = edtInvNo1->text().trimmed();
    bill.SupplierId = lkpClient1->SelectedId();
    bill.SupplierName = lkpClient1->SelectedName();
    bill.HandmanId = lkpHandman1->SelectedId();
    bill.HandmanName = lkpHandman1->SelectedName();
    bill.Note = edtNote1->text();
    bill.Lines = m_lines->AsDatas();
    // The total is recomputed from the lines, not read from the screen.
    bill.TotalFund = TbuInvBill2::TotalOf(bill.Lines);
}

bool TbuInvBillFrm::CheckLines(const RInv &bill)
{
    // Example: two problem texts are joined with CRLF and shown in one box, and the false return
    // stops the save.
    const QStringList problems = TbuInvBill2::LineProblems(bill.Lines);
    if (problems.isEmpty())
        return true;
    // Each text on a line of its own, in one box.
    ShowInfo(problems.join(QStringLiteral("\r\n")));
    return false;
}

void TbuInvBillFrm::PrintCurrent()
{
    TProjRep rep;
    // The report takes the stored bill m_current, the selected supplier's record and the lines on
    // screen.
    AddInvoiceReportData(rep, m_current, lkpClient1->Selected<RSupplier>(), *m_lines);
    ShowReporter(rep, ReportGroups::InvoiceBill, this);
}

bool TbuInvBillFrm::RunFinder()
{
    TbuInvFinderFrm finder(this, m_invoices);
    return finder.exec() == QDialog::Accepted;
}

TDataSet *TbuInvBillFrm::FinderList() const
{
    return m_invoices->DataSet();
}

void TbuInvBillFrm::AddLines()
{
    // With no supplier chosen, RequireChosen receives the message to show and the picker does not
    // open.
    if (!RequireChosen(lkpClient1->SelectedId(), lkpClient1, QStringLiteral("请先选择供货商.")))
        return;
    // The picker is built once and reused; its callback routes each chosen line to AddLine.
    if (!m_picker) {
        m_picker = new TbuInvPickerFrm(this);
        m_picker->OnLine = [this](const RInvdl &line) { AddLine(line); };
    }
    m_picker->ShowFor(this, lkpClient1->SelectedId(), lkpClient1->SelectedName());
}

void TbuInvBillFrm::AddLine(const RInvdl &line)
{
    // The method works on a copy, so the picker's line is left untouched; dlId and MastId are set
    // to 0 before the line joins this invoice.
    RInvdl fresh = line;
    fresh.dlId = fresh.MastId = 0;
    // The application code shows once the invoice is saved and loaded again.
    fresh.AppCode.clear();
    // The cursor lands on the note column, the only one the operator may edit.
    TakeLine([&] { m_lines->AppendLine(fresh); }, m_lines->dlNoteFld);
}
