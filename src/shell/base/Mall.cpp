/*
 * Launcher registry. Named windows are kept by their id's name, with a right, an opener and a copy
 * rule; bill windows are kept by kind, with a plain opener and a type-erased one for prepared
 * bills. Open checks the right, then raises the remembered single copy or calls the opener and
 * remembers its result. OpenBill and OpenPrepared show the opener's window through Shown, which
 * also sets LastOpened.
 */
#include "shell/base/Mall.h"

#include "config/Operator.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "data/Rights.h"
#include "shell/base/Forms.h"

#include <QApplication>
#include <QWidget>

namespace {
// The application-starting cursor while a window opens, restored also when opening fails.
class TBusyCursor
{
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

void CheckWindowRight(int right)
{
    // SaOnly is tested first; any other right of 0 or below checks nothing.
    if (right == Rights::SaOnly)
        RequireSa();
    else if (right > 0)
        CheckRight(right);
}
} // namespace

void Tmall::Register(TWindowId id, int right, TWindowOpener opener, TCopies copies)
{
    // A second registration under the same name replaces the first, and no window is remembered
    // yet.
    m_windows.insert(id.Name(), {right, std::move(opener), copies, {}});
}

int Tmall::RightOf(TWindowId id) const
{
    const auto entry = m_windows.constFind(id.Name());
    return entry == m_windows.constEnd() ? -2 : entry->Right;
}

bool Tmall::Open(TWindowId id, QWidget *owner)
{
    const auto entry = m_windows.find(id.Name());
    if (entry == m_windows.end())
        return false;
    // The right is checked even when a copy is already open, so bringing that copy forward needs
    // it too.
    CheckWindowRight(entry->Right);
    if (entry->Copies == TCopies::One && entry->Opened && entry->Opened->isVisible()) {
        BringForward(entry->Opened);
        return true;
    }
    // The opener may register or open further windows: the entry is read again after it.
    const TWindowOpener opener = entry->Opener;
    QWidget *window = opener(owner);
    // A modal opener returns nullptr, which clears the remembered copy, so the next Open runs the
    // opener again.
    m_windows[id.Name()].Opened = window;
    return true;
}

void Tmall::RegisterBillWindow(int kind, const TBillWindowDecl &decl, TBillOpener opener,
                               TErasedOpener prepared)
{
    m_bills.insert(kind, {decl, std::move(opener), std::move(prepared)});
}

const TBillWindowDecl *Tmall::BillWindow(int kind) const
{
    const auto entry = m_bills.constFind(kind);
    return entry == m_bills.constEnd() ? nullptr : &entry->Decl;
}

QString Tmall::HeaderTable(int kind)
{
    const TBillKindInfo *info = BillKindInfo(kind);
    return info ? info->HeaderTable() : QString();
}

bool Tmall::OpenBill(int kind, QWidget *owner, int id)
{
    // Cleared first, so an unknown kind leaves LastOpened empty.
    m_lastOpened = nullptr;
    const auto entry = m_bills.constFind(kind);
    if (entry == m_bills.constEnd())
        return false;
    const TBillOpener opener = entry->Opener;
    TBusyCursor busy;
    // Without an id the window opens on the latest bill; a plan always starts a new one.
    if (id <= 0 && kind != bkPlan && !HeaderTable(kind).isEmpty()) {
        TRecordSet &lookup = TheLookupSet();
        lookup.OpenSQL(QStringLiteral("select max(Id) from %1").arg(HeaderTable(kind)));
        id = lookup.DataSet()->Field(0)->AsInteger();
    }
    bool loaded = false;
    // An id still at 0 or below reaches the opener as 0, which loads no bill.
    QWidget *window = opener(owner, id > 0 ? id : 0, &loaded);
    Shown(window);
    return loaded;
}

QWidget *Tmall::OpenPrepared(int kind, QWidget *owner, const void *bill)
{
    m_lastOpened = nullptr;
    const auto entry = m_bills.constFind(kind);
    if (entry == m_bills.constEnd() || !entry->Prepared)
        return nullptr;
    const TErasedOpener opener = entry->Prepared;
    TBusyCursor busy;
    QWidget *window = opener(owner, bill);
    Shown(window);
    return window;
}

void Tmall::Shown(QWidget *window)
{
    if (window) {
        window->show();
        BringForward(window);
    }
    m_lastOpened = window;
}

bool Tmall::CanOpen(const TLaunch &launch) const
{
    return launch.IsBill() ? HasBill(launch.Kind()) : Has(launch.Window());
}

void Tmall::Open(const TLaunch &launch, QWidget *owner)
{
    if (launch.IsBill())
        OpenBill(launch.Kind(), owner, -1);
    else
        Open(launch.Window(), owner);
}

void Tmall::PickEmployee(QWidget *owner, TEmployeeCallback callback)
{
    // Without an installed picker nothing opens and the callback is never called.
    if (EmployeePicker)
        EmployeePicker(owner, std::move(callback));
}

void Tmall::CheckCompanyInfo(QWidget *owner)
{
    if (CompanyInfoCheck)
        CompanyInfoCheck(owner);
}

Tmall &TheMall()
{
    static Tmall *mall = [] {
        auto *m = new Tmall;
        // Parented to the application when one exists, so it is deleted with it; one created
        // before the application is never deleted.
        if (qApp)
            m->setParent(qApp);
        return m;
    }();
    return *mall;
}
