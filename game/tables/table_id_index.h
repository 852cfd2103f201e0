// An index of a table's record array by 16-bit id, built once the rows are
// read, so that a lookup by id finds in a few probes the record the scan in
// record order would find: each id keeps its first record.
#pragma once

#include <cstdint>

#include "engine/core/array.h"

class TableIdIndex {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    // Indexes the records of an array: keyOf(record index) gives the
    // record's key; a record whose key is not 0 to 65535 (a negative number
    // for one that no lookup may find) stays out, as only lookups of such
    // keys can find it and they scan. Without memory for the index it stays
    // empty and lookups scan.
    template <class T, class KeyOf>
    void build(const Zizuz::PArray<T>& records, KeyOf keyOf) {
        clear();
        const std::uint32_t count = records.count();
        if (!reserve(count)) {
            return;
        }
        for (std::uint32_t record = 0; record < count; ++record) {
            const std::int64_t key = keyOf(record);
            if (key >= 0 && key <= 0xFFFF) {
                insert(static_cast<std::uint16_t>(key), record);
            }
        }
        m_elements = records.m_els;
        m_count = count;
        m_built = true;
    }
    void clear();

    // Whether the index was built over this array as it stands: an array
    // grown, shrunk or moved since (records added after load) is scanned.
    template <class T>
    bool covers(const Zizuz::PArray<T>& records) const {
        return m_built && m_elements == static_cast<const void*>(records.m_els) && m_count == records.count();
    }
    // The first record of the id when the index was built, or kNone.
    std::uint32_t find(std::uint16_t key) const {
        std::uint32_t slot = hash(key);
        for (;;) {
            const Slot& at = m_slots[slot];
            if (at.m_record == kNone || at.m_key == key) {
                return at.m_record;
            }
            slot = (slot + 1) & m_mask;
        }
    }

private:
    struct Slot {
        std::uint32_t m_record;
        std::uint32_t m_key;
    };

    std::uint32_t hash(std::uint16_t key) const { return (std::uint32_t{key} * 0x9E3779B1u) >> m_shift; }
    bool reserve(std::uint32_t count);
    void insert(std::uint16_t key, std::uint32_t record);

    Zizuz::PArray<Slot> m_slots;
    // The array the index was built over.
    const void* m_elements = nullptr;
    std::uint32_t m_count = 0;
    std::uint32_t m_mask = 0;
    std::uint32_t m_shift = 32;
    bool m_built = false;
};

// The first record satisfying matches (which must test what the index's
// keys were built from) of an indexed array: the index gives the candidate
// and matches confirms it. Records keep their keys after load; an array
// changed in size or place since (records added by a patch or a test), a
// candidate that no longer matches, or an index that could not be made,
// sends the lookup to the scan in record order.
template <class T, class Matches>
const T* findIndexedRecord(const Zizuz::PArray<T>& records, const TableIdIndex& index, std::uint16_t key, Matches matches) {
    if (index.covers(records)) {
        const std::uint32_t at = index.find(key);
        if (at == TableIdIndex::kNone) {
            return nullptr;
        }
        if (at < records.count() && matches(records[at])) {
            return &records[at];
        }
    }
    for (const T& record : records) {
        if (matches(record)) {
            return &record;
        }
    }
    return nullptr;
}

// The same for a key wider than 16 bits: keys outside 0 to 65535 scan.
template <class T, class Matches>
const T* findIndexedRecordWide(const Zizuz::PArray<T>& records, const TableIdIndex& index, std::int64_t key,
                               Matches matches) {
    if (key >= 0 && key <= 0xFFFF) {
        return findIndexedRecord(records, index, static_cast<std::uint16_t>(key), matches);
    }
    for (const T& record : records) {
        if (matches(record)) {
            return &record;
        }
    }
    return nullptr;
}

// Indexes every record of an array by the key keyOf gives (see build).
template <class T, class KeyOf>
void indexRecords(const Zizuz::PArray<T>& records, TableIdIndex& index, KeyOf keyOf) {
    index.build(records, [&records, &keyOf](std::uint32_t i) { return std::int64_t{keyOf(records[i])}; });
}
