// The Direct3D 11 part of constant buffers: a main-memory copy the CPU
// writes (every buffered copy's contents one after another) and one dynamic
// device buffer per copy, uploaded when a dirty copy is bound.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/d3d11/buffered_copies.h"
#include "engine/rendering/constant_buffer_base.h"
#include "platform/d3d11/d3d11.h"

namespace Zizuz {
namespace PRendering {

struct PConstantBufferBufferD3D11 {
    ID3D11Buffer* m_buffer;
    // The main-memory contents of the copy are newer than its buffer.
    std::uint32_t m_dirty;
    std::int32_t m_useCount;
};

class PConstantBufferD3D11 : public PConstantBufferBase {
    ZIZUZ_REFLECTED_CLASS();

    // One buffered copy, nothing created.
    PConstantBufferD3D11() = default;
    ~PConstantBufferD3D11();
    PConstantBufferD3D11(const PConstantBufferD3D11&) = delete;
    PConstantBufferD3D11& operator=(const PConstantBufferD3D11&) = delete;

    // size rounded up to 16 bytes for every copy, with data (or nothing) as
    // the initial contents; what the copies held is released first. 9
    // without a device or when the device refuses a buffer, 13 when the
    // main-memory copy cannot be had (nothing is made then).
    PResult create(std::uint32_t size, const void* data);
    // create at the stored size unless copy 0 has its buffer; the created
    // flag follows copy 0's buffer.
    PResult createResources();
    bool isCreated() const { return m_created != 0; }
    // Waits until no copy is in use, releases every buffer and the
    // main-memory copy; 0.
    PResult releaseResources();
    // 22 while created, 5 for 0, 13 without memory; the copies come back
    // empty and the main-memory copy goes (the next create makes it).
    PResult setBufferCount(std::uint32_t count);
    std::uint32_t getBufferCount() const { return m_buffers.loopCount(); }
    PConstantBufferBufferD3D11* getBuffer(std::uint32_t copy) { return m_buffers.at(copy); }

    // The copy's part of the main-memory copy: 3 for a copy out of range, 21
    // without a buffer. No lock and no device call.
    PResult map(std::uint32_t copy, void** data);
    // Marks the copy dirty; 3 and 21 as map.
    PResult unmap(std::uint32_t copy);
    // Sends a dirty copy's contents to its buffer under the device-context
    // lock; a copy that cannot be mapped stays dirty.
    void uploadIfDirty(std::uint32_t copy);

    std::uint8_t* m_mainMemory = nullptr;
    PBufferedCopies<PConstantBufferBufferD3D11> m_buffers;
    D3D11_BUFFER_DESC m_description{};
    std::uint32_t m_created = 0;
};

class PConstantBuffer : public PConstantBufferD3D11 {
    ZIZUZ_REFLECTED_CLASS();
};

}  // namespace PRendering
}  // namespace Zizuz
