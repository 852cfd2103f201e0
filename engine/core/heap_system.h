// The engine heap's stand-in for checked builds: every block comes from the
// system allocator, so memory checkers see each one, while the engine's block
// header and statistics are kept as the arena heap keeps them.
#pragma once

#include <cstdint>
#include <mutex>

#include "engine/core/heap.h"

namespace Zizuz {

// Differences from PHeap: the budget (the arena size) bounds the bytes in use
// instead of a real arena, so there are no free blocks: the free-block counts
// stay 0 and the largest free block is the budget left less one header. A
// header's size is the exact request, and bytes in use count it rounded up
// to 16, as the arena serves it. Nothing is written to the log at set-up.
class PSystemHeap {
public:
    constexpr explicit PSystemHeap(std::uint64_t budget) : m_budget(budget) {}
    PSystemHeap(const PSystemHeap&) = delete;
    PSystemHeap& operator=(const PSystemHeap&) = delete;

    // A user area of size bytes at header + 56, or null after writing the
    // out-of-memory report.
    void* allocate(std::uint64_t size);
    void free(void* data);
    void setTag(std::uint32_t tag);
    std::uint64_t getMaxFreeBlockSize();
    PHeapStatistics statistics();

private:
    std::uint64_t maxFreeBlockSizeLocked() const;
    PHeapStatistics statisticsLocked() const;

    std::uint64_t m_budget;
    std::uint64_t m_bytesInUse = 0;
    std::uint32_t m_allocationCount = 0;
    std::uint32_t m_tag = 0;
    std::mutex m_lock;
};

}  // namespace Zizuz
