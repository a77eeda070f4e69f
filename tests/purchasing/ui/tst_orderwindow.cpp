#include "purchasing/ui/UiFixture.h"
#include "purchasing/ui/UiTestObjects.h"

#include "config/PickList.h"
#include "data/Messages.h"
#include "data/RecordSet.h"
#include "data/Utils.h"
#include "grids/ui/BillGrid.h"
#include "grids/ui/ksDateTimePicker.h"
#include "grids/ui/ksEdit.h"
#include "masterdata/ui/Lookups.h"
#include "masterdata/ui/MasterDecl.h"
#include "masterdata/ui/ViewList.h"
#include "purchasing/BillStore.h"
#include "purchasing/ui/BillFrmOf.h"
#include "purchasing/ui/BillPickerFrm.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// The purchase order's window as its kind will declare it on the skeleton: its records and
// columns on the bill store, its header, its line set, the kind's differences (no audit
// failure text, an editable 付款方式) and a one-mode goods picker with 选入. It shows that
// a new kind needs no window code beyond its declaration.
namespace {
struct ROrderdl
{
    int dlId = 0;
    int MastId = 0;
    int WareId = 0;
    QString WareS01;
    QString WareS02;
    QVariant Qty;
    QVariant Price;
    QVariant Discount;
    QVariant Fund;
    QString dlNote;
};

struct ROrder
{
    int Id = 0;
    QString Code;
    QString OldCode;
    int SupplierId = 0;
    int BuymanId = 0;
    QVariant BizDate;
    int DeptId = 0;
    int TaxRate = 0;
    QVariant TimeLimit;
    int TypeId = 0;
    QVariant TotalFund;
    QString Paymethod;
    QString Billman;
    QVariant BillTime;
    QString Checkman;
    QVariant CheckTime;
    QString Note;
    QList<ROrderdl> Lines;
};

class TOrderBill2 : public TBillStore<TOrderBill2, ROrder, ROrderdl>
{
public:
    static const TRecordDecl<ROrderdl> &LineDecl()
    {
        static const TRecordDecl<ROrderdl> lines(
            QStringLiteral("buorderfrmdl"), QStringLiteral("dlId"), &ROrderdl::dlId,
            [](auto &d) {
                d.Plain("MastId", &ROrderdl::MastId)
                    .Link("WareId", &ROrderdl::WareId)
                    .Text("WareS01", &ROrderdl::WareS01).Joined()
                    .Text("WareS02", &ROrderdl::WareS02).Joined()
                    .Number("Qty", &ROrderdl::Qty)
                    .Number("Price", &ROrderdl::Price)
                    .Number("Discount", &ROrderdl::Discount)
                    .Amount("Fund", &ROrderdl::Fund)
                    .Text("dlNote", &ROrderdl::dlNote);
            });
        return lines;
    }
    static const TBillDecl<ROrder, ROrderdl> &Decl()
    {
        static const TRecordDecl<ROrder> header(
            QStringLiteral("buorderfrm"), QStringLiteral("Id"), &ROrder::Id, [](auto &d) {
                d.Text("Code", &ROrder::Code)
                    .Text("OldCode", &ROrder::OldCode)
                    .Link("SupplierId", &ROrder::SupplierId)
                    .Link("BuymanId", &ROrder::BuymanId)
                    .Date("BizDate", &ROrder::BizDate)
                    .Link("DeptId", &ROrder::DeptId)
                    .Plain("TaxRate", &ROrder::TaxRate)
                    .Date("TimeLimit", &ROrder::TimeLimit)
                    .Link("TypeId", &ROrder::TypeId)
                    .Number("TotalFund", &ROrder::TotalFund)
                    .Text("Paymethod", &ROrder::Paymethod)
                    .Text("Billman", &ROrder::Billman).OnInsert()
                    .Date("BillTime", &ROrder::BillTime)
                    .Text("Checkman", &ROrder::Checkman).ReadOnly()
                    .Date("CheckTime", &ROrder::CheckTime).ReadOnly()
                    .Text("Note", &ROrder::Note);
            });
        static const TBillDecl<ROrder, ROrderdl> decl{
            bkOrder, header, &LineDecl(), &ROrder::Lines,
            QStringLiteral("select * from buorderfrm where Id=:Id"),
            QStringLiteral("select d.*, w.Code as WareS01, w.Name as WareS02 from buorderfrmdl d "
                           "inner join ware w on w.Id=d.WareId where d.MastId=:MastId "
                           "order by d.dlId"),
            TUpdateAuthor::Operator, nullptr, nullptr, nullptr};
        return decl;
    }
    static ROrder NewBill()
    {
        ROrder order;
        order.BizDate = QDateTime(TheDatabase().ServerNow().date(), QTime(0, 0));
        order.TypeId = 1;
        order.Billman = TheOperator().LoginId;
        return order;
    }
    static ROrder Copy(const ROrder &order)
    {
        ROrder copy = order;
        copy.Id = 0;
        copy.Code.clear();
        copy.CheckTime = QVariant();
        copy.Checkman.clear();
        for (ROrderdl &l : copy.Lines)
            l.dlId = 0;
        return copy;
    }
};

// The line set: the line columns as fields, read and written through the declaration.
class TOrderdlSet : public TKsClientDataSet
{
public:
    TOrderdlSet()
    {
        for (const TColumnDecl &c : TOrderBill2::LineDecl().Columns())
            AddFieldDef(c.Type, c.Name, 50, c.Name != QLatin1String("dlId")
                            && c.Name != QLatin1String("MastId") && c.Name != QLatin1String("WareId"),
                        c.Name);
        CreateDataSet();
        m_data->BeforePost = [this](TDataSet &) {
            const double fund = Field("Qty")->AsFloat() * Field("Price")->AsFloat();
            Field("Fund")->SetValue(fund == 0 ? QVariant() : QVariant(RoundTo(fund, 2)));
        };
    }
    TField *Field(const char *name) const { return m_data->FieldByName(QLatin1String(name)); }
    QList<ROrderdl> AsDatas() const
    {
        const TRecordDecl<ROrderdl>::TReader reader(TOrderBill2::LineDecl(), m_data);
        QList<ROrderdl> lines;
        m_data->CheckBrowseMode();
        for (m_data->First(); !m_data->Eof(); m_data->Next())
            lines << reader.Record();
        return lines;
    }
    void SetAsDatas(const QList<ROrderdl> &lines)
    {
        const TRecordDecl<ROrderdl>::TReader reader(TOrderBill2::LineDecl(), m_data);
        m_data->EmptyDataSet();
        for (const ROrderdl &l : lines) {
            m_data->Append();
            reader.Write(l);
            m_data->Post();
        }
        m_data->First();
    }
};

class TOrderBillFrm : public TBillFrmOf<TOrderBill2, ROrder>
{
public:
    TOrderBillFrm() : TBillFrmOf(nullptr, Kind())
    {
        m_lines.setParent(this);
        edtBizDate = new TksDateTimePicker(this);
        lkpType = new TLookupCombo(MasterDecl<TbuOrderTypeSet>(), this);
        lkpType->Fill();
        edtOldCode = new TksEdit(this);
        lkpHouse = new TLookupCombo(MasterDecl<TDeptSet>(), this);
        lkpHouse->Fill();
        lkpClient = new TLookupCombo(MasterDecl<TSupplierSet>(), this);
        lkpClient->Fill();
        edtTaxRate = new TksEdit(this);
        cmbPaymethod = new TLookupCombo(this);
        cmbPaymethod->FillPickList(plPayModes);
        lkpBuyman = new TLookupCombo(MasterDecl<TEmployeeSet>(), this);
        lkpBuyman->Fill();
        edtNote = new TksEdit(this);
        edtTimeLimit = new TksDateTimePicker(this, true);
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
        for (const auto &[label, combo] : required)
            AddRequired(label, combo, [combo = combo] { return combo->SelectedId() > 0; });
        SetLineSet(m_lines.DataSet());
        ShowClosed();
    }

    TksDateTimePicker *edtBizDate;
    TLookupCombo *lkpType;
    TksEdit *edtOldCode;
    TLookupCombo *lkpHouse;
    TLookupCombo *lkpClient;
    TksEdit *edtTaxRate;
    TLookupCombo *cmbPaymethod;
    TLookupCombo *lkpBuyman;
    TksEdit *edtNote;
    TksDateTimePicker *edtTimeLimit;
    TBillPickerFrm *Picker = nullptr;
    TOrderdlSet m_lines;

protected:
    static TBillKindDecl Kind()
    {
        TBillKindDecl decl{QStringLiteral("buOrderBillFrm"), QStringLiteral("采购订单"), 1254};
        decl.AuditFailure.clear();          // orders refuse a lost audit silently
        return decl;
    }
    void Display(const ROrder &o) override
    {
        ShowCode(o.Code);
        edtBizDate->SetAsDate(o.BizDate.isNull() ? QVariant() : QVariant(o.BizDate.toDate()));
        lkpType->SelectId(o.TypeId);
        edtOldCode->setText(o.OldCode);
        lkpHouse->SelectId(o.DeptId);
        lkpClient->SelectId(o.SupplierId);
        edtTaxRate->setText(QString::number(o.TaxRate));
        cmbPaymethod->setEditText(o.Paymethod);
        lkpBuyman->SelectId(o.BuymanId);
        edtNote->setText(o.Note);
        edtTimeLimit->SetAsDate(o.TimeLimit.isNull() ? QVariant()
                                                     : QVariant(o.TimeLimit.toDate()));
        ShowStatus(o.Billman, o.BillTime, o.Checkman, o.CheckTime);
        m_lines.SetAsDatas(o.Lines);
    }
    void Collect(ROrder &o) override
    {
        const QVariant date = edtBizDate->AsDate();
        o.BizDate = date.isNull() ? QVariant() : QVariant(QDateTime(date.toDate(), QTime()));
        o.TypeId = lkpType->SelectedId();
        o.OldCode = edtOldCode->text();
        o.DeptId = lkpHouse->SelectedId();
        o.SupplierId = lkpClient->SelectedId();
        o.TaxRate = edtTaxRate->text().toInt();
        o.Paymethod = cmbPaymethod->currentText();
        o.BuymanId = lkpBuyman->SelectedId();
        o.Note = edtNote->text();
        const QVariant limit = edtTimeLimit->AsDate();
        o.TimeLimit = limit.isNull() ? QVariant() : QVariant(QDateTime(limit.toDate(), QTime()));
        o.Lines = m_lines.AsDatas();
        double total = 0;
        for (const ROrderdl &l : o.Lines)
            total += l.Fund.toDouble();
        o.TotalFund = total;
    }
    bool CheckLines(const ROrder &) override { return CheckLineQuantities(m_lines.Field("Qty")); }
    void PrintCurrent() override {}
    bool RunFinder() override { return false; }
    TDataSet *FinderList() const override { return nullptr; }
    void AddLines() override
    {
        if (lkpClient->SelectedId() <= 0) {
            ShowInfo(QStringLiteral("请先选择供货商."));
            lkpClient->setFocus();
            return;
        }
        if (lkpHouse->SelectedId() <= 0) {
            ShowInfo(QStringLiteral("请先选择部门."));
            lkpHouse->setFocus();
            return;
        }
        if (!Picker)
            Picker = MakePicker();
        Picker->SetSupplier(lkpClient->SelectedId(), lkpClient->SelectedName());
        Picker->SetMode(0);
        Picker->ShowBeside(this);
    }

private:
    TBillPickerFrm *MakePicker()
    {
        auto *picker = new TBillPickerFrm(this, {QStringLiteral("buOrderPickerFrm"),
                                                 QStringLiteral("选择"), true, true});
        auto *wares = new TWareList;
        TPickerMode goods;
        goods.Layout = 1101;
        goods.Create = [wares](QObject *owner) {
            wares->setParent(owner);
            wares->LoadAll();
            return wares->DataSet();
        };
        goods.FilterCategory = [wares](const RWareCata &c) { wares->FilterByCategory(c.Code); };
        goods.Take = [this, wares] {
            const RWare ware = wares->AsData();
            if (State() == bsAudited || State() == bsClosed)
                return;
            m_lines.DataSet()->Append();
            m_lines.Field("WareId")->SetValue(ware.Id);
            m_lines.Field("WareS01")->SetValue(ware.Code);
            m_lines.Field("WareS02")->SetValue(ware.Name);
            m_lines.Field("Discount")->SetValue(1);
            m_lines.DataSet()->Post();
            FocusLineCell(m_lines.Field("Qty"));
        };
        picker->AddMode(std::move(goods));
        return picker;
    }
};
} // namespace

class TstOrderWindow : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<TUiFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void orderOnTheSkeleton()
    {
        TScriptedMessageScope messages;
        TOrderBillFrm frm;
        frm.show();
        QCOMPARE(frm.windowTitle(), QStringLiteral("采购订单 - 关闭"));
        frm.NewAction1->trigger();
        frm.btnAddLine->click();
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n请先选择供货商.\t"));
        frm.lkpClient->SelectId(1);
        frm.btnAddLine->click();
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n请先选择部门.\t"));
        frm.lkpHouse->SelectId(1);
        frm.btnAddLine->click();

        // One mode: no mode buttons, no 自动隐藏; 选入 takes the row and hides the picker.
        QVERIFY(frm.Picker && frm.Picker->isVisible());
        QVERIFY(!frm.Picker->ModeButton(0));
        QVERIFY(!frm.Picker->chkAutoHide);
        QVERIFY(frm.Picker->CurrentGrid()->DataSet()->Locate(QStringLiteral("Id"), 3));
        frm.Picker->btnTake->click();
        QVERIFY(!frm.Picker->isVisible());
        QCOMPARE(frm.m_lines.DataSet()->RecordCount(), 1);
        frm.m_lines.DataSet()->Edit();
        frm.m_lines.Field("Qty")->SetValue(5);
        frm.m_lines.Field("Price")->SetValue(2.5);
        frm.m_lines.DataSet()->Post();

        frm.SaveAction1->trigger();
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n必须填写以下项目: 经手人\t"));
        frm.lkpBuyman->SelectId(1);
        QTest::keyClicks(frm.cmbPaymethod->lineEdit(), QStringLiteral("COD"));
        QVERIFY(frm.SaveAction1Execute());
        QCOMPARE(frm.State(), int(bsBrowse));
        ROrder stored;
        QVERIFY(TOrderBill2::Load(frm.Current().Id, stored));
        QCOMPARE(stored.Paymethod, QStringLiteral("COD"));
        QVERIFY(stored.Code.startsWith(QStringLiteral("OD")));
        QCOMPARE(stored.Lines.size(), 1);
        QCOMPARE(stored.Lines[0].WareS02, QStringLiteral("扳手"));
        QCOMPARE(stored.Lines[0].Fund.toDouble(), 12.5);

        // Audited meanwhile elsewhere: an order says nothing and stays as it was.
        TheDatabase().ExecSQL("update buorderfrm set Checkman='wang', "
                              "CheckTime='2026-03-04 08:09:10'");
        const int before = messages->Messages.size();
        frm.CheckAction1->trigger();
        QCOMPARE(messages->Messages.size(), before);
        QCOMPARE(frm.State(), int(bsBrowse));

        // 关闭 clears the order's date (BizDate), a reload shows what was typed.
        frm.ShowClosed();
        QVERIFY(frm.Current().BizDate.isNull());
        QVERIFY(frm.OpenBill(stored.Id));
        QCOMPARE(frm.cmbPaymethod->currentText(), QStringLiteral("COD"));
        QCOMPARE(frm.State(), int(bsAudited));
    }

private:
    std::unique_ptr<TUiFixture> m_fixture;
};

QObject *NewOrderWindowTest()
{
    return new TstOrderWindow;
}

#include "tst_orderwindow.moc"
