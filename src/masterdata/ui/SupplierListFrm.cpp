/*
 * A list window over the supplier list, with a search row over five of its fields. Exporting moves
 * from the toolbar into the setup menu, which also holds the grid's column and style actions.
 * OpenSupplierList builds the window, loads every supplier and shows it without waiting.
 */
#include "masterdata/ui/SupplierListFrm.h"

#include "grids/ui/DBGrid.h"
#include "grids/ui/ksComboBox.h"
#include "masterdata/ui/ViewList.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

TSupplierListFrm::TSupplierListFrm(QWidget *owner)
    : TInfoListFrm(owner, MasterDecl<TSupplierSet>().NewList(),
                   QStringLiteral("SupplierListFrm"))
{
    // The list exports through "设置", as the goods list does.
    if (QAction *exp = Action(QStringLiteral("导出")))
        ToolBar()->removeAction(exp);
    TSupplierList *list = Suppliers();
    QWidget *search = CreateSearchRow({list->NameFld, list->LookIdFld, list->TelFld,
                                       list->LinkmanFld, list->AddrFld}, 1);
    cmbField = FieldCombo();
    edtKeyword = KeywordEdit();
    MainLayout()->insertWidget(1, search);
    resize(860, 520);

    TDBGrid *grid = Grid();
    // The menu is built once here, and SetupClick only shows it.
    m_setupMenu = new QMenu(this);
    m_setupMenu->addAction(grid->ActionColVisible);
    m_setupMenu->addAction(grid->ActionTableStyleSave);
    m_setupMenu->addSeparator();
    m_setupMenu->addAction(grid->ActionExport2Excel);
    m_setupMenu->addAction(grid->ActionExport2Html);
}

TSupplierList *TSupplierListFrm::Suppliers() const
{
    return static_cast<TSupplierList *>(List());
}

void TSupplierListFrm::SetupClick()
{
    QAction *setup = Action(QStringLiteral("设置"));
    // Without a 设置 action the menu drops below the toolbar itself; either way it opens at the
    // widget's bottom-left corner.
    QWidget *button = setup ? ToolBar()->widgetForAction(setup) : ToolBar();
    m_setupMenu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

QWidget *OpenSupplierList(QWidget *owner)
{
    // The window is shown non-modally with the owner as its parent, and the pointer is returned
    // for the caller to keep or ignore.
    auto *window = new TSupplierListFrm(owner);
    window->Suppliers()->LoadAll();
    window->show();
    window->raise();
    return window;
}
