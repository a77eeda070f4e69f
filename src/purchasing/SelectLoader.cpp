/*
 * Runs one select and streams its rows into a data set through a row reader. A failing statement
 * is reported, and a half-filled set is cleared when reading stops.
 */
#include "purchasing/SelectLoader.h"

#include "data/DataSet.h"
#include "data/Database.h"
#include "data/Notices.h"

#include "data/RowReader.h"

#include <QSqlRecord>

#include <vector>

void LoadSelect(TDatabase &database, TDataSet *data, const QString &sql,
                const std::function<void(TLoadRow &row)> &complete,
                const std::function<void(int row)> &progress)
{
    std::unique_ptr<TRowReader> rows;
    try {
        rows = OpenRows(database, sql, {});
    } catch (const EDatabaseError &e) {
        Notice(QStringLiteral("SQL语句错误,原文如下:\r\n") + sql
                 + QStringLiteral("\r\n\r\n错误提示:\r\n") + e.Message());
        throw;
    }
    const QSqlRecord record = rows->Record();
    // One slot per result column: the field index it fills, or -1 for a column no field has.
    std::vector<int> target(size_t(record.count()), -1);
    for (int i = 0; i < record.count(); ++i)
        if (TField *f = data->FindField(record.fieldName(i)))
            target[size_t(i)] = f->Index();
    data->BeginLoad(0);
    try {
        rows->ReadInto(*data, target, complete, progress);
    } catch (...) {
        // Stopped while reading (the window's 取消): no part of a result stays behind.
        rows.reset();
        // The reader is released and the select finished before the set closes, in the same order
        // as the normal end.
        database.FinishSelect();
        data->Close();
        throw;
    }
    rows.reset();
    database.FinishSelect();
    data->EndLoad();
}
