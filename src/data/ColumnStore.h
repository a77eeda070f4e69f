#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

// One column of a data set's rows, stored by its kind: 64-bit integers, doubles, dates as
// numbers, texts as indexes into a table of distinct texts. The kind follows the first value
// stored; a value of another type is kept as it came, so a cell reads back exactly as it was
// written, type included (a null reads as an empty QVariant).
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
    // The stored text of a text cell without copying it; null for any other cell.
    const QString *Text(int row) const;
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
    enum TTag : uint8_t { Null, Typed, Kept };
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
    uint32_t Intern(const QString &text);
    uint32_t InternUtf8(const char *text, qsizetype length);

    TKind m_kind = Unset;
    int m_metaType = 0;
    int m_capacity = 0;
    std::vector<std::unique_ptr<uint64_t[]>> m_slots;
    std::vector<std::unique_ptr<uint8_t[]>> m_tags;
    std::vector<QString> m_texts;           // distinct texts (String kind)
    std::vector<QVariant> m_kept;           // cells of another type than the column's
    struct TTextIndex;
    std::unique_ptr<TTextIndex> m_index;    // while loading
};
