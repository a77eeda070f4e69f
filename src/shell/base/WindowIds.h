#pragma once

#include "data/BillKinds.h"

#include <QList>
#include <QString>

// The id under which a window registers with the launcher and under which menus, reports
// and other windows open it. Ids are named constants, so a misspelt one does not compile.
class TWindowId
{
public:
    constexpr TWindowId() = default;
    constexpr explicit TWindowId(const char *name) : m_name(name) {}

    bool IsNull() const { return !m_name; }
    QString Name() const { return QString::fromLatin1(m_name); }
    friend bool operator==(TWindowId a, TWindowId b) { return a.Name() == b.Name(); }

private:
    const char *m_name = nullptr;
};

namespace WindowIds {
// Master data.
inline constexpr TWindowId WareList{"OpenWareList"};
inline constexpr TWindowId Suppliers{"OpenSuppliers"};
inline constexpr TWindowId Employees{"OpenEmployees"};
inline constexpr TWindowId Banks{"OpenBanks"};
inline constexpr TWindowId Warehouses{"OpenWarehouses"};
inline constexpr TWindowId ShldoutItems{"OpenShldoutItems"};
inline constexpr TWindowId PlanTypes{"OpenPlanTypes"};
inline constexpr TWindowId OrderTypes{"OpenOrderTypes"};
inline constexpr TWindowId CataAssign{"OpenCataAssign"};
// Reports and the windows of the purchasing stages.
inline constexpr TWindowId PlanReports{"OpenPlanReports"};
inline constexpr TWindowId PlanSum{"OpenPlanSum"};
inline constexpr TWindowId AppReports{"OpenAppReports"};
inline constexpr TWindowId Missions{"OpenMissions"};
inline constexpr TWindowId InquiryReports{"OpenInquiryReports"};
inline constexpr TWindowId OrderReports{"OpenOrderReports"};
inline constexpr TWindowId OrderSum{"OpenOrderSum"};
inline constexpr TWindowId BuyReports{"OpenBuyReports"};
inline constexpr TWindowId BuySums{"OpenBuySums"};
inline constexpr TWindowId BuyPrices{"OpenBuyPrices"};
inline constexpr TWindowId ShldoutFund{"OpenShldoutFund"};
inline constexpr TWindowId ShldoutBook{"OpenShldoutBook"};
inline constexpr TWindowId PriceManager{"OpenPriceManager"};
// Configuration and maintenance.
inline constexpr TWindowId Company{"OpenCompany"};
inline constexpr TWindowId Operators{"OpenOperators"};
inline constexpr TWindowId Options{"OpenOptions"};
inline constexpr TWindowId ChangePassword{"ChangePassword"};
inline constexpr TWindowId Backup{"OpenBackup"};
inline constexpr TWindowId InitData{"OpenInitData"};
inline constexpr TWindowId Upgrade{"OpenUpgrade"};
// The maker's forms, offered by the shell when a module installs them.
inline constexpr TWindowId ErrorReport{"OpenErrorReport"};
inline constexpr TWindowId Feedback{"OpenFeedback"};
} // namespace WindowIds

// What the main window offers but no module builds yet: its items stay disabled. The one
// list of it; a module that builds one of these takes it off (the shell's tests fail on a
// main-window item that opens neither a registered window nor one of these).
const QList<TWindowId> &WindowsNotYetBuilt();
const QList<TBillKind> &BillWindowsNotYetBuilt();
