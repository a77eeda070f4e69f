#pragma once

// The saved grid layouts of the master-data windows (one number per grid, stored in
// syscols). The list and picker layouts of each table are read from its descriptor.
namespace Layouts {
// List windows.
inline constexpr int WareList = 1114;
inline constexpr int SupplierList = 1116;
inline constexpr int EmployeeList = 1099;
inline constexpr int BankList = 1248;
inline constexpr int PlanTypeList = 1287;
inline constexpr int OrderTypeList = 1286;
inline constexpr int ShldoutItemList = 1273;
inline constexpr int HouseList = 2201;
// The list picker over a table.
inline constexpr int WarePicker = 1219;
inline constexpr int SupplierPicker = 1295;
inline constexpr int DeptPicker = 1213;
inline constexpr int EmployeePicker = 1214;
inline constexpr int BankPicker = 1293;
inline constexpr int PlanTypePicker = 1294;
inline constexpr int OrderTypePicker = 1292;
inline constexpr int ShldoutItemPicker = 1296;
// The supplier editor and its goods picker.
inline constexpr int SupplierDocs = 1277;
inline constexpr int SupplierPrices = 1288;
inline constexpr int SuppwarePicker = 1289;
} // namespace Layouts
