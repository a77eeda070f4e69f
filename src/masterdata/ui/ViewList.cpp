#include "masterdata/ui/ViewList.h"

#include "reports/ui/ReporterFrm.h"
#include "shell/base/Mall.h"

TImportWizard &ImportWizard()
{
    static TImportWizard wizard;
    return wizard;
}

bool IViewList::CanImport() const
{
    return ImportKind().isEmpty() || bool(ImportWizard());
}

void IViewList::PrintList(QWidget *owner)
{
    PrintDataSets({ListSet()}, ReportGroup(), owner);
}

void IViewList::ImportItems(QWidget *owner)
{
    CheckRight(Right());
    if (ImportKind().isEmpty() || !ImportWizard()) {
        ShowInfo(QStringLiteral("不支持导入功能,请手工录入"));
        return;
    }
    if (ImportWizard()(owner, ImportKind()))
        Refresh();
}

// A delete that bills stand in the way of: the list says so with the reason and keeps the row.
// The data initialisation is pointed to only where the program has it.
void ShowIntegrity(const QString &reason)
{
    const QString initialisation = TheMall().Has(WindowIds::InitData)
        ? QStringLiteral("如果是初始使用，请选择“文件”菜单里的初始数据功能来清除. ")
        : QString();
    ShowInfo(QStringLiteral("为了数据的完整性,现在不能删除该资料,因为有的单据中已引用了,"
                            "除非先把相关的单据删除.\r\n")
             + initialisation + QStringLiteral("系统描述如下:\r\n") + reason);
}

void TWareList::Refresh()
{
    Load();
}

RWare TWareList::NewRecord() const
{
    RWare ware;
    if (DefaultCategory.Id > 0) {
        ware.ClassId = DefaultCategory.Id;
        ware.CataCode = DefaultCategory.Code;
        ware.CataName = DefaultCategory.Name;
        ware.CataPath = DefaultCategory.Path.isEmpty() ? DefaultCategory.Name
                                                       : DefaultCategory.Path;
    }
    return ware;
}
