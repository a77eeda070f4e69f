/*
 * Builds the criteria controls of a search or report window from the kind each criterion of the
 * criteria record declares, and keeps one entry per control with closures that reset it, read its
 * value and, for a chosen record, read that record's name. Add picks the control by kind, Place
 * puts it into the main grid or into the hidden "更多条件" part, and the entry is appended to the
 * list. Reset and CopyTo then walk that list in the order the criteria were added. CopyTo writes
 * each value into the field of the same name in a criteria record, and writes the name into the
 * record's name field where there is one.
 */
#include "reports/frame/CriteriaPanel.h"

#include "data/RecordSet.h"
#include "grids/ui/FieldGrid.h"
#include "grids/ui/ksDateTimePicker.h"
#include "grids/ui/ksEdit.h"
#include "masterdata/ui/Lookups.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// An id of 0 or below means nothing is chosen and becomes a null QVariant.
QVariant IdOrNull(int id)
{
    return id > 0 ? QVariant(id) : QVariant();
}

// Blank or whitespace-only text gives null; other text loses its surrounding spaces, so " abc "
// gives "abc".
QVariant TextOrNull(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed);
}

// An empty picker stays null; a date becomes a QDateTime at midnight, the start of that day.
QVariant DayOrNull(const QVariant &date)
{
    return date.isNull() ? QVariant() : QVariant(QDateTime(date.toDate(), QTime(0, 0)));
}
} // namespace

// The main grid sits above the "更多条件" widget, which stays hidden until AddMoreToggle's box is
// checked.
TCriteriaPanel::TCriteriaPanel(TCustomWhere *where, QWidget *parent)
    : QWidget(parent), m_where(where)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(6);
    m_more = new QWidget(this);
    m_moreGrid = new QGridLayout(m_more);
    m_moreGrid->setContentsMargins(0, 0, 0, 0);
    m_moreGrid->setHorizontalSpacing(6);
    m_more->hide();
    layout->addLayout(m_grid);
    layout->addWidget(m_more);
}

// Every control is chosen from the criterion the record declares for its field, so the field must
// belong to the panel's criteria record.
const TCriterion &TCriteriaPanel::CriterionFor(const TField *field) const
{
    const TCriterion *criterion = m_where->CriterionOf(field);
    Q_ASSERT_X(criterion, "TCriteriaPanel", "the field is no criterion of the record");
    return *criterion;
}

QWidget *TCriteriaPanel::Add(const TField *field, const QString &caption, TCriterionPlace place,
                             TCriterionStyle style)
{
    // The switch picks the control from the criterion's kind and fills the entry's Reset and
    // Value. Flag leaves early through AddCheck, which gives the criterion's CheckedValue when
    // checked and null when not.
    const TCriterion &criterion = CriterionFor(field);
    TEntry entry;
    entry.Name = field->FieldName;
    // Set only by MakeLookup for controls that browse; it is handed to PlaceField with the
    // control.
    std::function<void()> browse;
    switch (criterion.Kind) {
    case TCriterionKind::FromDate:
    case TCriterionKind::ToDate:
        MakeDate(entry, style);
        break;
    case TCriterionKind::Lookup:
        MakeLookup(entry, criterion, style, browse);
        break;
    case TCriterionKind::Choice: {
        auto *combo = new TChoiceCombo(criterion.Items, this);
        combo->Fill();
        entry.Control = combo;
        entry.Reset = [combo] { combo->Select(QVariant()); };
        entry.Value = [combo] { return combo->Get(); };
        break;
    }
    case TCriterionKind::Flag:
        return AddCheck(field, caption, place, criterion.CheckedValue);
    case TCriterionKind::Text:
    case TCriterionKind::Link: {
        auto *edit = new TksEdit(this);
        entry.Control = edit;
        entry.Reset = [edit] { edit->clear(); };
        entry.Value = [edit] { return TextOrNull(edit->text()); };
        break;
    }
    }
    // With a name field, CopyTo also writes the chosen record's name from the entry's Text.
    if (criterion.NameField)
        entry.NameField = criterion.NameField->FieldName;
    Place(entry, caption, place, std::move(browse));
    m_entries.append(std::move(entry));
    // The entry just appended is the last one, so this returns the new control.
    return m_entries.last().Control;
}

QCheckBox *TCriteriaPanel::AddCheck(const TField *field, const QString &caption,
                                    TCriterionPlace place, const QVariant &checkedValue,
                                    const QVariant &uncheckedValue)
{
    // The caption is the box's own text, so Place gets an empty caption and the entry may have no
    // label.
    auto *box = new QCheckBox(caption, this);
    TEntry entry;
    entry.Name = field->FieldName;
    entry.Control = box;
    entry.Reset = [box] { box->setChecked(false); };
    entry.Value = [box, checkedValue, uncheckedValue] {
        return box->isChecked() ? checkedValue : uncheckedValue;
    };
    Place(entry, QString(), place, {});
    m_entries.append(std::move(entry));
    return box;
}

QCheckBox *TCriteriaPanel::AddMoreToggle(TCriterionPlace place)
{
    m_moreToggle = new QCheckBox(QStringLiteral("更多条件"), this);
    // Each caption-control pair takes two grid columns, caption first. The toggle starts in the
    // control column and spans the rest: Column 1, Span 2 gives grid column 3, three columns wide.
    m_grid->addWidget(m_moreToggle, place.Row, place.Column * 2 + 1, 1, place.Span * 2 - 1);
    connect(m_moreToggle, &QCheckBox::toggled, m_more, &QWidget::setVisible);
    return m_moreToggle;
}

void TCriteriaPanel::MakeDate(TEntry &entry, TCriterionStyle style)
{
    auto *date = new TksDateTimePicker(this, true);
    date->Editor()->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date->Editor()->setCalendarPopup(true);
    entry.Control = date;
    // The style is captured, so each reset recomputes its default: Today takes the date at reset
    // time, not the date the window opened.
    entry.Reset = [date, style] {
        if (style == TCriterionStyle::MonthStart) {
            date->FirstOfMonth();
        } else if (style == TCriterionStyle::Today) {
            date->SetAsDate(QDate::currentDate());
        } else {
            date->SetAsDate(QVariant());
        }
    };
    entry.Value = [date] { return DayOrNull(date->AsDate()); };
}

void TCriteriaPanel::MakeLookup(TEntry &entry, const TCriterion &criterion,
                                TCriterionStyle style, std::function<void()> &browse)
{
    // A category is chosen by its code, every other record by its id.
    if (criterion.Table == QLatin1String("wareclass")) {
        auto *edit = new TLookupEdit(CategoryLookup(), this);
        entry.Control = edit;
        browse = [edit] { edit->Browse(); };
        entry.Reset = [edit] { edit->ClearHeld(); };
        entry.Value = [edit] {
            return edit->HeldId() > 0 ? TextOrNull(edit->Held<RWareCata>().Code) : QVariant();
        };
        entry.Text = [edit] {
            return edit->HeldId() > 0 ? edit->Held<RWareCata>().Name : QString();
        };
        return;
    }
    // Records of tables without a descriptor come from their rows.
    const TMasterDecl *decl = FindMasterDecl(criterion.Table);
    if (!decl) {
        MakeRecordList(entry, criterion.Table);
        return;
    }
    using TBy = TMasterDecl::TLookupBy;
    // An edit when the descriptor asks for one, or for EditOrCombo unless the style is List. Every
    // other descriptor gets a combo, which also gets "..." through Pick when the descriptor is
    // EditOrCombo.
    if (decl->LookupBy == TBy::Edit
        || (decl->LookupBy == TBy::EditOrCombo && style != TCriterionStyle::List)) {
        auto *edit = new TLookupEdit(*decl, this);
        entry.Control = edit;
        browse = [edit] { edit->Browse(); };
        entry.Reset = [edit] { edit->ClearHeld(); };
        entry.Value = [edit] { return IdOrNull(edit->HeldId()); };
        // Empty while nothing is held, so CopyTo writes null into the name field.
        entry.Text = [edit] { return edit->HeldId() > 0 ? edit->text() : QString(); };
        return;
    }
    auto *combo = new TLookupCombo(*decl, this);
    combo->Fill();
    entry.Control = combo;
    if (decl->LookupBy == TBy::EditOrCombo)
        browse = [combo] { combo->Pick(); };
    // Selecting id 0 is the reset, and IdOrNull reads it back as null.
    entry.Reset = [combo] { combo->SelectId(0); };
    entry.Value = [combo] { return IdOrNull(combo->SelectedId()); };
    entry.Text = [combo] { return combo->SelectedName(); };
}

void TCriteriaPanel::MakeRecordList(TEntry &entry, const QString &table)
{
    auto *combo = new TLookupCombo(this);
    TRecordSet rows;
    // The table needs Id and Name columns. Its rows are read once here, in Id order, when the
    // control is made.
    rows.OpenSQL(QStringLiteral("select Id, Name from %1 order by Id").arg(table));
    combo->FillFrom(*rows.DataSet());
    entry.Control = combo;
    entry.Reset = [combo] { combo->SelectId(0); };
    entry.Value = [combo] { return IdOrNull(combo->SelectedId()); };
    entry.Text = [combo] { return combo->SelectedName(); };
}

void TCriteriaPanel::Place(TEntry &entry, const QString &caption, TCriterionPlace place,
                           std::function<void()> browse)
{
    // A More criterion goes into the hidden part's grid and is reparented to it, so the toggle
    // hides it with that part.
    QGridLayout *grid = place.More ? m_moreGrid : m_grid;
    entry.Control->setObjectName(entry.Name);
    entry.Control->setParent(place.More ? m_more : this);
    // PlaceField returns the caption label and stores the cell it made through &entry.Cell, which
    // SetCriterionVisible later shows or hides.
    entry.Caption = PlaceField(grid, place.Row, place.Column, caption, entry.Control,
                               std::move(browse), place.Span, &entry.Cell);
}

QWidget *TCriteriaPanel::FindControl(const TField *field) const
{
    // The first entry with the field's name wins.
    for (const TEntry &entry : m_entries)
        if (entry.Name == field->FieldName)
            return entry.Control;
    return nullptr;
}

QLabel *TCriteriaPanel::CaptionOf(const TField *field) const
{
    for (const TEntry &entry : m_entries)
        if (entry.Name == field->FieldName)
            return entry.Caption;
    return nullptr;
}

void TCriteriaPanel::SetCriterionVisible(const TField *field, bool visible)
{
    for (const TEntry &entry : m_entries)
        if (entry.Name == field->FieldName) {
            // The whole cell is hidden. The caption is tested first because a check box entry may
            // have none.
            entry.Cell->setVisible(visible);
            if (entry.Caption)
                entry.Caption->setVisible(visible);
        }
}

void TCriteriaPanel::Reset()
{
    // Each entry's own Reset, in the order the criteria were added.
    for (const TEntry &entry : m_entries)
        entry.Reset();
}

void TCriteriaPanel::CopyTo(TCustomWhere &where, bool clearFirst) const
{
    // Without clearFirst, fields that no entry names keep what the record already held.
    if (clearFirst)
        where.Clear();
    TDataSet *row = where.DataSet();
    for (const TEntry &entry : m_entries) {
        // Entries whose field the record lacks are skipped, so one panel can fill the records of
        // different views that share field names.
        if (TField *field = row->FindField(entry.Name))
            field->SetValue(entry.Value());
        // Only lookups set Text, so a choice or text criterion with a name field writes nothing
        // there.
        if (entry.NameField.isEmpty() || !entry.Text)
            continue;
        if (TField *name = row->FindField(entry.NameField))
            name->SetValue(TextOrNull(entry.Text()));
    }
}
