// The render job's bone palettes, written at the job's end.
#include "engine/rendering/renderer/bone_palette_stage.h"

#include <cstring>

#include "engine/core/memory_base.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/rendering/preprocess_ring_buffer.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Capacities double, starting here, and stay for the next job of the worker.
constexpr std::uint32_t kFirstEntries = 64;
constexpr std::uint32_t kFirstMatrices = 1024;

// A handed-over block: this header, the entries, then their matrices.
struct PUploadHeader {
    std::uint32_t m_entryCount;
    std::uint32_t m_matrixCount;
    std::uint64_t m_reserved;
};
struct PUploadEntry {
    PStructuredBuffer* m_buffer;
    std::uint32_t m_copy;
    std::uint32_t m_count;
};
// Three entries put the matrices 16 + 48 = 64 bytes behind the start of the data, and any other
// entry count also gives a multiple of 16.
static_assert(sizeof(PUploadHeader) % 16 == 0 && sizeof(PUploadEntry) % 16 == 0, "the matrices stay 16-byte aligned");

// After a failed map nothing is copied and unmap is not called; otherwise the result is that of
// unmap. Both callers hold the device context lock around it.
PResult writeCopy(PStructuredBuffer* buffer, std::uint32_t copy, const Math::Matrix4* matrices, std::uint32_t count) {
    void* data = nullptr;
    PResult result = buffer->map(copy, &data);
    if (result == ZE_RESULT_NO_ERROR) {
        std::memcpy(data, matrices, std::size_t{sizeof(Math::Matrix4)} * count);
        result = buffer->unmap(copy);
    }
    return result;
}

// Doubles the capacity until needed fits: 1500 matrices on an empty stage start at 1024 and get
// 2048. When the allocation fails, the old buffer and its capacity stay as they were.
template <class T>
bool grow(T*& buffer, std::uint32_t used, std::uint32_t& capacity, std::uint32_t needed, std::uint32_t first) {
    if (needed <= capacity) {
        return true;
    }
    std::uint32_t grown = capacity != 0 ? capacity : first;
    while (grown < needed) {
        grown *= 2;
    }
    auto* fresh = static_cast<T*>(memAlignedAlloc(std::uint64_t{sizeof(T)} * grown, 16));
    if (fresh == nullptr) {
        return false;
    }
    if (used != 0) {
        std::memcpy(static_cast<void*>(fresh), buffer, std::size_t{sizeof(T)} * used);
    }
    // The old buffer goes only after its used elements have been copied out of it.
    PMemoryBase::operator delete(buffer);
    buffer = fresh;
    capacity = grown;
    return true;
}

}  // namespace

PBonePaletteStage::~PBonePaletteStage() {
    PMemoryBase::operator delete(m_entries);
    PMemoryBase::operator delete(m_matrices);
}

// When the entries grow but the matrices cannot, the entry array just keeps its larger capacity;
// the counts change only in the callers.
bool PBonePaletteStage::reserve(std::uint32_t entries, std::uint32_t matrices) {
    return grow(m_entries, m_entryCount, m_entryCapacity, entries, kFirstEntries) &&
           grow(m_matrices, m_matrixCount, m_matrixCapacity, matrices, kFirstMatrices);
}

PResult PBonePaletteStage::add(PStructuredBuffer* buffer, std::uint32_t copy, const Math::Matrix4* matrices,
                               std::uint32_t count) {
    // The first test catches a matrix count that wraps past 32 bits. Room in both arrays is
    // secured before anything is stored, so a failure leaves the kept copies intact.
    if (m_matrixCount + count < m_matrixCount || !reserve(m_entryCount + 1, m_matrixCount + count)) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    std::memcpy(static_cast<void*>(m_matrices + m_matrixCount), matrices, std::size_t{sizeof(Math::Matrix4)} * count);
    // The matrices of successive entries lie end to end: adding 3 and then 5 gives m_first 0 and 3
    // and a total of 8. handOver relies on this order.
    m_entries[m_entryCount++] = PEntry{buffer, copy, m_matrixCount, count};
    m_matrixCount += count;
    return ZE_RESULT_NO_ERROR;
}

PResult PBonePaletteStage::commit() {
    PResult first = ZE_RESULT_NO_ERROR;
    if (m_entryCount != 0) {
        PDeviceContextLockGuard lock;
        for (std::uint32_t index = 0; index < m_entryCount; ++index) {
            const PEntry& entry = m_entries[index];
            const PResult result = writeCopy(entry.m_buffer, entry.m_copy, m_matrices + entry.m_first, entry.m_count);
            if (first == ZE_RESULT_NO_ERROR) {
                first = result;
            }
        }
    }
    // The stage is emptied even after a failure, so a copy that failed is not tried again. The
    // arrays keep their capacity.
    m_entryCount = 0;
    m_matrixCount = 0;
    return first;
}

PPreprocessRingBufferBlock* PBonePaletteStage::handOver() {
    if (m_entryCount == 0) {
        return nullptr;
    }
    // Summed in 64 bits, so that the test below sees the true size before it is narrowed for the
    // ring.
    const std::uint64_t bytes = sizeof(PUploadHeader) + std::uint64_t{sizeof(PUploadEntry)} * m_entryCount +
                                std::uint64_t{sizeof(Math::Matrix4)} * m_matrixCount;
    if (bytes >= 0xFFFFFFFFu) {
        return nullptr;
    }
    // Up to here the stage is unchanged, so on null the caller can still write the copies with
    // commit.
    PPreprocessRingBufferBlock* block = getPreprocessRingBuffer().tryAllocate(static_cast<std::uint32_t>(bytes));
    if (block == nullptr) {
        return nullptr;
    }
    auto* header = static_cast<PUploadHeader*>(block->data());
    header->m_entryCount = m_entryCount;
    header->m_matrixCount = m_matrixCount;
    header->m_reserved = 0;
    auto* entries = reinterpret_cast<PUploadEntry*>(header + 1);
    for (std::uint32_t index = 0; index < m_entryCount; ++index) {
        // m_first is left out, since writePaletteUploads finds each entry's matrices by adding up
        // the counts before it.
        entries[index] = PUploadEntry{m_entries[index].m_buffer, m_entries[index].m_copy, m_entries[index].m_count};
    }
    // The entries' matrices lie in entry order already.
    std::memcpy(static_cast<void*>(entries + m_entryCount), m_matrices, std::size_t{sizeof(Math::Matrix4)} * m_matrixCount);
    m_entryCount = 0;
    m_matrixCount = 0;
    // The block is still busy. It has to go to writePaletteUploads or dropPaletteUploads once,
    // because the ring takes blocks back in order and stops at a busy one.
    return block;
}

PResult writePaletteUploads(PPreprocessRingBufferBlock* block) {
    if (block == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    PResult first = ZE_RESULT_NO_ERROR;
    {
        const auto* header = static_cast<const PUploadHeader*>(block->data());
        const auto* entries = reinterpret_cast<const PUploadEntry*>(header + 1);
        const auto* matrices = reinterpret_cast<const Math::Matrix4*>(entries + header->m_entryCount);
        PDeviceContextLockGuard lock;
        for (std::uint32_t index = 0; index < header->m_entryCount; ++index) {
            const PUploadEntry& entry = entries[index];
            const PResult result = writeCopy(entry.m_buffer, entry.m_copy, matrices, entry.m_count);
            // Moves on even when the copy failed, or the next entry would be filled with the wrong
            // matrices. With counts of 3 and 5 the second entry starts at matrix 3.
            matrices += entry.m_count;
            if (first == ZE_RESULT_NO_ERROR) {
                first = result;
            }
        }
    }
    // Comes after the last read of the block, since the ring may reuse the bytes from here on. It
    // also runs when a copy failed.
    block->release();
    return first;
}

// Null is accepted, so the result of handOver can be passed on unchecked.
void dropPaletteUploads(PPreprocessRingBufferBlock* block) {
    if (block != nullptr) {
        block->release();
    }
}

}  // namespace PRendering
}  // namespace Zizuz
