// The preprocess ring buffer.
#include "engine/rendering/preprocess_ring_buffer.h"

#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/thread.h"
#include "engine/rendering/render_statistics.h"

namespace Zizuz {
namespace {

// Counted in failed attempts of one request. The first message comes at the 1024th attempt, and
// after the first failure there is a sleep of 1 between attempts.
constexpr std::uint32_t kWaitLogInterval = 1024;
// Blocks the scan may pass on each request: more than the one block a request
// adds, so that it catches up after fillers and after busy stretches.
constexpr std::uint32_t kScanPerRequest = 2;

// The sum is 64 bits wide so that a size near the 32-bit limit does not wrap to a small block. The
// mask works only while the granularity is a power of two.
std::uint64_t roundUp(std::uint32_t value) {
    constexpr std::uint64_t mask = PPreprocessRingBuffer::kGranularity - 1;
    return (std::uint64_t{value} + mask) & ~mask;
}

// Unlocks on every return path. releaseFinished, advanceScan, append, tryPlace and placeBlock take
// no lock themselves and rely on the caller holding one.
class PRingLock {
public:
    explicit PRingLock(PMutex& lock) : m_lock(lock) { m_lock.lock(); }
    ~PRingLock() { m_lock.unlock(); }
    PRingLock(const PRingLock&) = delete;
    PRingLock& operator=(const PRingLock&) = delete;

private:
    PMutex& m_lock;
};

}  // namespace

PPreprocessRingBuffer::PPreprocessRingBuffer() {
    // Without its event the lock still works, by yielding.
    (void)m_lock.initialize();
}

PPreprocessRingBuffer::~PPreprocessRingBuffer() {
    // The memory given to setStorage is not freed here; it stays with whoever provided it.
    m_lock.terminate();
}

PResult PPreprocessRingBuffer::setStorage(void* memory, std::uint32_t size) {
    PRingLock guard(m_lock);
    // Finished blocks still sit in the list until they are released, and would otherwise make the
    // ring look busy.
    releaseFinished();
    if (m_oldest != nullptr) {
        logPrintf(1, "PPreprocessRingBuffer: the storage cannot change while blocks are busy\n");
        return ZE_RESULT_ALREADY_SET;
    }
    // Null or too little memory is not an error: the ring is left without storage, and later
    // requests give up at once.
    const bool usable = memory != nullptr && size >= kGranularity;
    m_memory = usable ? static_cast<unsigned char*>(memory) : nullptr;
    m_capacity = usable ? size & ~(kGranularity - 1) : 0;
    m_write = 0;
    return ZE_RESULT_NO_ERROR;
}

// Blocks form a list in ring order. m_scan lies at or after m_oldest, everything before it was
// seen finished, and null means that the whole list was passed. With a stop block the walk goes
// one by one, because the scan may already be beyond it.
void PPreprocessRingBuffer::releaseFinished(const PPreprocessRingBufferBlock* stop) {
    if (stop == nullptr) {
        // The blocks the scan has passed are finished without a look at their headers.
        m_oldest = m_scan;
    }
    while (m_oldest != nullptr && m_oldest != stop && m_oldest->m_busy.load(std::memory_order_acquire) == 0) {
        // Keeps the scan from falling behind m_oldest and pointing at a block that was given back.
        if (m_scan == m_oldest) {
            m_scan = m_oldest->m_next;
        }
        m_oldest = m_oldest->m_next;
    }
    // An empty ring starts again at 0, so the next block has the whole capacity in one piece.
    if (m_oldest == nullptr) {
        m_newest = nullptr;
        m_scan = nullptr;
        m_write = 0;
    }
}

// Stops at the first busy block. No space is freed here; the steps only shorten a later
// releaseFinished, which jumps to m_scan.
void PPreprocessRingBuffer::advanceScan(std::uint32_t count) {
    for (std::uint32_t n = 0; n < count && m_scan != nullptr && m_scan->m_busy.load(std::memory_order_acquire) == 0;
         ++n) {
        m_scan = m_scan->m_next;
    }
}

void PPreprocessRingBuffer::append(PPreprocessRingBufferBlock* block) {
    // The header lies in reused ring memory and may hold an old link.
    block->m_next = nullptr;
    // A null scan means that all older blocks are finished, so this one is the first left to look
    // at.
    if (m_scan == nullptr) {
        m_scan = block;
    }
    if (m_newest != nullptr) {
        m_newest->m_next = block;
    } else {
        m_oldest = block;
    }
    m_newest = block;
}

// total includes the header. With capacity 1024, oldest at 256 and write at 896, a total of 192
// does not fit in the last 128 bytes: they become a filler, the block goes to 0 and write to 192.
// The next 192 fails, as only 256 - 192 = 64 bytes are left.
PPreprocessRingBufferBlock* PPreprocessRingBuffer::tryPlace(std::uint32_t total) {
    if (m_oldest == nullptr) {
        m_write = 0;
    } else {
        const std::uint32_t oldest = offsetOf(m_oldest);
        if (m_write > oldest) {
            // Not wrapped: the space runs to the ring's end, then from its start to the oldest block.
            if (m_capacity - m_write >= total) {
                // fits at the end
            } else {
                if (m_capacity > m_write) {
                    // A block is never split: the rest of the ring becomes a filler.
                    PPreprocessRingBufferBlock* filler = blockAt(m_write);
                    // A filler is never busy, so it is passed as soon as the blocks before it are
                    // finished.
                    filler->m_busy.store(0, std::memory_order_relaxed);
                    filler->m_tag = 0;
                    filler->m_size = m_capacity - m_write - kHeaderSize;
                    append(filler);
                }
                m_write = 0;
                // On failure the filler and the wrapped position stay. The next attempt starts at
                // 0 and adds no second filler.
                if (oldest < total) {
                    return nullptr;
                }
            }
        } else if (oldest - m_write < total) {
            // With blocks in the list, write equal to oldest means a full ring, not an empty one:
            // the difference is 0 and no request fits.
            return nullptr;
        }
    }
    PPreprocessRingBufferBlock* block = blockAt(m_write);
    // Marked busy before the lock is released, so no other request can take the new block for a
    // finished one.
    block->m_busy.store(1, std::memory_order_relaxed);
    append(block);
    m_write += total;
    return block;
}

void PPreprocessRingBuffer::reclaim(const PPreprocessRingBufferBlock* stop) {
    PRingLock guard(m_lock);
    releaseFinished(stop);
}

PPreprocessRingBufferBlock* PPreprocessRingBuffer::allocate(std::uint32_t size, PWaitCallback beforeWait, void* user) {
    PPreprocessRingBufferBlock* block = nullptr;
    allocateBlocks(size, 1, &block, false, true, beforeWait, user, true);
    return block;
}

PPreprocessRingBufferBlock* PPreprocessRingBuffer::allocateTagged(std::uint32_t size) {
    PPreprocessRingBufferBlock* block = nullptr;
    allocateBlocks(size, 1, &block, true, true, nullptr, nullptr, true);
    return block;
}

PPreprocessRingBufferBlock* PPreprocessRingBuffer::tryAllocate(std::uint32_t size) {
    PPreprocessRingBufferBlock* block = nullptr;
    allocateBlocks(size, 1, &block, false, false, nullptr, nullptr, true);
    return block;
}

// May grant fewer blocks than asked for: it waits only while it has none, so callers must use the
// returned count. A count of 0 returns early because the loop would take it for a failure and keep
// waiting.
std::uint32_t PPreprocessRingBuffer::allocateMany(std::uint32_t size, std::uint32_t count,
                                                  PPreprocessRingBufferBlock** blocks, PWaitCallback beforeWait,
                                                  void* user) {
    return count == 0 ? 0 : allocateBlocks(size, count, blocks, false, true, beforeWait, user, false);
}

std::uint32_t PPreprocessRingBuffer::allocateBlocks(std::uint32_t size, std::uint32_t count,
                                                    PPreprocessRingBufferBlock** blocks, bool tagged, bool waits,
                                                    PWaitCallback beforeWait, void* user, bool scans) {
    const std::uint64_t total = roundUp(size) + kHeaderSize;
    for (std::uint32_t attempts = 0;; ++attempts) {
        bool givesUp = !waits;
        if (const std::uint32_t granted = attemptBlocks(total, size, count, blocks, tagged, scans, attempts, givesUp)) {
            // Counted outside the ring's lock, which the statistics' own
            // atomic additions would lengthen for every request behind it.
            PRendering::PRenderStatistics& statistics = PRendering::getRenderStatistics();
            statistics.m_preprocessAllocCount.add(granted);
            statistics.m_preprocessAllocSize.add(size * granted);
            return granted;
        }
        if (givesUp) {
            return 0;
        }
        // The first failure runs the callback and retries without sleeping. The ring's lock is not
        // held here, so other threads can go on using the ring meanwhile.
        if (attempts == 0 && beforeWait != nullptr) {
            beforeWait(user);
        } else {
            sleep(1);
        }
    }
}

PPreprocessRingBufferBlock* PPreprocessRingBuffer::placeBlock(std::uint64_t total, std::uint32_t size, bool tagged) {
    // Finished blocks are taken back only when the request does not fit,
    // from where the scan has come to.
    PPreprocessRingBufferBlock* block = tryPlace(static_cast<std::uint32_t>(total));
    // Space comes back only in ring order, so while the oldest block is busy a release would gain
    // nothing, even if later blocks are finished.
    if (block == nullptr && m_oldest != nullptr && m_oldest->m_busy.load(std::memory_order_acquire) == 0) {
        releaseFinished();
        block = tryPlace(static_cast<std::uint32_t>(total));
    }
    if (block != nullptr) {
        block->m_size = size;
        block->m_tag = tagged ? m_currentTag : 0;
        m_allocations += 1;
        m_allocatedBytes += total;
    }
    return block;
}

std::uint32_t PPreprocessRingBuffer::attemptBlocks(std::uint64_t total, std::uint32_t size, std::uint32_t count,
                                                   PPreprocessRingBufferBlock** blocks, bool tagged, bool scans,
                                                   std::uint32_t attempts, bool& givesUp) {
    PRingLock guard(m_lock);
    // These cases cannot improve by waiting. A total equal to the capacity is refused too. The
    // test also makes the later cast of total to 32 bits lossless.
    if (m_memory == nullptr || total >= m_capacity) {
        givesUp = true;
        return 0;
    }
    std::uint32_t granted = 0;
    while (granted < count) {
        PPreprocessRingBufferBlock* block = placeBlock(total, size, tagged);
        if (block == nullptr) {
            break;
        }
        blocks[granted++] = block;
    }
    if (granted != 0) {
        if (scans) {
            advanceScan(kScanPerRequest);
        }
        return granted;
    }
    // A tagged request never waits on its own generation.
    if (tagged && m_oldest != nullptr && m_oldest->m_tag == m_currentTag &&
        m_oldest->m_busy.load(std::memory_order_acquire) != 0) {
        givesUp = true;
    }
    // m_oldest is not null here, since an empty ring takes any total below the capacity. Requests
    // that do not wait arrive with givesUp set and log nothing.
    if (!givesUp && attempts % kWaitLogInterval == kWaitLogInterval - 1) {
        logPrintf(0,
                  "Trying to make space in PPreprocessRingBuffer, waiting on PPreprocessRingBufferBlock %p "
                  "(size %d) to be not busy\n",
                  static_cast<void*>(m_oldest), static_cast<int>(m_oldest->m_size));
    }
    return 0;
}

// Does not release anything first, so the block returned may already be finished.
const PPreprocessRingBufferBlock* PPreprocessRingBuffer::getOldest() {
    PRingLock guard(m_lock);
    return m_oldest;
}

// Not a pure query: it gives back finished blocks first, so a ring with only finished blocks
// counts as empty.
bool PPreprocessRingBuffer::isEmpty() {
    PRingLock guard(m_lock);
    releaseFinished();
    return m_oldest == nullptr;
}

PPreprocessRingBuffer& getPreprocessRingBuffer() {
    static PPreprocessRingBuffer ring;
    return ring;
}

}  // namespace Zizuz
