/*
 * Entry points that open the category and goods windows. The modal dialogs live on the stack and
 * report whether they were accepted. The goods list and the goods picker are created on the heap
 * and left open. The rights checks run before any window is built.
 */
#include "masterdata/ui/CategoryWindows.h"

#include "config/Operator.h"
#include "data/Rights.h"
#include "masterdata/ui/CataAssignFrm.h"
#include "masterdata/ui/ClassWareDlgFrm.h"
#include "masterdata/ui/SuppwarePickFrm.h"
#include "masterdata/ui/WareListFrm.h"
#include "masterdata/ui/WarecataEditFrm.h"
#include "masterdata/ui/WarecataPickerFrm.h"

#include <QApplication>

bool PickCategory(QWidget *owner, const QString &code, TCataTreeMode mode,
                  const TCataCallback &accept)
{
    TWarecataPickerFrm picker(owner, code, mode, accept);
    return picker.exec() == QDialog::Accepted;
}

bool EditCategories(QWidget *owner)
{
    CheckRight(Rights::Wares);
    TWarecataEditFrm editor(owner);
    // Being accepted is not enough: the result is true only when the editor also reports changes.
    return editor.exec() == QDialog::Accepted && editor.Modified();
}

bool ChooseCategory(QWidget *owner, const QString &code, const TCataCallback &accept)
{
    TClassWareDlgFrm dialog(owner, code, accept);
    return dialog.exec() == QDialog::Accepted;
}

void AssignCategoryBuyers(QWidget *owner)
{
    CheckRight(Rights::TaskAssignment);
    TCataAssignFrm window(owner);
    window.exec();
}

QWidget *OpenGoodsList(QWidget *owner)
{
    auto *window = new TWareListFrm(owner);
    // On any exception the cursor is restored and the window deleted before rethrowing, so a
    // failed load leaves neither a wait cursor nor a hidden window.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        window->LoadGoods();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        delete window;
        throw;
    }
    QApplication::restoreOverrideCursor();
    window->show();
    window->raise();
    return window;
}

QWidget *OpenGoodsPicker(QWidget *owner, const TWareCallback &accept)
{
    // One picker per owner: shown again with the new callback.
    auto *picker = owner ? owner->findChild<TSuppwarePickFrm *>(QString(),
                                                                  Qt::FindDirectChildrenOnly)
                         : nullptr;
    if (picker)
        picker->SetAccept(accept);
    else
        picker = new TSuppwarePickFrm(owner, accept);
    picker->show();
    picker->raise();
    picker->activateWindow();
    return picker;
}
