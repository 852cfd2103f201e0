// Index data blocks: the index list of a mesh segment and its Direct3D 11
// index buffers, one per buffered copy, made from the cluster's index data at
// the block's offset.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/geometry/data_block.h"

namespace Zizuz {
namespace PGeometry {

struct PIndexDataBlockBufferD3D11 : PDataBlockBufferD3D11 {};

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
    PIndexDataBlockD3D11(const PIndexDataBlockD3D11&) = delete;
    PIndexDataBlockD3D11& operator=(const PIndexDataBlockD3D11&) = delete;

    // As the vertex block's, with index-buffer binding.
    PResult createBuffers(const std::uint8_t* indexData);
    void releaseBuffers();
    bool isBound() const { return (m_stateFlags & PDataBlockD3D11::kStateBound) != 0; }
    ID3D11Buffer* getBuffer(std::uint32_t copy);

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
