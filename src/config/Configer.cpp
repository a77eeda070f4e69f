/*
 * Reads and writes the workstation's connection settings in cfg.ini through one QSettings held by
 * each TConfiger, and turns them into the connection string the program opens. The constructor
 * loads every field. Save writes them back along with a freshly built, scrambled connection
 * string. GetConnectionString chooses by provider between the default database file, a reply
 * fetched from the QAM service, and that stored string. Static helpers locate the program folder,
 * the ini file (copying a default one for an installed program) and shipped files through a
 * process-wide location record that SetProgramLocation can override.
 */
#include "config/Configer.h"

#include "config/HttpGet.h"
#include "data/ConnectionString.h"
#include "data/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace {
// Shared by both PostgreSQL builders: False in the string saved from the server fields, True in
// the one built from the QAM reply.
const QString PersistInfo = QStringLiteral("Persist Security Info");

const char ScrambleKey[] = "tulipmarsh";
constexpr int ScrambleKeyLength = 10;

// The network server, built at save from the server fields.
QString ServerConnection(const QString &user, const QString &password, const QString &database,
                         const QString &server, const QString &port)
{
    return JoinConnectionString({{QStringLiteral("Provider"), QStringLiteral("PostgreSQL")},
                                 {PersistInfo, QStringLiteral("False")},
                                 {QStringLiteral("User ID"), user},
                                 {QStringLiteral("Password"), password},
                                 {QStringLiteral("Initial Catalog"), database},
                                 {QStringLiteral("Data Source"), server},
                                 {QStringLiteral("Port"), port},
                                 {QStringLiteral("Workstation ID"), QStringLiteral("OPENBUY")}});
}

// A database file: a chosen one or the one named like the program beside it. The file carries
// no password of its own.
QString FileConnection(const QString &file)
{
    return JoinConnectionString({{QStringLiteral("Provider"), QStringLiteral("SQLite")},
                                 {QStringLiteral("Data Source"), file}});
}

// The server named by the QAM service: server, port, login, password, database.
QString QamConnection(const QStringList &lines)
{
    // Needs at least five lines; its only caller passes exactly five.
    return JoinConnectionString({{QStringLiteral("Provider"), QStringLiteral("PostgreSQL")},
                                 {QStringLiteral("Data Source"), lines[0]},
                                 {QStringLiteral("Port"), lines[1]},
                                 {QStringLiteral("User ID"), lines[2]},
                                 {QStringLiteral("Password"), lines[3]},
                                 {QStringLiteral("Initial Catalog"), lines[4]},
                                 {PersistInfo, QStringLiteral("True")}});
}

// Group in the native per-user settings under which SetServerAlias keeps one value per server
// name.
const char AliasGroup[] = "Client/ConnectTo";

// Process-wide: an empty Dir or Name means the default is worked out on each call, and QamTimeout
// is in milliseconds.
struct TProgramLocation
{
    QString Dir;
    QString Name;
    int QamTimeout = 15000;
};

TProgramLocation &Location()
{
    static TProgramLocation location;
    return location;
}

// A value the file may hold as a list when someone wrote commas into it by hand.
QString ReadString(const QSettings &ini, const QString &key)
{
    const QVariant value = ini.value(key);
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

int ReadInteger(const QSettings &ini, const QString &key, int defaultValue)
{
    bool ok = false;
    // Trimmed first, so " 5432 " reads as 5432; a missing or non-numeric value such as "abc" gives
    // defaultValue.
    const int value = ReadString(ini, key).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

// Written as 1 and 0; any other number reads as true.
bool ReadBool(const QSettings &ini, const QString &key, bool defaultValue)
{
    // The default goes in as 1 or 0, so a missing key returns defaultValue unchanged.
    return ReadInteger(ini, key, defaultValue ? 1 : 0) != 0;
}

// The shipped files of a program installed by the package: share/openbuy beside its bin.
QString InstalledShareDir()
{
    const QString dir = QCoreApplication::applicationDirPath();
    if (dir.isEmpty())
        return QString();
    // Resolved against the executable's folder: a program in /usr/bin finds /usr/share/openbuy,
    // and cleanPath removes the "..".
    const QString share = QDir(dir).absoluteFilePath(QStringLiteral("../share/openbuy"));
    return QFileInfo(share).isDir() ? QDir::cleanPath(share) : QString();
}

// Beside the executable when it is writable and not installed for every user (a folder the
// program was copied to); else the user's data folder, the same for the program and the
// console tool.
QString ExecutableDir()
{
    const QString dir = QCoreApplication::applicationDirPath();
    if (!dir.isEmpty() && InstalledShareDir().isEmpty() && QFileInfo(dir).isWritable())
        return dir;
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString data = QDir(home).filePath(QStringLiteral("openbuy"));
    // Created so the ini file and the default database can be written there; a failure here is not
    // checked.
    QDir().mkpath(data);
    return data;
}

// A user's first start of an installed program: the workstation's settings (/etc/openbuy,
// where an administrator points every user at the server) or the package's (single-user).
void CopyDefaultIni(const QString &file)
{
    const QString share = InstalledShareDir();
    // Only an installed program copies, and only while the user has no file yet, so existing
    // settings are never replaced.
    if (share.isEmpty() || QFileInfo::exists(file))
        return;
    // The first source that exists and copies wins; if neither does, no file is written here.
    for (const QString &source : {QStringLiteral("/etc/openbuy/cfg.ini"),
                                  QDir(share).filePath(QStringLiteral("cfg.ini"))})
        if (QFileInfo::exists(source) && QFile::copy(source, file)) {
            // The copy is limited to owner read and write, since it may hold scrambled passwords.
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
            return;
        }
}

// The reply of the QAM service as lines, a final line break ending the last line.
QStringList ReplyLines(const QString &body)
{
    if (body.isEmpty())
        return {};
    // Static so the pattern is compiled once. "a\r\nb\n" splits to a, b and an empty last item,
    // which is dropped to give two lines; only one trailing empty item is removed.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = body.split(lineBreak);
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::unique_ptr<QSettings> OpenIni()
{
    // Each call opens a fresh QSettings on IniFileName, which may first copy the default ini into
    // place.
    return std::make_unique<QSettings>(TConfiger::IniFileName(), QSettings::IniFormat);
}

} // namespace

QByteArray Scramble(const QByteArray &text)
{
    QByteArray result(text);
    for (qsizetype i = 0; i < result.size(); ++i) {
        // Positions count from 1, so byte 0 uses key index 1, and byte 9 wraps back to index 0.
        const qsizetype k = i + 1;
        // The mask is below 10 and so changes only the low four bits: an ASCII byte stays ASCII.
        const int mask = static_cast<unsigned char>(ScrambleKey[k % ScrambleKeyLength]) % 10;
        result[i] = static_cast<char>(static_cast<unsigned char>(result[i]) ^ mask);
    }
    return result;
}

QString ScrambleToIni(const QString &text)
{
    // Each scrambled byte becomes one Latin-1 character, so toLatin1 in UnscrambleFromIni gets the
    // same bytes back.
    return QString::fromLatin1(Scramble(text.toUtf8()));
}

QString UnscrambleFromIni(const QString &stored)
{
    return QString::fromUtf8(Scramble(stored.toLatin1()));
}

// m_ini is opened in the initializer list because Load reads through it.
TConfiger::TConfiger() : m_ini(OpenIni())
{
    Load();
}

TConfiger::~TConfiger() = default;

void TConfiger::Load()
{
    const QSettings &ini = *m_ini;
    // Missing keys give provider 0, defaultCon on and port 5432; ConnStr is not loaded here but
    // read from the file on demand in GetConnectionString.
    providerIdx = ReadInteger(ini, QStringLiteral("db/providerIdx"), 0);
    defaultCon = ReadBool(ini, QStringLiteral("db/defaultCon"), true);
    mssqlServer = ReadString(ini, QStringLiteral("db/mssqlServer"));
    mssqlPort = ReadInteger(ini, QStringLiteral("db/mssqlPort"), 5432);
    mssqlDb = ReadString(ini, QStringLiteral("db/mssqlDb"));
    mssqlUser = ReadString(ini, QStringLiteral("db/mssqlUser"));
    mssqlPw = UnscrambleFromIni(ReadString(ini, QStringLiteral("db/mssqlPw")));
    jetfile = UnscrambleFromIni(ReadString(ini, QStringLiteral("db/jetfile")));
    jetUser = ReadString(ini, QStringLiteral("db/jetUser"));
    jetPw = UnscrambleFromIni(ReadString(ini, QStringLiteral("db/jetPw")));
    qamUrl = ReadString(ini, QStringLiteral("db/qamUrl"));
    qamUser = ReadString(ini, QStringLiteral("db/qamUser"));
}

void TConfiger::Save()
{
    QSettings &ini = *m_ini;
    // Every key goes into the "db" group; sync flushes to disk so QSettings objects opened later
    // by the static helpers see the new values.
    ini.beginGroup(QStringLiteral("db"));
    ini.setValue(QStringLiteral("mssqlServer"), mssqlServer);
    ini.setValue(QStringLiteral("mssqlPort"), mssqlPort);
    ini.setValue(QStringLiteral("mssqlDb"), mssqlDb);
    ini.setValue(QStringLiteral("mssqlUser"), mssqlUser);
    ini.setValue(QStringLiteral("mssqlPw"), ScrambleToIni(mssqlPw));
    ini.setValue(QStringLiteral("jetfile"), ScrambleToIni(jetfile));
    ini.setValue(QStringLiteral("jetUser"), jetUser);
    ini.setValue(QStringLiteral("jetPw"), ScrambleToIni(jetPw));
    ini.setValue(QStringLiteral("qamUrl"), qamUrl);
    ini.setValue(QStringLiteral("qamUser"), qamUser);
    ini.setValue(QStringLiteral("providerIdx"), providerIdx);
    ini.setValue(QStringLiteral("defaultCon"), defaultCon ? 1 : 0);
    // Built last, from the fields just written; for provider 0 this also writes or removes the
    // client alias.
    ini.setValue(QStringLiteral("ConnStr"), ScrambleToIni(BuildConnStr()));
    ini.endGroup();
    ini.sync();
}

QString TConfiger::BuildConnStr()
{
    switch (providerIdx) {
    case 0: {
        const QString port = QString::number(mssqlPort);
        const QString text = ServerConnection(mssqlUser, mssqlPw, mssqlDb, mssqlServer, port);
        // SmartConnect ticked removes the alias for this server; unticked writes it.
        SetServerAlias(mssqlServer, port, SmartConnect);
        return text;
    }
    case 1:
        // Also with defaultCon on: unticking it later finds the chosen file ready.
        return FileConnection(jetfile);
    default:
        return QString();
    }
}

QString TConfiger::GetConnectionString()
{
    // Provider 1 with defaultCon uses the file beside the program, and provider 2 queries the
    // service on every call; every other case uses the string Save stored.
    if (providerIdx == 1 && defaultCon)
        return FileConnection(DefaultDatabaseFile());
    if (providerIdx == 2)
        return QamConnectionString();
    return UnscrambleFromIni(ReadString(*m_ini, QStringLiteral("db/ConnStr")));
}

QString TConfiger::QamConnectionString()
{
    // The user name is appended as a "user" query to the configured address.
    const QUrl url(QStringLiteral("%1?user=%2").arg(qamUrl, qamUser));
    QString body;
    // An invalid URL or failed request shows a message and returns empty; a reply with the wrong
    // line count returns empty with no message.
    if (!url.isValid() || !HttpGetText(url, QamTimeout(), &body)) {
        ShowInfo(QStringLiteral("无法获得QAM连接信息,请检查网络是否畅通."));
        return QString();
    }
    // Server, port, login, password, database; anything else is not a usable answer.
    const QStringList lines = ReplyLines(body);
    if (lines.size() != 5)
        return QString();
    // The alias for the QAM server is always written, never removed.
    SetServerAlias(lines[0], lines[1], false);
    return QamConnection(lines);
}

void TConfiger::SetServerAlias(const QString &server, const QString &port, bool remove)
{
    if (server.isEmpty())
        return;
    // The platform's native per-user settings store, not cfg.ini.
    QSettings registry(QSettings::NativeFormat, QSettings::UserScope,
                       QStringLiteral("OpenBuy"), QStringLiteral("OpenBuy"));
    // No permission: the alias is a convenience, the connection works without it.
    if (!registry.isWritable())
        return;
    registry.beginGroup(QLatin1String(AliasGroup));
    if (remove) {
        registry.remove(server);
    } else {
        // Keyed by server name, so each server has one alias: server db1 with port 5432 stores
        // "DBMSSOCN,db1,5432", and with no port "DBMSSOCN,db1".
        const QString target = port.isEmpty() ? server : server + QLatin1Char(',') + port;
        registry.setValue(server, QStringLiteral("DBMSSOCN,") + target);
    }
    registry.endGroup();
}

QString TConfiger::LastLoginId()
{
    // Static: opens its own QSettings rather than using an instance's m_ini.
    return ReadString(*OpenIni(), QStringLiteral("Login/LastLoginId"));
}

void TConfiger::SetLastLoginId(const QString &loginId)
{
    // The temporary QSettings is destroyed at the end of the statement, and Qt writes the change
    // then.
    OpenIni()->setValue(QStringLiteral("Login/LastLoginId"), loginId);
}

void TConfiger::SetProgramLocation(const QString &dir, const QString &name)
{
    Location().Dir = dir;
    Location().Name = name;
}

QString TConfiger::ProgramDir()
{
    // Worked out again on each call while no folder has been set.
    return Location().Dir.isEmpty() ? ExecutableDir() : Location().Dir;
}

QString TConfiger::ShippedFile(const QString &name)
{
    const QString share = InstalledShareDir();
    // Falls back to the executable's own folder, not to the user data folder that ExecutableDir
    // may choose.
    return QDir(share.isEmpty() ? QCoreApplication::applicationDirPath() : share).filePath(name);
}

QString TConfiger::ProgramName()
{
    return Location().Name.isEmpty() ? QStringLiteral("openbuy") : Location().Name;
}

QString TConfiger::IniFileName()
{
    const QString file = QDir(ProgramDir()).filePath(QStringLiteral("cfg.ini"));
    // Only the default location gets a copied default ini; a folder set through SetProgramLocation
    // never does.
    if (Location().Dir.isEmpty())
        CopyDefaultIni(file);
    return file;
}

QString TConfiger::DefaultDatabaseFile()
{
    // With the default name, this is openbuy.db in ProgramDir.
    return QDir(ProgramDir()).filePath(ProgramName() + QStringLiteral(".db"));
}

void TConfiger::SetQamTimeout(int milliseconds)
{
    // Process-wide: applies to every QAM request made after this call.
    Location().QamTimeout = milliseconds;
}

int TConfiger::QamTimeout()
{
    return Location().QamTimeout;
}
