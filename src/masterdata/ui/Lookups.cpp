/*
 * Implements the lookup widgets: combo boxes listing the rows of a master table, a pick list or a
 * data set; a combo over fixed choices; and an edit box holding one record. Each table-backed
 * widget keeps a TLookupRows object and reads keys and names from it. In a combo, row i matches
 * item i; in the edit, the rows hold at most one record. Pick and Browse pass these rows to the
 * source's PickInto. Its callback gets the index of the picked record, found or appended, then
 * updates the display and raises Changed.
 */
#include "masterdata/ui/Lookups.h"

#include "config/PickList.h"
#include "data/CustomWhere.h"
#include "data/DataSet.h"
#include "masterdata/ItemSet.h"

#include <QKeyEvent>

// A linear scan where the first match wins, so duplicate keys resolve to the earliest row: for
// keys {5, 7, 7}, IndexOf(7) is 1.
int TLookupRows::IndexOf(int id) const
{
    for (int i = 0; i < Count(); ++i)
        if (IdAt(i) == id)
            return i;
    return -1;
}

// ---- TLookupCombo -----------------------------------------------------------------------

TLookupCombo::TLookupCombo(QWidget *parent) : TksComboBox(parent)
{
    setMinimumContentsLength(8);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // QComboBox raises activated only when the user chooses an item, so Fill, SelectId and other
    // setCurrentIndex calls do not raise Changed.
    connect(this, &QComboBox::activated, this, &TLookupCombo::Changed);
}

TLookupCombo::TLookupCombo(const TMasterDecl &table, QWidget *parent) : TLookupCombo(parent)
{
    m_table = &table;
    // Empty rows of the table's record type, so Selected<TRecord> and Pick work before any Fill.
    m_rows = table.NewRows();
}

void TLookupCombo::ShowRows(bool withAll)
{
    // Items are added in row order so that item i shows row i, which SelectedId and Pick rely on.
    clear();
    for (int i = 0; i < m_rows->Count(); ++i)
        addItem(m_rows->NameAt(i));
    if (withAll) {
        // AppendAll comes after the loop, so "(全部)" and its Id -1 row are last. With rows A and B,
        // the items are A, B, (全部), and index 0 selects A.
        m_rows->AppendAll();
        addItem(QStringLiteral("(全部)"));
        setCurrentIndex(0);
    } else {
        setCurrentIndex(-1);
    }
}

void TLookupCombo::Fill(bool withAll)
{
    if (!m_table)
        return;
    // Replaces the rows wholesale, so any earlier selection is lost.
    m_rows = m_table->ReadRows();
    ShowRows(withAll);
}

void TLookupCombo::FillPickList(int pickListKind)
{
    clear();
    // With no rows, SelectedId returns 0, SelectId selects nothing and Pick returns false; only
    // SelectedName reflects the choice.
    m_rows.reset();
    setEditable(true);
    addItems(TPickList::Items(pickListKind));
    setCurrentIndex(-1);
}

void TLookupCombo::FillFrom(TDataSet &set)
{
    auto rows = std::make_unique<TLookupRowsOf<RItem>>();
    TField *id = set.FieldByName(QStringLiteral("Id"));
    TField *name = set.FieldByName(QStringLiteral("Name"));
    // Each record is RItem with the key and the name; the third member is left empty. The loop
    // leaves the set at Eof.
    for (set.First(); !set.Eof(); set.Next())
        rows->Rows.append({id->AsInteger(), name->AsString(), QString()});
    m_rows = std::move(rows);
    ShowRows(false);
}

int TLookupCombo::SelectedId() const
{
    const int index = currentIndex();
    // An index beyond the rows reads as no selection, 0, rather than reaching IdAt.
    if (!m_rows || index < 0 || index >= m_rows->Count())
        return 0;
    return m_rows->IdAt(index);
}

QString TLookupCombo::SelectedName() const
{
    // Reads the item text, so it also works for pick-list combos, which have no rows.
    return currentIndex() < 0 ? QString() : itemText(currentIndex());
}

void TLookupCombo::SelectId(int id)
{
    // An unknown key gives IndexOf -1, which clears the selection.
    setCurrentIndex(m_rows ? m_rows->IndexOf(id) : -1);
}

int TLookupCombo::PickerLayout() const
{
    return m_table ? m_table->PickerLayout : 0;
}

bool TLookupCombo::Pick()
{
    if (!m_table || !m_rows)
        return false;
    return m_table->PickInto(this, *m_rows, currentIndex(), [this](int index) {
        // Take appended a record the combo did not list. With 3 items, the new record lands at
        // index 3, which equals count(), so its item is added before selecting.
        if (index >= count())
            addItem(m_rows->NameAt(index));
        setCurrentIndex(index);
        emit Changed();
    });
}

void TLookupCombo::keyPressEvent(QKeyEvent *event)
{
    // Decided before the base class handles the key. Only Delete on a non-editable combo raises
    // Changed afterwards.
    const bool clearing = event->key() == Qt::Key_Delete && !isEditable();
    TksComboBox::keyPressEvent(event);
    if (clearing)
        emit Changed();
}

// ---- TChoiceCombo -----------------------------------------------------------------------

namespace {
TChoices ChoicesOf(TChoiceKind kind)
{
    // A kind with no case here yields an empty choice list.
    switch (kind) {
    case TChoiceKind::Sign: return Choices::Sign();
    case TChoiceKind::CheckStatus: return Choices::Audit();
    case TChoiceKind::InvoiceStatus: return Choices::Invoice();
    case TChoiceKind::CompletionStatus: return Choices::Completion();
    case TChoiceKind::InspectionStatus: return Choices::Inspection();
    }
    return {};
}
} // namespace

TChoiceCombo::TChoiceCombo(TChoiceKind kind, QWidget *parent)
    : TChoiceCombo(ChoicesOf(kind), parent)
{
}

TChoiceCombo::TChoiceCombo(const TChoices &items, QWidget *parent)
    : TksComboBox(parent), m_items(items)
{
}

void TChoiceCombo::Fill()
{
    clear();
    // The value is stored as item data, so Get and Select work by value, not by text.
    for (const TChoice &c : m_items)
        addItem(c.Text, c.Value);
    setCurrentIndex(-1);
}

QVariant TChoiceCombo::Get() const
{
    return currentIndex() < 0 ? QVariant() : itemData(currentIndex());
}

void TChoiceCombo::Select(const QVariant &value)
{
    int found = -1;
    // A null value skips the search and selects nothing; otherwise the first item with an equal
    // value wins, and no match gives -1.
    if (!value.isNull())
        for (int i = 0; i < count() && found < 0; ++i)
            if (itemData(i) == value)
                found = i;
    setCurrentIndex(found);
}

// ---- TLookupEdit ------------------------------------------------------------------------

TLookupEdit::TLookupEdit(const TLookupSource &source, QWidget *parent)
    : TksEdit(parent), m_source(source), m_held(source.NewRows())
{
}

int TLookupEdit::HeldId() const
{
    // With nothing held, the key comes from the rows' cleared record.
    return m_held->Count() > 0 ? m_held->IdAt(0) : m_held->ClearedId();
}

void TLookupEdit::ClearHeld()
{
    // An index outside the rows empties them.
    m_held->KeepOnly(-1);
    clear();
}

void TLookupEdit::ShowHeld()
{
    setText(m_held->Count() > 0 ? m_source.DisplayText(*m_held, 0) : QString());
}

void TLookupEdit::Browse()
{
    // After Take, KeepOnly cuts the rows back to the picked record. Holding A at 0 and picking B
    // appends B at 1; KeepOnly(1) then leaves [B].
    m_source.PickInto(this, *m_held, m_held->Count() > 0 ? 0 : -1, [this](int index) {
        m_held->KeepOnly(index);
        ShowHeld();
        emit Changed();
    });
}
