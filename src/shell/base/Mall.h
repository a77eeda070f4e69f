#pragma once

#include "data/BillKinds.h"
#include "shell/base/WindowIds.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>


// How many copies of a named window may be open: with One, a copy that is open comes to
// the front instead of a second one opening.
enum class TCopies { One, Many };

// The window side of a bill kind, registered by the module that has its window. Opening
// the window needs no right: bill windows test theirs on their operations (新建 with its
// right, where the kind has one, is the window's TBillKindDecl).
struct TBillWindowDecl
{
    int FinderLayout = 0;       // the finder's result grid
    QList<int> PickerLayouts;   // the picker's grids, one per mode
    int ReportGroup = 0;        // printing the bill
};

// What a menu item or desktop icon opens: a named window, or the bill window of a kind
// on its latest bill.
class TLaunch
{
public:
    constexpr TLaunch(TWindowId window) : m_window(window) {}
    constexpr TLaunch(TBillKind kind) : m_kind(kind) {}

    bool IsBill() const { return m_kind >= 0; }
    TWindowId Window() const { return m_window; }
    TBillKind Kind() const { return TBillKind(m_kind); }

private:
    TWindowId m_window;
    int m_kind = -1;
};

// The launcher: opens windows for the menus, the desktop and other windows, and above all
// the bill window of a kind. Modules register what they open when the program starts, so
// that the launcher knows every window without depending on them, and it checks the right
// of every named window it opens, whoever asks.
class Tmall : public QObject
{
    Q_OBJECT
public:
    // Opens a named window and returns it while it stays open (a modeless window), or
    // nullptr (a modal dialog that has run, or nothing opened).
    using TWindowOpener = std::function<QWidget *(QWidget *owner)>;
    // right: checked before the window opens (a refusal shows its message and aborts
    // silently); 0: none, Rights::SaOnly: the operator sa only.
    void Register(TWindowId id, int right, TWindowOpener opener,
                  TCopies copies = TCopies::One);
    bool Has(TWindowId id) const { return m_windows.contains(id.Name()); }
    // The right the window was registered with; -2 when it is not registered.
    int RightOf(TWindowId id) const;
    // Checks the right, then brings an open copy forward or opens the window. False when
    // the window is not registered; a refused right aborts (EAbort).
    bool Open(TWindowId id, QWidget *owner = nullptr);

    // Creates the bill window of a kind, owned by owner; loads the bill when id > 0 and
    // reports whether it was loaded (false: the window started a new bill).
    using TBillOpener = std::function<QWidget *(QWidget *owner, int id, bool *loaded)>;
    // Creates the bill window of a kind showing a bill prepared elsewhere, unsaved.
    template<class RBill>
    using TPreparedOpener = std::function<QWidget *(QWidget *owner, const RBill &bill)>;

    template<TBillKind Kind>
    void RegisterBill(const TBillWindowDecl &decl, TBillOpener opener,
                      TPreparedOpener<TBillRecordOf<Kind>> prepared)
    {
        RegisterBillWindow(Kind, decl, std::move(opener),
                           [prepared = std::move(prepared)](QWidget *owner, const void *bill) {
                               return prepared(owner,
                                               *static_cast<const TBillRecordOf<Kind> *>(bill));
                           });
    }
    // A kind whose window takes no prepared bill.
    void RegisterBill(int kind, const TBillWindowDecl &decl, TBillOpener opener)
    {
        RegisterBillWindow(kind, decl, std::move(opener), {});
    }
    bool HasBill(int kind) const { return m_bills.contains(kind); }
    // The registration of a kind's window; nullptr when none is registered.
    const TBillWindowDecl *BillWindow(int kind) const;
    // The header table of a kind ("buy" for 1); empty for kinds without a table here.
    static QString HeaderTable(int kind);
    // Opens the kind's window; id <= 0 opens the latest bill (a new one for plans). Kinds
    // without a window open nothing. True when a bill was loaded.
    bool OpenBill(int kind, QWidget *owner, int id);
    // The other door: hands a bill built from an upstream document (an arrival from an
    // order, an order from plan lines …) to the kind's window, which shows it unsaved. The
    // record type is the kind's, checked when compiling. The window, nullptr when the kind
    // has none.
    template<TBillKind Kind>
    QWidget *OpenBill(QWidget *owner, const TBillRecordOf<Kind> &bill)
    {
        return OpenPrepared(Kind, owner, &bill);
    }
    QWidget *LastOpened() const { return m_lastOpened; }

    // A menu item's target: registered, and opened as the item does.
    bool CanOpen(const TLaunch &launch) const;
    void Open(const TLaunch &launch, QWidget *owner);

    // Chooses an employee in the general picker; the callback receives its id and name.
    using TEmployeeCallback = std::function<void(int id, const QString &name)>;
    std::function<void(QWidget *owner, TEmployeeCallback)> EmployeePicker;
    void PickEmployee(QWidget *owner, TEmployeeCallback callback);
    // The company dialog when the operator holds 10000 and the company record is empty.
    std::function<void(QWidget *owner)> CompanyInfoCheck;
    virtual void CheckCompanyInfo(QWidget *owner = nullptr);

private:
    struct TWindowEntry
    {
        int Right = 0;
        TWindowOpener Opener;
        TCopies Copies = TCopies::One;
        QPointer<QWidget> Opened;
    };
    using TErasedOpener = std::function<QWidget *(QWidget *owner, const void *bill)>;
    struct TBillEntry
    {
        TBillWindowDecl Decl;
        TBillOpener Opener;
        TErasedOpener Prepared;
    };

    void RegisterBillWindow(int kind, const TBillWindowDecl &decl, TBillOpener opener,
                            TErasedOpener prepared);
    QWidget *OpenPrepared(int kind, QWidget *owner, const void *bill);
    void Shown(QWidget *window);

    QHash<int, TBillEntry> m_bills;
    QHash<QString, TWindowEntry> m_windows;
    QPointer<QWidget> m_lastOpened;     // empty once that window is gone
};

Tmall &TheMall();
