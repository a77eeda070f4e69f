/*
 * Registers the configuration windows with the launcher, each under a window id and the right code
 * passed with it. Only the operators window is modeless and returned to the caller; the others run
 * to completion and return nullptr.
 */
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
    mall.Register(WindowIds::ChangePassword, 0, [](QWidget *owner) -> QWidget * {
        ChangePassword(TheOperator(), owner);
        return nullptr;
    });
    mall.Register(WindowIds::Operators, Rights::Operators, [](QWidget *owner) -> QWidget * {
        auto *frm = new TOperatorsFrm(owner, OfferedRights());
        frm->show();
        return frm;
    });
    mall.Register(WindowIds::Options, Rights::Options, [](QWidget *owner) -> QWidget * {
        TOptionEdtFrm frm(owner);
        frm.exec();
        return nullptr;
    });
    mall.Register(WindowIds::Company, Rights::Company, [](QWidget *owner) -> QWidget * {
        EditCompany(false, owner);
        return nullptr;
    });
    // The start-up check opens the company dialog for editing only when the operator holds the
    // company right and the information is empty.
    mall.CompanyInfoCheck = [](QWidget *owner) {
        if (HasRight(Rights::Company) && CompanyInfoEmpty())
            EditCompany(false, owner);
    };
}
