// Process headers, batches and the ring buffer of event data.
#include "engine/core/scripting/async_process.h"

#include <cstring>

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/core/scripting/scheduler.h"
#include "engine/core/thread.h"

namespace Zizuz {
namespace PScripting {
namespace {

// Runs deferred process headers and hands out event data from a ring of storage. A block of the
// ring holds a zeroed header followed by the event data, and its stamp keeps it busy until the
// frame counter has passed it. Headers are chained in batches, which run them in order; a script
// asking for a result runs a waiting header at once. Batches hang in a buffer's list and are
// unlinked when either side is destroyed. Storage must be created before an allocation can
// succeed, and the mutex covers allocation but not the lists.
constexpr std::uint32_t kBlockAlignment = 16;
constexpr std::uint32_t kAttemptsPerWarning = 1024;

// 20 becomes 32, while 32 stays 32.
std::uint32_t roundUp(std::uint32_t value) {
    return (value + kBlockAlignment - 1) & ~(kBlockAlignment - 1);
}

// Stamp 0 means not busy. The signed difference survives a wrap of the counter: stamp 11 is busy
// at frame 11 and free at 12, and stamp 0xFFFFFFFF is free at frame 1, where a plain comparison
// would call it busy.
bool isFreeAt(const PAsyncProcessBufferBlock* block, std::uint32_t frameCounter) {
    return block->m_busyStamp == 0 || static_cast<std::int32_t>(block->m_busyStamp - frameCounter) < 0;
}

}  // namespace

ZIZUZ_DEFINE_CLASS(PAsyncProcessHeader, PClassDescriptorConcrete, PBase, "PAsyncProcessHeader")
void PAsyncProcessHeader::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_METHOD(descriptor, "getAsyncResult", &PAsyncProcessHeader::getAsyncResult);
}

PTypedObject PAsyncProcessHeader::getAsyncResult() {
    // A header in state 0 or 1 runs on the calling thread. Its result code is dropped, and it
    // counts as done even without a process function, so a second call just returns the stored
    // object.
    if (m_state == 0 || m_state == 1) {
        if (m_process != nullptr) {
            m_process(this);
        }
        m_state = kStateDone;
    }
    // A process that another thread runs finishes there.
    while (m_state != kStateDone) {
        Zizuz::sleep(1);
    }
    return PTypedObject(m_resultObject, m_resultClass);
}

PAsyncProcessBatch::~PAsyncProcessBatch() {
    if (m_owner != nullptr) {
        m_owner->removeBatch(this);
    }
}

void PAsyncProcessBatch::appendHeader(PAsyncProcessHeader* header) {
    header->m_next = nullptr;
    if (m_lastHeader != nullptr) {
        m_lastHeader->m_next = header;
    } else {
        m_firstHeader = header;
    }
    m_lastHeader = header;
}

PResult PAsyncProcessBatch::processAll() {
    for (PAsyncProcessHeader* header = m_firstHeader; header != nullptr; header = header->m_next) {
        if (header->m_state != 0 && header->m_state != 1) {
            continue;
        }
        PResult result = header->m_process != nullptr ? header->m_process(header) : ZE_RESULT_NO_ERROR;
        // Set before the result is checked, so a failed header is not run again: the next call
        // carries on with the headers behind it.
        header->m_state = PAsyncProcessHeader::kStateDone;
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

void PAsyncProcessBatch::clearHeaders() {
    m_firstHeader = nullptr;
    m_lastHeader = nullptr;
}

template <class Block>
PResult PRingBuffer<Block>::createStorage(std::uint32_t capacity) {
    if (m_start != nullptr) {
        return ZE_RESULT_ALREADY_SET;
    }
    capacity &= ~(kBlockAlignment - 1);
    if (capacity < 2 * Block::kHeaderSize) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    PResult result = m_mutex.initialize();
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    auto* storage = static_cast<unsigned char*>(memAlignedAlloc(capacity, kBlockAlignment));
    if (storage == nullptr) {
        // With the mutex undone and m_start still null, creation can be tried again.
        m_mutex.terminate();
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    m_start = storage;
    m_end = storage + capacity;
    m_capacity = capacity;
    m_write = storage;
    m_oldest = nullptr;
    m_last = nullptr;
    return ZE_RESULT_NO_ERROR;
}

template <class Block>
void PRingBuffer<Block>::releaseStorage() {
    if (m_start == nullptr) {
        return;
    }
    // Busy blocks are not waited for; pointers into the ring end here.
    PMemoryBase::operator delete(m_start);
    m_mutex.terminate();
    m_start = m_end = m_write = nullptr;
    m_capacity = 0;
    m_oldest = m_last = nullptr;
}

// Ahead of the oldest block, or in an empty ring, room reaches to the end of the storage;
// otherwise only up to the oldest block. A position equal to the oldest block means a full ring,
// so nothing fits.
template <class Block>
bool PRingBuffer<Block>::hasRoomAt(const unsigned char* position, std::uint32_t blockSize) const {
    auto* oldest = reinterpret_cast<const unsigned char*>(m_oldest);
    if (m_oldest == nullptr || position > oldest) {
        return position + blockSize <= m_end;
    }
    return position + blockSize <= oldest;
}

// Blocks go strictly in order of age: a free block behind a busy one has to wait.
template <class Block>
std::uint32_t PRingBuffer<Block>::releaseFreeBlocks(std::uint32_t frameCounter) {
    std::uint32_t released = 0;
    while (m_oldest != nullptr && isFreeAt(m_oldest, frameCounter)) {
        ++released;
        if (m_oldest == m_last) {
            // The ring is empty: start over at the front.
            m_oldest = nullptr;
            m_last = nullptr;
            m_write = m_start;
            break;
        }
        m_oldest = m_oldest->m_next;
    }
    return released;
}

template <class Block>
Block* PRingBuffer<Block>::place(std::uint32_t size, std::uint32_t blockSize) {
    auto* block = reinterpret_cast<Block*>(m_write);
    unsigned char* after = m_write + blockSize;
    // The link names the place where the next block will start, even before one is there; a block
    // that ends the storage links to the front.
    block->m_next = reinterpret_cast<Block*>(after == m_end ? m_start : after);
    block->m_busyStamp = 0;
    block->m_size = size;
    if (m_oldest == nullptr) {
        m_oldest = block;
    }
    m_last = block;
    m_write = reinterpret_cast<unsigned char*>(block->m_next);
    return block;
}

template <class Block>
Block* PRingBuffer<Block>::allocate(std::uint32_t size, std::uint32_t frameCounter) {
    // Turning away oversized requests first keeps the rounding below from wrapping.
    if (m_start == nullptr || size > m_capacity) {
        return nullptr;
    }
    std::uint32_t blockSize = roundUp(size) + Block::kHeaderSize;
    if (blockSize >= m_capacity) {
        return nullptr;
    }
    m_mutex.lockSimple();
    Block* result = nullptr;
    for (std::uint32_t attempt = 1;; ++attempt) {
        if (hasRoomAt(m_write, blockSize)) {
            result = place(size, blockSize);
            break;
        }
        bool writeAhead = m_oldest == nullptr || m_write > reinterpret_cast<unsigned char*>(m_oldest);
        // With 1024 bytes, writing at 960 and the oldest block at 256, a block of 128 does not fit
        // at the end: the last 64 bytes become filler and the block goes to the front.
        if (writeAhead && m_start + blockSize <= reinterpret_cast<unsigned char*>(m_oldest)) {
            // The rest of the storage becomes a free filler and writing wraps.
            if (m_write < m_end) {
                place(static_cast<std::uint32_t>(m_end - m_write) - Block::kHeaderSize,
                      static_cast<std::uint32_t>(m_end - m_write));
            }
            m_write = m_start;
            continue;
        }
        if (attempt % kAttemptsPerWarning == 0) {
            logPrintf(1,
                      "Trying to make space in PAsyncProcessBuffer, waiting on PAsyncProcessBufferBlock %p to be not "
                      "busy\n",
                      static_cast<void*>(m_oldest));
        }
        // When the oldest block is still busy, nothing is released and the call gives up with
        // null.
        if (releaseFreeBlocks(frameCounter) == 0) {
            break;
        }
        if (!hasRoomAt(m_write, blockSize) && m_oldest != nullptr) {
            Zizuz::sleep(1);
        }
    }
    m_mutex.unlockSimple();
    return result;
}

// The member definitions are in this source file, so another block type needs its own line here.
template class PRingBuffer<PAsyncProcessBufferBlock>;

PAsyncProcessBuffer::~PAsyncProcessBuffer() {
    unlinkBatches();
}

void PAsyncProcessBuffer::addBatch(PAsyncProcessBatch* batch) {
    if (batch == nullptr || batch->m_owner == this) {
        return;
    }
    // A batch has one link and so can be in one list only; it leaves its former buffer first.
    if (batch->m_owner != nullptr) {
        batch->m_owner->removeBatch(batch);
    }
    batch->m_nextBatch = m_batches;
    batch->m_owner = this;
    m_batches = batch;
}

void PAsyncProcessBuffer::removeBatch(PAsyncProcessBatch* batch) {
    // Walking the links rather than the batches treats the first batch like any other; a batch not
    // in the list is left unchanged.
    for (PAsyncProcessBatch** link = &m_batches; *link != nullptr; link = &(*link)->m_nextBatch) {
        if (*link == batch) {
            *link = batch->m_nextBatch;
            batch->m_nextBatch = nullptr;
            batch->m_owner = nullptr;
            return;
        }
    }
}

void PAsyncProcessBuffer::unlinkBatches() {
    while (m_batches != nullptr) {
        removeBatch(m_batches);
    }
}

void* allocateEventData(PAsyncProcessBuffer* buffer, std::uint32_t size) {
    if (buffer == nullptr) {
        return nullptr;
    }
    std::uint32_t frame = PScheduler::getFrameCounter();
    PAsyncProcessBufferBlock* block = buffer->allocate(static_cast<std::uint32_t>(sizeof(PAsyncProcessHeader)) + size, frame);
    if (block == nullptr) {
        return nullptr;
    }
    // Busy through this frame and the next. Since 0 would mean free, a stamp that wraps to 0
    // becomes 1.
    std::uint32_t stamp = frame + 1;
    block->m_busyStamp = stamp != 0 ? stamp : 1;
    auto* header = reinterpret_cast<unsigned char*>(block) + PAsyncProcessBufferBlock::kHeaderSize;
    // Only the header is zeroed; the event data behind it keeps whatever the ring held.
    std::memset(header, 0, sizeof(PAsyncProcessHeader));
    return header + sizeof(PAsyncProcessHeader);
}

void* allocateEventDataFor(PAsyncProcessBuffer* buffer, const PClassDescriptor& type) {
    const std::uint32_t alignment = type.m_alignment != 0 ? type.m_alignment : 1;
    // The extra bytes leave space to round up: with alignment 16, an address ending in 0x08 moves
    // 8 bytes on. The mask needs a power of two.
    void* room = allocateEventData(buffer, type.m_size + alignment);
    if (room == nullptr) {
        return nullptr;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(room);
    return reinterpret_cast<void*>((address + alignment - 1) & ~std::uintptr_t{alignment - 1});
}

}  // namespace PScripting
}  // namespace Zizuz
