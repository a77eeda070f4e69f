#include "TstOperator.h"

#include "config/Operator.h"
#include "config/PasswordHash.h"
#include "data/RecordSet.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
TTestDatabase *s_db = nullptr;
}

void TstOperator::initTestCase()
{
    s_db = new TTestDatabase;
    s_db->CreateFull();
}

void TstOperator::cleanupTestCase()
{
    delete s_db;
    s_db = nullptr;
}

void TstOperator::rights_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("has");
    QTest::newRow("granted") << "li" << ",1012,,1013," << 1013 << true;
    QTest::newRow("prefix of a code") << "li" << ",1012,,1013," << 101 << false;
    QTest::newRow("digit of a code") << "li" << ",1012,,1013," << 1 << false;
    QTest::newRow("six digits") << "li" << ",100001," << 10000 << false;
    QTest::newRow("sa holds all") << "sa" << "" << 100001 << true;
    QTest::newRow("SA is ordinary") << "SA" << "" << 1014 << false;
}

void TstOperator::rights()
{
    QFETCH(QString, login);
    QFETCH(QString, rights);
    QFETCH(int, code);
    QFETCH(bool, has);
    TOperator op;
    op.LoginId = login;
    op.Rights = rights;
    QCOMPARE(op.HasRight(code), has);
    QCOMPARE(RightsText({1012, 1013}), QStringLiteral(",1012,,1013,"));
}

void TstOperator::refusalAborts()
{
    TScriptedMessageScope messages;
    TheOperator().Clear();
    TheOperator().LoginId = "li";
    QVERIFY_THROWS_EXCEPTION(EAbort, CheckRight(1014));
    QVERIFY(messages->LastText().contains("对不起,您没有该功能的操作权限,请与管理员联系(1014)."));
    QVERIFY_THROWS_EXCEPTION(EAbort, RequireSa());
    QVERIFY(messages->LastText().contains("只有系统用户(sa)才能执行此操作."));
    TheOperator().Clear();
}

void TstOperator::loginAndPassword()
{
    TOperator op;
    op.Load("sa");
    QVERIFY(op.CheckPassword(""));             // the delivered sa has an empty password
    QVERIFY(!op.CheckPassword("x"));
    SetPassword(op, "Geheim");
    op.Load("sa");
    QVERIFY(op.CheckPassword("Geheim"));
    QVERIFY(!op.CheckPassword("geheim"));      // compared exactly
    op.Load("nobody");
    QVERIFY(op.LoginId.isEmpty());
    QVERIFY(!op.CheckPassword(""));
    SetPassword(TOperator{"sa"}, "");
}

void TstOperator::saveAddDelete()
{
    ROperator op;
    op.LoginId = "wang";
    op.Rights = ",1016,";
    QString error;
    QVERIFY(AddOperator(op, &error));
    // Adding a login that exists (sa included) is refused and changes nothing.
    ROperator impostor;
    impostor.LoginId = "sa";
    impostor.Password = "stolen";
    QVERIFY(!AddOperator(impostor, &error));
    QVERIFY(error.contains("已经存在"));
    TOperator sa;
    sa.Load("sa");
    QVERIFY(sa.CheckPassword(""));
    op.NewPassword = "1";
    op.EmployeeId = 3;
    QVERIFY(SaveOperator(op));
    // Saved again without a new password: the stored one stays.
    op.NewPassword.reset();
    op.Password = "ignored";
    QVERIFY(SaveOperator(op));
    const ROperators list = ReadOperators();
    QCOMPARE(list.size(), 1);                  // sa is never listed
    QVERIFY(IsPasswordHash(list[0].Password));  // never written in clear text
    QVERIFY(PasswordMatches(list[0].Password, "1"));
    QCOMPARE(list[0].EmployeeId.toInt(), 3);
    QVERIFY(DeleteOperator("wang"));
    QVERIFY(!DeleteOperator("wang"));
    QCOMPARE(OfferedRights().size(), 45);
}

void TstOperator::passwordHashes_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("plain") << "Geheim-9";
    QTest::newRow("empty") << "";
    QTest::newRow("chinese and blanks") << " 采购 密码 ";
    QTest::newRow("looks like a hash") << "P2$1000$x$y";
    QTest::newRow("fifty characters") << QString(50, u'密');
}

void TstOperator::passwordHashes()
{
    QFETCH(QString, password);
    const QString hash = HashPassword(password);
    QVERIFY(hash.size() <= 50);                 // the column of existing databases
    QVERIFY(IsPasswordHash(hash));
    QVERIFY(PasswordMatches(hash, password));
    QVERIFY(!PasswordMatches(hash, password + "x"));
    QVERIFY(HashPassword(password) != HashPassword(password));     // salted
    // A clear-text row of an older database is compared as it stands.
    QVERIFY(!IsPasswordHash(password));
    QVERIFY(PasswordMatches(password, password));
    QVERIFY(!PasswordMatches(password, password + "x"));
}

void TstOperator::programHashesSlowly()
{
    const int saved = PasswordIterations();
    SetPasswordIterations(0);                   // the count the program gives new hashes
    const QString hash = HashPassword("Geheim-9");
    SetPasswordIterations(saved);
    QVERIFY2(hash.startsWith("P2$100000$"), qPrintable(hash));
    QCOMPARE(hash.size(), 49);
    QVERIFY(PasswordMatches(hash, "Geheim-9"));
}

void TstOperator::storedHashesStillMatch_data()
{
    // PBKDF2-HMAC-SHA256 keys made by another implementation of the function: what databases
    // already hold must go on matching. Keys of up to 64 bytes are used as they are, longer
    // ones hashed first.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("password");
    QTest::newRow("empty, one iteration") << "P2$1$MDEyMzQ1Njc4OWFi$wQoyf3Ef7QItDPIMmGG1ag" << "";
    QTest::newRow("binary salt") << "P2$1000$AAECAwQFBgcICQoL$RNn+qZuH97YMkvMdK2OrHQ"
                                 << "Geheim-9";
    QTest::newRow("chinese") << "P2$2$c2FsdHNhbHRzYWx0$awaNlHKKZE9O4xSp2O0Pfw"
                             << QStringLiteral("采购员-张三");
    QTest::newRow("key of one block") << "P2$10$YWJjZGVmZ2hpamts$nOoOZwO+e49E+aF2ojiB3g"
                                      << QString(64, u'x');
    QTest::newRow("key hashed first") << "P2$10$YWJjZGVmZ2hpamts$83Fd+UEbod1glu7ZlR26Sw"
                                      << QString(65, u'y');
    QTest::newRow("the program's count") << "P2$100000$TmFDbC1OYUNsLU5h$Y7zbEdW9ZYwxHXLzYr4ucw"
                                         << "passwd";
}

void TstOperator::storedHashesStillMatch()
{
    QFETCH(QString, stored);
    QFETCH(QString, password);
    QVERIFY(PasswordMatches(stored, password));
    QVERIFY(!PasswordMatches(stored, password + u'1'));
    // One iteration more or less is another key.
    QString other = stored;
    const QString count = stored.section(u'$', 1, 1);
    other.replace(QStringLiteral("$%1$").arg(count),
                  QStringLiteral("$%1$").arg(count.toInt() + 1));
    QVERIFY(!PasswordMatches(other, password));
}

void TstOperator::preparedCheck_data()
{
    // A check prepared ahead answers only the question it was prepared for.
    QTest::addColumn<QString>("preparedFor");
    QTest::addColumn<bool>("sameHash");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("matches");
    QTest::newRow("the right password") << "Geheim-9" << true << "Geheim-9" << true;
    QTest::newRow("prepared wrong, asked right") << "geheim-9" << true << "Geheim-9" << true;
    QTest::newRow("prepared right, asked wrong") << "Geheim-9" << true << "geheim-9" << false;
    QTest::newRow("prepared for another hash") << "Geheim-9" << false << "Geheim-9" << true;
}

void TstOperator::preparedCheck()
{
    QFETCH(QString, preparedFor);
    QFETCH(bool, sameHash);
    QFETCH(QString, asked);
    QFETCH(bool, matches);
    const QString stored = HashPassword("Geheim-9");
    const QString other = HashPassword("Anders-1");
    PreparePasswordCheck(sameHash ? stored : other, preparedFor);
    QCOMPARE(PasswordMatches(stored, asked), matches);
    // Taken once: the same question again is answered afresh.
    QCOMPARE(PasswordMatches(stored, asked), matches);
    QVERIFY(PasswordMatches(other, "Anders-1"));
}

void TstOperator::clearTextRowIsHashedAtLogin()
{
    // Rows written before passwords were hashed: they log in, once in clear text.
    TheDatabase().ExecSQL("insert into [operator](LoginId, [Password], Rights) "
                          "values('old', 'Klar-1', ',1014,')");
    TOperator op;
    QVERIFY(!CheckLogin("old", "klar-1", &op));
    TRecordSet row;
    const auto stored = [&] {
        row.OpenSQL("select [Password] from [operator] where LoginId='old'");
        return row.DataSet()->Field(0)->AsString();
    };
    QCOMPARE(stored(), QStringLiteral("Klar-1"));      // a failed login changes nothing
    QVERIFY(CheckLogin("old", "Klar-1", &op));
    QCOMPARE(op.LoginId, QStringLiteral("old"));
    QVERIFY(RightsContain(op.Rights, 1014));
    QVERIFY(IsPasswordHash(stored()));
    QCOMPARE(op.Password, stored());
    QVERIFY(CheckLogin("old", "Klar-1", nullptr));
    QVERIFY(!CheckLogin("old", "Klar-1x", nullptr));
    // A hash of fewer iterations than now used is stored again at the next login.
    const int saved = PasswordIterations();
    SetPasswordIterations(10);
    SetPassword(op, "Neu-2");
    QVERIFY(stored().startsWith("P2$10$"));
    SetPasswordIterations(saved);
    QVERIFY(CheckLogin("old", "Neu-2", nullptr));
    QVERIFY2(stored().startsWith(QStringLiteral("P2$%1$").arg(saved)), qPrintable(stored()));
    QVERIFY(DeleteOperator("old"));
}
