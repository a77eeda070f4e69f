#pragma once

#include "masterdata/WareCataSet.h"
#include "masterdata/ui/MasterEditors.h"
#include "shell/base/WindowIds.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>

class IViewList;
class QWidget;
class TField;
class TLookupRows;
template<class TSet>
class TViewListOf;

// What a lookup combo box or edit reads its rows from and picks them in.
class TLookupSource
{
public:
    virtual ~TLookupSource() = default;
    // No rows yet, of the record type the source holds.
    virtual std::unique_ptr<TLookupRows> NewRows() const = 0;
    // Every row, in the order the source loads them.
    virtual std::unique_ptr<TLookupRows> ReadRows() const = 0;
    // Opens the source's picker positioned on rows[current] (-1: nowhere). A picked record
    // is found in rows or appended to them and its index goes to picked. True when one was.
    virtual bool PickInto(QWidget *owner, TLookupRows &rows, int current,
                          const std::function<void(int index)> &picked) const = 0;
    // How a lookup edit shows a held record.
    virtual QString DisplayText(const TLookupRows &rows, int index) const;
};

// One master table as the windows see it. The list window, the list picker, the lookup
// combos and edits, the launcher and the main window read here what differs from table to
// table; adding a master table is its set, its editor and one descriptor (MasterDecls.cpp).
class TMasterDecl : public TLookupSource
{
public:
    QString Title;              // the list window's title
    int ListLayout = 0;         // the list window's grid
    int PickerLayout = 0;       // the list picker's grid; 0: the table is not picked
    int ReportGroup = 0;        // printing the list
    int Right = 0;              // add, edit, delete, import and opening the list window
    QString ImportKind;         // the import wizard's kind; empty: entered by hand only
    TWindowId Window;           // the launcher's id of the list window; null: it has none
    // How a lookup picks a record of the table: listed in a combo box, held in an edit box
    // with the picker behind "..." (goods: too many to list), or either (suppliers: an
    // edit, a combo where the window asks for a list).
    enum class TLookupBy { Combo, Edit, EditOrCombo };
    TLookupBy LookupBy = TLookupBy::Combo;
    // Opens the list window when the table has its own (goods, suppliers); otherwise the
    // generic list window shows the table.
    std::function<QWidget *(QWidget *owner)> ListWindow;

    // The table in the database ("fn_bank").
    virtual QString Table() const = 0;
    // A list object over the table, not loaded.
    virtual std::unique_ptr<IViewList> NewList() const = 0;
    // The list window, loaded and shown; the launcher keeps it (one copy).
    QWidget *OpenList(QWidget *owner) const;
};

// The record a set reads and writes (RWare for TWareSet).
template<class TSet>
using TRecordOf = std::remove_cvref_t<decltype(std::declval<const TSet &>().AsData())>;

// The descriptor of the table behind one set, with what depends on its record type.
template<class TSet>
class TMasterDeclOf : public TMasterDecl
{
public:
    using TRecord = TRecordOf<TSet>;
    // Opens the table's editor on a record: save writes it, remove deletes the record as
    // the editor holds it (the supplier editor's 删除). True when the editor closed with OK.
    using TEditor = std::function<bool(QWidget *owner, const TRecord &record,
                                       const TSaveCallback<TRecord> &save,
                                       const std::function<bool(const TRecord &)> &remove)>;

    TEditor Editor;
    // The fields offered for quick search, in order.
    QList<TField *TSet::*> SearchFields;
    // Whether the delete confirmation names the record (the goods say "当前记录").
    bool DeleteNamesRecord = true;
    // How a lookup edit shows a record; its Name when not set.
    std::function<QString(const TRecord &)> Display;
    // The list object of the table when it is more than the generic one (goods).
    std::function<std::unique_ptr<TViewListOf<TSet>>()> MakeList;

    QString Table() const override;
    std::unique_ptr<IViewList> NewList() const override;
    std::unique_ptr<TViewListOf<TSet>> NewTypedList() const;
    std::unique_ptr<TLookupRows> NewRows() const override;
    std::unique_ptr<TLookupRows> ReadRows() const override;
    bool PickInto(QWidget *owner, TLookupRows &rows, int current,
                  const std::function<void(int index)> &picked) const override;
    QString DisplayText(const TLookupRows &rows, int index) const override;
    // Opens the list picker over the table on the row with that key (none: 0); a picked
    // record goes to accept, and the picker closes when it returns true.
    bool Pick(QWidget *owner, int currentId,
              const std::function<bool(const TRecord &)> &accept) const;
};

// The descriptor of a table by its set: MasterDecl<TBankSet>().
template<class TSet>
const TMasterDeclOf<TSet> &MasterDecl();
template<> const TMasterDeclOf<TWareSet> &MasterDecl<TWareSet>();
template<> const TMasterDeclOf<TSupplierSet> &MasterDecl<TSupplierSet>();
template<> const TMasterDeclOf<TEmployeeSet> &MasterDecl<TEmployeeSet>();
template<> const TMasterDeclOf<TDeptSet> &MasterDecl<TDeptSet>();
template<> const TMasterDeclOf<TBankSet> &MasterDecl<TBankSet>();
template<> const TMasterDeclOf<TUnitSet> &MasterDecl<TUnitSet>();
template<> const TMasterDeclOf<TbuPlanTypeSet> &MasterDecl<TbuPlanTypeSet>();
template<> const TMasterDeclOf<TbuOrderTypeSet> &MasterDecl<TbuOrderTypeSet>();
template<> const TMasterDeclOf<TShldoutItemSet> &MasterDecl<TShldoutItemSet>();
template<> const TMasterDeclOf<THouseSet> &MasterDecl<THouseSet>();

// Every master table, goods and suppliers first.
const QList<const TMasterDecl *> &MasterDecls();
// The descriptor of the table of that name ("supplier"); nullptr for other tables.
const TMasterDecl *FindMasterDecl(const QString &table);
// The goods categories as a lookup edit holds them: the category picker, the path shown.
const TLookupSource &CategoryLookup();
