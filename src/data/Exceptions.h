#pragma once

#include <QString>

#include <exception>

// The system's error classes. A failed statement raises EDatabaseError (provider message,
// line break, SQL); a refused right raises EAbort, which the global handler swallows;
// a value that does not fit a field raises EConvertError.
class EOpenBuyError : public std::exception
{
public:
    explicit EOpenBuyError(QString message) : m_message(std::move(message)),
        m_utf8(m_message.toUtf8()) {}
    const QString &Message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// What kind of refusal a failed statement was, as far as the program acts on it.
enum class TDbFailure {
    Other,
    Reference,      // a row names a missing record, or a deleted record is still named
    Duplicate,      // a key or unique value that another row holds
    Busy,           // the database stayed locked, or the server chose this transaction to fail
    Connection,     // the connection to the server is gone
};

class EDatabaseError : public EOpenBuyError
{
public:
    using EOpenBuyError::EOpenBuyError;
    // message: the provider's message, a line break and the statement; provider: the
    // provider's message alone.
    EDatabaseError(QString message, TDbFailure failure, QString provider)
        : EOpenBuyError(std::move(message)), m_failure(failure), m_provider(std::move(provider))
    {
    }
    TDbFailure Failure() const { return m_failure; }
    // The provider's message without the statement (the whole message when not known).
    QString ProviderText() const { return m_provider.isEmpty() ? Message() : m_provider; }

private:
    TDbFailure m_failure = TDbFailure::Other;
    QString m_provider;
};

class EConvertError : public EOpenBuyError
{
public:
    using EOpenBuyError::EOpenBuyError;
};

// Silent: the action is abandoned after its own message was shown.
class EAbort : public EOpenBuyError
{
public:
    EAbort() : EOpenBuyError(QStringLiteral("Operation aborted")) {}
};
