// The Direct3D buffers of data blocks and index data blocks: one per
// buffered copy, immutable from given data or empty and writable, with raw
// views over them; and the map steps shared by both block kinds.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/geometry/data_block.h"

namespace Zizuz {
namespace PGeometry {

struct PBlockBufferRequest {
    std::uint32_t m_dataSize;
    // Null: empty buffers, CPU-writable unless GPU-writable.
    const std::uint8_t* m_data;
    std::uint8_t m_memoryType;
    // Vertex or index binding.
    UINT m_bindFlag;
    const char* m_debugName;
    const void* m_owner;
};

// Under the device-context lock: 0 without a device or for a size of 0; 9
// as soon as the device refuses a buffer or view (the copies made so far
// stay).
PResult createBlockBuffers(PDataBlockBufferD3D11* const* copies, std::uint32_t copyCount,
                           const PBlockBufferRequest& request);
// Releases, in order, the shader-resource view, the buffer, the staging
// buffer and the unordered-access view.
void releaseBlockBuffers(PDataBlockBufferD3D11* copy);
// The buffer's description, zeroed for a null buffer.
D3D11_BUFFER_DESC describeBuffer(ID3D11Buffer* buffer);
// Sleeps 1 ms at a time while the copy's use count is above 0.
void waitUntilCopyUnused(const PDataBlockBufferD3D11* copy);

}  // namespace PGeometry
}  // namespace Zizuz
