/*
 * Binds a data set to a table view through a model whose columns are the data set's fields. It
 * keeps its own list of grid columns (field index, visibility, width, read-only, ellipsis,
 * footer), and the view's sections are made to follow that order. Layout text, header clicks, the
 * column picker and the sort dialog change that list or the data set's sort text, and SyncColumns
 * then moves, hides and sizes the sections. Current-row changes flow both ways between view and
 * data set, with m_syncing stopping each side from echoing the other. The popup menu's actions
 * sort, choose columns, save layouts and export the visible columns.
 */
#include "grids/ui/ksDBGrid.h"

#include "config/Operator.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Exceptions.h"
#include "data/Messages.h"
#include "data/Rights.h"
#include "grids/DataExport.h"
#include "grids/GridLayout.h"
#include "grids/ui/BatchUpdateFrm.h"
#include "grids/ui/DataExporterFrm.h"
#include "grids/ui/FltrDlgFrm.h"
#include "grids/ui/GridDelegate.h"
#include "grids/ui/GridFooter.h"
#include "grids/ui/GridHeader.h"
#include "grids/ui/SortFrm.h"
#include "grids/ui/ksPopupMenu.h"
#include "grids/ui/xVisibleFrm.h"
#include "shell/base/ProgramStyle.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Height in pixels reserved below the viewport for the sum footer while the footer is shown.
constexpr int FooterHeight = 20;

// Returns whether the path could be handed to a desktop program. A file or a folder is opened with
// its default handler.
bool OpenWithDesktop(const QString &path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The desktop opens any file with something; only a registered program counts here.
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"),
                 QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml."
                                "sheet")});
    // The query starts for every path, but it is only waited on when the path ends in .xlsx. A
    // three-second timeout or an empty answer counts as no program.
    if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
        && (!query.waitForFinished(3000) || query.readAllStandardOutput().trimmed().isEmpty()))
        return false;
#endif
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Runs a save dialog in the proposed path's folder, with the proposed file name preselected; the
// default suffix is appended when a typed name has none. Returns the first chosen path, or an
// empty string when the dialog is cancelled.
QString AskFileName(QWidget *parent, const QString &filter, const QString &suffix,
                    const QString &proposed)
{
    QFileDialog dialog(parent, QStringLiteral("保存"), QFileInfo(proposed).absolutePath(),
                       filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (!proposed.isEmpty())
        dialog.selectFile(QFileInfo(proposed).fileName());
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// The folder the operator last exported to, proposed for the next export.
QString &ExportFolder()
{
    // A function-local static shared by every grid in the process; it stays empty until the first
    // successful export sets it.
    static QString folder;
    return folder;
}
} // namespace

// Static hooks: assigning them changes how every grid opens exported files and how it asks for a
// save path.
std::function<bool(const QString &)> TksDBGrid::OpenDocument = OpenWithDesktop;
std::function<QString(QWidget *, const QString &, const QString &, const QString &)>
    TksDBGrid::AskSaveFileName = AskFileName;

// Example: a window titled "Stock - Edit" exporting xlsx gives "Stock_" followed by today's date
// as yyyyMMdd, then ".xlsx", inside the chosen folder.
QString TksDBGrid::ProposedExportPath(const QString &suffix) const
{
    // Falls back from the last export folder to the documents folder and then to the home folder,
    // skipping any that is empty or no longer a directory.
    QString folder = ExportFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    // The window's own name: a bill window's title without its state.
    QString name = window() ? window()->windowTitle().section(QStringLiteral(" - "), 0, 0)
                            : QString();
    // Strips characters that file systems refuse in names, so a slash in the title cannot turn
    // part of it into a subfolder.
    name.remove(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")));
    // A title that is blank after cleaning uses the default name instead.
    if (name.trimmed().isEmpty())
        name = QStringLiteral("导出");
    return QDir(folder).filePath(QStringLiteral("%1_%2.%3")
                                     .arg(name.trimmed(),
                                          QDate::currentDate().toString(QStringLiteral("yyyyMMdd")),
                                          suffix));
}

TksDBGrid::TksDBGrid(QWidget *parent) : QTableView(parent)
{
    // The model starts with no data set; SetDataSet supplies one later.
    m_model = new TDataSetModel(nullptr, this);
    m_header = new TGridHeader(this);
    setHorizontalHeader(m_header);
    m_delegate = new TGridDelegate(this);
    setItemDelegate(m_delegate);
    setModel(m_model);
    // The footer is a child of the grid and stays hidden until SetSumFooter shows it.
    // updateGeometries places it in the strip below the viewport.
    m_footer = new TGridFooter(this);
    m_footer->hide();
    m_popup = new TksPopupMenu(this);

    // Title clicks sort; they do not select the column.
    disconnect(m_header, &QHeaderView::sectionPressed, this, &QTableView::selectColumn);
    // The string form is needed because QTableView links sectionEntered to a private slot that
    // cannot be named as a member pointer; removing it stops drag-selection of columns over the
    // header.
    disconnect(m_header, SIGNAL(sectionEntered(int)), this, SLOT(_q_selectColumn(int)));
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int logical) {
        // Ctrl held during the press, as the header's LastModifiers reports it, adds the field to
        // the sort order instead of replacing that order.
        TitleClick(logical, m_header->LastModifiers().testFlag(Qt::ControlModifier));
    });
    connect(m_header, &QHeaderView::sectionMoved, this, &TksDBGrid::OnSectionMoved);
    connect(m_header, &QHeaderView::sectionResized, this, &TksDBGrid::OnSectionResized);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TksDBGrid::OnModelReset);
    connect(m_model, &TDataSetModel::CurrentRowChanged, this, &TksDBGrid::OnDataSetCurrent);
    // Row inserts, row removals and value changes all drop the cached footer sums; FooterSum
    // recomputes them on its next call.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, this, &TksDBGrid::InvalidateSums);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TksDBGrid::InvalidateSums);
    // The footer repaints on every horizontal scroll so that it stays aligned with the scrolled
    // columns.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer,
            qOverload<>(&QWidget::update));

    // Rows of one height: the view never measures the rows it does not show.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are at least 16 pixels high, even when the style's row height for the font is smaller.
    verticalHeader()->setDefaultSectionSize(std::max(16, TProgramStyle::RowHeight(font())));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Single cells are selected rather than rows; SelectedRows reduces a cell selection to
    // distinct row numbers.
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setAlternatingRowColors(false);
    setFrameShape(QFrame::StyledPanel);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click opens the same popup menu as PopupButtonClick, placed at the cursor.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        m_popup->popup(viewport()->mapToGlobal(pos));
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // The model column number is used directly as the field index, as it is elsewhere in this
        // class.
        if (DataSet() && index.isValid())
            emit CellClick(DataSet()->Field(index.column()));
    });
    CreateActions();
    BuildPopupMenu();
}

TksDBGrid::~TksDBGrid() = default;

// Creates a grid that fills the panel, first giving the panel a margin-free vertical layout if it
// has none. Then it binds the data set and loads the saved layout for layoutId. The first argument
// is not used.
TksDBGrid *TksDBGrid::CreateInPanel(QObject *, int layoutId, TDataSet *dataSet, QWidget *panel)
{
    auto *grid = new TksDBGrid(panel);
    QLayout *layout = panel->layout();
    if (!layout) {
        layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(grid);
    grid->SetDataSet(dataSet);
    // Tag keeps the id, so SaveLayoutClick can fall back to it when m_layoutId is not positive.
    grid->Tag = layoutId;
    // Runs after SetDataSet because applying a layout maps field names onto columns built from the
    // data set.
    grid->SetLayoutId(layoutId);
    return grid;
}

void TksDBGrid::CreateActions()
{
    // Each action is owned by the grid and calls one member slot when triggered.
    const auto make = [this](const QString &caption, void (TksDBGrid::*slot)()) {
        auto *action = new QAction(caption, this);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    ActionExport = make(QStringLiteral("导出"), &TksDBGrid::ExportClick);
    ActionExport2Excel = make(QStringLiteral("导出到Excel文档"), &TksDBGrid::SaveToExcelClick);
    ActionExport2Html = make(QStringLiteral("导出到Html网页文件"), &TksDBGrid::SaveToHtmlClick);
    ActionColVisible = make(QStringLiteral("列选择"), &TksDBGrid::PickColumnsClick);
    ActionTableStyleSave = make(QStringLiteral("保存表格样式"), &TksDBGrid::SaveLayoutClick);
    ActionSort = make(QStringLiteral("排序"), &TksDBGrid::SortClick);
}

void TksDBGrid::BuildPopupMenu()
{
    TksPopupMenu::AddActionItem(m_popup, ActionSort);
    TksPopupMenu::AddSeparator(m_popup);
    TksPopupMenu::AddActionItem(m_popup, ActionColVisible);
    TksPopupMenu::AddActionItem(m_popup, ActionTableStyleSave);
    TksPopupMenu::AddSeparator(m_popup);
    TksPopupMenu::AddActionItem(m_popup, ActionExport2Excel);
    TksPopupMenu::AddActionItem(m_popup, ActionExport2Html);
}

// ---- data set and columns ---------------------------------------------------------------

void TksDBGrid::SetDataSet(TDataSet *dataSet)
{
    m_model->SetDataSet(dataSet);
    // Columns are rebuilt first, because the sort marks and the replayed layout both look fields
    // up through the new data set.
    RebuildColumns();
    SetSortMarksFromText(dataSet ? dataSet->SortText() : QString());
    // A layout applied earlier is replayed onto the new data set's fields.
    if (!m_layoutText.isEmpty())
        ApplyLayout(m_layoutText);
    if (dataSet)
        connect(dataSet, &TDataSet::FlushEditsRequested, this, &TksDBGrid::FlushEditor,
                Qt::UniqueConnection);
    // RecNo counts from 1 while view rows count from 0. A missing or closed data set passes -1,
    // which OnDataSetCurrent ignores.
    OnDataSetCurrent(dataSet && dataSet->Active() ? dataSet->RecNo() - 1 : -1);
}

// Hands the open editor's text to the model without closing the editor. Returns false only when
// the delegate rejects the text, and true when nothing is being edited.
bool TksDBGrid::CommitEditor()
{
    if (state() != EditingState)
        return true;
    const QModelIndex index = currentIndex();
    QWidget *editor = indexWidget(index);
    QWidget *focused = QApplication::focusWidget();
    // When the view tracks no index widget for the current cell, the focused widget inside the
    // viewport is taken to be the editor.
    if (!editor && focused && viewport()->isAncestorOf(focused))
        editor = focused;
    if (!editor)
        return true;
    if (!m_delegate->Accepts(editor, index))
        return false;
    commitData(editor);
    return true;
}

// Same as CommitEditor, but also closes the editor after a successful commit. NoHint asks the view
// not to move to another cell.
bool TksDBGrid::FinishEditor()
{
    if (state() != EditingState)
        return true;
    if (!CommitEditor())
        return false;
    if (QWidget *editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

// Whoever posts or moves the data set asks for pending edits first: the open editor hands
// its text over, or the action stops after the refusal's message.
void TksDBGrid::FlushEditor()
{
    if (!CommitEditor())
        throw EAbort();
}

// Called when an editor's text changes. If the data set is browsing a non-empty set, it is put
// into edit state, and the grid records that it started that edit so closeEditor knows Escape may
// cancel it. Later keystrokes find the data set already editing and do nothing.
void TksDBGrid::EditorTextEdited()
{
    TDataSet *ds = DataSet();
    if (ds && ds->Active() && ds->State() == TDataSetState::Browse && !ds->IsEmpty()) {
        ds->Edit();
        m_editorEdits = true;
    }
}

void TksDBGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Escape takes back what the editor began: the row returns to its values.
    TDataSet *ds = DataSet();
    // Only an edit that this grid began is cancelled; an edit started elsewhere survives Escape.
    if (hint == QAbstractItemDelegate::RevertModelCache && m_editorEdits && ds
        && ds->State() == TDataSetState::Edit)
        ds->Cancel();
    // Cleared on every close, so the next editor starts with no edit on record.
    m_editorEdits = false;
    QTableView::closeEditor(editor, hint);
}

TDataSet *TksDBGrid::DataSet() const
{
    return m_model->DataSet();
}

QStringList TksDBGrid::FieldSignature() const
{
    QStringList names;
    if (TDataSet *ds = DataSet())
        for (const TField *f : ds->Fields())
            names << f->FieldName;
    return names;
}

// Width in pixels, from DisplayWidth characters or, when that is not positive, from a guess per
// field type. It is widened to fit the label and capped at 400. Example: a String of Size 50 gets
// 32 characters; with '0' 7 px wide that is 32*7+8 = 232 px, unless the label plus 12 is wider.
int TksDBGrid::DefaultWidth(const TField *field) const
{
    int chars = field->DisplayWidth;
    if (chars <= 0) {
        switch (field->DataType()) {
        case TFieldType::String:
        case TFieldType::WideString: chars = std::clamp(field->Size, 4, 32); break;
        case TFieldType::Memo: chars = 32; break;
        case TFieldType::DateTime: chars = 11; break;
        case TFieldType::Boolean: chars = 4; break;
        default: chars = 10; break;
        }
    }
    const QFontMetrics fm = fontMetrics();
    const int byValue = chars * fm.horizontalAdvance(QLatin1Char('0')) + 8;
    const int byTitle = fm.horizontalAdvance(field->Label()) + 12;
    return std::min(std::max(byValue, byTitle), 400);
}

void TksDBGrid::RebuildColumns()
{
    // What the window set on a column (read-only, ellipsis button, sum footer) outlives a
    // layout applied afterwards and a data set opened again with the same fields.
    QHash<QString, TColumn> settings;
    // Old settings are keyed by the lower-case field name from the previous signature, so a column
    // is matched by name even when field positions change.
    for (const TColumn &c : std::as_const(m_columns))
        if (c.Field < m_signature.size())
            settings.insert(m_signature[c.Field].toLower(), c);
    m_columns.clear();
    m_signature = FieldSignature();
    if (TDataSet *ds = DataSet())
        for (const TField *f : ds->Fields()) {
            // An invisible field gets no grid column at all; SyncColumns keeps its section hidden.
            if (!f->Visible)
                continue;
            // A new column starts visible at its default width. Only read-only, footer and
            // ellipsis carry over; visibility and width come from any layout applied afterwards.
            TColumn column{f->Index(), true, DefaultWidth(f)};
            if (const auto it = settings.constFind(f->FieldName.toLower()); it != settings.cend()) {
                column.ReadOnly = it->ReadOnly;
                column.Footer = it->Footer;
                column.Ellipsis = it->Ellipsis;
            }
            m_columns.append(column);
        }
    InvalidateSums();
    SyncColumns();
}

// Puts the view's sections in the grid's column order; fields without a column stay hidden.
void TksDBGrid::SyncColumns()
{
    // Saving and restoring the flag lets SyncColumns run inside another guarded section without
    // clearing that guard too early.
    const bool wasSyncing = m_syncing;
    // While the flag is set, OnSectionMoved and OnSectionResized ignore the header signals that
    // these moves and resizes emit.
    m_syncing = true;
    QHeaderView *h = m_header;
    const int count = m_model->columnCount();
    QList<bool> used(count, false);
    for (int i = 0; i < m_columns.size(); ++i) {
        const TColumn &c = m_columns[i];
        if (c.Field >= count)
            continue;
        used[c.Field] = true;
        // Columns are placed in list order, so each move leaves the earlier positions fixed.
        // Example: with columns over fields 3 and 0, field 3 moves from visual 3 to 0 (giving
        // 3,0,1,2), and field 0 is already at visual 1.
        const int from = h->visualIndex(c.Field);
        if (from != i)
            h->moveSection(from, i);
        h->setSectionHidden(c.Field, !c.Visible);
        if (c.Visible)
            h->resizeSection(c.Field, c.Width);
    }
    // Fields with no column stay hidden.
    for (int f = 0; f < count; ++f)
        if (!used[f])
            h->setSectionHidden(f, true);
    m_syncing = wasSyncing;
    m_header->UpdateLevels();
    if (m_footer)
        m_footer->update();
}

void TksDBGrid::OnModelReset()
{
    // Sorting and filtering reset the model; the view then forgets moved and hidden sections.
    if (FieldSignature() != m_signature) {
        RebuildColumns();
        if (!m_layoutText.isEmpty())
            ApplyLayout(m_layoutText);
    } else {
        SyncColumns();
    }
    InvalidateSums();
}

void TksDBGrid::OnSectionMoved()
{
    if (m_syncing)
        return;
    // A user drag reorders m_columns to match the header's visual order; stable_sort keeps columns
    // with equal visual index in their previous order.
    std::stable_sort(m_columns.begin(), m_columns.end(), [this](const TColumn &a,
                                                                const TColumn &b) {
        return m_header->visualIndex(a.Field) < m_header->visualIndex(b.Field);
    });
    m_footer->update();
}

void TksDBGrid::OnSectionResized(int logical, int, int newSize)
{
    // A zero width is not stored, so a column whose section is collapsed keeps its last real
    // width.
    if (!m_syncing && newSize > 0)
        if (const int c = ColumnOfLogical(logical); c >= 0)
            m_columns[c].Width = newSize;
    m_footer->update();
}

// Maps a field (model column) index to its position among the grid columns, or -1 when the field
// has no column, such as an invisible field.
int TksDBGrid::ColumnOfLogical(int fieldIndex) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].Field == fieldIndex)
            return i;
    return -1;
}

// The column must be in range; the result is null only when no data set is bound.
TField *TksDBGrid::ColumnField(int column) const
{
    return DataSet() ? DataSet()->Field(m_columns[column].Field) : nullptr;
}

bool TksDBGrid::ColumnVisible(int column) const
{
    return m_columns[column].Visible;
}

void TksDBGrid::SetColumnVisible(int column, bool visible)
{
    m_columns[column].Visible = visible;
    SyncColumns();
}

int TksDBGrid::ColumnWidth(int column) const
{
    return m_columns[column].Width;
}

QString TksDBGrid::ColumnCaption(int column) const
{
    const TField *f = ColumnField(column);
    return f ? f->Label() : QString();
}

int TksDBGrid::ColumnOfField(const TField *field) const
{
    return field ? ColumnOfField(field->FieldName) : -1;
}

int TksDBGrid::ColumnOfField(const QString &fieldName) const
{
    // The match ignores case, so "code" finds a field named "Code".
    for (int i = 0; i < m_columns.size(); ++i)
        if (ColumnField(i)->FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The order lists existing column positions in their new order. If any entry is out of range or
// the count differs, the whole order is ignored and nothing changes.
void TksDBGrid::ReorderColumns(const QList<int> &order)
{
    QList<TColumn> columns;
    for (int c : order)
        if (c >= 0 && c < m_columns.size())
            columns.append(m_columns[c]);
    if (columns.size() != m_columns.size())
        return;
    m_columns = columns;
    SyncColumns();
}

QList<int> TksDBGrid::VisibleColumns() const
{
    QList<int> list;
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].Visible)
            list.append(i);
    return list;
}

// ---- layouts ----------------------------------------------------------------------------

void TksDBGrid::SetLayoutId(int layoutId)
{
    m_layoutId = layoutId;
    LoadLayout(layoutId);
}

// Serialises every column, hidden ones included, as field name, visibility and width, in the
// current grid order.
QString TksDBGrid::LayoutText() const
{
    RLayoutColumns columns;
    for (int i = 0; i < m_columns.size(); ++i)
        columns.append({ColumnField(i)->FieldName, m_columns[i].Visible, m_columns[i].Width});
    return ::LayoutText(columns);
}

// Remembers the text so it can be replayed after data set or structure changes, and rebuilds the
// columns from the fields. ApplyLayoutText then reorders and resizes a name-keyed copy. The result
// is mapped back by name, so the read-only, ellipsis and footer settings survive.
void TksDBGrid::ApplyLayout(const QString &text)
{
    m_layoutText = text;
    RebuildColumns();
    RLayoutColumns layout;
    for (int i = 0; i < m_columns.size(); ++i)
        layout.append({ColumnField(i)->FieldName, m_columns[i].Visible, m_columns[i].Width});
    ApplyLayoutText(layout, text);
    QList<TColumn> columns;
    for (const RLayoutColumn &l : layout) {
        TColumn c = m_columns[ColumnOfField(l.FieldName)];
        c.Visible = l.Visible;
        c.Width = l.Width;
        columns.append(c);
    }
    m_columns = columns;
    SyncColumns();
}

void TksDBGrid::LoadLayout(int layoutId)
{
    // A non-positive id loads nothing and applies empty text, which also clears the remembered
    // layout.
    ApplyLayout(layoutId > 0 ? LoadLayoutText(layoutId) : QString());
}

bool TksDBGrid::SaveLayout(int layoutId)
{
    const QString text = LayoutText();
    const bool saved = SaveLayoutText(layoutId, text);
    // The remembered text changes only when the save succeeds, so a failed save keeps the old
    // layout for replay.
    if (saved)
        m_layoutText = text;
    return saved;
}

void TksDBGrid::SaveLayoutClick()
{
    CheckRight(Rights::LayoutSave);
    // Falls back to Tag when no positive layout id was set.
    if (SaveLayout(m_layoutId > 0 ? m_layoutId : Tag))
        ShowInfo(QStringLiteral("列样式保存成功."));
}

// ---- sorting and filtering --------------------------------------------------------------

bool TksDBGrid::CheckDataReady()
{
    if (!m_model) {
        ShowInfo(QStringLiteral("系统错误: 没有为DBGrid指定DataSource对象,请与作者联系!"));
        return false;
    }
    if (!DataSet()) {
        ShowInfo(QStringLiteral("系统错误: 没有为DBGrid.DataSource指定DataSet对象,请与作者联系!"));
        return false;
    }
    if (!DataSet()->Active()) {
        ShowInfo(QStringLiteral("系统提示: 请先打开数据再操作!"));
        return false;
    }
    return true;
}

// Position of the field in the multi-column sort order (0 for the primary field), or -1 when the
// field is not sorted.
int TksDBGrid::SortRank(int fieldIndex) const
{
    for (int i = 0; i < m_sortMarks.size(); ++i)
        if (m_sortMarks[i].Field == fieldIndex)
            return i;
    return -1;
}

bool TksDBGrid::SortDescending(int fieldIndex) const
{
    const int rank = SortRank(fieldIndex);
    return rank >= 0 && m_sortMarks[rank].Desc;
}

void TksDBGrid::TitleClick(int fieldIndex, bool addToSort)
{
    TDataSet *ds = DataSet();
    if (!ds || !ds->Active() || fieldIndex < 0 || fieldIndex >= ds->FieldCount())
        return;
    const int rank = SortRank(fieldIndex);
    // none → ascending → descending → none
    if (rank < 0)
        m_sortMarks.append({fieldIndex, false});
    else if (!m_sortMarks[rank].Desc)
        m_sortMarks[rank].Desc = true;
    else
        m_sortMarks.removeAt(rank);
    // Without Ctrl, every other field is dropped. Example: with marks Code asc and Name asc, a
    // plain click on Name leaves Name desc alone; a third plain click leaves no sort at all.
    if (!addToSort)
        m_sortMarks.removeIf([fieldIndex](const TSortMark &m) { return m.Field != fieldIndex; });
    ApplySortMarks();
}

// Every entry ends with ", " or " DESC , ", then the last two characters are chopped and spaces
// trimmed. Example: Code desc then Name asc gives "Code DESC , Name". No marks give empty text.
void TksDBGrid::ApplySortMarks()
{
    QString text;
    for (const TSortMark &m : m_sortMarks)
        text += DataSet()->Field(m.Field)->FieldName
              + (m.Desc ? QStringLiteral(" DESC , ") : QStringLiteral(", "));
    text.chop(2);
    DataSet()->SetSortText(text.trimmed());
    // Only the header repaints here, to redraw its marks; the sort itself is done by the data set.
    m_header->viewport()->update();
}

// Parses comma-separated "field [DESC]" parts. Unknown field names are skipped, and anything other
// than DESC counts as ascending. simplified() collapses spaces, so " Code  DESC " splits into Code
// and DESC.
void TksDBGrid::SetSortMarksFromText(const QString &text)
{
    m_sortMarks.clear();
    if (!DataSet())
        return;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(u' ');
        const TField *f = DataSet()->FindField(words.value(0));
        if (f)
            m_sortMarks.append({f->Index(), words.value(1).compare(QLatin1String("DESC"),
                                                                   Qt::CaseInsensitive) == 0});
    }
    m_header->viewport()->update();
}

void TksDBGrid::SortClick()
{
    if (!CheckDataReady())
        return;
    TSortFrm dialog(this);
    // The dialog lists all sortable fields, not just the visible ones, and shows the data set's
    // current order.
    dialog.Fill(DataSet(), true);
    dialog.SetSortString(DataSet()->SortText());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString text = dialog.SortString();
    SetSortMarksFromText(text);
    DataSet()->SetSortText(text);
}

void TksDBGrid::FilterClick()
{
    if (!CheckDataReady())
        return;
    TFltrDlgFrm dialog(DataSet(), this);
    dialog.exec();
}

// Empty text clears the filter. Otherwise a row passes when any String or WideString field
// contains the text, ignoring case. The buffer is a scratch string handed to StoredText, kept
// mutable so the same one is reused for every row.
void TksDBGrid::QuickFilter(const QString &text)
{
    TDataSet *ds = DataSet();
    if (!ds || !ds->Active())
        return;
    if (text.isEmpty()) {
        ds->ClearFilter();
        return;
    }
    QList<int> columns;
    for (const TField *f : ds->Fields())
        if (f->DataType() == TFieldType::String || f->DataType() == TFieldType::WideString)
            columns.append(f->Index());
    ds->SetFilter([columns, text, buffer = QString()](const TDataSet &data,
                                                       int rowId) mutable {
        for (int c : columns)
            if (data.StoredText(rowId, c, buffer).contains(text, Qt::CaseInsensitive))
                return true;
        return false;
    });
}

// Typing restarts a 250 ms single-shot timer, so the filter runs once typing pauses, while Enter
// stops the timer and filters at once. The timer is a child of the edit and is destroyed with it.
QLineEdit *TksDBGrid::CreateQuickFilterEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setPlaceholderText(QStringLiteral("快速过滤"));
    edit->setClearButtonEnabled(true);
    auto *timer = new QTimer(edit);
    timer->setSingleShot(true);
    timer->setInterval(250);
    connect(edit, &QLineEdit::textChanged, timer, qOverload<>(&QTimer::start));
    connect(timer, &QTimer::timeout, this, [this, edit] { QuickFilter(edit->text()); });
    connect(edit, &QLineEdit::returnPressed, this, [this, edit, timer] {
        timer->stop();
        QuickFilter(edit->text());
    });
    return edit;
}

// ---- column settings and footers --------------------------------------------------------

void TksDBGrid::SetColumnReadOnly(const TField *field, bool readOnly)
{
    // A field without a column is ignored. The repaint lets cell styling that depends on read-only
    // state show the change.
    if (const int c = ColumnOfField(field); c >= 0)
        m_columns[c].ReadOnly = readOnly;
    viewport()->update();
}

bool TksDBGrid::ColumnReadOnly(int column) const
{
    // A column counts as read-only when the window marked it so or when its field is read-only.
    return m_columns[column].ReadOnly || ColumnField(column)->ReadOnly;
}

void TksDBGrid::SetEllipsisButton(const TField *field)
{
    if (const int c = ColumnOfField(field); c >= 0)
        m_columns[c].Ellipsis = true;
}

bool TksDBGrid::HasEllipsisButton(const TField *field) const
{
    const int c = ColumnOfField(field);
    return c >= 0 && m_columns[c].Ellipsis;
}

// Showing the footer changes the viewport's bottom margin, so updateGeometries runs at once to
// make room for it.
void TksDBGrid::SetSumFooter(const TField *field)
{
    if (const int c = ColumnOfField(field); c >= 0)
        m_columns[c].Footer = true;
    m_footer->show();
    InvalidateSums();
    updateGeometries();
}

void TksDBGrid::InvalidateSums()
{
    m_sums.clear();
    if (m_footer)
        m_footer->update();
}

// m_sums is a lazy cache that InvalidateSums clears, so its size no longer matches FieldCount. The
// next call then sums every footer column over all RecordCount rows and leaves 0 for other fields.
double TksDBGrid::FooterSum(const TField *field) const
{
    TDataSet *ds = DataSet();
    if (!ds || !ds->Active() || !field)
        return 0.0;
    if (m_sums.size() != ds->FieldCount()) {
        m_sums = QList<double>(ds->FieldCount(), 0.0);
        for (const TColumn &c : m_columns) {
            if (!c.Footer)
                continue;
            double sum = 0.0;
            for (int pos = 0; pos < ds->RecordCount(); ++pos)
                sum += ds->StoredValue(ds->RowIdAt(pos), c.Field).toDouble();
            m_sums[c.Field] = sum;
        }
    }
    return m_sums[field->Index()];
}

QString TksDBGrid::FooterText(int fieldIndex) const
{
    const int c = ColumnOfLogical(fieldIndex);
    if (c < 0 || !m_columns[c].Footer || !DataSet() || !DataSet()->Active())
        return QString();
    const TField *field = DataSet()->Field(fieldIndex);
    const double sum = FooterSum(field);
    // Integer fields show the rounded sum, so a floating total of 2.9999999 displays as 3.
    return field->DataType() == TFieldType::Integer || field->DataType() == TFieldType::LargeInt
        ? field->DisplayText(qint64(std::llround(sum)))
        : field->DisplayText(sum);
}

// While the footer is shown, FooterHeight is reserved under the viewport as a bottom margin and
// the footer is placed in that strip at the viewport's width. The margins are set only when they
// differ, not on every geometry pass.
void TksDBGrid::updateGeometries()
{
    QTableView::updateGeometries();
    if (!m_footer)
        return;
    const int fh = m_footer->isHidden() ? 0 : FooterHeight;
    const QMargins m = viewportMargins();
    if (m.bottom() != fh)
        setViewportMargins(m.left(), m.top(), m.right(), fh);
    if (fh > 0) {
        const QRect vp = viewport()->geometry();
        // vp.bottom() is the last pixel row inside the viewport, so bottom()+1 is the first row of
        // the margin strip.
        m_footer->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), fh);
        m_footer->update();
    }
}

// ---- cells ------------------------------------------------------------------------------

void TksDBGrid::CellStyle(const QModelIndex &index, QStyleOptionViewItem *option)
{
    // Lets the window restyle the cell through DrawColumnCell, with the model column used as the
    // field index.
    if (DataSet())
        emit DrawColumnCell(index, DataSet()->Field(index.column()), option);
}

// Translates a grid column position into a model index through that column's field.
QModelIndex TksDBGrid::CellIndex(int row, int column) const
{
    return m_model->index(row, m_columns[column].Field);
}

int TksDBGrid::CurrentColumn() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? ColumnOfLogical(current.column()) : -1;
}

// Keeps the current row (or row 0 when there is none) and moves to the given column; an empty
// model leaves the view unchanged.
void TksDBGrid::SelectColumn(int column)
{
    const int row = std::max(currentIndex().row(), 0);
    if (row < m_model->rowCount())
        setCurrentIndex(CellIndex(row, column));
}

bool TksDBGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const int c = index.isValid() ? ColumnOfLogical(index.column()) : -1;
    // A read-only cell opens no editor; its ellipsis button still takes the click.
    if (c >= 0 && trigger != NoEditTriggers && ColumnReadOnly(c))
        return QTableView::edit(index, NoEditTriggers, event);
    return QTableView::edit(index, trigger, event);
}

// Follows the data set's current record: it keeps the current grid column, or falls back to the
// first visible one, and makes that cell current on the new row.
void TksDBGrid::OnDataSetCurrent(int pos)
{
    // Ignored while the grid itself is moving the data set, and for positions outside the model.
    if (m_syncing || pos < 0 || pos >= m_model->rowCount())
        return;
    if (currentIndex().row() == pos)
        return;
    int column = CurrentColumn();
    if (column < 0) {
        const QList<int> visible = VisibleColumns();
        column = visible.isEmpty() ? -1 : visible.first();
    }
    if (column < 0)
        return;
    // The data set moved on its own: what the editor held was handed over when it asked
    // for pending edits; committing again now would write into the row it left.
    if (QWidget *editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    // The guard stops currentChanged from setting the data set's record straight back.
    m_syncing = true;
    // Under row selection the whole row is selected; otherwise only the cell is.
    const QItemSelectionModel::SelectionFlags flags = selectionBehavior() == SelectRows
        ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
        : QItemSelectionModel::ClearAndSelect;
    selectionModel()->setCurrentIndex(CellIndex(pos, column), flags);
    scrollTo(currentIndex());
    m_syncing = false;
}

void TksDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_footer)
        m_footer->update();
    TDataSet *ds = DataSet();
    if (m_syncing || !ds || !ds->Active() || !current.isValid())
        return;
    // A user move in the view sets the data set's record to row + 1. The TReset guard clears
    // m_syncing even if SetRecNo throws, for example EAbort from FlushEditor.
    if (current.row() != ds->RecNo() - 1) {
        m_syncing = true;
        struct TReset { bool &flag; ~TReset() { flag = false; } } reset{m_syncing};
        ds->SetRecNo(current.row() + 1);
    }
}

// Returns distinct, sorted row numbers from the cell selection. With nothing selected it returns
// the current row alone, and it returns an empty list when there is no current row either.
QList<int> TksDBGrid::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty() && currentIndex().isValid())
        rows.append(currentIndex().row());
    return rows;
}

void TksDBGrid::keyPressEvent(QKeyEvent *event)
{
    TDataSet *ds = DataSet();
    const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    const int column = CurrentColumn();
    // Only plain keys are handled here; with Shift or Ctrl the key maps to 0 and falls through to
    // the view, which can then extend the selection.
    switch (plain ? event->key() : 0) {
    case Qt::Key_Left:
        // Never onto the first column: it usually holds the line's key or number.
        for (int c = column - 1; c >= 1; --c)
            if (m_columns[c].Visible) {
                SelectColumn(c);
                break;
            }
        return;
    case Qt::Key_Right:
        // Right skips hidden columns and stays put at the last one.
        for (int c = column + 1; c < m_columns.size(); ++c)
            if (m_columns[c].Visible) {
                SelectColumn(c);
                break;
            }
        return;
    case Qt::Key_Up:
        // Up and Down move the data set rather than the view, and OnDataSetCurrent then moves the
        // cell. If the editor's text is refused, the row stays.
        if (ds && ds->Active() && FinishEditor())
            ds->Prior();
        return;
    case Qt::Key_Down:
        if (ds && ds->Active() && FinishEditor())
            ds->Next();
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

// ---- commands ---------------------------------------------------------------------------

void TksDBGrid::PickColumnsClick()
{
    CheckRight(Rights::ColumnChoice);
    // Each item carries its column position, caption and visibility; the dialog returns the items
    // in the order the operator chose.
    RColItems items;
    for (int i = 0; i < m_columns.size(); ++i)
        items.append({i, ColumnCaption(i), m_columns[i].Visible});
    TxVisibleFrm dialog(this);
    dialog.SetItems(items);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog's order is the columns' new order.
    QList<int> order;
    for (const RColItem &item : dialog.Items()) {
        // Visibility is set at the old positions before ReorderColumns copies the columns into
        // their new order.
        m_columns[item.Index].Visible = item.Visible;
        order.append(item.Index);
    }
    ReorderColumns(order);
}

void TksDBGrid::ExportClick()
{
    CheckRight(Rights::DataExport);
    if (!DataSet() || !DataSet()->Active())
        return;
    TDataExporterFrm dialog(DataSet(), this);
    dialog.exec();
}

namespace {
// Field index and caption of each visible column, in grid order, so that exports follow what the
// grid shows.
RExportColumns VisibleExportColumns(const TksDBGrid &grid)
{
    RExportColumns columns;
    for (int i = 0; i < grid.ColumnCount(); ++i)
        if (grid.ColumnVisible(i))
            columns.append({grid.ColumnField(i)->Index(), grid.ColumnCaption(i)});
    return columns;
}

} // namespace

void TksDBGrid::SaveToExcelClick()
{
    CheckRight(Rights::DataExport);
    if (!CheckDataReady())
        return;
    const QString path = AskSaveFileName(this, QStringLiteral("Excel 工作簿 (*.xlsx)"),
                                         QStringLiteral("xlsx"),
                                         ProposedExportPath(QStringLiteral("xlsx")));
    if (path.isEmpty())
        return;
    // The try block restores the cursor before a write failure is rethrown, so the wait cursor
    // does not stay on screen.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        WriteXlsxFile(*DataSet(), VisibleExportColumns(*this), path);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // The folder is remembered only after a successful write.
    ExportFolder() = QFileInfo(path).absolutePath();
    const QString shown = QDir::toNativeSeparators(path);
    // Choose returns the index of the pressed button: 0 opens the file, 1 opens its folder, and
    // anything else just closes.
    switch (MessageLayer().Choose(QStringLiteral("导出成功, 文件已保存到:\r\n%1").arg(shown),
                                  {QStringLiteral("打开文件"), QStringLiteral("打开所在文件夹"),
                                   QStringLiteral("关闭")})) {
    case 0:
        if (!OpenDocument(path))
            ShowInfo(QStringLiteral("没有找到可以打开Excel文档的程序, 文件已保存到:\r\n%1")
                         .arg(shown));
        break;
    case 1:
        if (!OpenDocument(QFileInfo(path).absolutePath()))
            ShowInfo(QStringLiteral("无法打开文件夹:\r\n%1")
                         .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
        break;
    default:
        break;
    }
}

void TksDBGrid::SaveToHtmlClick()
{
    CheckRight(Rights::DataExport);
    if (!DataSet() || !DataSet()->Active())
        return;
    const QString path = AskSaveFileName(this, QStringLiteral("网页文件(*.htm *.html)"),
                                         QStringLiteral("html"),
                                         ProposedExportPath(QStringLiteral("html")));
    if (path.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        WriteHtmlFile(*DataSet(), VisibleExportColumns(*this), path, TExportEncoding::Gb18030);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    ExportFolder() = QFileInfo(path).absolutePath();
    if (MessageLayer().Ask(TMessageLayer::Kind::Confirm,
                           QStringLiteral("导出成功,是否现在就打开?")))
        OpenDocument(path);
}

// Offers the visible, writable fields of the grid's columns. After the dialog is accepted, it
// writes the same text into the chosen field of every selected row, posting each row and calling
// BatchProc after each post.
void TksDBGrid::BatchUpdateClick()
{
    TDataSet *ds = DataSet();
    if (!ds) {
        ShowInfo(QStringLiteral("没有指定数据集DataSet, 操作被取消."));
        return;
    }
    if (!BatchProc) {
        ShowInfo(QStringLiteral("没有指定更新过程BatchProc, 操作被取消."));
        return;
    }
    if (!CheckDataReady())
        return;
    TBatchUpdateFrm dialog(this);
    for (int i = 0; i < m_columns.size(); ++i) {
        const TField *f = ColumnField(i);
        if (f->Visible && !f->ReadOnly)
            dialog.AddItem(f->Label(), f->FieldName);
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    TField *field = ds->FieldByName(dialog.FieldName());
    const QString value = dialog.Value();
    const QList<int> rows = SelectedRows();
    // Controls stay disabled during the loop. The TRestore guard then returns to the bookmarked
    // record if it is still valid and re-enables the controls on exit, even when an edit or
    // BatchProc throws.
    const TBookmark bookmark = ds->GetBookmark();
    ds->DisableControls();
    struct TRestore
    {
        TDataSet *ds;
        TBookmark bookmark;
        ~TRestore()
        {
            if (ds->BookmarkValid(bookmark))
                ds->GotoBookmark(bookmark);
            ds->EnableControls();
        }
    } restore{ds, bookmark};
    for (int pos : rows) {
        // Rows are view positions counted from 0, so SetRecNo gets each one plus one.
        ds->SetRecNo(pos + 1);
        ds->Edit();
        field->SetAsString(value);
        ds->Post();
        BatchProc(*ds);
    }
}

// Opens the popup menu with its top-left corner at the control's bottom-left; a null control does
// nothing.
void TksDBGrid::PopupButtonClick(QWidget *control)
{
    if (control)
        m_popup->popup(control->mapToGlobal(QPoint(0, control->height())));
}
