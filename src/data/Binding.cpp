/*
 * Helpers around running a statement. BoundValues checks the supplied parameters against the
 * placeholder names and returns their values in placeholder order, converted by the dialect.
 * ProviderMessage and StatementFailure turn a QSqlError into text and an EDatabaseError. Reconnect
 * drops and reopens the connection, then decides whether the caller may run the statement again.
 */
#include "data/Binding.h"

#include "data/Dialect.h"
#include "data/Messages.h"

#include <QRegularExpression>
#include <QSqlError>

QVariantList BoundValues(const TDialect &dialect, const QStringList &names, const QString &sql,
                         const TDBParameters &params, const TxDBParameters &blobParams)
{
    // Names match without regard to case, so a parameter "ID" fills a placeholder "id".
    auto contains = [&](const QString &name) {
        return names.contains(name, Qt::CaseInsensitive);
    };
    // A parameter the statement does not name is the caller's error, found before running.
    for (const TDBParameter &p : params)
        if (!contains(p.Name))
            throw EDatabaseError(QStringLiteral("参数 '%1' 在语句中不存在\r\n%2").arg(p.Name, sql));
    for (const TxDBParameter &p : blobParams)
        if (!contains(p.Name))
            throw EDatabaseError(QStringLiteral("参数 '%1' 在语句中不存在\r\n%2").arg(p.Name, sql));
    // One value per entry of names, in that order; a name listed twice gets its value twice.
    QVariantList values;
    values.reserve(names.size());
    for (const QString &name : names) {
        const QVariant *value = nullptr;
        QVariant blob;
        // If a name is supplied more than once, the last match wins, and a blob parameter with the
        // same name replaces a plain one.
        for (const TDBParameter &p : params)
            if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
                value = &p.Value;
        for (const TxDBParameter &p : blobParams) {
            if (p.Name.compare(name, Qt::CaseInsensitive) == 0) {
                // A blob parameter without a stream binds a null value of byte-array type rather
                // than an untyped null.
                blob = p.Stream ? QVariant(*p.Stream) : QVariant(QMetaType(QMetaType::QByteArray));
                value = &blob;
            }
        }
        if (!value)
            throw EDatabaseError(QStringLiteral("参数 '%1' 没有赋值\r\n%2").arg(name, sql));
        values.append(dialect.BindValue(*value));
    }
    return values;
}

QString ProviderMessage(const QSqlError &error)
{
    const QString db = error.databaseText().trimmed();
    // The server's own text is preferred; the driver's text is used only when the server gave
    // none.
    const QString text = db.isEmpty() ? error.text().trimmed() : db;
    // A failure must never reach the operator as an empty box.
    return text.isEmpty() ? QStringLiteral("数据库没有说明失败的原因") : text;
}

EDatabaseError StatementFailure(const TDialect &dialect, const QSqlError &error,
                                const QString &message, const QString &sql)
{
    // The server may quote the statement under its message ("LINE 1: insert into …"): the
    // provider's text alone stops before it.
    static const QRegularExpression quoted(QStringLiteral("\\n\\s*LINE \\d+:"));
    const qsizetype cut = message.indexOf(quoted);
    const QString provider = cut > 0 ? message.left(cut).trimmed() : message;
    return EDatabaseError(sql.isEmpty() ? message : message + QStringLiteral("\r\n") + sql,
                          dialect.Classify(error), provider);
}

bool Reconnect(TDatabase &database, bool repeatable, QString *message)
{
    // The provider's text is saved first, because both failure branches overwrite message and
    // quote it at the end.
    const QString lost = *message;
    // The connection is marked closed before connecting again with the stored connection string.
    database.SetConnected(false);
    QString error;
    if (!database.TryConnect(database.ConnectionString(), &error)) {
        *message = QStringLiteral("与数据库服务器的连接中断了, 重新连接没有成功:\r\n%1\r\n%2")
                       .arg(error, lost);
        return false;
    }
    // Only a repeatable statement is reported as recovered; otherwise the caller learns that the
    // work was not done and must be repeated.
    if (repeatable) {
        ShowInfo(QStringLiteral("与数据库服务器的连接中断过, 已经重新连接."));
        return true;
    }
    *message = QStringLiteral("与数据库服务器的连接中断过, 已经重新连接, 但刚才的操作没有完成"
                              "(没有保存), 请再做一次.\r\n%1")
                   .arg(lost);
    return false;
}
