/*
 * Loads one select into the set's TDataSet. OpenSQL runs Load; when the database raises, it closes
 * the data, passes the statement and the message to ShowInfo, and raises a plain error. Load gets
 * a row reader from OpenRows and builds fields from the result's columns when the set has none or
 * was built that way before. It then maps each column to a field, requires every field to get a
 * column, and streams the rows. On every way out, the reader is released before FinishSelect is
 * called.
 */
#include "data/QuerySet.h"

#include "data/Messages.h"
#include "data/RowReader.h"
#include "data/Schema.h"

#include <QHash>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

TQuerySet::TQuerySet(TDatabase &database)
    : m_database(&database), m_data(new TDataSet(this))
{
}

TQuerySet::~TQuerySet() = default;

void TQuerySet::SetupField(TField *field, int size)
{
    // Every field added through AddField gets this width; a negative size keeps the field's own
    // size.
    field->DisplayWidth = 75;
    if (size >= 0)
        field->Size = size;
}

void TQuerySet::FlushEdits()
{
    m_data->FlushEdits();
}

void TQuerySet::Close()
{
    m_data->Close();
}

int TQuerySet::OpenSQL(const QString &sql, const TDBParameters &params)
{
    try {
        Load(sql, params);
    } catch (const EDatabaseError &e) {
        // The data is closed first, so nothing of a half-read result stays visible after the
        // error.
        m_data->Close();
        ShowInfo(QStringLiteral("SQL语句错误,原文如下:\r\n") + sql
                 + QStringLiteral("\r\n\r\n错误提示:\r\n") + e.Message());
        throw EDatabaseError(QStringLiteral("数据集没有打开: 查询失败"));
    }
    return m_data->RecordCount();
}

namespace {
TFieldType TypeOfColumn(const QSqlField &column)
{
    // SQLite reports dates as text: the schema knows which columns hold dates.
    TSchema::TColumnType known;
    // The schema's type for the column's name wins over the driver's; other schema types fall to
    // the driver's type below.
    if (TSchema::Standard().FindColumnType(column.name(), &known)) {
        if (known == TSchema::TColumnType::DateTime)
            return TFieldType::DateTime;
        if (known == TSchema::TColumnType::Boolean)
            return TFieldType::Boolean;
        if (known == TSchema::TColumnType::Memo)
            return TFieldType::Memo;
    }
    switch (column.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return TFieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return TFieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return TFieldType::Float;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return TFieldType::DateTime;
    case QMetaType::Bool:
        return TFieldType::Boolean;
    case QMetaType::QByteArray:
        return TFieldType::Blob;
    default:
        return TFieldType::WideString;
    }
}

// The server folds unquoted names to lower case; the statement has them as written.
QString NameAsWritten(const QString &name, const QString &sql,
                      QHash<QString, QString> &spellings)
{
    // The map is built once per Load and shared by all columns. The empty key inserted at the end
    // keeps it non-empty, so a statement with no mixed-case words is not scanned again for each
    // column.
    if (spellings.isEmpty()) {
        const qsizetype n = sql.size();
        for (qsizetype i = 0; i < n;) {
            if (sql[i].isLetter() || sql[i] == u'_') {
                qsizetype j = i + 1;
                while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                    ++j;
                const QString word = sql.mid(i, j - i);
                const QString key = word.toLower();
                // Only the first spelling of a word is kept, and lower-case words are not stored,
                // so looking them up returns the driver's name. Words inside quoted literals are
                // scanned too.
                if (!spellings.contains(key) && word != key)
                    spellings.insert(key, word);
                i = j;
            } else {
                ++i;
            }
        }
        spellings.insert(QString(), QString());
    }
    // Example: with "select BillCode from Bills", the column billcode comes back as BillCode.
    return spellings.value(name.toLower(), name);
}
} // namespace

void TQuerySet::Load(const QString &sql, const TDBParameters &params)
{
    m_sql = sql;
    m_params = params;
    std::unique_ptr<TRowReader> rows = OpenRows(*m_database, sql, params);
    const QSqlRecord record = rows->Record();
    const int columns = record.count();
    TDataSet *data = m_data;
    // Without persistent fields the columns of the result become the fields.
    if (data->FieldCount() == 0 || property("openbuy_dynamic").toBool()) {
        // Once the property is set, this branch runs on every later open, so the fields follow
        // each new result's columns.
        data->ClearFields();
        QHash<QString, QString> spellings;
        for (int i = 0; i < columns; ++i) {
            const QSqlField column = record.field(i);
            // Names are restored to their written case only on SQL Server; other engines keep the
            // driver's names.
            const QString name = m_database->IsSqlServer()
                ? NameAsWritten(column.name(), sql, spellings) : column.name();
            TField *field = data->AddField(TypeOfColumn(column), name);
            if (field->IsString() && column.length() > 0)
                field->Size = column.length();
        }
        setProperty("openbuy_dynamic", true);
    }
    const bool dynamic = property("openbuy_dynamic").toBool();
    // target[i] is the field fed by result column i, or -1. In the dynamic case column i feeds
    // field i; otherwise it feeds the field of the same name.
    std::vector<int> target(size_t(columns), -1);
    for (int i = 0; i < columns; ++i) {
        if (dynamic)
            target[size_t(i)] = i;
        else if (TField *field = data->FindField(record.fieldName(i)))
            target[size_t(i)] = field->Index();
    }
    // A field that no column feeds stops the load before any row is read; the reader is released
    // and FinishSelect called before raising.
    for (TField *field : data->Fields()) {
        if (std::find(target.begin(), target.end(), field->Index()) == target.end()) {
            rows.reset();
            m_database->FinishSelect();
            throw EDatabaseError(QStringLiteral("字段 '%1' 没有找到").arg(field->FieldName));
        }
    }
    data->BeginLoad(0);
    try {
        std::function<void(int)> progress;
        if (OnLoadProgress)
            progress = [this](int rows) {
                // Reports at 5000, 10000 and so on, instead of on every row ReadInto counts.
                if (rows % 5000 == 0)
                    OnLoadProgress(rows);
            };
        rows->ReadInto(*data, target, {}, progress);
    } catch (...) {
        // Stopped while reading (the window's 取消): no part of a result stays behind.
        rows.reset();
        // The reader goes before FinishSelect, and then the partly loaded data is closed before
        // the exception travels on.
        m_database->FinishSelect();
        data->Close();
        throw;
    }
    rows.reset();
    m_database->FinishSelect();
    data->EndLoad();
}
