// The Direct3D buffers of data blocks and index data blocks: one per
// buffered copy, filled from the cluster's data at the block's offset, with
// raw views over them.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/d3d11/buffered_copies.h"
#include "engine/geometry/data_block.h"

namespace Zizuz {
namespace PGeometry {

struct PBlockBufferRequest {
    std::uint32_t m_dataSize;
    const std::uint8_t* m_data;
    std::uint8_t m_memoryType;
    // Vertex or index binding.
    UINT m_bindFlag;
    const char* m_debugName;
    const void* m_owner;
};

// Under the device-context lock: 0 without a device or data; 9 as soon as
// the device refuses a buffer or view.
PResult createBlockBuffers(PDataBlockBufferD3D11* const* copies, std::uint32_t copyCount,
                           const PBlockBufferRequest& request);
void releaseBlockBuffers(PDataBlockBufferD3D11* copy);

}  // namespace PGeometry
}  // namespace Zizuz
