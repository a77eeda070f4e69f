/*
 * Keeps a table in memory. Fields are declared while the data set is inactive, and each field's
 * cells live in one TColumnStore addressed by row id. m_view maps visible positions to row ids, so
 * sorting, filtering and deleting change only the view and never move cells. NewRow issues row ids
 * in sequence and records each in m_deleted, which flags removed rows; ids are not reused until
 * ClearRows. Moving to another row first posts a pending edit through CheckBrowseMode. Loading
 * runs BeginLoad, then AppendLoadRow or AppendLoadRowId for each row, then EndLoad. Notices go
 * through the Notify… helpers, which hold them back while controls are disabled.
 */
#include "data/DataSet.h"

#include "data/Exceptions.h"

#include <QRegularExpression>

#include <algorithm>

TDataSet::TDataSet(QObject *parent) : QObject(parent) {}

TDataSet::~TDataSet() = default;

void TDataSet::AdoptField(std::unique_ptr<TField> field, const QString &name, bool visible,
                          const QString &label)
{
    // m_columns is sized to the field count only in ClearRows, which Open and BeginLoad call, so
    // fields can only be added before that.
    if (Active())
        throw EDatabaseError(QStringLiteral("数据集已打开, 不能再添加字段 %1").arg(name));
    field->FieldName = name;
    field->Visible = visible;
    field->DisplayLabel = label;
    field->m_dataSet = this;
    field->m_index = int(m_fields.size());
    m_fields.push_back(std::move(field));
}

TField *TDataSet::AddField(TFieldType type, const QString &name, bool visible,
                           const QString &label)
{
    switch (type) {
    case TFieldType::Integer: return AddField<TIntegerField>(name, visible, label);
    case TFieldType::LargeInt: return AddField<TLargeintField>(name, visible, label);
    case TFieldType::Float: return AddField<TFloatField>(name, visible, label);
    case TFieldType::Currency: return AddField<TCurrencyField>(name, visible, label);
    case TFieldType::String: return AddField<TStringField>(name, visible, label);
    case TFieldType::WideString: return AddField<TWideStringField>(name, visible, label);
    case TFieldType::Memo: return AddField<TMemoField>(name, visible, label);
    case TFieldType::DateTime: return AddField<TDateTimeField>(name, visible, label);
    case TFieldType::Boolean: return AddField<TBooleanField>(name, visible, label);
    case TFieldType::Blob: return AddField<TBlobField>(name, visible, label);
    case TFieldType::Variant: return AddField<TVariantField>(name, visible, label);
    }
    // Reached only for a value outside the listed types.
    return nullptr;
}

TField *TDataSet::FindField(const QString &name) const
{
    // Returns the first field whose name matches without regard to case. FieldByName throws where
    // this returns nullptr.
    for (const auto &f : m_fields)
        if (f->FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

TField *TDataSet::FieldByName(const QString &name) const
{
    TField *f = FindField(name);
    if (!f)
        throw EDatabaseError(QStringLiteral("字段 '%1' 没有找到").arg(name));
    return f;
}

QList<TField *> TDataSet::Fields() const
{
    QList<TField *> list;
    list.reserve(qsizetype(m_fields.size()));
    for (const auto &f : m_fields)
        list.append(f.get());
    return list;
}

void TDataSet::ClearFields()
{
    // Closing first drops every row and column before the fields they belong to.
    Close();
    m_fields.clear();
}

void TDataSet::Open()
{
    if (Active())
        return;
    // Opening gives an empty, browsable set with one empty column per field. Rows come from
    // Append, Insert or a load.
    ClearRows();
    m_view.clear();
    m_pos = -1;
    m_eof = m_bof = true;
    SetState(TDataSetState::Browse);
    NotifyStructure();
}

void TDataSet::Close()
{
    // State goes to Inactive without Post, so a pending edit is dropped together with its saved
    // values.
    if (!Active())
        return;
    ClearRows();
    m_deleted.clear();
    m_view.clear();
    m_saved.clear();
    m_pos = -1;
    m_eof = m_bof = true;
    SetState(TDataSetState::Inactive);
    NotifyStructure();
}

void TDataSet::EmptyDataSet()
{
    RequireActive();
    // Cancel removes a row being inserted, or restores one being edited, before everything is
    // cleared. Fields stay, and the set stays active.
    if (m_state != TDataSetState::Browse)
        Cancel();
    ClearRows();
    m_deleted.clear();
    m_view.clear();
    m_pos = -1;
    m_eof = m_bof = true;
    NotifyStructure();
}

void TDataSet::RequireActive() const
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("数据集没有打开, 不能进行此操作"));
}

void TDataSet::SetState(TDataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    // StateChanged is not queued while controls are disabled, and EnableControls does not send it
    // later.
    if (m_disableCount == 0)
        emit StateChanged(state);
}

void TDataSet::ClearRows()
{
    m_columns.clear();
    // One new empty store per field. With capacity at 0, the next NewRow reserves again, and row
    // ids restart from 0.
    m_columns.resize(m_fields.size());
    m_capacity = 0;
    m_deleted.clear();
    m_staged.clear();
    m_stagedRow = -1;
}

// ---- navigation -------------------------------------------------------------------------

void TDataSet::MoveTo(int pos, bool scroll)
{
    // MoveTo clamps: with 3 rows, pos 10 → 2 and -1 → 0. It sets eof and bof only for an empty
    // set, so callers set them otherwise. AfterScroll runs only when scroll is true and controls
    // are enabled.
    const int count = RecordCount();
    if (count == 0) {
        m_pos = -1;
        m_eof = m_bof = true;
    } else {
        m_pos = std::clamp(pos, 0, count - 1);
    }
    NotifyCurrent();
    if (scroll && AfterScroll && m_disableCount == 0)
        AfterScroll(*this);
}

void TDataSet::SetRecNo(int recNo)
{
    // recNo counts from 1, so SetRecNo(1) selects position 0.
    CheckBrowseMode();
    MoveTo(recNo - 1);
    m_eof = m_bof = IsEmpty();
}

void TDataSet::First()
{
    RequireActive();
    CheckBrowseMode();
    MoveTo(0);
    // bof is set even when rows exist; eof is set only for an empty set.
    m_bof = true;
    m_eof = IsEmpty();
}

void TDataSet::Last()
{
    RequireActive();
    CheckBrowseMode();
    MoveTo(RecordCount() - 1);
    m_eof = true;
    m_bof = IsEmpty();
}

void TDataSet::Next()
{
    RequireActive();
    CheckBrowseMode();
    // At the last row the position stays put and no notice is sent. Only eof is set, and that is
    // what ends a loop over the records.
    if (m_pos + 1 >= RecordCount()) {
        m_eof = true;
        return;
    }
    m_bof = false;
    m_eof = false;
    MoveTo(m_pos + 1);
}

void TDataSet::Prior()
{
    RequireActive();
    CheckBrowseMode();
    // Mirror of Next: at the first row only bof is set.
    if (m_pos <= 0) {
        m_bof = true;
        return;
    }
    m_bof = false;
    m_eof = false;
    MoveTo(m_pos - 1);
}

bool TDataSet::Locate(const QString &fieldName, const QVariant &value, bool caseInsensitive,
                      bool partialKey)
{
    RequireActive();
    CheckBrowseMode();
    const TField *field = FieldByName(fieldName);
    const int column = field->Index();
    // The wanted value is converted to the field's type, and each cell is read through Typed, so
    // both sides compare in the field's type. A null wanted value is left as it is.
    const QVariant wanted = value.isNull() ? value : field->Convert(value);
    for (int pos = 0; pos < RecordCount(); ++pos) {
        const QVariant v = field->Typed(StoredValue(m_view[size_t(pos)], column));
        bool match;
        // A null matches only a null.
        if (wanted.isNull() || v.isNull()) {
            match = wanted.isNull() && v.isNull();
        } else if (field->IsString()) {
            const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive
                                                           : Qt::CaseSensitive;
            // partialKey applies only to string fields, as a prefix test: with case ignored, "ab"
            // matches "ABC".
            match = partialKey ? v.toString().startsWith(wanted.toString(), cs)
                               : v.toString().compare(wanted.toString(), cs) == 0;
        } else {
            match = QVariant::compare(v, wanted) == QPartialOrdering::Equivalent;
        }
        if (match) {
            MoveTo(pos);
            m_eof = m_bof = false;
            return true;
        }
    }
    // No match leaves the position and flags unchanged. The search runs in view order, so a sort
    // decides which of several matches is found.
    return false;
}

// ---- values -----------------------------------------------------------------------------

QVariant TDataSet::CurrentValue(int column) const
{
    if (m_pos < 0 || !Active())
        return QVariant();
    // The stored value is returned as kept, without passing through the field's Typed.
    return StoredValue(m_view[size_t(m_pos)], column);
}

void TDataSet::SetCurrentValue(int column, const QVariant &value)
{
    if (m_state != TDataSetState::Edit && m_state != TDataSetState::Insert)
        throw EDatabaseError(QStringLiteral("数据集不在编辑或插入状态"));
    const int rowId = m_view[size_t(m_pos)];
    // Cells are written at once. Post only commits the state, and Cancel puts m_saved back.
    m_columns[size_t(column)].Set(rowId, value);
    NotifyRowChanged(m_pos);
}

QVariant TDataSet::ValueAt(int pos, int column) const
{
    // Addressed by view position, and converted through the field's Typed.
    return m_fields[size_t(column)]->Typed(StoredValue(m_view[size_t(pos)], column));
}

void TDataSet::SetValueAt(int pos, int column, const QVariant &value)
{
    // Going to another row posts any pending edit first. Edit then starts on the new row if it is
    // only being browsed.
    if (pos != m_pos) {
        CheckBrowseMode();
        MoveTo(pos);
    }
    if (m_state == TDataSetState::Browse)
        Edit();
    m_fields[size_t(column)]->SetValue(value);
}

int TDataSet::PositionOf(int rowId) const
{
    // Linear search. It gives -1 for a deleted row or one that the filter hides.
    const auto it = std::find(m_view.begin(), m_view.end(), rowId);
    return it == m_view.end() ? -1 : int(it - m_view.begin());
}

// ---- editing ----------------------------------------------------------------------------

void TDataSet::Edit()
{
    RequireActive();
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert)
        return;
    // Editing an empty set appends a row, so the state becomes Insert rather than Edit.
    if (IsEmpty()) {
        Append();
        return;
    }
    const int rowId = CurrentRowId();
    m_saved.clear();
    // A copy of every cell of the row, which Cancel writes back.
    for (const TColumnStore &column : m_columns)
        m_saved.push_back(column.Value(rowId));
    SetState(TDataSetState::Edit);
}

int TDataSet::NewRow()
{
    const int rowId = int(m_deleted.size());
    if (rowId >= m_capacity) {
        constexpr int Chunk = 4096;
        // Capacity doubles from 16 up to 4096, then grows by 4096: 0→16, 16→32, …, 2048→4096,
        // 4096→8192, 8192→12288.
        m_capacity = rowId < Chunk ? std::min(Chunk, std::max(16, m_capacity * 2))
                                   : m_capacity + Chunk;
        for (TColumnStore &column : m_columns)
            column.Reserve(m_capacity);
    }
    m_deleted.push_back(0);
    return rowId;
}

void TDataSet::Insert()
{
    RequireActive();
    CheckBrowseMode();
    // The new row goes before the current one, or at position 0 when there is none.
    const int pos = std::max(m_pos, 0);
    const int rowId = NewRow();
    // The about-to notice comes before m_view changes and the inserted notice after, so listeners
    // see the old and then the new row count.
    NotifyInserting(pos);
    m_view.insert(m_view.begin() + pos, rowId);
    m_pos = pos;
    m_eof = m_bof = false;
    SetState(TDataSetState::Insert);
    NotifyInserted(pos);
    NotifyCurrent();
}

void TDataSet::Append()
{
    RequireActive();
    CheckBrowseMode();
    const int rowId = NewRow();
    // The about-to notice comes before the row joins m_view, at the index it will take.
    NotifyInserting(RecordCount());
    m_view.push_back(rowId);
    m_pos = RecordCount() - 1;
    m_eof = m_bof = false;
    SetState(TDataSetState::Insert);
    NotifyInserted(m_pos);
    NotifyCurrent();
}

void TDataSet::Post()
{
    // Outside edit and insert, Post does nothing. There is nothing to write, because the cells are
    // already in the columns.
    if (m_state != TDataSetState::Edit && m_state != TDataSetState::Insert)
        return;
    // The hook derives dependent values; an exception leaves the row in its edit state.
    if (BeforePost)
        BeforePost(*this);
    // Reached only if BeforePost did not throw. Only then are the saved values dropped and the
    // state moved to Browse.
    m_saved.clear();
    SetState(TDataSetState::Browse);
    if (AfterPost)
        AfterPost(*this);
}

void TDataSet::Cancel()
{
    if (m_state == TDataSetState::Edit) {
        const int rowId = CurrentRowId();
        // Puts back the values that Edit saved.
        for (size_t c = 0; c < m_saved.size() && c < m_columns.size(); ++c)
            m_columns[c].Set(rowId, m_saved[c]);
        m_saved.clear();
        SetState(TDataSetState::Browse);
        NotifyRowChanged(m_pos);
    } else if (m_state == TDataSetState::Insert) {
        const int pos = m_pos;
        const int rowId = m_view[size_t(pos)];
        // Cancelling an insert removes the row completely. Its id stays flagged in m_deleted and
        // is not given out again.
        m_deleted[size_t(rowId)] = 1;
        for (TColumnStore &column : m_columns)
            column.SetNull(rowId);
        NotifyRemoving(pos);
        m_view.erase(m_view.begin() + pos);
        SetState(TDataSetState::Browse);
        NotifyRemoved(pos);
        // Passing false moves to the same position, or to the last row, without running
        // AfterScroll.
        MoveTo(std::min(pos, RecordCount() - 1), false);
        m_eof = m_bof = IsEmpty();
    }
}

void TDataSet::Delete()
{
    RequireActive();
    // Deleting a row being inserted only cancels it.
    if (m_state == TDataSetState::Insert) {
        Cancel();
        return;
    }
    // A row in edit is restored and then deleted.
    if (m_state == TDataSetState::Edit)
        Cancel();
    if (IsEmpty())
        throw EDatabaseError(QStringLiteral("不能对空数据集进行删除操作"));
    const int pos = m_pos;
    const int rowId = m_view[size_t(pos)];
    // The id stays flagged, and its cells are set to null.
    m_deleted[size_t(rowId)] = 1;
    for (TColumnStore &column : m_columns)
        column.SetNull(rowId);
    NotifyRemoving(pos);
    m_view.erase(m_view.begin() + pos);
    NotifyRemoved(pos);
    MoveTo(std::min(pos, RecordCount() - 1));
    m_eof = m_bof = IsEmpty();
}

void TDataSet::CheckBrowseMode()
{
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert) {
        // Bound controls write their last typed text into the row before it is posted.
        FlushEdits();
        Post();
    }
}

void TDataSet::FlushEdits()
{
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert)
        emit FlushEditsRequested();
}

// ---- bookmarks --------------------------------------------------------------------------

TBookmark TDataSet::GetBookmark() const
{
    // A bookmark is a row id rather than a position, so it still finds its row after a sort or a
    // filter.
    return CurrentRowId();
}

bool TDataSet::BookmarkValid(TBookmark bookmark) const
{
    // A bookmark is valid only if its row exists, is not deleted and is in the current view,
    // because a filter can hide it.
    return bookmark >= 0 && size_t(bookmark) < m_deleted.size() && !m_deleted[size_t(bookmark)]
        && PositionOf(bookmark) >= 0;
}

void TDataSet::GotoBookmark(TBookmark bookmark)
{
    CheckBrowseMode();
    // A hidden, deleted or negative bookmark throws.
    const int pos = bookmark >= 0 ? PositionOf(bookmark) : -1;
    if (pos < 0)
        throw EDatabaseError(QStringLiteral("记录没有找到"));
    m_eof = m_bof = false;
    MoveTo(pos);
}

// ---- sort and filter --------------------------------------------------------------------

void TDataSet::SetSortText(const QString &text)
{
    // The text is always stored. While inactive, it is applied by a later RebuildView, as in
    // EndLoad.
    m_sortText = text.trimmed();
    if (Active()) {
        CheckBrowseMode();
        RebuildView();
    }
}

void TDataSet::SetFilter(TFilterFunc filter)
{
    // The filter gets the data set and a row id. Returning false hides that row.
    m_filter = std::move(filter);
    if (Active()) {
        CheckBrowseMode();
        RebuildView();
    }
}

void TDataSet::ClearFilter()
{
    SetFilter(nullptr);
}

namespace {
// One sort term: the column, its direction and its field.
struct TSortKey
{
    int column;
    bool descending;
    const TField *field;
};

int CompareValues(const TField *field, const QVariant &a, const QVariant &b);

// Typed cells compare without a QVariant where the column holds what the field means.
bool ComparesStored(const TField *field, TColumnStore::TKind kind)
{
    using K = TColumnStore;
    // Stored strings of a DateTime field compare as text, which matches CompareValues when both
    // cells are strings.
    if (field->IsNumeric())
        return kind == K::Int || kind == K::Double;
    if (field->IsString())
        return kind == K::String;
    if (field->DataType() == TFieldType::DateTime)
        return kind == K::String || kind == K::DateTime || kind == K::Date;
    return false;
}

int CompareStored(const TDataSet &data, const TSortKey &key, int l, int r)
{
    // l and r are row ids, not view positions.
    const TColumnStore &column = data.StoredColumn(key.column);
    int order = 0;
    // The fast path is taken only when the column's kind fits the field and Compare accepts both
    // cells. Otherwise the cells are compared as QVariants.
    if (ComparesStored(key.field, column.Kind()) && column.Compare(l, r, &order))
        return order;
    return CompareValues(key.field, data.StoredValue(l, key.column),
                         data.StoredValue(r, key.column));
}

int CompareValues(const TField *field, const QVariant &a, const QVariant &b)
{
    // Empty values sort first, as an empty cell would.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    // Every numeric field compares as double.
    if (field->IsNumeric()) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (field->DataType() == TFieldType::DateTime) {
        if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
            return QString::compare(a.toString(), b.toString());
        const QDateTime x = field->Typed(a).toDateTime();
        const QDateTime y = field->Typed(b).toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // false sorts before true, and x - y gives -1, 0 or 1.
    if (field->DataType() == TFieldType::Boolean) {
        const int x = a.toBool();
        const int y = b.toBool();
        return x - y;
    }
    // Other fields compare as case-sensitive text.
    return QString::compare(a.toString(), b.toString());
}
} // namespace

void TDataSet::RebuildView()
{
    // The current row is remembered by id and found again after the view is rebuilt.
    const int keepRow = CurrentRowId();
    std::vector<int> view;
    view.reserve(m_deleted.size());
    // The view is collected in row-id order, so rows that tie in the sort keep that order.
    for (int rowId = 0; rowId < int(m_deleted.size()); ++rowId) {
        if (m_deleted[size_t(rowId)])
            continue;
        if (m_filter && !m_filter(*this, rowId))
            continue;
        view.push_back(rowId);
    }
    if (!m_sortText.isEmpty()) {
        std::vector<TSortKey> keys;
        // "Name, Date DESC" gives Name ascending, then Date descending. An unknown name throws
        // from FieldByName, and any second word other than DESC means ascending.
        const QStringList parts = m_sortText.split(QRegularExpression(QStringLiteral("[;,]")),
                                                   Qt::SkipEmptyParts);
        for (const QString &part : parts) {
            const QStringList words = part.simplified().split(u' ');
            const TField *field = FieldByName(words.value(0));
            const bool desc = words.size() > 1
                && words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
            keys.push_back({field->Index(), desc, field});
        }
        std::stable_sort(view.begin(), view.end(), [&](int l, int r) {
            for (const TSortKey &key : keys) {
                const int c = CompareStored(*this, key, l, r);
                if (c != 0)
                    return key.descending ? c > 0 : c < 0;
            }
            return false;
        });
    }
    m_view = std::move(view);
    NotifyStructure();
    const int pos = keepRow >= 0 ? PositionOf(keepRow) : -1;
    // If the old current row is gone or hidden, the first row becomes current.
    MoveTo(pos >= 0 ? pos : 0);
    m_eof = m_bof = IsEmpty();
}

// ---- loading ----------------------------------------------------------------------------

void TDataSet::BeginLoad(int expectedRows)
{
    // Close does nothing on an inactive set, and ClearRows then resets rows in either case.
    Close();
    ClearRows();
    m_deleted.reserve(size_t(std::max(expectedRows, 0)));
    // The state is set without StateChanged or NotifyStructure, and EndLoad sends both.
    m_state = TDataSetState::Browse;
}

void TDataSet::StoreStagedRow()
{
    if (m_stagedRow < 0)
        return;
    for (size_t c = 0; c < m_columns.size(); ++c) {
        // Each value is moved into its column, then set back to null so the next row starts empty.
        m_columns[c].Set(m_stagedRow, m_staged[c]);
        m_staged[c] = QVariant();
    }
    m_stagedRow = -1;
}

QVariant *TDataSet::AppendLoadRow()
{
    // The row before is stored first.
    StoreStagedRow();
    m_staged.resize(m_fields.size());
    m_stagedRow = NewRow();
    // The caller fills one value per field. The pointer holds until the next AppendLoadRow,
    // AppendLoadRowId or EndLoad, which stores the row.
    return m_staged.data();
}

int TDataSet::AppendLoadRowId()
{
    StoreStagedRow();
    // For callers that write cells into the column stores directly rather than through a staged
    // row.
    return NewRow();
}

size_t TDataSet::MemoryBytes() const
{
    // Allocated capacity is counted, not used size. Fields, saved edit values and the staged row
    // are left out.
    size_t bytes = m_deleted.capacity() + m_view.capacity() * sizeof(int);
    for (const TColumnStore &column : m_columns)
        bytes += column.MemoryBytes();
    return bytes;
}

void TDataSet::EndLoad()
{
    StoreStagedRow();
    // Frees what only loading needs, such as each text column's index of distinct texts.
    for (TColumnStore &column : m_columns)
        column.EndLoad();
    if (m_filter || !m_sortText.isEmpty()) {
        RebuildView();
    } else {
        // With no filter and no sort, the view is simply 0, 1, …, n-1.
        m_view.resize(m_deleted.size());
        for (size_t i = 0; i < m_view.size(); ++i)
            m_view[i] = int(i);
        NotifyStructure();
    }
    // After a load, the first row is current even when RebuildView found another.
    m_pos = IsEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = IsEmpty();
    if (m_disableCount == 0)
        emit StateChanged(m_state);
    NotifyCurrent();
}

// ---- notification -----------------------------------------------------------------------

void TDataSet::DisableControls()
{
    // Disable calls nest; each one needs a matching EnableControls.
    ++m_disableCount;
}

void TDataSet::EnableControls()
{
    // An extra EnableControls is ignored, and only the outermost one sends the queued notices.
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    // A structure change already covers changed values, so ValuesChanged is sent only without one.
    if (m_pendingStructure)
        emit StructureChanged();
    else if (m_pendingValues)
        emit ValuesChanged();
    // CurrentChanged goes out after a structure change too, because rows may have moved under the
    // current position.
    if (m_pendingCurrent || m_pendingStructure)
        emit CurrentChanged(m_pos);
    m_pendingStructure = m_pendingValues = m_pendingCurrent = false;
}

void TDataSet::NotifyStructure()
{
    if (m_disableCount > 0)
        m_pendingStructure = true;
    else
        emit StructureChanged();
}

void TDataSet::NotifyRowChanged(int pos)
{
    if (m_disableCount > 0)
        m_pendingValues = true;
    else
        emit RowChanged(pos);
}

void TDataSet::NotifyInserting(int pos)
{
    // While controls are disabled, no about-to notice is sent, and NotifyInserted and
    // NotifyRemoved queue a structure change instead. Listeners then get one reset instead of
    // unmatched halves.
    if (m_disableCount == 0)
        emit RowsAboutToBeInserted(pos, 1);
}

void TDataSet::NotifyRemoving(int pos)
{
    if (m_disableCount == 0)
        emit RowsAboutToBeRemoved(pos, 1);
}

void TDataSet::NotifyInserted(int pos)
{
    if (m_disableCount > 0)
        m_pendingStructure = true;
    else
        emit RowsInserted(pos, 1);
}

void TDataSet::NotifyRemoved(int pos)
{
    if (m_disableCount > 0)
        m_pendingStructure = true;
    else
        emit RowsRemoved(pos, 1);
}

void TDataSet::NotifyCurrent()
{
    // Only the last position counts, because EnableControls sends m_pos as it is at that moment.
    if (m_disableCount > 0)
        m_pendingCurrent = true;
    else
        emit CurrentChanged(m_pos);
}
