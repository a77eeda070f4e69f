#pragma once

// The right codes the program tests, as the operators window offers them (OfferedRights
// names them in its order). Kept beside the bill kinds so that every module, the data
// layer's kind catalogue included, names a right instead of writing its number.
namespace Rights {
inline constexpr int Depts = 1012;              // 部门设置
inline constexpr int WareCategories = 1013;     // 货品分类设置: no operation tests it
inline constexpr int Wares = 1014;              // 货品资料设置: goods, categories
inline constexpr int Suppliers = 1010;          // 供应商资料设置
inline constexpr int Employees = 1011;          // 职员资料设置
inline constexpr int Banks = 1052;              // 银行账户设置
inline constexpr int ShldoutItems = 1062;       // 其他应付项目设置
inline constexpr int PlanEntry = 1057;          // 采购计划录入: no operation tests it
inline constexpr int PlanAudit = 1056;          // 采购计划审核
inline constexpr int PlanReports = 1060;        // 采购计划报表
inline constexpr int AppAudit = 1064;           // 采购申请审核
inline constexpr int AppReports = 1065;         // 采购申请报表, the first search of 我的任务
inline constexpr int TaskAssignment = 1069;     // 采购任务分配
inline constexpr int InquiryEntry = 1059;       // 采购询价录入: no operation tests it
inline constexpr int InquiryAudit = 1058;       // 采购询价审核
inline constexpr int InquiryReports = 1061;     // 采购询价报表, the price curve
inline constexpr int PriceManager = 1063;       // 采购定价管理
inline constexpr int OrderEntry = 1054;         // 采购订单录入: no operation tests it
inline constexpr int OrderAudit = 1055;         // 采购订单审核
inline constexpr int OrderReports = 1053;       // 采购订单报表
inline constexpr int BuyEntry = 1016;           // 采购到货单录入: no operation tests it
inline constexpr int BuyAudit = 1017;           // 采购到货单审核
inline constexpr int BuyReports = 1036;         // 采购到货报表
inline constexpr int QualityEntry = 1071;       // 采购检验录入: no operation tests it
inline constexpr int QualityAudit = 1070;       // 采购检验审核
inline constexpr int QualityReports = 1072;     // 采购检验报表: no operation tests it
inline constexpr int InvoiceEntry = 1067;       // 发票录入: no operation tests it
inline constexpr int InvoiceAudit = 1066;       // 发票审核
inline constexpr int InvoiceReports = 1068;     // 发票报表: no operation tests it
inline constexpr int PaymentEntry = 1024;       // 采购付款单录入: 新建 of a payment
inline constexpr int PaymentAudit = 1026;       // 采购付款单审核
inline constexpr int ShldoutEntry = 1023;       // 其他应付单录入: no operation tests it
inline constexpr int ShldoutAudit = 1025;       // 其他应付单审核
inline constexpr int PayableReports = 1029;     // 应付款报表: balance and statement
inline constexpr int Options = 1008;            // 选项设置, plan and order types
inline constexpr int DataClearing = 1009;       // 数据清理
inline constexpr int Company = 10000;           // 公司信息设置
inline constexpr int Operators = 100001;        // 操作员及权限管理 (six digits)
inline constexpr int Print = 10002;             // 打印
inline constexpr int PrintDesign = 10003;       // 打印设计
inline constexpr int DataExport = 10004;        // 数据导出
inline constexpr int ColumnChoice = 10008;      // 列选择
inline constexpr int LayoutSave = 10006;        // 列样式保存
inline constexpr int Backup = 10005;            // 备份设置
inline constexpr int ToolsSetup = 10007;        // 工具菜单设置

// Tested but not offered: only sa passes them.
inline constexpr int Warehouses = 2013;         // the warehouse list and its editor
inline constexpr int Units = 62;                // units of measure

// Not a code: what only the operator sa may open (RequireSa).
inline constexpr int SaOnly = -1;
} // namespace Rights
