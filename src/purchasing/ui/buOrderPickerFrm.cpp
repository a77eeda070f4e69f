/*
 * Sets up the order picker's four modes. They are added in the same order as the TMode values
 * (pmInquiries, pmPlans, pmApps, pmOther) that ModeButton and SetMode are then called with. The
 * three document modes get a caption and a layout but are added disabled. The goods mode forwards
 * each chosen ware to OnWare and is the one selected at the end.
 */
#include "purchasing/ui/buOrderPickerFrm.h"

#include "purchasing/ui/PurchasingLayouts.h"

#include "masterdata/ui/ViewList.h"

#include <QRadioButton>

TbuOrderPickerFrm::TbuOrderPickerFrm(QWidget *owner)
    : TBillPickerFrm(owner, {QStringLiteral("buOrderPickerFrm")})
{
    // Inquiry, plan and application lines come with those documents.
    const std::pair<const char *, int> sources[] = {
        {"来自询价", Layouts::InquiryLinesPicker}, {"来自计划", Layouts::PlanLinesPicker},
        {"来自申请", Layouts::AppLinesPicker}};
    for (const auto &[caption, layout] : sources) {
        TPickerMode mode;
        mode.Caption = QString::fromUtf8(caption);
        mode.Layout = layout;
        mode.Enabled = false;
        AddMode(std::move(mode));
    }
    // The lambda reads OnWare at call time, so a callback set after construction is still used,
    // and with none set a chosen ware is ignored.
    TPickerMode goods = GoodsMode(&m_wares, [this](const RWare &ware) {
        if (OnWare)
            OnWare(ware);
    });
    goods.Caption = QStringLiteral("其他订货");
    AddMode(std::move(goods));

    rbInquiries = ModeButton(pmInquiries);
    rbPlans = ModeButton(pmPlans);
    rbApps = ModeButton(pmApps);
    rbOther = ModeButton(pmOther);
    for (const auto &[button, name] : {std::pair{rbInquiries, "rbInquiries"},
                                       std::pair{rbPlans, "rbPlans"}, std::pair{rbApps, "rbApps"},
                                       std::pair{rbOther, "rbOther"}})
        button->setObjectName(QLatin1String(name));
    SetMode(pmOther);
}
