// The system-allocator heap of checked builds.
#include "engine/core/heap_system.h"

#include <cstdlib>

namespace Zizuz {
namespace {

// What one block costs the budget: the request rounded up to 16 plus the header of 56 bytes, so a
// request for 20 costs 32 + 56 = 88. Allocation and release both charge through here, which keeps
// the sum exact.
std::uint64_t chargedBytes(std::uint64_t size) {
    return roundHeapRequest(size) + kMemBlockHeaderSize;
}

}  // namespace

void* PSystemHeap::allocate(std::uint64_t size) {
    PHeapStatistics report{};
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // While blocks are live the count runs one above their number: the first block brings it
        // to 2, and free() turns a remaining 1 back into 0.
        if (m_allocationCount == 0) {
            m_allocationCount = 1;
        }
        // The plain size is compared first, so that a huge request is refused before rounding it
        // up could wrap around. The subtraction can't go below zero, because bytes in use stay
        // within the budget.
        bool withinBudget = size <= m_budget && chargedBytes(size) <= m_budget - m_bytesInUse;
        void* raw = withinBudget ? std::malloc(kMemBlockHeaderSize + size) : nullptr;
        if (raw != nullptr) {
            auto* header = static_cast<PMemBlockHeader*>(raw);
            *header = PMemBlockHeader{};
            header->m_magic = kMemBlockMagic;
            header->m_flags = m_tag | kMemBlockAllocated;
            header->m_data = static_cast<unsigned char*>(raw) + kMemBlockHeaderSize;
            header->m_size = size;
            m_bytesInUse += chargedBytes(size);
            ++m_allocationCount;
            return header->m_data;
        }
        // Taken while the lock is held; the report itself is written from this copy after the
        // guard has ended.
        report = statisticsLocked();
    }
    writeOutOfMemoryReport(size, report);
    return nullptr;
}

void PSystemHeap::free(void* data) {
    if (data == nullptr) {
        return;
    }
    PMemBlockHeader* header = PHeap::headerOf(data);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The header still holds the exact request, so this gives back the same amount that
        // allocate() charged.
        m_bytesInUse -= chargedBytes(header->m_size);
        --m_allocationCount;
        if (m_allocationCount == 1) {
            m_allocationCount = 0;
        }
    }
    std::free(header);
}

void PSystemHeap::setTag(std::uint32_t tag) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_tag = tag;
}

std::uint64_t PSystemHeap::getMaxFreeBlockSize() {
    std::lock_guard<std::mutex> guard(m_lock);
    return maxFreeBlockSizeLocked();
}

PHeapStatistics PSystemHeap::statistics() {
    std::lock_guard<std::mutex> guard(m_lock);
    return statisticsLocked();
}

// The caller holds m_lock, which is not recursive. With 100 bytes left the answer is 44; with 56
// or fewer it is 0.
std::uint64_t PSystemHeap::maxFreeBlockSizeLocked() const {
    std::uint64_t left = m_budget - m_bytesInUse;
    return left > kMemBlockHeaderSize ? left - kMemBlockHeaderSize : 0;
}

PHeapStatistics PSystemHeap::statisticsLocked() const {
    PHeapStatistics statistics{};
    statistics.m_arenaSize = m_budget;
    statistics.m_bytesInUse = m_bytesInUse;
    statistics.m_maxFreeBlockSize = maxFreeBlockSizeLocked();
    statistics.m_allocationCount = m_allocationCount;
    return statistics;
}

}  // namespace Zizuz
