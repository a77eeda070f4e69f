/*
 * Edits one supplier document in a dialog and saves it through the documents set that the caller's
 * grid shows. The constructor fills the boxes from the record and lets a file be chosen only when
 * the record has no dlId yet. Choosing a file stores its path and puts its file name into the
 * document name. OkClicked requires a file for a new document, copies the boxes into a copy of the
 * record and saves it. On a failed save it reads the stored row back into the set before closing.
 */
#include "masterdata/ui/SupDocsEditorFrm.h"

#include "data/Exceptions.h"
#include "data/Messages.h"
#include "data/Utils.h"
#include "grids/ui/ksDateTimePicker.h"
#include "grids/ui/ksEdit.h"
#include "grids/ui/ksMemo.h"
#include "masterdata/ui/EditorForm.h"
#include "masterdata/ui/ViewList.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

// Static and assignable, so the file dialog can be replaced; the editor takes an empty path as no
// choice.
std::function<QString(QWidget *)> TSupDocsEditorFrm::AskOpenFileName = [](QWidget *parent) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("请选择一个文件"));
};

TSupDocsEditorFrm::TSupDocsEditorFrm(QWidget *owner, TSupplierDocsSet &docs,
                                     const RSupplierDoc &doc)
    : TADlgFrm(owner, QStringLiteral("SupDocsEditorFrm")), m_docs(docs), m_doc(doc)
{
    setWindowTitle(QStringLiteral("供应商文档"));
    TEditorForm form(Client());
    auto *fileBox = new QWidget(Client());
    btnChoose = new QPushButton(QStringLiteral("选择..."), fileBox);
    btnChoose->setObjectName(QStringLiteral("btnChoose"));
    btnChoose->setAutoDefault(false);
    lblFile = new QLabel(fileBox);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setMinimumWidth(260);
    lblFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *fileRow = new QHBoxLayout(fileBox);
    fileRow->setContentsMargins(0, 0, 0, 0);
    fileRow->addWidget(btnChoose);
    fileRow->addWidget(lblFile, 1);
    form.AddWidget(QStringLiteral("请选择一个文件"), fileBox);
    edtDocName = form.AddEdit(QStringLiteral("文档名称"), QStringLiteral("edtDocName"), 50);
    dtpBizDate = new TksDateTimePicker(Client(), true);
    dtpBizDate->setObjectName(QStringLiteral("dtpBizDate"));
    form.AddWidget(QStringLiteral("获取日期"), dtpBizDate);
    edtHandman = form.AddEdit(QStringLiteral("经手人"), QStringLiteral("edtHandman"), 50);
    memNotes = form.AddMemo(QStringLiteral("备注"), QStringLiteral("memNotes"));
    edtBillman = form.AddEdit(QStringLiteral("编制人"), QStringLiteral("edtBillman"), 50);
    edtBillTime = form.AddEdit(QStringLiteral("编制时间"), QStringLiteral("edtBillTime"), 0);
    edtBillman->setReadOnly(true);
    edtBillTime->setReadOnly(true);

    // A dlId of zero or below marks a document not yet stored: only then is 选择 enabled, and a
    // stored one shows a fixed text in place of a path.
    const bool isNew = doc.dlId <= 0;
    btnChoose->setEnabled(isNew);
    lblFile->setText(isNew ? QString() : QStringLiteral("(已保存的文档)"));
    edtDocName->setText(doc.DocName);
    // An invalid BizDate goes in as a null QVariant rather than as an invalid date.
    dtpBizDate->SetAsDateTime(doc.BizDate.isValid() ? QVariant(doc.BizDate) : QVariant());
    edtHandman->setText(doc.Handman);
    memNotes->setPlainText(doc.dlNotes);
    edtBillman->setText(doc.Billman);
    edtBillTime->setText(doc.BillTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    connect(btnChoose, &QPushButton::clicked, this, [this] {
        const QString path = AskOpenFileName(this);
        if (!path.isEmpty())
            SetFile(path);
    });
}

void TSupDocsEditorFrm::SetFile(const QString &path)
{
    m_file = path;
    lblFile->setText(path);
    edtDocName->setText(QFileInfo(path).fileName());
}

void TSupDocsEditorFrm::OkClicked()
{
    // A new document is nothing without its file.
    if (m_doc.dlId <= 0 && m_file.isEmpty()) {
        ShowInfo(QStringLiteral("请选择一个文件"));
        btnChoose->setFocus();
        return;
    }
    RSupplierDoc doc = m_doc;
    // For a stored document m_file stays empty, so DocFrom is sent empty.
    doc.DocFrom = m_file;
    doc.DocName = edtDocName->text();
    const QVariant date = dtpBizDate->AsDateTime();
    // A null picker value becomes an invalid QDateTime, the reverse of the constructor's mapping.
    doc.BizDate = date.isNull() ? QDateTime() : date.toDateTime();
    doc.Handman = edtHandman->text();
    doc.dlNotes = memNotes->toPlainText();
    TResult saved;
    try {
        saved = m_docs.SaveDocument(doc);
    } catch (const EOpenBuyError &e) {
        ShowError(e.Message());
        return;
    }
    if (!saved) {
        // Read again: the list shows the stored document and the editor closes.
        if (!ReadAgainAfter<TSupplierDocsSet>(saved, doc.dlId, doc))
            return;
        m_docs.SetAsData(doc);
    }
    // m_doc changes only on the way out, so Document() returns the record as saved or as read
    // again.
    m_doc = doc;
    accept();
}
