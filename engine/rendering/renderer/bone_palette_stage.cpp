// The render job's bone palettes, written at the job's end.
#include "engine/rendering/renderer/bone_palette_stage.h"

#include <cstring>

#include "engine/core/memory_base.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/structured_buffer_d3d11.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Capacities double, starting here, and stay for the next job of the worker.
constexpr std::uint32_t kFirstEntries = 64;
constexpr std::uint32_t kFirstMatrices = 1024;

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

bool PBonePaletteStage::reserve(std::uint32_t entries, std::uint32_t matrices) {
    return grow(m_entries, m_entryCount, m_entryCapacity, entries, kFirstEntries) &&
           grow(m_matrices, m_matrixCount, m_matrixCapacity, matrices, kFirstMatrices);
}

PResult PBonePaletteStage::add(PStructuredBuffer* buffer, std::uint32_t copy, const Math::Matrix4* matrices,
                               std::uint32_t count) {
    if (m_matrixCount + count < m_matrixCount || !reserve(m_entryCount + 1, m_matrixCount + count)) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    std::memcpy(static_cast<void*>(m_matrices + m_matrixCount), matrices, std::size_t{sizeof(Math::Matrix4)} * count);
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
            void* data = nullptr;
            PResult result = entry.m_buffer->map(entry.m_copy, &data);
            if (result == ZE_RESULT_NO_ERROR) {
                std::memcpy(data, m_matrices + entry.m_first, std::size_t{sizeof(Math::Matrix4)} * entry.m_count);
                result = entry.m_buffer->unmap(entry.m_copy);
            }
            if (first == ZE_RESULT_NO_ERROR) {
                first = result;
            }
        }
    }
    m_entryCount = 0;
    m_matrixCount = 0;
    return first;
}

}  // namespace PRendering
}  // namespace Zizuz
