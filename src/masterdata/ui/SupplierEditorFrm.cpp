/*
 * Edits one supplier at a time in a dialog with three tabs: the supplier's columns, its documents
 * and its goods prices. ShowSupplier fills the boxes and, for a stored supplier, loads its
 * documents and prices and shows their tabs; typing then moves the state from browsing to changed.
 * 确定 checks the name, collects the boxes and hands the record to the save callback, which decides
 * whether it was stored. 取消 re-reads the last stored supplier or closes. The document and price
 * buttons open their own editors over the Docs and Prices sets, and EditSupplier runs the whole
 * editor modally after a rights check.
 */
#include "masterdata/ui/SupplierEditorFrm.h"

#include "config/Configer.h"
#include "config/Operator.h"
#include "config/PickList.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "data/Messages.h"
#include "data/Rights.h"
#include "grids/ui/DBGrid.h"
#include "grids/ui/ksComboBox.h"
#include "grids/ui/ksEdit.h"
#include "grids/ui/ksMemo.h"
#include "grids/ui/ksPopupMenu.h"
#include "masterdata/ui/CategoryWindows.h"
#include "masterdata/ui/EditorForm.h"
#include "masterdata/ui/MasterLayouts.h"
#include "masterdata/ui/SupDocsEditorFrm.h"
#include "masterdata/ui/SuppwareEditFrm.h"
#include "masterdata/ui/ViewList.h"
#include "shell/base/Refusal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// autoDefault is off, so none of these buttons becomes the dialog's default button for Enter.
QPushButton *Button(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// The supplier's own grids: narrow text columns; the prices tab need not repeat the
// supplier on every row.
void ShapeColumns(TDataSet *data, const QStringList &hidden)
{
    // Hidden names win over type. DateTime columns get 19 characters, the width of yyyy-MM-dd
    // hh:mm:ss. String columns take their size clamped to 6..16, with 12 when the size is not
    // positive: a 50-character name shows 16 wide, a 6-character zip 6, a 4-character code 6.
    for (TField *f : data->Fields()) {
        if (hidden.contains(f->FieldName))
            f->Visible = false;
        else if (f->DataType() == TFieldType::DateTime)
            f->DisplayWidth = 19;
        else if (f->IsString())
            f->DisplayWidth = std::clamp(f->Size > 0 ? f->Size : 12, 6, 16);
    }
}

// A grid page: the buttons in a row above the grid.
QWidget *GridPage(QWidget *parent, TDBGrid *grid, const QList<QPushButton *> &buttons)
{
    auto *page = new QWidget(parent);
    auto *row = new QHBoxLayout;
    for (QPushButton *b : buttons) {
        b->setParent(page);
        row->addWidget(b);
    }
    // The stretch keeps the buttons at the left, and the grid takes all the spare height.
    row->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(row);
    grid->setParent(page);
    layout->addWidget(grid, 1);
    return page;
}
} // namespace

TSupplierEditorFrm::TSupplierEditorFrm(QWidget *owner, TSaveCallback<RSupplier> save,
                                       std::function<bool(const RSupplier &)> remove)
    : TaFrm(owner, QStringLiteral("SupplierEditorFrm"), Qt::Dialog),
      m_save(std::move(save)), m_remove(std::move(remove))
{
    // The sets are children of the editor, so Qt deletes them with it; the grids built next bind
    // to their data sets.
    Docs = new TSupplierDocsSet;
    Docs->setParent(this);
    Prices = new TSuppwareSet;
    Prices->setParent(this);
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    // Tab order matters: ShowSupplier hides tabs 1 and 2 by position.
    Pages->addTab(BuildGeneral(), QStringLiteral("常规"));
    Pages->addTab(BuildDocs(), QStringLiteral("文件"));
    Pages->addTab(BuildPrices(), QStringLiteral("供货"));

    btnNew = Button(QStringLiteral("新建"), QStringLiteral("btnNew"), this);
    btnDelete = Button(QStringLiteral("删除"), QStringLiteral("btnDelete"), this);
    btnOk = Button(QStringLiteral("确定"), QStringLiteral("btnOk"), this);
    btnCancel = Button(QStringLiteral("取消"), QStringLiteral("btnCancel"), this);
    // 关闭 rejects at once, unlike 取消, which first tries to show the last stored supplier again.
    auto *close = Button(QStringLiteral("关闭"), QStringLiteral("btnClose"), this);
    auto *strip = new QHBoxLayout;
    strip->addWidget(btnNew);
    strip->addWidget(btnDelete);
    strip->addStretch();
    strip->addWidget(btnOk);
    strip->addWidget(btnCancel);
    strip->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pages, 1);
    layout->addLayout(strip);
    resize(720, 520);

    connect(btnNew, &QPushButton::clicked, this, &TSupplierEditorFrm::btnNewClick);
    connect(btnDelete, &QPushButton::clicked, this, &TSupplierEditorFrm::btnDeleteClick);
    connect(btnOk, &QPushButton::clicked, this, &TSupplierEditorFrm::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TSupplierEditorFrm::btnCancelClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Docs and Prices became children before Pages, which holds the grids, so Qt deletes them first;
// unbinding here keeps the grids from holding freed data sets while they are torn down.
TSupplierEditorFrm::~TSupplierEditorFrm()
{
    grdDocs->SetDataSet(nullptr);
    grdPrices->SetDataSet(nullptr);
}

QWidget *TSupplierEditorFrm::BuildGeneral()
{
    auto *page = new QWidget(this);
    TEditorForm form(page, 2);
    edtLookId = form.AddEdit(QStringLiteral("助查码"), QStringLiteral("edtLookId"), 20);
    form.NewRow();
    edtName = form.AddEdit(QStringLiteral("供应商名称"), QStringLiteral("edtName"), 50);
    form.NewRow();
    edtLinkman = form.AddEdit(QStringLiteral("联系人"), QStringLiteral("edtLinkman"), 30);
    edtMobile = form.AddEdit(QStringLiteral("手机"), QStringLiteral("edtMobile"), 50);
    edtTel = form.AddEdit(QStringLiteral("联系电话"), QStringLiteral("edtTel"), 50);
    edtFax = form.AddEdit(QStringLiteral("传真号码"), QStringLiteral("edtFax"), 50);
    edtAddr = form.AddEdit(QStringLiteral("联系地址"), QStringLiteral("edtAddr"), 50);
    edtZip = form.AddEdit(QStringLiteral("邮编"), QStringLiteral("edtZip"), 6);
    edtUrl = form.AddEdit(QStringLiteral("网址"), QStringLiteral("edtUrl"), 50);
    edtEmail = form.AddEdit(QStringLiteral("电子信箱"), QStringLiteral("edtEmail"), 50);
    edtLawman = form.AddEdit(QStringLiteral("法人代表"), QStringLiteral("edtLawman"), 20);
    edtTaxId = form.AddEdit(QStringLiteral("税号"), QStringLiteral("edtTaxId"), 30);
    edtBank = form.AddEdit(QStringLiteral("开户银行"), QStringLiteral("edtBank"), 50);
    edtAccName = form.AddEdit(QStringLiteral("开户名称"), QStringLiteral("edtAccName"), 30);
    edtBankId = form.AddEdit(QStringLiteral("银行帐号"), QStringLiteral("edtBankId"), 30);
    edtSupplies = form.AddEdit(QStringLiteral("供应内容"), QStringLiteral("edtSupplies"), 50);
    cmbCredits = new TksComboBox(page);
    cmbCredits->setObjectName(QStringLiteral("cmbCredits"));
    cmbCredits->setEditable(true);
    // The ratings are only suggestions: the box is editable, so any text up to 30 characters is
    // kept.
    cmbCredits->addItems(TPickList::Items(plCreditRatings));
    cmbCredits->lineEdit()->setMaxLength(30);
    form.AddWidget(QStringLiteral("信誉评价"), cmbCredits);
    memNote = form.AddMemo(QStringLiteral("备注"), QStringLiteral("memNote"), 4);
    // An empty stretching row below the last keeps the boxes at the top of the page.
    form.Layout()->setRowStretch(form.Layout()->rowCount(), 1);
    edtName->setMaxLength(50);
    // textEdited fires only on user input, not on setText; the combo and memo signals also fire
    // when the boxes are filled, and m_filling covers those.
    for (TksEdit *e : TextEdits())
        connect(e, &QLineEdit::textEdited, this, &TSupplierEditorFrm::Changed);
    connect(cmbCredits, &QComboBox::editTextChanged, this, &TSupplierEditorFrm::Changed);
    connect(memNote, &QTextEdit::textChanged, this, &TSupplierEditorFrm::Changed);
    return page;
}

QList<TksEdit *> TSupplierEditorFrm::TextEdits() const
{
    // The order must match the member lists in ShowSupplier and Collect, which pair them by index;
    // a new box must be added to all three.
    return {edtLookId, edtName, edtLinkman, edtMobile, edtTel, edtFax, edtAddr, edtZip,
            edtUrl, edtEmail, edtLawman, edtTaxId, edtBank, edtAccName, edtBankId, edtSupplies};
}

QWidget *TSupplierEditorFrm::BuildDocs()
{
    grdDocs = new TDBGrid(this);
    grdDocs->setObjectName(QStringLiteral("grdDocs"));
    // SupplierId is the same on every row, and DocFrom holds only the source path.
    ShapeColumns(Docs->DataSet(), {QStringLiteral("SupplierId"), QStringLiteral("DocFrom")});
    grdDocs->SetLayoutId(Layouts::SupplierDocs);
    grdDocs->SetDataSet(Docs->DataSet());
    QPushButton *add = Button(QStringLiteral("添加"), QStringLiteral("btnDocAdd"), this);
    QPushButton *edit = Button(QStringLiteral("修改"), QStringLiteral("btnDocEdit"), this);
    QPushButton *del = Button(QStringLiteral("删除"), QStringLiteral("btnDocDelete"), this);
    QPushButton *open = Button(QStringLiteral("打开"), QStringLiteral("btnDocOpen"), this);
    QPushButton *more = Button(QStringLiteral("高级▼"), QStringLiteral("btnDocMore"), this);
    // The grid's own menu gains 属性 and 打开 to match the buttons; 高级▼ pops that menu under the
    // button, and a double click opens the document.
    QMenu *menu = grdDocs->PopupMenuKs();
    TksPopupMenu::AddSeparator(menu, 0);
    TksPopupMenu::AddCommandItem(menu, QStringLiteral("属性"), true, [this] { DocEditClick(); },
                                 this);
    TksPopupMenu::AddCommandItem(menu, QStringLiteral("打开"), true, [this] { DocOpenClick(); },
                                 this);
    connect(add, &QPushButton::clicked, this, &TSupplierEditorFrm::DocAddClick);
    connect(edit, &QPushButton::clicked, this, &TSupplierEditorFrm::DocEditClick);
    connect(del, &QPushButton::clicked, this, &TSupplierEditorFrm::DocDeleteClick);
    connect(open, &QPushButton::clicked, this, &TSupplierEditorFrm::DocOpenClick);
    connect(more, &QPushButton::clicked, this, [this, more] { grdDocs->PopupButtonClick(more); });
    connect(grdDocs, &QAbstractItemView::doubleClicked, this, &TSupplierEditorFrm::DocOpenClick);
    return GridPage(this, grdDocs, {add, edit, del, open, more});
}

QWidget *TSupplierEditorFrm::BuildPrices()
{
    grdPrices = new TDBGrid(this);
    grdPrices->setObjectName(QStringLiteral("grdPrices"));
    // The keys and the supplier columns copied into each row are hidden, since all rows belong to
    // the shown supplier.
    ShapeColumns(Prices->DataSet(),
                 {QStringLiteral("Id"), QStringLiteral("SupplierId"), QStringLiteral("WareId"),
                  QStringLiteral("SuppName"), QStringLiteral("SuppLinkman"),
                  QStringLiteral("SuppMobile"), QStringLiteral("SuppTel"),
                  QStringLiteral("SuppFax"), QStringLiteral("SuppAddr"),
                  QStringLiteral("SuppCredits")});
    grdPrices->SetLayoutId(Layouts::SupplierPrices);
    grdPrices->SetDataSet(Prices->DataSet());
    QPushButton *add = Button(QStringLiteral("添加"), QStringLiteral("btnPriceAdd"), this);
    QPushButton *edit = Button(QStringLiteral("修改"), QStringLiteral("btnPriceEdit"), this);
    QPushButton *del = Button(QStringLiteral("删除"), QStringLiteral("btnPriceDelete"), this);
    QPushButton *more = Button(QStringLiteral("高级"), QStringLiteral("btnPriceMore"), this);
    connect(add, &QPushButton::clicked, this, &TSupplierEditorFrm::PriceAddClick);
    connect(edit, &QPushButton::clicked, this, &TSupplierEditorFrm::PriceEditClick);
    connect(del, &QPushButton::clicked, this, &TSupplierEditorFrm::PriceDeleteClick);
    connect(more, &QPushButton::clicked, this,
            [this, more] { grdPrices->PopupButtonClick(more); });
    connect(grdPrices, &QAbstractItemView::doubleClicked, this,
            &TSupplierEditorFrm::PriceEditClick);
    return GridPage(this, grdPrices, {add, edit, del, more});
}

// ---- state ------------------------------------------------------------------------------

void TSupplierEditorFrm::SetState(int state)
{
    // New and changed allow only 确定 and 取消; browsing allows only 新建 and 删除, so unsaved edits must
    // be saved or cancelled before either.
    m_state = state;
    btnNew->setEnabled(state == stBrowse);
    btnDelete->setEnabled(state == stBrowse);
    btnOk->setEnabled(state != stBrowse);
    btnCancel->setEnabled(state != stBrowse);
}

void TSupplierEditorFrm::Changed()
{
    // Ignored while ShowSupplier fills the boxes, so showing a record does not count as a change.
    if (!m_filling)
        SetState(stChanged);
}

void TSupplierEditorFrm::ShowSupplier(const RSupplier &supplier)
{
    m_supplier = supplier;
    m_filling = true;
    const QList<const QString *> values{
        &supplier.LookId, &supplier.Name, &supplier.Linkman, &supplier.Mobile, &supplier.Tel,
        &supplier.Fax, &supplier.Addr, &supplier.Zip, &supplier.Url, &supplier.Email,
        &supplier.Lawman, &supplier.TaxId, &supplier.Bank, &supplier.AccName, &supplier.BankId,
        &supplier.Supplies};
    const QList<TksEdit *> edits = TextEdits();
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->setText(*values[i]);
    // The index goes to -1 first, so the edit text is the stored rating even when it is empty or
    // not in the list.
    cmbCredits->setCurrentIndex(-1);
    cmbCredits->setEditText(supplier.Credits);
    memNote->setPlainText(supplier.Note);
    m_filling = false;

    // Only a supplier with an Id loads documents and prices and shows their tabs; a new one
    // empties the documents, hides tabs 1 and 2 and returns to the general tab.
    const bool existing = supplier.Id > 0;
    if (existing) {
        // Remembered for 取消, which shows this supplier again after a new one is abandoned.
        m_lastShownId = supplier.Id;
        Docs->LoadBySupplier(supplier.Id);
        Prices->Where()->SupplierIdFld->SetAsInteger(supplier.Id);
        Prices->Load();
        setWindowTitle(supplier.Name);
    } else {
        Docs->DataSet()->EmptyDataSet();
        setWindowTitle(QStringLiteral("新建供应商"));
    }
    Pages->setTabVisible(1, existing);
    Pages->setTabVisible(2, existing);
    if (!existing)
        Pages->setCurrentIndex(0);
    SetState(existing ? stBrowse : stNew);
}

void TSupplierEditorFrm::ShowNew()
{
    ShowSupplier(RSupplier());
    edtName->setFocus();
}

// Id and RowVer come from the shown record, not the boxes; only the name is trimmed, and the other
// texts go as typed.
RSupplier TSupplierEditorFrm::Collect() const
{
    RSupplier s;
    s.Id = m_supplier.Id;
    s.RowVer = m_supplier.RowVer;       // saved only over the version shown
    const QList<QString *> members{&s.LookId, &s.Name, &s.Linkman, &s.Mobile, &s.Tel, &s.Fax,
                                   &s.Addr, &s.Zip, &s.Url, &s.Email, &s.Lawman, &s.TaxId,
                                   &s.Bank, &s.AccName, &s.BankId, &s.Supplies};
    const QList<TksEdit *> edits = TextEdits();
    for (int i = 0; i < edits.size(); ++i)
        *members[i] = edits[i]->text();
    s.Name = s.Name.trimmed();
    s.Credits = cmbCredits->currentText();
    s.Note = memNote->toPlainText();
    return s;
}

void TSupplierEditorFrm::btnOkClick()
{
    // A blank or spaces-only name is refused, and the general tab is brought forward because the
    // box may sit on a hidden page.
    if (edtName->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请输入单位名称."));
        Pages->setCurrentIndex(0);
        edtName->setFocus();
        return;
    }
    RSupplier supplier = Collect();
    // On success the record is shown again, which returns to browsing when it carries an Id; on
    // failure the boxes and the state stay as typed.
    if (m_save(supplier))
        ShowSupplier(supplier);
}

void TSupplierEditorFrm::btnCancelClick()
{
    // 取消 reads the last stored supplier fresh by m_lastShownId and shows it; the editor closes
    // only when none was shown or it can no longer be read.
    RSupplier last;
    if (m_lastShownId > 0 && TSupplierSet::GetById(m_lastShownId, last)) {
        ShowSupplier(last);
        return;
    }
    reject();
}

void TSupplierEditorFrm::btnNewClick()
{
    ShowNew();
}

void TSupplierEditorFrm::btnDeleteClick()
{
    // Only a stored supplier can be deleted, and only a successful remove callback closes the
    // editor with Accepted.
    if (m_supplier.Id <= 0)
        return;
    if (!Confirm(QStringLiteral("确定要删除' %1 '吗?").arg(m_supplier.Name)))
        return;
    if (m_remove && m_remove(m_supplier))
        accept();
}

// ---- documents --------------------------------------------------------------------------

void TSupplierEditorFrm::DocAddClick()
{
    // Documents need a stored supplier. A new one starts with BizDate and BillTime set to now, and
    // the operator's LoginId as both Handman and Billman.
    if (m_supplier.Id <= 0)
        return;
    RSupplierDoc doc;
    doc.SupplierId = m_supplier.Id;
    const QDateTime now = QDateTime::currentDateTime();
    doc.BizDate = now;
    doc.Handman = TheOperator().LoginId;
    doc.Billman = TheOperator().LoginId;
    doc.BillTime = now;
    // The editor saves through Docs itself, and its result is not used here.
    TSupDocsEditorFrm editor(this, *Docs, doc);
    editor.exec();
}

void TSupplierEditorFrm::DocEditClick()
{
    if (Docs->DataSet()->IsEmpty())
        return;
    TSupDocsEditorFrm editor(this, *Docs, Docs->AsData());
    editor.exec();
}

void TSupplierEditorFrm::DocDeleteClick()
{
    if (Docs->DataSet()->IsEmpty())
        return;
    const RSupplierDoc doc = Docs->AsData();
    RSupplierDoc stored;
    // The delete result goes through ReadAgainAfter with the row's dlId, and when that yields the
    // stored row it is written back into Docs.
    if (ConfirmDelete(doc.DocName)
        && ReadAgainAfter<TSupplierDocsSet>(Docs->DeleteDocument(-1), doc.dlId, stored))
        Docs->SetAsData(stored);
}

QString TSupplierEditorFrm::DocumentTempPath(const QString &docName)
{
    // The temp file sits in the program directory as tmp_ plus the file-name part of the document
    // name, so contract.pdf becomes tmp_contract.pdf; a later document of the same name overwrites
    // it.
    return QDir(TConfiger::ProgramDir()).filePath(QStringLiteral("tmp_")
                                                  + QFileInfo(docName).fileName());
}

void TSupplierEditorFrm::DocOpenClick()
{
    if (Docs->DataSet()->IsEmpty())
        return;
    const RSupplierDoc doc = Docs->AsData();
    QByteArray bytes;
    // Nothing is written when the bytes cannot be fetched.
    if (!TSupplierDocsSet::FetchDocumentData(doc.dlId, bytes))
        return;
    const QString path = DocumentTempPath(doc.DocName);
    QFile file(path);
    const bool opened = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // A short write counts as failure, so a partial file is never opened.
    if (!opened || file.write(bytes) != bytes.size()) {
        ShowWarning(QStringLiteral("不能写入文件 %1:\r\n%2").arg(path, file.errorString()));
        return;
    }
    file.close();
    // The file is closed first, so its contents are flushed before the path goes to OpenDocument.
    TksDBGrid::OpenDocument(path);
}

// ---- supplies ---------------------------------------------------------------------------

bool TSupplierEditorFrm::AddPriceFor(const RWare &ware)
{
    // The new price row carries the shown supplier's contact columns and the picked ware's
    // descriptive columns, copied in.
    RSuppware item;
    item.SupplierId = m_supplier.Id;
    item.SuppName = m_supplier.Name;
    item.SuppLinkman = m_supplier.Linkman;
    item.SuppMobile = m_supplier.Mobile;
    item.SuppTel = m_supplier.Tel;
    item.SuppFax = m_supplier.Fax;
    item.SuppAddr = m_supplier.Addr;
    item.SuppCredits = m_supplier.Credits;
    item.WareId = ware.Id;
    item.WareS = {ware.Code, ware.Name, ware.LookId, ware.PartNo, ware.Brand, ware.Package,
                  ware.Barcode, ware.S08, ware.S09, ware.S10, ware.S11, ware.Unit};
    TSuppwareEditFrm editor(this, *Prices, item);
    return editor.exec() == QDialog::Accepted;
}

void TSupplierEditorFrm::PriceAddClick()
{
    if (m_supplier.Id <= 0)
        return;
    // One picker for the editor's life: it stays open for several goods in turn.
    if (m_goodsPicker) {
        m_goodsPicker->show();
        m_goodsPicker->raise();
        return;
    }
    m_goodsPicker = OpenGoodsPicker(this, [this](const RWare &w) { return AddPriceFor(w); });
}

void TSupplierEditorFrm::PriceEditClick()
{
    if (Prices->DataSet()->IsEmpty())
        return;
    TSuppwareEditFrm editor(this, *Prices, Prices->AsData());
    editor.exec();
}

void TSupplierEditorFrm::PriceDeleteClick()
{
    if (Prices->DataSet()->IsEmpty())
        return;
    if (!Confirm(QStringLiteral("确定要删除此供货信息吗?")))
        return;
    // The Id is read before deleting, because the current row changes once it is gone.
    const int id = Prices->AsData().Id;
    RSuppware stored;
    if (ReadAgainAfter<TSuppwareSet>(Prices->DeleteCurrentItem(), id, stored))
        Prices->SetAsData(stored);
}

bool EditSupplier(QWidget *owner, const RSupplier &supplier,
                  const TSaveCallback<RSupplier> &save,
                  const std::function<bool(const RSupplier &)> &remove)
{
    // The right is checked before any editor is built.
    CheckRight(Rights::Suppliers);
    TSupplierEditorFrm editor(owner, save, remove);
    // A record with an Id opens in browsing; anything else opens as a new supplier with the name
    // box focused.
    if (supplier.Id > 0)
        editor.ShowSupplier(supplier);
    else
        editor.ShowNew();
    // True only after a successful 删除: saving keeps the editor open, and 关闭 and 取消 reject.
    return editor.exec() == QDialog::Accepted;
}
