/*
 * A generic bill window: a toolbar of actions, a title and code label, a header group a kind fills
 * through AddHeaderField, a line grid with a side panel of buttons, and a status row of who made
 * and audited the bill. A state (new, modify, browse, closed, audited) decides which actions and
 * buttons are enabled and whether header and grid can be edited, and SetState applies it. The
 * flows (open, new, copy, save, cancel, delete, audit, find, prior and next) call hooks such as
 * LoadCurrent, ShowCurrent, SaveCurrent and CheckCurrent for the kind's own data, and fill
 * controls inside a TShowScope. Edits to watched header controls or to the line set move a browsed
 * bill to modify through MarkChanged, which does nothing while Showing() holds.
 */
#include "purchasing/ui/BillFrm.h"

#include "config/Operator.h"
#include "data/DataSet.h"
#include "data/Messages.h"
#include "data/Utils.h"
#include "grids/ui/BillGrid.h"
#include "grids/ui/FieldGrid.h"
#include "grids/ui/ksDateTimePicker.h"
#include "grids/ui/ksPopupMenu.h"
#include "shell/base/ActionGuard.h"
#include "shell/base/Forms.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Read-only bills are painted cream, as the read-only cells of the line grid.
const QColor ReadOnlyColor(255, 251, 240);

// A null time gives empty text, so the status label shows its caption alone.
QString TimeText(const QVariant &value)
{
    return value.isNull() ? QString() : DateTimeText(value.toDateTime());
}
} // namespace

// The grid is created before the toolbar, whose setup action opens the grid's menu. CreateLineArea
// runs before the layout, since it makes the side panel. SetState comes last because it touches
// every action and button.
TBillFrm::TBillFrm(QWidget *owner, const TBillKindDecl &decl)
    : TWinFrm(owner, decl.Name), m_decl(decl)
{
    // Placement is left to showEvent, which puts the window below the main window unless
    // PlaceBelow placed it first.
    PlaceAtCursorOnShow = false;
    DBGrid1 = new TBillGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    CreateToolBar();

    m_title = new QLabel(m_decl.Title, this);
    QFont big = m_title->font();
    big.setPointSize(big.pointSize() + 7);
    big.setBold(true);
    m_title->setFont(big);
    m_title->setAlignment(Qt::AlignCenter);
    LblCode1 = new QLabel(this);
    LblCode1->setObjectName(QStringLiteral("LblCode1"));
    LblCode1->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    LblCode1->setMinimumWidth(160);
    QFont codeFont = LblCode1->font();
    codeFont.setPointSize(codeFont.pointSize() + 2);
    LblCode1->setFont(codeFont);
    LblCode1->setStyleSheet(QStringLiteral("color: #a00000"));
    ShowCode(QString());
    auto *titleRow = new QHBoxLayout;
    // The spacing equals the code label's minimum width of 160, which keeps the title centred over
    // the window.
    titleRow->addSpacing(160);
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(LblCode1);

    m_header = new QGroupBox(this);
    m_header->setObjectName(QStringLiteral("HeaderGroup"));
    m_headerGrid = new QGridLayout(m_header);
    m_headerGrid->setHorizontalSpacing(6);
    m_headerGrid->setVerticalSpacing(5);

    CreateLineArea();

    auto *status = new QHBoxLayout;
    m_billman = new QLabel(this);
    m_billTime = new QLabel(this);
    m_checkman = new QLabel(this);
    m_checkTime = new QLabel(this);
    for (QLabel *label : {m_billman, m_billTime, m_checkman, m_checkTime}) {
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        status->addWidget(label, 1);
    }
    ShowStatus(QString(), {}, QString(), {});

    auto *lineArea = new QHBoxLayout;
    lineArea->addWidget(DBGrid1, 1);
    lineArea->addWidget(m_sidePanel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setSpacing(4);
    layout->setMenuBar(m_toolBar);
    layout->addLayout(titleRow);
    layout->addWidget(m_header);
    layout->addLayout(lineArea, 1);
    layout->addLayout(status);
    resize(860, 560);
    SetState(bsClosed);
}

TBillFrm::~TBillFrm() = default;

// The table follows the state numbers from 0 to bsAudited; any other number gives empty text,
// which leaves the window title ending in a dash.
QString TBillFrm::StateName(int state)
{
    static const char *const names[] = {"新建", "修改", "浏览", "关闭", "审核"};
    return state >= 0 && state <= bsAudited ? QString::fromUtf8(names[state]) : QString();
}

QAction *TBillFrm::AddTool(const QString &name, const QString &caption, int icon)
{
    // icon is a QStyle standard pixmap number, cast back for the style's icon.
    auto *action = new QAction(style()->standardIcon(QStyle::StandardPixmap(icon)), caption, this);
    action->setObjectName(name);
    m_toolBar->addAction(action);
    return action;
}

void TBillFrm::CreateToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(20, 20));
    HelpAction1 = AddTool(QStringLiteral("HelpAction1"), QStringLiteral("帮助"),
                          QStyle::SP_DialogHelpButton);
    SetupAction1 = AddTool(QStringLiteral("SetupAction1"), QStringLiteral("设置"),
                           QStyle::SP_FileDialogDetailedView);
    // The setup button opens the grid's own popup menu on a single click instead of acting as a
    // plain button.
    SetupAction1->setMenu(DBGrid1->PopupMenuKs());
    if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(SetupAction1)))
        button->setPopupMode(QToolButton::InstantPopup);
    m_toolBar->addSeparator();
    DeleteAction1 = AddTool(QStringLiteral("DeleteAction1"), QStringLiteral("删除"),
                            QStyle::SP_TrashIcon);
    CopyAction1 = AddTool(QStringLiteral("CopyAction1"), QStringLiteral("复制"),
                          QStyle::SP_FileDialogNewFolder);
    // Kinds that cannot copy never see the copy button.
    CopyAction1->setVisible(m_decl.CanCopy);
    NewAction1 = AddTool(QStringLiteral("NewAction1"), QStringLiteral("新建"),
                         QStyle::SP_FileIcon);
    CancelAction1 = AddTool(QStringLiteral("CancelAction1"), QStringLiteral("取消"),
                            QStyle::SP_DialogCancelButton);
    SaveAction1 = AddTool(QStringLiteral("SaveAction1"), QStringLiteral("保存"),
                          QStyle::SP_DialogSaveButton);
    CheckAction1 = AddTool(QStringLiteral("CheckAction1"), QStringLiteral("审核"),
                           QStyle::SP_DialogApplyButton);
    m_toolBar->addSeparator();
    PrintAction1 = AddTool(QStringLiteral("PrintAction1"), QStringLiteral("打印"),
                           QStyle::SP_FileDialogContentsView);
    FindAction1 = AddTool(QStringLiteral("FindAction1"), QStringLiteral("查找"),
                          QStyle::SP_FileDialogStart);
    PriorAction1 = AddTool(QStringLiteral("PriorAction1"), QStringLiteral("上一单"),
                           QStyle::SP_ArrowBack);
    NextAction1 = AddTool(QStringLiteral("NextAction1"), QStringLiteral("下一单"),
                          QStyle::SP_ArrowForward);
    m_toolBar->addSeparator();
    ExitAction1 = AddTool(QStringLiteral("ExitAction1"), QStringLiteral("退出"),
                          QStyle::SP_DialogCloseButton);

    connect(HelpAction1, &QAction::triggered, this, [this] { ShowHelp(); });
    Bind(DeleteAction1, &TBillFrm::DeleteAction1Execute);
    Bind(CopyAction1, &TBillFrm::CopyAction1Execute);
    Bind(NewAction1, &TBillFrm::NewAction1Execute);
    Bind(CancelAction1, &TBillFrm::CancelAction1Execute);
    // Save is connected apart from Bind because SaveAction1Execute returns whether it saved, and
    // Bind's handler type does not take a return value.
    connect(SaveAction1, &QAction::triggered, this, Guarded([this] { SaveAction1Execute(); }));
    Bind(CheckAction1, &TBillFrm::CheckAction1Execute);
    Bind(PrintAction1, &TBillFrm::PrintAction1Execute);
    Bind(FindAction1, &TBillFrm::FindAction1Execute);
    Bind(PriorAction1, &TBillFrm::PriorAction1Execute);
    Bind(NextAction1, &TBillFrm::NextAction1Execute);
    // Exit goes through close, so closeEvent still asks about unsaved changes.
    connect(ExitAction1, &QAction::triggered, this, &QWidget::close);
}

void TBillFrm::Bind(QAction *action, void (TBillFrm::*handler)())
{
    // Every toolbar and line action bound here runs its handler through Guarded.
    connect(action, &QAction::triggered, this, Guarded([this, handler] { (this->*handler)(); }));
}

void TBillFrm::CreateLineArea()
{
    AddLineAction1 = new QAction(m_decl.AddLineCaption, this);
    AddLineAction1->setObjectName(QStringLiteral("AddLineAction1"));
    DeleteLineAction1 = new QAction(m_decl.DeleteLineCaption, this);
    DeleteLineAction1->setObjectName(QStringLiteral("DeleteLineAction1"));
    Bind(AddLineAction1, &TBillFrm::AddLineAction1Execute);
    Bind(DeleteLineAction1, &TBillFrm::DeleteLineAction1Execute);
    TksPopupMenu *menu = DBGrid1->PopupMenuKs();
    // At the top, add and delete take menu positions 0 and 1 with a separator at 2. Otherwise a
    // separator, then delete and add, are appended after the grid's own items.
    if (m_decl.LineMenuAtTop) {
        TksPopupMenu::AddActionItem(menu, AddLineAction1, 0);
        TksPopupMenu::AddActionItem(menu, DeleteLineAction1, 1);
        TksPopupMenu::AddSeparator(menu, 2);
    } else {
        TksPopupMenu::AddSeparator(menu);
        TksPopupMenu::AddActionItem(menu, DeleteLineAction1);
        TksPopupMenu::AddActionItem(menu, AddLineAction1);
    }
    // The grid's request for a new row (Insert), and Enter past the last cell of the last
    // line, pick goods for a new line.
    DBGrid1->installEventFilter(this);
    connect(DBGrid1, &TksBillGrid::PassLastCell, AddLineAction1, &QAction::trigger);

    m_sidePanel = new QWidget(this);
    m_sideLayout = new QVBoxLayout(m_sidePanel);
    m_sideLayout->setContentsMargins(0, 0, 0, 0);
    btnAddLine = new QPushButton(QStringLiteral("增加明细"), m_sidePanel);
    btnDeleteLine = new QPushButton(QStringLiteral("删除该行"), m_sidePanel);
    btnRelated = new QPushButton(QStringLiteral("相关▼"), m_sidePanel);
    btnAddLine->setObjectName(QStringLiteral("btnAddLine"));
    btnDeleteLine->setObjectName(QStringLiteral("btnDeleteLine"));
    btnRelated->setObjectName(QStringLiteral("btnRelated"));
    for (QPushButton *button : {btnAddLine, btnDeleteLine, btnRelated}) {
        button->setMinimumWidth(84);
        m_sideLayout->addWidget(button);
    }
    m_sideLayout->addStretch();
    connect(btnAddLine, &QPushButton::clicked, AddLineAction1, &QAction::trigger);
    connect(btnDeleteLine, &QPushButton::clicked, DeleteLineAction1, &QAction::trigger);
    connect(btnRelated, &QPushButton::clicked, this, [this] { ShowGridMenu(btnRelated); });
}

TksPopupMenu *TBillFrm::LineMenu() const
{
    return DBGrid1->PopupMenuKs();
}

void TBillFrm::ShowGridMenu(QWidget *anchor)
{
    // Point (0, height) mapped to the screen is the anchor's bottom-left corner, so the menu drops
    // down from its lower edge.
    DBGrid1->PopupMenuKs()->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

// ---- what a kind places -------------------------------------------------------------------

QLabel *TBillFrm::AddHeaderField(int row, int column, const QString &caption, QWidget *control,
                                 std::function<void()> ellipsis, int span)
{
    // Every header control is also watched, so typing into it moves a browsed bill to modify.
    QLabel *label = PlaceField(m_headerGrid, row, column, caption, control, std::move(ellipsis),
                               span);
    WatchControl(control);
    return label;
}

// Trailing colons, ASCII or full-width, come off the caption for the list of missing items: 供货商：
// becomes 供货商. The filled callback is asked again on each CheckRequired.
void TBillFrm::AddRequired(QLabel *caption, QWidget *control, std::function<bool()> filled)
{
    QString text = caption->text();
    while (text.endsWith(u':') || text.endsWith(u'：'))
        text.chop(1);
    m_required.append({caption, text, control, std::move(filled)});
}

QPushButton *TBillFrm::AddSideButton(const QString &caption, TBillStates states,
                                     std::function<void()> onClick)
{
    auto *button = new QPushButton(caption, m_sidePanel);
    button->setMinimumWidth(84);
    // count() - 1 is the stretch added last, so each new button goes below the earlier ones and
    // above the stretch.
    m_sideLayout->insertWidget(m_sideLayout->count() - 1, button);
    connect(button, &QPushButton::clicked, this, std::move(onClick));
    m_sideButtons.append({button, states});
    // states is a bit set over state numbers: a button with only 1 << bsBrowse is enabled while
    // browsing and nowhere else. SetState checks it again on every change.
    button->setEnabled(states & (1u << m_state));
    return button;
}

void TBillFrm::SetLineSet(TDataSet *lines)
{
    m_lines = lines;
    DBGrid1->SetDataSet(lines);
    // The grid's tag and its saved layout both take the kind's line layout number.
    DBGrid1->Tag = m_decl.LineLayout;
    DBGrid1->SetLayoutId(m_decl.LineLayout);
    // A line entering edit or insert marks the bill changed. Deleting a line enters neither state,
    // so DeleteLineAction1Execute marks the change itself.
    connect(lines, &TDataSet::StateChanged, this, [this](TDataSetState state) {
        if (state == TDataSetState::Edit || state == TDataSetState::Insert)
            MarkChanged();
    });
}

void TBillFrm::WatchControl(QWidget *control)
{
    const auto changed = [this] { MarkChanged(); };
    // Controls of other types are placed but not watched, and their edits mark nothing.
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        connect(edit, &QLineEdit::textChanged, this, changed);
    else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        connect(combo, &QComboBox::currentIndexChanged, this, changed);
        // Text typed into an editable list (a payment method) is a change too.
        connect(combo, &QComboBox::editTextChanged, this, changed);
    }
    else if (auto *date = qobject_cast<TksDateTimePicker *>(control))
        connect(date, &TksDateTimePicker::Changed, this, changed);
    else if (auto *memo = qobject_cast<QTextEdit *>(control))
        connect(memo, &QTextEdit::textChanged, this, changed);
}

void TBillFrm::ShowStatus(const QString &billman, const QVariant &billTime,
                          const QString &checkman, const QVariant &checkTime)
{
    m_billman->setText(QStringLiteral("制单人: %1").arg(billman));
    m_billTime->setText(QStringLiteral("制单时间: %1").arg(TimeText(billTime)));
    m_checkman->setText(QStringLiteral("审核人: %1").arg(checkman));
    m_checkTime->setText(QStringLiteral("审核时间: %1").arg(TimeText(checkTime)));
}

void TBillFrm::ShowCode(const QString &code)
{
    LblCode1->setText(QStringLiteral("NO. %1").arg(code));
}

void TBillFrm::FocusLineCell(const TField *field)
{
    // There is nothing to focus without an open, non-empty line set.
    if (!m_lines || !m_lines->Active() || m_lines->IsEmpty())
        return;
    // RecNo counts from 1, the model's rows from 0.
    const QModelIndex cell = DBGrid1->model()->index(m_lines->RecNo() - 1, field->Index());
    DBGrid1->setFocus();
    DBGrid1->setCurrentIndex(cell);
}

bool TBillFrm::CheckLinesPresent()
{
    if (m_lines && m_lines->Active() && !m_lines->IsEmpty())
        return true;
    ShowInfo(QStringLiteral("明细不能为空,至少需要添加一条记录"));
    return false;
}

bool TBillFrm::ConfirmNegativeQuantities(const TField *qty, const QString &kindName)
{
    // A value still being edited is posted first so that it is counted. Rows are numbered from 1:
    // negative quantities on rows 2 and 5 give "2, 5" in the question. A null reads as 0 and is
    // not negative.
    m_lines->CheckBrowseMode();
    QStringList negative;
    for (int pos = 0; pos < m_lines->RecordCount(); ++pos)
        if (m_lines->ValueAt(pos, qty->Index()).toDouble() < 0)
            negative.append(QString::number(pos + 1));
    if (negative.isEmpty())
        return true;
    return Confirm(QStringLiteral("\n明细表第 %1 行的数量是负数, 而类型\"%2\"按正数计算.\n"
                                  "退货请选择退货的类型. 确定要按负数保存吗?")
                       .arg(negative.join(QStringLiteral(", ")), kindName));
}

bool TBillFrm::CheckLineQuantities(const TField *qty)
{
    m_lines->CheckBrowseMode();
    QStringList missing;
    for (int pos = 0; pos < m_lines->RecordCount(); ++pos) {
        const QVariant value = m_lines->ValueAt(pos, qty->Index());
        // A quantity counts as missing when it is null or only blanks.
        if (value.isNull() || value.toString().trimmed().isEmpty())
            missing.append(QString::number(pos + 1));
    }
    if (missing.isEmpty())
        return true;
    ShowInfo(QStringLiteral("明细表第 %1 数量不能为空").arg(missing.join(QStringLiteral(", "))));
    return false;
}

void TBillFrm::ShowSaveFailure(const QString &error)
{
    ShowError(QStringLiteral("\r\n对不起,保存操作失败,返回的提示如下:\r\n\r\n") + error);
}

void TBillFrm::OfferReload(const QString &text)
{
    if (!Confirm(QStringLiteral("\n%1\r\n\r\n是否现在重新读取该单据? (您所做的修改将被放弃)")
                     .arg(text)))
        return;
    // When the bill is gone, OpenBill has already said so, and the window falls back to closed.
    if (!OpenBill(CurrentId()))
        ShowClosed();
}

bool TBillFrm::CheckLineDelete(QString &)
{
    // By default every line may be deleted.
    return true;
}

// ---- states -------------------------------------------------------------------------------

int TBillFrm::StateOfCurrent() const
{
    // No key yet means a new bill; otherwise audited or browse, as the bill says.
    if (CurrentId() <= 0)
        return bsNew;
    return CurrentAudited() ? bsAudited : bsBrowse;
}

void TBillFrm::SetState(int state)
{
    m_state = state;
    setWindowTitle(QStringLiteral("%1 - %2").arg(m_decl.Title, StateName(state)));
    const bool editing = state == bsNew || state == bsModify;
    const bool shown = state == bsBrowse || state == bsAudited;
    SaveAction1->setEnabled(editing);
    CancelAction1->setEnabled(editing);
    for (QAction *action : {NewAction1, FindAction1, PriorAction1, NextAction1})
        action->setEnabled(!editing);
    // Only a saved, unaudited bill that is not being edited can be deleted.
    DeleteAction1->setEnabled(state == bsBrowse);
    CheckAction1->setEnabled(shown);
    // On an audited bill the same action withdraws the audit.
    CheckAction1->setText(state == bsAudited ? QStringLiteral("反审") : QStringLiteral("审核"));
    CopyAction1->setEnabled(shown && m_decl.CanCopy);
    PrintAction1->setEnabled(shown);
    // open relies on new, modify and browse numbering before closed and audited. Lines can be
    // deleted while browsing, which then moves the bill to modify through MarkChanged.
    const bool open = state <= bsBrowse;
    for (QAction *action : {AddLineAction1, DeleteLineAction1})
        action->setEnabled(open);
    for (QPushButton *button : {btnAddLine, btnDeleteLine})
        button->setEnabled(open);
    for (const TSideButton &side : m_sideButtons)
        side.Button->setEnabled(side.States & (1u << state));
    ApplyReadOnly(!open);
}

void TBillFrm::ApplyReadOnly(bool readOnly)
{
    // Disabled header controls keep black text on cream, so a closed or audited bill stays
    // readable.
    QPalette palette = QApplication::palette(m_header);
    // The palette starts from the application default each time, so switching back to editable
    // drops the cream colours set before.
    if (readOnly) {
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button})
            palette.setColor(QPalette::Disabled, role, ReadOnlyColor);
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText,
                                         QPalette::WindowText})
            palette.setColor(QPalette::Disabled, role,
                             palette.color(QPalette::Active, QPalette::Text));
    }
    m_header->setPalette(palette);
    m_header->setEnabled(!readOnly);
    static constexpr auto editable = QAbstractItemView::CurrentChanged
        | QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;
    // A read-only bill's grid takes no edit trigger at all, so no cell editor opens.
    DBGrid1->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                      : QAbstractItemView::EditTriggers(editable));
}

void TBillFrm::MarkChanged()
{
    // Only browse turns into modify: a new bill stays new, and closed or audited bills are left
    // alone. Changes made while Showing() holds are ignored.
    if (!Showing() && m_state == bsBrowse)
        SetState(bsModify);
}

bool TBillFrm::CheckRequired()
{
    QStringList missing;
    QWidget *first = nullptr;
    for (const TRequired &r : m_required) {
        // Every caption is recoloured on each check, red when empty and the header's text colour
        // when filled, so one filled since the last check loses its red. Focus goes to the first
        // missing control in the order they were added.
        const bool filled = r.Filled();
        QPalette palette = r.Caption->palette();
        palette.setColor(QPalette::WindowText,
                         filled ? m_header->palette().color(QPalette::WindowText) : Qt::red);
        r.Caption->setPalette(palette);
        if (!filled) {
            missing.append(r.Text);
            if (!first)
                first = r.Control;
        }
    }
    if (missing.isEmpty())
        return true;
    first->setFocus();
    ShowInfo(QStringLiteral("必须填写以下项目: %1").arg(missing.join(QStringLiteral(", "))));
    return false;
}

// ---- flows --------------------------------------------------------------------------------

bool TBillFrm::OpenBill(int id)
{
    // LoadCurrent reads the bill; only when it is found is it shown and its state set.
    if (!LoadCurrent(id)) {
        ShowInfo(QStringLiteral("对不起,找不到单据(%1),请刷新检查.").arg(id));
        return false;
    }
    ShowCurrentBill();
    return true;
}

void TBillFrm::ShowCurrentBill()
{
    {
        TShowScope scope(*this);
        ShowCurrent();
    }
    SetState(StateOfCurrent());
}

void TBillFrm::ShowClosed()
{
    {
        TShowScope scope(*this);
        ShowEmpty();
    }
    SetState(bsClosed);
}

void TBillFrm::NewAction1Execute()
{
    // A kind with NewRight 0 or less checks no right before creating a bill.
    if (m_decl.NewRight > 0)
        CheckRight(m_decl.NewRight);
    {
        TShowScope scope(*this);
        ShowNew();
    }
    SetState(bsNew);
}

void TBillFrm::CopyAction1Execute()
{
    {
        TShowScope scope(*this);
        ShowCopy();
    }
    SetState(bsNew);
}

bool TBillFrm::SaveAction1Execute()
{
    if (m_state != bsNew && m_state != bsModify)
        return false;
    // A value still in a cell editor is part of the bill; one the line refuses stops here.
    if (!DBGrid1->CommitEditor())
        return false;
    // The state at save tells SaveCurrent whether to insert a new bill or update the one shown.
    if (!CheckRequired() || !SaveCurrent(m_state == bsNew))
        return false;
    // Shown again at once, so that the code and the keys of new lines are what the next
    // save writes.
    const int row = m_lines ? m_lines->RecNo() : 0;
    {
        TShowScope scope(*this);
        ShowCurrent();
        // The line the cursor was on is restored when it still exists. Row 0 (no lines), or a row
        // past the new count, leaves the cursor where ShowCurrent put it.
        if (m_lines && row > 0 && row <= m_lines->RecordCount())
            m_lines->SetRecNo(row);
    }
    SetState(bsBrowse);
    return true;
}

void TBillFrm::CancelAction1Execute()
{
    if (!Confirm(QStringLiteral("\n确定要取消所做的修改吗?\t\t")))
        return;
    // An edited saved bill, or a new one that already has a key, is read again and shown as
    // stored. A new bill with no key leaves an empty, closed window.
    if (m_state == bsModify || (m_state == bsNew && CurrentId() > 0))
        ShowCurrentBill();
    else
        ShowClosed();
}

void TBillFrm::DeleteAction1Execute()
{
    // Only the operator who made the bill may delete it, compared by login id.
    if (CurrentBillman() != TheOperator().LoginId) {
        ShowInfo(QStringLiteral("对不起, 您不是该单据的编制人,不允许删除."));
        return;
    }
    QString text;
    if (!CheckDeleteCurrent(text)) {
        ShowInfo(text);
        return;
    }
    if (!MessageLayer().Ask(TMessageLayer::Kind::ConfirmDelete,
                            QStringLiteral("\r\n您确定要删除该单据%1吗?\t\t").arg(CurrentCode())))
        return;
    // A refusal because the bill changed meanwhile offers to reload it. Other refusals show their
    // text, and one without text shows nothing.
    if (const TResult deleted = DeleteCurrent(); !deleted) {
        if (deleted.Outdated)
            OfferReload(deleted.Text);
        else if (!deleted.Text.isEmpty())
            ShowInfo(deleted.Text);
        return;
    }
    ShowClosed();
}

void TBillFrm::CheckAction1Execute()
{
    if (const TResult checked = CheckCurrent(); !checked) {
        if (checked.Outdated) {
            OfferReload(checked.Text);
            return;
        }
        // A failure without its own text falls back to the kind's audit failure message; when that
        // is empty too, nothing is shown.
        const QString error = checked.Text.isEmpty() ? m_decl.AuditFailure : checked.Text;
        if (!error.isEmpty())
            ShowInfo(error);
        return;
    }
    {
        TShowScope scope(*this);
        ShowCurrent();
    }
    // The same action audits and withdraws the audit, so the new state is read back from the bill.
    SetState(CurrentAudited() ? bsAudited : bsBrowse);
}

void TBillFrm::PrintAction1Execute()
{
    PrintCurrent();
}

void TBillFrm::FindAction1Execute()
{
    if (!RunFinder())
        return;
    TDataSet *list = FinderList();
    // The finder closes with the chosen row current, so that row's Id is the bill opened.
    if (list && list->Active() && !list->IsEmpty())
        OpenBill(list->FieldByName(QStringLiteral("Id"))->AsInteger());
}

int TBillFrm::NeighbourId(bool forward)
{
    // Through the rows of the last find while there are rows that way; else by key.
    TDataSet *list = FinderList();
    // With a find of 3 rows and row 3 current, forward goes by key through NextIdOfCurrent, while
    // backward steps to row 2 and opens that bill.
    if (list && list->Active() && !list->IsEmpty()
        && (forward ? list->RecNo() < list->RecordCount() : list->RecNo() > 1)) {
        forward ? list->Next() : list->Prior();
        return list->FieldByName(QStringLiteral("Id"))->AsInteger();
    }
    return forward ? NextIdOfCurrent() : PriorIdOfCurrent();
}

int TBillFrm::NeighbourInList(TDataSet *list, bool forward) const
{
    // Returns 0 without a list, without a saved bill, or when the current bill is not in the list.
    // At either end it returns the current bill's own Id, which OpenNeighbour then opens again.
    if (!list || !list->Active() || CurrentId() <= 0
        || !list->Locate(QStringLiteral("Id"), CurrentId()))
        return 0;
    if (forward ? list->RecNo() < list->RecordCount() : list->RecNo() > 1)
        forward ? list->Next() : list->Prior();
    return list->FieldByName(QStringLiteral("Id"))->AsInteger();
}

void TBillFrm::OpenNeighbour(bool forward)
{
    // A provider set on the window replaces the walk through the last find.
    const int id = NeighbourProvider ? NeighbourProvider(forward) : NeighbourId(forward);
    // An id of 0 or less means there is nowhere to go, and nothing opens.
    if (id > 0)
        OpenBill(id);
}

void TBillFrm::PriorAction1Execute()
{
    OpenNeighbour(false);
}

void TBillFrm::NextAction1Execute()
{
    OpenNeighbour(true);
}

void TBillFrm::AddLineAction1Execute()
{
    AddLines();
}

void TBillFrm::DeleteLineAction1Execute()
{
    if (!m_lines || !m_lines->Active() || m_lines->IsEmpty())
        return;
    QString text;
    // A kind's CheckLineDelete may refuse with a reason, which is shown instead of deleting.
    if (!CheckLineDelete(text)) {
        ShowInfo(text);
        return;
    }
    m_lines->Delete();
    MarkChanged();
}

// ---- window -------------------------------------------------------------------------------

void TBillFrm::PlaceBelow(QWidget *other)
{
    move(other->frameGeometry().topLeft() + QPoint(30, 30));
    // m_placed keeps the first show from moving the window back below the main window.
    m_placed = true;
}

void TBillFrm::PlaceBelowMainWindow()
{
    // The first visible main window among the top-level widgets sets the place; with none, the
    // window keeps its position.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(top) && top->isVisible()) {
            move(top->frameGeometry().topLeft() + QPoint(20, 50));
            return;
        }
}

void TBillFrm::showEvent(QShowEvent *event)
{
    TWinFrm::showEvent(event);
    // Placement happens on the first show only, so hiding and showing again keeps the window where
    // it was.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (!m_placed)
        PlaceBelowMainWindow();
    m_placed = true;
    // A second bill of the same kind does not open exactly over the first.
    StepClearOfOthers(this);
    FitIntoScreen(this);
}

void TBillFrm::closeEvent(QCloseEvent *event)
{
    // Save is enabled only while a bill is new or modified, so that is the test for unsaved work.
    if (SaveAction1->isEnabled()) {
        switch (ConfirmYesNoCancel(QStringLiteral("\n单据已修改,是否保存?\t\t"))) {
        case TAnswer::Yes: {
            // A save that fails, or raises, keeps the window open with the bill unsaved.
            bool saved = false;
            RunGuarded([this, &saved] { saved = SaveAction1Execute(); });
            if (!saved) {
                event->ignore();
                return;
            }
            break;
        }
        case TAnswer::No:
            break;
        case TAnswer::Cancel:
            event->ignore();
            return;
        }
    }
    // Not the dialog's closing, which would reject (and close) once more.
    event->accept();
}

void TBillFrm::reject()
{
    // Escape cancels a cell edit (the grid's own); it never closes a bill window, which
    // holds the operator's work. A bill window run modally still closes.
    if (isModal())
        close();
}

bool TBillFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The key press is swallowed here, so the grid itself never receives Insert.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Insert) {
        AddLineAction1->trigger();
        return true;
    }
    return TWinFrm::eventFilter(watched, event);
}
