// The preprocess ring buffer: short-lived blocks for work of one frame (the
// world-matrix jobs among them), handed out in ring order and taken back
// once their owners have cleared the busy flag.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/mutex.h"
#include "engine/core/result.h"

namespace Zizuz {

// The header in front of the caller's bytes.
struct PPreprocessRingBufferBlock {
    PPreprocessRingBufferBlock* m_next;
    // Set on the granted block; its owner clears it when done with the bytes.
    std::atomic<std::uint16_t> m_busy;
    // The generation of a tagged block, 0 for others. It sits beside the
    // size so that sizes keep all 32 bits (fillers can be nearly the ring).
    std::uint16_t m_tag;
    // The requested size; a filler block at the ring's end has the size of the rest of the ring.
    std::uint32_t m_size;

    void* data() { return this + 1; }
    void release() { m_busy.store(0, std::memory_order_release); }
};
static_assert(sizeof(PPreprocessRingBufferBlock) == 16, "a 16-byte header");

class PPreprocessRingBuffer {
public:
    static constexpr std::uint32_t kHeaderSize = sizeof(PPreprocessRingBufferBlock);
    static constexpr std::uint32_t kGranularity = 16;
    // Runs once, outside the ring's lock, before a request first waits for space.
    using PWaitCallback = void (*)(void* user);

    PPreprocessRingBuffer();
    ~PPreprocessRingBuffer();
    PPreprocessRingBuffer(const PPreprocessRingBuffer&) = delete;
    PPreprocessRingBuffer& operator=(const PPreprocessRingBuffer&) = delete;

    // Gives the ring its memory, which the caller keeps alive (aligned to 16
    // bytes; the size is rounded down to 16). Null memory or a size of 0 takes
    // it away. 22 while blocks of the ring are still busy: nothing changes.
    PResult setStorage(void* memory, std::uint32_t size);
    // A block of size bytes (rounded up to 16) behind its header, marked
    // busy. Null when the ring has no memory or the request and its header
    // are not smaller than the ring. While the ring is full the caller waits,
    // sleeping 1 millisecond between attempts, until older blocks are no
    // longer busy.
    PPreprocessRingBufferBlock* allocate(std::uint32_t size, PWaitCallback beforeWait = nullptr,
                                         void* user = nullptr);
    // As allocate, but the block carries the current tag, and where allocate
    // would wait for a busy block of the current tag this fails (null): a
    // generation never waits on itself.
    PPreprocessRingBufferBlock* allocateTagged(std::uint32_t size);
    // As allocate, but null where allocate would wait for space.
    PPreprocessRingBufferBlock* tryAllocate(std::uint32_t size);
    // Up to count blocks of size bytes each into blocks, placed and counted
    // as that many allocate calls in a row would place and count them, under
    // one hold of the lock: a filling thread that needs many blocks at once
    // pays for the lock's fences and the statistics' additions once. It waits
    // as allocate does only while not even the first block fits, and stops
    // at the first that does not fit after that. Returns the number granted:
    // 0 when the ring has no memory or a block and its header are not
    // smaller than the ring. The scan does not move on: its next blocks are
    // mostly those workers have just released, each look a wait for a line
    // from another processor, so such a caller takes its released blocks
    // back with reclaim when it has the time.
    std::uint32_t allocateMany(std::uint32_t size, std::uint32_t count, PPreprocessRingBufferBlock** blocks,
                               PWaitCallback beforeWait = nullptr, void* user = nullptr);
    // Takes back the oldest blocks that are no longer busy, stopping at the
    // first busy block or at stop (null: no stop).
    void reclaim(const PPreprocessRingBufferBlock* stop = nullptr);
    std::uint32_t getCurrentTag() const { return m_currentTag; }
    // The oldest block not yet taken back, null when none is.
    const PPreprocessRingBufferBlock* getOldest();

    std::uint32_t getCapacity() const { return m_capacity; }
    std::uint64_t getAllocationCount() const { return m_allocations; }
    std::uint64_t getAllocatedBytes() const { return m_allocatedBytes; }
    // Blocks handed out and not yet taken back (busy or waiting to be passed).
    bool isEmpty();

private:
    // Takes back the oldest blocks whose busy flag is clear, in order, up to stop.
    void releaseFinished(const PPreprocessRingBufferBlock* stop = nullptr);
    // Moves the scan over at most count blocks that are no longer busy.
    void advanceScan(std::uint32_t count);
    // Up to count blocks into blocks; the number granted. A request that
    // scans moves the scan on after it.
    std::uint32_t allocateBlocks(std::uint32_t size, std::uint32_t count, PPreprocessRingBufferBlock** blocks, bool tagged,
                                 bool waits, PWaitCallback beforeWait, void* user, bool scans);
    // One try under the lock for up to count blocks, the number granted;
    // givesUp is set when waiting cannot help (or the request may not wait),
    // and the wait message is logged here.
    std::uint32_t attemptBlocks(std::uint64_t total, std::uint32_t size, std::uint32_t count,
                                PPreprocessRingBufferBlock** blocks, bool tagged, bool scans, std::uint32_t attempts,
                                bool& givesUp);
    // One block placed under the lock as a single request places it, or null.
    PPreprocessRingBufferBlock* placeBlock(std::uint64_t total, std::uint32_t size, bool tagged);
    // The block of total bytes at the write position, or null when it does not fit yet.
    PPreprocessRingBufferBlock* tryPlace(std::uint32_t total);
    PPreprocessRingBufferBlock* blockAt(std::uint32_t offset) {
        return reinterpret_cast<PPreprocessRingBufferBlock*>(m_memory + offset);
    }
    std::uint32_t offsetOf(const PPreprocessRingBufferBlock* block) const {
        return static_cast<std::uint32_t>(reinterpret_cast<const unsigned char*>(block) - m_memory);
    }
    void append(PPreprocessRingBufferBlock* block);

    // The engine's lock: a request that finds it taken spins a little before
    // it sleeps, since holds are a few pointer moves and render jobs on every
    // worker take blocks side by side.
    PMutex m_lock;
    unsigned char* m_memory = nullptr;
    std::uint32_t m_capacity = 0;
    std::uint32_t m_write = 0;
    PPreprocessRingBufferBlock* m_oldest = nullptr;
    PPreprocessRingBufferBlock* m_newest = nullptr;
    // The oldest block not yet seen finished: every block from the oldest up
    // to it is (a flag once clear stays clear until the block is taken back),
    // null when every block handed out is. Each single request moves it on
    // by a block or two, so that taking back a full ring's finished blocks is no
    // walk over all their headers at once, and blocks are still taken back
    // only when a request does not fit.
    PPreprocessRingBufferBlock* m_scan = nullptr;
    std::uint64_t m_allocations = 0;
    std::uint64_t m_allocatedBytes = 0;
    std::uint16_t m_currentTag = 1;
};

// The engine's ring, empty until the application gives it memory.
PPreprocessRingBuffer& getPreprocessRingBuffer();

}  // namespace Zizuz
