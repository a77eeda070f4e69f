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
#include "purchasing/OrderProgress.h"

#include <functional>
#include <memory>

// A list written as its window's export writes it: the visible columns under the captions
// the window shows (for goods the user's labels), every row.
namespace {
// A filled list: the set that owns the rows, and the rows.
struct TFilled
{
    std::unique_ptr<QObject> Owner;
    TDataSet *Data = nullptr;
};
// Fills a list from the named options it takes; no owner (and the message said) when an
// option is wrong.
using TListFactory = std::function<TFilled(const QHash<QString, QString> &values)>;

template<class TSet>
TListFactory Factory()
{
    return [](const QHash<QString, QString> &) {
        auto set = std::make_unique<TSet>();
        set->LoadAll();
        TDataSet *data = set->DataSet();
        return TFilled{std::move(set), data};
    };
}

// An integer option; def when absent, false (and the message said) when not a number.
bool IntOption(const QHash<QString, QString> &values, const QString &name, QVariant *value)
{
    if (!values.contains(name))
        return true;
    bool ok = false;
    *value = values.value(name).toInt(&ok);
    if (!ok)
        Err() << QStringLiteral("--%1 应为数字: %2").arg(name, values.value(name)) << Qt::endl;
    return ok;
}

// The order execution as the order execution report lists it: every order line, or those
// of one supplier, or those open (1), complete (2) or closed (3).
TFilled OrderProgress(const QHash<QString, QString> &values)
{
    QVariant supplier;
    QVariant finished;
    if (!IntOption(values, QStringLiteral("supplier"), &supplier)
        || !IntOption(values, QStringLiteral("finished"), &finished))
        return {};
    if (!finished.isNull() && (finished.toInt() < 1 || finished.toInt() > 3)) {
        Err() << QStringLiteral("--finished 应为 1 (未完成), 2 (已完成) 或 3 (已中止)")
              << Qt::endl;
        return {};
    }
    auto set = std::make_unique<TOrderProgress>();
    set->Where()->SupplierIdFld->SetValue(supplier);
    set->Where()->FinishedFld->SetValue(finished);
    set->Query();
    TDataSet *data = set->DataSet();
    return TFilled{std::move(set), data};
}

// Each list with the right its window needs (the units only sa) and the options it takes.
struct TList
{
    QString Name;
    TListFactory Make;
    int Right;
    QStringList Options = {};
};

const QList<TList> &Lists()
{
    static const QList<TList> lists = {
        {QStringLiteral("goods"), Factory<TWareSet>(), Rights::Wares},
        {QStringLiteral("suppliers"), Factory<TSupplierSet>(), Rights::Suppliers},
        {QStringLiteral("employees"), Factory<TEmployeeSet>(), Rights::Employees},
        {QStringLiteral("departments"), Factory<TDeptSet>(), Rights::Depts},
        {QStringLiteral("banks"), Factory<TBankSet>(), Rights::Banks},
        {QStringLiteral("units"), Factory<TUnitSet>(), Rights::Units},
        {QStringLiteral("order-progress"), OrderProgress, Rights::OrderReports,
         {QStringLiteral("supplier"), QStringLiteral("finished")}},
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
    const TList &chosen = Lists()[ListNames().indexOf(list)];
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        static const QStringList common = {QStringLiteral("list"), QStringLiteral("format"),
                                           QStringLiteral("out"), QStringLiteral("encoding")};
        if (!common.contains(it.key()) && !chosen.Options.contains(it.key())) {
            Err() << QStringLiteral("列表 %1 没有选项 --%2").arg(list, it.key()) << Qt::endl;
            return false;
        }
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
    const TFilled filled = list.Make(values);
    if (!filled.Owner)
        return 1;
    const QString path = values.value(QStringLiteral("out"));
    const int rows = Write(*filled.Data, values.value(QStringLiteral("format")), path,
                           encoding);
    Out() << QStringLiteral("已导出 %1 条记录到 %2").arg(rows).arg(path) << Qt::endl;
    return 0;
}
