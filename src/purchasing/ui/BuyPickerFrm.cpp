#include "purchasing/ui/BuyPickerFrm.h"

#include "purchasing/ui/PurchasingLayouts.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "masterdata/ui/ViewList.h"

#include <QRadioButton>

TBuyPickerFrm::TBuyPickerFrm(QWidget *owner)
    : TBillPickerFrm(owner, {QStringLiteral("BuyPickerFrm")})
{
    TPickerMode orders;
    orders.Caption = QStringLiteral("订单到货");
    orders.Layout = Layouts::BuyOrderPicker;
    orders.Enabled = false;
    AddMode(std::move(orders));

    TPickerMode plans;
    plans.Caption = QStringLiteral("计划到货");
    plans.Layout = Layouts::PlanLinesPicker;
    plans.Enabled = false;
    AddMode(std::move(plans));

    TPickerMode goods;
    goods.Caption = QStringLiteral("其他到货");
    goods.Layout = Layouts::BillGoodsPicker;
    goods.Create = [this](QObject *owner) {
        m_wares = new TWareList;
        m_wares->setParent(owner);
        m_wares->LoadAll();
        // Widths until the operator saves a layout of his own.
        const std::pair<const char *, int> widths[] = {
            {"Id", 4}, {"CataName", 10}, {"Code", 10}, {"Name", 18}, {"LookId", 8},
            {"PartNo", 12}, {"Unit", 4}};
        for (const auto &[name, chars] : widths)
            if (TField *field = m_wares->DataSet()->FindField(QLatin1String(name)))
                field->DisplayWidth = chars;
        return m_wares->DataSet();
    };
    goods.FilterCategory = [this](const RWareCata &cata) {
        m_wares->FilterByCategory(cata.Code);
    };
    goods.Take = [this] {
        if (OnWare)
            OnWare(m_wares->AsData());
    };
    AddMode(std::move(goods));

    rbOrders = ModeButton(pmOrders);
    rbPlans = ModeButton(pmPlans);
    rbOther = ModeButton(pmOther);
    for (const auto &[button, name] : {std::pair{rbOrders, "rbOrders"},
                                       std::pair{rbPlans, "rbPlans"},
                                       std::pair{rbOther, "rbOther"}})
        button->setObjectName(QLatin1String(name));
    SetMode(pmOther);
}
