/*
 * Defines the TMasterDeclOf operations that depend only on the set type and the descriptor's
 * fields: the table name, list creation, lookup rows, picking and display text. Pick builds and
 * loads a list, positions it on the current key, and runs the list picker with the caller's accept
 * callback. PickInto adapts Pick to lookup rows: the picked record is found or appended with Take,
 * and its index goes to the widget's callback.
 */
#pragma once

// The operations of TMasterDeclOf: what every table does the same way from its set and
// its descriptor. Included where descriptors are defined or their typed operations called.

#include "masterdata/ui/Lookups.h"
#include "masterdata/ui/PickerFrm.h"
#include "masterdata/ui/ViewList.h"

template<class TSet>
QString TMasterDeclOf<TSet>::Table() const
{
    // The name comes from the set's static table description.
    return TSet::Table().Table;
}

template<class TSet>
std::unique_ptr<TViewListOf<TSet>> TMasterDeclOf<TSet>::NewTypedList() const
{
    // MakeList lets a table supply a richer list; goods use TWareList.
    return MakeList ? MakeList() : std::make_unique<TViewListOf<TSet>>();
}

template<class TSet>
std::unique_ptr<IViewList> TMasterDeclOf<TSet>::NewList() const
{
    return NewTypedList();
}

template<class TSet>
std::unique_ptr<TLookupRows> TMasterDeclOf<TSet>::NewRows() const
{
    return std::make_unique<TLookupRowsOf<TRecord>>();
}

template<class TSet>
std::unique_ptr<TLookupRows> TMasterDeclOf<TSet>::ReadRows() const
{
    auto rows = std::make_unique<TLookupRowsOf<TRecord>>();
    TSet set;
    // Every row is loaded, and each record is copied from the row under the cursor, so the order
    // is the set's load order.
    set.LoadAll();
    TDataSet *data = set.DataSet();
    for (data->First(); !data->Eof(); data->Next())
        rows->Rows.append(set.AsData());
    return rows;
}

template<class TSet>
bool TMasterDeclOf<TSet>::Pick(QWidget *owner, int currentId,
                                const std::function<bool(const TRecord &)> &accept) const
{
    // PickerLayout 0 marks a table as not picked; Pick returns false without opening anything
    // (units, warehouses).
    if (PickerLayout <= 0)
        return false;
    std::unique_ptr<TViewListOf<TSet>> list = NewTypedList();
    list->Refresh();
    // A key of 0 or below skips Locate, leaving the list where Refresh left it.
    if (currentId > 0)
        list->DataSet()->Locate(QStringLiteral("Id"), currentId);
    // The picker hands picked rows to accept through OnPick.
    list->OnPick = accept;
    return TPickerFrm::Pick(owner, *list, PickerLayout);
}

template<class TSet>
bool TMasterDeclOf<TSet>::PickInto(QWidget *owner, TLookupRows &rows, int current,
                                    const std::function<void(int index)> &picked) const
{
    auto *typed = dynamic_cast<TLookupRowsOf<TRecord> *>(&rows);
    Q_ASSERT_X(typed, "TMasterDeclOf::PickInto", "rows of another table");
    if (!typed)
        return false;
    // A current index outside the rows becomes key 0, so the picker is not positioned.
    const int currentId = current >= 0 && current < rows.Count() ? rows.IdAt(current) : 0;
    return Pick(owner, currentId, [typed, &picked](const TRecord &record) {
        picked(typed->Take(record));
        // Returning true closes the picker after the first pick.
        return true;
    });
}

template<class TSet>
QString TMasterDeclOf<TSet>::DisplayText(const TLookupRows &rows, int index) const
{
    const auto *typed = dynamic_cast<const TLookupRowsOf<TRecord> *>(&rows);
    // Rows of another record type, or a table without Display, fall back to the row's name.
    if (!typed || !Display)
        return TMasterDecl::DisplayText(rows, index);
    return Display(typed->At(index));
}
