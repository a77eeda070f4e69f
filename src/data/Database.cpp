#include "data/Database.h"

#include "data/Binding.h"
#include "data/Dialect.h"
#include "data/FileUseLock.h"
#include "data/Notices.h"
#include "data/RecordSet.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <list>

#ifdef __GLIBC__
#include <malloc.h>
#endif

struct TDatabase::TPrepared
{
    TDialect::TStatement Statement;
    QSqlQuery Query;
    std::list<QString>::iterator Use;
    // The parameter names of the last bind and, per placeholder, which parameter it took:
    // the same statement run row after row with the same names binds without a lookup.
    QStringList LastNames;
    QList<qsizetype> LastSources;
};

// Prepared statements by their text, the least recently used dropped first.
struct TDatabase::TCache
{
    static constexpr size_t Capacity = 96;
    QHash<QString, std::shared_ptr<TPrepared>> Entries;
    std::list<QString> Order;
    std::shared_ptr<TPrepared> Active;      // the select whose rows are being read
};

namespace {
std::atomic<int> s_connectionCounter{0};

// A transaction that is about to start has done nothing yet: after a lost connection it may
// simply start again on the new one.
bool StartsTransaction(const QString &sql)
{
    return sql.trimmed().startsWith(QLatin1String("begin"), Qt::CaseInsensitive);
}

TDialect *MakeDialect(const QString &provider)
{
    if (provider.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
        return new TSqliteDialect;
    if (provider.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0)
        return new TPostgresDialect;
    return nullptr;
}
} // namespace

TDatabase::TDatabase()
    : m_connectionName(QStringLiteral("openbuy_%1").arg(++s_connectionCounter)),
      m_dialect(std::make_unique<TSqliteDialect>()), m_cache(std::make_unique<TCache>())
{
}

TDatabase::~TDatabase()
{
    DropPrepared();
    m_db.close();
    m_fileLock.reset();
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

void TDatabase::DropPrepared()
{
    m_cache->Active.reset();
    m_cache->Entries.clear();
    m_cache->Order.clear();
}

bool TDatabase::TryConnect(const QString &connectionString, QString *error)
{
    SetConnected(false);
    m_connectionString = connectionString;
    try {
        if (connectionString.trimmed().isEmpty())
            throw EDatabaseError(QStringLiteral("没有设置数据库连接参数"));
        std::unique_ptr<TDialect> dialect(MakeDialect(Provider()));
        if (!dialect)
            throw EDatabaseError(QStringLiteral("不支持的数据库提供者: %1").arg(Provider()));
        m_dialect = std::move(dialect);
        if (!m_db.isValid())
            m_db = QSqlDatabase::addDatabase(m_dialect->QtDriver(), m_connectionName);
        else if (m_db.driverName() != m_dialect->QtDriver()) {
            m_db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            m_db = QSqlDatabase::addDatabase(m_dialect->QtDriver(), m_connectionName);
        }
        if (!m_db.isValid())
            throw EDatabaseError(QStringLiteral("没有找到数据库驱动 %1").arg(m_dialect->QtDriver()));
        if (!m_dialect->IsServer())
            LockFile();
        m_dialect->Open(m_db, connectionString);
        m_dialect->Configure(m_db);
    } catch (const EOpenBuyError &e) {
        m_db.close();
        m_fileLock.reset();
        if (error)
            *error = e.Message();
        return false;
    }
    return m_db.isOpen();
}

bool TDatabase::Connect(const QString &connectionString)
{
    QString error;
    if (!TryConnect(connectionString, &error))
        Notice(QStringLiteral("连接时失败,提示如下:\r\n%1").arg(error));
    return Connected();
}

bool TDatabase::Connected() const
{
    return m_db.isValid() && m_db.isOpen();
}

void TDatabase::SetConnected(bool connected)
{
    if (connected) {
        EnsureOpen();
        return;
    }
    // Also when the driver already counts a lost connection as closed: its prepared
    // statements and transaction state must not pass to the next connection.
    DropPrepared();
    m_inTransaction = false;
    m_db.close();
    m_fileLock.reset();
}

void TDatabase::LockFile()
{
    // A missing file is the dialect's to report; no lock file is made beside nothing.
    const QString file = DataSource();
    if (!QFileInfo(file).isFile())
        return;
    // Held while connected, so that no other program replaces the file under this one; a
    // compaction that runs right now is waited for as the busy file is.
    auto lock = std::make_unique<TFileUseLock>(file);
    QString error;
    if (!lock->LockShared(30000, &error))
        throw EDatabaseError(error);
    m_fileLock = std::move(lock);
}

void TDatabase::EnsureOpen()
{
    if (Connected())
        return;
    QString error;
    if (!TryConnect(m_connectionString, &error))
        throw EDatabaseError(error);
}

const TDialect &TDatabase::Dialect() const
{
    return *m_dialect;
}

TDatabase::TPrepared *TDatabase::Prepare(const QString &sql, QSqlError *failure)
{
    TCache &cache = *m_cache;
    if (auto it = cache.Entries.find(sql); it != cache.Entries.end()) {
        cache.Order.splice(cache.Order.begin(), cache.Order, it.value()->Use);
        return it.value().get();
    }
    auto prepared = std::make_shared<TPrepared>();
    prepared->Statement = m_dialect->Translate(sql);
    prepared->Query = QSqlQuery(m_db);
    prepared->Query.setForwardOnly(true);
    prepared->Query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    // Statements without parameters (DDL, transaction control, plain selects) run as they
    // are: the server cannot prepare every kind of statement.
    if (!prepared->Statement.Params.isEmpty()
        && !prepared->Query.prepare(prepared->Statement.Sql)) {
        *failure = prepared->Query.lastError();
        return nullptr;
    }
    cache.Order.push_front(sql);
    prepared->Use = cache.Order.begin();
    cache.Entries.insert(sql, prepared);
    while (cache.Order.size() > TCache::Capacity) {
        if (cache.Active && cache.Entries.value(cache.Order.back()) == cache.Active)
            break;
        cache.Entries.remove(cache.Order.back());
        cache.Order.pop_back();
    }
    return prepared.get();
}

void TDatabase::Bind(TPrepared &prepared, const QString &sql, const TDBParameters &params,
                     const TxDBParameters &blobParams)
{
    const QStringList &names = prepared.Statement.Params;
    // Looking every name up among all the others cost a 32-column insert over a thousand
    // comparisons per row, as much as the insert itself: a repeat of the last bind's names
    // takes the places found then.
    const QList<qsizetype> &last = prepared.LastSources;
    if (blobParams.isEmpty() && last.size() == names.size()
        && params.size() == prepared.LastNames.size()
        && std::equal(params.cbegin(), params.cend(), prepared.LastNames.cbegin(),
                      [](const TDBParameter &p, const QString &name) { return p.Name == name; })) {
        for (int i = 0; i < names.size(); ++i)
            prepared.Query.bindValue(i, m_dialect->BindValue(params[last[i]].Value));
        return;
    }
    const QVariantList values = BoundValues(*m_dialect, names, sql, params, blobParams);
    for (qsizetype i = 0; i < values.size(); ++i)
        prepared.Query.bindValue(int(i), values[i]);
    if (!blobParams.isEmpty())
        return;
    // Every name was found (BoundValues raises otherwise); the last parameter of a name wins.
    QList<qsizetype> sources(names.size(), -1);
    for (qsizetype i = 0; i < names.size(); ++i)
        for (qsizetype j = 0; j < params.size(); ++j)
            if (params[j].Name.compare(names[i], Qt::CaseInsensitive) == 0)
                sources[i] = j;
    prepared.LastNames.clear();
    for (const TDBParameter &p : params)
        prepared.LastNames << p.Name;
    prepared.LastSources = std::move(sources);
}

bool TDatabase::Run(TPrepared &prepared)
{
    if (prepared.Statement.Params.isEmpty())
        return prepared.Query.exec(prepared.Statement.Sql);
    return prepared.Query.exec();
}

bool TDatabase::TryExecute(const QString &sql, const TDBParameters &params,
                           const TxDBParameters &blobParams, int *affected, QSqlError *failure)
{
    TPrepared *prepared = Prepare(sql, failure);
    if (!prepared)
        return false;
    Bind(*prepared, sql, params, blobParams);
    QSqlQuery &q = prepared->Query;
    const bool ok = Run(*prepared);
    if (ok)
        *affected = q.numRowsAffected();
    else
        *failure = q.lastError();
    q.finish();
    return ok;
}

int TDatabase::Execute(const QString &sql, const TDBParameters &params,
                       const TxDBParameters &blobParams)
{
    EnsureOpen();
    const bool repeatable = !m_inTransaction && StartsTransaction(sql);
    int affected = 0;
    QSqlError failure;
    if (TryExecute(sql, params, blobParams, &affected, &failure))
        return affected;
    QString message = ProviderMessage(failure);
    const bool lost = m_dialect->ConnectionLost(m_db, failure);
    if (RecoverConnection(failure, repeatable, &message)) {
        if (TryExecute(sql, params, blobParams, &affected, &failure))
            return affected;
        throw Failed(failure, ProviderMessage(failure), sql);
    }
    // A lost connection is told by the recovery's message; nothing of this statement stands.
    if (lost)
        throw EDatabaseError(message + QStringLiteral("\r\n") + sql, TDbFailure::Connection,
                             message);
    throw Failed(failure, message, sql);
}

EDatabaseError TDatabase::Failed(const QSqlError &error, const QString &message,
                                 const QString &sql) const
{
    return StatementFailure(*m_dialect, error, message, sql);
}

bool TDatabase::RecoverConnection(const QSqlError &failure, bool repeatable, QString *message)
{
    if (!m_dialect->ConnectionLost(m_db, failure))
        return false;
    return Reconnect(*this, repeatable, message);
}

int TDatabase::ExecSQL(const QString &sql, const TDBParameters &params,
                       const TxDBParameters &blobParams)
{
    return Execute(sql, params, blobParams);
}

void TDatabase::ExecCommand(const QString &sql, const TDBParameters &params,
                            const TxDBParameters &blobParams)
{
    Execute(sql, params, blobParams);
}

QSqlQuery *TDatabase::TrySelect(const QString &sql, const TDBParameters &params,
                                 QSqlError *failure)
{
    TPrepared *prepared = Prepare(sql, failure);
    if (!prepared)
        return nullptr;
    // Held until FinishSelect, so that the cache cannot drop it while rows are read.
    m_cache->Active = m_cache->Entries.value(sql);
    Bind(*prepared, sql, params, {});
    if (!Run(*prepared)) {
        *failure = prepared->Query.lastError();
        FinishSelect();
        return nullptr;
    }
    return &prepared->Query;
}

QSqlQuery &TDatabase::RunSelect(const QString &sql, const TDBParameters &params)
{
    EnsureOpen();
    FinishSelect();
    // A read outside a transaction changes nothing: it may run again on a new connection.
    const bool repeatable = !m_inTransaction;
    QSqlError failure;
    if (QSqlQuery *q = TrySelect(sql, params, &failure))
        return *q;
    QString message = ProviderMessage(failure);
    const bool lost = m_dialect->ConnectionLost(m_db, failure);
    if (RecoverConnection(failure, repeatable, &message)) {
        if (QSqlQuery *q = TrySelect(sql, params, &failure))
            return *q;
        throw Failed(failure, ProviderMessage(failure), QString());
    }
    if (lost)
        throw EDatabaseError(message, TDbFailure::Connection, message);
    throw Failed(failure, message, QString());
}

void TDatabase::FinishSelect()
{
    if (m_cache->Active) {
        m_cache->Active->Query.finish();
        m_cache->Active.reset();
    }
}

void TDatabase::BeginTrans()
{
    EnsureOpen();
    if (m_inTransaction)
        throw EDatabaseError(QStringLiteral("事务已经开始, 不能嵌套"));
    // SQLite: take the write lock at once, so that a second workstation waits instead of
    // failing half-way when both read max(Id) and then write.
    ExecCommand(m_dialect->IsServer() ? QStringLiteral("begin")
                                      : QStringLiteral("begin immediate"));
    m_inTransaction = true;
}

void TDatabase::CommitTrans()
{
    if (!m_inTransaction)
        throw EDatabaseError(QStringLiteral("没有开始的事务"));
    FinishSelect();
    try {
        ExecCommand(QStringLiteral("commit"));
    } catch (const EDatabaseError &) {
        // A refused commit (busy or full database, a deferred constraint) leaves SQLite's
        // transaction open and has ended PostgreSQL's: roll back either way, so that the
        // connection is clean and the caller learns that nothing was saved.
        m_inTransaction = false;
        try {
            if (Connected())
                ExecCommand(QStringLiteral("rollback"));
        } catch (const EDatabaseError &) {
        }
        throw;
    }
    m_inTransaction = false;
}

void TDatabase::RollbackTrans()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    FinishSelect();
    if (Connected())
        ExecCommand(QStringLiteral("rollback"));
}

bool TDatabase::IsSqlServer() const
{
    return Provider() != QLatin1String("SQLite");
}

QString TDatabase::DateLiteral(const QDateTime &value) const
{
    return DateLiteral(value.date());
}

QString TDatabase::DateLiteral(const QDate &value) const
{
    std::unique_ptr<TDialect> byProvider(MakeDialect(Provider()));
    return (byProvider ? *byProvider : *m_dialect).DateLiteral(value);
}

QDateTime TDatabase::ServerNow()
{
    TRecordSet set(*this);
    set.OpenSQL(m_dialect->ServerNowSql());
    TField *field = set.DataSet()->Field(0);
    const QVariant v = field->Value();
    if (v.typeId() == QMetaType::QString)
        return QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return v.toDateTime();
}

QString TDatabase::ConnectionProperty(const QString &name) const
{
    return ConnectionStringProperty(m_connectionString, name);
}

// ---- process-wide objects ---------------------------------------------------------------

namespace {
TDatabase *s_database = nullptr;
TRecordSet *s_lookupSet = nullptr;

void FreeProcessObjects()
{
    // The lookup set reads through the connection: it goes first.
    delete s_lookupSet;
    s_lookupSet = nullptr;
    delete s_database;
    s_database = nullptr;
}

// Sets are loaded, freed and loaded again all day (refresh, another criteria): keep freed
// memory in the process instead of handing it back and faulting it in anew at every load.
void KeepFreedMemory()
{
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
}

void EnsureProcessObjects()
{
    if (s_database)
        return;
    KeepFreedMemory();
    s_database = new TDatabase;
    s_lookupSet = new TRecordSet(*s_database);
    if (QCoreApplication::instance())
        qAddPostRoutine(FreeProcessObjects);
}
} // namespace

TDatabase &TheDatabase()
{
    EnsureProcessObjects();
    return *s_database;
}

TRecordSet &TheLookupSet()
{
    EnsureProcessObjects();
    return *s_lookupSet;
}

QString DatabaseErrorText(const EDatabaseError &error)
{
    switch (error.Failure()) {
    case TDbFailure::Reference:
        return QStringLiteral("引用的资料已被其他用户删除, 或仍被其他单据引用.");
    case TDbFailure::Duplicate:
        return QStringLiteral("与其他用户同时保存的数据重复 (编号或标识相同), 请重新保存.");
    case TDbFailure::Busy:
        return QStringLiteral("数据库正忙, 其他用户正在保存同样的数据, 请稍后再试.");
    case TDbFailure::Connection:
        // The recovery of the connection said what became of it.
        return error.ProviderText();
    case TDbFailure::Other:
        break;
    }
    return QStringLiteral("数据库操作失败, 数据库的提示如下:\r\n") + error.ProviderText();
}

QString DeleteRefusedText(const QString &message)
{
    return QStringLiteral("为了数据的完整性,现在不能删除该记录.\r\n"
                          "因为至少有一个表已经关联到该记录,除非先删除关联表中的记录.\r\n"
                          "如果是清除演示数据,请选择菜单里相应的功能来操作. 以下是原文描述:\r\n\r\n")
        + message;
}
