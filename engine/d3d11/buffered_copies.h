// The buffered copies of a GPU resource: a count word whose top bit marks
// storage the resource does not own, and one record in place or a heap
// array of records. A new array holds one zeroed record.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "engine/core/array.h"
#include "engine/core/result.h"
#include "engine/rendering/renderer/render_thread_identity.h"

namespace Zizuz {
namespace PRendering {

template <class Record>
class PBufferedCopies {
    static_assert(std::is_trivially_copyable_v<Record>, "copy records are plain data");

public:
    static constexpr std::uint32_t kNotOwned = 0x80000000u;

    PBufferedCopies() { std::memset(static_cast<void*>(&m_u.m_single), 0, sizeof(Record)); }
    ~PBufferedCopies() { freeHeap(); }
    PBufferedCopies(const PBufferedCopies&) = delete;
    PBufferedCopies& operator=(const PBufferedCopies&) = delete;

    std::uint32_t count() const { return m_count & ~kNotOwned; }
    // Loops over the copies take a count of 0 as 1.
    std::uint32_t loopCount() const { return count() == 0 ? 1 : count(); }
    // Null for an index at or beyond the count.
    Record* at(std::uint32_t index) {
        if (index >= loopCount()) {
            return nullptr;
        }
        return count() > 1 ? &m_u.m_heap[index] : &m_u.m_single;
    }

    // Keeps the first records; added ones are zeroed. 13 without memory,
    // nothing changed. Dropped records are not released: callers shrink only
    // resources that hold no Direct3D objects.
    PResult setCount(std::uint32_t count) {
        if (count == m_count) {
            return ZE_RESULT_NO_ERROR;
        }
        Record kept[1];
        Record* fresh = nullptr;
        if (count > 1) {
            fresh = static_cast<Record*>(PArrayBlock::allocate(std::uint64_t{count} * sizeof(Record), 8));
            if (fresh == nullptr) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
            std::memset(static_cast<void*>(fresh), 0, std::uint64_t{count} * sizeof(Record));
        } else {
            fresh = kept;
            std::memset(static_cast<void*>(kept), 0, sizeof kept);
        }
        std::uint32_t moved = loopCount() < count ? loopCount() : count;
        for (std::uint32_t index = 0; index < moved; ++index) {
            fresh[index] = *at(index);
        }
        freeHeap();
        if (count > 1) {
            m_u.m_heap = fresh;
        } else {
            m_u.m_single = kept[0];
        }
        m_count = count;
        return ZE_RESULT_NO_ERROR;
    }

private:
    void freeHeap() {
        if (count() > 1 && (m_count & kNotOwned) == 0) {
            PArrayBlock::release(m_u.m_heap);
        }
    }

    std::uint32_t m_count = 1;
    union Storage {
        Storage() {}
        Record m_single;
        Record* m_heap;
    } m_u;
};

// Waits, copy by copy in 1 ms sleeps, until no recorded command reads a
// copy any more; at once on the render thread, which lowers the counts.
template <class Record>
void waitUntilUnused(PBufferedCopies<Record>& copies) {
    for (std::uint32_t index = 0; index < copies.loopCount(); ++index) {
        waitForPendingUses(copies.at(index)->m_useCount);
    }
}

}  // namespace PRendering
}  // namespace Zizuz
