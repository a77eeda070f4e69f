#pragma once

#include "data/ConnectionString.h"
#include "data/Exceptions.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>

class TDialect;
class TFileUseLock;
class TRecordSet;
class QSqlError;
class QSqlQuery;

// A named parameter value of a statement (the name without the colon).
struct TDBParameter
{
    QString Name;
    QVariant Value;
};
using TDBParameters = QList<TDBParameter>;
inline TDBParameter DBParam(const QString &name, const QVariant &value) { return {name, value}; }

// A named blob parameter; the bytes are not owned.
struct TxDBParameter
{
    QString Name;
    const QByteArray *Stream = nullptr;
};
using TxDBParameters = QList<TxDBParameter>;
inline TxDBParameter xDBParam(const QString &name, const QByteArray *stream)
{
    return {name, stream};
}

// The one connection of the process and the statement executors.
// Connection strings have the form "Provider=…;Data Source=…;…"; providers are
// "SQLite" (the single-user file) and "PostgreSQL" (the network server).
class TDatabase
{
public:
    TDatabase();
    ~TDatabase();
    TDatabase(const TDatabase &) = delete;
    TDatabase &operator=(const TDatabase &) = delete;

    // Closes, sets the string, opens; on failure reports "连接时失败,提示如下:…" (Notices.h).
    bool Connect(const QString &connectionString);
    // The same without the report: the provider's text comes back in error.
    bool TryConnect(const QString &connectionString, QString *error);
    bool Connected() const;
    void SetConnected(bool connected);
    QString ConnectionString() const { return m_connectionString; }

    // One statement that returns no rows; the result is the number of rows affected.
    int ExecSQL(const QString &sql, const TDBParameters &params = {},
                const TxDBParameters &blobParams = {});
    // The same without a row count.
    void ExecCommand(const QString &sql, const TDBParameters &params = {},
                     const TxDBParameters &blobParams = {});

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return m_inTransaction; }

    bool IsSqlServer() const;
    QString DateLiteral(const QDateTime &value) const;
    QString DateLiteral(const QDate &value) const;
    QDateTime ServerNow();
    QString ConnectionProperty(const QString &name) const;
    QString Provider() const { return ConnectionProperty(QStringLiteral("Provider")); }
    QString DataSource() const { return ConnectionProperty(QStringLiteral("Data Source")); }

    const TDialect &Dialect() const;
    QSqlDatabase &Connection() { return m_db; }

    // Runs a select for a set: the query is positioned before its first row.
    // Raises EDatabaseError with the provider's message on failure.
    QSqlQuery &RunSelect(const QString &sql, const TDBParameters &params);
    void FinishSelect();

private:
    struct TPrepared;
    // The statement prepared on this connection (cached); null with the failure.
    TPrepared *Prepare(const QString &sql, QSqlError *failure);
    void Bind(TPrepared &prepared, const QString &sql, const TDBParameters &params,
              const TxDBParameters &blobParams);
    void EnsureOpen();
    void LockFile();
    bool Run(TPrepared &prepared);
    int Execute(const QString &sql, const TDBParameters &params,
                const TxDBParameters &blobParams);
    bool TryExecute(const QString &sql, const TDBParameters &params,
                    const TxDBParameters &blobParams, int *affected, QSqlError *failure);
    QSqlQuery *TrySelect(const QString &sql, const TDBParameters &params, QSqlError *failure);
    // After a failed statement: when the connection is gone, connects again without anything
    // of the old one. True when the failed statement may run again (the operator is told);
    // otherwise message says what happened.
    bool RecoverConnection(const QSqlError &failure, bool repeatable, QString *message);
    // The error of a failed statement: message, a line break and the statement (none: sql
    // empty), told apart by the dialect.
    EDatabaseError Failed(const QSqlError &error, const QString &message,
                          const QString &sql) const;
    void DropPrepared();

    QString m_connectionName;
    QString m_connectionString;
    QSqlDatabase m_db;
    std::unique_ptr<TDialect> m_dialect;
    struct TCache;
    std::unique_ptr<TCache> m_cache;
    bool m_inTransaction = false;
    std::unique_ptr<TFileUseLock> m_fileLock;
};

// The process-wide connection and the shared set for one-off lookups.
TDatabase &TheDatabase();
TRecordSet &TheLookupSet();

// What a failed statement means to the operator, in the program's words and without the
// statement: what happened and what to do.
QString DatabaseErrorText(const EDatabaseError &error);

// The standard refusal to delete a record that other tables refer to, with the driver's text.
QString DeleteRefusedText(const QString &message);
