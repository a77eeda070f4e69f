#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

// One column of a data set's rows, stored by its kind: 64-bit integers, doubles, dates as
// numbers, texts as indexes into a table of distinct texts. The kind follows the first value
// stored; a value of another type is kept as it came, so a cell reads back exactly as it was
// written, type included (a null reads as an empty QVariant).
//
// A text column whose loaded texts hardly repeat (remarks, line codes) keeps the rest of its
// load as their UTF-8 bytes, packed one after another in blocks: no string per cell, and each
// text is decoded when it is read.
class TColumnStore
{
public:
    TColumnStore();
    ~TColumnStore();
    TColumnStore(TColumnStore &&) noexcept;
    TColumnStore &operator=(TColumnStore &&) noexcept;

    enum TKind : uint8_t { Unset, Int, Double, String, DateTime, Date, Other };
    TKind Kind() const { return m_kind; }

    void Clear();
    // Makes room for row ids below rows; new cells are null.
    void Reserve(int rows);

    QVariant Value(int row) const;
    void Set(int row, const QVariant &value);
    bool IsNull(int row) const { return Tag(row) == Null; }
    // The text of a cell: a text cell's stored string without a copy, a text kept as bytes
    // decoded into buffer, any other cell's value as text in buffer (null: empty).
    QStringView Text(int row, QString &buffer) const;
    // Orders two cells of this column when both are typed values of it; false otherwise.
    bool Compare(int a, int b, int *order) const;

    // Loading straight from a client library (no QVariant in between).
    void SetNull(int row) { Tag(row) = Null; }
    void SetInt(int row, qint64 value, int metaType);
    void SetDouble(int row, double value);
    // UTF-8 text: equal texts of a load share one decoded string.
    void SetUtf8(int row, const char *text, qsizetype length);
    void SetString(int row, const QString &value);
    // A date and time as wall-clock time, without a time zone lookup.
    void SetDateTime(int row, qint64 julianDay, int msecsOfDay);
    void SetDate(int row, qint64 julianDay);
    // Drops what only loading needs (the index of distinct texts).
    void EndLoad();

    size_t MemoryBytes() const;

private:
    enum TTag : uint8_t { Null, Typed, Kept, Bytes };
    static constexpr int ChunkShift = 12;
    static constexpr int ChunkRows = 1 << ChunkShift;

    uint64_t &Slot(int row) const
    {
        return m_slots[size_t(row >> ChunkShift)][size_t(row & (ChunkRows - 1))];
    }
    uint8_t &Tag(int row) const
    {
        return m_tags[size_t(row >> ChunkShift)][size_t(row & (ChunkRows - 1))];
    }
    bool Accepts(TKind kind, int metaType);
    void Keep(int row, const QVariant &value);
    bool CompareTexts(int a, int b, int *order) const;
    uint32_t Intern(const QString &text);
    uint32_t InternUtf8(const char *text, qsizetype length);
    // A text kept as bytes: where it lies in the blocks, and its bytes.
    uint64_t PutBytes(const char *text, qsizetype length);
    QByteArrayView BytesAt(uint64_t slot) const;

    TKind m_kind = Unset;
    int m_metaType = 0;
    int m_capacity = 0;
    std::vector<std::unique_ptr<uint64_t[]>> m_slots;
    std::vector<std::unique_ptr<uint8_t[]>> m_tags;
    std::vector<QString> m_texts;           // distinct texts (String kind)
    std::vector<QVariant> m_kept;           // cells of another type than the column's
    std::vector<std::unique_ptr<char[]>> m_blocks;   // texts kept as bytes (Bytes cells)
    size_t m_filling = size_t(-1);          // the block short texts are put into
    size_t m_blockUsed = 0;                 // bytes used of it
    size_t m_blockBytes = 0;                // all blocks' sizes
    struct TTextIndex;
    std::unique_ptr<TTextIndex> m_index;    // while loading
};
