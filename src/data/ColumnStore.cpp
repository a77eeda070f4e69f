#include "data/ColumnStore.h"

#include "data/BytesIndex.h"

#include <QDateTime>
#include <QHash>

#include <cstring>
#include <string>

namespace {
constexpr qint64 MSecsPerDay = 86400000;
} // namespace

// Distinct texts of one load: by their UTF-8 bytes (a text is decoded once) or, for texts
// given as strings, by their UTF-16 units.
struct TColumnStore::TTextIndex
{
    TBytesIndex Utf8;
    TBytesIndex Strings;
};

TColumnStore::TColumnStore() = default;
TColumnStore::~TColumnStore() = default;
TColumnStore::TColumnStore(TColumnStore &&) noexcept = default;
TColumnStore &TColumnStore::operator=(TColumnStore &&) noexcept = default;

void TColumnStore::Clear()
{
    *this = TColumnStore();
}

void TColumnStore::Reserve(int rows)
{
    while (m_capacity < rows) {
        if (m_capacity < ChunkRows) {
            // The first chunk grows with small sets (a bill's lines), then chunks are whole.
            const int capacity = std::min(ChunkRows, std::max({16, m_capacity * 2, rows}));
            auto cells = std::make_unique<uint64_t[]>(size_t(capacity));
            auto tags = std::make_unique<uint8_t[]>(size_t(capacity));
            if (m_capacity > 0) {
                std::memcpy(cells.get(), m_slots[0].get(), size_t(m_capacity) * sizeof(uint64_t));
                std::memcpy(tags.get(), m_tags[0].get(), size_t(m_capacity));
                m_slots[0] = std::move(cells);
                m_tags[0] = std::move(tags);
            } else {
                m_slots.push_back(std::move(cells));
                m_tags.push_back(std::move(tags));
            }
            m_capacity = capacity;
        } else {
            m_slots.push_back(std::make_unique<uint64_t[]>(size_t(ChunkRows)));
            m_tags.push_back(std::make_unique<uint8_t[]>(size_t(ChunkRows)));
            m_capacity += ChunkRows;
        }
    }
}

bool TColumnStore::Accepts(TKind kind, int metaType)
{
    if (m_kind == Unset) {
        m_kind = kind;
        m_metaType = metaType;
    }
    return m_kind == kind && m_metaType == metaType;
}

void TColumnStore::Keep(int row, const QVariant &value)
{
    Tag(row) = Kept;
    Slot(row) = m_kept.size();
    m_kept.push_back(value);
}

QVariant TColumnStore::Value(int row) const
{
    const uint64_t slot = Slot(row);
    switch (Tag(row)) {
    case Null:
        return QVariant();
    case Kept:
        return m_kept[size_t(slot)];
    default:
        break;
    }
    switch (m_kind) {
    case Int:
        switch (m_metaType) {
        case QMetaType::Int: return int(qint64(slot));
        case QMetaType::Bool: return slot != 0;
        case QMetaType::ULongLong: return quint64(slot);
        default: return qint64(slot);
        }
    case Double: {
        double d;
        std::memcpy(&d, &slot, sizeof d);
        return d;
    }
    case String:
        return m_texts[size_t(slot)];
    case DateTime:
        return QDateTime(QDate::fromJulianDay(qint64(slot) / MSecsPerDay),
                         QTime::fromMSecsSinceStartOfDay(int(qint64(slot) % MSecsPerDay)));
    case Date:
        return QDate::fromJulianDay(qint64(slot));
    default:
        return QVariant();
    }
}

const QString *TColumnStore::Text(int row) const
{
    if (m_kind == String && Tag(row) == Typed)
        return &m_texts[size_t(Slot(row))];
    return nullptr;
}

bool TColumnStore::Compare(int a, int b, int *order) const
{
    if (Tag(a) != Typed || Tag(b) != Typed)
        return false;
    const uint64_t x = Slot(a);
    const uint64_t y = Slot(b);
    switch (m_kind) {
    case Int:
    case DateTime:
    case Date:
        *order = qint64(x) < qint64(y) ? -1 : (qint64(x) > qint64(y) ? 1 : 0);
        return true;
    case Double: {
        double p, q;
        std::memcpy(&p, &x, sizeof p);
        std::memcpy(&q, &y, sizeof q);
        *order = p < q ? -1 : (p > q ? 1 : 0);
        return true;
    }
    case String:
        *order = x == y ? 0 : QString::compare(m_texts[size_t(x)], m_texts[size_t(y)]);
        return true;
    default:
        return false;
    }
}

void TColumnStore::Set(int row, const QVariant &value)
{
    if (value.isNull()) {
        Tag(row) = Null;
        return;
    }
    const int type = value.typeId();
    switch (type) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        if (Accepts(Int, type)) {
            Tag(row) = Typed;
            Slot(row) = uint64_t(value.toLongLong());
            return;
        }
        break;
    case QMetaType::Double:
        if (Accepts(Double, type)) {
            SetDouble(row, value.toDouble());
            return;
        }
        break;
    case QMetaType::QString:
        if (Accepts(String, type)) {
            SetString(row, value.toString());
            return;
        }
        break;
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.isValid() && dt.timeSpec() == Qt::LocalTime && Accepts(DateTime, type)) {
            SetDateTime(row, dt.date().toJulianDay(), dt.time().msecsSinceStartOfDay());
            return;
        }
        break;
    }
    case QMetaType::QDate:
        if (value.toDate().isValid() && Accepts(Date, type)) {
            SetDate(row, value.toDate().toJulianDay());
            return;
        }
        break;
    default:
        break;
    }
    Keep(row, value);
}

void TColumnStore::SetInt(int row, qint64 value, int metaType)
{
    if (!Accepts(Int, metaType)) {
        QVariant kept(value);
        kept.convert(QMetaType(metaType));
        Keep(row, kept);
        return;
    }
    Tag(row) = Typed;
    Slot(row) = uint64_t(value);
}

void TColumnStore::SetDouble(int row, double value)
{
    if (!Accepts(Double, QMetaType::Double)) {
        Keep(row, value);
        return;
    }
    Tag(row) = Typed;
    std::memcpy(&Slot(row), &value, sizeof value);
}

void TColumnStore::SetDateTime(int row, qint64 julianDay, int msecsOfDay)
{
    if (!Accepts(DateTime, QMetaType::QDateTime)) {
        Keep(row, QDateTime(QDate::fromJulianDay(julianDay),
                            QTime::fromMSecsSinceStartOfDay(msecsOfDay)));
        return;
    }
    Tag(row) = Typed;
    Slot(row) = uint64_t(julianDay * MSecsPerDay + msecsOfDay);
}

void TColumnStore::SetDate(int row, qint64 julianDay)
{
    if (!Accepts(Date, QMetaType::QDate)) {
        Keep(row, QDate::fromJulianDay(julianDay));
        return;
    }
    Tag(row) = Typed;
    Slot(row) = uint64_t(julianDay);
}

void TColumnStore::SetString(int row, const QString &value)
{
    if (!Accepts(String, QMetaType::QString)) {
        Keep(row, value);
        return;
    }
    Tag(row) = Typed;
    Slot(row) = Intern(value);
}

void TColumnStore::SetUtf8(int row, const char *text, qsizetype length)
{
    if (!Accepts(String, QMetaType::QString)) {
        Keep(row, QString::fromUtf8(text, length));
        return;
    }
    Tag(row) = Typed;
    Slot(row) = InternUtf8(text, length);
}

uint32_t TColumnStore::Intern(const QString &text)
{
    if (!m_index)
        m_index = std::make_unique<TTextIndex>();
    const auto next = uint32_t(m_texts.size());
    if (m_index->Strings.Worth(m_texts.size())) {
        const qint64 seen = m_index->Strings.FindOrAdd(
            reinterpret_cast<const char *>(text.constData()), text.size() * 2, next);
        if (seen >= 0)
            return uint32_t(seen);
    }
    m_texts.push_back(text);
    return next;
}

uint32_t TColumnStore::InternUtf8(const char *text, qsizetype length)
{
    if (!m_index)
        m_index = std::make_unique<TTextIndex>();
    const auto next = uint32_t(m_texts.size());
    if (m_index->Utf8.Worth(m_texts.size())) {
        const qint64 seen = m_index->Utf8.FindOrAdd(text, length, next);
        if (seen >= 0)
            return uint32_t(seen);
    }
    m_texts.push_back(QString::fromUtf8(text, length));
    return next;
}

void TColumnStore::EndLoad()
{
    m_index.reset();
}

size_t TColumnStore::MemoryBytes() const
{
    size_t bytes = size_t(m_capacity) * (sizeof(uint64_t) + 1);
    for (const QString &t : m_texts)
        bytes += sizeof(QString) + (t.isDetached() ? size_t(t.capacity()) * 2 + 16 : 0);
    bytes += m_kept.size() * sizeof(QVariant);
    return bytes;
}
