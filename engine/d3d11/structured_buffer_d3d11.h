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
    // Made on the first CPU map of a buffer without the CPU access asked for.
    ID3D11Buffer* m_stagingBuffer;
    // The counter start of the unordered-access view's next binding;
    // kCounterUnset keeps the view's hidden counter.
    std::int32_t m_uavInitialCount;
    std::int32_t m_useCount;
};

class PStructuredBufferD3D11 : public PStructuredBufferBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::int32_t kCounterUnset = -1;

    PStructuredBufferD3D11();
    // Waits until no recorded command uses a copy, then releases every
    // Direct3D object.
    ~PStructuredBufferD3D11();
    PStructuredBufferD3D11(const PStructuredBufferD3D11&) = delete;
    PStructuredBufferD3D11& operator=(const PStructuredBufferD3D11&) = delete;

    // Stores the description and creates every copy as the flags say; an
    // element count of 0 stores the description only. 23 without a device
    // (as textures), 9 when the device refuses a buffer or view.
    PResult create(std::uint32_t elementCount, std::uint32_t elementSize, std::uint32_t flags, const void* data);
    // create from the stored members unless copy 0 has its buffer; the
    // created flag is set whatever the result.
    PResult createResources();
    PResult createShaderResourceViews();
    PResult createUnorderedAccessViews();
    bool isCreated() const { return m_created != 0; }
    PResult releaseResources();
    // 5 for 0; 22 while created.
    PResult setBufferCount(std::uint32_t count);
    std::uint32_t getBufferCount() const { return m_buffers.loopCount(); }
    PStructuredBufferBufferD3D11* getBuffer(std::uint32_t copy) { return m_buffers.at(copy); }
    ID3D11ShaderResourceView* getShaderResourceView(std::uint32_t copy);
    ID3D11UnorderedAccessView* getUnorderedAccessView(std::uint32_t copy);

    // CPU writing and reading of a copy: 3 for a copy out of range, 21 for
    // one without a buffer, 9 when the device refuses. A buffer the CPU may
    // not write or read goes through the copy's staging buffer.
    PResult map(std::uint32_t copy, void** data);
    PResult unmap(std::uint32_t copy);
    PResult mapForRead(std::uint32_t copy, const void** data);
    PResult unmapAfterRead(std::uint32_t copy);

    // The counter start for the next binding of the copy's view, which it
    // resets; kCounterUnset for a copy out of range.
    std::int32_t takeUavInitialCount(std::uint32_t copy);

    // Render-thread operations of the buffer commands (opcodes 22, 23): 5
    // without a context, for a copy that does not exist or has no
    // unordered-access view.
    PResult clearUnorderedAccess(ID3D11DeviceContext* context, std::uint32_t copy, std::uint32_t value);
    PResult setCounterStart(std::uint32_t copy, std::uint32_t value);

    PBufferedCopies<PStructuredBufferBufferD3D11> m_buffers;
    // Flag 0x20: one companion read as raw 32-bit words.
    ID3D11Buffer* m_rawBuffer = nullptr;
    ID3D11ShaderResourceView* m_rawShaderResourceView = nullptr;
    D3D11_BUFFER_DESC m_description{};
    std::uint32_t m_created = 0;

private:
    PResult createCopies(std::uint32_t elementCount, std::uint32_t elementSize, std::uint32_t flags, const void* data);
    PResult createCompanion();
    PStructuredBufferBufferD3D11* mappableCopy(std::uint32_t copy, PResult* result);
    PResult makeStagingBuffer(PStructuredBufferBufferD3D11& copy);
    // The buffer when it has the access, else its staging copy.
    PResult unmapCopy(std::uint32_t copy, UINT access);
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
    // shaders and uploads write and its raw unordered-access view; data,
    // when given, holds the kind's argument bytes for the written buffer. A
    // kind without arguments creates nothing. 23 without a device, 9 when
    // the device refuses.
    PResult create(std::uint32_t kind, const void* data);
    bool isCreated() const { return m_argsBuffer != nullptr; }
    void releaseResources();
    // The buffer indirect calls read, with the written arguments copied in
    // first when there are new ones.
    ID3D11Buffer* argumentBuffer(ID3D11DeviceContext* context);

    ID3D11Buffer* m_argsBuffer = nullptr;
    ID3D11Buffer* m_writeBuffer = nullptr;
    ID3D11UnorderedAccessView* m_writeView = nullptr;
    // The written buffer holds arguments not yet copied into m_argsBuffer.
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

// Opcode 25: runs the interface's argument kernel over destination's
// written buffer, reading 32-bit counts from source at byte offset p1 (or,
// for kind 5 without a source, p1's three 10-bit fields); p2 and p3 are the
// exponents and multipliers of kind 5, p2 the multiplier of kinds 1 and 2.
// 5 without a context, kernel or destination view, 9 when its constants
// cannot be made.
PResult writeIndirectArguments(PRenderInterface& renderInterface, std::uint32_t kind, PIndirectArgsBuffer* destination,
                               PStructuredBuffer* source, std::uint32_t p1, std::uint32_t p2, std::uint32_t p3);

}  // namespace PRendering
}  // namespace Zizuz
