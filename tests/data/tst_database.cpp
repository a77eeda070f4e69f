/*
 * Runs statements written the way the application writes them (bracketed names, :named parameters)
 * on whichever dialect the test database uses, a local file or a PostgreSQL server. It checks
 * results, binding, error texts, transactions and reconnection. initTestCase adds two suppliers
 * and four buy rows that most tests count on. QtTest runs the slots in declaration order, so
 * several tests roll back or delete what they add to keep those counts. Some checks only apply to
 * one dialect and branch on TTestDatabase::IsPostgres.
 */
#include "data/TestObjects.h"
#include "support/NoticeScope.h"
#include "support/TestSupport.h"

#include "data/CustomWhere.h"
#include "data/Dialect.h"
#include "data/LibPq.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "data/Transaction.h"

#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

// Statements as the documents write them, run on the dialect under test.
class TstDatabase : public QObject
{
    Q_OBJECT
    TTestDatabase m_db;

    TDatabase &Db() { return TheDatabase(); }
    // SupplierId is id % 3 when that is non-zero and null otherwise: ids 1, 2 and 4 get suppliers
    // 1, 2 and 1, and id 3 gets null. The lower-case "code" still binds :Code, because binding
    // ignores case.
    void AddBuy(int id, const QString &code, const QDateTime &date, const QString &note)
    {
        Db().ExecSQL("insert into buy(Id, Code, BizDate, [Note], SupplierId)"
                     "values(:Id, :Code, :BizDate, :Note, :SupplierId)",
                     {DBParam("Id", id), DBParam("code", code), DBParam("BizDate", date),
                      DBParam("Note", note),
                      DBParam("SupplierId", id % 3 ? QVariant(id % 3) : QVariant())});
    }

private slots:
    void initTestCase()
    {
        m_db.CreateFull();
        Db().ExecSQL("insert into supplier(Id, Name) values(1, 'a')");
        Db().ExecSQL("insert into supplier(Id, Name) values(2, 'b')");
        // The dates straddle midnight of 2013-01-16. The notes hold a quote, a percent sign, an
        // underscore and brackets, all used by the search tests.
        AddBuy(1, "AR13010001", QDateTime(QDate(2013, 1, 15), QTime(23, 59, 59)), "a");
        AddBuy(2, "AR13010002", QDateTime(QDate(2013, 1, 16), QTime(0, 0)), "O'Brien 100%");
        AddBuy(3, "AR13010003", QDateTime(QDate(2013, 1, 16), QTime(15, 30)), "c_d");
        AddBuy(4, "AR13020001", QDateTime(QDate(2013, 2, 1), QTime(8, 0)), "[x]");
    }

    void rowsAffected()
    {
        // No matching row gives 0, not an error. Id>=2 matches rows 2, 3 and 4, so the count is 3
        // even though no value changes.
        QCOMPARE(Db().ExecSQL("update buy set [Note]=:Note where Id=:Id",
                              {DBParam("Note", "z"), DBParam("Id", 999)}), 0);
        QCOMPARE(Db().ExecSQL("update buy set [Note]=[Note] where Id>=:Id", {DBParam("Id", 2)}), 3);
    }

    void parameterErrorsBeforeRunning()
    {
        // A parameter the statement lacks fails before anything runs: the row keeps its note.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
            Db().ExecSQL("update buy set [Note]='gone' where Id=:Id",
                         {DBParam("Id", 1), DBParam("Other", 2)}));
        // An empty list fails too, because :Id stays unbound.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
            Db().ExecSQL("update buy set [Note]='gone' where Id=:Id", {}));
        TRecordSet set;
        // Row 1 still holds its original note "a", proving neither statement ran.
        QCOMPARE(set.OpenSQL("select [Note] from buy where Id=1"), 1);
        QCOMPARE(set.DataSet()->Field(0)->AsString(), QStringLiteral("a"));
    }

    void parametersBindByNameInAnyOrder()
    {
        // One statement run with its parameters in changing orders and then again in an
        // order already seen: each run binds its own values by name.
        const QString sql = "update buy set [Note]=:Note where Id=:Id";
        const QList<TDBParameters> runs = {
            {DBParam("Note", "n1"), DBParam("Id", 1)},
            {DBParam("id", 2), DBParam("Note", "n2")},
            {DBParam("Note", "n3"), DBParam("Id", 3)},
            {DBParam("Id", 4), DBParam("NOTE", "n4")},
            {DBParam("Note", "n1b"), DBParam("Id", 1)}};
        Db().BeginTrans();
        // The guard rolls back on every exit, including a failed comparison, so later tests see
        // the original notes.
        const auto rollback = qScopeGuard([this] { Db().RollbackTrans(); });
        for (const TDBParameters &params : runs)
            QCOMPARE(Db().ExecSQL(sql, params), 1);
        // After runs that bound well, a missing or unknown name still fails before running.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 Db().ExecSQL(sql, {DBParam("Note", "x"), DBParam("Idx", 2)}));
        // Here :Note is missing.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, Db().ExecSQL(sql, {DBParam("Id", 2)}));
        TRecordSet set;
        set.OpenSQL("select [Note] from buy where Id<=4 order by Id");
        QStringList notes;
        for (TDataSet *d = set.DataSet(); !d->Eof(); d->Next())
            notes << d->Field(0)->AsString();
        // Row 1 shows n1b because the last run overwrote n1.
        QCOMPARE(notes, QStringList({"n1b", "n2", "n3", "n4"}));
    }

    void failedStatementCarriesProviderMessageAndSql()
    {
        // Id 1 already exists, so this insert must be refused.
        const QString sql = "insert into buy(Id, Code) values(:Id, :Code)";
        try {
            Db().ExecSQL(sql, {DBParam("Id", 1), DBParam("Code", "dup")});
            QFAIL("a duplicate key must fail");
        } catch (const EDatabaseError &e) {
            // The message is the provider text, then CRLF, then the statement; the size check
            // proves that something precedes the statement.
            QVERIFY(e.Message().endsWith("\r\n" + sql));
            QVERIFY(e.Message().size() > sql.size() + 2);
        }
    }

    void openSqlReportsAndCloses()
    {
        TNoticeScope notices;
        TRecordSet set;
        // A select with no rows returns 0 and leaves the set active and empty.
        QCOMPARE(set.OpenSQL("select * from buy where Id<0"), 0);
        QVERIFY(set.DataSet()->Active());
        QVERIFY(set.DataSet()->IsEmpty());
        // A statement that fails closes the set and raises exactly one notice, which quotes the
        // statement under a fixed heading.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, set.OpenSQL("selec Id fro buy"));
        QVERIFY(!set.DataSet()->Active());
        QCOMPARE(notices.Texts.size(), 1);
        QVERIFY(notices.Texts[0].startsWith("SQL语句错误,原文如下:\r\nselec Id fro buy"
                                            "\r\n\r\n错误提示:\r\n"));
    }

    void datesCompareExactlyWithLiterals_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("ids");
        // The literal built from 15:30 on the 16th compares as midnight of that day. So >= returns
        // row 2 (exactly midnight) plus rows 3 and 4, and <= returns rows 1 and 2.
        QTest::newRow("from day") << "BizDate>=%1" << "2,3,4";
        QTest::newRow("to day (midnight only)") << "BizDate<=%1" << "1,2";
        // The %1=%1 term only checks that the literal is valid SQL; year and month alone select
        // the three January rows.
        QTest::newRow("year and month") << "year(BizDate)=2013 and month(BizDate)=1 and %1=%1"
                                        << "1,2,3";
    }
    void datesCompareExactlyWithLiterals()
    {
        QFETCH(QString, condition);
        QFETCH(QString, ids);
        const QString literal = Db().DateLiteral(QDateTime(QDate(2013, 1, 16), QTime(15, 30)));
        TRecordSet set;
        set.OpenSQL("select Id from buy where " + condition.arg(literal) + " order by Id");
        QCOMPARE(set.JoinValues(set.DataSet()->Field(0), ","), ids);
    }

    void valuesRoundTrip()
    {
        // The six bytes include a zero and 0xff, so the blob must survive as raw bytes and not as
        // text.
        const QByteArray picture("\x00\x01\xffPNG", 6);
        // Binary values go in a separate xDBParam list and are passed by pointer.
        Db().ExecSQL("insert into report(Id, GrpId, Title, Fr3File) values(:Id, 1, :Title, :F)",
                     {DBParam("Id", 1), DBParam("Title", "标准格式")}, {xDBParam("F", &picture)});
        TRecordSet set;
        QCOMPARE(set.OpenSQL("select Fr3File, Title from report where Id=:Id", {DBParam("id", 1)}), 1);
        QCOMPARE(set.DataSet()->Field(0)->AsBytes(), picture);
        QCOMPARE(set.DataSet()->FieldByName("Title")->AsString(), QStringLiteral("标准格式"));
        set.OpenSQL("select BizDate, Id, Code from buy where Id=3");
        // The server gives names in lower case; the set keeps them as the statement wrote them.
        QCOMPARE(set.DataSet()->Field(0)->FieldName, QStringLiteral("BizDate"));
        QCOMPARE(set.DataSet()->Field(0)->DataType(), TFieldType::DateTime);
        QCOMPARE(set.DataSet()->Field(0)->AsDateTime(), QDateTime(QDate(2013, 1, 16), QTime(15, 30)));
        QCOMPARE(set.DataSet()->Field(1)->AsInteger(), 3);
    }

    void searchTextIsTakenLiterally_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ids");
        // Each note contains a quote or a LIKE wildcard that must match literally; the last row
        // shows that matching ignores case.
        QTest::newRow("quote") << "O'Brien" << "2";
        QTest::newRow("percent") << "100%" << "2";
        QTest::newRow("underscore") << "c_d" << "3";
        QTest::newRow("bracket") << "[x]" << "4";
        QTest::newRow("case") << "o'brien" << "2";
    }
    void searchTextIsTakenLiterally()
    {
        QFETCH(QString, text);
        QFETCH(QString, ids);
        // A one-row criteria set supplies the search text through a field, the same way the search
        // forms do.
        TKsClientDataSet criteria;
        TField *note = criteria.AddFieldDef<TWideStringField>("Note", 50, true);
        criteria.CreateDataSet();
        criteria.DataSet()->Append();
        note->SetAsString(text);
        TWhereBuilder where;
        where.Contains("m.[Note]", note);
        TRecordSet set;
        set.OpenSQL("select m.Id from buy m" + where.AsWhere() + " order by m.Id");
        QCOMPARE(set.JoinValues(set.DataSet()->Field(0), ","), ids);
    }

    // Sets read rows through the engine's client library; every value must come out as the
    // Qt driver delivers it, type included.
    void rowsReadAsTheDriverDelivers_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("withParams");
        QTest::newRow("table columns") << "select * from buy order by Id" << false;
        QTest::newRow("aggregates") << "select count(*) as n, sum(Id) as s, max(BizDate) as d,"
                                       " min([Note]) as t, avg(Id) as a from buy" << false;
        // Values beyond 32 bits, a decimal, text and null check typing across the whole range.
        QTest::newRow("literals") << "select -5000000000 as neg, 5000000000 as pos, 1.25 as num,"
                                     " 7 as small, 'x' as txt, null as empty from supplier"
                                  << false;
        QTest::newRow("parameters") << "select Id, Code, BizDate, [Note] from buy where"
                                       " BizDate >= :From and [Note] like :Text order by Id"
                                    << true;
        QTest::newRow("no rows") << "select * from buy where Id < 0" << false;
        // The server-time statement comes from the dialect itself.
        QTest::newRow("server time") << Db().Dialect().ServerNowSql() << false;
    }

    void rowsReadAsTheDriverDelivers()
    {
        QFETCH(QString, sql);
        QFETCH(bool, withParams);
        // On a server the client library is loaded at the first read, not linked: a library
        // that cannot be resolved would silently leave every read on the driver's slower path.
        if (Db().Dialect().IsServer())
            QVERIFY(LibPq());
        // The parameters pick rows from midnight of the 16th onward, and "%" matches any note.
        const TDBParameters params = withParams
            ? TDBParameters{DBParam("From", QDateTime(QDate(2013, 1, 16), QTime(0, 0))),
                            DBParam("Text", "%")}
            : TDBParameters{};
        QList<QVariantList> expected;
        {
            // The expected cells come straight from the driver's QSqlQuery. FinishSelect is called
            // before the set runs the same statement itself.
            QSqlQuery &q = Db().RunSelect(sql, params);
            while (q.next()) {
                QVariantList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i);
                expected << row;
            }
            Db().FinishSelect();
        }
        TRecordSet set;
        set.OpenSQL(sql, params);
        TDataSet *d = set.DataSet();
        QCOMPARE(d->RecordCount(), int(expected.size()));
        for (int r = 0; r < d->RecordCount(); ++r) {
            for (int c = 0; c < d->FieldCount(); ++c) {
                const QVariant want = expected[r][c];
                const QVariant got = d->StoredValue(d->RowIdAt(r), c);
                const QString where = QStringLiteral("row %1 column %2: %3 / %4")
                    .arg(r).arg(d->Field(c)->FieldName, want.toString(), got.toString());
                // Each cell must agree on null-ness, then on type id, then on value.
                QVERIFY2(want.isNull() == got.isNull(), qPrintable(where));
                if (want.isNull())
                    continue;
                QVERIFY2(want.typeId() == got.typeId(),
                         qPrintable(where + " " + want.typeName() + " / " + got.typeName()));
                QVERIFY2(want == got, qPrintable(where));
            }
        }
    }

    void textsThatNeverRepeatReadSortAndSearch()
    {
        // Enough distinct remarks that the column stops sharing equal texts and keeps the
        // rest as bytes. The first characters differ where UTF-8 and UTF-16 order disagree
        // (U+E000 and U+FF01 against a character beyond U+FFFF).
        const QString firsts[] = {QStringLiteral("a"), QStringLiteral("中"), QString(QChar(0xE000)),
                                  QString::fromUcs4(U"\U0001F600"), QString(QChar(0xFF01))};
        // With 6000 rows, the remark numbers count down from 6000, so insertion order differs from
        // sort order. For example, i=0 gives "a备注6000", i=1 gives "中备注5999", and i=9 repeats row
        // 8.
        const int rows = 6000;
        QStringList expected;
        Db().BeginTrans();
        // One transaction for all the inserts, rolled back by the guard on every exit.
        auto rollback = qScopeGuard([&] { Db().RollbackTrans(); });
        for (int i = 0; i < rows; ++i) {
            // Now and then a row repeats the remark of the row before (it takes that cell).
            expected << (i % 10 == 9 ? expected.last()
                                     : firsts[i % 5] + QStringLiteral("备注%1").arg(rows - i));
            AddBuy(1000 + i, QStringLiteral("X%1").arg(i), QDateTime(QDate(2013, 5, 1), QTime()),
                   expected.last());
        }
        TRecordSet set;
        QCOMPARE(set.OpenSQL("select Id, [Note] from buy where Id >= 1000 order by Id"), rows);
        TDataSet *d = set.DataSet();
        const int note = 1;
        for (int r = 0; r < rows; ++r) {
            const QVariant got = d->StoredValue(d->RowIdAt(r), note);
            // Texts the column keeps as bytes must still come out as QString.
            QCOMPARE(got.typeId(), QMetaType::QString);
            QCOMPARE(got.toString(), expected[r]);
        }

        // Sorting by Note must follow QString::compare, which orders UTF-16 code units. In that
        // order, text starting with the surrogate pair of U+1F600 sorts before text starting with
        // U+E000 or U+FF01, whereas UTF-8 order puts it after them.
        d->SetSortText("Note");
        QStringList sorted = expected;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString &a, const QString &b) { return QString::compare(a, b) < 0; });
        for (int r = 0; r < rows; ++r)
            QCOMPARE(d->ValueAt(r, note).toString(), sorted[r]);

        // Searching reads a text kept as bytes like any other.
        const QString needle = QString::fromUcs4(U"\U0001F600备注1");
        // The buffer is reused by every StoredText call.
        QString buffer;
        const auto hits = [&] {
            int n = 0;
            for (int r = 0; r < d->RecordCount(); ++r)
                n += d->StoredText(d->RowIdAt(r), note, buffer).contains(needle);
            return n;
        };
        QCOMPARE(hits(), int(expected.filter(needle).size()));

        // An edited cell of such a column keeps its new text.
        const int last = rows - 1;
        // The record id is taken before the edit, so the checks address the same record whatever
        // visual row it holds afterwards.
        const int rowId = d->RowIdAt(last);
        d->SetValueAt(last, note, QStringLiteral("改过的备注"));
        d->Post();
        QCOMPARE(d->StoredValue(rowId, note).toString(), QStringLiteral("改过的备注"));
        QCOMPARE(d->StoredText(rowId, note, buffer), QStringLiteral("改过的备注"));
    }

    void stoppedReadLeavesConnectionUsable()
    {
        // Enough rows that the load is stopped half-way (the window's 取消).
        const QString many = "select a.Id, a.Code from buy a, buy b, buy c, buy d, buy e, buy f,"
                             " buy g";
        for (bool inTransaction : {false, true}) {
            if (inTransaction)
                Db().BeginTrans();
            TRecordSet set;
            // The first progress report throws, stopping the load part-way.
            set.OnLoadProgress = [](int) { throw EAbort(); };
            QVERIFY_THROWS_EXCEPTION(EAbort, set.OpenSQL(many));
            QVERIFY(!set.DataSet()->Active());
            // The connection runs the next statement, inside the same transaction.
            AddBuy(60, "AR13040001", QDateTime(QDate(2013, 4, 1), QTime(0, 0)), "s");
            TRecordSet check;
            QCOMPARE(check.OpenSQL("select Id from buy where Id=60"), 1);
            // Row 60 is removed either way: by rollback inside the transaction, or by delete
            // outside it.
            if (inTransaction)
                Db().RollbackTrans();
            else
                Db().ExecSQL("delete from buy where Id=60");
        }
    }

    void failedReadRaisesProviderText()
    {
        TNoticeScope notices;
        TRecordSet set;
        try {
            set.OpenSQL("select NoSuchColumn from buy");
            QFAIL("the select must fail");
        } catch (const EDatabaseError &) {
        }
        // Exactly one notice is raised, and it names the missing column; afterwards the same set
        // opens normally.
        QCOMPARE(notices.Texts.size(), 1);
        QVERIFY(notices.Texts[0].contains("NoSuchColumn", Qt::CaseInsensitive));
        QCOMPARE(set.OpenSQL("select Id from buy where Id=1"), 1);
    }

    void transactionRollsBack()
    {
        Db().BeginTrans();
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, Db().BeginTrans());     // never nested
        AddBuy(50, "AR13030001", QDateTime::currentDateTime(), "t");
        TRecordSet &lookup = TheLookupSet();
        QCOMPARE(lookup.OpenSQL("select max(Id) from buy"), 1);
        QCOMPARE(lookup.DataSet()->Field(0)->AsInteger(), 50);           // sees its own write
        Db().RollbackTrans();
        lookup.OpenSQL("select max(Id) from buy");
        // After rollback, the maximum is back to the fixture's 4.
        QCOMPARE(lookup.DataSet()->Field(0)->AsInteger(), 4);
    }

    void failedCommitRollsBackAndReports()
    {
        // A constraint checked only at commit makes the commit fail, as a busy or full
        // database does: the save must not count as done, nor leave the connection inside
        // a transaction where later saves would silently never commit.
        Db().ExecCommand("create table tx_parent(Id integer primary key)");
        Db().ExecCommand("create table tx_child(Id integer primary key, ParentId integer "
                         "references tx_parent(Id) deferrable initially deferred)");
        auto children = [this] {
            TRecordSet set;
            set.OpenSQL("select count(*) from tx_child");
            return set.DataSet()->Field(0)->AsInteger();
        };
        {
            TTransaction save;
            // Parent 99 does not exist, and the deferred check fails only at commit.
            Db().ExecSQL("insert into tx_child(Id, ParentId) values(1, 99)");
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, save.Commit());
        }
        QVERIFY(!Db().InTransaction());
        QCOMPARE(children(), 0);

        // The connection saves on; a guard inside a save joins it, and its own rollback
        // takes back only its own statements.
        {
            TTransaction save;
            // The outer guard started the transaction and owns it; guards created inside it join
            // without owning.
            QVERIFY(save.Owned());
            Db().ExecSQL("insert into tx_parent(Id) values(99)");
            Db().ExecSQL("insert into tx_child(Id, ParentId) values(2, 99)");
            {
                // Leaving this scope without Commit takes back only row 3, as the final "2,4"
                // shows, and keeps the outer transaction open.
                TTransaction inner;
                QVERIFY(!inner.Owned());
                Db().ExecSQL("insert into tx_child(Id, ParentId) values(3, 99)");
            }
            {
                TTransaction inner;
                Db().ExecSQL("insert into tx_child(Id, ParentId) values(4, 99)");
                // An inner Commit does not end the outer transaction; InTransaction stays true
                // until the owner commits.
                inner.Commit();
            }
            QVERIFY(Db().InTransaction());
            save.Commit();
        }
        QVERIFY(!Db().InTransaction());
        TRecordSet set;
        set.OpenSQL("select Id from tx_child order by Id");
        QCOMPARE(set.JoinValues(set.DataSet()->Field(0), ","), QStringLiteral("2,4"));
    }

    void closedConnectionReopens()
    {
        // Closing the connection is enough to test reconnection; the next ExecSQL reconnects by
        // itself.
        Db().SetConnected(false);
        QVERIFY(!Db().Connected());
        QCOMPARE(Db().ExecSQL("update buy set [Note]=[Note] where Id=1"), 1);
        QVERIFY(Db().Connected());
    }

    void serverNowAndDialect()
    {
        const QDateTime now = Db().ServerNow();
        QVERIFY(now.isValid());
        // The server clock must be within two minutes of the local clock.
        QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTime())) < 120);
        // IsSqlServer is true exactly when the test database is PostgreSQL.
        QCOMPARE(Db().IsSqlServer(), TTestDatabase::IsPostgres());
    }

    void connectFailureIsReported()
    {
        TNoticeScope notices;
        TDatabase other;
        // Port 1 and a file in a nonexistent directory are sure to fail.
        const QString bad = TTestDatabase::IsPostgres()
            ? "Provider=PostgreSQL;Data Source=127.0.0.1;Port=1;Initial Catalog=x;User ID=x"
            : "Provider=SQLite;Data Source=/nonexistent/openbuy.db";
        QString error;
        // TryConnect returns the error text and raises no notice; Connect raises exactly one
        // notice with a fixed heading.
        QVERIFY(!other.TryConnect(bad, &error));
        QVERIFY(!error.trimmed().isEmpty());
        QVERIFY(notices.Texts.isEmpty());
        QVERIFY(!other.Connect(bad));
        QCOMPARE(notices.Texts.size(), 1);
        QVERIFY(notices.Texts[0].startsWith("连接时失败,提示如下:\r\n"));
    }

    void awkwardConnectionValuesConnect()
    {
        // A login "support", a password with ';' and a file named "re;ports": each once broke
        // the port or the file name taken from the connection string.
        TConnectionPairs pairs = ParseConnectionString(m_db.ConnectionString());
        // Replaces the value of every pair with the given name, keeping the order of the pairs.
        const auto set = [&](const QString &name, const QString &value) {
            for (auto &p : pairs)
                if (p.first == name)
                    p.second = value;
        };
        QTemporaryDir dir;
        if (TTestDatabase::IsPostgres()) {
            // The role is created only if absent, so the test can run again on the same server.
            Db().ExecCommand("do $$ begin if not exists (select 1 from pg_roles "
                             "where rolname='support') then create role support login; "
                             "end if; end $$");
            set("User ID", "support");
            set("Password", "Pass;port9\"");
        } else {
            // The file name holds ';' and "Port=" so that neither splits nor is misread when the
            // connection string is parsed.
            const QString file = dir.filePath("re;ports Port=7.db");
            // The test connects to a copy of the database file, so the shared file is left
            // untouched.
            QVERIFY(QFile::copy(Db().DataSource(), file));
            set("Data Source", file);
        }
        TDatabase other;
        QString error;
        QVERIFY2(other.TryConnect(JoinConnectionString(pairs), &error), qPrintable(error));
        TRecordSet rows(other);
        if (TTestDatabase::IsPostgres()) {
            rows.OpenSQL("select current_user");
            QCOMPARE(rows.DataSet()->Field(0)->AsString(), QStringLiteral("support"));
        } else {
            QCOMPARE(rows.OpenSQL("select Id from buy where Id=1"), 1);
        }
    }

    void lostConnectionIsReestablished()
    {
        if (!TTestDatabase::IsPostgres())
            QSKIP("only the server connection can be lost; a file stays open");
        TNoticeScope notices;
        TDatabase db;
        QVERIFY(db.TryConnect(m_db.ConnectionString(), nullptr));
        const QString update = "update buy set [Note]=:Note where Id=:Id";
        const auto save = [&](const QString &note) {
            db.BeginTrans();
            QCOMPARE(db.ExecSQL(update, {DBParam("Note", note), DBParam("Id", 2)}), 1);
            db.CommitTrans();
        };
        TRecordSet read(db);
        const auto note = [&] {
            read.OpenSQL("select [Note] from buy where Id=:Id", {DBParam("Id", 2)});
            return read.DataSet()->Field(0)->AsString();
        };
        // The backend of that connection ends as a server restart ends it.
        const auto kill = [&] {
            TRecordSet pid(db);
            pid.OpenSQL("select pg_backend_pid()");
            // The main connection ends the other connection's backend, waiting up to 10000 ms.
            Db().ExecCommand("select pg_terminate_backend(:Pid, 10000)",
                             {DBParam("Pid", pid.DataSet()->Field(0)->AsInteger())});
        };
        const QString before = note();
        save("a");                  // both statements are prepared on the first connection
        QCOMPARE(note(), QStringLiteral("a"));

        // Lost while idle: the next save starts on a new connection after one message.
        kill();
        // The first statement after the loss reconnects and saves, leaving exactly one notice.
        save("b");
        QCOMPARE(notices.Texts,
                 QStringList{QStringLiteral("与数据库服务器的连接中断过, 已经重新连接.")});
        QCOMPARE(note(), QStringLiteral("b"));

        // Lost in the middle of a save: refused with a clear text, nothing half saved.
        db.BeginTrans();
        QCOMPARE(db.ExecSQL(update, {DBParam("Note", "c"), DBParam("Id", 2)}), 1);
        // The backend is killed after a write inside an open transaction, so that write is lost
        // with it.
        kill();
        try {
            db.ExecSQL(update, {DBParam("Note", "d"), DBParam("Id", 2)});
            QFAIL("a statement on a lost connection succeeded");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().startsWith("与数据库服务器的连接中断过, 已经重新连接, "
                                            "但刚才的操作没有完成"), qPrintable(e.Message()));
        }
        // The failure leaves the connection outside any transaction, and the extra RollbackTrans
        // is tolerated. The note is still "b", so "c" was never saved.
        QVERIFY(!db.InTransaction());
        db.RollbackTrans();
        QCOMPARE(note(), QStringLiteral("b"));
        save("e");
        QCOMPARE(note(), QStringLiteral("e"));

        // Lost in the middle of a save that reads: the set is not opened, and the error says
        // what became of the connection (the global handler shows that, no report of a fault).
        db.BeginTrans();
        kill();
        try {
            read.OpenSQL("select [Note] from buy where Id=:Id", {DBParam("Id", 2)});
            QFAIL("a read on a lost connection inside a transaction succeeded");
        } catch (const EDatabaseError &e) {
            // The failure is classified as a connection loss, and DatabaseErrorText gives the
            // reconnect text instead of a provider fault.
            QCOMPARE(e.Failure(), TDbFailure::Connection);
            QVERIFY2(DatabaseErrorText(e).startsWith("与数据库服务器的连接中断过, 已经重新连接, "
                                                     "但刚才的操作没有完成"),
                     qPrintable(DatabaseErrorText(e)));
        }
        QVERIFY(!db.InTransaction());
        db.RollbackTrans();

        // Lost before a read: the read is answered.
        kill();
        notices.Texts.clear();
        // Outside a transaction, the read reconnects and is answered, with one notice.
        QCOMPARE(note(), QStringLiteral("e"));
        QCOMPARE(notices.Texts.size(), 1);
        // Restores the note the row held before the test.
        save(before);
    }

    void concurrentSaveWithSameIdRollsBack()
    {
        // Two workstations computing the same new id: the second insert is refused.
        TDatabase second;
        // A second connection commits Id 60 first; the main connection's insert with the same id
        // is then refused as a duplicate and rolled back. Row 60 stays committed afterward.
        QVERIFY(second.TryConnect(m_db.ConnectionString(), nullptr));
        second.BeginTrans();
        second.ExecSQL("insert into buy(Id, Code) values(:Id, 'X')", {DBParam("Id", 60)});
        second.CommitTrans();
        Db().BeginTrans();
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
            Db().ExecSQL("insert into buy(Id, Code) values(:Id, 'Y')", {DBParam("Id", 60)}));
        Db().RollbackTrans();
        TRecordSet set;
        set.OpenSQL("select Code from buy where Id=60");
        QCOMPARE(set.DataSet()->Field(0)->AsString(), QStringLiteral("X"));
    }

    // Refusals the program acts on are told apart in both dialects, and told to the operator
    // in its words without the statement.
    void refusalsAreClassified_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("text");
        // The duplicate uses existing Id 1; supplier 999 does not exist; supplier 1 is still named
        // by buys 1 and 4.
        QTest::newRow("duplicate key") << "insert into buy(Id, Code) values(1, 'D')"
                                       << int(TDbFailure::Duplicate)
                                       << "与其他用户同时保存的数据重复 (编号或标识相同), 请重新保存.";
        QTest::newRow("missing record") << "insert into buy(Id, SupplierId) values(70, 999)"
                                        << int(TDbFailure::Reference)
                                        << "引用的资料已被其他用户删除, 或仍被其他单据引用.";
        QTest::newRow("record still named") << "delete from supplier where Id=1"
                                            << int(TDbFailure::Reference)
                                            << "引用的资料已被其他用户删除, 或仍被其他单据引用.";
        QTest::newRow("other") << "insert into nosuchtable(Id) values(1)"
                               << int(TDbFailure::Other) << "数据库操作失败, 数据库的提示如下:";
    }
    void refusalsAreClassified()
    {
        QFETCH(QString, statement);
        QFETCH(int, failure);
        QFETCH(QString, text);
        try {
            Db().ExecSQL(statement);
            QFAIL("the statement must be refused");
        } catch (const EDatabaseError &e) {
            // Message ends with the statement. ProviderText and the operator text leave it out,
            // and the operator text starts with the wording for that failure class.
            QCOMPARE(int(e.Failure()), failure);
            QVERIFY(e.Message().endsWith(statement));
            QVERIFY(!e.ProviderText().contains(statement));
            QVERIFY2(DatabaseErrorText(e).startsWith(text), qPrintable(DatabaseErrorText(e)));
            QVERIFY(!DatabaseErrorText(e).contains(statement));
        }
        TRecordSet set;
        // Supplier 1 survives the refused delete and every other refusal.
        set.OpenSQL("select count(*) from supplier where Id=1");
        QCOMPARE(set.DataSet()->Field(0)->AsInteger(), 1);
    }

    void schemaCheckAndRefusal()
    {
        // A complete database lacks no standard object, and CreateDatabase refuses because objects
        // already exist. Dropping a table makes it appear in the missing list.
        QVERIFY(TSchema::Standard().MissingObjects(Db()).isEmpty());
        QString error;
        QVERIFY(!TSchema::Standard().CreateDatabase(Db(), &error));
        QVERIFY(error.contains("已经有"));
        Db().ExecCommand("drop table upgrade");
        QVERIFY(TSchema::Standard().MissingObjects(Db()).contains("表 upgrade"));
    }
};

// Creates the test object for a runner, so the class can stay private to this file together with
// its moc output.
QObject *NewDatabaseTest()
{
    return new TstDatabase;
}

#include "tst_database.moc"
