// The fixed-size element pool.
#include "engine/core/fixed_block_allocator.h"

#include <algorithm>
#include <cstring>

#include "engine/core/memory_base.h"

namespace Zizuz {
namespace {

// A free element keeps the next free element's address in its first 8 bytes.
// Caller buffers need not be aligned, so the link is copied bytewise.
void* nextFree(const void* element) {
    void* next = nullptr;
    std::memcpy(&next, element, sizeof(next));
    return next;
}

void setNextFree(void* element, void* next) {
    // This overwrites the start of the element, so its old content is gone once it is on the free
    // list.
    std::memcpy(element, &next, sizeof(next));
}

// 0 when the result does not fit 32 bits: such a pool cannot grow.
std::uint32_t roundUpOrZero(std::uint32_t value, std::uint32_t multiple) {
    // The sum is formed in 64 bits so it cannot wrap: 20 with multiple 8 gives 27 / 8 * 8 = 24,
    // while 0xFFFFFFFF would round to 0x100000000 and yields 0.
    std::uint64_t rounded = (std::uint64_t{value} + multiple - 1) / multiple * multiple;
    return rounded <= UINT32_MAX ? static_cast<std::uint32_t>(rounded) : 0;
}

// What releaseUnusedChunks knows of one chunk.
struct PChunkRecord {
    void* m_freeHead;
    // The end of the chunk's own free list, kept so that the whole list can be joined to another
    // without walking it.
    void* m_freeTail;
    std::uint32_t m_freeCount;
    std::uint32_t m_elementCount;
    unsigned char* m_first;
    // One past the chunk's last element.
    unsigned char* m_end;
    PFixedBlockChunk* m_chunk;
    PFixedBlockChunk** m_link;  // the link that points at the chunk
};

}  // namespace

void PFixedBlockAllocator::initialize(std::uint32_t elementSize, std::uint32_t elementsPerChunk, std::uint32_t alignment,
                                      const char* name) {
    // At least 8, so an element always has room for the free-list link.
    m_alignment = roundUpOrZero(std::max<std::uint32_t>(alignment, 1), 8);
    // The size is rounded to the alignment, which keeps neighbouring elements aligned: 20 bytes at
    // alignment 16 take 32. A size of 0 marks a pool whose grow always fails.
    m_elementSize = m_alignment != 0 ? roundUpOrZero(std::max<std::uint32_t>(elementSize, 1), m_alignment) : 0;
    m_elementsPerChunk = elementsPerChunk;
    m_name = name;
}

std::uint32_t PFixedBlockAllocator::chunkHeaderSize() const {
    // Rounding the header up puts the first element behind it on an aligned address.
    return roundUpOrZero(sizeof(PFixedBlockChunk), m_alignment);
}

void* PFixedBlockAllocator::allocate() {
    // With no elements per chunk the pool does not grow by itself and hands out just what grow or
    // addBuffer supplied.
    if (m_freeList == nullptr && m_elementsPerChunk != 0) {
        grow(m_elementsPerChunk);
    }
    // Read after the attempt to grow; if that failed the list is still empty and the caller gets
    // null.
    void* element = m_freeList;
    if (element != nullptr) {
        m_freeList = nextFree(element);
    }
    return element;
}

void PFixedBlockAllocator::free(void* element) {
    if (element == nullptr) {
        return;
    }
    // The element becomes the new head, so the one freed last is handed out first.
    setNextFree(element, m_freeList);
    m_freeList = element;
}

bool PFixedBlockAllocator::grow(std::uint32_t n) {
    if (n == 0 || m_elementSize == 0) {
        return false;
    }
    std::uint32_t header = chunkHeaderSize();
    // Header and elements share one allocation, so freeing the chunk pointer frees both.
    auto* chunk = static_cast<PFixedBlockChunk*>(memAlignedAlloc(std::uint64_t{n} * m_elementSize + header, m_alignment));
    if (chunk == nullptr) {
        return false;
    }
    chunk->m_next = m_chunks;
    chunk->m_firstElement = reinterpret_cast<unsigned char*>(chunk) + header;
    chunk->m_count = n;
    m_chunks = chunk;
    addBuffer(chunk->m_firstElement, n);
    return true;
}

std::uint32_t PFixedBlockAllocator::addBuffer(void* buffer, std::uint32_t n) {
    if (n == 0) {
        return 0;
    }
    if (buffer == nullptr) {
        return 1;
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    // Pushing from the back leaves the lowest address at the head: for n = 3 the order is 2, 1, 0,
    // and allocate then returns 0, 1, 2.
    for (std::uint32_t index = n; index-- > 0;) {
        void* element = bytes + std::uint64_t{index} * m_elementSize;
        setNextFree(element, m_freeList);
        m_freeList = element;
    }
    return 0;
}

PResult PFixedBlockAllocator::merge(PFixedBlockAllocator& other) {
    // After a merge, elements of either pool are handed out from one list, so their sizes must
    // agree.
    if (other.m_elementSize != m_elementSize) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // Joining a pool to itself would link its last chunk back to its first, and releaseAll would
    // never reach an end.
    if (&other == this) {
        return ZE_RESULT_NO_ERROR;
    }
    if (other.m_chunks != nullptr) {
        PFixedBlockChunk* last = other.m_chunks;
        while (last->m_next != nullptr) {
            last = last->m_next;
        }
        last->m_next = m_chunks;
        m_chunks = other.m_chunks;
    }
    if (other.m_freeList != nullptr) {
        void* last = other.m_freeList;
        // Finding the tail takes time in proportion to the other pool's free elements.
        while (nextFree(last) != nullptr) {
            last = nextFree(last);
        }
        setNextFree(last, m_freeList);
        m_freeList = other.m_freeList;
    }
    // The chunks now belong to this pool; emptying the other keeps them from being freed twice.
    // Elements still in use from the other pool now live as long as this one's chunks.
    other.m_chunks = nullptr;
    other.m_freeList = nullptr;
    return ZE_RESULT_NO_ERROR;
}

void PFixedBlockAllocator::releaseAll() {
    while (m_chunks != nullptr) {
        // The link is stored in the chunk itself, so it is read before the chunk is freed.
        PFixedBlockChunk* next = m_chunks->m_next;
        PMemoryBase::operator delete(m_chunks);
        m_chunks = next;
    }
    // The links ran through the freed chunks. Elements still in use become invalid too, and no
    // destructor is run for them here.
    m_freeList = nullptr;
}

void PFixedBlockAllocator::releaseUnusedChunks() {
    std::uint32_t count = 0;
    for (PFixedBlockChunk* chunk = m_chunks; chunk != nullptr; chunk = chunk->m_next) {
        ++count;
    }
    if (count == 0) {
        return;
    }
    // One record per chunk in list order, then the record indices in address order.
    void* table = memAlignedAlloc(std::uint64_t{count} * (sizeof(PChunkRecord) + sizeof(std::uint32_t)), alignof(PChunkRecord));
    // Without the table the pool is simply left as it is; nothing has been changed yet.
    if (table == nullptr) {
        return;
    }
    auto* records = static_cast<PChunkRecord*>(table);
    auto* byAddress = reinterpret_cast<std::uint32_t*>(records + count);
    PFixedBlockChunk** link = &m_chunks;
    for (std::uint32_t index = 0; index < count; ++index) {
        PFixedBlockChunk* chunk = *link;
        records[index] = {nullptr, nullptr, 0, chunk->m_count, chunk->m_firstElement,
                          chunk->m_firstElement + std::uint64_t{chunk->m_count} * m_elementSize, chunk, link};
        byAddress[index] = index;
        link = &chunk->m_next;
    }
    // Indices are sorted instead of the records, because the last pass needs the records in list
    // order.
    std::sort(byAddress, byAddress + count,
              [records](std::uint32_t a, std::uint32_t b) { return records[a].m_first < records[b].m_first; });

    for (void* element = m_freeList; element != nullptr;) {
        // Read first, because setNextFree below overwrites the link.
        void* next = nextFree(element);
        auto* address = static_cast<unsigned char*>(element);
        // This finds the first chunk that starts above the address, so the one before it is the
        // only candidate: with chunks at 1000, 2000 and 3000, address 2032 finds 3000 and tests
        // 2000.
        std::uint32_t* after = std::upper_bound(byAddress, byAddress + count, address,
                                                [records](unsigned char* a, std::uint32_t b) { return a < records[b].m_first; });
        if (after != byAddress) {
            PChunkRecord& record = records[*(after - 1)];
            if (address < record.m_end) {
                setNextFree(element, record.m_freeHead);
                record.m_freeHead = element;
                // Elements are pushed at the head, so the first one to arrive stays the tail.
                if (record.m_freeTail == nullptr) {
                    record.m_freeTail = element;
                }
                ++record.m_freeCount;
            }
        }
        element = next;
    }
    m_freeList = nullptr;

    // From the last chunk to the first, so each saved link is still valid when used.
    for (std::uint32_t index = count; index-- > 0;) {
        PChunkRecord& record = records[index];
        // A chunk can go when all its elements are free, such as 64 of 64; with 63 one is still in
        // use and the chunk stays.
        if (record.m_freeCount == record.m_elementCount) {
            *record.m_link = record.m_chunk->m_next;
            PMemoryBase::operator delete(record.m_chunk);
        } else if (record.m_freeHead != nullptr) {
            // The chunk's list is put in front of what has been gathered so far. A chunk fully in
            // use has no head and adds nothing.
            setNextFree(record.m_freeTail, m_freeList);
            m_freeList = record.m_freeHead;
        }
    }
    PMemoryBase::operator delete(table);
}

}  // namespace Zizuz
