/*
 * Moves a select's rows into a TDataSet's column stores. OpenRows picks the source. On a server
 * dialect with a live connection, it first tries the libpq reader with the translated statement
 * and numbered placeholders. Otherwise it runs the select through TDatabase and wraps the query,
 * reading SQLite's statement directly when the driver exposes one. ReadInto drives any reader the
 * same way: Next for each row, then Store for each mapped column unless a completion callback
 * asked for that field through TLoadRow. Shared lets readers decode each distinct text of a column
 * once.
 */
#include "data/RowReader.h"

#include "data/Binding.h"
#include "data/BytesIndex.h"
#include "data/ColumnStore.h"
#include "data/DataSet.h"
#include "data/Dialect.h"
#include "data/PostgresRows.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlResult>

#include <sqlite3.h>

#include <cstring>
#include <string>

// The distinct values of one column of a load, decoded once.
struct TRowReader::TValueCache
{
    // Maps a value's bytes to its position in Values.
    TBytesIndex Index;
    std::vector<QVariant> Values;
};

TRowReader::TRowReader() = default;
TRowReader::~TRowReader() = default;

// Each column gets its own cache on first use. While Index.Worth declines for the current count,
// values are made afresh and nothing is stored.
QVariant TRowReader::Shared(int column, const char *bytes, qsizetype length,
                            const std::function<QVariant()> &make)
{
    if (size_t(column) >= m_caches.size())
        m_caches.resize(size_t(column) + 1);
    auto &slot = m_caches[size_t(column)];
    if (!slot)
        slot = std::make_unique<TValueCache>();
    TValueCache &c = *slot;
    if (!c.Index.Worth(c.Values.size()))
        return make();
    // FindOrAdd gives the earlier position, or adds the bytes under Values.size() and returns a
    // negative number; the push below then makes that position valid.
    const qint64 seen = c.Index.FindOrAdd(bytes, length, uint32_t(c.Values.size()));
    if (seen >= 0)
        return c.Values[size_t(seen)];
    c.Values.push_back(make());
    return c.Values.back();
}

QVariant &TLoadRow::operator[](int field)
{
    const size_t f = size_t(field);
    // The first read of a field in a row fetches it from the reader (null when no column feeds it)
    // and records the field. Later reads return the same slot, so a callback's change to it
    // sticks.
    if (!m_asked[f]) {
        m_asked[f] = 1;
        m_touched.push_back(field);
        const int column = m_source[f];
        m_values[f] = column >= 0 ? m_reader->Value(column) : QVariant();
    }
    return m_values[f];
}

void TRowReader::ReadInto(TDataSet &data, const std::vector<int> &target,
                          const std::function<void(TLoadRow &row)> &complete,
                          const std::function<void(int rows)> &progress)
{
    const int columns = int(target.size());
    TLoadRow load;
    // m_source inverts target: it maps each field to its result column, with -1 for fields that no
    // column feeds.
    if (complete) {
        const size_t fields = size_t(data.FieldCount());
        load.m_reader = this;
        load.m_source.assign(fields, -1);
        for (int i = 0; i < columns; ++i)
            if (target[size_t(i)] >= 0)
                load.m_source[size_t(target[size_t(i)])] = i;
        load.m_values.resize(fields);
        load.m_asked.assign(fields, 0);
    }
    int rows = 0;
    while (Next()) {
        // The row is appended before its values, which are then written to it by index.
        const int row = data.AppendLoadRowId();
        if (complete) {
            complete(load);
            // Fields the callback did not ask for take the direct Store path.
            for (int i = 0; i < columns; ++i) {
                const int field = target[size_t(i)];
                if (field >= 0 && !load.m_asked[size_t(field)])
                    Store(i, data.LoadColumn(field), row);
            }
            // Asked fields are written from their QVariant, which may hold the callback's change,
            // then reset for the next row. Example: if a callback reads field 3, field 3's value
            // comes from m_values[3], not from Store.
            for (const int field : load.m_touched) {
                data.LoadColumn(field).Set(row, load.m_values[size_t(field)]);
                load.m_values[size_t(field)] = QVariant();
                load.m_asked[size_t(field)] = 0;
            }
            load.m_touched.clear();
        } else {
            for (int i = 0; i < columns; ++i)
                if (target[size_t(i)] >= 0)
                    Store(i, data.LoadColumn(target[size_t(i)]), row);
        }
        ++rows;
        // Called on every row with the running count; callers throttle it themselves.
        if (progress)
            progress(rows);
    }
}

// The default for readers without typed paths builds one QVariant per value.
void TRowReader::Store(int column, TColumnStore &store, int row)
{
    store.Set(row, Value(column));
}

namespace {
// Any other driver: the values as Qt delivers them.
class TQtRows final : public TRowReader
{
public:
    explicit TQtRows(QSqlQuery &query) : m_query(query) { m_record = query.record(); }
    bool Next() override { return m_query.next(); }
    QVariant Value(int column) override { return m_query.value(column); }

private:
    QSqlQuery &m_query;
};

// SQLite: the driver has stepped to the first row when it ran the statement; the rest are
// stepped here. Values keep the driver's types: integers 64-bit, reals double, text.
class TSqliteRows final : public TRowReader
{
public:
    TSqliteRows(QSqlQuery &query, sqlite3_stmt *statement) : m_statement(statement)
    {
        m_record = query.record();
    }

    bool Next() override
    {
        // The driver has already stepped once, so the first Next only asks whether that step
        // produced a row.
        if (m_first) {
            m_first = false;
            // No current row: the statement gave none (the driver has reset it).
            return sqlite3_data_count(m_statement) > 0;
        }
        // Any result other than a row or the end raises with the connection's message.
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        const QString message = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement)));
        throw EDatabaseError(message, TDbFailure::Other, message);
    }

    void Store(int column, TColumnStore &store, int row) override
    {
        // The typed paths avoid a QVariant per value; blobs and anything else go through Value.
        switch (sqlite3_column_type(m_statement, column)) {
        case SQLITE_INTEGER:
            store.SetInt(row, sqlite3_column_int64(m_statement, column), QMetaType::LongLong);
            break;
        case SQLITE_FLOAT:
            store.SetDouble(row, sqlite3_column_double(m_statement, column));
            break;
        case SQLITE_TEXT: {
            // The text first, then its length (the order the library asks for).
            const auto *text = reinterpret_cast<const char *>(
                sqlite3_column_text(m_statement, column));
            store.SetUtf8(row, text, sqlite3_column_bytes(m_statement, column));
            break;
        }
        case SQLITE_NULL:
            store.SetNull(row);
            break;
        default:
            store.Set(row, Value(column));
            break;
        }
    }

    QVariant Value(int column) override
    {
        switch (sqlite3_column_type(m_statement, column)) {
        case SQLITE_INTEGER:
            // Integers stay 64-bit here, whatever their size.
            return qint64(sqlite3_column_int64(m_statement, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(m_statement, column);
        case SQLITE_TEXT: {
            const auto *text = reinterpret_cast<const char *>(
                sqlite3_column_text(m_statement, column));
            const int length = sqlite3_column_bytes(m_statement, column);
            return Shared(column, text, length,
                          [&] { return QVariant(QString::fromUtf8(text, length)); });
        }
        // Blobs are copied, since the statement's buffer changes on the next step.
        case SQLITE_BLOB: {
            const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
            return QByteArray(data, sqlite3_column_bytes(m_statement, column));
        }
        default:
            return QVariant();
        }
    }

private:
    sqlite3_stmt *m_statement;
    bool m_first = true;
};

std::unique_ptr<TRowReader> OverQuery(QSqlQuery &query)
{
    const QSqlResult *result = query.result();
    const QVariant handle = result ? result->handle() : QVariant();
    // Only a non-null sqlite3 statement handle gets the SQLite reader; every other driver, or a
    // null statement, reads through QSqlQuery.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0) {
        if (auto *statement = *static_cast<sqlite3_stmt *const *>(handle.data()))
            return std::make_unique<TSqliteRows>(query, statement);
    }
    return std::make_unique<TQtRows>(query);
}

// The client library numbers its placeholders: '?' outside quotes becomes $1, $2 …
QString Numbered(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    QChar quote;
    // Placeholders inside quotes stay as written, so "a=? and b='?'" becomes "a=$1 and b='?'". A
    // doubled quote closes and reopens the quote, so the state stays right.
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?') {
            out += u'$' + QString::number(++n);
            continue;
        }
        out += c;
    }
    return out;
}
} // namespace

std::unique_ptr<TRowReader> OpenRows(TDatabase &database, const QString &sql,
                                     const TDBParameters &params)
{
    QSqlDatabase &db = database.Connection();
    const bool server = database.Dialect().IsServer();
    if (server && database.Connected()) {
        database.FinishSelect();
        const TDialect &dialect = database.Dialect();
        // The statement is translated for the dialect and its parameters bound in the order it
        // lists them; only then does '?' become $n.
        const TDialect::TStatement statement = dialect.Translate(sql);
        const QVariantList values = BoundValues(dialect, statement.Params, sql, params);
        QSqlError failure;
        std::unique_ptr<TRowReader> rows = RunPostgresSelect(
            db, Numbered(statement.Sql), values, database.InTransaction(), &failure);
        // Null rows with no failure (no libpq connection or library) fall through to the driver
        // path below.
        if (rows)
            return rows;
        if (failure.isValid()) {
            QString message = ProviderMessage(failure);
            // Only a lost connection is retried; a refused statement raises at once.
            if (!dialect.ConnectionLost(db, failure))
                throw StatementFailure(dialect, failure, message, QString());
            // Gone: a read outside a transaction runs again on a new connection (through the
            // driver, whose path recovers by itself should that one be lost too).
            if (!Reconnect(database, !database.InTransaction(), &message))
                throw EDatabaseError(message, TDbFailure::Connection, message);
        }
    }
    // Reached when the dialect is not a server, when there is no connection, when libpq was
    // unavailable, or after a reconnect.
    return OverQuery(database.RunSelect(sql, params));
}
