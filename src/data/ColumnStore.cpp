/*
 * Holds one column of a loaded result compactly, as a one-byte tag and a 64-bit slot per row in
 * chunks of rows. The first typed value fixes the column's kind and meta type through Accepts.
 * Values of any other type are kept whole as QVariants in m_kept under the Kept tag. Integers,
 * doubles, dates and local date-times are packed straight into the slot. Texts are either interned
 * into m_texts (Typed) or, for UTF-8 input that hardly repeats, copied into byte blocks (Bytes).
 * The text index exists only during a load; EndLoad drops it.
 */
#include "data/ColumnStore.h"

#include "data/BytesIndex.h"

#include <QDateTime>
#include <QHash>
#include <QStringDecoder>

#include <cstring>
#include <string>

namespace {
// Milliseconds per day: a date-time is packed as julianDay * 86,400,000 + milliseconds since
// midnight.
constexpr qint64 MSecsPerDay = 86400000;
// Texts kept as bytes go into blocks of this size (a longer text gets a block of its own).
// Each text is its length (4 bytes) followed by its UTF-8 bytes.
constexpr size_t BlockSize = 64 * 1024;
constexpr size_t LengthBytes = sizeof(uint32_t);

// UTF-8 decoded into a reused buffer (its capacity stays between calls).
QStringView Decode(QByteArrayView bytes, QString &buffer)
{
    // UTF-8 never decodes to more UTF-16 units than it has bytes, so bytes.size() is room enough,
    // and the buffer is then cut to what was written.
    buffer.resize(bytes.size());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QChar *end = decoder.appendToBuffer(buffer.data(), bytes);
    buffer.truncate(qsizetype(end - buffer.constData()));
    return buffer;
}

// Orders two UTF-8 texts as QString::compare orders their UTF-16 forms. Byte order is code
// point order; the two differ only where a character from U+E000 to U+FFFF (lead byte 0xEE or
// 0xEF) meets one beyond U+FFFF (lead byte 0xF0 and up, a surrogate pair in UTF-16), so only
// then are the texts decoded.
int CompareUtf8(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto x = uchar(a[i]);
        const auto y = uchar(b[i]);
        if (x == y)
            continue;
        // Below 0xEE the byte order equals the UTF-16 order: 'a' (0x61) against a lead byte 0xE4
        // gives -1.
        if (x < 0xEE && y < 0xEE)
            return x < y ? -1 : 1;
        return QString::compare(QString::fromUtf8(a), QString::fromUtf8(b));
    }
    // When one text is a prefix of the other, the shorter one sorts first.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}
} // namespace

// Distinct texts of one load: by their UTF-8 bytes (a text is decoded once) or, for texts
// given as strings, by their UTF-16 units. The last UTF-8 text stored is kept aside: in lists
// of lines the header's texts repeat from one row to the next, and such a text takes the
// previous row's cell without a lookup.
struct TColumnStore::TTextIndex
{
    TBytesIndex Utf8;
    TBytesIndex Strings;
    // Holds the bytes of the last text only when it was interned; a Bytes text is read back from
    // its block through LastSlot.
    std::string Last;
    // Null means no UTF-8 text has been stored yet.
    uint8_t LastTag = Null;
    uint64_t LastSlot = 0;
};

TColumnStore::TColumnStore() = default;
TColumnStore::~TColumnStore() = default;
TColumnStore::TColumnStore(TColumnStore &&) noexcept = default;
TColumnStore &TColumnStore::operator=(TColumnStore &&) noexcept = default;

// A fresh store also resets the kind, so the next value fixes it again.
void TColumnStore::Clear()
{
    *this = TColumnStore();
}

void TColumnStore::Reserve(int rows)
{
    // The first chunk grows: Reserve(5) gives 16 rows, then Reserve(20) gives max(16, 32, 20) =
    // 32, never more than ChunkRows; beyond that, whole chunks are added and earlier ones are
    // never moved.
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
    // Only the first call fixes the kind; an Int column started by an int value then refuses a
    // qint64 (LongLong), which gets kept as a QVariant.
    if (m_kind == Unset) {
        m_kind = kind;
        m_metaType = metaType;
    }
    return m_kind == kind && m_metaType == metaType;
}

void TColumnStore::Keep(int row, const QVariant &value)
{
    // For a Kept row, the slot is the index of the value in m_kept.
    Tag(row) = Kept;
    Slot(row) = m_kept.size();
    m_kept.push_back(value);
}

QVariant TColumnStore::Value(int row) const
{
    // Null and Kept rows read the same whatever the column's kind.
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
        // The slot holds the integer's bits; the column's meta type picks the type returned, and
        // for Bool any non-zero slot is true.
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
        if (Tag(row) == Bytes)
            return QString::fromUtf8(BytesAt(slot));
        return m_texts[size_t(slot)];
    case DateTime:
        // Division gives back the Julian day and the remainder the time: a slot of J * 86,400,000
        // + 3,600,000 reads as day J, 01:00.
        return QDateTime(QDate::fromJulianDay(qint64(slot) / MSecsPerDay),
                         QTime::fromMSecsSinceStartOfDay(int(qint64(slot) % MSecsPerDay)));
    case Date:
        return QDate::fromJulianDay(qint64(slot));
    default:
        return QVariant();
    }
}

// A Typed text is returned as a view into m_texts without copying, and a Bytes text is decoded
// into buffer; anything else goes through Value into buffer. A view into buffer lasts only until
// buffer changes.
QStringView TColumnStore::Text(int row, QString &buffer) const
{
    if (m_kind == String) {
        if (Tag(row) == Typed)
            return m_texts[size_t(Slot(row))];
        if (Tag(row) == Bytes)
            return Decode(BytesAt(Slot(row)), buffer);
    }
    buffer = Value(row).toString();
    return buffer;
}

uint64_t TColumnStore::PutBytes(const char *text, qsizetype length)
{
    const size_t need = LengthBytes + size_t(length);
    size_t block;
    size_t offset = 0;
    // need counts the 4-byte length as well: a 70,000-byte text needs 70,004 > 65,536 bytes and
    // gets its own block, while m_filling keeps pointing at the block being filled.
    if (need > BlockSize) {
        // A long text: a block of its own; the block being filled goes on being filled.
        block = m_blocks.size();
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(need));
        m_blockBytes += need;
    } else {
        // A new block starts when none is being filled or the text does not fit in what is left.
        if (m_filling >= m_blocks.size() || m_blockUsed + need > BlockSize) {
            m_filling = m_blocks.size();
            m_blocks.push_back(std::make_unique_for_overwrite<char[]>(BlockSize));
            m_blockBytes += BlockSize;
            m_blockUsed = 0;
        }
        block = m_filling;
        offset = m_blockUsed;
        m_blockUsed += need;
    }
    char *at = m_blocks[block].get() + offset;
    const auto size = uint32_t(length);
    std::memcpy(at, &size, LengthBytes);
    std::memcpy(at + LengthBytes, text, size_t(length));
    // The slot packs the block index into the high 32 bits and the offset into the low 32.
    return uint64_t(block) << 32 | offset;
}

QByteArrayView TColumnStore::BytesAt(uint64_t slot) const
{
    // Reads back the 4-byte length that PutBytes wrote in front of the text.
    const char *at = m_blocks[size_t(slot >> 32)].get() + (slot & 0xffffffffu);
    uint32_t size;
    std::memcpy(&size, at, LengthBytes);
    return QByteArrayView(at + LengthBytes, qsizetype(size));
}

bool TColumnStore::Compare(int a, int b, int *order) const
{
    // False means the store cannot order these two rows (a Null or Kept tag); ordering them is
    // left to the caller.
    if (m_kind == String)
        return CompareTexts(a, b, order);
    if (Tag(a) != Typed || Tag(b) != Typed)
        return false;
    const uint64_t x = Slot(a);
    const uint64_t y = Slot(b);
    switch (m_kind) {
    // Compared as signed values; packed date-times sort in time order, since the day is the high
    // part.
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
    default:
        return false;
    }
}

bool TColumnStore::CompareTexts(int a, int b, int *order) const
{
    const uint8_t p = Tag(a);
    const uint8_t q = Tag(b);
    if ((p != Typed && p != Bytes) || (q != Typed && q != Bytes))
        return false;
    const uint64_t x = Slot(a);
    const uint64_t y = Slot(b);
    if (p == Bytes && q == Bytes)
        *order = CompareUtf8(BytesAt(x), BytesAt(y));
    else if (p == Typed && q == Typed)
        *order = x == y ? 0 : QString::compare(m_texts[size_t(x)], m_texts[size_t(y)]);
    else if (p == Typed)
        *order = QString::compare(m_texts[size_t(x)], QString::fromUtf8(BytesAt(y)));
    else
        *order = QString::compare(QString::fromUtf8(BytesAt(x)), m_texts[size_t(y)]);
    return true;
}

void TColumnStore::Set(int row, const QVariant &value)
{
    // A null only changes the tag; the slot keeps whatever it held.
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
        // All four integer types share the Int kind, but the first one's meta type decides which
        // of them the column accepts; a Bool is stored as 0 or 1.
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
        // Only valid local-time date-times are packed; UTC, offset and invalid ones are kept
        // whole, so their time spec is not lost.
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
    // Types the store does not pack, and values of another kind or meta type, are kept as they
    // are.
    Keep(row, value);
}

void TColumnStore::SetInt(int row, qint64 value, int metaType)
{
    if (!Accepts(Int, metaType)) {
        // Converted to the requested meta type, so Value returns that type for this row too.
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
    if (!m_index)
        m_index = std::make_unique<TTextIndex>();
    TTextIndex &index = *m_index;
    // Counted before the repeat of the row before is taken: such repeats are repeats too, and
    // a column of them stays shared.
    const bool shared = index.Utf8.Worth(m_texts.size());
    // The same bytes as the previous stored text: the row takes that text's tag and slot, with no
    // lookup and no copy.
    if (index.LastTag != Null) {
        const QByteArrayView last = index.LastTag == Bytes ? BytesAt(index.LastSlot)
                                                           : QByteArrayView(index.Last);
        if (last.size() == length && std::memcmp(last.data(), text, size_t(length)) == 0) {
            Tag(row) = index.LastTag;
            Slot(row) = index.LastSlot;
            return;
        }
    }
    // When interned, the bytes are copied into Last because only the caller holds text; Bytes rows
    // are compared later from their block.
    if (shared) {
        Tag(row) = Typed;
        Slot(row) = InternUtf8(text, length);
        index.Last.assign(text, size_t(length));
    } else {
        // Texts that hardly repeat: kept as they came, decoded when read.
        Tag(row) = Bytes;
        Slot(row) = PutBytes(text, length);
    }
    // Remembered in both branches, so the next row can be compared with this one.
    index.LastTag = Tag(row);
    index.LastSlot = Slot(row);
}

uint32_t TColumnStore::Intern(const QString &text)
{
    if (!m_index)
        m_index = std::make_unique<TTextIndex>();
    // next is the number a new text gets; FindOrAdd indexes the string's UTF-16 units (two bytes
    // each) and returns the earlier number of an equal string.
    const auto next = uint32_t(m_texts.size());
    // Once the Strings index is switched off, every text is appended, so equal strings no longer
    // share an entry.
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
    const auto next = uint32_t(m_texts.size());
    // Called only from SetUtf8, after m_index exists and Worth said yes.
    const qint64 seen = m_index->Utf8.FindOrAdd(text, length, next);
    if (seen >= 0)
        return uint32_t(seen);
    m_texts.push_back(QString::fromUtf8(text, length));
    return next;
}

void TColumnStore::EndLoad()
{
    // Only the lookup state goes away; stored values stay, and a later SetUtf8 or SetString
    // creates a new index.
    m_index.reset();
}

size_t TColumnStore::MemoryBytes() const
{
    // An estimate: 9 bytes per reserved row, each text's QString plus 2 bytes per unit of capacity
    // and 16 more when its data is not shared, each kept QVariant, and the byte blocks.
    size_t bytes = size_t(m_capacity) * (sizeof(uint64_t) + 1);
    for (const QString &t : m_texts)
        bytes += sizeof(QString) + (t.isDetached() ? size_t(t.capacity()) * 2 + 16 : 0);
    bytes += m_kept.size() * sizeof(QVariant);
    bytes += m_blockBytes + m_blocks.size() * sizeof(void *);
    return bytes;
}
