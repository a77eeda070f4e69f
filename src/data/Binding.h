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
