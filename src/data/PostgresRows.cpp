/*
 * Streams a select through libpq on the connection that the Qt PostgreSQL driver already holds,
 * and presents it as a TRowReader. RunPostgresSelect takes the PGconn out of the driver's handle
 * and calls Start. Start sends the values as text parameters (byte arrays as binary), switches to
 * single-row mode and describes the columns from the first result. Each Next then holds one row in
 * m_result. Store writes that row's text into column storage for the common types and otherwise
 * goes through Value, which builds values of the types the Qt driver would give. Whatever is left
 * unread is cancelled or drained when the reader is destroyed, so the connection keeps no pending
 * results.
 */
#include "data/PostgresRows.h"

#include "data/ColumnStore.h"
#include "data/Exceptions.h"
#include "data/LibPq.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlField>


#include <charconv>
#include <cstring>
#include <vector>

namespace {
// Type oids of the server's catalogue.
enum : Oid {
    BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26,
    Float4Oid = 700, Float8Oid = 701, DateOid = 1082, TimeOid = 1083, TimestampOid = 1114,
    TimestampTzOid = 1184, NumericOid = 1700
};

// The type the Qt driver gives a column of this oid.
QMetaType::Type QtType(Oid oid)
{
    // Any oid not listed here, such as text or varchar, is treated as a string, so Store and Value
    // read it as UTF-8 text.
    switch (oid) {
    case BoolOid: return QMetaType::Bool;
    case Int8Oid: return QMetaType::LongLong;
    case Int2Oid:
    case Int4Oid:
    case OidOid: return QMetaType::Int;
    case NumericOid:
    case Float4Oid:
    case Float8Oid: return QMetaType::Double;
    case DateOid: return QMetaType::QDate;
    case TimeOid: return QMetaType::QTime;
    case TimestampOid:
    case TimestampTzOid: return QMetaType::QDateTime;
    case ByteaOid: return QMetaType::QByteArray;
    default: return QMetaType::QString;
    }
}

// Reads exactly count decimal digits; on any other character it returns false and leaves *value
// untouched. Example: "05" with count 2 gives 5.
bool Digits(const char *p, int count, int *value)
{
    int v = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        v = v * 10 + (p[i] - '0');
    }
    *value = v;
    return true;
}

// "2024-05-06" (ISO date style): the day's julian number.
bool ParseDate(const char *text, int length, qint64 *julianDay)
{
    // Only the first ten characters are checked, so a longer text such as a timestamp also passes;
    // callers that need a bare date test the length themselves.
    int y, m, d;
    if (length < 10 || text[4] != '-' || text[7] != '-' || !Digits(text, 4, &y)
        || !Digits(text + 5, 2, &m) || !Digits(text + 8, 2, &d))
        return false;
    // A month of 13 or a 31st of February makes an invalid date; the julian number is still
    // written, so only the return value tells whether it can be used.
    const QDate date(y, m, d);
    *julianDay = date.toJulianDay();
    return date.isValid();
}

// "2024-05-06 13:45:10[.123456]" as wall-clock time, no zone involved; false for anything
// else (a zone offset, infinity, years of more than four digits).
bool ParseTimestamp(const char *text, int length, qint64 *julianDay, int *msecs)
{
    // The date part goes through ParseDate; the rest must be a space and hh:mm:ss with each field
    // in range. Example: "2024-05-06 13:45:10" gives 49510000 milliseconds into the day.
    int h, mi, s;
    if (length < 19 || !ParseDate(text, length, julianDay) || text[10] != ' '
        || text[13] != ':' || text[16] != ':' || !Digits(text + 11, 2, &h)
        || !Digits(text + 14, 2, &mi) || !Digits(text + 17, 2, &s) || h > 23 || mi > 59
        || s > 59)
        return false;
    int ms = 0;
    int i = 19;
    // The fraction counts hundreds, tens and units of milliseconds: ".5" adds 500 and ".123456"
    // adds 123, because scale reaches 0 after the third digit and later digits add nothing.
    if (i < length && text[i] == '.') {
        int scale = 100;
        for (++i; i < length && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
            ms += (text[i] - '0') * scale;
    }
    // Anything left after the seconds or the fraction, such as the "+02" of a zoned timestamp,
    // rejects the text, so the caller takes its slower path.
    if (i != length)
        return false;
    *msecs = ((h * 60 + mi) * 60 + s) * 1000 + ms;
    return true;
}

// Builds an error like the Qt driver's. The message comes from the result, or from the connection
// when there is no result or its message is empty. The SQLSTATE becomes the native code and is
// empty when absent.
QSqlError ResultError(const TLibPq &pq, PGconn *conn, const PGresult *result)
{
    const char *state = result ? pq.PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    QString message = QString::fromUtf8(result ? pq.PQresultErrorMessage(result)
                                               : pq.PQerrorMessage(conn)).trimmed();
    if (message.isEmpty())
        message = QString::fromUtf8(pq.PQerrorMessage(conn)).trimmed();
    return QSqlError(QStringLiteral("QPSQL: Unable to create query"), message,
                     QSqlError::StatementError, QString::fromLatin1(state ? state : ""));
}

// Use it in this order: construct, call Start once, then call Next until it returns false, reading
// each row with Store or Value between calls. Only the current row's result is kept.
class TPostgresRows final : public TRowReader
{
public:
    TPostgresRows(const TLibPq &pq, PGconn *conn, bool inTransaction)
        : m_pq(pq), m_conn(conn), m_inTransaction(inTransaction)
    {
    }

    ~TPostgresRows() override
    {
        // m_done means the server's results were already read to the end, so only the current
        // result needed freeing.
        if (m_result)
            m_pq.PQclear(m_result);
        if (m_done)
            return;
        // Stopped early: outside a transaction the server may stop at once; inside one a
        // cancel would abort the transaction, so the rest is read away.
        if (!m_inTransaction) {
            // The cancel request travels on its own connection, and libpq only writes into the
            // error buffer. The loop below still reads whatever the server sends before it stops.
            if (PGcancel *cancel = m_pq.PQgetCancel(m_conn)) {
                char error[256];
                m_pq.PQcancel(cancel, error, sizeof error);
                m_pq.PQfreeCancel(cancel);
            }
        }
        // libpq takes no new command until PQgetResult returns null, so the results are cleared to
        // the end in either case.
        while (PGresult *r = m_pq.PQgetResult(m_conn))
            m_pq.PQclear(r);
    }

    // Sends the statement and reads its first result; false with the failure.
    bool Start(const QByteArray &sql, const QVariantList &values, QSqlError *failure)
    {
        // Nothing of an earlier statement may be pending on the connection.
        while (PGresult *r = m_pq.PQgetResult(m_conn))
            m_pq.PQclear(r);
        // There is one slot per value. A null pointer tells libpq the parameter is SQL NULL,
        // format 0 means text and 1 means binary, and texts keeps the bytes alive until the send
        // returns.
        std::vector<QByteArray> texts(size_t(values.size()));
        std::vector<const char *> pointers(size_t(values.size()), nullptr);
        std::vector<int> lengths(size_t(values.size()), 0);
        std::vector<int> formats(size_t(values.size()), 0);
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QVariant &v = values[i];
            if (v.isNull())
                continue;
            switch (v.typeId()) {
            case QMetaType::QByteArray:
                texts[size_t(i)] = v.toByteArray();
                formats[size_t(i)] = 1;
                break;
            case QMetaType::Double:
                // Uses the shortest form that reads back to the same double: 0.1 is sent as "0.1",
                // not with seventeen significant digits.
                texts[size_t(i)] = QByteArray::number(v.toDouble(), 'g',
                                                      QLocale::FloatingPointShortest);
                break;
            default:
                // Any other value is sent as Qt writes it as text, for example a QDate as
                // "2024-05-06" and a bool as "true".
                texts[size_t(i)] = v.toString().toUtf8();
                break;
            }
            pointers[size_t(i)] = texts[size_t(i)].constData();
            lengths[size_t(i)] = int(texts[size_t(i)].size());
        }
        // No parameter types are given, so the server infers them from the statement; the final 0
        // asks for text results, which Store and Value parse.
        if (!m_pq.PQsendQueryParams(m_conn, sql.constData(), int(values.size()), nullptr,
                               pointers.data(), lengths.data(), formats.data(), 0)) {
            *failure = ResultError(m_pq, m_conn, nullptr);
            m_done = true;
            return false;
        }
        // Single-row mode must be set right after the send. Every row then arrives as its own
        // PGRES_SINGLE_TUPLE result, and the end arrives as a PGRES_TUPLES_OK with no rows.
        m_pq.PQsetSingleRowMode(m_conn);
        m_result = m_pq.PQgetResult(m_conn);
        const ExecStatusType status =
            m_result ? m_pq.PQresultStatus(m_result) : PGRES_FATAL_ERROR;
        // A select with no rows ends at once with PGRES_TUPLES_OK. Any other status counts as a
        // failure, including a command that returns no rows.
        if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK) {
            *failure = ResultError(m_pq, m_conn, m_result);
            Finish();
            return false;
        }
        // Column descriptions exist on the first result even when it holds no row, so m_record is
        // filled for an empty result too.
        Describe();
        // The first row is already in m_result, so the first Next hands it over without fetching.
        m_pending = status == PGRES_SINGLE_TUPLE;
        if (!m_pending)
            Finish();
        return true;
    }

    bool Next() override
    {
        if (m_pending) {
            m_pending = false;
            return true;
        }
        if (m_done)
            return false;
        // The previous row's result is freed first, so any pointer into it, such as the raw view
        // taken in Value, is void once Next is called.
        m_pq.PQclear(m_result);
        m_result = m_pq.PQgetResult(m_conn);
        // A null result means the server has nothing more to send, and it counts as the end.
        const ExecStatusType status =
            m_result ? m_pq.PQresultStatus(m_result) : PGRES_TUPLES_OK;
        if (status == PGRES_SINGLE_TUPLE)
            return true;
        if (status == PGRES_TUPLES_OK) {
            Finish();
            return false;
        }
        // A failure after some rows drains the connection before raising.
        const QSqlError error = ResultError(m_pq, m_conn, m_result);
        Finish();
        throw EDatabaseError(error.databaseText(), TDbFailure::Other, error.databaseText());
    }

    void Store(int column, TColumnStore &store, int row) override
    {
        // Store handles the types it can parse without building a QVariant; a value whose parse
        // fails falls through to Value at the end.
        if (m_pq.PQgetisnull(m_result, 0, column)) {
            store.SetNull(row);
            return;
        }
        const char *text = m_pq.PQgetvalue(m_result, 0, column);
        const int length = m_pq.PQgetlength(m_result, 0, column);
        switch (m_types[size_t(column)]) {
        case QMetaType::QString:
            store.SetUtf8(row, text, length);
            return;
        case QMetaType::Int: {
            int v = 0;
            if (std::from_chars(text, text + length, v).ec == std::errc()) {
                store.SetInt(row, v, QMetaType::Int);
                return;
            }
            break;
        }
        case QMetaType::LongLong: {
            qint64 v = 0;
            // Example: "5" is stored as ULongLong and "-5" as LongLong.
            if (std::from_chars(text, text + length, v).ec == std::errc()) {
                // The driver gives a non-negative bigint as unsigned.
                store.SetInt(row, v, v < 0 ? QMetaType::LongLong : QMetaType::ULongLong);
                return;
            }
            break;
        }
        case QMetaType::Double: {
            double v = 0;
            // The whole text must be consumed as a number; anything else goes through Value.
            if (const auto [end, ec] = std::from_chars(text, text + length, v);
                ec == std::errc() && end == text + length) {
                store.SetDouble(row, v);
                return;
            }
            break;
        }
        case QMetaType::QDateTime: {
            qint64 day;
            int msecs;
            // A timestamp with a zone offset fails this parse and takes Value's path, which
            // converts it to local time.
            if (ParseTimestamp(text, length, &day, &msecs)) {
                store.SetDateTime(row, day, msecs);
                return;
            }
            break;
        }
        case QMetaType::QDate: {
            qint64 day;
            // The length test keeps a longer text out, since ParseDate alone would accept one.
            if (length == 10 && ParseDate(text, length, &day)) {
                store.SetDate(row, day);
                return;
            }
            break;
        }
        default:
            break;
        }
        store.Set(row, Value(column));
    }

    QVariant Value(int column) override
    {
        if (m_pq.PQgetisnull(m_result, 0, column))
            return QVariant();
        const char *text = m_pq.PQgetvalue(m_result, 0, column);
        const int length = m_pq.PQgetlength(m_result, 0, column);
        // This is a view of libpq's memory that owns nothing and stays valid only until m_result
        // is cleared; each path below copies what it returns.
        const QByteArray raw = QByteArray::fromRawData(text, length);
        switch (m_types[size_t(column)]) {
        case QMetaType::Bool:
            // The text form of a boolean is "t" or "f".
            return text[0] == 't';
        case QMetaType::Int: {
            int v = 0;
            if (std::from_chars(text, text + length, v).ec == std::errc())
                return v;
            // This is the fallback when from_chars fails; toInt yields 0 for text it cannot read.
            return raw.toInt();
        }
        case QMetaType::LongLong: {
            qint64 v = 0;
            if (std::from_chars(text, text + length, v).ec == std::errc())
                return v < 0 ? QVariant(v) : QVariant(quint64(v));
            // Outside qint64's range, a positive text may still fit quint64, while a negative one
            // goes through toLongLong.
            return text[0] == '-' ? QVariant(raw.toLongLong()) : QVariant(raw.toULongLong());
        }
        case QMetaType::Double: {
            double v = 0;
            if (const auto [end, ec] = std::from_chars(text, text + length, v);
                ec == std::errc() && end == text + length)
                return v;
            // The special spellings are compared without regard to case; any other unreadable text
            // becomes 0.0.
            if (qstricmp(text, "NaN") == 0)
                return qQNaN();
            if (qstricmp(text, "Infinity") == 0)
                return qInf();
            if (qstricmp(text, "-Infinity") == 0)
                return -qInf();
            return 0.0;
        }
        case QMetaType::QDate:
            return QDate::fromString(QString::fromLatin1(raw), Qt::ISODate);
        case QMetaType::QTime:
            return QTime::fromString(QString::fromLatin1(raw), Qt::ISODate);
        case QMetaType::QDateTime:
            // Making a local date and time looks up the time zone: once per distinct value.
            return Shared(column, text, length, [&] {
                qint64 day;
                int msecs;
                // A timestamp without a zone is built from its parsed day and milliseconds; a
                // zoned one takes the ISO parse below.
                if (ParseTimestamp(text, length, &day, &msecs))
                    return QVariant(QDateTime(QDate::fromJulianDay(day),
                                              QTime::fromMSecsSinceStartOfDay(msecs)));
                return QVariant(QDateTime::fromString(QString::fromLatin1(raw), Qt::ISODate)
                                    .toLocalTime());
            });
        case QMetaType::QByteArray: {
            size_t size = 0;
            // libpq decodes the text form of bytea. Its buffer is copied into the QByteArray, then
            // freed with PQfreemem.
            unsigned char *data =
                m_pq.PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
            const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
            m_pq.PQfreemem(data);
            return bytes;
        }
        default:
            // Strings also go through Shared, so repeated texts in a column share one decoded
            // QString.
            return Shared(column, text, length,
                          [&] { return QVariant(QString::fromUtf8(text, length)); });
        }
    }

private:
    // Fills m_types and m_record from the first result's column descriptions; it runs once per
    // statement.
    void Describe()
    {
        const int columns = m_pq.PQnfields(m_result);
        m_types.resize(size_t(columns));
        for (int i = 0; i < columns; ++i) {
            const Oid oid = m_pq.PQftype(m_result, i);
            m_types[size_t(i)] = QtType(oid);
            QSqlField field(QString::fromUtf8(m_pq.PQfname(m_result, i)),
                            QMetaType(m_types[size_t(i)]));
            // Variable texts give their declared length, as the driver reports it.
            int length = m_pq.PQfsize(m_result, i);
            // For numeric, the modifier holds the precision in its upper 16 bits, so numeric(10,2)
            // gives length 10. For a text without a fixed size, the modifier is the declared
            // length plus 4, so varchar(20) has 24 and gives 20.
            const int modifier = m_pq.PQfmod(m_result, i);
            if (oid == NumericOid && modifier != -1)
                length = modifier >> 16;
            else if (length == -1 && modifier >= 4)
                length = modifier - 4;
            field.setLength(length);
            m_record.append(field);
        }
    }

    // Ends the statement. After this, Next returns false at once and the destructor has nothing
    // left to drain.
    void Finish()
    {
        m_done = true;
        while (PGresult *r = m_pq.PQgetResult(m_conn))
            m_pq.PQclear(r);
    }

    // The library's function table; it must outlive the reader.
    const TLibPq &m_pq;
    PGconn *m_conn;
    bool m_inTransaction;
    // The current row's result; Store and Value read its row 0.
    PGresult *m_result = nullptr;
    bool m_pending = false;
    // True once the server's results have been read to the end.
    bool m_done = false;
    std::vector<QMetaType::Type> m_types;
};
} // namespace

bool IsPostgresConnection(const QVariant &handle)
{
    const char *name = handle.typeName();
    return name && (qstrcmp(name, "pg_conn*") == 0 || qstrcmp(name, "PGconn*") == 0);
}

std::unique_ptr<TRowReader> RunPostgresSelect(const QSqlDatabase &db, const QString &sql,
                                              const QVariantList &values, bool inTransaction,
                                              QSqlError *failure)
{
    // A driver without a handle, or with a handle that is not libpq's, gives null with no failure,
    // so the caller runs the select another way.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || !IsPostgresConnection(handle))
        return nullptr;
    // The handle holds the PGconn pointer itself; reading it this way relies on the type check
    // above.
    PGconn *conn = *static_cast<PGconn *const *>(handle.data());
    // A driver that is not open hands out a null connection, which is reported as a connection
    // failure.
    if (!conn) {
        *failure = QSqlError(QString(), QStringLiteral("没有与数据库服务器的连接"),
                             QSqlError::ConnectionError);
        return nullptr;
    }
    // When the client library cannot be loaded, the result is null with no failure, so the caller
    // falls back.
    const TLibPq *pq = LibPq();
    if (!pq)
        return nullptr;
    auto rows = std::make_unique<TPostgresRows>(*pq, conn, inTransaction);
    // On failure the reader is destroyed here; Start has already drained the connection.
    if (!rows->Start(sql.toUtf8(), values, failure))
        return nullptr;
    return rows;
}
