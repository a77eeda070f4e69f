#pragma once

#include "purchasing/BillModel.h"

#include "config/Operator.h"
#include "data/Database.h"
#include "data/Numbering.h"
#include "data/RecordSet.h"
#include "data/TableDecl.h"
#include "data/Transaction.h"

#include <QDateTime>

#include <functional>
#include <type_traits>

// The line type of a kind without lines (other payables).
struct TNoLines
{
    int dlId = 0;
    int MastId = 0;
};

// Whose login the guarded header update binds as the author: the operator saving (most
// kinds: only the author changes a bill) or the bill's own Billman (any operator may change
// an unaudited arrival).
enum class TUpdateAuthor { Operator, Record };

// What a bill kind declares for the store: its records and columns, its two selects and
// what differs. The header record carries Id, Code, Billman, BillTime, Checkman, CheckTime
// and RowVer (the version it was read at, which the declaration picks up by itself); a line
// record carries dlId and MastId.
template<class RHead, class RLine>
struct TBillDecl
{
    TBillKind Kind;
    const TRecordDecl<RHead> &Header;
    const TRecordDecl<RLine> *Lines = nullptr;     // nullptr: a kind without lines
    QList<RLine> RHead::*LineList = nullptr;
    QString HeaderSelect;       // the joined header select, parameter :Id
    QString LinesSelect;        // the joined lines select, parameter :MastId
    TUpdateAuthor UpdateAuthor = TUpdateAuthor::Operator;
    // Derived values after a load (line amounts from the header's rate …).
    std::function<void(RHead &)> AfterLoad;
    // Derived values before a save, so that a record built in code stores what the window
    // would show.
    std::function<void(RHead &)> BeforeSave;
    // The documents that refer to the bill; a refusal text when any does.
    std::function<TResult(TDatabase &, const RHead &)> CheckDelete;
    // Checked inside the save's transaction once the bill is written, so that what other
    // workstations committed meanwhile counts (a payment settling an arrival beyond its
    // amount); a refusal rolls the save back.
    std::function<TResult(TDatabase &, const RHead &)> CheckSave = nullptr;
    // What a failed line statement says, "%1" the line's position from 1; empty: the
    // header's text.
    QString LineFailure = {};
    // The documents that refer to stored lines the save is about to remove (the ids it
    // keeps given); a refusal text when any does. Asked inside the save's transaction, as
    // another workstation may have received against a line since the window removed it.
    std::function<TResult(TDatabase &, const RHead &, const QList<int> &kept)>
        CheckRemovedLines = nullptr;

    const TBillKindInfo &Info() const { return *BillKindInfo(Kind); }
};

// Header + lines of one bill kind: load, save, delete, audit and navigation by key, each
// save or delete in one transaction. A kind's bill class derives from the store with itself
// as TKind and provides `static const TBillDecl<RHead, RLine> &Decl()`. Refusals come back
// as texts: a bill that another workstation saved, audited or deleted since it was read is
// never overwritten (outdated), and a statement the database refuses rolls back and is told
// in the program's words.
template<class TKind, class RHead, class RLine = TNoLines>
class TBillStore
{
public:
    using TDecl = TBillDecl<RHead, RLine>;
    static constexpr bool HasLines = !std::is_same_v<RLine, TNoLines>;
    static_assert(TRecordDecl<RHead>::HasVersion,
                  "a bill header record carries RowVer, the version its window read");

    static bool Load(int id, RHead &bill, TDatabase &database = TheDatabase())
    {
        const TDecl &decl = TKind::Decl();
        TRecordSet set(database);
        set.OpenSQL(decl.HeaderSelect, {DBParam(QStringLiteral("Id"), id)});
        if (set.DataSet()->RecordCount() != 1)
            return false;
        RHead loaded;
        typename TRecordDecl<RHead>::TReader(decl.Header, set.DataSet()).Read(loaded);
        if constexpr (HasLines) {
            TRecordSet lines(database);
            lines.OpenSQL(decl.LinesSelect, {DBParam(QStringLiteral("MastId"), id)});
            TDataSet *d = lines.DataSet();
            QList<RLine> &list = loaded.*decl.LineList;
            list.reserve(d->RecordCount());
            const typename TRecordDecl<RLine>::TReader reader(*decl.Lines, d);
            for (d->First(); !d->Eof(); d->Next())
                list.append(reader.Record());
        }
        if (decl.AfterLoad)
            decl.AfterLoad(loaded);
        bill = std::move(loaded);
        return true;
    }

    // New bills get Id, Code, BillTime (and the operator as author when none is set).
    static TResult Save(RHead &bill, TDatabase &database = TheDatabase())
    {
        const TDecl &decl = TKind::Decl();
        RHead work = bill;
        if (decl.BeforeSave)
            decl.BeforeSave(work);
        const bool fresh = work.Id == 0;
        try {
            TTransaction transaction(database);
            if (TResult r = SaveHeader(database, work); !r)
                return r;
            if constexpr (HasLines) {
                if (TResult r = SaveLines(database, work, fresh); !r)
                    return r;
            }
            if (decl.CheckSave)
                if (TResult r = decl.CheckSave(database, work); !r)
                    return r;
            transaction.Commit();
        } catch (const EDatabaseError &e) {
            return Refused(database, e, work);
        }
        bill = std::move(work);
        return TResult::Done();
    }

    // The same bill as a new one (复制): no id, code or audit; the business date (date),
    // author and creation time of the fresh bill; the lines without keys.
    static RHead CopyAsNew(const RHead &bill, const RHead &fresh, QVariant RHead::*date)
    {
        RHead copy = bill;
        copy.Id = 0;
        copy.Code.clear();
        copy.*date = fresh.*date;
        copy.Billman = fresh.Billman;
        copy.BillTime = fresh.BillTime;
        copy.Checkman.clear();
        copy.CheckTime = QVariant();
        if constexpr (HasLines) {
            for (RLine &l : copy.*TKind::Decl().LineList)
                l.dlId = l.MastId = 0;
        }
        return copy;
    }

    // The documents that refer to the bill; ok when none.
    static TResult CheckDelete(const RHead &bill, TDatabase &database = TheDatabase())
    {
        const TDecl &decl = TKind::Decl();
        return decl.CheckDelete ? decl.CheckDelete(database, bill) : TResult::Done();
    }

    // Only by its author and only while not audited.
    static TResult Delete(const RHead &bill, TDatabase &database = TheDatabase())
    {
        const TBillKindInfo &info = TKind::Decl().Info();
        try {
            TTransaction transaction(database);
            // Checked again inside the transaction: a document made since the window asked
            // would otherwise be left pointing at deleted lines.
            if (TResult r = CheckDelete(bill, database); !r)
                return r;
            const TDBParameters key{DBParam(QStringLiteral("Id"), bill.Id)};
            if constexpr (HasLines)
                database.ExecSQL(QStringLiteral("delete from %1 where MastId=:Id")
                                     .arg(info.LineTable()), key);
            // Only the author deletes, and only the bill as the window showed it: the guard
            // binds the operator, not the record's author, and the version read.
            const int rows = database.ExecSQL(
                QStringLiteral("delete from %1 where Id=:Id and Billman=:Billman "
                               "and CheckTime is null and coalesce(RowVer,0)=:RowVer")
                    .arg(info.HeaderTable()),
                {DBParam(QStringLiteral("Id"), bill.Id),
                 DBParam(QStringLiteral("Billman"), TheOperator().LoginId),
                 DBParam(QStringLiteral("RowVer"), bill.RowVer)});
            if (rows == 1) {
                transaction.Commit();
                return TResult::Done();
            }
            transaction.Rollback();
            return BillModel::ExplainDelete(database, info, bill.Id, bill.RowVer);
        } catch (const EDatabaseError &e) {
            return TResult::Fail(DatabaseErrorText(e));
        } catch (const EOpenBuyError &e) {
            return TResult::Fail(e.Message());
        }
    }

    // Audits a bill without auditor, un-audits one with (the kind's audit right).
    static TResult Check(RHead &bill, TDatabase &database = TheDatabase())
    {
        return BillModel::CheckBill(database, TKind::Decl().Info(), bill.Id, bill.Checkman,
                                    bill.CheckTime, bill.RowVer);
    }

    static int PriorId(const RHead &bill, TDatabase &database = TheDatabase())
    {
        return BillModel::PriorId(database, TKind::Decl().Info(), bill.Id);
    }
    static int NextId(const RHead &bill, TDatabase &database = TheDatabase())
    {
        return BillModel::NextId(database, TKind::Decl().Info(), bill.Id);
    }
    static bool LastId(int &id, TDatabase &database = TheDatabase())
    {
        return BillModel::LastId(database, TKind::Decl().Info(), id);
    }

private:
    static QString InsertFailed() { return QStringLiteral("主表insert未返回正确标识,原因未知."); }

    static TResult SaveHeader(TDatabase &database, RHead &bill)
    {
        const TDecl &decl = TKind::Decl();
        const TBillKindInfo &info = decl.Info();
        const bool isNew = bill.Id == 0;
        if (isNew) {
            bill.Id = NewId(info.HeaderTable(), QStringLiteral("Id"), database);
            bill.BillTime = QDateTime::currentDateTime();
            bill.Code = NextBillCode(info.CodePrefix(), info.HeaderTable(), database);
            if (bill.Billman.isEmpty())
                bill.Billman = TheOperator().LoginId;
            if (database.ExecSQL(decl.Header.InsertSql(), decl.Header.Params(bill, true)) != 1)
                return TResult::Fail(InsertFailed());
            decl.Header.Wrote(bill, true);
            return TResult::Done();
        }
        const QString author = decl.UpdateAuthor == TUpdateAuthor::Record
            ? bill.Billman : TheOperator().LoginId;
        TDBParameters params = decl.Header.Params(bill, false);
        params.append(DBParam(QStringLiteral("Billman"), author));
        static const QString guarded =
            decl.Header.UpdateSql() + QStringLiteral(" and Billman=:Billman and CheckTime is null");
        if (database.ExecSQL(guarded, params) == 1) {
            decl.Header.Wrote(bill, false);
            return TResult::Done();
        }
        return BillModel::ExplainUpdate(database, info, bill.Id, author, bill.RowVer);
    }

    // fresh: the header was inserted by this save, so no stored line can have gone.
    static TResult SaveLines(TDatabase &database, RHead &bill, bool fresh)
    {
        const TDecl &decl = TKind::Decl();
        const TBillKindInfo &info = decl.Info();
        QList<RLine> &lines = bill.*decl.LineList;
        QList<int> kept;
        kept.reserve(lines.size());
        for (const RLine &l : lines)
            kept.append(l.dlId);
        if (decl.CheckRemovedLines)
            if (TResult r = decl.CheckRemovedLines(database, bill, kept); !r)
                return r;
        BillModel::RemoveOtherLines(database, info, bill.Id, kept);
        int nextId = 0;
        int position = 0;
        for (RLine &l : lines) {
            ++position;
            const bool isNew = l.dlId < 1;
            if (isNew) {
                // One read of the maximum per save; the keys of this save follow on from it.
                nextId = nextId == 0
                    ? NewId(info.LineTable(), QStringLiteral("dlId"), database) : nextId + 1;
                l.dlId = nextId;
            }
            l.MastId = bill.Id;
            const QString &sql = isNew ? decl.Lines->InsertSql() : decl.Lines->UpdateSql();
            if (database.ExecSQL(sql, decl.Lines->Params(l, isNew)) != 1) {
                if (!isNew && !fresh)
                    return BillModel::LineGone(position);
                return TResult::Fail(decl.LineFailure.isEmpty()
                                         ? InsertFailed() : decl.LineFailure.arg(position));
            }
        }
        return TResult::Done();
    }

    // A statement of the save refused: the records the bill names that are gone, or what the
    // failure means.
    static TResult Refused(TDatabase &database, const EDatabaseError &error, const RHead &bill)
    {
        const TDecl &decl = TKind::Decl();
        QList<TDBParameters> lines;
        if constexpr (HasLines) {
            for (const RLine &l : bill.*decl.LineList)
                lines.append(decl.Lines->Params(l, true));
        }
        return BillModel::Refused(database, error, decl.Info(), decl.Header.Params(bill, true),
                                  lines);
    }
};
