// The Direct3D 11 part of structured and indirect-argument buffers and the
// concrete classes clusters hold: one device buffer per buffered copy with
// the views its flags ask for, and the argument buffers that indirect draws
// and dispatches read.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/d3d11/buffered_copies.h"
#include "engine/rendering/structured_buffer_base.h"
#include "platform/d3d11/d3d11.h"

namespace Zizuz {
namespace PRendering {

class PRenderInterface;

// One buffered copy; every object is owned by the buffer.
struct PStructuredBufferBufferD3D11 {
    ID3D11Buffer* m_buffer;
    ID3D11ShaderResourceView* m_shaderResourceView;
    ID3D11UnorderedAccessView* m_unorderedAccessView;
    // Flag 0x20: a companion of the same size read as raw 32-bit words.
    ID3D11Buffer* m_rawBuffer;
    ID3D11ShaderResourceView* m_rawShaderResourceView;
    // The counter start of the unordered-access view's next binding;
    // kCounterUnset when none was set.
    std::uint32_t m_uavInitialCount;
    std::int32_t m_useCount;
};

class PStructuredBufferD3D11 : public PStructuredBufferBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kCounterUnset = 0xFFFFFFFFu;

    PStructuredBufferD3D11() = default;
    // Releases every copy's Direct3D objects.
    ~PStructuredBufferD3D11();
    PStructuredBufferD3D11(const PStructuredBufferD3D11&) = delete;
    PStructuredBufferD3D11& operator=(const PStructuredBufferD3D11&) = delete;

    // Stores the description and creates every copy as the flags say; an
    // element count of 0, or no device, creates nothing. 9 when the device
    // refuses a buffer or view (what was made is released again).
    PResult create(std::uint32_t elementCount, std::uint32_t elementSize, std::uint32_t flags, const void* data);
    bool isCreated() const { return m_created != 0; }
    void releaseResources();
    // 5 for 0; 22 while the device objects exist.
    PResult setBufferCount(std::uint32_t count);
    std::uint32_t getBufferCount() const { return m_buffers.loopCount(); }
    PStructuredBufferBufferD3D11* getBuffer(std::uint32_t copy) { return m_buffers.at(copy); }

    // Render-thread operations of the buffer commands: 5 when the copy does
    // not exist or has no unordered-access view.
    PResult clearUnorderedAccess(ID3D11DeviceContext* context, std::uint32_t copy, std::uint32_t value);
    PResult setCounterStart(std::uint32_t copy, std::uint32_t value);

    PBufferedCopies<PStructuredBufferBufferD3D11> m_buffers;
    std::uint32_t m_created = 0;
};

class PStructuredBuffer : public PStructuredBufferD3D11 {
    ZIZUZ_REFLECTED_CLASS();
};

// A bone palette of elementCount 4 x 4 float matrices, CPU-written, with 8
// buffered copies; null only when the allocation fails.
PStructuredBuffer* createPaletteBuffer(std::uint32_t elementCount);
void releasePaletteBuffer(PStructuredBuffer* buffer);

class PIndirectArgsBufferD3D11 : public PIndirectArgsBufferBase {
    ZIZUZ_REFLECTED_CLASS();

    PIndirectArgsBufferD3D11() = default;
    // Waits, sleeping 1 ms between tests, until no recorded command uses the
    // buffer any more, then releases its objects.
    ~PIndirectArgsBufferD3D11();
    PIndirectArgsBufferD3D11(const PIndirectArgsBufferD3D11&) = delete;
    PIndirectArgsBufferD3D11& operator=(const PIndirectArgsBufferD3D11&) = delete;

    // Stores the kind and creates the buffer indirect calls read, the one
    // shaders write and its raw unordered-access view; data, when given,
    // holds the kind's argument bytes. A kind without arguments creates
    // nothing. 9 when the device refuses.
    PResult create(std::uint32_t kind, const void* data);
    bool isCreated() const { return m_buffer != nullptr; }
    void releaseResources();

    ID3D11Buffer* m_buffer = nullptr;
    ID3D11Buffer* m_writeBuffer = nullptr;
    ID3D11UnorderedAccessView* m_writeView = nullptr;
    std::uint8_t m_hasArguments = 0;
};

class PIndirectArgsBuffer : public PIndirectArgsBufferD3D11 {
    ZIZUZ_REFLECTED_CLASS();
};

// Opcode 24: the counter of source's current copy (or its counter start,
// when one was set) becomes the first word of destination's current copy.
// 5 when source has no counter or append view, or destination is not an
// argument buffer of at least 4 words.
PResult copyStructureCount(PRenderInterface& renderInterface, PStructuredBuffer* destination, PStructuredBuffer* source);

// Opcode 25: fills destination's argument words from three 32-bit counts
// (a count source's words at byte offset p1, or p1's three 10-bit fields
// when source is null) and two packed triples, exponents p2 and
// multipliers p3. Only kind 5 works without a source.
PResult writeIndirectArguments(PRenderInterface& renderInterface, std::uint32_t kind, PIndirectArgsBuffer* destination,
                               PStructuredBuffer* source, std::uint32_t p1, std::uint32_t p2, std::uint32_t p3);

}  // namespace PRendering
}  // namespace Zizuz
