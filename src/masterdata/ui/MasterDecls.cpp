/*
 * Builds the descriptor of each master table and gives access to all of them. Each MasterDecl
 * specialization builds its descriptor once, in a function-local static on its first call. Goods
 * and suppliers are set up field by field; the other tables go through SmallTable. MasterDecls
 * lists the descriptors, FindMasterDecl searches them by table name, and OpenList opens a table's
 * own window or the generic list window. A separate lookup source serves the goods categories,
 * which are picked in a tree and shown by path.
 */
#include "masterdata/ui/MasterDecl.h"

#include "data/Rights.h"
#include "masterdata/ui/CategoryWindows.h"
#include "masterdata/ui/InfoListFrm.h"
#include "masterdata/ui/MasterLayouts.h"
#include "masterdata/ui/MasterDeclOf.h"
#include "reports/ReportGroups.h"

// The default display is the row's name; descriptors with Display and the category lookup override
// it.
QString TLookupSource::DisplayText(const TLookupRows &rows, int index) const
{
    return rows.NameAt(index);
}

QWidget *TMasterDecl::OpenList(QWidget *owner) const
{
    // Goods and suppliers have their own windows and bypass the generic one.
    if (ListWindow)
        return ListWindow(owner);
    std::unique_ptr<IViewList> list = NewList();
    // The list is loaded before it moves into the window, which then owns it.
    list->Refresh();
    auto *window = new TInfoListFrm(owner, std::move(list));
    window->show();
    window->raise();
    return window;
}

namespace {
namespace G = ReportGroups;
namespace L = Layouts;
namespace W = WindowIds;

// The tables whose editor is one of the small editors, found by the record type.
template<class TSet>
typename TMasterDeclOf<TSet>::TEditor SmallEditor()
{
    using TRecord = TRecordOf<TSet>;
    // The small editors have no delete, so the remove callback is ignored.
    return [](QWidget *owner, const TRecord &record, const TSaveCallback<TRecord> &save,
              const std::function<bool(const TRecord &)> &) {
        return EditRecord(owner, record, save);
    };
}

// The generic list window, its picker and the small editor: what most tables are.
template<class TSet>
TMasterDeclOf<TSet> SmallTable(const char *title, int listLayout, int pickerLayout, int group,
                                int right, TWindowId window)
{
    // SmallTable leaves ImportKind empty, LookupBy as Combo, SearchFields empty, DeleteNamesRecord
    // true and Display unset.
    TMasterDeclOf<TSet> t;
    t.Title = QString::fromUtf8(title);
    t.ListLayout = listLayout;
    t.PickerLayout = pickerLayout;
    t.ReportGroup = group;
    t.Right = right;
    t.Window = window;
    t.Editor = SmallEditor<TSet>();
    return t;
}
} // namespace

template<>
const TMasterDeclOf<TWareSet> &MasterDecl<TWareSet>()
{
    // Built once on the first call; later calls return the same object, so the references held by
    // lookup edits stay valid.
    static const TMasterDeclOf<TWareSet> table = [] {
        TMasterDeclOf<TWareSet> t;
        t.Title = QStringLiteral("货物资料");
        t.ListLayout = L::WareList;
        t.PickerLayout = L::WarePicker;
        t.ReportGroup = G::WareList;
        t.Right = Rights::Wares;
        t.ImportKind = QStringLiteral("goods");
        t.Window = W::WareList;
        t.ListWindow = OpenGoodsList;
        // EditWare takes no remove callback, so the goods editor cannot delete.
        t.Editor = [](QWidget *owner, const RWare &ware, const TSaveCallback<RWare> &save,
                      const std::function<bool(const RWare &)> &) {
            return EditWare(owner, ware, save);
        };
        t.SearchFields = {&TWareSet::LookIdFld, &TWareSet::CodeFld, &TWareSet::NameFld,
                          &TWareSet::PartNoFld, &TWareSet::BarcodeFld};
        t.DeleteNamesRecord = false;
        t.Display = [](const RWare &w) {
            // Name, part number, code and brand, joined by single spaces; an empty part leaves a
            // double space.
            return QStringLiteral("%1 %2 %3 %4").arg(w.Name, w.PartNo, w.Code, w.Brand);
        };
        // Goods use TWareList, so NewTypedList, the list window and Pick all use it.
        t.MakeList = [] { return std::make_unique<TWareList>(); };
        t.LookupBy = TMasterDecl::TLookupBy::Edit;
        return t;
    }();
    return table;
}

template<>
const TMasterDeclOf<TSupplierSet> &MasterDecl<TSupplierSet>()
{
    static const TMasterDeclOf<TSupplierSet> table = [] {
        TMasterDeclOf<TSupplierSet> t;
        t.Title = QStringLiteral("供应商");
        t.ListLayout = L::SupplierList;
        t.PickerLayout = L::SupplierPicker;
        t.ReportGroup = G::SupplierList;
        t.Right = Rights::Suppliers;
        t.ImportKind = QStringLiteral("suppliers");
        t.Window = W::Suppliers;
        t.ListWindow = OpenSupplierList;
        t.LookupBy = TMasterDecl::TLookupBy::EditOrCombo;
        // EditSupplier already matches TEditor, so the supplier editor gets the remove callback.
        t.Editor = EditSupplier;
        t.SearchFields = {&TSupplierSet::LookIdFld, &TSupplierSet::NameFld,
                          &TSupplierSet::TelFld};
        return t;
    }();
    return table;
}

template<>
const TMasterDeclOf<TEmployeeSet> &MasterDecl<TEmployeeSet>()
{
    static const TMasterDeclOf<TEmployeeSet> table = [] {
        auto t = SmallTable<TEmployeeSet>("职员", L::EmployeeList, L::EmployeePicker,
                                          G::EmployeeList, Rights::Employees, W::Employees);
        // Employees are the only small table with an import kind.
        t.ImportKind = QStringLiteral("employees");
        return t;
    }();
    return table;
}

// Departments and units have no list window of their own in this system.
template<>
const TMasterDeclOf<TDeptSet> &MasterDecl<TDeptSet>()
{
    // List layout 0 and a null window id: no list window, but DeptPicker keeps departments
    // pickable.
    static const auto table = SmallTable<TDeptSet>("部门", 0, L::DeptPicker, G::DeptList,
                                                   Rights::Depts, TWindowId());
    return table;
}

template<>
const TMasterDeclOf<TBankSet> &MasterDecl<TBankSet>()
{
    static const auto table = SmallTable<TBankSet>("账户设置", L::BankList, L::BankPicker,
                                                   G::BankList, Rights::Banks, W::Banks);
    return table;
}

template<>
const TMasterDeclOf<TUnitSet> &MasterDecl<TUnitSet>()
{
    // Picker layout 0, so Pick on units returns false.
    static const auto table = SmallTable<TUnitSet>("包装单位", 0, 0, G::UnitList, Rights::Units,
                                                   TWindowId());
    return table;
}

template<>
const TMasterDeclOf<TbuPlanTypeSet> &MasterDecl<TbuPlanTypeSet>()
{
    static const auto table =
        SmallTable<TbuPlanTypeSet>("计划类别", L::PlanTypeList, L::PlanTypePicker,
                                   G::PlanTypeList, Rights::Options, W::PlanTypes);
    return table;
}

template<>
const TMasterDeclOf<TbuOrderTypeSet> &MasterDecl<TbuOrderTypeSet>()
{
    static const auto table =
        SmallTable<TbuOrderTypeSet>("订单类别", L::OrderTypeList, L::OrderTypePicker,
                                    G::OrderTypeList, Rights::Options, W::OrderTypes);
    return table;
}

template<>
const TMasterDeclOf<TShldoutItemSet> &MasterDecl<TShldoutItemSet>()
{
    static const auto table =
        SmallTable<TShldoutItemSet>("应付项目", L::ShldoutItemList, L::ShldoutItemPicker,
                                    G::ShldoutItemList, Rights::ShldoutItems, W::ShldoutItems);
    return table;
}

// The warehouses are picked by the warehouse documents only, which this program lacks.
template<>
const TMasterDeclOf<THouseSet> &MasterDecl<THouseSet>()
{
    // Picker layout 0: warehouses have a list window but Pick returns false.
    static const auto table = SmallTable<THouseSet>("仓库", L::HouseList, 0, G::HouseList,
                                                    Rights::Warehouses, W::Warehouses);
    return table;
}

const QList<const TMasterDecl *> &MasterDecls()
{
    // Building this list calls each MasterDecl, which builds every descriptor on first use.
    static const QList<const TMasterDecl *> tables = {
        &MasterDecl<TWareSet>(),       &MasterDecl<TSupplierSet>(),
        &MasterDecl<TEmployeeSet>(),   &MasterDecl<TDeptSet>(),
        &MasterDecl<TBankSet>(),       &MasterDecl<TUnitSet>(),
        &MasterDecl<TbuPlanTypeSet>(), &MasterDecl<TbuOrderTypeSet>(),
        &MasterDecl<TShldoutItemSet>(), &MasterDecl<THouseSet>(),
    };
    return tables;
}

const TMasterDecl *FindMasterDecl(const QString &table)
{
    // A linear search comparing the set's table name; the first match wins.
    for (const TMasterDecl *decl : MasterDecls())
        if (decl->Table() == table)
            return decl;
    return nullptr;
}

namespace {
// The categories are a tree: they are picked in the category picker and shown by path.
class TCategoryLookup : public TLookupSource
{
public:
    std::unique_ptr<TLookupRows> NewRows() const override
    {
        return std::make_unique<TLookupRowsOf<RWareCata>>();
    }
    // Categories are never listed, only picked, so reading returns empty rows.
    std::unique_ptr<TLookupRows> ReadRows() const override { return NewRows(); }
    bool PickInto(QWidget *owner, TLookupRows &rows, int current,
                  const std::function<void(int index)> &picked) const override
    {
        // A reference dynamic_cast throws std::bad_cast on rows of another record type.
        auto &typed = dynamic_cast<TLookupRowsOf<RWareCata> &>(rows);
        // The picker opens on the held category's code, or on the cleared record's code when the
        // index is outside the rows.
        return PickCategory(owner, typed.At(current).Code, TCataTreeMode::Browse,
                            [&typed, &picked](const RWareCata &cata) {
                                picked(typed.Take(cata));
                                return true;
                            });
    }
    QString DisplayText(const TLookupRows &rows, int index) const override
    {
        // A category shows its path, and the cleared record's path when the index is outside the
        // rows.
        return dynamic_cast<const TLookupRowsOf<RWareCata> &>(rows).At(index).Path;
    }
};
} // namespace

const TLookupSource &CategoryLookup()
{
    // A single static instance, because TLookupEdit keeps a reference to its source.
    static const TCategoryLookup lookup;
    return lookup;
}
