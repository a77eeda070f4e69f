/*
 * Registers the master-data windows with the mall: a list window for each table descriptor that
 * names one, the category buyer assignment, and the mall's employee picker.
 */
#include "masterdata/ui/MasterEditors.h"

#include "data/Rights.h"
#include "masterdata/ui/CategoryWindows.h"
#include "masterdata/ui/MasterDeclOf.h"
#include "shell/base/Mall.h"

void RegisterMasterWindows(Tmall &mall)
{
    for (const TMasterDecl *table : MasterDecls())
        if (!table->Window.IsNull())
            mall.Register(table->Window, table->Right,
                          [table](QWidget *owner) { return table->OpenList(owner); });
    mall.Register(WindowIds::CataAssign, Rights::TaskAssignment, [](QWidget *owner) {
        AssignCategoryBuyers(owner);
        // No window is handed back to the mall: this returns nullptr once the assignment call
        // returns.
        return static_cast<QWidget *>(nullptr);
    });
    mall.EmployeePicker = [](QWidget *owner, const Tmall::TEmployeeCallback &callback) {
        MasterDecl<TEmployeeSet>().Pick(owner, 0, [&callback](const REmployee &e) {
            if (callback)
                callback(e.Id, e.Name);
            // True accepts the picked row even when no callback was given.
            return true;
        });
    };
}
