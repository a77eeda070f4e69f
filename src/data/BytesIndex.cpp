/*
 * An open-addressing hash table with linear probing that maps byte strings to the numbers their
 * owner assigned. Each slot holds the key's hash and the number plus one, so 0 marks an empty
 * slot. The key bytes are appended to m_bytes, and m_keys maps each number to its offset and
 * length there. Worth counts lookups and, once, decides whether to give the index up.
 */
#include "data/BytesIndex.h"

#include <QByteArrayView>
#include <QHashFunctions>

#include <cstring>

bool TBytesIndex::Worth(size_t distinct)
{
    if (m_off)
        return false;
    // The test runs only on lookup 4,096, when the owner has more than 3,072 distinct values
    // (distinct * 4 > 12,288); after that m_lookups is past 4,096, so Worth keeps returning true.
    if (++m_lookups == 4096 && distinct * 4 > size_t(m_lookups) * 3) {
        *this = TBytesIndex();
        m_off = true;
        return false;
    }
    return true;
}

void TBytesIndex::Grow()
{
    // The size is 256 and then doubles, so it stays a power of two and & mask gives a valid slot.
    std::vector<TEntry> old(m_table.empty() ? 256 : m_table.size() * 2);
    old.swap(m_table);
    const size_t mask = m_table.size() - 1;
    for (const TEntry &e : old) {
        if (!e.Number)
            continue;
        size_t i = e.Hash & mask;
        while (m_table[i].Number)
            i = (i + 1) & mask;
        m_table[i] = e;
    }
}

qint64 TBytesIndex::FindOrAdd(const char *bytes, qsizetype length, uint32_t number)
{
    // Grows before the table would pass half full: with 128 of 256 slots used, (128 + 1) * 2 = 258
    // > 256; an empty table grows on the first call.
    if ((m_used + 1) * 2 > m_table.size())
        Grow();
    const auto hash = uint32_t(qHash(QByteArrayView(bytes, length)));
    const size_t mask = m_table.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        TEntry &e = m_table[i];
        if (!e.Number) {
            e = {hash, number + 1};
            ++m_used;
            // Numbers may arrive in any order, so m_keys grows to reach the highest one.
            if (m_keys.size() <= number)
                m_keys.resize(size_t(number) + 1);
            m_keys[number] = {m_bytes.size(), size_t(length)};
            m_bytes.append(bytes, size_t(length));
            return -1;
        }
        // Different hashes cannot be equal keys; equal hashes are confirmed by length and bytes.
        if (e.Hash != hash)
            continue;
        const auto [offset, size] = m_keys[e.Number - 1];
        if (size == size_t(length) && std::memcmp(m_bytes.data() + offset, bytes, size) == 0)
            return e.Number - 1;
    }
}
