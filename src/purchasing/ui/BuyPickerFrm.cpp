/*
 * Sets up the arrival picker's three pages on the base picker: open order lines of the bill's
 * supplier, a disabled plan page, and plain goods. Each page is a TPickerMode whose lambdas make
 * its data set when needed, build its bar, react to activation and category filters, and hand the
 * chosen row to the bill window through OnOrder or OnWare. The order list is read through
 * RefreshOrders, which both page activation and the 刷新 button call.
 */
#include "purchasing/ui/BuyPickerFrm.h"

#include "purchasing/OrderProgress.h"
#include "purchasing/ui/PurchasingLayouts.h"

#include "masterdata/WareCaptions.h"
#include "masterdata/WareCataSet.h"
#include "shell/base/ActionGuard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TBuyPickerFrm::TBuyPickerFrm(QWidget *owner)
    : TBillPickerFrm(owner, {QStringLiteral("BuyPickerFrm")})
{
    // Modes are added in the order of TMode's values (orders 0, plans 1, other 2), the numbers
    // later given to ModeButton and SetMode.
    TPickerMode orders;
    orders.Caption = QStringLiteral("订单到货");
    orders.Layout = Layouts::BuyOrderPicker;
    orders.Create = [this](QObject *owner) {
        // The order set is made only when this page first needs it, owned by the given QObject;
        // until then m_orders is null and RefreshOrders returns at once.
        m_orders = new TOrderProgress;
        m_orders->setParent(owner);
        // Widths until the operator saves a layout of his own: what to receive first.
        for (TField *field : m_orders->DataSet()->Fields())
            field->Visible = false;
        // Only these eleven columns stay visible; of the goods attributes, WareSFld entries 0, 1,
        // 3 and 11 are shown.
        const std::pair<TField *, int> shown[] = {
            {m_orders->CodeFld, 10}, {m_orders->WareSFld[0], 8},
            {m_orders->WareSFld[1], 12}, {m_orders->WareSFld[3], 8},
            {m_orders->WareSFld[11], 4}, {m_orders->OrderQtyFld, 8},
            {m_orders->CompleteQtyFld, 8}, {m_orders->ResidualQtyFld, 8},
            {m_orders->PriceFld, 9}, {m_orders->DiscountFld, 5}, {m_orders->dlNoteFld, 12}};
        for (const auto &[field, chars] : shown) {
            field->Visible = true;
            field->DisplayWidth = chars;
        }
        return m_orders->DataSet();
    };
    orders.Bar = [this](QWidget *page) { return OrderBar(page); };
    orders.Activate = [this] {
        // The bill's supplier may have changed since the list was read.
        const TField *supplier = m_orders->Where()->SupplierIdFld;
        // Example: the list was read for supplier 7 and the bill now has supplier 9, or no read
        // has set a supplier yet; either way the list is queried again.
        if (supplier->IsNull() || supplier->AsInteger() != SupplierId())
            RefreshOrders();
    };
    orders.FilterCategory = [this](const RWareCata &cata) { m_orders->FilterCategory(cata.Code); };
    orders.Take = [this] {
        // Without a callback from the bill window the chosen line is dropped.
        if (OnOrder)
            OnOrder(m_orders->AsData());
    };
    AddMode(std::move(orders));

    TPickerMode plans;
    plans.Caption = QStringLiteral("计划到货");
    plans.Layout = Layouts::PlanLinesPicker;
    plans.Enabled = false;
    AddMode(std::move(plans));

    TPickerMode goods = GoodsMode(&m_wares, [this](const RWare &ware) {
        if (OnWare)
            OnWare(ware);
    });
    goods.Caption = QStringLiteral("其他到货");
    AddMode(std::move(goods));

    rbOrders = ModeButton(pmOrders);
    rbPlans = ModeButton(pmPlans);
    rbOther = ModeButton(pmOther);
    for (const auto &[button, name] : {std::pair{rbOrders, "rbOrders"},
                                       std::pair{rbPlans, "rbPlans"},
                                       std::pair{rbOther, "rbOther"}})
        button->setObjectName(QLatin1String(name));
    // The picker opens on the goods page, not on the orders.
    SetMode(pmOther);
}

QWidget *TBuyPickerFrm::OrderBar(QWidget *page)
{
    auto *bar = new QWidget(page);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 2, 0, 0);
    edtSupplier = new QLineEdit(bar);
    edtSupplier->setObjectName(QStringLiteral("edtSupplier"));
    edtSupplier->setReadOnly(true);
    cmbState = new QComboBox(bar);
    cmbState->setObjectName(QStringLiteral("cmbState"));
    for (const TChoice &choice : Choices::Completion())
        cmbState->addItem(choice.Text, choice.Value);
    // Starts on the state whose value is 1, the same value RefreshOrders falls back to when this
    // bar does not exist.
    cmbState->setCurrentIndex(cmbState->findData(1));
    cmbState->setEnabled(false);
    btnRefresh = new QPushButton(QStringLiteral("刷新"), bar);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    connect(btnRefresh, &QPushButton::clicked, this, Guarded([this] { RefreshOrders(); }));
    row->addWidget(new QLabel(QStringLiteral("供应商"), bar));
    row->addWidget(edtSupplier, 2);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("状态"), bar));
    row->addWidget(cmbState, 1);
    row->addStretch(1);
    row->addWidget(btnRefresh);
    return bar;
}

void TBuyPickerFrm::RefreshOrders()
{
    if (!m_orders)
        return;
    // edtSupplier and cmbState are checked because they stay null until OrderBar has run.
    if (edtSupplier)
        edtSupplier->setText(SupplierName());
    TOrderWhere *where = m_orders->Where();
    where->Clear();
    where->SupplierIdFld->SetValue(SupplierId());
    where->FinishedFld->SetValue(cmbState ? cmbState->currentData() : QVariant(1));
    m_orders->Query();
}
