#pragma once

#include "data/Database.h"

class QSqlError;
class TDialect;

// What running a statement shares between the Qt driver and the engines' client libraries.

// The values of a statement's parameters in placeholder order, as they are bound (dates as
// text, flags as 0/1). A supplied name the statement lacks, or a placeholder without a value,
// raises before anything runs.
QVariantList BoundValues(const TDialect &dialect, const QStringList &names, const QString &sql,
                         const TDBParameters &params, const TxDBParameters &blobParams = {});

// The provider's text of a failed statement; never empty.
QString ProviderMessage(const QSqlError &error);

// The error a failed statement raises: the message, a line break and the statement (none when
// sql is empty), with the kind of refusal the dialect reads from the error.
EDatabaseError StatementFailure(const TDialect &dialect, const QSqlError &error,
                                const QString &message, const QString &sql);

// After a statement failed because the connection is gone: connects again with nothing of the
// old connection (its prepared statements are unknown to the new one, the server rolled its
// transaction back). True when the statement may run again, the operator told so; otherwise
// message (the provider's text on entry) says what happened.
bool Reconnect(TDatabase &database, bool repeatable, QString *message);
