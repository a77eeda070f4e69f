/*
 * Runs a criteria window: a panel of conditions above a stack of result views, each a grid over
 * its own data source, with buttons beside and a progress status below. AddView registers views,
 * and EnsureView builds a view's source and grid only when it is first shown or asked for. A query
 * copies the panel into the view's where clause, and Extract fills the set while SetExtracting
 * locks the controls. The set's progress reports reach Progress, which pumps events so that the
 * stop button can raise m_stopRequested, which those reports turn into cancellation. As a finder
 * the window is a modal picker; otherwise it is a maximised report window.
 */
#include "reports/frame/CriteriaFrm.h"

#include "reports/frame/CriteriaPanel.h"

#include "data/CustomWhere.h"
#include "data/DataSet.h"
#include "data/Exceptions.h"
#include "data/QuerySet.h"
#include "grids/ui/DBGrid.h"
#include "grids/ui/ProgressStatus.h"
#include "grids/ui/Title1Fra.h"
#include "grids/ui/ksPopupMenu.h"
#include "reports/ui/ReporterFrm.h"
#include "shell/base/ActionGuard.h"
#include "shell/base/Mall.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Pending events run at most this often while a set fills, so that the bar moves and 取消
// is heard without slowing a fill of many rows.
constexpr qint64 EventsEveryMs = 50;
} // namespace

TCriteriaFrm::TCriteriaFrm(QWidget *owner, const TCriteriaDecl &decl, TCustomWhere *where)
    : TWinFrm(owner, decl.Name), m_decl(decl)
{
    setWindowTitle(decl.Caption);
    if (decl.Finder) {
        // Shown modally by its bill window, which keeps it on the stack.
        setAttribute(Qt::WA_DeleteOnClose, false);
        setWindowFlags(Qt::Window);
        setModal(true);
    }
    m_panel = new TCriteriaPanel(where, this);
    auto *criteria = new QGroupBox(QStringLiteral("查询条件"), this);
    auto *criteriaLayout = new QVBoxLayout(criteria);
    criteriaLayout->addWidget(m_panel);

    auto *buttons = new QVBoxLayout;
    const auto add = [this, buttons](const QString &caption, void (TCriteriaFrm::*slot)()) {
        QPushButton *button = AddButton(caption, slot);
        buttons->addWidget(button);
        return button;
    };
    if (decl.Finder) {
        btnQuery = add(QStringLiteral("查询"), &TCriteriaFrm::QueryClick);
        btnOpen = add(QStringLiteral("打开"), &TCriteriaFrm::OpenClick);
        btnCancel = new QPushButton(QStringLiteral("取消"), this);
        // Connected straight to reject rather than through AddButton, so the reject override sees
        // it and, during a fill, turns it into a stop.
        connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(btnCancel);
        btnReset = add(QStringLiteral("重置"), &TCriteriaFrm::ResetClick);
    } else {
        btnQuery = add(QStringLiteral("查找"), &TCriteriaFrm::QueryClick);
        btnReset = add(QStringLiteral("重置"), &TCriteriaFrm::ResetClick);
        btnPrint = add(QStringLiteral("打印"), &TCriteriaFrm::PrintClick);
        btnExport = add(QStringLiteral("导出"), &TCriteriaFrm::ExportClick);
        btnDetail = add(QStringLiteral("详情"), &TCriteriaFrm::DetailClick);
        btnMenu = new QPushButton(QStringLiteral("功能 ▼"), this);
        connect(btnMenu, &QPushButton::clicked, this, [this] {
            RunGuarded([this] { Grid()->PopupButtonClick(btnMenu); });
        });
        buttons->addWidget(btnMenu);
    }
    buttons->addStretch();
    btnQuery->setDefault(true);

    m_pages = new QStackedWidget(this);
    Status = new TProgressStatus(this);
    // Lives on the status bar and is left out of SetExtracting's list, so it is the one control
    // still enabled during a fill. It only raises the flag; the progress callbacks act on it.
    btnStop = new QPushButton(QStringLiteral("取消"), Status);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    btnStop->hide();
    Status->AddWidget(btnStop);
    connect(btnStop, &QPushButton::clicked, this, [this] { m_stopRequested = true; });
    // Nothing to report in a finder until a query runs long.
    Status->setVisible(!decl.Finder);

    auto *top = new QHBoxLayout;
    top->addWidget(criteria, 1);
    if (!decl.ViewChooser.isEmpty()) {
        grpViews = new QGroupBox(decl.ViewChooser, this);
        grpViews->setObjectName(QStringLiteral("grpViews"));
        // AddView and ShowView cast and index this layout, so it must be a grid layout created
        // before any view is added.
        new QGridLayout(grpViews);
        top->addWidget(grpViews);
    }
    top->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    if (!decl.Banner.isEmpty()) {
        Banner = new TTitle1Fra(this);
        Banner->SetTitle(decl.Banner);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(Banner);
        auto *inner = new QVBoxLayout;
        inner->setContentsMargins(6, 4, 6, 0);
        inner->addLayout(top);
        layout->addLayout(inner);
    } else {
        layout->addLayout(top);
    }
    layout->addWidget(m_pages, 1);
    layout->addWidget(Status);
    resize(decl.Size);
}

TCriteriaFrm::~TCriteriaFrm()
{
    // A set the window does not own (a finder's list) outlives it: it reports here no more.
    for (const TView &view : m_views)
        if (view.Loading)
            view.Loading->OnLoadProgress = nullptr;
}

QPushButton *TCriteriaFrm::AddButton(const QString &caption, void (TCriteriaFrm::*slot)())
{
    auto *button = new QPushButton(caption, this);
    connect(button, &QPushButton::clicked, this, Guarded([this, slot] { (this->*slot)(); }));
    return button;
}

// Appends the view and a page at the same stack index, so view, page and chooser entry share one
// index. Example: the fifth view (index 4) gets a radio button at row 2, column 0.
int TCriteriaFrm::AddView(TCriteriaView view)
{
    TView added;
    added.Decl = std::move(view);
    m_views.append(std::move(added));
    const int index = int(m_views.size()) - 1;
    auto *page = new QWidget(m_pages);
    auto *box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    m_pages->addWidget(page);
    if (grpViews) {
        // Two columns of choices.
        auto *choice = new QRadioButton(m_views[index].Decl.Caption, grpViews);
        static_cast<QGridLayout *>(grpViews->layout())->addWidget(choice, index / 2, index % 2);
        connect(choice, &QRadioButton::toggled, this, [this, index](bool on) {
            if (on)
                RunGuarded([this, index] { ShowView(index); });
        });
    } else if (index == 1 && Banner) {
        // Two views or more: the banner holds their list.
        cmbViews = new QComboBox(Banner);
        cmbViews->setObjectName(QStringLiteral("cmbViews"));
        cmbViews->addItem(m_views.first().Decl.Caption);
        Banner->AddWidget(cmbViews);
        connect(cmbViews, &QComboBox::currentIndexChanged, this,
                [this](int chosen) { RunGuarded([this, chosen] { ShowView(chosen); }); });
    }
    // Combo item i is view i: the combo is seeded with view 0's caption when view 1 arrives, and
    // this line adds view 1's caption and each later one.
    if (cmbViews)
        cmbViews->addItem(m_views[index].Decl.Caption);
    // Only a view added while none is current is shown here, which builds its grid at once.
    if (m_current < 0)
        ShowView(index);
    return index;
}

// A non-null Grid marks a built view. Building creates the source, sets display widths by field
// name, puts the grid into the view's page and hooks up progress. Setup runs last so it sees a
// complete grid.
TCriteriaFrm::TView &TCriteriaFrm::EnsureView(int index)
{
    TView &view = m_views[index];
    if (view.Grid)
        return view;
    view.Source = view.Decl.Create(this);
    for (const auto &[name, chars] : view.Decl.Widths)
        view.Source.Data->FieldByName(QLatin1String(name))->DisplayWidth = chars;
    auto *grid = new TDBGrid(m_pages->widget(index));
    grid->setObjectName(QStringLiteral("DBGrid%1").arg(index + 1));
    grid->SetDataSet(view.Source.Data);
    grid->Tag = view.Decl.Layout;
    grid->SetLayoutId(view.Decl.Layout);
    for (const QString &name : view.Decl.Footers)
        grid->SetSumFooter(view.Source.Data->FieldByName(name));
    m_pages->widget(index)->layout()->addWidget(grid);
    connect(grid, &QAbstractItemView::doubleClicked, this, Guarded([this] { RowActivated(); }));
    // Computed sets are asked to cancel from their progress signal. For query sets the callback
    // instead throws EAbort out of the load, which Extract catches. Loading records the query set
    // so the destructor can detach a callback that captures this.
    if (auto *computed = qobject_cast<TKsClientDataSet *>(view.Source.Set)) {
        connect(computed, &TKsClientDataSet::OnProgress, this, [this, computed](int n, int pos) {
            Progress(n, pos);
            if (m_stopRequested)
                computed->RequestCancel();
        });
    } else if (auto *query = qobject_cast<TQuerySet *>(view.Source.Set)) {
        query->OnLoadProgress = [this](int rows) {
            Progress(0, rows);
            if (m_stopRequested)
                throw EAbort();
        };
        view.Loading = query;
    }
    view.Grid = grid;
    if (view.Decl.Setup)
        view.Decl.Setup(*grid);
    return view;
}

// Out-of-range indexes are ignored. Syncing the combo or radio button re-enters this method
// through their signals; the checks on the current value end that after one round.
void TCriteriaFrm::ShowView(int index)
{
    if (index < 0 || index >= int(m_views.size()))
        return;
    EnsureView(index);
    m_current = index;
    m_pages->setCurrentIndex(index);
    if (cmbViews && cmbViews->currentIndex() != index)
        cmbViews->setCurrentIndex(index);
    if (grpViews) {
        auto *choice = qobject_cast<QRadioButton *>(
            grpViews->layout()->itemAt(index)->widget());
        if (choice && !choice->isChecked())
            choice->setChecked(true);
    }
}

// These three build the view on first access, so a caller may read its grid, result or where
// clause before it is ever shown.
TksDBGrid *TCriteriaFrm::Grid(int view)
{
    return EnsureView(IndexOf(view)).Grid;
}

TDataSet *TCriteriaFrm::Result(int view)
{
    return EnsureView(IndexOf(view)).Source.Data;
}

TCustomWhere *TCriteriaFrm::ViewWhere(int view)
{
    return EnsureView(IndexOf(view)).Source.Where;
}

void TCriteriaFrm::QueryClick()
{
    TView &view = EnsureView(m_current);
    m_panel->CopyTo(*view.Source.Where, view.Decl.ClearBeforeCopy);
    Extract(view);
}

void TCriteriaFrm::Requery(int view)
{
    Extract(EnsureView(IndexOf(view)));
}

// Every exit restores the window through SetExtracting(false). An EAbort raised without a stop
// request is rethrown; the flag is read first because SetExtracting clears it.
void TCriteriaFrm::Extract(TView &view)
{
    SetExtracting(true);
    try {
        view.Source.Query();
    } catch (const EAbort &) {
        const bool stopped = m_stopRequested;
        SetExtracting(false);
        if (!stopped)
            throw;
        // Part of a result would read as the whole: the operator sees none. A computed set
        // stays open, as its computation expects; a loaded one is closed by its loader.
        if (qobject_cast<TKsClientDataSet *>(view.Source.Set) && view.Source.Data->Active())
            view.Source.Data->EmptyDataSet();
        else
            view.Source.Data->Close();
        return;
    } catch (...) {
        SetExtracting(false);
        throw;
    }
    SetExtracting(false);
    view.Grid->setFocus();
}

// Resets the stop flag and the event clock on both edges; a zero clock lets the first progress
// report pump events at once.
void TCriteriaFrm::SetExtracting(bool on)
{
    m_extracting = on;
    m_stopRequested = false;
    m_lastEvents = 0;
    // While pending events run, the window takes nothing but 取消.
    m_panel->setEnabled(!on);
    m_pages->setEnabled(!on);
    for (QPushButton *button : {btnQuery, btnOpen, btnCancel, btnReset, btnPrint, btnExport,
                                btnDetail, btnMenu})
        if (button)
            button->setEnabled(!on);
    if (cmbViews)
        cmbViews->setEnabled(!on);
    if (grpViews)
        grpViews->setEnabled(!on);
    btnStop->setVisible(on);
    if (on) {
        Status->show();
        return;
    }
    Status->DoProgress(0, 0);
    Status->Label()->clear();
    Status->setVisible(!m_decl.Finder);
    // A close refused during the fill is replayed here. The zero timer posts it, so it runs after
    // Extract and its callers have unwound.
    if (m_closeRequested)
        QTimer::singleShot(0, this, &QWidget::close);
}

// count == position, 0 and 0 included, marks the end: the bar is set and the label cleared without
// pumping events. Other reports are throttled: after a pump at 1000 ms, a report at 1030 is
// dropped and one at 1060 updates the bar. A count of 0, as query sets send, shows only the rows
// so far.
void TCriteriaFrm::Progress(int count, int position)
{
    if (count == position) {
        Status->DoProgress(count, position);
        Status->Label()->clear();
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_lastEvents < EventsEveryMs)
        return;
    m_lastEvents = now;
    Status->DoProgress(count, position);
    Status->Label()->setText(count > 0
        ? QStringLiteral("请稍候,正在提取 %1 / %2").arg(position).arg(count)
        : QStringLiteral("请稍候,正在提取 %1").arg(position));
    // This is where a click on the stop button, a close or a reject gets delivered while
    // everything else is disabled.
    QCoreApplication::processEvents();
}

void TCriteriaFrm::ResetClick()
{
    m_panel->Reset();
}

// Accepts only when the result is open and has a row, so the caller gets a current record.
void TCriteriaFrm::OpenClick()
{
    TDataSet *list = Result();
    if (list->Active() && !list->IsEmpty())
        accept();
}

// Nothing prints for a view without a print group or before it is queried. An empty result prints
// only where PrintEmpty allows. The result set is passed first, the criteria set second.
void TCriteriaFrm::PrintClick()
{
    TView &view = EnsureView(m_current);
    TDataSet *data = view.Source.Data;
    if (view.Decl.PrintGroup <= 0 || !data->Active())
        return;
    if (data->IsEmpty() && !view.Decl.PrintEmpty)
        return;
    PrintDataSets({data, view.Source.Where->DataSet()}, view.Decl.PrintGroup, this);
}

void TCriteriaFrm::ExportClick()
{
    Grid()->ExportClick();
}

void TCriteriaFrm::DetailClick()
{
    TView &view = EnsureView(m_current);
    TDataSet *data = view.Source.Data;
    // Nothing before the view has been queried.
    if (!data->Active() || data->IsEmpty())
        return;
    // A Detail callback takes precedence over opening a bill; with neither (BillKind below 0) the
    // click does nothing.
    if (view.Decl.Detail) {
        view.Decl.Detail();
        return;
    }
    if (view.Decl.BillKind >= 0)
        TheMall().OpenBill(view.Decl.BillKind, this,
                           data->FieldByName(view.Decl.BillIdField)->AsInteger());
}

void TCriteriaFrm::RowActivated()
{
    if (m_decl.Finder)
        OpenClick();
    else
        DetailClick();
}

// An empty caption adds a separator. Example with A, B, C at the top: C is added first, then B
// above it, then A above B, so the menu reads A, B, C.
void TCriteriaFrm::AddMenuEntries(TksDBGrid &grid, const QList<TMenuEntry> &entries,
                                  bool atTop)
{
    TksPopupMenu *menu = grid.PopupMenuKs();
    const auto add = [&](const TMenuEntry &entry) {
        if (entry.Caption.isEmpty())
            TksPopupMenu::AddSeparator(menu, atTop ? 0 : -1);
        else
            TksPopupMenu::AddCommandItem(menu, entry.Caption, atTop, Guarded(entry.Run), this);
    };
    // At the top each goes before the one added last, so they are added from the last up.
    if (atTop)
        std::for_each(entries.crbegin(), entries.crend(), add);
    else
        std::for_each(entries.cbegin(), entries.cend(), add);
}

void TCriteriaFrm::showEvent(QShowEvent *event)
{
    TWinFrm::showEvent(event);
    // Maximises only on the first show, so a window the operator has restored stays that way when
    // shown again.
    if (!m_decl.Finder && !m_maximised) {
        m_maximised = true;
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void TCriteriaFrm::closeEvent(QCloseEvent *event)
{
    // The set is filling under this window: stop it first, close when it has stopped.
    if (m_extracting) {
        m_stopRequested = true;
        m_closeRequested = true;
        event->ignore();
        return;
    }
    TWinFrm::closeEvent(event);
}

// During a fill, 取消 stops the fill but leaves the dialog open; unlike closeEvent, it does not ask
// for a close afterwards.
void TCriteriaFrm::reject()
{
    if (m_extracting) {
        m_stopRequested = true;
        return;
    }
    TWinFrm::reject();
}
