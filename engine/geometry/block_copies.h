// Filling the buffered copies of a vertex or index data block from the CPU:
// a size change drops the old buffers, and only a successful unmap makes
// the written copy current.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/result.h"
#include "engine/geometry/data_block.h"

namespace Zizuz {
namespace PGeometry {

// Records the block's byte size; a bound block of another size is unbound
// first, so that its buffers are made again at that size.
template <class Block>
void recordBlockSize(Block& block, std::uint32_t bytes) {
    if (block.m_dataSize != bytes) {
        if (block.isBound()) {
            block.unbind();
        }
        block.m_dataSize = bytes;
    }
}

// After mapNextBuffer: unmaps copy (current + 1) mod count and makes it
// current when that succeeds; the block is left unmapped either way (map
// state 0 for vertex and index blocks alike).
template <class Block>
PResult commitNextCopy(Block& block) {
    const std::uint32_t copies = block.m_buffers.count();
    const std::uint32_t copy = copies != 0 ? (block.m_currentBuffer + 1) % copies : 0;
    const PResult result = block.unmap(copy);
    block.m_mapState = 0;
    if (result == ZE_RESULT_NO_ERROR) {
        block.m_currentBuffer = copy;
    }
    return result;
}

// Writes the bytes into the block's next copy; nothing without a device.
template <class Block>
void writeNextCopy(Block& block, const void* bytes, std::uint32_t size) {
    PMappedRegion region;
    if (block.mapNextBuffer(region) != ZE_RESULT_NO_ERROR) {
        return;
    }
    if (region.m_data == nullptr) {
        block.m_mapState = 0;
        return;
    }
    std::memcpy(region.m_data, bytes, size < region.m_size ? size : region.m_size);
    (void)commitNextCopy(block);
}

}  // namespace PGeometry
}  // namespace Zizuz
