/*
 * A general list window over an IViewList: a toolbar of commands above a grid bound to the list's
 * data set. Every command, and a double click on the grid, runs through Run, so a refused right
 * only ends that command. CreateSearchRow builds a search row whose field and keyword filter the
 * data set in memory. The window owns the list, and the destructor drops the grid's binding to it.
 */
#include "masterdata/ui/InfoListFrm.h"

#include "data/DataSet.h"
#include "data/Exceptions.h"
#include "grids/ui/DBGrid.h"
#include "grids/ui/ksComboBox.h"
#include "masterdata/ui/ViewList.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TInfoListFrm::TInfoListFrm(QWidget *owner, std::unique_ptr<IViewList> list, const QString &name)
    : TWinFrm(owner, name), m_list(std::move(list))
{
    setWindowTitle(m_list->Decl().Title);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Wraps a member slot in Run and returns the action, so the caller can disable it.
    const auto add = [this](const QString &caption, void (TInfoListFrm::*slot)()) {
        QAction *a = m_toolBar->addAction(caption);
        connect(a, &QAction::triggered, this,
                [this, slot] { Run([this, slot] { (this->*slot)(); }); });
        return a;
    };
    m_grid = new TDBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->SetLayoutId(m_list->Decl().ListLayout);
    m_grid->SetDataSet(m_list->ListSet());

    add(QStringLiteral("添加"), &TInfoListFrm::AddClick);
    add(QStringLiteral("修改"), &TInfoListFrm::EditClick);
    add(QStringLiteral("删除"), &TInfoListFrm::DeleteClick);
    m_toolBar->addSeparator();
    add(QStringLiteral("刷新"), &TInfoListFrm::RefreshClick);
    // Goods, suppliers and employees are imported by the wizard; until it is installed their
    // 导入 stays disabled. The other tables answer that they are entered by hand.
    add(QStringLiteral("导入"), &TInfoListFrm::ImportClick)->setEnabled(m_list->CanImport());
    QAction *exp = m_toolBar->addAction(QStringLiteral("导出"));
    // Export and sort act on the grid itself, but still run through Run.
    connect(exp, &QAction::triggered, this, [this] { Run([this] { m_grid->ExportClick(); }); });
    add(QStringLiteral("打印"), &TInfoListFrm::PrintClick);
    QAction *sort = m_toolBar->addAction(QStringLiteral("排序"));
    connect(sort, &QAction::triggered, this, [this] { Run([this] { m_grid->SortClick(); }); });
    add(QStringLiteral("设置"), &TInfoListFrm::SetupClick);
    m_toolBar->addSeparator();
    QAction *quit = m_toolBar->addAction(QStringLiteral(" 退出 "));
    // Quit is connected straight to close, without going through Run.
    connect(quit, &QAction::triggered, this, &QWidget::close);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_toolBar);
    m_layout->addWidget(m_grid, 1);
    resize(720, 460);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        Run([this] { EditClick(); });
    });
}

TInfoListFrm::~TInfoListFrm()
{
    // The grid reads the list's data set: unbind it before the list goes.
    m_grid->SetDataSet(nullptr);
}

QAction *TInfoListFrm::Action(const QString &caption) const
{
    // Compares trimmed text, so "退出" finds the " 退出 " action. Separators are skipped, and the
    // result is nullptr when no action has the caption.
    for (QAction *a : m_toolBar->actions())
        if (!a->isSeparator() && a->text().trimmed() == caption.trimmed())
            return a;
    return nullptr;
}

void TInfoListFrm::Run(const std::function<void()> &command)
{
    try {
        command();
    } catch (const EAbort &) {
        // The refusal was shown where the right was checked.
    }
}

void TInfoListFrm::AddClick()
{
    m_list->AddItem(this);
}

void TInfoListFrm::EditClick()
{
    m_list->EditItem(this);
}

void TInfoListFrm::DeleteClick()
{
    m_list->DeleteItem(this);
}

void TInfoListFrm::RefreshClick()
{
    m_list->Refresh();
}

void TInfoListFrm::ImportClick()
{
    m_list->ImportItems(this);
}

void TInfoListFrm::PrintClick()
{
    m_list->PrintList(this);
}

void TInfoListFrm::SetupClick()
{
    QAction *setup = Action(QStringLiteral("设置"));
    // The grid's popup is anchored to the 设置 button, or to the whole toolbar if that action is not
    // found.
    m_grid->PopupButtonClick(setup ? m_toolBar->widgetForAction(setup) : m_toolBar);
}

QWidget *TInfoListFrm::CreateSearchRow(const QList<TField *> &fields, int selected)
{
    auto *row = new QWidget(this);
    m_field = new TksComboBox(row);
    m_field->setObjectName(QStringLiteral("cmbField"));
    // Each item stores its field name as data, which ApplyKeyword uses to find the column.
    for (TField *f : fields)
        m_field->addItem(f->Label(), f->FieldName);
    m_field->setCurrentIndex(selected);
    m_keyword = new QLineEdit(row);
    m_keyword->setObjectName(QStringLiteral("edtKeyword"));
    m_keyword->setClearButtonEnabled(true);
    m_keyword->setMinimumWidth(200);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(new QLabel(QStringLiteral("搜索"), row));
    layout->addWidget(m_field);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(QStringLiteral("关键字"), row));
    layout->addWidget(m_keyword);
    layout->addStretch();
    connect(m_keyword, &QLineEdit::textChanged, this, &TInfoListFrm::ApplyKeyword);
    // Changing either the keyword or the field applies the filter again.
    connect(m_field, &QComboBox::currentIndexChanged, this, &TInfoListFrm::ApplyKeyword);
    return row;
}

void TInfoListFrm::ApplyKeyword()
{
    TDataSet *data = m_list->ListSet();
    // The filter is cleared first, so each change starts from the full set. An empty keyword or no
    // chosen field leaves the set unfiltered.
    data->ClearFilter();
    const QString keyword = m_keyword->text();
    if (keyword.isEmpty() || m_field->currentIndex() < 0)
        return;
    // The column is looked up once, outside the predicate. Each row then matches on a
    // case-insensitive substring, so the keyword "ab" matches "CAB".
    const int column = data->FieldByName(m_field->currentData().toString())->Index();
    data->SetFilter([column, keyword](const TDataSet &set, int rowId) {
        return set.StoredValue(rowId, column).toString().contains(keyword, Qt::CaseInsensitive);
    });
}
