#include "admin/AdminSupport.h"

#include "data/DataSet.h"
#include "data/Rights.h"
#include "grids/DataExport.h"
#include "masterdata/DeptSet.h"
#include "masterdata/EmployeeSet.h"
#include "masterdata/ItemSet.h"
#include "masterdata/SupplierSet.h"
#include "masterdata/UnitSet.h"
#include "masterdata/WareSet.h"
#include "payables/OpenArrivals.h"
#include "purchasing/BuyGathering.h"
#include "purchasing/OrderProgress.h"

#include <functional>
#include <memory>

// A list written as its window's export writes it: the visible columns under the captions
// the window shows (for goods the user's labels), every row the window lists.
namespace {
// Makes and fills the list's set (owned by the holder) for the options given.
using TListFactory = std::function<TDataSet *(const QHash<QString, QString> &values,
                                              std::unique_ptr<QObject> &holder)>;

// A master list: every row.
template<class TSet>
TListFactory Factory()
{
    return [](const QHash<QString, QString> &, std::unique_ptr<QObject> &holder) {
        auto *set = new TSet;
        holder.reset(set);
        set->LoadAll();
        return set->DataSet();
    };
}

// The arrivals not settled yet, as the payment picker shows them; "--supplier ID" keeps
// one supplier's.
TDataSet *OpenArrivals(const QHash<QString, QString> &values, std::unique_ptr<QObject> &holder)
{
    auto *arrivals = new TBuyGathering;
    holder.reset(arrivals);
    const int supplier = values.value(QStringLiteral("supplier")).toInt();
    ShowAsOpenArrivals(*arrivals, supplier > 0);
    QueryOpenArrivals(*arrivals, supplier);
    return arrivals->DataSet();
}

// Each list with the right its window needs (the units only sa). The open arrivals are what
// the company owes each supplier bill by bill, the figures of the payables balance and
// statement: the payables reports' right (应付款报表), not the arrival reports'.
struct TList
{
    QString Name;
    TListFactory Make;
    int Right;
};

// The order execution as its report lists it: every order line, or those of one supplier
// ("--supplier ID"), or those open (1), complete (2) or closed (3) ("--finished").
TDataSet *OrderProgress(const QHash<QString, QString> &values, std::unique_ptr<QObject> &holder)
{
    auto *progress = new TOrderProgress;
    holder.reset(progress);
    for (const auto &[option, field] : {std::pair{"supplier", progress->Where()->SupplierIdFld},
                                        std::pair{"finished", progress->Where()->FinishedFld}})
        if (values.contains(QLatin1String(option)))
            field->SetValue(values.value(QLatin1String(option)).toInt());
    progress->Query();
    return progress->DataSet();
}

const QList<TList> &Lists()
{
    static const QList<TList> lists = {
        {QStringLiteral("goods"), Factory<TWareSet>(), Rights::Wares},
        {QStringLiteral("suppliers"), Factory<TSupplierSet>(), Rights::Suppliers},
        {QStringLiteral("employees"), Factory<TEmployeeSet>(), Rights::Employees},
        {QStringLiteral("departments"), Factory<TDeptSet>(), Rights::Depts},
        {QStringLiteral("banks"), Factory<TBankSet>(), Rights::Banks},
        {QStringLiteral("units"), Factory<TUnitSet>(), Rights::Units},
        {QStringLiteral("open-arrivals"), OpenArrivals, Rights::PayableReports},
        {QStringLiteral("order-progress"), OrderProgress, Rights::OrderReports},
    };
    return lists;
}

QStringList ListNames()
{
    QStringList names;
    for (const TList &l : Lists())
        names << l.Name;
    return names;
}

const QStringList &Formats()
{
    static const QStringList formats = {QStringLiteral("xlsx"), QStringLiteral("csv"),
                                        QStringLiteral("html"), QStringLiteral("txt")};
    return formats;
}

RExportColumns VisibleColumns(const TDataSet &dataSet)
{
    RExportColumns columns;
    for (const TField *f : dataSet.Fields())
        if (f->Visible)
            columns.append({f->Index(), f->Label()});
    return columns;
}

int Write(TDataSet &data, const QString &format, const QString &path, TExportEncoding encoding)
{
    const RExportColumns columns = VisibleColumns(data);
    if (format == u"xlsx")
        return WriteXlsxFile(data, columns, path);
    if (format == u"html")
        return WriteHtmlFile(data, columns, path, encoding, TExportText::FieldText);
    return WriteDelimitedFile(data, columns, path, format == u"csv" ? u',' : u'\t', encoding);
}

// The named options checked; false with the message said.
bool CheckArguments(const QHash<QString, QString> &values, TExportEncoding *encoding)
{
    const QString list = values.value(QStringLiteral("list"));
    const QString format = values.value(QStringLiteral("format"));
    if (!ListNames().contains(list)) {
        Err() << (list.isEmpty() ? QStringLiteral("export 需要 --list")
                                 : QStringLiteral("不认识的列表: %1").arg(list))
              << QStringLiteral(" (可用: %1)").arg(ListNames().join(QStringLiteral(", ")))
              << Qt::endl;
        return false;
    }
    if (!Formats().contains(format)) {
        Err() << (format.isEmpty() ? QStringLiteral("export 需要 --format")
                                   : QStringLiteral("不认识的导出格式: %1").arg(format))
              << QStringLiteral(" (可用: %1)").arg(Formats().join(QStringLiteral(", ")))
              << Qt::endl;
        return false;
    }
    const QString supplier = values.value(QStringLiteral("supplier"));
    bool numeric = false;
    if (!supplier.isEmpty() && ((list != u"open-arrivals" && list != u"order-progress")
                                || supplier.toInt(&numeric) <= 0 || !numeric)) {
        Err() << QStringLiteral("--supplier 只用于 open-arrivals 和 order-progress, "
                                "应为供货商的 Id: %1").arg(supplier) << Qt::endl;
        return false;
    }
    const QString finished = values.value(QStringLiteral("finished"));
    if (!finished.isEmpty() && (list != u"order-progress" || finished.toInt() < 1
                                || finished.toInt() > 3)) {
        Err() << QStringLiteral("--finished 只用于 order-progress, 应为 1 (未完成), 2 (已完成) "
                                "或 3 (已中止): %1").arg(finished) << Qt::endl;
        return false;
    }
    if (values.value(QStringLiteral("out")).isEmpty()) {
        Err() << "export 需要 --out 输出文件" << Qt::endl;
        return false;
    }
    const QString code = values.value(QStringLiteral("encoding"), QStringLiteral("gb18030"));
    if (code.compare(u"gb18030", Qt::CaseInsensitive) != 0
        && code.compare(u"utf8", Qt::CaseInsensitive) != 0) {
        Err() << QStringLiteral("不认识的编码: %1 (可用: gb18030, utf8)").arg(code) << Qt::endl;
        return false;
    }
    *encoding = code.compare(u"utf8", Qt::CaseInsensitive) == 0 ? TExportEncoding::Utf8
                                                                : TExportEncoding::Gb18030;
    return true;
}
} // namespace

int Export(const TOptions &options)
{
    QHash<QString, QString> values;
    QString error;
    if (!ParseNamed(options.Rest,
                    {QStringLiteral("list"), QStringLiteral("format"), QStringLiteral("out"),
                     QStringLiteral("encoding"), QStringLiteral("supplier"),
                     QStringLiteral("finished")},
                    values, &error)) {
        Err() << error << Qt::endl;
        return 1;
    }
    TExportEncoding encoding = TExportEncoding::Gb18030;
    if (!CheckArguments(values, &encoding))
        return 1;
    const TList &list = Lists()[ListNames().indexOf(values.value(QStringLiteral("list")))];
    if (!ConnectForWork(options, {Rights::DataExport, list.Right}))
        return 1;
    // Created after the labels are loaded: the goods set takes its captions from them.
    std::unique_ptr<QObject> holder;
    TDataSet *data = list.Make(values, holder);
    const QString path = values.value(QStringLiteral("out"));
    const int rows = Write(*data, values.value(QStringLiteral("format")), path, encoding);
    Out() << QStringLiteral("已导出 %1 条记录到 %2").arg(rows).arg(path) << Qt::endl;
    return 0;
}
