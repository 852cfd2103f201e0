// Asynchronous processes of the scheduler: the process header whose result a
// script can wait for, batches of headers, and the ring buffer from which
// event data for queued script calls is taken without heap allocation.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/mutex.h"
#include "engine/core/result.h"
#include "engine/core/typed_object.h"

namespace Zizuz {
namespace PScripting {

class PAsyncProcessBatch;
class PAsyncProcessBuffer;

class PAsyncProcessHeader : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kStateDone = 3;

    // Runs the process now when it is pending, then waits until it is done.
    PTypedObject getAsyncResult();

    PBase* m_resultObject = nullptr;
    PClassDescriptor* m_resultClass = nullptr;
    PAsyncProcessHeader* m_next = nullptr;
    // Fills the result; returns the process's result.
    PResult (*m_process)(PAsyncProcessHeader* header) = nullptr;
    // 0 or 1 pending, 3 done.
    std::uint32_t m_state = 0;
};
static_assert(sizeof(PAsyncProcessHeader) == 40, "the header taken in front of event data");

// A list of headers that the scheduler runs once per update.
class PAsyncProcessBatch {
public:
    PAsyncProcessBatch() = default;
    // Leaves its owner's batch list.
    virtual ~PAsyncProcessBatch();
    PAsyncProcessBatch(const PAsyncProcessBatch&) = delete;
    PAsyncProcessBatch& operator=(const PAsyncProcessBatch&) = delete;

    void appendHeader(PAsyncProcessHeader* header);
    // Runs each pending header in order and marks it done; stops at the first
    // process that does not answer 0 and returns its result.
    virtual PResult processAll();
    // Forgets the headers (they live in the ring or with their owners).
    void clearHeaders();

    PAsyncProcessHeader* m_firstHeader = nullptr;
    PAsyncProcessHeader* m_lastHeader = nullptr;
    PAsyncProcessBatch* m_nextBatch = nullptr;
    PAsyncProcessBuffer* m_owner = nullptr;
};

// A ring block's head; its payload follows it.
struct PAsyncProcessBufferBlock {
    static constexpr std::uint32_t kHeaderSize = 16;

    PAsyncProcessBufferBlock* m_next;
    // 0 free, else the frame number through which the block stays in use.
    std::uint32_t m_busyStamp;
    std::uint32_t m_size;
};
static_assert(sizeof(PAsyncProcessBufferBlock) == PAsyncProcessBufferBlock::kHeaderSize, "a 16-byte block head");

// Blocks laid one after another in a storage area, released oldest first once
// their busy stamp has passed. Without storage every allocation fails.
template <class Block>
class PRingBuffer {
public:
    PRingBuffer() = default;
    ~PRingBuffer() { releaseStorage(); }
    PRingBuffer(const PRingBuffer&) = delete;
    PRingBuffer& operator=(const PRingBuffer&) = delete;

    // Storage of capacity bytes (a multiple of 16); 22 when the ring has
    // storage already, 5 for less than two block heads, 9 or 13 when the lock
    // or the memory cannot be had.
    PResult createStorage(std::uint32_t capacity);
    // Frees the storage and the lock; every block becomes invalid.
    void releaseStorage();
    bool hasStorage() const { return m_start != nullptr; }
    std::uint32_t capacity() const { return m_capacity; }
    // A block for size bytes (its payload follows its head), stamp 0; null when
    // the ring has no room even after releasing every block no longer busy at
    // the frame counter.
    Block* allocate(std::uint32_t size, std::uint32_t frameCounter);

private:
    bool hasRoomAt(const unsigned char* position, std::uint32_t blockSize) const;
    // Releases free blocks from the oldest on; how many went.
    std::uint32_t releaseFreeBlocks(std::uint32_t frameCounter);
    Block* place(std::uint32_t size, std::uint32_t blockSize);

    PMutex m_mutex;
    unsigned char* m_start = nullptr;
    unsigned char* m_end = nullptr;
    std::uint32_t m_capacity = 0;
    unsigned char* m_write = nullptr;
    // Null while no block is live.
    Block* m_oldest = nullptr;
    Block* m_last = nullptr;
};

// The scheduler's buffer: a batch of its own that also owns a list of
// registered batches, and the ring of event data.
class PAsyncProcessBuffer : public PRingBuffer<PAsyncProcessBufferBlock>, public PAsyncProcessBatch {
public:
    PAsyncProcessBuffer() = default;
    // Unlinks its batches.
    ~PAsyncProcessBuffer() override;

    // Registers a batch (it leaves another owner first).
    void addBatch(PAsyncProcessBatch* batch);
    void removeBatch(PAsyncProcessBatch* batch);
    void unlinkBatches();

    PAsyncProcessBatch* m_batches = nullptr;
};

// A ring block for a cleared process header and size bytes behind it, busy
// through the frame after the current one; the address behind the header, or
// null when the ring has no room (or no storage).
void* allocateEventData(PAsyncProcessBuffer* buffer, std::uint32_t size);
// The same for one object of the class, at the first address its alignment
// allows; the object is not constructed.
void* allocateEventDataFor(PAsyncProcessBuffer* buffer, const PClassDescriptor& type);

}  // namespace PScripting
}  // namespace Zizuz
