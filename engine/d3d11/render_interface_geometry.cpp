// The render interface's per-frame geometry: two copies of dynamic vertex
// and index buffers filled from CPU shadow blocks, two of compute-writable
// buffers, and the placement of transient blocks in them.
#include "engine/core/memory_base.h"
#include "engine/d3d11/debug_name.h"
#include "engine/d3d11/release_object.h"
#include "engine/d3d11/render_interface.h"
#include "engine/geometry/index_data_block.h"

namespace Zizuz {
namespace PRendering {
namespace {

std::uint32_t roundedTo16(std::uint32_t bytes) {
    // Adding 15 and clearing the low four bits rounds up to a multiple of 16: 20 gives 32, 32
    // stays 32 and 0 stays 0.
    return (bytes + 15u) & ~15u;
}

// Makes a view over the whole buffer, its kind taken from the buffer's own description. A new view
// is returned through the pointer and belongs to the caller.
PResult createUnorderedBufferView(ID3D11Device* device, ID3D11Buffer* buffer, ID3D11UnorderedAccessView** view) {
    D3D11_BUFFER_DESC description{};
    buffer->GetDesc(&description);
    D3D11_UNORDERED_ACCESS_VIEW_DESC uav{};
    uav.ViewDimension = D3D11_UAV_DIMENSION_BUFFER;
    if ((description.MiscFlags & D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS) != 0) {
        uav.Format = DXGI_FORMAT_R32_TYPELESS;
        // A raw view counts in 4-byte elements and D3D11 requires the R32_TYPELESS format for it.
        // A buffer of 1040 bytes gives 260 elements.
        uav.Buffer = {0, description.ByteWidth / 4, D3D11_BUFFER_UAV_FLAG_RAW};
    } else {
        uav.Format = DXGI_FORMAT_UNKNOWN;
        // A structured view counts whole structures. The test for a zero stride avoids a division
        // by zero.
        uav.Buffer = {0, description.StructureByteStride != 0 ? description.ByteWidth / description.StructureByteStride : 0, 0};
    }
    return FAILED(device->CreateUnorderedAccessView(buffer, &uav, view)) ? ZE_RESULT_UNKNOWN_ERROR : ZE_RESULT_NO_ERROR;
}

// Points one copy of a block at a range of a group's buffer.
template <class Block>
void placeBlock(Block& block, ID3D11Buffer* buffer, ID3D11UnorderedAccessView* view, std::uint8_t* shadow,
                std::uint32_t offset, bool compute) {
    // The block's current copy is the one placed, so the block must already have its
    // m_currentBuffer chosen. Without a record for that copy the block stays as it was.
    auto* copy = block.m_buffers.at(block.m_currentBuffer);
    if (copy == nullptr) {
        return;
    }
    // Dropping the old reference first is harmless even if it is the same buffer, because the
    // interface holds a reference of its own. The block then takes one too and can outlive the
    // interface's hold on the buffer.
    releaseObject(copy->m_buffer);
    buffer->AddRef();
    copy->m_buffer = buffer;
    copy->m_offset = offset;
    copy->m_size = block.m_dataSize;
    block.m_stateFlags |= PGeometry::PDataBlockD3D11::kStateBound;
    if (compute) {
        // The value 1 is not an address of any memory: it only makes the pointer non-null and must
        // not be dereferenced. Compute buffers have no CPU shadow to point to.
        block.m_cpuData = reinterpret_cast<void*>(std::uintptr_t{1});
        block.m_mapState = 0;
        releaseObject(copy->m_unorderedAccessView);
        view->AddRef();
        copy->m_unorderedAccessView = view;
    } else {
        // Writers fill the shadow at the same offset the block has in the buffer, which lets
        // uploadDynamicGeometry copy the shadow over in one piece.
        block.m_cpuData = shadow != nullptr ? shadow + offset : nullptr;
        block.m_mapState = shadow != nullptr ? 0 : 4;
    }
}

}  // namespace

// Creates both copies of the vertex and index buffers. Any extra bind flag selects the compute
// set, none the dynamic set. Sizes of 0 take the defaults.
PResult PRenderInterface::createDynamicGeometryBuffers(ID3D11Device* device, std::uint32_t vertexSize, std::uint32_t indexSize,
                                                      D3D11_USAGE usage, UINT extraBindFlags, UINT cpuAccess) {
    if (device == nullptr) {
        return ZE_RESULT_UNSUPPORTED;
    }
    vertexSize = vertexSize == 0 ? kDefaultDynamicVertexBytes : vertexSize;
    indexSize = indexSize == 0 ? kDefaultDynamicIndexBytes : indexSize;
    const bool compute = extraBindFlags != 0;
    ID3D11Buffer** vertexBuffers = compute ? m_computeVertexBuffers : m_dynamicVertexBuffers;
    ID3D11Buffer** indexBuffers = compute ? m_computeIndexBuffers : m_dynamicIndexBuffers;
    if (compute) {
        m_computeVertexBufferSize = vertexSize;
        m_computeIndexBufferSize = indexSize;
        m_computeVertexBufferBytes = vertexSize;
        // The index buffer is made 16 bytes longer than the size used for placement. With an index
        // size of 1024 the buffer has 1040 bytes, and allocateTransientGeometry still stops at
        // 1024.
        m_computeIndexBufferBytes = indexSize + 16;
    } else {
        m_dynamicVertexBufferSize = vertexSize;
        m_dynamicIndexBufferSize = indexSize;
        m_dynamicVertexBufferBytes = vertexSize;
        m_dynamicIndexBufferBytes = indexSize + 16;
    }
    D3D11_BUFFER_DESC vertex{};
    vertex.ByteWidth = vertexSize;
    vertex.Usage = usage;
    vertex.BindFlags = D3D11_BIND_VERTEX_BUFFER | extraBindFlags;
    vertex.CPUAccessFlags = cpuAccess;
    // Raw views are allowed on the compute buffers only; createUnorderedBufferView looks at this
    // flag to choose the kind of view.
    vertex.MiscFlags = compute ? D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS : 0;
    // Copied after the vertex description is complete, so usage, CPU access and the raw-view flag
    // are shared; only size and bind flags are replaced.
    D3D11_BUFFER_DESC index = vertex;
    index.ByteWidth = indexSize + 16;
    index.BindFlags = D3D11_BIND_INDEX_BUFFER | extraBindFlags;
    for (std::uint32_t copy = 0; copy < 2; ++copy) {
        // Existing buffers are kept. After a failure the ones already made stay in place, and
        // another call creates just those still missing.
        if (vertexBuffers[copy] == nullptr) {
            if (FAILED(device->CreateBuffer(&vertex, nullptr, &vertexBuffers[copy]))) {
                return ZE_RESULT_UNKNOWN_ERROR;
            }
            setDebugName(vertexBuffers[copy], compute ? "ComputeVertexBuffer" : "DynamicVertexBuffer", this);
        }
        if (indexBuffers[copy] == nullptr) {
            if (FAILED(device->CreateBuffer(&index, nullptr, &indexBuffers[copy]))) {
                return ZE_RESULT_UNKNOWN_ERROR;
            }
            setDebugName(indexBuffers[copy], compute ? "ComputeIndexBuffer" : "DynamicIndexBuffer", this);
        }
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PRenderInterface::createComputeGeometryBuffers(ID3D11Device* device, std::uint32_t vertexSize, std::uint32_t indexSize) {
    // Default usage without CPU access, because these buffers are written on the GPU through
    // unordered access views. The nonzero bind flag is also what selects the compute set.
    PResult result = createDynamicGeometryBuffers(device, vertexSize, indexSize, D3D11_USAGE_DEFAULT,
                                                  D3D11_BIND_UNORDERED_ACCESS, 0);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    for (std::uint32_t copy = 0; copy < 2; ++copy) {
        // The buffers must exist by now, since a view is made from its buffer. Views left by an
        // earlier call are kept.
        if (m_computeVertexViews[copy] == nullptr &&
            createUnorderedBufferView(device, m_computeVertexBuffers[copy], &m_computeVertexViews[copy]) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        if (m_computeIndexViews[copy] == nullptr &&
            createUnorderedBufferView(device, m_computeIndexBuffers[copy], &m_computeIndexViews[copy]) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Selects the copy for the coming placements and empties it by resetting its counters; the other
// copy keeps its contents. Only the low bit counts, so a running frame number works: 7 selects
// copy 1.
void PRenderInterface::beginDynamicGeometry(std::uint32_t copy) {
    m_currentGeometryIndex = copy & 1u;
    m_dynamicVertexUsed[m_currentGeometryIndex] = 0;
    m_dynamicIndexUsed[m_currentGeometryIndex] = 0;
    m_computeVertexUsed[m_currentGeometryIndex] = 0;
    m_computeIndexUsed[m_currentGeometryIndex] = 0;
}

// Copies the used start of both shadows into the buffers of one copy. It must run after the blocks
// are filled and before beginDynamicGeometry resets the counters of that copy, or there is nothing
// left to upload.
PResult PRenderInterface::uploadDynamicGeometry(std::uint32_t copy) {
    copy &= 1u;
    struct Upload {
        ID3D11Buffer* m_buffer;
        const std::uint8_t* m_shadow;
        std::uint32_t m_bytes;
    };
    const Upload uploads[2] = {{m_dynamicVertexBuffers[copy], m_dynamicVertexShadow[copy], m_dynamicVertexUsed[copy]},
                               {m_dynamicIndexBuffers[copy], m_dynamicIndexShadow[copy], m_dynamicIndexUsed[copy]}};
    for (const Upload& upload : uploads) {
        // An unused buffer is not mapped, so an empty frame succeeds even without a context or a
        // shadow.
        if (upload.m_bytes == 0) {
            continue;
        }
        D3D11_MAPPED_SUBRESOURCE mapped{};
        if (m_context == nullptr || upload.m_buffer == nullptr || upload.m_shadow == nullptr ||
            FAILED(m_context->Map(upload.m_buffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)) || mapped.pData == nullptr) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        std::memcpy(mapped.pData, upload.m_shadow, upload.m_bytes);
        m_context->Unmap(upload.m_buffer, 0);
    }
    return ZE_RESULT_NO_ERROR;
}

// Places vertex blocks one after another and an optional index block in the current copy of the
// group's buffers. Space for all of them is checked first, so a refusal changes no block and no
// counter.
PResult PRenderInterface::allocateTransientGeometry(std::uint32_t group, PGeometry::PDataBlockD3D11* const* blocks,
                                                   std::uint32_t count, PGeometry::PIndexDataBlockD3D11* indexBlock) {
    const std::uint32_t copy = m_currentGeometryIndex & 1u;
    const bool compute = group == kGroupCompute;
    // Summed in 64 bits, so that many large blocks cannot wrap around and appear to fit.
    std::uint64_t vertexNeed = 0;
    for (std::uint32_t index = 0; index < count; ++index) {
        vertexNeed += roundedTo16(blocks[index]->m_dataSize);
    }
    const std::uint64_t indexNeed = indexBlock != nullptr ? roundedTo16(indexBlock->m_dataSize) : 0;
    // References, not copies: the additions below move the counters of the interface itself.
    std::uint32_t& vertexUsed = compute ? m_computeVertexUsed[copy] : m_dynamicVertexUsed[copy];
    std::uint32_t& indexUsed = compute ? m_computeIndexUsed[copy] : m_dynamicIndexUsed[copy];
    const std::uint32_t vertexSize = compute ? m_computeVertexBufferSize : m_dynamicVertexBufferSize;
    const std::uint32_t indexSize = compute ? m_computeIndexBufferSize : m_dynamicIndexBufferSize;
    if (vertexUsed + vertexNeed > vertexSize || indexUsed + indexNeed > indexSize) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    ID3D11Buffer* vertexBuffer = compute ? m_computeVertexBuffers[copy] : m_dynamicVertexBuffers[copy];
    ID3D11Buffer* indexBuffer = compute ? m_computeIndexBuffers[copy] : m_dynamicIndexBuffers[copy];
    // Both buffers are required, even when no index block is given.
    if (vertexBuffer == nullptr || indexBuffer == nullptr) {
        return ZE_RESULT_UNSUPPORTED;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        PGeometry::PDataBlockD3D11& block = *blocks[index];
        // An empty block keeps whatever placement it had and takes no space.
        if (block.m_dataSize == 0) {
            continue;
        }
        placeBlock(block, vertexBuffer, m_computeVertexViews[copy], m_dynamicVertexShadow[copy], vertexUsed, compute);
        // Offsets stay multiples of 16 because each block takes its rounded size. Blocks of 20 and
        // 40 bytes, from an empty buffer, land at 0 and 32 and leave 80 bytes used.
        vertexUsed += roundedTo16(block.m_dataSize);
    }
    if (indexBlock != nullptr && indexBlock->m_dataSize != 0) {
        placeBlock(*indexBlock, indexBuffer, m_computeIndexViews[copy], m_dynamicIndexShadow[copy], indexUsed, compute);
        indexUsed += roundedTo16(indexBlock->m_dataSize);
    }
    return ZE_RESULT_NO_ERROR;
}

// Drops the interface's references to buffers and views. Blocks placed earlier hold references of
// their own, so a buffer still in such use lives on. The CPU shadows and the recorded sizes are
// left as they are.
void PRenderInterface::releaseGeometryBuffers() {
    for (std::uint32_t copy = 0; copy < 2; ++copy) {
        releaseObject(m_dynamicVertexBuffers[copy]);
        releaseObject(m_dynamicIndexBuffers[copy]);
        releaseObject(m_computeVertexViews[copy]);
        releaseObject(m_computeIndexViews[copy]);
        releaseObject(m_computeVertexBuffers[copy]);
        releaseObject(m_computeIndexBuffers[copy]);
        m_dynamicVertexUsed[copy] = 0;
        m_dynamicIndexUsed[copy] = 0;
        m_computeVertexUsed[copy] = 0;
        m_computeIndexUsed[copy] = 0;
    }
}

}  // namespace PRendering
}  // namespace Zizuz
