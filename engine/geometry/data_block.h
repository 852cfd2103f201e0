// Vertex data blocks: the description of the interleaved vertex streams of a
// mesh segment or of run-time geometry, and its Direct3D 11 buffers, one per
// buffered copy, so that the main thread fills one copy while the render
// thread draws another.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/d3d11/buffered_copies.h"
#include "engine/geometry/vertex_stream.h"
#include "platform/d3d11/d3d11.h"

namespace Zizuz {
namespace PGeometry {

// One buffered copy of a data block; every object is owned by the block.
struct PDataBlockBufferD3D11 {
    ZIZUZ_REFLECTED_CLASS();

    ID3D11Buffer* m_buffer;
    ID3D11ShaderResourceView* m_shaderResourceView;
    ID3D11UnorderedAccessView* m_unorderedAccessView;
    ID3D11Buffer* m_stagingBuffer;
    // Where the copy's data lies in m_buffer: 0 and the block's size for a
    // buffer of its own, a range of a shared per-frame buffer otherwise.
    std::uint32_t m_offset;
    std::uint32_t m_size;
    // Recorded render commands that still read the copy; the renderer
    // raises and lowers it, blocks only read it.
    std::int32_t m_useCount;
};

// A mapped copy: its memory and size in bytes.
struct PMappedRegion {
    void* m_data = nullptr;
    std::uint32_t m_size = 0;
};

enum class PMapMode : std::uint8_t { kRead, kWrite };

// Maps a buffer for the CPU under the device-context lock: reading, or
// writing (write-discard for dynamic and staging buffers). 1 for a null
// buffer, 9 when the map fails or gives no address.
PResult mapBuffer(ID3D11Buffer* buffer, PMapMode mode, void** data);

class PDataBlockBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // GPU-writable: buffers get an unordered-access view and no CPU access.
    static constexpr std::uint8_t kMemoryTypeGPUWritable = 4;
    static constexpr std::uint8_t kMapNone = 0;
    static constexpr std::uint8_t kMapRead = 1;
    static constexpr std::uint8_t kMapWrite = 2;
    // A transient block that still awaits its place and contents.
    static constexpr std::uint8_t kMapTransient = 4;

    PDataBlockBase() = default;
    ~PDataBlockBase() = default;
    PDataBlockBase(const PDataBlockBase&) = delete;
    PDataBlockBase& operator=(const PDataBlockBase&) = delete;

    std::uint32_t m_stride = 0;
    std::uint32_t m_elementCount = 0;
    // Points into the cluster's memory (not owned) for loaded blocks.
    PArray<PVertexStream> m_streams;
    std::uint32_t m_currentBuffer = 0;
    std::uint8_t m_mapState = kMapNone;
    std::uint8_t m_memoryType = 3;
};

class PDataBlockD3D11 : public PDataBlockBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kStateBound = 0x1;

    PDataBlockD3D11() = default;
    // Waits until no copy is in use, unbinds, frees copy and stream storage.
    ~PDataBlockD3D11();
    // Copies take the description and the copy count, with owned streams;
    // they are unbound, so each Direct3D object stays with one block.
    PDataBlockD3D11(const PDataBlockD3D11& other);
    PDataBlockD3D11& operator=(const PDataBlockD3D11& other);

    // Stride, count and streams: a non-null list is referred to, not owned;
    // with null the list is resized, new streams fresh. 5 for a negative
    // count, 13 without memory (stride and count unchanged). m_dataSize is
    // the caller's to set.
    PResult initialize(std::uint32_t stride, std::uint32_t elementCount, std::int32_t streamCount,
                       PVertexStream* streams);
    bool isBound() const { return (m_stateFlags & kStateBound) != 0; }
    // The buffers of every copy: immutable from initialData +
    // m_offsetInVertexBuffer, or empty and CPU-writable (kind 4: default
    // usage with an unordered-access view) without data. 0 and nothing
    // without a device or for a size of 0; 9 at the first refusal.
    PResult bind(const std::uint8_t* initialData);
    // Without data; a size of 0 is a warning.
    PResult bind();
    PResult unbind();
    // At least one copy; a shrink releases the dropped copies' objects.
    PResult setBufferCount(std::uint32_t count);
    // Maps copy (m_currentBuffer + 1) mod count for writing; unmap of that
    // copy and the caller's publish make it current.
    PResult mapNextBuffer(PMappedRegion& region);
    PResult unmap(std::uint32_t copy);
    PResult mapCurrentBufferForRead(PMappedRegion& region);
    PResult unmapReadBuffer(std::uint32_t copy);
    PResult mapBufferForWrite(std::uint32_t copy, PMappedRegion& region);
    PResult mapBufferForRead(std::uint32_t copy, PMappedRegion& region);
    ID3D11ShaderResourceView* getShaderResourceView(std::uint32_t copy);
    ID3D11UnorderedAccessView* getUnorderedAccessView(std::uint32_t copy);
    ID3D11Buffer* getBuffer(std::uint32_t copy);
    void waitUntilUnused();
    // At once on the render thread, which would have to lower the count itself.
    void waitUntilBufferUnused(std::uint32_t copy);

    PRendering::PBufferedCopies<PDataBlockBufferD3D11> m_buffers;
    std::uint32_t m_offsetInVertexBuffer = 0;
    std::uint32_t m_stateFlags = 0;
    std::uint32_t m_dataSize = 0;
    // For a transient block: where its contents are written.
    void* m_cpuData = nullptr;
};

class PDataBlock : public PDataBlockD3D11 {
    ZIZUZ_REFLECTED_CLASS();
};

// Logs the warning that goes with changing a bound block's copy count.
void warnBufferCountWhileBound(const char* className);

}  // namespace PGeometry
}  // namespace Zizuz
