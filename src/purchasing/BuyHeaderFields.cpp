/*
 * Adds the arrival bill's header columns through whatever adder the caller passes in, so several
 * sets share one definition, and keeps each returned field in its member. The department,
 * supplier, buyer and type keys are each added hidden, just before their names.
 */
#include "purchasing/BuyHeaderFields.h"

void TBuyHeaderFields::AddHeaderFields(const TAdder &add)
{
    // Keys of the named records stay hidden; the bill's own key is shown as its 内码.
    const auto id = [&add](const char *name) {
        // A record key gets no size (-1) and no label.
        return add(TFieldType::Integer, QLatin1String(name), -1, false, QString());
    };
    const auto text = [&add](const char *name, int size, const char *label) {
        return add(TFieldType::WideString, QLatin1String(name), size, true,
                   QString::fromUtf8(label));
    };
    IdFld = add(TFieldType::Integer, QStringLiteral("Id"), -1, true, QStringLiteral("内码"));
    CodeFld = text("Code", 20, "编号");
    OldCodeFld = text("OldCode", 50, "单号");
    BizDateFld = add(TFieldType::DateTime, QStringLiteral("BizDate"), -1, true,
                     QStringLiteral("日期"));
    DeptIdFld = id("DeptId");
    DeptNameFld = text("DeptName", 20, "部门");
    SupplierIdFld = id("SupplierId");
    SupplierNameFld = text("SupplierName", 50, "供应商");
    BuymanIdFld = id("BuymanId");
    BuymanNameFld = text("BuymanName", 30, "采购员");
    TypeIdFld = id("TypeId");
    TypeNameFld = text("TypeName", 20, "类别");
}
