/*
 * Prepares an arrivals gathering for picking the arrivals a payment settles. One routine sets the
 * column widths and hides the id columns. One queries by supplier and narrows the rows to open
 * ones. The search works on the rows that query loaded: with text it filters on code and number,
 * and with empty text it goes back to the open-only view.
 */
#include "payables/OpenArrivals.h"

#include "purchasing/BuyGathering.h"

#include "data/DataSet.h"

void ShowAsOpenArrivals(TBuyGathering &a, bool oneSupplier)
{
    // Widths until the operator saves a layout of his own.
    const std::pair<TField *, int> widths[] = {
        {a.CodeFld, 11}, {a.OldCodeFld, 9}, {a.BizDateFld, 10}, {a.SupplierNameFld, 14},
        {a.BuymanNameFld, 7}, {a.TypeNameFld, 8}, {a.NoteFld, 10}, {a.TotalFundFld, 10},
        {a.PaymentFundFld, 10}, {a.DiscountFundFld, 8}, {a.BalanceFundFld, 10}};
    for (const auto &[field, chars] : widths)
        field->DisplayWidth = chars;
    // The key and id columns stay loaded but hidden, so only the names are shown.
    for (TField *hidden : {a.IdFld, a.DeptIdFld, a.DeptNameFld, a.SupplierIdFld,
                           a.BuymanIdFld, a.TypeIdFld})
        hidden->Visible = false;
    a.SupplierNameFld->Visible = !oneSupplier;
}

void QueryOpenArrivals(TBuyGathering &arrivals, int supplierId, const QString &supplierName)
{
    // Every arrival of the supplier, audited or not and whatever its date; payments saved
    // since the last look count.
    TBuyWhere *where = arrivals.Where();
    where->Clear();
    // A supplierId of 0 or less leaves the criteria cleared, so the query covers every supplier's
    // arrivals.
    if (supplierId > 0) {
        where->SupplierIdFld->SetValue(supplierId);
        where->SupplierNameFld->SetValue(supplierName);
    }
    arrivals.Query();
    arrivals.ShowOpenOnly(true);
    arrivals.DataSet()->First();
}

QString SearchOpenArrivals(TBuyGathering &arrivals, const QString &text)
{
    TDataSet *data = arrivals.DataSet();
    const QString search = text.trimmed();
    if (search.isEmpty()) {
        arrivals.ShowOpenOnly(true);
        data->First();
        return QStringLiteral("显示未结清的收货单 %1 张; 输入编号或单号可查到已结清的")
            .arg(data->RecordCount());
    }
    // Column indexes are captured by value, so the filter reads stored row values without holding
    // field objects.
    const int code = arrivals.CodeFld->Index();
    const int number = arrivals.OldCodeFld->Index();
    // The match is a case-insensitive substring test on either column; for example, the search
    // "a12" matches the code "A120".
    data->SetFilter([code, number, search](const TDataSet &d, int rowId) {
        return d.StoredValue(rowId, code).toString().contains(search, Qt::CaseInsensitive)
            || d.StoredValue(rowId, number).toString().contains(search, Qt::CaseInsensitive);
    });
    data->First();
    return QStringLiteral("显示编号或单号含“%1”的收货单 %2 张, 已结清的也在内")
        .arg(search).arg(data->RecordCount());
}
