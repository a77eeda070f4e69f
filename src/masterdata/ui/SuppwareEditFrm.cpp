/*
 * Edits the price, tax price and notes of one supplier–goods row in a dialog. The supplier and the
 * five goods texts come from the passed RSuppware and stay read-only. OkClicked copies the stored
 * item, overwrites only the three editable members and saves through the shared TSuppwareSet. When
 * that save is refused, ReadAgainAfter may fetch the stored row, which then goes into the set and
 * closes the dialog. Item() afterwards returns whatever was saved or read.
 */
#include "masterdata/ui/SuppwareEditFrm.h"

#include "data/Exceptions.h"
#include "data/Messages.h"
#include "grids/ui/ksEdit.h"
#include "masterdata/WareCaptions.h"
#include "masterdata/ui/EditorForm.h"
#include "masterdata/ui/ViewList.h"

namespace {
QVariant ValueOf(const std::optional<double> &v)
{
    // An absent price becomes a null variant, so the number box starts empty rather than showing
    // 0.
    return v ? QVariant(*v) : QVariant();
}

std::optional<double> NumberOf(const TksEdit *edit)
{
    const QVariant v = edit->AsVariant();
    // An empty box yields no value, so clearing a price stores none instead of zero.
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}
} // namespace

TSuppwareEditFrm::TSuppwareEditFrm(QWidget *owner, TSuppwareSet &prices, const RSuppware &item)
    : TADlgFrm(owner, QStringLiteral("SuppwareEditFrm")), m_prices(prices), m_item(item)
{
    setWindowTitle(item.Id > 0 ? QStringLiteral("修改供货信息") : QStringLiteral("添加供货信息"));
    TEditorForm form(Client());
    edtSupplier = form.AddEdit(QStringLiteral("供应商"), QStringLiteral("edtSupplier"), 0);
    edtSupplier->setText(item.SuppName);
    edtSupplier->setReadOnly(true);
    const QStringList names = WareCaptions::TextNames();
    // Expects TextNames to hold at least five names; each one fills one goods box and its caption.
    for (int i = 0; i < 5; ++i) {
        TksEdit *edit = form.AddEdit(WareCaptions::Caption(names[i]),
                                     QStringLiteral("edt") + names[i], 0);
        edit->setText(item.WareS[size_t(i)]);
        edit->setReadOnly(true);
        // Click focus keeps Tab on the editable boxes; focus starts on the price.
        edit->setFocusPolicy(Qt::ClickFocus);
        edtWare[size_t(i)] = edit;
    }
    edtSupplier->setFocusPolicy(Qt::ClickFocus);
    edtPrice = form.AddNumber(QStringLiteral("单价"), QStringLiteral("edtPrice"));
    edtTaxPrice = form.AddNumber(QStringLiteral("含税价"), QStringLiteral("edtTaxPrice"));
    edtNotes = form.AddEdit(QStringLiteral("备注"), QStringLiteral("edtNotes"), 250);
    edtPrice->SetAsVariant(ValueOf(item.Price));
    edtTaxPrice->SetAsVariant(ValueOf(item.TaxPrice));
    edtNotes->setText(item.Notes);
    edtPrice->setFocus();
}

void TSuppwareEditFrm::OkClicked()
{
    RSuppware item = m_item;
    item.Price = NumberOf(edtPrice);
    item.TaxPrice = NumberOf(edtTaxPrice);
    item.Notes = edtNotes->text();
    if (const TResult saved = m_prices.SaveItem(item); !saved) {
        // Read again: the list shows the stored price and the editor closes.
        if (!ReadAgainAfter<TSuppwareSet>(saved, item.Id, item))
            return;
        // The row read again replaces the set's row, and the dialog closes with it as m_item.
        m_prices.SetAsData(item);
    }
    m_item = item;
    accept();
}
