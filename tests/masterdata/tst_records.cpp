/*
 * Checks the master-record sets other than goods against a full test database rebuilt before each
 * test. It covers saving and reading back, key numbering, row versions that refuse stale saves and
 * deletes, references that block deletes, and rollback when a statement fails. Tests work through
 * the static Save, GetById, Delete and Check functions and verify with Count, which runs one query
 * and returns the first field. Refusals come back as a TResult whose Text and Outdated flag are
 * inspected; the core shows no message itself. NewRecordsTest hands out an instance.
 */
#include "masterdata/TestObjects.h"
#include "support/TestSupport.h"

#include "config/Settings.h"
#include "data/Numbering.h"
#include "data/RecordSet.h"
#include "masterdata/CataAssignSet.h"
#include "masterdata/DeptSet.h"
#include "masterdata/EmployeeSet.h"
#include "masterdata/HouseSet.h"
#include "masterdata/ItemSet.h"
#include "masterdata/SupplierDocsSet.h"
#include "masterdata/SupplierSet.h"
#include "masterdata/SuppwareSet.h"
#include "masterdata/UnitSet.h"
#include "masterdata/WareCataSet.h"
#include "masterdata/WareSet.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Reads the first field of the first row as an integer; every query here is a count(*) or a single
// id.
int Count(const QString &sql)
{
    TRecordSet set;
    set.OpenSQL(sql);
    return set.DataSet()->Field(0)->AsInteger();
}

// Kept as UTF-8 bytes and converted with QString::fromUtf8; every reference refusal text must
// contain it.
const char *const StandardRefusal = "为了数据的完整性,现在不能删除该记录.";
} // namespace

// The master records other than goods: round trips, keys, references, transactions.
class TstRecords : public QObject
{
    Q_OBJECT
    TTestDatabase m_db;

private slots:
    // Rebuilds the full database before every test, so ids start from the values of empty tables.
    void init()
    {
        m_db.CreateFull();
        LoadCommonSettings();
    }

    void employeeRoundTrip()
    {
        // The quote in the address and the CRLF in the note check that text goes through
        // unchanged.
        REmployee e{0, "张三", "男", "0755-1234", "深圳'南山", "采购\r\n主管"};
        QVERIFY(TEmployeeSet::Save(e));
        QCOMPARE(e.Id, 1);                      // an empty table starts at 1
        REmployee loaded;
        QVERIFY(TEmployeeSet::GetById(1, loaded));
        QCOMPARE(loaded.Name, e.Name);
        QCOMPARE(loaded.Addr, e.Addr);
        QCOMPARE(loaded.Note, e.Note);
        e.Tel = "13800000000";
        // Saving with an Id already set updates rather than inserts, so the count stays at 1.
        QVERIFY(TEmployeeSet::Save(e));
        QCOMPARE(e.Id, 1);
        QVERIFY(TEmployeeSet::GetById(1, loaded));
        QCOMPARE(loaded.Tel, QStringLiteral("13800000000"));
        QCOMPARE(Count("select count(*) from employee"), 1);
        REmployee missing;
        QVERIFY(!TEmployeeSet::GetById(99, missing));
    }

    // With Id 41 already stored, new keys are the maximum plus one: 42, then 43.
    void keysAreMaxPlusOne()
    {
        TheDatabase().ExecSQL("insert into departments(Id, Name) values(41, '旧部门')");
        RDept d{0, "采购部", "李四", "", "", ""};
        QVERIFY(TDeptSet::Save(d));
        QCOMPARE(d.Id, 42);
        RDept second{0, "质检部", "", "", "", ""};
        QVERIFY(TDeptSet::Save(second));
        QCOMPARE(second.Id, 43);
        // An update of a key that is gone writes nothing and says so.
        RDept gone{77, "无", "", "", "", ""};
        const TResult saved = TDeptSet::Save(gone);
        QVERIFY(!saved);
        QCOMPARE(saved.Text, QStringLiteral("该资料已被其他用户删除."));
        // Three rows, 41, 42 and 43; the gone record was not inserted.
        QCOMPARE(Count("select count(*) from departments"), 3);
    }

    // Two editors opened on the same record (two windows, two workstations): the second save
    // is refused and overwrites nothing; read again, the record saves.
    void staleRecordIsRefused()
    {
        RSupplier s;
        s.Name = "华强电子";
        QVERIFY(TSupplierSet::Save(s));
        // A new record starts at RowVer 1, and each accepted save adds one.
        QCOMPARE(s.RowVer, 1);
        RSupplier first = s;
        RSupplier second = s;
        first.Tel = "0755-1111";
        QVERIFY(TSupplierSet::Save(first));
        QCOMPARE(first.RowVer, 2);
        second.Fax = "0755-2222";
        // second still carries RowVer 1 while the stored row is at 2, so it is refused as
        // Outdated.
        const TResult saved = TSupplierSet::Save(second);
        QVERIFY(!saved);
        QVERIFY(saved.Outdated);
        QCOMPARE(saved.Text, QStringLiteral("该资料已被其他用户修改, 请刷新后再保存."));
        RSupplier stored;
        QVERIFY(TSupplierSet::GetById(s.Id, stored));
        QCOMPARE(stored.Tel, QStringLiteral("0755-1111"));
        QCOMPARE(stored.Fax, QString());
        stored.Fax = "0755-2222";
        QVERIFY(TSupplierSet::Save(stored));
        QVERIFY(TSupplierSet::GetById(s.Id, stored));
        QCOMPARE(stored.Tel, QStringLiteral("0755-1111"));
        QCOMPARE(stored.Fax, QStringLiteral("0755-2222"));
        // A row written before versions existed (null) counts as the first version.
        TheDatabase().ExecSQL("update supplier set RowVer=null");
        // With the stored version null, a save carrying RowVer 0 goes through, and the record ends
        // at RowVer 1.
        stored.RowVer = 0;
        stored.Zip = "518000";
        QVERIFY(TSupplierSet::Save(stored));
        QCOMPARE(stored.RowVer, 1);
    }

    void setsShowAndPlaceRecords()
    {
        RDept a{0, "财务部", "", "", "", ""};
        RDept b{0, "仓储部", "", "", "", ""};
        QVERIFY(TDeptSet::Save(a) && TDeptSet::Save(b));
        TDeptSet set;
        // LoadAll returns how many rows it loaded, here 2.
        QCOMPARE(set.LoadAll(), 2);
        QCOMPARE(set.NameFld->DisplayLabel, QStringLiteral("名称"));
        QVERIFY(!set.IdFld->Visible);
        // Writing a record edits its row or appends one; the database is not touched.
        a.Name = "财务中心";
        set.SetAsData(a);
        // Id 9 matches no loaded row, so it is appended: 2 + 1 = 3 rows.
        set.SetAsData(RDept{9, "新", "", "", "", ""});
        QCOMPARE(set.DataSet()->RecordCount(), 3);
        QVERIFY(set.DataSet()->Locate("Id", a.Id));
        QCOMPARE(set.AsData().Name, QStringLiteral("财务中心"));
        QCOMPARE(Count("select count(*) from departments where Name='财务中心'"), 0);
        // LoadById reads from the database again, so the set shows stored values.
        QVERIFY(set.LoadById(b.Id));
        QCOMPARE(set.AsData().Name, QStringLiteral("仓储部"));
    }

    void smallTablesRoundTrip_data()
    {
        // table picks the set from the arrays in the test; firstId is 2 for the two tables that
        // come with one row already in them.
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("firstId");
        QTest::newRow("bank accounts") << 0 << 1;
        QTest::newRow("plan types (one delivered)") << 1 << 2;
        QTest::newRow("order types (one delivered)") << 2 << 2;
        QTest::newRow("payable items") << 3 << 1;
    }
    void smallTablesRoundTrip()
    {
        QFETCH(int, table);
        QFETCH(int, firstId);
        using TSave = TResult (*)(RItem &);
        using TGet = bool (*)(int, RItem &);
        using TDelete = TResult (*)(int, std::optional<int>);
        // The four sets share one RItem signature, so the same round trip runs over each of them
        // through arrays of function pointers.
        const TSave saves[] = {&TBankSet::Save, &TbuPlanTypeSet::Save, &TbuOrderTypeSet::Save,
                               &TShldoutItemSet::Save};
        const TGet gets[] = {&TBankSet::GetById, &TbuPlanTypeSet::GetById,
                             &TbuOrderTypeSet::GetById, &TShldoutItemSet::GetById};
        const TDelete deletes[] = {&TBankSet::Delete, &TbuPlanTypeSet::Delete,
                                   &TbuOrderTypeSet::Delete, &TShldoutItemSet::Delete};
        RItem item{0, "工商银行 100%", "基本户"};
        QVERIFY(saves[table](item));
        QCOMPARE(item.Id, firstId);
        RItem loaded;
        QVERIFY(gets[table](item.Id, loaded));
        QCOMPARE(loaded.Name, item.Name);
        QCOMPARE(loaded.Note, item.Note);
        // Delete is given the version read; afterwards GetById no longer finds the record.
        QVERIFY(deletes[table](item.Id, item.RowVer));
        QVERIFY(!gets[table](item.Id, loaded));
    }

    void unitAndWarehouse()
    {
        // Rate is optional: 12.0 is read back as set, and a missing rate stays empty rather than
        // becoming 0.
        RUnit u{0, "箱", 12.0, "12个"};
        QVERIFY(TUnitSet::Save(u));
        RUnit noRate{0, "个", std::nullopt, ""};
        QVERIFY(TUnitSet::Save(noRate));
        RUnit loaded;
        QVERIFY(TUnitSet::GetById(u.Id, loaded));
        QCOMPARE(loaded.Rate, std::optional<double>(12.0));
        QCOMPARE(loaded.NoteX, QStringLiteral("12个"));
        QVERIFY(TUnitSet::GetById(noRate.Id, loaded));
        QVERIFY(!loaded.Rate);
        QString message;
        // A name of spaces only fails the check, and the message is written through the pointer.
        QVERIFY(!TUnitSet::Check(RUnit{0, "  ", 1.0, ""}, &message));
        QCOMPARE(message, QStringLiteral("单位名称必须填写"));
        RHouse h{0, "一号库", "王五", "123", ""};
        QVERIFY(THouseSet::Save(h));
        RHouse house;
        QVERIFY(THouseSet::GetById(h.Id, house));
        QCOMPARE(house.Mgr, QStringLiteral("王五"));
    }

    void deletingAnEmployeeDetachesLogins()
    {
        // The employee is linked from the sa login and as a category's buyer; deleting it sets
        // both links to null rather than being refused.
        REmployee e{0, "赵六", "", "", "", ""};
        QVERIFY(TEmployeeSet::Save(e));
        TheDatabase().ExecSQL("update [operator] set EmployeeId=:Id where LoginId='sa'",
                              {DBParam("Id", e.Id)});
        TheDatabase().ExecSQL("insert into wareclass(Id, Code, Name, SlfId, PrtId, BuymanId) "
                              "values(1, '1.', '五金', 1, 0, :Id)", {DBParam("Id", e.Id)});
        REmployee linked;
        QVERIFY(TCataAssignSet::EmployeeOfOperator("sa", linked));
        QCOMPARE(linked.Name, e.Name);
        QVERIFY(TEmployeeSet::Delete(e.Id));
        QCOMPARE(Count("select count(*) from [operator] where EmployeeId is not null"), 0);
        QCOMPARE(Count("select count(*) from wareclass where BuymanId is not null"), 0);
        QVERIFY(!TCataAssignSet::EmployeeOfOperator("sa", linked));
    }

    // A record that a bill names is refused with the standard message; nothing goes.
    void referredRecordsAreRefused_data()
    {
        // bill inserts a row naming the record through :Id; kind picks which of the five records
        // and tables is tested.
        QTest::addColumn<QString>("bill");
        QTest::addColumn<int>("kind");
        QTest::newRow("supplier on an arrival")
            << "insert into buy(Id, SupplierId) values(1, :Id)" << 0;
        QTest::newRow("department on an order")
            << "insert into buorderfrm(Id, DeptId) values(1, :Id)" << 1;
        QTest::newRow("employee as a buyer")
            << "insert into buappfrmdl(dlId, BuymanId) values(1, :Id)" << 2;
        QTest::newRow("bank account on a payment")
            << "insert into payment(Id, BankId) values(1, :Id)" << 3;
        QTest::newRow("plan type on a plan")
            << "insert into buplanfrm(Id, TypeId) values(1, :Id)" << 4;
    }
    void referredRecordsAreRefused()
    {
        QFETCH(QString, bill);
        QFETCH(int, kind);
        TScriptedMessageScope messages;
        RSupplier s;
        s.Name = "华强电子";
        RDept d{0, "采购部", "", "", "", ""};
        REmployee e{0, "钱七", "", "", "", ""};
        RItem bank{0, "现金", ""};
        RItem planType{0, "紧急计划", ""};
        QVERIFY(TSupplierSet::Save(s) && TDeptSet::Save(d) && TEmployeeSet::Save(e)
                && TBankSet::Save(bank) && TbuPlanTypeSet::Save(planType));
        // ids and tables follow the same order as kind.
        const int ids[] = {s.Id, d.Id, e.Id, bank.Id, planType.Id};
        const char *tables[] = {"supplier", "departments", "employee", "fn_bank", "buplantype"};
        TheDatabase().ExecSQL(bill, {DBParam("Id", ids[kind])});
        TResult deleted;
        switch (kind) {
        case 0: deleted = TSupplierSet::Delete(s.Id); break;
        case 1: deleted = TDeptSet::Delete(d.Id); break;
        case 2: deleted = TEmployeeSet::Delete(e.Id); break;
        case 3: deleted = TBankSet::Delete(bank.Id); break;
        default: deleted = TbuPlanTypeSet::Delete(planType.Id); break;
        }
        const QString error = deleted.Text;
        QVERIFY(!deleted);
        QVERIFY(!error.isEmpty());
        QVERIFY(!TheDatabase().InTransaction());
        // The refusal is the caller's to show: the core shows nothing itself.
        QCOMPARE(messages->Messages.size(), 0);
        QVERIFY(error.contains(QString::fromUtf8(StandardRefusal)));
        // Exactly one row with that Id remains, so nothing was deleted.
        QCOMPARE(Count(QStringLiteral("select count(*) from %1 where Id=%2")
                           .arg(tables[kind]).arg(ids[kind])), 1);
    }

    void supplierWithDocumentsAndPrices()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("合同.pdf");
        // The bytes include NUL and 0xff, and the explicit length 11 keeps the NUL from ending the
        // array early.
        const QByteArray bytes("%PDF-1.4\x00\x01\xff", 11);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        RSupplier s;
        s.Name = "联华电子";
        s.LookId = "lhdz";
        s.Zip = "518000";
        s.Credits = "优秀";
        s.Note = "长期合作\r\n月结";
        QVERIFY(TSupplierSet::Save(s));
        RSupplier loaded;
        QVERIFY(TSupplierSet::GetById(s.Id, loaded));
        QCOMPARE(loaded.LookId, s.LookId);
        QCOMPARE(loaded.Zip, s.Zip);
        QCOMPARE(loaded.Credits, s.Credits);
        QCOMPARE(loaded.Note, s.Note);

        TSupplierDocsSet docs;
        RSupplierDoc doc{0, s.Id, QDateTime(QDate(2013, 3, 1), QTime()), "孙八", "合同.pdf",
                         path, "", "sa", QDateTime(QDate(2013, 3, 2), QTime(9, 30))};
        QVERIFY(docs.SaveDocument(doc));
        // The first document in an empty table gets dlId 1.
        QCOMPARE(doc.dlId, 1);
        QCOMPARE(docs.DataSet()->RecordCount(), 1);
        // An update changes the description, never the stored bytes.
        doc.DocName = "采购合同.pdf";
        // DocFrom now names a file that does not exist, yet the update succeeds because it does
        // not read the file.
        doc.DocFrom = dir.filePath("missing.pdf");
        QVERIFY(docs.SaveDocument(doc));
        QCOMPARE(docs.DataSet()->RecordCount(), 1);
        QByteArray stored;
        QVERIFY(TSupplierDocsSet::FetchDocumentData(doc.dlId, stored));
        QCOMPARE(stored, bytes);
        TSupplierDocsSet reloaded;
        reloaded.LoadBySupplier(s.Id);
        QCOMPARE(reloaded.DataSet()->RecordCount(), 1);
        QCOMPARE(reloaded.AsData().DocName, QStringLiteral("采购合同.pdf"));
        // A date given without a time is stored and read back as midnight.
        QCOMPARE(reloaded.AsData().BizDate, QDateTime(QDate(2013, 3, 1), QTime(0, 0)));
        // A file that cannot be read fails before anything is written.
        RSupplierDoc unreadable{0, s.Id, {}, "", "x", dir.filePath("none.pdf"), "", "sa", {}};
        // This failure is thrown as an exception rather than returned in a TResult.
        QVERIFY_THROWS_EXCEPTION(EOpenBuyError, TSupplierDocsSet::Save(unreadable));
        QCOMPARE(Count("select count(*) from supplierdocs"), 1);

        RWare w;
        w.Code = "A-1";
        w.Name = "电阻";
        w.PartNo = "0805 10K";
        QVERIFY(TWareSet::Save(w));
        TSuppwareSet prices;
        RSuppware price;
        price.SupplierId = s.Id;
        price.WareId = w.Id;
        price.Price = 0.02;
        price.Notes = "含运费";
        QVERIFY(prices.SaveItem(price));
        prices.Where()->SupplierIdFld->SetValue(s.Id);
        // WareSFld[3] is the part number filter: '10K' finds '0805 10K', so it matches part of the
        // text.
        prices.Where()->WareSFld[3]->SetValue("10K");
        QCOMPARE(prices.Load(), 1);
        const RSuppware got = prices.AsData();
        QCOMPARE(got.SuppName, s.Name);
        QCOMPARE(got.WareS[0], w.Code);
        QCOMPARE(got.WareS[3], w.PartNo);
        QCOMPARE(got.Price, std::optional<double>(0.02));
        // TaxPrice was never set and stays empty.
        QVERIFY(!got.TaxPrice);
        QCOMPARE(prices.WareSFld[1]->DisplayLabel, QStringLiteral("品名"));

        // The supplier goes with its documents and prices, all or nothing.
        QVERIFY(TSupplierSet::Delete(s.Id));
        QCOMPARE(Count("select count(*) from supplierdocs"), 0);
        QCOMPARE(Count("select count(*) from suppwares"), 0);
        QCOMPARE(Count("select count(*) from supplier"), 0);
    }

    void documentChangedElsewhereIsNotOverwritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("证书.pdf");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4 cert");
        }
        RSupplier s;
        s.Name = "联华电子";
        QVERIFY(TSupplierSet::Save(s));
        TSupplierDocsSet docs;
        RSupplierDoc doc{0, s.Id, {}, "孙八", "证书.pdf", path, "", "sa", {}};
        QVERIFY(docs.SaveDocument(doc));
        QCOMPARE(doc.RowVer, 1);
        // After the insert, the next save of this record carries no bytes, so the stored file is
        // left alone.
        QVERIFY(doc.DocData.isNull());          // the bytes are not kept after the insert

        // Two windows read the document; the first saves, the second is refused.
        RSupplierDoc first = doc;
        RSupplierDoc second = doc;
        first.dlNotes = "第一";
        QVERIFY(TSupplierDocsSet::Save(first));
        second.dlNotes = "第二";
        // second carries RowVer 1 against the stored 2.
        const TResult refused = TSupplierDocsSet::Save(second);
        QVERIFY(refused.Outdated);
        RSupplierDoc stored;
        QVERIFY(TSupplierDocsSet::GetById(doc.dlId, stored));
        QCOMPARE(stored.dlNotes, QStringLiteral("第一"));
        QCOMPARE(stored.RowVer, 2);
        QByteArray bytes;
        QVERIFY(TSupplierDocsSet::FetchDocumentData(doc.dlId, bytes));
        QCOMPARE(bytes, QByteArray("%PDF-1.4 cert"));

        // Deleted elsewhere: the save says so, the delete too.
        QVERIFY(TSupplierDocsSet::Delete(doc.dlId));
        const TResult gone = TSupplierDocsSet::Save(stored);
        // A missing row is not Outdated; it is told apart by its own text.
        QVERIFY(!gone && !gone.Outdated);
        QCOMPARE(gone.Text, QStringLiteral("该资料已被其他用户删除."));
        QVERIFY(!TSupplierDocsSet::Delete(doc.dlId));

        // A document added for a supplier deleted meanwhile names the supplier.
        RSupplier brief;
        brief.Name = "短期供应商";
        QVERIFY(TSupplierSet::Save(brief));
        const int briefId = brief.Id;
        QVERIFY(TSupplierSet::Delete(briefId));
        // The orphan points at a readable file, so its refusal comes from the missing supplier and
        // not from reading the file.
        RSupplierDoc orphan{0, briefId, {}, "", "x.pdf", path, "", "sa", {}};
        const TResult missing = TSupplierDocsSet::Save(orphan);
        QVERIFY(!missing);
        QCOMPARE(missing.Text, QStringLiteral("供应商已被其他用户删除, 请重新选择."));
        QCOMPARE(Count("select count(*) from supplierdocs"), 0);
    }

    void deleteOfAnOutdatedRecordIsRefused()
    {
        // Another workstation saved the supplier after this one read it: the delete over
        // the old version is refused as outdated and its clean-ups (the documents) are
        // taken back; over the stored version it goes through; a second delete finds
        // nothing and is no question of versions.
        RSupplier s;
        s.Name = "联华电子";
        QVERIFY(TSupplierSet::Save(s));
        const RSupplier seen = s;
        TheDatabase().ExecSQL("insert into supplierdocs(dlId, SupplierId, DocName) "
                              "values(1, :Id, 'a')", {DBParam("Id", s.Id)});
        s.Tel = "021-5555";
        QVERIFY(TSupplierSet::Save(s));

        // seen.RowVer is 1, while the stored version is 2 after the Tel save.
        const TResult refused = TSupplierSet::Delete(seen.Id, seen.RowVer);
        QVERIFY(!refused);
        QVERIFY(refused.Outdated);
        QCOMPARE(refused.Text, QStringLiteral("该资料已被其他用户修改, 请刷新后再删除."));
        QVERIFY(!TheDatabase().InTransaction());
        // The documents delete that ran inside the refused delete was taken back.
        QCOMPARE(Count("select count(*) from supplierdocs"), 1);
        QCOMPARE(Count("select count(*) from supplier"), 1);

        QVERIFY(TSupplierSet::Delete(s.Id, s.RowVer));
        QCOMPARE(Count("select count(*) from supplierdocs"), 0);
        // The same version again: nothing is found, so Outdated stays false.
        const TResult gone = TSupplierSet::Delete(s.Id, s.RowVer);
        QVERIFY(!gone && !gone.Outdated);
        QCOMPARE(gone.Text, QStringLiteral("记录不存在或已被删除."));
    }

    void refusedDeleteKeepsDocumentsAndPrices()
    {
        // The clean-ups run before the supplier's own delete, which a bill stands in the way
        // of (the database's reference: the check before it is passed by, as when a bill is
        // saved at the same moment): the clean-ups are taken back with it.
        RSupplier s;
        s.Name = "联华电子";
        QVERIFY(TSupplierSet::Save(s));
        TheDatabase().ExecSQL("insert into supplierdocs(dlId, SupplierId, DocName) "
                              "values(1, :Id, 'a')", {DBParam("Id", s.Id)});
        TheDatabase().ExecSQL("insert into buy(Id, SupplierId) values(1, :Id)",
                              {DBParam("Id", s.Id)});
        // A TMasterTable over the supplier declaration, given the clean-up statement directly, so
        // the database's reference from buy is what refuses the delete.
        const TMasterTable unchecked(TSupplierSet::Decl());
        const TResult deleted = unchecked.Delete(
            s.Id, {QStringLiteral("delete from supplierdocs where SupplierId=:Id")});
        QVERIFY(!deleted);
        QVERIFY2(deleted.Text.contains(QString::fromUtf8(StandardRefusal)),
                 qPrintable(deleted.Text));
        // The refusal text must not carry the SQL of the clean-up.
        QVERIFY(!deleted.Text.contains(QStringLiteral("delete from")));
        QVERIFY(!TheDatabase().InTransaction());
        QCOMPARE(Count("select count(*) from supplierdocs"), 1);
        QCOMPARE(Count("select count(*) from supplier"), 1);
    }

    void failingStatementRollsBackTheSave()
    {
        // A statement the database refuses (here a unique name) is told in the program's
        // words, never as the statement; the save's transaction is rolled back, the next save
        // works.
        TheDatabase().ExecCommand("create unique index tst_dept_name on departments(Name)");
        RDept a{0, "采购部", "", "", "", ""};
        QVERIFY(TDeptSet::Save(a));
        RDept b{0, "采购部", "", "", "", ""};
        const TResult saved = TDeptSet::Save(b);
        QVERIFY(!saved);
        QCOMPARE(saved.Text, QStringLiteral("与其他用户同时保存的数据重复 (编号或标识相同), "
                                            "请重新保存."));
        QVERIFY(!TheDatabase().InTransaction());
        // The refused insert leaves b.Id at 0, so the next Save still inserts.
        QCOMPARE(b.Id, 0);
        b.Name = "销售部";
        QVERIFY(TDeptSet::Save(b));
        // Maximum plus one after the rollback is 2.
        QCOMPARE(b.Id, 2);
        QCOMPARE(Count("select count(*) from departments"), 2);
    }

    void buyerAssignments()
    {
        REmployee buyer{0, "周九", "", "", "", ""};
        QVERIFY(TEmployeeSet::Save(buyer));
        REmployee other{0, "吴十", "", "", "", ""};
        QVERIFY(TEmployeeSet::Save(other));
        TheDatabase().ExecSQL("insert into wareclass(Id, Code, Name, SlfId, PrtId) "
                              "values(1, '1.', '五金', 1, 0)");
        TheDatabase().ExecSQL("insert into wareclass(Id, Code, Name, SlfId, PrtId) "
                              "values(2, '1.2.', '螺丝', 2, 1)");
        TWareCataSet cats;
        // The tree is read before any assignment, for the stale tree save below.
        const RWareCatas tree = cats.LoadTree();
        const RCataAssigns loaded = TCataAssignSet::LoadAssignments();
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(loaded[1].Code, QStringLiteral("1.2."));
        // Index 0 is category 1, which has no buyer yet.
        QVERIFY(!loaded[0].BuymanId);

        // Only a changed buyer is written, and it raises its category's version.
        RCataAssigns mine = loaded;
        mine[1].BuymanId = buyer.Id;
        QVERIFY(TCataAssignSet::SaveAssignments(mine, loaded));
        QCOMPARE(mine[1].RowVer, 1);
        // The unchanged category 1 keeps a null RowVer, so only category 2 was written.
        QCOMPARE(Count("select count(*) from wareclass where RowVer is null and Id=1"), 1);

        // Another workstation that read before: its change of the same category is refused
        // and nothing of its save is written, also not its change of the other category.
        RCataAssigns theirs = loaded;
        theirs[0].BuymanId = other.Id;
        theirs[1].BuymanId = other.Id;
        // loaded is now stale for category 2, so the whole save is refused, including the change
        // to category 1 at index 0.
        const TResult refused = TCataAssignSet::SaveAssignments(theirs, loaded);
        QVERIFY(refused.Outdated);
        QCOMPARE(refused.Text, QStringLiteral("货品类别已被其他用户修改, 请刷新后再保存."));
        QCOMPARE(Count("select count(*) from wareclass where BuymanId is not null"), 1);
        QCOMPARE(Count(QStringLiteral("select BuymanId from wareclass where Id=2")), buyer.Id);

        // The tree read before the assignment is refused too: its save would renumber codes
        // under a buyer it never saw.
        RWareCatas edited = tree;
        edited[0].Name = "五金件";
        QVERIFY(TWareCataSet::SaveTree(edited, tree).Outdated);
        // A tree saved since the assignments were read: refused the same way.
        const RCataAssigns before = TCataAssignSet::LoadAssignments();
        TWareCataSet again;
        RWareCatas current = again.LoadTree();
        // A tree save with no changes still makes the assignments read before it outdated.
        QVERIFY(TWareCataSet::SaveTree(current, RWareCatas(current)));
        RCataAssigns late = before;
        late[0].BuymanId = buyer.Id;
        QVERIFY(TCataAssignSet::SaveAssignments(late, before).Outdated);

        RWare w;
        w.Code = "M3";
        w.Name = "螺丝M3";
        w.ClassId = 2;
        QVERIFY(TWareSet::Save(w));
        REmployee found;
        // The ware is in category 2, and its buyer is found through that category.
        QVERIFY(TCataAssignSet::BuyerOfWare(w.Id, found));
        QCOMPARE(found.Name, buyer.Name);
    }

    void checksNameRequiredFields_data()
    {
        // kind picks the set to check; message is the exact text its Check must give.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("employee") << 0 << "名称不能为空";
        QTest::newRow("department") << 1 << "名称不能为空";
        QTest::newRow("supplier") << 2 << "供应商名称必须填写";
        // The account's message starts with a CRLF.
        QTest::newRow("account (after a line break)") << 3 << "\r\n名称不能为空";
    }
    void checksNameRequiredFields()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QString text;
        bool ok = true;
        switch (kind) {
        case 0: ok = TEmployeeSet::Check(REmployee{0, " ", "", "", "", ""}, &text); break;
        case 1: ok = TDeptSet::Check(RDept(), &text); break;
        case 2: ok = TSupplierSet::Check(RSupplier(), &text); break;
        // A name of a single tab counts as empty.
        default: ok = TBankSet::Check(RItem{0, "\t", ""}, &text); break;
        }
        QVERIFY(!ok);
        QCOMPARE(text, message);
    }
};

// Hands out a new TstRecords; this is the only way the class defined in this file is reached from
// outside it.
QObject *NewRecordsTest()
{
    return new TstRecords;
}

#include "tst_records.moc"
