#include "config/ui/ConfigWindows.h"

#include "config/Operator.h"
#include "config/Settings.h"
#include "config/ui/CompanyInfoFrm.h"
#include "config/ui/OperatorsFrm.h"
#include "config/ui/OptionEdtFrm.h"
#include "config/ui/PasswordChangerFrm.h"
#include "data/Rights.h"
#include "shell/base/Mall.h"

void RegisterConfigWindows(Tmall &mall)
{
    mall.Register(QStringLiteral("ChangePassword"),
                  [](QWidget *owner) { ChangePassword(TheOperator(), owner); });
    mall.Register(QStringLiteral("OpenOperators"), [](QWidget *owner) {
        CheckRight(Rights::Operators);
        auto *frm = new TOperatorsFrm(owner, OfferedRights());
        frm->show();
    });
    mall.Register(QStringLiteral("OpenOptions"), [](QWidget *owner) {
        CheckRight(Rights::Options);
        TOptionEdtFrm frm(owner);
        frm.exec();
    });
    mall.Register(QStringLiteral("OpenCompany"), [](QWidget *owner) {
        CheckRight(Rights::Company);
        EditCompany(false, owner);
    });
    mall.CompanyInfoCheck = [](QWidget *owner) {
        if (HasRight(Rights::Company) && CompanyInfoEmpty())
            EditCompany(false, owner);
    };
}
