/*
 * Holds the in-memory data set of a line, result or criteria set, sums a column over its stored
 * rows, and relays progress as signals, turning a pending cancel request into EAbort at the next
 * report.
 */
#include "data/KsClientDataSet.h"

#include "data/Exceptions.h"

TKsClientDataSet::TKsClientDataSet() : m_data(new TDataSet(this)) {}

TKsClientDataSet::~TKsClientDataSet() = default;

void TKsClientDataSet::CreateDataSet()
{
    m_data->Close();
    m_data->Open();
}

double TKsClientDataSet::FieldSum(const TField *field) const
{
    // Straight over the stored rows: the current row and bound controls are not disturbed.
    double sum = 0.0;
    if (!m_data->Active() || !field)
        return sum;
    const int column = field->Index();
    for (int pos = 0; pos < m_data->RecordCount(); ++pos) {
        // Example: stored values 2.5, null and 1 give 3.5.
        const QVariant &v = m_data->StoredValue(m_data->RowIdAt(pos), column);
        if (!v.isNull())
            sum += v.toDouble();
    }
    return sum;
}

void TKsClientDataSet::DoProgress(int count, int position)
{
    emit OnProgress(count, position);
    StopWhenCancelled();
}

void TKsClientDataSet::DoProgress2(int count, int position, const QString &hint)
{
    emit OnProgress2(count, position, hint);
    StopWhenCancelled();
}

void TKsClientDataSet::StopWhenCancelled()
{
    if (!m_cancel)
        return;
    // Cleared before raising so that the next computation is not stopped by the old request.
    m_cancel = false;
    throw EAbort();
}
