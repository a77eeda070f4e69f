#pragma once

#include "data/CustomWhere.h"
#include "grids/ui/ksComboBox.h"
#include "grids/ui/ksEdit.h"
#include "masterdata/ui/MasterDecl.h"

#include <QList>
#include <QVariant>

#include <functional>
#include <memory>

class TDataSet;

// The rows a lookup holds: the key, name and record of each, in order.
class TLookupRows
{
public:
    virtual ~TLookupRows() = default;
    virtual int Count() const = 0;
    virtual int IdAt(int index) const = 0;
    virtual QString NameAt(int index) const = 0;
    // Appends "(全部)": a record with Id -1.
    virtual void AppendAll() = 0;
    // Keeps the row at index alone (none when the index is outside the rows).
    virtual void KeepOnly(int index) = 0;
    // The key of a cleared record: 0, or -1 for a category.
    virtual int ClearedId() const = 0;
    // The first row with that key; -1 when none has it.
    int IndexOf(int id) const;
};

template<class TRecord>
class TLookupRowsOf : public TLookupRows
{
public:
    QList<TRecord> Rows;

    int Count() const override { return int(Rows.size()); }
    int IdAt(int index) const override { return Rows.at(index).Id; }
    QString NameAt(int index) const override { return Rows.at(index).Name; }
    void AppendAll() override
    {
        TRecord all;
        all.Id = -1;
        Rows.append(all);
    }
    void KeepOnly(int index) override
    {
        Rows = index >= 0 && index < Rows.size() ? QList<TRecord>{Rows.at(index)}
                                                 : QList<TRecord>();
    }
    int ClearedId() const override { return Cleared().Id; }
    // The record at an index; a cleared record outside the rows.
    TRecord At(int index) const
    {
        return index >= 0 && index < Rows.size() ? Rows.at(index) : Cleared();
    }
    // The index of the record: found by its key, or appended.
    int Take(const TRecord &record)
    {
        const int index = IndexOf(record.Id);
        if (index >= 0)
            return index;
        Rows.append(record);
        return int(Rows.size()) - 1;
    }

private:
    static TRecord Cleared()
    {
        TRecord cleared;
        cleared.Clear();
        return cleared;
    }
};

// A drop-down list of the rows of one master table: the item text is the row's name, the
// item holds the row's record. Delete clears the choice; Pick opens the list picker and
// adds a picked record that the list did not hold yet.
class TLookupCombo : public TksComboBox
{
    Q_OBJECT
public:
    // A combo over a master table: MasterDecl<TSupplierSet>().
    explicit TLookupCombo(const TMasterDecl &table, QWidget *parent = nullptr);
    // A combo over rows the window gives (FillFrom) or over a pick list (FillPickList).
    explicit TLookupCombo(QWidget *parent = nullptr);
    // The table; nullptr for a combo over given rows.
    const TMasterDecl *Decl() const { return m_table; }

    // Reloads the items from the table, keeping nothing selected; withAll appends
    // "(全部)" (Id -1) and then selects the first item (departments and warehouses).
    void Fill(bool withAll = false);
    // The pick list's lines: free text stays allowed.
    void FillPickList(int pickListKind);
    // Any set with fields Id and Name, in its order; the items hold RItem records.
    void FillFrom(TDataSet &set);

    // The selected record's key, 0 when nothing is selected (-1 for "(全部)").
    int SelectedId() const;
    QString SelectedName() const;
    // Selects the first item with that key; no item when none has it.
    void SelectId(int id);
    // The selected record, of the table's record type; a cleared record when nothing is
    // selected.
    template<class TRecord>
    TRecord Selected() const
    {
        const auto *rows = dynamic_cast<const TLookupRowsOf<TRecord> *>(m_rows.get());
        Q_ASSERT_X(rows || !m_rows, "TLookupCombo::Selected", "the combo holds other records");
        return rows ? rows->At(currentIndex()) : TLookupRowsOf<TRecord>().At(-1);
    }

    // Opens the list picker over the table (tables with a picker); true when one was picked.
    bool Pick();
    // The picker layout of the table (1213 departments, 1214 employees, 1295 suppliers …).
    int PickerLayout() const;

signals:
    // The choice changed (by the user, Delete, or a pick).
    void Changed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ShowRows(bool withAll);

    const TMasterDecl *m_table = nullptr;
    std::unique_ptr<TLookupRows> m_rows;
};

// The fixed-choice lists of the finders and reports.
enum class TChoiceKind { Sign, CheckStatus, InvoiceStatus, CompletionStatus, InspectionStatus };

class TChoiceCombo : public TksComboBox
{
    Q_OBJECT
public:
    explicit TChoiceCombo(TChoiceKind kind, QWidget *parent = nullptr);
    TChoiceCombo(const TChoices &items, QWidget *parent = nullptr);
    void Fill();
    // The selected item's value, NULL when nothing is selected.
    QVariant Get() const;
    // Selects the item with that value; NULL selects nothing.
    void Select(const QVariant &value);

private:
    TChoices m_items;
};

// An edit box holding one chosen record of a source (a master table, the categories); the
// text shows it, Browse opens the source's picker.
class TLookupEdit : public TksEdit
{
    Q_OBJECT
public:
    explicit TLookupEdit(const TLookupSource &source, QWidget *parent = nullptr);
    const TLookupSource &Source() const { return m_source; }

    // The held record, of the source's record type; a cleared one when none is held.
    template<class TRecord>
    TRecord Held() const
    {
        const auto *rows = dynamic_cast<const TLookupRowsOf<TRecord> *>(m_held.get());
        Q_ASSERT_X(rows, "TLookupEdit::Held", "the edit holds other records");
        return rows ? rows->At(0) : TLookupRowsOf<TRecord>().At(-1);
    }
    // Stores a copy of the record and shows it.
    template<class TRecord>
    void SetHeld(const TRecord &record)
    {
        auto *rows = dynamic_cast<TLookupRowsOf<TRecord> *>(m_held.get());
        Q_ASSERT_X(rows, "TLookupEdit::SetHeld", "the edit holds other records");
        if (!rows)
            return;
        rows->Rows = {record};
        ShowHeld();
    }
    // The pick callback: store, show, raise Changed, true.
    template<class TRecord>
    bool Accept(const TRecord &record)
    {
        SetHeld(record);
        emit Changed();
        return true;
    }
    // The held record's key; 0 (-1 for a category) when none.
    int HeldId() const;
    void ClearHeld();

    // Opens the source's picker (suppliers 1295, goods 1219, the category picker).
    void Browse();

signals:
    void Changed();

private:
    void ShowHeld();

    const TLookupSource &m_source;
    std::unique_ptr<TLookupRows> m_held;
};
