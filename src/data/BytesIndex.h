#pragma once

#include <QtGlobal>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The distinct values of one column of a load, by their bytes, each known by the number its
// owner gave it when first seen (its place in the owner's list of values). A column whose
// values hardly repeat (remarks, codes of lines, times kept as text) stops being looked up:
// after 4,096 values with fewer than one in four repeated, Worth says no from then on and the
// index lets its memory go.
class TBytesIndex
{
public:
    // Counts a lookup; false once looking up is not worth it (store the value as it comes).
    // distinct: how many values the owner keeps so far.
    bool Worth(size_t distinct);
    // The number given to equal bytes before, or -1 after recording these bytes as number.
    qint64 FindOrAdd(const char *bytes, qsizetype length, uint32_t number);

private:
    struct TEntry
    {
        uint32_t Hash = 0;
        uint32_t Number = 0;    // + 1; 0: empty
    };
    void Grow();

    std::vector<TEntry> m_table;
    std::vector<std::pair<size_t, size_t>> m_keys;  // per number: offset and length in m_bytes
    std::string m_bytes;
    size_t m_used = 0;
    qint64 m_lookups = 0;
    bool m_off = false;
};
