// Keeps the process-wide heap set up for its lifetime, so that allocation
// counts taken during a test compare: an empty heap drops its count to 0.
#pragma once

#include <cstdint>

#include "engine/core/memory.h"

namespace ZizuzTest {

class HeapAnchor {
public:
    HeapAnchor() : m_anchor(AllocMem(16)), m_baseline(Zizuz::getHeapStatistics().m_allocationCount) {}
    ~HeapAnchor() { FreeMem(m_anchor); }
    HeapAnchor(const HeapAnchor&) = delete;
    HeapAnchor& operator=(const HeapAnchor&) = delete;

    // Blocks allocated since construction that are still live (negative when
    // more were freed).
    std::int64_t liveBlocks() const {
        return std::int64_t{Zizuz::getHeapStatistics().m_allocationCount} - std::int64_t{m_baseline};
    }

private:
    void* m_anchor;
    std::uint32_t m_baseline;
};

}  // namespace ZizuzTest
