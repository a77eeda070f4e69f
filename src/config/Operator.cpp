/*
 * Loads, checks and stores the rows of the operator table. A process-wide TOperator holds the
 * logged-in operator. Rights are a text of codes, each wrapped in commas, and sa passes every
 * check. CheckLogin verifies a password and stores a fresh hash when PasswordNeedsRehash asks for
 * one. The list functions read every operator except sa and save, add or delete single rows,
 * storing passwords only as hashes. A failed right check shows a message and can throw EAbort to
 * stop the caller.
 */
#include "config/Operator.h"

#include "config/PasswordHash.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/RecordSet.h"
#include "data/Rights.h"

void TOperator::Clear()
{
    *this = TOperator();
}

void TOperator::Load(const QString &loginId)
{
    TRecordSet set;
    // Any result other than exactly one row, an unknown login included, clears the operator.
    if (set.OpenSQL(QStringLiteral("select LoginId, [Password], Name, Contact, [Note], Rights "
                                   "from [operator] where LoginId=:LoginId"),
                    {DBParam(QStringLiteral("LoginId"), loginId)})
        != 1) {
        Clear();
        return;
    }
    const TDataSet *d = set.DataSet();
    LoginId = d->Field(0)->AsString();
    Password = d->Field(1)->AsString();
    Name = d->Field(2)->AsString();
    Contact = d->Field(3)->AsString();
    Note = d->Field(4)->AsString();
    Rights = d->Field(5)->AsString();
}

bool TOperator::CheckPassword(const QString &password) const
{
    // An empty LoginId means no row was loaded, so even a password that matches an empty stored
    // value is refused.
    return !LoginId.isEmpty() && PasswordMatches(Password, password);
}

bool CheckLogin(const QString &loginId, const QString &password, TOperator *op)
{
    // Checked on a separate object, so op is written only on success and stays unchanged after a
    // failed login.
    TOperator candidate;
    candidate.Load(loginId);
    if (!candidate.CheckPassword(password))
        return false;
    // A password still in clear text (or hashed with fewer iterations than now) is stored
    // hashed from this login on; only if nobody changed it in the meantime.
    if (PasswordNeedsRehash(candidate.Password)) {
        const QString hash = HashPassword(password);
        // The Old guard makes this update match no row when the password changed since the load;
        // the candidate then keeps the value it read, and the login still succeeds.
        if (TheDatabase().ExecSQL(QStringLiteral("update [operator] set [Password]=:Password "
                                                 "where LoginId=:LoginId and [Password]=:Old"),
                                  {DBParam(QStringLiteral("Password"), hash),
                                   DBParam(QStringLiteral("LoginId"), candidate.LoginId),
                                   DBParam(QStringLiteral("Old"), candidate.Password)})
            == 1)
            candidate.Password = hash;
    }
    if (op)
        *op = candidate;
    return true;
}

bool RightsContain(const QString &rights, int code)
{
    // The wrapping commas stop 1 from matching inside 12: ",3,12," contains ",12," but not ",1,".
    return rights.contains(QStringLiteral(",%1,").arg(code));
}

bool TOperator::HasRight(int code) const
{
    return IsSa() || RightsContain(Rights, code);
}

bool TOperator::CheckRight(int code, bool abort) const
{
    if (HasRight(code))
        return true;
    ShowInfo(QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(code));
    // With abort set, the message is followed by EAbort, so a caller that wants false back must
    // pass abort as false.
    if (abort)
        throw EAbort();
    return false;
}

TOperator &TheOperator()
{
    static TOperator op;
    return op;
}

bool HasRight(int code)
{
    return TheOperator().HasRight(code);
}

void CheckRight(int code)
{
    // Always aborts, unlike the member function, which can return false.
    TheOperator().CheckRight(code, true);
}

void RequireSa()
{
    if (TheOperator().IsSa())
        return;
    ShowInfo(QStringLiteral("只有系统用户(sa)才能执行此操作."));
    throw EAbort();
}

QString RightsText(const QList<int> &codes)
{
    QString text;
    for (int code : codes)
        text += QStringLiteral(",%1,").arg(code);
    return text;
}

QString SetPassword(const TOperator &op, const QString &password)
{
    const QString hash = HashPassword(password);
    // The update's result is not checked, and an unknown LoginId changes no row; the hash is
    // returned so the caller can keep it.
    TheDatabase().ExecCommand(
        QStringLiteral("update [operator] set [Password]=:Password where LoginId=:LoginId"),
        {DBParam(QStringLiteral("Password"), hash),
         DBParam(QStringLiteral("LoginId"), op.LoginId)});
    return hash;
}

ROperators ReadOperators()
{
    TRecordSet set;
    // sa is left out of the list; the loop stops on Eof, whatever OpenSQL returns.
    set.OpenSQL(QStringLiteral("select LoginId, [Password], Rights, [Note], EmployeeId, Name, "
                               "Contact from [operator] where LoginId<>'sa'"));
    ROperators list;
    for (TDataSet *d = set.DataSet(); !d->Eof(); d->Next()) {
        ROperator op;
        op.LoginId = d->Field(0)->AsString();
        op.Password = d->Field(1)->AsString();
        op.Rights = d->Field(2)->AsString();
        op.Note = d->Field(3)->AsString();
        // A null EmployeeId stays an invalid QVariant, not 0, so saving the row writes null back.
        op.EmployeeId = d->Field(4)->IsNull() ? QVariant() : QVariant(d->Field(4)->AsInteger());
        op.Name = d->Field(5)->AsString();
        op.Contact = d->Field(6)->AsString();
        list.append(op);
    }
    return list;
}

namespace {
// What goes into the row: a password only ever as its hash.
TDBParameters OperatorParams(const ROperator &op)
{
    // A new password is hashed; otherwise a stored value that is already a hash is kept, and clear
    // text is hashed.
    const QString stored = op.NewPassword         ? HashPassword(*op.NewPassword)
                         : IsPasswordHash(op.Password) ? op.Password
                                                       : HashPassword(op.Password);
    // Password must stay the first entry: SaveOperator removes the first parameter when no new
    // password is given.
    return {DBParam(QStringLiteral("Password"), stored),
            DBParam(QStringLiteral("Rights"), op.Rights), DBParam(QStringLiteral("Note"), op.Note),
            DBParam(QStringLiteral("EmployeeId"), op.EmployeeId),
            DBParam(QStringLiteral("LoginId"), op.LoginId)};
}

const QString InsertOperatorSql = QStringLiteral(
    "insert into [operator](LoginId, [Password], Rights, [Note], EmployeeId)"
    "values(:LoginId, :Password, :Rights, :Note, :EmployeeId)");
} // namespace

bool SaveOperator(const ROperator &op)
{
    TDBParameters params = OperatorParams(op);
    // Without a new password the stored one is left alone (its owner may have changed it).
    const QString update = op.NewPassword
        ? QStringLiteral("update [operator] set [Password]=:Password, Rights=:Rights, "
                         "[Note]=:Note, EmployeeId=:EmployeeId where LoginId=:LoginId")
        : QStringLiteral("update [operator] set Rights=:Rights, [Note]=:Note, "
                         "EmployeeId=:EmployeeId where LoginId=:LoginId");
    TDBParameters updateParams = params;
    if (!op.NewPassword)
        updateParams.removeFirst();
    // The update comes first, and an insert follows only when no row matched, so an unknown
    // LoginId becomes a new operator.
    if (TheDatabase().ExecSQL(update, updateParams) == 1)
        return true;
    return TheDatabase().ExecSQL(InsertOperatorSql, params) == 1;
}

bool OperatorExists(const QString &loginId)
{
    TRecordSet set;
    // Any positive result counts as existing.
    return set.OpenSQL(QStringLiteral("select LoginId from [operator] where LoginId=:LoginId"),
                       {DBParam(QStringLiteral("LoginId"), loginId)})
        > 0;
}

bool AddOperator(const ROperator &op, QString *error)
{
    // Saving would otherwise overwrite the operator of that name, sa included.
    if (OperatorExists(op.LoginId)) {
        if (error)
            *error = QStringLiteral("登陆名 \"%1\" 已经存在, 请换一个登陆名.").arg(op.LoginId);
        return false;
    }
    // Reached only when the check found no row of that name.
    return TheDatabase().ExecSQL(InsertOperatorSql, OperatorParams(op)) == 1;
}

bool DeleteOperator(const QString &loginId)
{
    // True only when exactly one row was deleted; an unknown login gives false.
    return TheDatabase().ExecSQL(QStringLiteral("delete from [operator] where LoginId=:LoginId"),
                                 {DBParam(QStringLiteral("LoginId"), loginId)})
        == 1;
}

const TRightItems &OfferedRights()
{
    namespace R = Rights;
    // Static: built on the first call and shared by every later caller.
    static const TRightItems items = {
        {R::Depts, QStringLiteral("部门设置")},
        {R::WareCategories, QStringLiteral("货品分类设置")},
        {R::Wares, QStringLiteral("货品资料设置")},
        {R::Suppliers, QStringLiteral("供应商资料设置")},
        {R::Employees, QStringLiteral("职员资料设置")},
        {R::Banks, QStringLiteral("银行账户设置")},
        {R::ShldoutItems, QStringLiteral("其他应付项目设置")},
        {R::PlanEntry, QStringLiteral("采购计划录入")},
        {R::PlanAudit, QStringLiteral("采购计划审核")},
        {R::PlanReports, QStringLiteral("采购计划报表")},
        {R::AppAudit, QStringLiteral("采购申请审核")},
        {R::AppReports, QStringLiteral("采购申请报表")},
        {R::TaskAssignment, QStringLiteral("采购任务分配")},
        {R::InquiryEntry, QStringLiteral("采购询价录入")},
        {R::InquiryAudit, QStringLiteral("采购询价审核")},
        {R::InquiryReports, QStringLiteral("采购询价报表")},
        {R::PriceManager, QStringLiteral("采购定价管理")},
        {R::OrderEntry, QStringLiteral("采购订单录入")},
        {R::OrderAudit, QStringLiteral("采购订单审核")},
        {R::OrderReports, QStringLiteral("采购订单报表")},
        {R::BuyEntry, QStringLiteral("采购到货单录入")},
        {R::BuyAudit, QStringLiteral("采购到货单审核")},
        {R::BuyReports, QStringLiteral("采购到货报表")},
        {R::QualityEntry, QStringLiteral("采购检验录入")},
        {R::QualityAudit, QStringLiteral("采购检验审核")},
        {R::QualityReports, QStringLiteral("采购检验报表")},
        {R::InvoiceEntry, QStringLiteral("发票录入")},
        {R::InvoiceAudit, QStringLiteral("发票审核")},
        {R::InvoiceReports, QStringLiteral("发票报表")},
        {R::PaymentEntry, QStringLiteral("采购付款单录入")},
        {R::PaymentAudit, QStringLiteral("采购付款单审核")},
        {R::ShldoutEntry, QStringLiteral("其他应付单录入")},
        {R::ShldoutAudit, QStringLiteral("其他应付单审核")},
        {R::PayableReports, QStringLiteral("应付款报表")},
        {R::Options, QStringLiteral("选项设置")},
        {R::DataClearing, QStringLiteral("数据清理")},
        {R::Company, QStringLiteral("公司信息设置")},
        {R::Operators, QStringLiteral("操作员及权限管理")},
        {R::Print, QStringLiteral("打印")},
        {R::PrintDesign, QStringLiteral("打印设计")},
        {R::DataExport, QStringLiteral("数据导出")},
        {R::ColumnChoice, QStringLiteral("列选择")},
        {R::LayoutSave, QStringLiteral("列样式保存")},
        {R::Backup, QStringLiteral("备份设置")},
        {R::ToolsSetup, QStringLiteral("工具菜单设置")},
    };
    return items;
}
