// A pool of equal-sized elements carved from heap chunks, so that taking and
// returning an element is a list pop and push. It has no lock: its users
// serialise access.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {

// Head of a chunk: a heap block of round-up(24, alignment) header bytes
// followed by the elements back to back.
struct PFixedBlockChunk {
    PFixedBlockChunk* m_next;
    unsigned char* m_firstElement;
    std::uint32_t m_count;
};

class PFixedBlockAllocator {
public:
    PFixedBlockAllocator() = default;
    // Frees every chunk.
    ~PFixedBlockAllocator() { releaseAll(); }
    PFixedBlockAllocator(const PFixedBlockAllocator&) = delete;
    PFixedBlockAllocator& operator=(const PFixedBlockAllocator&) = delete;

    // Stores the pool's shape; no memory is taken. The alignment is rounded up
    // to a multiple of 8 and the element size to a multiple of the alignment
    // (at least 8, the room of the free-list link), so every element is aligned.
    // elementsPerChunk is the automatic growth step, 0 for none.
    void initialize(std::uint32_t elementSize, std::uint32_t elementsPerChunk, std::uint32_t alignment, const char* name);
    // A free element (its content is not cleared), growing by one chunk when
    // none is free and growth is on; null when there is none.
    void* allocate();
    // Returns an element; it becomes the first free one. Null is ignored.
    void free(void* element);
    // Adds one chunk of n elements; false for n = 0, before initialize, or
    // when the heap fails.
    bool grow(std::uint32_t n);
    // Threads a caller's buffer of n consecutive elements onto the front of
    // the free list in address order. 0 on success and for n = 0; 1 for a
    // null buffer.
    std::uint32_t addBuffer(void* buffer, std::uint32_t n);
    // Takes over every chunk and free element of other, leaving it empty; 5
    // when the element sizes differ.
    PResult merge(PFixedBlockAllocator& other);
    // Frees every chunk and empties the free list; elements in use become invalid.
    void releaseAll();
    // Frees every chunk whose elements are all free; free elements that lie
    // in no chunk (from addBuffer) leave the free list. Nothing changes when
    // the heap cannot give the temporary table.
    void releaseUnusedChunks();

    std::uint32_t chunkHeaderSize() const;

    void* m_freeList = nullptr;
    const char* m_name = nullptr;
    PFixedBlockChunk* m_chunks = nullptr;
    std::uint32_t m_elementSize = 0;
    std::uint32_t m_elementsPerChunk = 0;
    std::uint32_t m_alignment = 0;
};

}  // namespace Zizuz
