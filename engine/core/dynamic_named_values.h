// The values of a named semantic that data introduces by name: records and
// name blocks from two fixed-block pools, a lookup that ignores case and
// makes a value for a new name, and the release of every such value.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>

#include "engine/core/fixed_block_allocator.h"
#include "engine/core/log.h"
#include "engine/core/named_semantic_type.h"

namespace Zizuz {

// T is the value class of the semantic; dynamic is its member that marks
// the values made here. Both pools carry the pool name for statistics.
template <class T, bool T::*dynamic>
class PDynamicNamedValues {
public:
    PDynamicNamedValues(const char* poolName, std::uint32_t nameBlockSize, std::uint32_t perChunk)
        : m_nameBlockSize(nameBlockSize) {
        m_records.initialize(sizeof(T), perChunk, alignof(T), poolName);
        m_names.initialize(nameBlockSize, perChunk, 8, poolName);
    }
    // The values leave the list before the pools go, so no list walk at exit
    // meets freed memory.
    ~PDynamicNamedValues() { release(); }
    PDynamicNamedValues(const PDynamicNamedValues&) = delete;
    PDynamicNamedValues& operator=(const PDynamicNamedValues&) = delete;

    // The first listed value whose name equals name without regard to case,
    // else make(record, nameCopy) builds a new value in pool memory, which is
    // listed at the head. Null for a null name, for a name that does not fit
    // its block (logged with kind, e.g. "Trigger type") and when either pool
    // gives no memory (nothing is added then).
    template <class Make>
    T* findOrCreate(const char* name, const char* kind, Make make) {
        if (name == nullptr) {
            return nullptr;
        }
        if (T* found = PNamedSemanticDescriptorOf<T>::findIgnoringCase(name)) {
            return found;
        }
        // Names come from cluster data; one that does not fit its block is refused.
        std::uint32_t length = 0;
        while (length < m_nameBlockSize && name[length] != '\0') {
            ++length;
        }
        if (length == m_nameBlockSize) {
            logPrintf(1, "%s name '%.*s...' is too long; at most %u characters are allowed\n", kind, 32, name,
                      m_nameBlockSize - 1);
            return nullptr;
        }
        void* record = m_records.allocate();
        auto* text = static_cast<char*>(m_names.allocate());
        if (record == nullptr || text == nullptr) {
            m_records.free(record);
            m_names.free(text);
            return nullptr;
        }
        std::memcpy(text, name, length + 1);
        T* value = make(record, static_cast<const char*>(text));
        // No listed name equals this one even without regard to case, so the
        // registration cannot meet a duplicate.
        T::registerValue(value);
        return value;
    }

    // Unlists and ends every value made here, keeps the others, and frees
    // both pools whole.
    void release() {
        T* value = T::first();
        while (value != nullptr) {
            T* next = T::next(value);
            if (value->*dynamic) {
                T::unregisterValue(value);
                value->~T();
            }
            value = next;
        }
        m_records.releaseAll();
        m_names.releaseAll();
    }

private:
    PFixedBlockAllocator m_records;
    PFixedBlockAllocator m_names;
    std::uint32_t m_nameBlockSize;
};

}  // namespace Zizuz
