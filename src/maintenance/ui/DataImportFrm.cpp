/*
 * Runs a four-page import wizard over one TImporter: pick a source workbook, preview a sheet, map
 * sheet columns to target fields, then review and save the prepared rows. NextClick and BackClick
 * move between the pages, and each forward step does its work first and stays put when that work
 * fails. Long steps run in the window's own thread inside a TWork scope. The workbook and importer
 * report through Progress, which moves the bar, lets pending events through and returns false once
 * 取消 has been pressed. The importer holds the rows shown in the confirmation grid and must outlive
 * the dialog, as RunImportWizard arranges.
 */
#include "maintenance/ui/DataImportFrm.h"

#include "config/Configer.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Messages.h"
#include "grids/ui/ksDBGrid.h"
#include "grids/ui/ksPopupMenu.h"
#include "maintenance/Importer.h"
#include "maintenance/ui/MaintenanceHooks.h"
#include "shell/base/ActionGuard.h"
#include "shell/base/ProgramStyle.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

// The rows of a sheet for the read-only preview, without copying them.
class TSheetModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Resets the model around the pointer change so views drop anything cached from the old sheet;
    // the sheet is not owned and must outlive its use here, or be replaced by null first.
    void SetSheet(const TSheet *sheet)
    {
        beginResetModel();
        m_sheet = sheet;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat table: child indexes have no rows, and with no sheet the view is empty.
        return parent.isValid() || !m_sheet ? 0 : int(m_sheet->Rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() || !m_sheet ? 0 : int(m_sheet->Titles.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!m_sheet || role != Qt::DisplayRole || !index.isValid())
            return {};
        // A row shorter than the titles gives an empty cell, since QList::value returns an invalid
        // QVariant past its end.
        const QVariant v = m_sheet->Rows[index.row()].value(index.column());
        if (v.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            // A time of exactly midnight is taken as a plain date and shown without hh:mm:ss.
            return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                            : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        }
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        return v;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || !m_sheet)
            return {};
        if (orientation == Qt::Horizontal)
            return m_sheet->Titles.value(section);
        // Vertical headers show the sheet's own row numbers, not the model's row index.
        return m_sheet->RowNumbers.value(section);
    }

private:
    const TSheet *m_sheet = nullptr;
};

// Reading, preparing or saving in the window's thread, for as long as the scope lasts.
class TDataImportFrm::TWork
{
public:
    // Switches the window into its busy state on entry and back out on exit, even when the work
    // throws.
    TWork(TDataImportFrm &frm, const QString &what) : m_frm(frm) { frm.SetWorking(true, what); }
    ~TWork() { m_frm.SetWorking(false, QString()); }
    // Copies are barred because each copy would switch the busy state off again when destroyed.
    TWork(const TWork &) = delete;
    TWork &operator=(const TWork &) = delete;

private:
    TDataImportFrm &m_frm;
};

namespace {
// Pending events (a click on 取消, a repaint) run this often while work runs.
constexpr qint64 EventsEveryMs = 50;

QWidget *Page(QStackedWidget *pages)
{
    auto *page = new QWidget(pages);
    pages->addWidget(page);
    return page;
}

QPushButton *Button(const QString &caption, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}
} // namespace

// Where the template is written: the program's folder, under the importer's template name.
QString TemplatePath(const TImporter &importer)
{
    return QDir(TConfiger::ProgramDir()).filePath(importer.TemplateName());
}

TDataImportFrm::TDataImportFrm(QWidget *parent, TImporter &importer)
    : TaFrm(parent, QStringLiteral("DataImportFrm"), Qt::Dialog), m_importer(importer)
{
    setWindowTitle(QStringLiteral("导入") + importer.Title());
    // Pages are added in the order file, sheet, mapping, confirmation, and their stack index is
    // used as a TPage by ShowPage and CurrentPage, so the two orders must match.
    m_pages = new QStackedWidget(this);

    // File page.
    QWidget *file = Page(m_pages);
    edtTemplate = new QLineEdit(TemplatePath(importer), file);
    edtTemplate->setObjectName(QStringLiteral("edtTemplate"));
    edtTemplate->setReadOnly(true);
    btnOpenTemplate = Button(QStringLiteral("打开"), QStringLiteral("btnOpenTemplate"), file);
    edtSource = new QLineEdit(file);
    edtSource->setObjectName(QStringLiteral("edtSource"));
    btnBrowse = Button(QStringLiteral("..."), QStringLiteral("btnBrowse"), file);
    btnBrowse->setFixedWidth(30);
    auto *welcome = new QLabel(QStringLiteral("欢迎使用数据导入向导。"), file);
    QFont big = welcome->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    welcome->setFont(big);
    auto *fileLayout = new QGridLayout(file);
    fileLayout->addWidget(welcome, 0, 0, 1, 2);
    fileLayout->setRowMinimumHeight(1, 24);
    fileLayout->addWidget(new QLabel(QStringLiteral("您可以参照此 Excel 模版来制作源文件"), file),
                          2, 0, 1, 2);
    fileLayout->addWidget(edtTemplate, 3, 0);
    fileLayout->addWidget(btnOpenTemplate, 3, 1);
    fileLayout->setRowMinimumHeight(4, 16);
    fileLayout->addWidget(new QLabel(QStringLiteral("请选择将要导入的 Excel 文件"), file), 5, 0,
                          1, 2);
    fileLayout->addWidget(edtSource, 6, 0);
    fileLayout->addWidget(btnBrowse, 6, 1);
    fileLayout->addWidget(new QLabel(QStringLiteral("(.xls, .xlsx 或逗号分隔的 .csv 文件, 第一行为"
                                                    "各列的标题)"),
                                     file),
                          7, 0, 1, 2);
    fileLayout->setRowStretch(8, 1);

    // Sheet page.
    QWidget *sheet = Page(m_pages);
    cbSheet = new QComboBox(sheet);
    cbSheet->setObjectName(QStringLiteral("cbSheet"));
    cbSheet->setMinimumWidth(200);
    m_sheetModel = new TSheetModel(this);
    grdSheet = new QTableView(sheet);
    grdSheet->setObjectName(QStringLiteral("grdSheet"));
    grdSheet->setModel(m_sheetModel);
    grdSheet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSheet->horizontalHeader()->setDefaultSectionSize(80);
    // Rows as high as the program's other grids, not the platform's roomy default.
    grdSheet->verticalHeader()->setDefaultSectionSize(
        std::max(16, TProgramStyle::RowHeight(grdSheet->font())));
    auto *sheetRow = new QHBoxLayout;
    sheetRow->addWidget(new QLabel(QStringLiteral("请选择一个表名："), sheet));
    sheetRow->addWidget(cbSheet);
    sheetRow->addStretch();
    auto *sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->addLayout(sheetRow);
    sheetLayout->addWidget(grdSheet, 1);
    sheetLayout->addWidget(new QLabel(QStringLiteral("提示：以上是将要导入的数据，请检查是否有误。"),
                                      sheet));

    // Mapping page.
    QWidget *mapping = Page(m_pages);
    lstMapping = new QTableWidget(mapping);
    lstMapping->setObjectName(QStringLiteral("lstMapping"));
    lstMapping->setColumnCount(2);
    lstMapping->setHorizontalHeaderLabels({QStringLiteral("目标字段"), QStringLiteral("源字段")});
    lstMapping->setColumnWidth(0, 150);
    lstMapping->horizontalHeader()->setStretchLastSection(true);
    lstMapping->verticalHeader()->hide();
    // A row holds a drop-down list: its height and a little more.
    lstMapping->verticalHeader()->setDefaultSectionSize(
        std::max(22, TProgramStyle::RowHeight(lstMapping->font()) + 6));
    lstMapping->setMinimumWidth(340);
    auto *notes = new QLabel(QStringLiteral("<b>目标字段</b><br>是指本系统中该资料的项目名称(中文)"
                                            "<br><br><b>源字段</b><br>是指源文件中各列的标题名称"
                                            "<br><br>请从源字段列表中选择相应的项目来匹配目标字段"
                                            "<br><br>若没有对应的源字段,则将该源字段设为空白即可"
                                            "<br><br>但是有些目标字段是必须的"
                                            "(以粗体显示)"),
                              mapping);
    notes->setWordWrap(true);
    notes->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto *mappingRow = new QHBoxLayout;
    mappingRow->addWidget(lstMapping, 1);
    mappingRow->addWidget(notes);
    auto *mappingLayout = new QVBoxLayout(mapping);
    mappingLayout->addWidget(new QLabel(QStringLiteral("指定对应关系"), mapping));
    mappingLayout->addLayout(mappingRow, 1);

    // Confirmation page.
    QWidget *confirm = Page(m_pages);
    grdRows = new TksDBGrid(confirm);
    grdRows->setObjectName(QStringLiteral("grdRows"));
    // The grid shows the importer's row set itself, so deletions and batch edits there change the
    // rows the importer holds.
    grdRows->SetDataSet(importer.Rows());
    grdRows->Tag = importer.LayoutId();
    grdRows->SetLayoutId(importer.LayoutId());
    grdRows->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The prepared rows live in memory only: a batch update has nothing more to write.
    grdRows->BatchProc = [](TDataSet &) {};
    auto *rowMenu = new QMenu(grdRows);
    QAction *batch = rowMenu->addAction(QStringLiteral("批量修改选中行的该栏值"));
    QAction *remove = rowMenu->addAction(QStringLiteral("删除"));
    remove->setObjectName(QStringLiteral("actDeleteRows"));
    grdRows->setContextMenuPolicy(Qt::CustomContextMenu);
    // Right-click opens the menu at the clicked point, mapped from grid to screen coordinates.
    connect(grdRows, &QWidget::customContextMenuRequested, this,
            [this, rowMenu](const QPoint &at) { rowMenu->popup(grdRows->mapToGlobal(at)); });
    connect(batch, &QAction::triggered, this, Guarded([this] { grdRows->BatchUpdateClick(); }));
    connect(remove, &QAction::triggered, this, Guarded([this] { DeleteRowsClick(); }));
    auto *confirmLayout = new QVBoxLayout(confirm);
    confirmLayout->addWidget(new QLabel(QStringLiteral("确认导入以下数据:"), confirm));
    confirmLayout->addWidget(grdRows, 1);

    btnBack = Button(QStringLiteral("上一步(&P)"), QStringLiteral("btnBack"), this);
    btnNext = Button(QStringLiteral("下一步(&N)"), QStringLiteral("btnNext"), this);
    btnCancel = Button(QStringLiteral("取消"), QStringLiteral("btnCancel"), this);
    // The window shows it is busy; 取消 stays a plain button to press.
    btnCancel->setCursor(Qt::ArrowCursor);
    lblWork = new QLabel(this);
    lblWork->setObjectName(QStringLiteral("lblWork"));
    pbWork = new QProgressBar(this);
    pbWork->setObjectName(QStringLiteral("pbWork"));
    // A range of 0 to 1000 gives progress in tenths of a percent, and Progress scales to it.
    pbWork->setRange(0, 1000);
    pbWork->setMaximumWidth(220);
    lblWork->hide();
    pbWork->hide();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblWork);
    buttons->addWidget(pbWork);
    buttons->addStretch();
    buttons->addWidget(btnBack);
    buttons->addWidget(btnNext);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    // Room for the goods' columns, within a 1024 × 768 screen.
    resize(860, 560);

    connect(btnOpenTemplate, &QPushButton::clicked, this,
            Guarded([this] { OpenTemplateClick(); }));
    connect(btnBrowse, &QPushButton::clicked, this, Guarded([this] {
        const QString path = TMaintenanceHooks::AskOpenFile(
            this, QStringLiteral("打开"), QFileInfo(edtSource->text()).path(),
            TWorkbook::FileFilter());
        if (!path.isEmpty())
            edtSource->setText(QDir::toNativeSeparators(path));
    }));
    connect(cbSheet, &QComboBox::activated, this,
            [this](int index) { RunGuarded([this, index] { LoadSheet(index); }); });
    connect(btnNext, &QPushButton::clicked, this, Guarded([this] { NextClick(); }));
    connect(btnBack, &QPushButton::clicked, this, Guarded([this] { BackClick(); }));
    // Goes through the overridden reject, so 取消 stops running work instead of closing the window.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Every report from the importer reaches Progress, whose result tells the importer whether to
    // go on.
    m_importer.OnProgress = [this](int done, int total) { return Progress(done, total); };
    // Sets the button captions and hides 上一步 for the first page.
    ShowPage(FilePage);
}

void TDataImportFrm::SetWorking(bool on, const QString &what)
{
    m_working = on;
    // Each piece of work starts with no stop pending and the event clock at zero, so its first
    // progress report runs pending events at once.
    m_stopRequested = false;
    m_lastEvents = 0;
    // While pending events run, the window takes nothing but 取消.
    m_pages->setEnabled(!on);
    btnBack->setEnabled(!on);
    btnNext->setEnabled(!on);
    lblWork->setText(what);
    lblWork->setVisible(on);
    pbWork->setValue(0);
    pbWork->setVisible(on);
    if (on)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
    // Paints the label and bar before the work blocks the thread; input is kept out so nothing
    // gets clicked while the work is starting.
    if (on)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TDataImportFrm::Progress(qint64 done, qint64 total)
{
    // Reports arriving outside a TWork scope leave the window alone and never stop the caller.
    if (!m_working)
        return true;
    // Scaled to the bar's 0 to 1000: 250 of 1000 gives 250, 3 of 2 is clamped to 1000, and an
    // unknown total of 0 gives 0.
    pbWork->setValue(total > 0 ? int(std::min<qint64>(done, total) * 1000 / total) : 0);
    // The work runs in this thread: paint the bar now, and let a click on 取消 in.
    pbWork->repaint();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Events run at most once per EventsEveryMs, so frequent reports cost little.
    if (now - m_lastEvents >= EventsEveryMs) {
        m_lastEvents = now;
        QCoreApplication::processEvents();
    }
    // False tells the reader or importer to stop.
    return !m_stopRequested;
}

void TDataImportFrm::reject()
{
    // While work runs, 取消, Escape and closing the window only ask it to stop; the running work
    // sees the request at its next Progress report.
    if (m_working) {
        m_stopRequested = true;
        lblWork->setText(QStringLiteral("正在停止..."));
        return;
    }
    TaFrm::reject();
}

TDataImportFrm::~TDataImportFrm()
{
    // The hook captures this window and the importer can outlive it, so the hook is cleared; the
    // grid is also detached from the importer's rows before the widgets go.
    m_importer.OnProgress = nullptr;
    grdRows->SetDataSet(nullptr);
}

int TDataImportFrm::CurrentPage() const
{
    return m_pages->currentIndex();
}

void TDataImportFrm::ShowPage(TPage page)
{
    m_pages->setCurrentIndex(page);
    if (page == FilePage)
        edtSource->setFocus();
    btnBack->setVisible(page != FilePage);
    btnBack->setText(page == SheetPage ? QStringLiteral("上一步(&P)") : QStringLiteral("上一步"));
    // On the last page the forward button saves, so it reads 确定.
    btnNext->setText(page == ConfirmPage ? QStringLiteral("确定")
                     : page == SheetPage ? QStringLiteral("下一步(&N)")
                                         : QStringLiteral("下一步"));
}

void TDataImportFrm::OpenTemplateClick()
{
    // Made afresh from the table's captions, the operator's own labels included.
    const QString path = edtTemplate->text();
    QString error;
    if (!m_importer.WriteTemplate(path, &error)) {
        ShowInfo(error);
        return;
    }
    TMaintenanceHooks::OpenDocument(path);
}

void TDataImportFrm::NextClick()
{
    // Each forward step stays on its page when its work fails, keeping what was entered.
    switch (CurrentPage()) {
    case FilePage:
        if (OpenSource())
            ShowPage(SheetPage);
        break;
    case SheetPage:
        // A sheet that was stopped or failed to read is empty too, so it is caught here.
        if (m_sheet.Rows.isEmpty()) {
            ShowInfo(QStringLiteral("工作表 %1 中没有要导入的数据, 请选择别的表.")
                         .arg(cbSheet->currentText()));
            break;
        }
        // The mapping is built again each time the operator leaves the sheet page, so choices made
        // earlier go back to the defaults.
        BuildMapping();
        ShowPage(MappingPage);
        break;
    case MappingPage:
        if (PrepareRows())
            ShowPage(ConfirmPage);
        break;
    case ConfirmPage:
        if (SaveRows())
            accept();
        break;
    }
}

void TDataImportFrm::BackClick()
{
    switch (CurrentPage()) {
    case SheetPage:
        ShowPage(FilePage);
        break;
    case MappingPage:
        ShowPage(SheetPage);
        break;
    case ConfirmPage:
        // The prepared rows are dropped: "下一步" prepares them again, once.
        m_importer.Rows()->EmptyDataSet();
        ShowPage(MappingPage);
        break;
    default:
        break;
    }
}

bool TDataImportFrm::OpenSource()
{
    const QString path = QDir::fromNativeSeparators(edtSource->text().trimmed());
    // A blank field, a folder or a missing path is refused before any reading.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ShowWarning(QStringLiteral("\r\n源文件%1不存在,请检查.").arg(edtSource->text()));
        edtSource->setFocus();
        return false;
    }
    QString error;
    std::unique_ptr<TWorkbook> book;
    {
        TWork work(*this, QStringLiteral("正在打开源文件..."));
        book = TWorkbook::Open(path, &error);
    }
    // A failed open leaves the earlier workbook and its sheet in place.
    if (!book) {
        ShowInfo(error);
        return false;
    }
    book->OnProgress = [this](qint64 done, qint64 total) { return Progress(done, total); };
    m_book = std::move(book);
    cbSheet->clear();
    // Filling the list from code emits no activated signal, so the first sheet is loaded
    // explicitly.
    cbSheet->addItems(m_book->SheetNames());
    // Moving on to the sheet page depends on the first sheet being read without error.
    return LoadSheet(0);
}

bool TDataImportFrm::LoadSheet(int index)
{
    // The view lets go of the sheet before it is replaced, so it never reads rows that are being
    // torn down.
    m_sheetModel->SetSheet(nullptr);
    m_sheet = TSheet();
    QString error;
    bool ok = false;
    bool stopped = false;
    {
        TWork work(*this, QStringLiteral("正在读取%1...").arg(cbSheet->itemText(index)));
        ok = m_book && m_book->ReadSheet(index, m_sheet, &error);
        // Taken inside the scope because TWork's destructor clears the stop flag through
        // SetWorking.
        stopped = !ok && m_stopRequested;
    }
    // A reading stopped by the operator needs no box; what was read is dropped.
    if (stopped)
        m_sheet = TSheet();
    else if (!ok && !error.isEmpty())
        ShowInfo(error);
    // The list selects the requested sheet whether or not its reading succeeded.
    cbSheet->setCurrentIndex(index);
    m_sheetModel->SetSheet(&m_sheet);
    return ok;
}

void TDataImportFrm::BuildMapping()
{
    QList<TField *> targets;
    m_importer.ListTargets(targets);
    // DefaultMapping gives one title per target in the same order; a missing entry selects the
    // blank choice.
    const QStringList chosen = TImporter::DefaultMapping(targets, m_sheet.Titles);
    lstMapping->setRowCount(int(targets.size()));
    for (int t = 0; t < targets.size(); ++t) {
        auto *label = new QTableWidgetItem(targets[t]->Label());
        // Enabled only: the target name cannot be selected or edited.
        label->setFlags(Qt::ItemIsEnabled);
        if (m_importer.IsRequired(targets[t])) {
            QFont bold = lstMapping->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        lstMapping->setItem(t, 0, label);
        auto *source = new QComboBox(lstMapping);
        // The first, blank choice means the target takes nothing from the sheet.
        source->addItem(QString());
        source->addItems(m_sheet.Titles);
        source->setCurrentText(chosen.value(t));
        lstMapping->setCellWidget(t, 1, source);
    }
}

void TDataImportFrm::SetMapping(int target, const QString &title)
{
    if (auto *source = qobject_cast<QComboBox *>(lstMapping->cellWidget(target, 1)))
        source->setCurrentIndex(std::max(0, source->findText(title)));
}

QString TDataImportFrm::Mapping(int target) const
{
    auto *source = qobject_cast<QComboBox *>(lstMapping->cellWidget(target, 1));
    // Empty when the row has no drop-down.
    return source ? source->currentText() : QString();
}

bool TDataImportFrm::PrepareRows()
{
    QList<TField *> targets;
    m_importer.ListTargets(targets);
    QStringList mapping;
    for (int t = 0; t < lstMapping->rowCount(); ++t) {
        // mapping runs parallel to the targets: entry t is the source title for target t, and
        // blank means none.
        mapping << Mapping(t);
        // Said here, not as a refusal of every row after they are prepared.
        if (mapping.last().isEmpty() && targets.value(t) && m_importer.IsRequired(targets[t])) {
            ShowInfo(QStringLiteral("目标字段\"%1\"是必须的, 请为它选择一个源字段.")
                         .arg(targets[t]->Label()));
            // The cursor goes to the blank drop-down of the first required target found.
            lstMapping->setCurrentCell(t, 1);
            return false;
        }
    }
    QString error;
    bool ok = false;
    {
        TWork work(*this, QStringLiteral("正在准备数据..."));
        ok = m_importer.Prepare(m_sheet, mapping, &error);
    }
    // A cancel by the operator needs no box.
    if (!ok && !m_importer.WasCancelled())
        ShowInfo(error);
    return ok;
}

bool TDataImportFrm::SaveRows()
{
    // Every prepared row may have been deleted in the grid.
    if (m_importer.Rows()->IsEmpty()) {
        ShowInfo(QStringLiteral("没有要导入的数据."));
        return false;
    }
    QString error;
    bool ok = false;
    {
        TWork work(*this, QStringLiteral("正在保存, 按取消可撤销全部..."));
        ok = m_importer.SaveRows(&error);
    }
    if (!ok && m_importer.WasCancelled()) {
        // Nothing was written: the rows stay here to be imported later or left.
        ShowInfo(error);
        return false;
    }
    if (!ok) {
        // The row at fault is the current one: the operator corrects it in place.
        ShowInfo(QStringLiteral("数据没有导入:\r\n") + error);
        return false;
    }
    ShowInfo(QStringLiteral("恭喜,数据导入成功.\t\t"));
    return true;
}

void TDataImportFrm::DeleteRowsClick()
{
    TDataSet *rows = m_importer.Rows();
    // Nothing happens on an empty set or when the operator says no.
    if (rows->IsEmpty()
        || !MessageLayer().Ask(TMessageLayer::Kind::ConfirmDelete,
                               QStringLiteral("确定要删除所选中的行吗?")))
        return;
    // Row ids are collected before any delete because deleting shifts positions: with rows 2 and 5
    // selected, the old row 5 sits at 4 once row 2 is gone, while its id still finds it.
    QList<int> ids;
    for (int row : grdRows->SelectedRows())
        ids << rows->RowIdAt(row);
    // Controls are off during the loop so the grid does not redraw after each delete.
    rows->DisableControls();
    for (int id : std::as_const(ids)) {
        rows->GotoBookmark(id);
        rows->Delete();
    }
    rows->EnableControls();
}

bool RunImportWizard(QWidget *owner, const QString &kind)
{
    // An unknown kind gives no importer, and the wizard is not shown.
    std::unique_ptr<TImporter> importer = TImporter::Create(kind);
    if (!importer)
        return false;
    // The importer is declared first, so it outlives the dialog that borrows it.
    TDataImportFrm frm(owner, *importer);
    // True only when the rows were saved, the one path in the dialog that accepts.
    return frm.exec() == QDialog::Accepted;
}
