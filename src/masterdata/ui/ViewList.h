#pragma once

#include "config/Operator.h"
#include "data/Exceptions.h"
#include "data/Messages.h"
#include "data/Result.h"
#include "masterdata/ui/MasterDecl.h"
#include "shell/base/Refusal.h"

#include <functional>

class QWidget;
class TDataSet;
class TField;

// What a list window and the list picker do with a master list, whatever its table: one
// list window and one picker serve every table through it.
class IViewList
{
public:
    virtual ~IViewList() = default;

    // The table's descriptor: title, layouts, report group, right, importer.
    virtual const TMasterDecl &Decl() const = 0;
    // The set the window shows (the list object itself).
    virtual TDataSet *ListSet() = 0;
    // The editor on a new record; a saved record is appended to the list.
    virtual void AddItem(QWidget *owner) = 0;
    // The editor on the current record; a saved record replaces the row.
    virtual void EditItem(QWidget *owner) = 0;
    // Deletes the current record after confirmation; a refused delete leaves the list as
    // it was and says why.
    virtual void DeleteItem(QWidget *owner) = 0;
    virtual void Refresh() = 0;
    // The fields offered for quick search, in order.
    virtual void EnumSearchFields(const std::function<void(TField *)> &callback) = 0;
    // Hands the current record to the pick callback; true when it was accepted.
    virtual bool PickCurrent() = 0;

    // Prints the list through its report group.
    void PrintList(QWidget *owner);
    // Runs the import wizard for the table, or says that the table is entered by hand.
    void ImportItems(QWidget *owner);
    // Whether 导入 can run: tables without an importer say so when asked; tables with one
    // wait for the import wizard to be installed.
    bool CanImport() const;
    QString ImportKind() const { return Decl().ImportKind; }
    int ReportGroup() const { return Decl().ReportGroup; }
    // The right that add, edit, delete and import need.
    int Right() const { return Decl().Right; }
};

// The import wizard, installed by the module that has it: it imports the given kind into
// the database and returns whether anything was imported.
using TImportWizard = std::function<bool(QWidget *owner, const QString &kind)>;
TImportWizard &ImportWizard();

// The list's own message when bills stand in the way of a delete, with the reason.
void ShowIntegrity(const QString &reason);

// After a refused save or delete of a master record: tells the refusal (as a box of the
// given kind); a record refused as outdated that the operator wants read again is read into
// stored. False when there is nothing to read (the refusal was another, the operator keeps
// the input, the record is gone: told).
template<class TSet, class R>
bool ReadAgainAfter(const TResult &refused, int id, R &stored,
                    TMessageLayer::Kind kind = TMessageLayer::Kind::Error)
{
    if (!TellRefusal(refused, QStringLiteral("该资料"), kind))
        return false;
    if (TSet::GetById(id, stored))
        return true;
    ShowInfo(QStringLiteral("该资料已被其他用户删除."));
    return false;
}

// Deletes one record over the version it was read at: references are looked up first so
// that the operator sees the list's own message (and only that one); a bill saved meanwhile
// that names the record makes the database keep it, and the delete says so. A record that
// another workstation changed since is not deleted; when the operator wants it read again,
// reread gets the stored record.
template<class TSet, class R>
bool DeleteChecked(const R &record, const std::function<void(const R &stored)> &reread)
{
    const QString refused = TSet::Table().References(record.Id);
    if (!refused.isEmpty()) {
        ShowIntegrity(refused);
        return false;
    }
    const TResult deleted = TSet::Delete(record.Id, record.RowVer);
    if (deleted)
        return true;
    R stored;
    if (ReadAgainAfter<TSet>(deleted, record.Id, stored, TMessageLayer::Kind::Info))
        reread(stored);
    return false;
}

// The list object of a master table: the table's record set with the list operations, all
// read from the table's descriptor, and a pick callback that receives the table's record.
template<class TSet>
class TViewListOf : public TSet, public IViewList
{
public:
    using TRecord = TRecordOf<TSet>;
    std::function<bool(const TRecord &)> OnPick;

    TViewListOf() : m_decl(MasterDecl<TSet>()) {}

    const TMasterDecl &Decl() const override { return m_decl; }
    // The sets are query sets that own their data set, they are none themselves.
    TDataSet *ListSet() override { return this->DataSet(); }

    void AddItem(QWidget *owner) override
    {
        CheckRight(m_decl.Right);
        m_decl.Editor(owner, NewRecord(), Saver(), Remover());
    }
    void EditItem(QWidget *owner) override
    {
        CheckRight(m_decl.Right);
        if (HasCurrent())
            m_decl.Editor(owner, this->AsData(), Saver(), Remover());
    }
    void DeleteItem(QWidget *) override
    {
        CheckRight(m_decl.Right);
        if (!HasCurrent())
            return;
        const TRecord record = this->AsData();
        if (ConfirmDelete(m_decl.DeleteNamesRecord ? record.Name : QString())
            && DeleteChecked<TSet>(record, Rereader()))
            this->DeleteCurrent();
    }
    void Refresh() override { this->LoadAll(); }
    void EnumSearchFields(const std::function<void(TField *)> &callback) override
    {
        for (TField *TSet::*field : m_decl.SearchFields)
            callback(this->*field);
    }
    bool PickCurrent() override { return OnPick && HasCurrent() && OnPick(this->AsData()); }

protected:
    // The record 添加 starts the editor on.
    virtual TRecord NewRecord() const { return TRecord(); }

private:
    bool HasCurrent() const { return this->DataSet()->Active() && !this->DataSet()->IsEmpty(); }
    // Saves through the set's class-level save and writes the saved record into the list,
    // so that the list never reloads for one changed row. A refusal is told and the editor
    // stays open with the input. A record that another workstation changed meanwhile can be
    // read again instead: the list shows the stored record and the editor gets it back as
    // saved.
    TSaveCallback<TRecord> Saver()
    {
        return [this](TRecord &record) {
            const TResult saved = TSet::Save(record);
            if (saved) {
                this->SetAsData(record);
                return true;
            }
            TRecord stored;
            if (!ReadAgainAfter<TSet>(saved, record.Id, stored))
                return false;
            this->SetAsData(stored);
            record = stored;
            return true;
        };
    }
    // An editor that deletes the record it shows takes the row out of the list with it.
    std::function<bool(const TRecord &)> Remover()
    {
        return [this](const TRecord &record) {
            if (!DeleteChecked<TSet>(record, Rereader()))
                return false;
            TDataSet *data = this->DataSet();
            if (data->Active() && data->Locate(QStringLiteral("Id"), record.Id))
                this->DeleteCurrent();
            return true;
        };
    }
    // A record read again after a refused delete replaces its row.
    std::function<void(const TRecord &)> Rereader()
    {
        return [this](const TRecord &stored) { this->SetAsData(stored); };
    }

    const TMasterDeclOf<TSet> &m_decl;
};

// The goods list: reloads with its criteria, and new goods start in a chosen category.
class TWareList : public TViewListOf<TWareSet>
{
public:
    void Refresh() override;    // the goods query with the current criteria
    // The category new goods start in (the node chosen in a tree beside the list).
    RWareCata DefaultCategory;

protected:
    RWare NewRecord() const override;
};

using TSupplierList = TViewListOf<TSupplierSet>;
using TEmployeeList = TViewListOf<TEmployeeSet>;
