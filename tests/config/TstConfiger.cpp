/*
 * Tests a configuration object that loads itself from an INI file when constructed and writes it
 * back on Save, each test working inside its own TConfigSandbox. The file's own tests cover the
 * reversible scramble applied to secrets, the parsing of hand-written values, the round trip of
 * saved texts, the connection string chosen by provider index, and the server alias that Save
 * writes or removes. Most tests follow one order: set fields, call Save, then construct a fresh
 * TConfiger so the expected values must come back from the file rather than from memory.
 */
#include "TstConfiger.h"

#include "ConfigSandbox.h"
#include "config/Configer.h"
#include "data/ConnectionString.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTest>

namespace {

// One field of the configer by its cfg.ini key, for tables over several keys.
QVariant Field(const TConfiger &c, const QString &key)
{
    // The hash is rebuilt on every call from the current field values; an unknown key falls
    // through to an invalid QVariant, which compares unequal to any expected value.
    const QHash<QString, QVariant> fields = {
        {QStringLiteral("providerIdx"), c.providerIdx},
        {QStringLiteral("defaultCon"), c.defaultCon},
        {QStringLiteral("mssqlServer"), c.mssqlServer},
        {QStringLiteral("mssqlPort"), c.mssqlPort},
        {QStringLiteral("mssqlDb"), c.mssqlDb},
        {QStringLiteral("mssqlUser"), c.mssqlUser},
        {QStringLiteral("mssqlPw"), c.mssqlPw},
        {QStringLiteral("jetfile"), c.jetfile},
        {QStringLiteral("jetUser"), c.jetUser},
        {QStringLiteral("jetPw"), c.jetPw},
        {QStringLiteral("qamUrl"), c.qamUrl},
        {QStringLiteral("qamUser"), c.qamUser}};
    return fields.value(key);
}

// Reads the stored db/ConnStr entry directly from the file, so a test can compare what Save wrote
// with what GetConnectionString derives.
QString StoredConnStr(const TConfigSandbox &sandbox)
{
    QSettings ini(sandbox.IniFile(), QSettings::IniFormat);
    return UnscrambleFromIni(ini.value(QStringLiteral("db/ConnStr")).toString());
}

} // namespace

void TstConfiger::Scramble_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("scrambled");
    // An empty input must come back empty, so the scramble does not pad or prefix its output.
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // Byte 1 goes with the key's second character ('u' 117 → 7), byte 10 with the first
    // ('t' 116 → 6), byte 11 with the second again.
    QTest::newRow("key cycle") << QByteArray("aaaaaaaaaaa") << QByteArray("fidchfedegf");
    // These rows check that bytes outside printable ASCII survive the scramble and can be
    // reversed.
    QTest::newRow("control bytes") << QByteArray("\x00\x07", 2) << QByteArray("\x07\x0f", 2);
    QTest::newRow("high bytes") << QByteArray("\xe4\xb8\xad") << QByteArray("\xe3\xb0\xa8");
}

void TstConfiger::Scramble()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, scrambled);
    QCOMPARE(::Scramble(text), scrambled);
    // Scrambling the scrambled bytes again must give back the original, so one function both hides
    // and reveals a value.
    QCOMPARE(::Scramble(scrambled), text);
}

void TstConfiger::LoadsDefaultsWithoutFile()
{
    TConfigSandbox sandbox;
    TConfiger c;
    QCOMPARE(c.providerIdx, 0);
    QCOMPARE(c.defaultCon, true);
    QCOMPARE(c.mssqlPort, 5432);
    for (const char *key : {"mssqlServer", "mssqlDb", "mssqlUser", "mssqlPw", "jetfile",
                            "jetUser", "jetPw", "qamUrl", "qamUser"})
        QCOMPARE(Field(c, QLatin1String(key)).toString(), QString());
    QCOMPARE(c.GetConnectionString(), QString());
    QCOMPARE(TConfiger::LastLoginId(), QString());
    // Constructing a TConfiger with no file present must not create one; only Save writes.
    QVERIFY(!QFile::exists(sandbox.IniFile()));
}

void TstConfiger::LoadsHandWrittenValues_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");
    const auto row = [](const char *name, const QByteArray &line, const char *key,
                        const QVariant &expected) {
        QTest::newRow(name) << line << QString::fromLatin1(key) << expected;
    };
    // Only the digit 0 reads as false; another number or a word reads as true, while a word given
    // for an integer reads as 0.
    row("bool 0", "defaultCon=0", "defaultCon", false);
    row("bool other number", "defaultCon=2", "defaultCon", true);
    row("bool not a number", "defaultCon=no", "defaultCon", true);
    row("integer with spaces", "mssqlPort= 6543 ", "mssqlPort", 6543);
    row("integer not a number", "providerIdx=x", "providerIdx", 0);
    // The value has to come back as one whole text even though it contains commas.
    row("commas in a text", "qamUrl=http://h/q?a=1,2", "qamUrl",
        QStringLiteral("http://h/q?a=1,2"));
    // The file holds the scrambled bytes raw, and loading unscrambles the password and the file
    // path.
    row("scrambled password", "mssqlPw=" + ::Scramble("secret"), "mssqlPw",
        QStringLiteral("secret"));
    row("scrambled file", "jetfile=" + ::Scramble("/data/a.db"), "jetfile",
        QStringLiteral("/data/a.db"));
}

void TstConfiger::LoadsHandWrittenValues()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    TConfigSandbox sandbox;
    // The line goes under [db], so each key is read as db/<key>.
    sandbox.WriteIni("[db]\n" + line + "\n");
    TConfiger c;
    QCOMPARE(Field(c, key), expected);
}

void TstConfiger::SavedTextsSurviveTheFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("chinese") << QStringLiteral("采购部/数据库 密码");
    // 'x' at byte 1 scrambles to DEL, tab and line feed to other control bytes.
    QTest::newRow("control after scramble") << QStringLiteral("x\tline\nnext\r\x01");
    // These texts hold characters the INI format treats specially, plus leading and trailing
    // spaces, a "@Variant(" prefix and percent placeholders; each must be escaped on save and read
    // back unchanged.
    QTest::newRow("ini specials") << QStringLiteral("a;b,c=d#e\"f\\g[h]");
    QTest::newRow("outer spaces") << QStringLiteral("  pw  ");
    QTest::newRow("looks like a variant") << QStringLiteral("@Variant(x)");
    QTest::newRow("percent s") << QStringLiteral("%s%1");
}

void TstConfiger::SavedTextsSurviveTheFile()
{
    QFETCH(QString, text);
    TConfigSandbox sandbox;
    {
        TConfiger c;
        // Provider 1 with defaultCon off selects the chosen file, so the text also has to come
        // through intact as the Data Source of the connection string.
        c.providerIdx = 1;
        c.defaultCon = false;
        c.mssqlPw = text;
        c.jetfile = text;
        c.jetPw = text;
        c.mssqlUser = text;
        c.Save();
    }
    TConfiger reread;
    QCOMPARE(reread.mssqlPw, text);
    QCOMPARE(reread.jetfile, text);
    QCOMPARE(reread.jetPw, text);
    QCOMPARE(reread.mssqlUser, text);
    const QString connection = reread.GetConnectionString();
    QCOMPARE(ConnectionStringProperty(connection, QStringLiteral("Data Source")), text);
    QCOMPARE(ConnectionStringProperty(connection, QStringLiteral("Provider")),
             QStringLiteral("SQLite"));
}

void TstConfiger::ServerConnectionKeepsEveryValue_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("database");
    // Each of these once gave "invalid port number: 0" or a password cut at the ';'.
    QTest::newRow("names holding port") << "support" << "Passport9" << "reports";
    QTest::newRow("password with ; and quote") << "buyer" << "a;b\"c" << "采购";
    QTest::newRow("quotes and blanks") << " sp " << "'x'" << "db;1";
}

void TstConfiger::ServerConnectionKeepsEveryValue()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, database);
    TConfigSandbox sandbox;
    TConfiger c;
    c.providerIdx = 0;
    c.mssqlServer = QStringLiteral("db1");
    c.mssqlPort = 6543;
    c.mssqlUser = user;
    c.mssqlPw = password;
    c.mssqlDb = database;
    c.Save();
    const QString connection = TConfiger().GetConnectionString();
    const auto part = [&](const char *name) {
        return ConnectionStringProperty(connection, QLatin1String(name));
    };
    QCOMPARE(part("Port"), QStringLiteral("6543"));
    QCOMPARE(part("User ID"), user);
    QCOMPARE(part("Password"), password);
    QCOMPARE(part("Initial Catalog"), database);
    QCOMPARE(part("Data Source"), QStringLiteral("db1"));
}

void TstConfiger::SaveWritesBooleansAsDigitsAndHidesSecrets()
{
    TConfigSandbox sandbox;
    TConfiger c;
    c.providerIdx = 1;
    c.defaultCon = false;
    c.mssqlPw = QStringLiteral("topsecret");
    c.jetfile = QStringLiteral("/srv/purchase.db");
    c.Save();
    const QByteArray file = sandbox.IniBytes();
    QVERIFY(file.contains("defaultCon=0"));
    QVERIFY(file.contains("providerIdx=1"));
    // Neither the password nor the file path may appear in plain text, and the absence of
    // "Provider=" shows the stored connection string is scrambled as well.
    QVERIFY(!file.contains("topsecret"));
    QVERIFY(!file.contains("purchase.db"));
    QVERIFY(!file.contains("Provider="));
}

void TstConfiger::SaveBuildsConnectionString_data()
{
    QTest::addColumn<int>("providerIdx");
    QTest::addColumn<bool>("defaultCon");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("used");
    // Expected server form: Provider, Persist Security Info, User ID, Password, Initial Catalog,
    // Data Source, Port and Workstation ID, in that order.
    const QString server = QStringLiteral(
        "Provider=PostgreSQL;Persist Security Info=False;User ID=buyer;Password=p;"
        "Initial Catalog=purchase;Data Source=db1;Port=6543;Workstation ID=OPENBUY");
    const QString file = QStringLiteral("Provider=SQLite;Data Source=/srv/采购.db");
    QTest::newRow("server") << 0 << true << server << server;
    QTest::newRow("chosen file") << 1 << false << file << file;
    // Provider 1 with defaultCon on still stores the chosen-file string, but the string actually
    // used points at the default database; an unknown provider 7 stores and uses an empty string.
    QTest::newRow("default file") << 1 << true << file << QStringLiteral("<default>");
    QTest::newRow("other value") << 7 << false << QString() << QString();
}

void TstConfiger::SaveBuildsConnectionString()
{
    QFETCH(int, providerIdx);
    QFETCH(bool, defaultCon);
    QFETCH(QString, stored);
    QFETCH(QString, used);
    // The name given to the sandbox becomes the default file's base name, so for the "default
    // file" row the expected string is "Provider=SQLite;Data Source=<sandbox dir>/buyer.db".
    TConfigSandbox sandbox(QStringLiteral("buyer"));
    TConfiger c;
    c.providerIdx = providerIdx;
    c.defaultCon = defaultCon;
    c.mssqlServer = QStringLiteral("db1");
    c.mssqlPort = 6543;
    c.mssqlDb = QStringLiteral("purchase");
    c.mssqlUser = QStringLiteral("buyer");
    c.mssqlPw = QStringLiteral("p");
    c.jetfile = QStringLiteral("/srv/采购.db");
    // jetPw is set but never appears in the file-form strings above.
    c.jetPw = QStringLiteral("ignored");
    c.Save();
    QCOMPARE(StoredConnStr(sandbox), stored);
    if (used == QLatin1String("<default>"))
        used = QStringLiteral("Provider=SQLite;Data Source=") + sandbox.Dir() + "/buyer.db";
    QCOMPARE(c.GetConnectionString(), used);
    // A fresh configer must derive the same string from the file as the object that saved it.
    QCOMPARE(TConfiger().GetConnectionString(), used);
}

void TstConfiger::OtherProviderUsesStoredString()
{
    TConfigSandbox sandbox;
    // A provider index of 2 with a stored ConnStr; saving with default fields must leave an empty
    // stored string.
    sandbox.WriteIni("[db]\nproviderIdx=2\nConnStr=x\n");
    {
        // Saving with the QAM service clears what was stored.
        TConfiger c;
        c.Save();
        QCOMPARE(StoredConnStr(sandbox), QString());
    }
    const QString text = QStringLiteral("Provider=SQLite;Data Source=/hand/made.db");
    QSettings ini(sandbox.IniFile(), QSettings::IniFormat);
    // For index 9 nothing is derived: the hand-written scrambled string is returned exactly as
    // stored.
    ini.setValue(QStringLiteral("db/providerIdx"), 9);
    ini.setValue(QStringLiteral("db/ConnStr"), ScrambleToIni(text));
    // Flushes the edits to disk before the next TConfiger reads the file.
    ini.sync();
    QCOMPARE(TConfiger().GetConnectionString(), text);
}

void TstConfiger::SaveWritesOrRemovesAlias_data()
{
    QTest::addColumn<bool>("smartConnect");
    QTest::addColumn<QVariant>("alias");
    // Without smart connect, Save replaces the old alias with "DBMSSOCN,<server>,<port>"; with it,
    // the alias is removed and reads back as an invalid QVariant.
    QTest::newRow("plain") << false << QVariant(QStringLiteral("DBMSSOCN,tst-db1,6543"));
    QTest::newRow("smart") << true << QVariant();
}

void TstConfiger::SaveWritesOrRemovesAlias()
{
    QFETCH(bool, smartConnect);
    QFETCH(QVariant, alias);
    TConfigSandbox sandbox;
    TConfigSandbox::SetAlias(QStringLiteral("tst-db1"), QStringLiteral("DBMSSOCN,old"));
    TConfiger c;
    c.providerIdx = 0;
    c.mssqlServer = QStringLiteral("tst-db1");
    c.mssqlPort = 6543;
    c.SmartConnect = smartConnect;
    c.Save();
    QCOMPARE(TConfigSandbox::Alias(QStringLiteral("tst-db1")), alias);
}

void TstConfiger::AliasWithoutPort()
{
    TConfigSandbox sandbox;
    // With an empty port the alias ends at the server name, with no trailing comma.
    TConfiger::SetServerAlias(QStringLiteral("tst-db2"), QString(), false);
    QCOMPARE(TConfigSandbox::Alias(QStringLiteral("tst-db2")).toString(),
             QStringLiteral("DBMSSOCN,tst-db2"));
}

void TstConfiger::LastLoginIdSurvivesOpenConfiger()
{
    TConfigSandbox sandbox;
    TConfiger c;
    // The login id is set after c was loaded, so c.Save must not overwrite it with an older value,
    // and the server it saved must still be readable.
    TConfiger::SetLastLoginId(QStringLiteral("张三"));
    c.mssqlServer = QStringLiteral("db1");
    c.Save();
    QCOMPARE(TConfiger::LastLoginId(), QStringLiteral("张三"));
    QCOMPARE(TConfiger().mssqlServer, QStringLiteral("db1"));
}

void TstConfiger::DefaultLocationIsBesideTheProgram()
{
    // Empty arguments reset the location, so the directory, cfg.ini and the default database all
    // fall back to the application's own directory.
    TConfiger::SetProgramLocation(QString(), QString());
    QCOMPARE(TConfiger::ProgramDir(), QCoreApplication::applicationDirPath());
    QCOMPARE(TConfiger::IniFileName(),
             QCoreApplication::applicationDirPath() + QStringLiteral("/cfg.ini"));
    QCOMPARE(QFileInfo(TConfiger::DefaultDatabaseFile()).fileName(), QStringLiteral("openbuy.db"));
}
