/*
 * A modal goods editor: the constructor lays out the boxes in a two-column TEditorForm, and Fill
 * copies the opening RWare into them, keeping the category apart in m_cata. The "..." button opens
 * the category picker, whose choice arrives through AcceptCategory. On OK, code and name must be
 * non-blank. Collect then builds a record that starts from the opening one, so members without a
 * box keep their values, and the save callback decides whether the dialog closes. EditWare checks
 * the goods right and runs the editor modally.
 */
#include "masterdata/ui/WareEditorFrm.h"

#include "config/Operator.h"
#include "config/PickList.h"
#include "data/Messages.h"
#include "data/Rights.h"
#include "grids/ui/ksComboBox.h"
#include "grids/ui/ksEdit.h"
#include "masterdata/WareCaptions.h"
#include "masterdata/ui/CategoryWindows.h"
#include "masterdata/ui/EditorForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString Label(const char *name)
{
    return WareCaptions::Caption(QString::fromLatin1(name));
}

std::optional<double> NumberOf(const TksEdit *edit)
{
    const QVariant v = edit->AsVariant();
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}
} // namespace

TbuWareEditorFrm::TbuWareEditorFrm(QWidget *owner, const RWare &ware, TSaveCallback<RWare> save)
    : TADlgFrm(owner, QStringLiteral("buWareEditorFrm")), m_ware(ware), m_save(std::move(save))
{
    setWindowTitle(ware.Id > 0 ? QStringLiteral("修改") : QStringLiteral("添加"));
    auto *fields = new QWidget(Client());
    TEditorForm form(fields, 2);

    auto *cataBox = new QWidget(fields);
    edtCata = new TksEdit(cataBox);
    edtCata->setObjectName(QStringLiteral("edtCata"));
    edtCata->setReadOnly(true);
    btnCata = new QPushButton(QStringLiteral("..."), cataBox);
    btnCata->setObjectName(QStringLiteral("btnCata"));
    btnCata->setFixedWidth(28);
    // Not an auto-default button, so Enter in the dialog does not open the category picker.
    btnCata->setAutoDefault(false);
    auto *cataRow = new QHBoxLayout(cataBox);
    cataRow->setContentsMargins(0, 0, 0, 0);
    cataRow->setSpacing(2);
    cataRow->addWidget(edtCata, 1);
    cataRow->addWidget(btnCata);
    form.AddWidget(QStringLiteral("类别"), cataBox, 2);

    // Captions are looked up by field key, so the lookup id shows the WareS03 caption, and code
    // and name show WareS01 and WareS02.
    edtLookId = form.AddEdit(Label("WareS03"), QStringLiteral("edtLookId"), 30);
    edtCode = form.AddEdit(Label("WareS01"), QStringLiteral("edtCode"), 30);
    edtName = form.AddEdit(Label("WareS02"), QStringLiteral("edtName"), 30);
    edtPartNo = form.AddEdit(Label("WareS04"), QStringLiteral("edtPartNo"), 200);
    edtBrand = form.AddEdit(Label("WareS05"), QStringLiteral("edtBrand"), 30);
    edtPackage = form.AddEdit(Label("WareS06"), QStringLiteral("edtPackage"), 30);
    edtBarcode = form.AddEdit(Label("WareS07"), QStringLiteral("edtBarcode"), 30);
    for (int i = 0; i < 4; ++i) {
        // Zero-padded to two digits: i = 0 gives "WareS08" and "edtS08", i = 3 gives "WareS11" and
        // "edtS11".
        const QString name = QStringLiteral("WareS%1").arg(i + 8, 2, 10, QLatin1Char('0'));
        const QString box = QStringLiteral("edtS%1").arg(i + 8, 2, 10, QLatin1Char('0'));
        edtS[size_t(i)] = form.AddEdit(WareCaptions::Caption(name), box, 50);
    }
    cmbUnit = new TksComboBox(fields);
    cmbUnit->setObjectName(QStringLiteral("cmbUnit"));
    cmbUnit->setEditable(true);
    // The unit may be typed freely; the pick list only offers choices, and the line edit caps it
    // at 30 characters.
    cmbUnit->addItems(TPickList::Items(plUnits));
    cmbUnit->lineEdit()->setMaxLength(30);
    form.AddWidget(Label("WareS12"), cmbUnit);
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("WareF%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        edtF[size_t(i)] = form.AddNumber(WareCaptions::Caption(name),
                                         QStringLiteral("edtF%1").arg(i + 1, 2, 10,
                                                                      QLatin1Char('0')));
    }
    // Starts a new row, so the two-column note stands alone below the numbers.
    form.NewRow();
    edtNote = new TksEdit(fields);
    edtNote->setObjectName(QStringLiteral("edtNote"));
    edtNote->setMaxLength(50);
    form.AddWidget(QStringLiteral("备注"), edtNote, 2);

    lblHint = new QLabel(QStringLiteral("标签可以在文件菜单下选项中设置!"), Client());
    lblHint->setStyleSheet(QStringLiteral("color: #0000c0;"));
    auto *layout = new QVBoxLayout(Client());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fields);
    layout->addWidget(lblHint);

    connect(btnCata, &QPushButton::clicked, this, &TbuWareEditorFrm::btnCataClick);
    // Fill runs last because it writes into every box created above.
    Fill();
}

void TbuWareEditorFrm::Fill()
{
    m_cata.Clear();
    // Only a positive class id counts as a category; otherwise m_cata stays cleared and the
    // category box empty.
    if (m_ware.ClassId && *m_ware.ClassId > 0) {
        m_cata.Id = *m_ware.ClassId;
        m_cata.Code = m_ware.CataCode;
        m_cata.Name = m_ware.CataName;
        // A record without a path shows its category name instead.
        m_cata.Path = m_ware.CataPath.isEmpty() ? m_ware.CataName : m_ware.CataPath;
    }
    edtCata->setText(m_cata.Id > 0 ? m_cata.Path : QString());
    edtLookId->setText(m_ware.LookId);
    edtCode->setText(m_ware.Code);
    edtName->setText(m_ware.Name);
    edtPartNo->setText(m_ware.PartNo);
    edtBrand->setText(m_ware.Brand);
    edtPackage->setText(m_ware.Package);
    edtBarcode->setText(m_ware.Barcode);
    const std::array<const QString *, 4> s{&m_ware.S08, &m_ware.S09, &m_ware.S10, &m_ware.S11};
    for (size_t i = 0; i < 4; ++i)
        edtS[i]->setText(*s[i]);
    cmbUnit->setCurrentText(m_ware.Unit);
    for (size_t i = 0; i < 5; ++i)
        edtF[i]->SetAsVariant(m_ware.F[i] ? QVariant(*m_ware.F[i]) : QVariant());
    edtNote->setText(m_ware.Note);
}

bool TbuWareEditorFrm::AcceptCategory(const RWareCata &cata)
{
    m_cata = cata;
    edtCata->setText(cata.Id > 0 ? (cata.Path.isEmpty() ? cata.Name : cata.Path) : QString());
    // Always true, so the picker treats any choice as taken; a choice with Id 0 or below empties
    // the box.
    return true;
}

void TbuWareEditorFrm::btnCataClick()
{
    // The picker opens in browse mode on the current category's code.
    PickCategory(this, m_cata.Code, TCataTreeMode::Browse,
                 [this](const RWareCata &c) { return AcceptCategory(c); });
}

RWare TbuWareEditorFrm::Collect() const
{
    // Starting from the opening record keeps the id and every member that has no box.
    RWare w = m_ware;
    if (m_cata.Id > 0) {
        w.ClassId = m_cata.Id;
        w.CataCode = m_cata.Code;
        w.CataName = m_cata.Name;
        w.CataPath = m_cata.Name;
    } else {
        // With no category the class id becomes absent and the category texts empty.
        w.ClassId.reset();
        w.CataCode.clear();
        w.CataName.clear();
        w.CataPath.clear();
    }
    w.LookId = edtLookId->text();
    // Code and name are trimmed; the other texts are kept as typed.
    w.Code = edtCode->text().trimmed();
    w.Name = edtName->text().trimmed();
    w.PartNo = edtPartNo->text();
    w.Brand = edtBrand->text();
    w.Package = edtPackage->text();
    w.Barcode = edtBarcode->text();
    const std::array<QString *, 4> s{&w.S08, &w.S09, &w.S10, &w.S11};
    for (size_t i = 0; i < 4; ++i)
        *s[i] = edtS[i]->text();
    w.Unit = cmbUnit->currentText();
    for (size_t i = 0; i < 5; ++i)
        w.F[i] = NumberOf(edtF[i]);
    w.Note = edtNote->text();
    return w;
}

void TbuWareEditorFrm::OkClicked()
{
    const auto require = [](TksEdit *box, const char *label) {
        if (!box->text().trimmed().isEmpty())
            return true;
        ShowInfo(QStringLiteral("请填写%1.").arg(Label(label)));
        box->setFocus();
        return false;
    };
    // Code is checked first, so with both blank only the code message shows and the code box takes
    // the focus.
    if (!require(edtCode, "WareS01") || !require(edtName, "WareS02"))
        return;
    RWare ware = Collect();
    // A false return leaves the dialog open with the input.
    if (m_save(ware))
        accept();
}

bool EditWare(QWidget *owner, const RWare &ware, const TSaveCallback<RWare> &save)
{
    // The right is checked before the editor is built.
    CheckRight(Rights::Wares);
    TbuWareEditorFrm editor(owner, ware, save);
    // True only when the dialog was accepted, which OkClicked does after the save callback agreed.
    return editor.exec() == QDialog::Accepted;
}
