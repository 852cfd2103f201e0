// The Direct3D 11 part of constant buffers: the device buffer of every
// buffered copy with its pending-use counter, and the created flag.
#pragma once

#include <cstdint>

#include "engine/d3d11/buffered_copies.h"
#include "engine/rendering/constant_buffer_base.h"
#include "platform/d3d11/d3d11.h"

namespace Zizuz {
namespace PRendering {

struct PConstantBufferCopyD3D11 {
    ID3D11Buffer* m_buffer;
    std::int32_t m_useCount;
};

class PConstantBufferD3D11 : public PConstantBufferBase {
    ZIZUZ_REFLECTED_CLASS();

    // One buffered copy, nothing created.
    PConstantBufferD3D11() = default;
    ~PConstantBufferD3D11() { releaseResources(); }
    PConstantBufferD3D11(const PConstantBufferD3D11&) = delete;
    PConstantBufferD3D11& operator=(const PConstantBufferD3D11&) = delete;

    bool isCreated() const { return m_created; }
    // The device buffer of every copy, m_size bytes each: 0 without a device
    // (nothing made), 9 when the device refuses one.
    PResult createResources();
    // Releases every copy's buffer and clears the created flag.
    void releaseResources();

    PBufferedCopies<PConstantBufferCopyD3D11> m_buffers;
    bool m_created = false;
};

class PConstantBuffer : public PConstantBufferD3D11 {
    ZIZUZ_REFLECTED_CLASS();
};

}  // namespace PRendering
}  // namespace Zizuz
