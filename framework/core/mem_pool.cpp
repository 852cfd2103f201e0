// First fit in address order over the header chain; a freed block's gap is
// reusable at once, and nothing is ever coalesced or moved.
#include "framework/core/mem_pool.h"

#include <cstring>

#include "engine/core/memory_base.h"
#include "framework/core/text_helpers.h"

namespace {

// Hands out blocks from one fixed region by walking headers that lie inside the region ahead of
// their data. initialize clears the region and plants a small sentinel block; allocMem links a new
// header straight after the block whose gap it fills, which keeps the chain sorted by address;
// freeMem unlinks a header, and its room falls to the gap of the block before it. The mutex is
// held while the chain is walked or changed, so initialize must have created it before other
// threads use the pool.
std::uintptr_t roundUp(std::uintptr_t value, std::uint64_t alignment) {
    return (value + alignment - 1) & ~static_cast<std::uintptr_t>(alignment - 1);
}

// Where a block after header would go, and where the gap after header ends.
struct Candidate {
    std::uintptr_t m_header;
    std::uintptr_t m_data;
    std::uintptr_t m_gapEnd;
};

Candidate candidateAfter(const FMemPool::BlockHeader* header, std::uint32_t alignment, std::uintptr_t regionEnd) {
    Candidate c{};
    c.m_gapEnd = header->m_next != nullptr ? reinterpret_cast<std::uintptr_t>(header->m_next) : regionEnd;
    c.m_header = roundUp(reinterpret_cast<std::uintptr_t>(header->m_data) + header->m_size, FMemPool::kBaseAlignment);
    // At least one header slot lies between header and data, more when the alignment asks for it.
    // Data ending at 0x1040 with alignment 64 puts the header at 0x1040 and the data at 0x1080.
    // The result may lie past m_gapEnd, so callers compare before they subtract.
    c.m_data = roundUp(c.m_header + FMemPool::kBaseAlignment, alignment);
    return c;
}

}  // namespace

// roundUp masks with alignment - 1 and so needs a power of two: 48 becomes 64, and 0 becomes the
// pool's own 32.
std::uint32_t FMemPool::effectiveAlignment(std::uint32_t alignment) const {
    std::uint64_t wanted = alignment > m_alignment ? alignment : m_alignment;
    std::uint64_t power = 1;
    while (power < wanted) {
        power <<= 1;
    }
    return static_cast<std::uint32_t>(power);
}

void FMemPool::checkTag(const BlockHeader* header) const {
    // A wrong tag is only logged; the walk goes on through the same header.
    if (header->m_tag != kLiveTag) {
        frameworkLog(3, "corrupted memory block found: addr=0x%08x size=%d\n",
                     static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(header->m_data)),
                     static_cast<int>(header->m_size));
    }
}

int FMemPool::initialize(std::uint64_t size, bool useGivenRegion) {
    if (!useGivenRegion) {
        m_region = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(size, 1));
        if (m_region == nullptr) {
            return 13;
        }
        // A region given by the caller leaves this false, and terminate then does not free it.
        m_ownsRegion = true;
    }
    if (m_region == nullptr) {
        return 5;
    }
    m_size = size;
    std::memset(m_region, 0, size);
    m_alignment = kBaseAlignment;
    m_firstBlock = reinterpret_cast<BlockHeader*>(roundUp(reinterpret_cast<std::uintptr_t>(m_region), kBaseAlignment));
    const int created = m_mutex.create("FMemPool");
    if (created != 0) {
        return created;
    }
    m_mutex.lock();
    // A null m_data in the first header is how allocMem recognises an empty chain.
    std::memset(static_cast<void*>(m_firstBlock), 0, kBaseAlignment);
    m_mutex.unlock();
    // The sentinel gives every block handed out a predecessor in the chain.
    allocMem(1, 1);
    return 0;
}

void* FMemPool::allocMem(std::uint32_t size, std::uint32_t alignment) {
    if (size == 0 || m_firstBlock == nullptr) {
        return nullptr;
    }
    const std::uint32_t a = effectiveAlignment(alignment);
    // The rounded size is what the header records: 100 bytes at alignment 64 take 128.
    const std::uint64_t n = roundUp(size, a);
    const std::uintptr_t regionEnd = reinterpret_cast<std::uintptr_t>(m_region) + m_size;
    m_mutex.lock();
    for (BlockHeader* header = m_firstBlock; header != nullptr; header = header->m_next) {
        // True only for the very first block, since headers linked later get their data address at
        // once.
        if (header->m_data == nullptr) {
            const std::uintptr_t data = roundUp(reinterpret_cast<std::uintptr_t>(header) + kBaseAlignment, a);
            if (data + n > regionEnd) {
                break;
            }
            header->m_tag = kLiveTag;
            header->m_data = reinterpret_cast<std::uint8_t*>(data);
            header->m_size = n;
            header->m_next = nullptr;
            m_mutex.unlock();
            return header->m_data;
        }
        checkTag(header);
        const Candidate c = candidateAfter(header, a, regionEnd);
        // The first comparison keeps the unsigned subtraction from wrapping when padding pushes
        // the data past the gap.
        if (c.m_data < c.m_gapEnd && c.m_gapEnd - c.m_data >= n) {
            auto* fresh = reinterpret_cast<BlockHeader*>(c.m_header);
            fresh->m_tag = kLiveTag;
            fresh->m_data = reinterpret_cast<std::uint8_t*>(c.m_data);
            fresh->m_size = n;
            // The new header takes over the rest of the chain before its predecessor points to it;
            // in the other order the rest would be lost.
            fresh->m_next = header->m_next;
            header->m_next = fresh;
            m_mutex.unlock();
            return fresh->m_data;
        }
    }
    m_mutex.unlock();
    frameworkLog(3, "FMemPool::allocMem(): failed to allocate memory: %d\n", static_cast<int>(size));
    return nullptr;
}

void FMemPool::freeMem(void* address) {
    if (address == nullptr) {
        return;
    }
    m_mutex.lock();
    BlockHeader* previous = nullptr;
    for (BlockHeader* header = m_firstBlock; header != nullptr; header = header->m_next) {
        checkTag(header);
        // The sentinel has no predecessor and is never freed.
        if (header->m_data == address && previous != nullptr) {
            // Unlinking is the whole release; the header and data bytes stay as they are. The
            // address must be exactly the one allocMem returned.
            previous->m_next = header->m_next;
            m_mutex.unlock();
            return;
        }
        previous = header;
    }
    m_mutex.unlock();
    frameworkLog(3, "FMemPool::freeMem(): unable to free memory block: addr=0x%08x\n",
                 static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address)));
}

std::uint32_t FMemPool::roundSize(std::uint32_t size, std::uint32_t alignment) const {
    const std::uint32_t a = effectiveAlignment(alignment);
    // The same rounding allocMem applies, without the header slot.
    return static_cast<std::uint32_t>(roundUp(size, a));
}

std::uint32_t FMemPool::getLargestFree(std::uint32_t alignment) {
    if (m_firstBlock == nullptr) {
        return 0;
    }
    const std::uint32_t a = effectiveAlignment(alignment);
    const std::uintptr_t regionEnd = reinterpret_cast<std::uintptr_t>(m_region) + m_size;
    std::uint64_t largest = 0;
    m_mutex.lock();
    for (BlockHeader* header = m_firstBlock; header != nullptr; header = header->m_next) {
        if (header->m_data == nullptr) {
            break;
        }
        checkTag(header);
        const Candidate c = candidateAfter(header, a, regionEnd);
        // Counts data room only, after the header slot and padding. The lock ends before the
        // return, so another thread may take the gap before the caller acts on the figure.
        if (c.m_data < c.m_gapEnd && c.m_gapEnd - c.m_data > largest) {
            largest = c.m_gapEnd - c.m_data;
        }
    }
    m_mutex.unlock();
    return largest > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(largest);
}

int FMemPool::terminate() {
    if (m_mutex.m_handle != nullptr) {
        // Destroyed first, so that a failure leaves the region and chain intact.
        const int destroyed = m_mutex.destroy();
        if (destroyed != 0) {
            return destroyed;
        }
    }
    if (m_ownsRegion) {
        Zizuz::PMemoryBase::operator delete(m_region);
    }
    m_region = nullptr;
    // With no first block, later allocMem calls answer null.
    m_firstBlock = nullptr;
    m_ownsRegion = false;
    return 0;
}
