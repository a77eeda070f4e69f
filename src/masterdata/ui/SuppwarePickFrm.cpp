/*
 * A floating goods chooser: a category tree beside a grid bound to a TWareList's data set, with a
 * quick-filter box and a status line. The goods are queried on the first show and then filtered by
 * the tree's selected category; until then, tree changes only record the default category. Enter
 * in the grid or a double click passes the current record to the accept callback. The window hides
 * afterwards only if the callback agreed and the auto-hide box is ticked; that box's state is read
 * from the key-value store and written back on destruction.
 */
#include "masterdata/ui/SuppwarePickFrm.h"

#include "config/KeyValue.h"
#include "config/KeyValue2.h"
#include "data/Exceptions.h"
#include "grids/ui/DBGrid.h"
#include "grids/ui/ksPopupMenu.h"
#include "masterdata/ui/MasterLayouts.h"
#include "masterdata/ui/ViewList.h"
#include "masterdata/ui/WarecataTree.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
// Add, edit and delete end quietly when the operator lacks the right.
void Guarded(const std::function<void()> &command)
{
    // Only EAbort is swallowed; any other exception from the command reaches the caller.
    try {
        command();
    } catch (const EAbort &) {
    }
}
} // namespace

TSuppwarePickFrm::TSuppwarePickFrm(QWidget *owner, TWareCallback accept)
    : TaFrm(owner, QStringLiteral("SuppwarePickFrm"), Qt::Tool),
      m_wares(std::make_unique<TWareList>()), m_accept(std::move(accept))
{
    setWindowTitle(QStringLiteral("选择"));
    PlaceAtCursorOnShow = false;
    m_tree = new TWarecataTree(this);
    m_grid = new TDBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->SetLayoutId(Layouts::SuppwarePicker);
    m_grid->SetDataSet(m_wares->DataSet());
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("edtSearch"));
    m_search->setClearButtonEnabled(true);
    m_autoHide = new QCheckBox(QStringLiteral("自动隐藏"), this);
    m_autoHide->setChecked(TheKeyValue2().GetBool(skPickerAutoHide));
    m_status = new QLabel(this);
    auto *hint = new QLabel(
        QStringLiteral("提示: 在表格中用上下键移动记录,回车或双击选入"), this);
    hint->setStyleSheet(QStringLiteral("color: #606060;"));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("搜索(F3)"), this));
    top->addWidget(m_search, 1);
    top->addWidget(m_autoHide);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_grid);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 600});
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(hint, 1);
    bottom->addWidget(m_status);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);
    resize(780, 500);
    BuildPopup();

    m_tree->LoadBrowse();
    connect(m_tree, &TWarecataTree::Changed, this, [this](const RWareCata &cata) {
        // Stored even before loading, so a goods item added from the popup starts in the chosen
        // category; filtering waits for LoadWares, which applies the tree's selection itself.
        m_wares->DefaultCategory = cata;
        if (m_loaded)
            m_wares->FilterByCategory(cata.Code);
    });
    connect(m_tree, &TWarecataTree::CategoriesEdited, this, [this] {
        // Saved categories are only reread into the goods once they have been loaded at all.
        if (m_loaded)
            LoadWares();
    });
    connect(m_search, &QLineEdit::textChanged, m_grid, &TksDBGrid::QuickFilter);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TSuppwarePickFrm::AcceptCurrent);
}

TSuppwarePickFrm::~TSuppwarePickFrm()
{
    // The grid is a child widget deleted later by the base destructor, after m_wares and its data
    // set are destroyed, so it is detached here first.
    TheKeyValue2().SetBool(skPickerAutoHide, m_autoHide->isChecked());
    m_grid->SetDataSet(nullptr);
}

void TSuppwarePickFrm::BuildPopup()
{
    TksPopupMenu *menu = m_grid->PopupMenuKs();
    // Added at the top one after the other: the last stands first.
    TksPopupMenu::AddSeparator(menu, 0);
    TksPopupMenu::AddCommandItem(menu, QStringLiteral("删除..."), true, [this] {
        Guarded([this] { m_wares->DeleteItem(this); });
    }, this);
    TksPopupMenu::AddSeparator(menu, 0);
    TksPopupMenu::AddCommandItem(menu, QStringLiteral("修改"), true, [this] {
        Guarded([this] { m_wares->EditItem(this); });
    }, this);
    TksPopupMenu::AddCommandItem(menu, QStringLiteral("新增"), true, [this] {
        Guarded([this] { m_wares->AddItem(this); });
    }, this);
}

QRect TSuppwarePickFrm::Placement(const QRect &owner, const QRect &screen, int width)
{
    const int height = 500;
    // Example: a screen whose bottom is 1079 gives a top of 1080 - 30 - 500 = 550; the width stays
    // the window's current one.
    return {owner.left() + 150, screen.bottom() + 1 - 30 - height, width, height};
}

void TSuppwarePickFrm::showEvent(QShowEvent *event)
{
    // Without a parent the screen rectangle stands in for the owner, so the picker sits 150 right
    // of the screen's left edge.
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    const QRect place = Placement(owner ? owner->frameGeometry() : screen, screen, width());
    setGeometry(place);
    TaFrm::showEvent(event);
    // The query runs once, on the first show that finds nothing loaded; later shows keep the
    // loaded goods.
    if (!m_loaded)
        LoadWares();
    m_search->setFocus();
}

void TSuppwarePickFrm::LoadWares()
{
    m_status->setText(QStringLiteral("正在查询数据,请稍候..."));
    // Repainted at once so the message is visible while the blocking query runs.
    m_status->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Clearing the criteria makes Load fetch every goods item; category narrowing is done
        // afterwards by filter.
        m_wares->Where()->Clear();
        m_wares->Load();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        m_status->clear();
        throw;
    }
    QApplication::restoreOverrideCursor();
    m_loaded = true;
    m_wares->FilterByCategory(m_tree->Selected().Code);
    m_status->setText(QStringLiteral("共 %1 条").arg(m_wares->DataSet()->RecordCount()));
}

bool TSuppwarePickFrm::AcceptCurrent()
{
    TDataSet *data = m_wares->DataSet();
    // Nothing is handed over when the set is closed or empty, or when no callback is set.
    if (!data->Active() || data->IsEmpty() || !m_accept)
        return false;
    if (!m_accept(m_wares->AsData()))
        return false;
    if (m_autoHide->isChecked())
        hide();
    return true;
}

bool TSuppwarePickFrm::PreviewKey(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_F3) {
        m_search->setFocus();
        m_search->selectAll();
        // Returning true consumes the key so the base class does not handle it as well.
        return true;
    }
    if (focusWidget() == m_search && key == Qt::Key_Down) {
        m_grid->setFocus();
        return true;
    }
    if (focusWidget() == m_grid && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        AcceptCurrent();
        return true;
    }
    return TaFrm::PreviewKey(event);
}
