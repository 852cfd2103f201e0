// Vertex data blocks: the description of the interleaved vertex data of a
// mesh segment and its Direct3D 11 buffers, one per buffered copy, made from
// the cluster's vertex data at the block's offset.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/d3d11/buffered_copies.h"
#include "platform/d3d11/d3d11.h"

namespace Zizuz {
namespace PGeometry {

// One buffered copy of a data block; every object is owned by the block.
struct PDataBlockBufferD3D11 {
    ID3D11Buffer* m_buffer;
    ID3D11ShaderResourceView* m_shaderResourceView;
    ID3D11UnorderedAccessView* m_unorderedAccessView;
    ID3D11Buffer* m_stagingBuffer;
    // Where the copy's data lies in m_buffer: 0 and the block's size for a
    // buffer of its own, a range of a shared per-frame buffer otherwise.
    std::uint32_t m_offset;
    std::uint32_t m_size;
    std::int32_t m_useCount;
};

class PDataBlockBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // GPU-writable: buffers get an unordered-access view and no CPU access.
    static constexpr std::uint8_t kMemoryTypeGPUWritable = 4;

    std::uint32_t m_stride = 0;
    std::uint32_t m_elementCount = 0;
    std::uint32_t m_currentBuffer = 0;
    std::uint8_t m_mapState = 0;
    std::uint8_t m_memoryType = 3;
};

class PDataBlockD3D11 : public PDataBlockBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kStateBound = 0x1;

    PDataBlockD3D11() = default;
    // Releases every copy's Direct3D objects.
    ~PDataBlockD3D11();
    PDataBlockD3D11(const PDataBlockD3D11&) = delete;
    PDataBlockD3D11& operator=(const PDataBlockD3D11&) = delete;

    // One immutable buffer per copy holding m_dataSize bytes from
    // vertexData + m_offsetInVertexBuffer, with raw views; nothing without a
    // device or for a size of 0; 9 when the device refuses a buffer or view.
    PResult createBuffers(const std::uint8_t* vertexData);
    void releaseBuffers();
    bool isBound() const { return (m_stateFlags & kStateBound) != 0; }
    ID3D11Buffer* getBuffer(std::uint32_t copy);

    PRendering::PBufferedCopies<PDataBlockBufferD3D11> m_buffers;
    std::uint32_t m_offsetInVertexBuffer = 0;
    std::uint32_t m_stateFlags = 0;
    std::uint32_t m_dataSize = 0;
    void* m_cpuData = nullptr;
};

class PDataBlock : public PDataBlockD3D11 {
    ZIZUZ_REFLECTED_CLASS();
};

}  // namespace PGeometry
}  // namespace Zizuz
