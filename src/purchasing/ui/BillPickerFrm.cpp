/*
 * Runs the floating, always-on-top, non-modal picker that a bill window uses to pick rows for its
 * lines. The constructor builds three parts: a top bar with the search edit, the filter and menu
 * buttons and an empty mode bar; a stacked page area, put in a splitter beside the category tree
 * when the declaration asks for one; and a bottom bar with either "选入" or the "自动隐藏" box. A bill
 * kind first appends its modes with AddMode, which adds one radio button and one empty page per
 * mode, and then calls SetMode. SetMode builds that mode's grid the first time, activates the mode
 * and reapplies the tree filter and the search text. Enter, a double click or "选入" calls
 * TakeCurrent, which passes the row on through the mode's Take. The auto-hide choice is read from
 * the settings store when the picker is built and written back when it is destroyed.
 */
#include "purchasing/ui/BillPickerFrm.h"

#include "purchasing/ui/PurchasingLayouts.h"

#include "config/KeyValue.h"
#include "config/KeyValue2.h"
#include "data/DataSet.h"
#include "grids/ui/DBGrid.h"
#include "grids/ui/ksEdit.h"
#include "grids/ui/ksPopupMenu.h"
#include "masterdata/ui/ViewList.h"
#include "masterdata/ui/WarecataTree.h"
#include "shell/base/ActionGuard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

TBillPickerFrm::TBillPickerFrm(QWidget *owner, const TPickerDecl &decl)
    : TaFrm(owner, decl.Name, Qt::Window | Qt::WindowStaysOnTopHint), m_decl(decl)
{
    setWindowTitle(decl.Title);
    // ShowBeside places the picker itself, so the picker does not place itself at the cursor when
    // shown.
    PlaceAtCursorOnShow = false;
    QHBoxLayout *top = CreateTopBar();

    m_pages = new QStackedWidget(this);
    // The pages fill the centre alone unless a category tree is asked for; then the splitter
    // holding tree and pages takes their place.
    QWidget *centre = m_pages;
    if (decl.CategoryTree) {
        TreeView1 = new TWarecataTree(this);
        TreeView1->setObjectName(QStringLiteral("TreeView1"));
        TreeView1->LoadBrowse();
        auto *splitter = new QSplitter(this);
        splitter->addWidget(TreeView1);
        splitter->addWidget(m_pages);
        // Index 1 is the page area, so extra width goes to the lists rather than the tree; the
        // tree starts at 170 pixels and the pages at 590.
        splitter->setStretchFactor(1, 1);
        splitter->setSizes({170, 590});
        centre = splitter;
        connect(TreeView1, &TWarecataTree::Changed, this, [this](const RWareCata &cata) {
            // The category is passed by reference, which is safe because RunGuarded calls the
            // lambda before the slot returns.
            RunGuarded([this, &cata] { CategoryChanged(cata); });
        });
    }

    auto *hint = new QLabel(QStringLiteral("提示: 在表格中用上下键移动记录,回车或双击选入"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(hint, 1);
    // Only one of btnTake and chkAutoHide is created; the other stays null. TakeCurrent and the
    // destructor tell the two cases apart by which of them is null.
    if (decl.TakeButton) {
        btnTake = new QPushButton(QStringLiteral("选入"), this);
        btnTake->setObjectName(QStringLiteral("btnTake"));
        connect(btnTake, &QPushButton::clicked, this, Guarded([this] { TakeCurrent(); }));
        bottom->addWidget(btnTake);
    } else {
        chkAutoHide = new QCheckBox(QStringLiteral("自动隐藏"), this);
        chkAutoHide->setObjectName(QStringLiteral("chkAutoHide"));
        chkAutoHide->setChecked(TheKeyValue2().GetBool(skPickerAutoHide));
        bottom->addWidget(chkAutoHide);
    }

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(6, 6, 6, 6);
    main->addLayout(top);
    main->addWidget(centre, 1);
    main->addLayout(bottom);
    resize(780, 400);
}

TBillPickerFrm::~TBillPickerFrm()
{
    // The setting is written only when the box exists, so a picker with "选入" leaves the stored
    // choice as it was.
    if (chkAutoHide)
        TheKeyValue2().SetBool(skPickerAutoHide, chkAutoHide->isChecked());
}

QHBoxLayout *TBillPickerFrm::CreateTopBar()
{
    auto *search = new QLabel(QStringLiteral("搜索(&L)"), this);
    edtSearch = new TksEdit(this);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    edtSearch->TabOnEnter = false;
    search->setBuddy(edtSearch);
    // The filter catches the Down key here so the edit can send focus into the grid (see
    // eventFilter).
    edtSearch->installEventFilter(this);
    // Every change of the text refilters the current mode's list at once.
    connect(edtSearch, &QLineEdit::textChanged, this, Guarded([this] { ApplySearch(); }));
    btnFilter = new QToolButton(this);
    btnFilter->setText(QStringLiteral("..."));
    connect(btnFilter, &QToolButton::clicked, this, Guarded([this] {
        // Both buttons act on the grid of whichever mode is current; they do nothing before
        // SetMode has built a grid.
        if (TksDBGrid *grid = CurrentGrid())
            grid->FilterClick();
    }));
    btnOther = new QToolButton(this);
    btnOther->setText(QStringLiteral("其它 ▼"));
    connect(btnOther, &QToolButton::clicked, this, [this] {
        if (TksDBGrid *grid = CurrentGrid())
            grid->PopupMenuKs()->popup(btnOther->mapToGlobal(QPoint(0, btnOther->height())));
    });

    auto *bar = new QHBoxLayout;
    m_modeBar = new QHBoxLayout;
    bar->addLayout(m_modeBar);
    bar->addSpacing(16);
    bar->addWidget(search);
    bar->addWidget(edtSearch, 1);
    bar->addWidget(btnFilter);
    bar->addWidget(btnOther);
    return bar;
}

int TBillPickerFrm::AddMode(TPickerMode mode)
{
    // The index is the count before the append. Slots and pages are appended in the same order, so
    // mode i is always page i of m_pages, which SetMode relies on.
    const int index = int(m_modes.size());
    TModeSlot slot;
    slot.Decl = std::move(mode);
    // A mode without a caption gets no radio button, and its Button stays null.
    if (!slot.Decl.Caption.isEmpty()) {
        slot.Button = new QRadioButton(slot.Decl.Caption, this);
        slot.Button->setEnabled(slot.Decl.Enabled);
        m_modeBar->addWidget(slot.Button);
        connect(slot.Button, &QRadioButton::clicked, this,
                Guarded([this, index] { SetMode(index); }));
    }
    // The page starts with an empty, margin-free layout; EnsureGrid later adds the grid (and the
    // bar) to it through layout().
    slot.Page = new QWidget(m_pages);
    auto *box = new QVBoxLayout(slot.Page);
    box->setContentsMargins(0, 0, 0, 0);
    m_pages->addWidget(slot.Page);
    m_modes.append(std::move(slot));
    return index;
}

TPickerMode TBillPickerFrm::GoodsMode(TWareList **wares,
                                      std::function<void(const RWare &)> take)
{
    TPickerMode goods;
    goods.Layout = Layouts::BillGoodsPicker;
    // The list is made through *wares, so the caller's pointer and the FilterCategory and Take
    // lambdas all see it. Those lambdas therefore need Create to have run first. SetMode and
    // TakeCurrent only call them after EnsureGrid has made the set.
    goods.Create = [wares](QObject *owner) {
        *wares = new TWareList;
        (*wares)->setParent(owner);
        (*wares)->LoadAll();
        // Widths until the operator saves a layout of his own.
        const std::pair<const char *, int> widths[] = {
            {"Id", 4}, {"CataName", 10}, {"Code", 10}, {"Name", 18}, {"LookId", 8},
            {"PartNo", 12}, {"Unit", 4}};
        // Fields the list lacks are skipped.
        for (const auto &[name, chars] : widths)
            if (TField *field = (*wares)->DataSet()->FindField(QLatin1String(name)))
                field->DisplayWidth = chars;
        return (*wares)->DataSet();
    };
    goods.FilterCategory = [wares](const RWareCata &cata) {
        (*wares)->FilterByCategory(cata.Code);
    };
    goods.Take = [wares, take = std::move(take)] { take((*wares)->AsData()); };
    return goods;
}

bool TBillPickerFrm::ModeAvailable(int mode) const
{
    // A mode is usable only if it is in range, enabled and has a Create to build its set.
    return mode >= 0 && mode < int(m_modes.size()) && m_modes[mode].Decl.Enabled
        && bool(m_modes[mode].Decl.Create);
}

QRadioButton *TBillPickerFrm::ModeButton(int mode) const
{
    return mode >= 0 && mode < int(m_modes.size()) ? m_modes[mode].Button : nullptr;
}

void TBillPickerFrm::SetMode(int mode)
{
    // If the mode asked for is not usable, the first usable one is taken instead. For example,
    // with goods at 0 and a disabled orders mode at 1, SetMode(1) shows mode 0. If no mode is
    // usable, nothing changes.
    if (!ModeAvailable(mode))
        for (mode = 0; mode < int(m_modes.size()) && !ModeAvailable(mode); ++mode) {
        }
    if (!ModeAvailable(mode))
        return;
    m_mode = mode;
    TModeSlot &slot = m_modes[mode];
    // Checking the button also makes a switch started from code show in the radio bar.
    if (slot.Button)
        slot.Button->setChecked(true);
    // The grid is built before its page is shown and before Activate, Search or the tree filter
    // act on the set.
    EnsureGrid(mode);
    m_pages->setCurrentIndex(mode);
    if (slot.Decl.Activate)
        slot.Decl.Activate();
    if (TreeView1) {
        const RWareCata cata = TreeView1->Selected();
        // A tree selection whose Id is -1 is not applied.
        if (cata.Id != -1 && slot.Decl.FilterCategory)
            slot.Decl.FilterCategory(cata);
    }
    // The one search edit is shared by all modes, so its text is reapplied to the mode just shown.
    ApplySearch();
}

void TBillPickerFrm::ApplySearch()
{
    // Typing before any mode has a grid changes nothing.
    if (m_mode < 0 || !m_modes[m_mode].Grid)
        return;
    const TModeSlot &slot = m_modes[m_mode];
    if (slot.Decl.Search)
        slot.Decl.Search(edtSearch->text());
    else
        slot.Grid->QuickFilter(edtSearch->text());
}

TksDBGrid *TBillPickerFrm::EnsureGrid(int mode)
{
    TModeSlot &slot = m_modes[mode];
    if (slot.Grid)
        return slot.Grid;
    // Create runs once per mode; later calls return the cached grid.
    slot.Data = slot.Decl.Create(this);
    auto *grid = new TDBGrid(slot.Page);
    grid->SetDataSet(slot.Data);
    grid->Tag = slot.Decl.Layout;
    grid->SetLayoutId(slot.Decl.Layout);
    slot.Page->layout()->addWidget(grid);
    // The mode's bar goes under the grid in the page's vertical layout.
    if (slot.Decl.Bar)
        slot.Page->layout()->addWidget(slot.Decl.Bar(slot.Page));
    // The filter lets Enter on the grid take the row.
    grid->installEventFilter(this);
    connect(grid, &QAbstractItemView::doubleClicked, this, Guarded([this] { TakeCurrent(); }));
    slot.Grid = grid;
    // Setup runs once, after the grid is stored and wired.
    if (slot.Decl.Setup)
        slot.Decl.Setup(*grid);
    return grid;
}

TksDBGrid *TBillPickerFrm::CurrentGrid() const
{
    return m_mode < 0 ? nullptr : m_modes[m_mode].Grid;
}

void TBillPickerFrm::SetSupplier(int id, const QString &name)
{
    // Only stored; the modes read them back through SupplierId, SupplierName and DeptId.
    m_supplierId = id;
    m_supplierName = name;
}

void TBillPickerFrm::SetDept(int id)
{
    m_deptId = id;
}

void TBillPickerFrm::CategoryChanged(const RWareCata &cata)
{
    if (m_mode >= 0 && m_modes[m_mode].Decl.FilterCategory)
        m_modes[m_mode].Decl.FilterCategory(cata);
}

void TBillPickerFrm::TakeCurrent()
{
    if (m_mode < 0)
        return;
    const TModeSlot &slot = m_modes[m_mode];
    // Take is called only when the set is open and has a row.
    if (slot.Decl.Take && slot.Data && slot.Data->Active() && !slot.Data->IsEmpty())
        slot.Decl.Take();
    // Hiding follows whether or not a row was handed over: it always happens with "选入", and
    // otherwise only when "自动隐藏" is checked.
    if (btnTake || (chkAutoHide && chkAutoHide->isChecked()))
        hide();
}

void TBillPickerFrm::ShowBeside(QWidget *billWindow)
{
    // At the bottom of the screen, a little right of the bill window, clear of its grid.
    const QScreen *screen = billWindow->screen() ? billWindow->screen()
                                                 : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // The larger of the frame size and the size hint in each direction is used as the height to
    // keep on screen.
    const QSize size = frameGeometry().size().expandedTo(sizeHint());
    // For example, with an available area from top 0 and 1040 high and a picker 400 high, y = 0 +
    // 1040 − 400 − 30 = 610; x is the bill window's x plus 150.
    move(billWindow->x() + 150, area.top() + area.height() - size.height() - 30);
    show();
    raise();
    activateWindow();
}

bool TBillPickerFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Events other than key presses go straight to the base filter.
    if (event->type() != QEvent::KeyPress)
        return TaFrm::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    TksDBGrid *grid = CurrentGrid();
    // Down in the search edit moves focus into the grid only when the grid has at least one
    // record. Otherwise the edit handles the key as usual.
    if (watched == edtSearch && key == Qt::Key_Down && grid && grid->DataSet()
        && grid->DataSet()->RecordCount() > 0) {
        grid->setFocus();
        return true;
    }
    // Returning true after taking keeps the grid from also handling Enter.
    if (watched == grid && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        RunGuarded([this] { TakeCurrent(); });
        return true;
    }
    return TaFrm::eventFilter(watched, event);
}
