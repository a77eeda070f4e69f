#pragma once

#include "data/Database.h"

#include <QSqlRecord>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QSqlQuery;
class TColumnStore;
class TDataSet;

// The rows of a running select, read through the engine's own client library where the
// driver hands out its handle: numbers go straight into values, a text is decoded once per
// load (equal texts of a column share one string), dates are read without a time zone lookup
// per value. A value reads as the Qt driver would have delivered it, type included, so sets
// see no difference.
class TRowReader;

// The row being loaded, as a completing load sees it: a field's value is read from the
// result when the completion first asks for it (fields without a result column read null),
// and what the completion assigns is stored. Every field it leaves alone goes straight into
// the data set's typed storage, as in a load without completion.
class TLoadRow
{
public:
    QVariant &operator[](int field);

private:
    friend class TRowReader;
    TRowReader *m_reader = nullptr;
    std::vector<int> m_source;          // per field: its result column, or -1
    std::vector<QVariant> m_values;     // per field, while the completion runs
    std::vector<uint8_t> m_asked;
    std::vector<int> m_touched;
};

class TRowReader
{
public:
    TRowReader();
    virtual ~TRowReader();

    // The result's columns, typed as the Qt driver reports them.
    const QSqlRecord &Record() const { return m_record; }
    // Moves to the next row; false after the last. Raises EDatabaseError on failure.
    virtual bool Next() = 0;
    virtual QVariant Value(int column) = 0;
    // Puts the value of a column of the current row straight into a data set's column.
    virtual void Store(int column, TColumnStore &store, int row);

    // Appends every row to a loading data set: result column i into field target[i] (none
    // when negative). complete, when given, completes each row as values before it is
    // stored (only the fields it reads go through values); without it values go straight
    // into the columns. progress gets the number of
    // rows read so far after each row.
    void ReadInto(TDataSet &data, const std::vector<int> &target,
                  const std::function<void(TLoadRow &row)> &complete = {},
                  const std::function<void(int rows)> &progress = {});

protected:
    // A value of a column made from its bytes once per load: texts, dates.
    QVariant Shared(int column, const char *bytes, qsizetype length,
                    const std::function<QVariant()> &make);

    QSqlRecord m_record;

private:
    struct TValueCache;
    std::vector<std::unique_ptr<TValueCache>> m_caches;
};

// Runs a select for a set as TDatabase::RunSelect does (parameters by name, the statement
// cache, a read again after a lost connection, errors with the provider's text) and reads it
// through the engine's client library. The reader is dropped before database.FinishSelect().
std::unique_ptr<TRowReader> OpenRows(TDatabase &database, const QString &sql,
                                     const TDBParameters &params);
