// Index data blocks: the index list of a mesh segment or of run-time
// geometry and its Direct3D 11 index buffers, one per buffered copy.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/geometry/data_block.h"

namespace Zizuz {
namespace PGeometry {

struct PIndexDataBlockBufferD3D11 : PDataBlockBufferD3D11 {
    ZIZUZ_REFLECTED_CLASS();
};

class PIndexDataBlockBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint8_t kIndex16 = 12;
    static constexpr std::uint8_t kIndex32 = 8;
    static constexpr std::uint8_t kTypeUnset = 52;

    std::uint32_t m_minimumIndex = 0;
    std::uint32_t m_maximumIndex = 0;
    std::uint32_t m_elementCount = 0;
    std::uint8_t m_type = kTypeUnset;
    std::uint8_t m_memoryType = 3;
    std::uint8_t m_mapState = 0;
    std::uint32_t m_currentBuffer = 0;
};

class PIndexDataBlockD3D11 : public PIndexDataBlockBase {
    ZIZUZ_REFLECTED_CLASS();

    PIndexDataBlockD3D11() = default;
    ~PIndexDataBlockD3D11();
    // As the vertex block's copies: the description, unbound.
    PIndexDataBlockD3D11(const PIndexDataBlockD3D11& other);
    PIndexDataBlockD3D11& operator=(const PIndexDataBlockD3D11& other);

    bool isBound() const { return (m_stateFlags & PDataBlockD3D11::kStateBound) != 0; }
    // As the vertex block's, with index-buffer binding and initial contents
    // from initialData + m_offsetInIndexBuffer.
    PResult bind(const std::uint8_t* initialData);
    PResult bind();
    PResult unbind();
    PResult setBufferCount(std::uint32_t count);
    // Maps the index buffer itself: there is no staging path, so a block
    // without CPU write access answers 9.
    PResult mapNextBuffer(PMappedRegion& region);
    PResult unmap(std::uint32_t copy);
    ID3D11ShaderResourceView* getShaderResourceView(std::uint32_t copy);
    ID3D11UnorderedAccessView* getUnorderedAccessView(std::uint32_t copy);
    ID3D11Buffer* getBuffer(std::uint32_t copy);
    void waitUntilUnused();
    void waitUntilBufferUnused(std::uint32_t copy);

    PRendering::PBufferedCopies<PIndexDataBlockBufferD3D11> m_buffers;
    std::uint32_t m_offsetInIndexBuffer = 0;
    std::uint32_t m_stateFlags = 0;
    std::uint32_t m_dataSize = 0;
    void* m_cpuData = nullptr;
};

class PIndexDataBlock : public PIndexDataBlockD3D11 {
    ZIZUZ_REFLECTED_CLASS();
};

}  // namespace PGeometry
}  // namespace Zizuz
