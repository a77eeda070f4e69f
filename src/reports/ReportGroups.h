#pragma once

// The report groups: one number per print site, under which its templates are stored.
// StandardTemplates names each one and gives a new database a template for it.
namespace ReportGroups {
// Bills.
inline constexpr int BuyBill = 1001;
inline constexpr int OrderBill = 1048;
inline constexpr int PlanBill = 1054;
inline constexpr int AppBill = 1065;
inline constexpr int InquiryBill = 1055;
inline constexpr int QualityBill = 1072;
inline constexpr int InvoiceBill = 1068;
inline constexpr int PaymentBill = 1005;
inline constexpr int ShldoutBill = 1006;
// Reports.
inline constexpr int InquiryPrices = 1061;
inline constexpr int ShldoutFund = 1011;
inline constexpr int ShldoutBook = 1012;
inline constexpr int ShldoutBookLines = 1050;
inline constexpr int BuyDetails = 1007;
inline constexpr int BuyBills = 1041;
inline constexpr int BuyUnpaid = 1047;
inline constexpr int BuySumByDate = 1063;
inline constexpr int BuySumByMonth = 1062;
inline constexpr int BuySumBySupplier = 1009;
inline constexpr int BuySumByDept = 1064;
inline constexpr int BuySumByBuyer = 1010;
inline constexpr int BuySumByWare = 1008;
inline constexpr int BuySumByCategory = 1035;
inline constexpr int BuyPrices = 1067;
inline constexpr int OrderProgress = 1051;
inline constexpr int OrderBills = 1053;
inline constexpr int OrderSum = 1052;
inline constexpr int PlanProgress = 1056;
inline constexpr int PlanWareSum = 1057;
inline constexpr int AppProgress = 1066;
inline constexpr int Tasks = 1071;
inline constexpr int InquiryDetails = 1058;
// Master lists.
inline constexpr int WareList = 1027;
inline constexpr int SupplierList = 1028;
inline constexpr int EmployeeList = 1029;
inline constexpr int DeptList = 1030;
inline constexpr int BankList = 1045;
inline constexpr int ShldoutItemList = 1060;
inline constexpr int OrderTypeList = 1069;
inline constexpr int PlanTypeList = 1070;
inline constexpr int UnitList = 58;
inline constexpr int HouseList = 2320;          // warehouses: no standard template
} // namespace ReportGroups
