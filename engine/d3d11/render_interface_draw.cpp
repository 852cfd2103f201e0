// The render interface's fixed-function state cache and draw calls, and the
// conversions of the engine's state enumerations.
#include <atomic>
#include <cstring>
#include <new>

#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/shader_stage_bindings.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/geometry/index_data_block.h"

namespace Zizuz {
namespace PRendering {

// One distinct combination of rasterizer, depth-stencil and blend descriptions together with the
// state objects made for it. The entries form a singly linked list owned by the render interface
// and stay until releaseStateCache.
struct PStateCacheEntry {
    PShaderPassStateD3D11 m_state;
    PStateCacheEntry* m_next = nullptr;
};

namespace {

// Each bit names a group of fields that a pass can own, and copyMasked gives each its meaning. The
// values are used in m_importantState and m_lastAppliedMask too, so a bit changed here must change
// wherever those masks are made.
constexpr std::uint32_t kMaskBlend = 0x1;
constexpr std::uint32_t kMaskDepth = 0x4;
constexpr std::uint32_t kMaskDepthWrite = 0x8;
constexpr std::uint32_t kMaskCull = 0x10;
constexpr std::uint32_t kMaskFill = 0x20;
constexpr std::uint32_t kMaskColourWrite = 0x80;
constexpr std::uint32_t kMaskStencil = 0x100;
constexpr std::uint32_t kMaskAlphaToCoverage = 0x4000;
constexpr std::uint32_t kMaskBlendOperation = 0x8000;

// Whether a fan was met in this run; draws come from the render thread and
// the main thread (under the device-context lock, but the flag needs none).
std::atomic<bool> g_fanWarned{false};

template <class Description>
bool sameBytes(const Description& a, const Description& b) {
    return std::memcmp(&a, &b, sizeof(Description)) == 0;
}

// Copies a description with its padding, so that byte comparisons see only
// the fields.
template <class Description>
void copyBytes(Description& to, const Description& from) {
    std::memcpy(static_cast<void*>(&to), &from, sizeof(Description));
}

// Copies just the field groups named in the mask and leaves the rest of the destination alone. For
// blending only target 0 is copied. A mask of 0x14 takes depth test (0x4) and culling (0x10) and
// keeps, for example, depth write and fill mode.
void copyMasked(PShaderPassStateD3D11& to, const PShaderPassStateD3D11& from, std::uint32_t mask) {
    D3D11_RENDER_TARGET_BLEND_DESC& target = to.m_blendDesc.RenderTarget[0];
    const D3D11_RENDER_TARGET_BLEND_DESC& source = from.m_blendDesc.RenderTarget[0];
    if ((mask & kMaskBlend) != 0) {
        to.m_blendDesc.IndependentBlendEnable = from.m_blendDesc.IndependentBlendEnable;
        target.BlendEnable = source.BlendEnable;
        target.SrcBlend = source.SrcBlend;
        target.DestBlend = source.DestBlend;
        target.SrcBlendAlpha = source.SrcBlendAlpha;
        target.DestBlendAlpha = source.DestBlendAlpha;
    }
    // The operations have a bit of their own, apart from the factors, so a pass can own one
    // without the other.
    if ((mask & kMaskBlendOperation) != 0) {
        target.BlendOp = source.BlendOp;
        target.BlendOpAlpha = source.BlendOpAlpha;
    }
    if ((mask & kMaskAlphaToCoverage) != 0) {
        to.m_blendDesc.AlphaToCoverageEnable = from.m_blendDesc.AlphaToCoverageEnable;
    }
    if ((mask & kMaskDepth) != 0) {
        to.m_depthDesc.DepthEnable = from.m_depthDesc.DepthEnable;
        to.m_depthDesc.DepthFunc = from.m_depthDesc.DepthFunc;
    }
    if ((mask & kMaskDepthWrite) != 0) {
        to.m_depthDesc.DepthWriteMask = from.m_depthDesc.DepthWriteMask;
    }
    if ((mask & kMaskCull) != 0) {
        to.m_rasterDesc.CullMode = from.m_rasterDesc.CullMode;
        to.m_rasterDesc.FrontCounterClockwise = from.m_rasterDesc.FrontCounterClockwise;
    }
    if ((mask & kMaskStencil) != 0) {
        to.m_depthDesc.StencilEnable = from.m_depthDesc.StencilEnable;
        to.m_depthDesc.StencilReadMask = from.m_depthDesc.StencilReadMask;
        to.m_depthDesc.StencilWriteMask = from.m_depthDesc.StencilWriteMask;
        to.m_depthDesc.FrontFace = from.m_depthDesc.FrontFace;
        to.m_depthDesc.BackFace = from.m_depthDesc.BackFace;
    }
    if ((mask & kMaskColourWrite) != 0) {
        target.RenderTargetWriteMask = source.RenderTargetWriteMask;
    }
    if ((mask & kMaskFill) != 0) {
        to.m_rasterDesc.FillMode = from.m_rasterDesc.FillMode;
    }
}

UINT indexFormatSize(const PGeometry::PIndexDataBlockD3D11& block) {
    return block.m_type == PGeometry::PIndexDataBlockBase::kIndex32 ? 4 : 2;
}

}  // namespace

// Lets the next triangle fan log its message again.
void resetFanWarning() { g_fanWarned = false; }

// With a hull shader bound D3D11 accepts only patch lists, so points, lines and triangles become
// patches of 1, 2 and 3 control points. UNDEFINED means the kind cannot be drawn, and
// setTopologyOf turns it into a failure.
D3D11_PRIMITIVE_TOPOLOGY toPrimitiveTopology(std::uint32_t kind, bool hullShaderBound) {
    switch (kind) {
        case 0:
        case 5:
            return hullShaderBound ? D3D11_PRIMITIVE_TOPOLOGY_1_CONTROL_POINT_PATCHLIST : D3D11_PRIMITIVE_TOPOLOGY_POINTLIST;
        case 1:
            return hullShaderBound ? D3D11_PRIMITIVE_TOPOLOGY_2_CONTROL_POINT_PATCHLIST : D3D11_PRIMITIVE_TOPOLOGY_LINELIST;
        case 2:
            return hullShaderBound ? D3D11_PRIMITIVE_TOPOLOGY_3_CONTROL_POINT_PATCHLIST : D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST;
        case 3:
            // A strip shares vertices between triangles and has no patch-list counterpart, so with
            // a hull shader it is refused.
            return hullShaderBound ? D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED : D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP;
        case 4:
            // The exchange reads and sets the flag in one step, so two threads meeting a fan
            // together still log it once.
            if (!g_fanWarned.exchange(true)) {
                logPrintf(1, "FAN_NOT_SUPPORTED\n");
            }
            return D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP;
        default:
            return D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
    }
}

// Merges the masked part of the source into the requested state, finds or makes the cached objects
// for the whole result, and sets on the context only the parts that differ from what was applied
// last. The cache is searched linearly and grows by one entry for each new combination.
void PRenderInterface::applyPassState(const PShaderPassStateD3D11& source, std::uint32_t mask) {
    copyMasked(m_requestedState, source, mask);
    PStateCacheEntry** link = &m_stateCache;
    PStateCacheEntry* entry = m_stateCache;
    // The link follows one step behind the entry. When the search fails it points at the null
    // m_next of the last entry, or at the list head if the cache is empty, so a new entry can be
    // appended through it.
    for (; entry != nullptr; link = &entry->m_next, entry = entry->m_next) {
        if (sameBytes(entry->m_state.m_rasterDesc, m_requestedState.m_rasterDesc) &&
            sameBytes(entry->m_state.m_depthDesc, m_requestedState.m_depthDesc) &&
            sameBytes(entry->m_state.m_blendDesc, m_requestedState.m_blendDesc)) {
            break;
        }
    }
    if (entry == nullptr) {
        void* storage = PMemoryBase::operator new(sizeof(PStateCacheEntry));
        if (storage == nullptr) {
            // The requested state keeps the merged values, but nothing is set, and a pending force
            // flag stays for the next call.
            return;
        }
        entry = new (storage) PStateCacheEntry();
        // The descriptions must be in place before createStateObjects, which gets no other input.
        copyBytes(entry->m_state.m_rasterDesc, m_requestedState.m_rasterDesc);
        copyBytes(entry->m_state.m_depthDesc, m_requestedState.m_depthDesc);
        copyBytes(entry->m_state.m_blendDesc, m_requestedState.m_blendDesc);
        // A missing object is set as null; the draw still happens.
        entry->m_state.createStateObjects();
        *link = entry;
    }
    PBoundState& bound = getBoundState();
    // The force flag overrules the three comparisons below, for when the applied state no longer
    // tells what the context holds.
    const bool force = bound.m_forceStateApply != 0;
    // The cache entry is made before this test, so it can be filled without a context.
    if (m_context == nullptr) {
        return;
    }
    if (force || !sameBytes(m_requestedState.m_rasterDesc, m_appliedState.m_rasterDesc)) {
        // An entry carries both a normal and a wireframe object. The override state decides, so
        // wireframe asked for by command holds even when a pass owns the fill mode.
        m_context->RSSetState(m_overrideState.m_rasterDesc.FillMode == D3D11_FILL_WIREFRAME ? entry->m_state.m_wireframeRasterState
                                                                                           : entry->m_state.m_rasterState);
        copyBytes(m_appliedState.m_rasterDesc, m_requestedState.m_rasterDesc);
    }
    // The stencil reference is part of what is applied: a pass that only
    // changes it still reaches the context.
    if (force || !sameBytes(m_requestedState.m_depthDesc, m_appliedState.m_depthDesc) ||
        source.m_stencilRef != m_appliedState.m_stencilRef) {
        m_context->OMSetDepthStencilState(entry->m_state.m_depthStencilState, source.m_stencilRef);
        copyBytes(m_appliedState.m_depthDesc, m_requestedState.m_depthDesc);
        m_appliedState.m_stencilRef = source.m_stencilRef;
    }
    if (force || !sameBytes(m_requestedState.m_blendDesc, m_appliedState.m_blendDesc)) {
        const FLOAT factor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // The blend factor is fixed at zero, so BLEND_FACTOR multiplies by 0 and INV_BLEND_FACTOR
        // by 1. The sample mask lets every sample through.
        m_context->OMSetBlendState(entry->m_state.m_blendState, factor, 0xFFFFFFFFu);
        copyBytes(m_appliedState.m_blendDesc, m_requestedState.m_blendDesc);
    }
    // Cleared only after all three parts have been set; the early returns above leave it standing.
    bound.m_forceStateApply = 0;
}

void PRenderInterface::releaseStateCache() {
    for (PStateCacheEntry* entry = m_stateCache; entry != nullptr;) {
        // The next pointer is read first, since the entry is gone after the delete. Storage came
        // from PMemoryBase's operator new with a placement new, so destructor and delete are
        // called separately.
        PStateCacheEntry* next = entry->m_next;
        entry->~PStateCacheEntry();
        PMemoryBase::operator delete(entry);
        entry = next;
    }
    m_stateCache = nullptr;
}

std::uint32_t PRenderInterface::getStateCacheSize() const {
    std::uint32_t count = 0;
    for (const PStateCacheEntry* entry = m_stateCache; entry != nullptr; entry = entry->m_next) {
        ++count;
    }
    return count;
}

// The hull shader must be bound before the draw, because the topology depends on it. Draws rely on
// this method for the null check of the context: once it has returned true they use m_context
// without testing it.
bool PRenderInterface::setTopologyOf(std::uint32_t kind) {
    PBoundState& bound = getBoundState();
    const D3D11_PRIMITIVE_TOPOLOGY topology = toPrimitiveTopology(kind, bound.getShader(PBindingStage::Hull) != nullptr);
    if (topology == D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED || m_context == nullptr) {
        return false;
    }
    bound.setTopology(m_context, topology);
    return true;
}

bool PRenderInterface::draw(std::uint32_t kind, std::uint32_t startVertex, std::uint32_t vertexCount) {
    if (!setTopologyOf(kind)) {
        return false;
    }
    // An empty draw succeeds with the topology set, but is not counted.
    if (vertexCount == 0) {
        return true;
    }
    // Skipping leaves out only the device call. Topology and statistics are handled as usual, so
    // the counts do not depend on the flag.
    if (!m_drawsSkipped) {
        m_context->Draw(vertexCount, startVertex);
    }
    PDrawStatistics& statistics = getBoundState().m_statistics;
    statistics.m_vertexCount += vertexCount;
    statistics.m_drawCalls += 1;
    return true;
}

bool PRenderInterface::drawInstanced(std::uint32_t kind, std::uint32_t startVertex, std::uint32_t vertexCount,
                                     std::uint32_t instanceCount) {
    // Unlike draw, an empty call leaves the topology alone and needs no context; it only reports
    // whether the kind could be drawn.
    if (vertexCount == 0 || instanceCount == 0) {
        return toPrimitiveTopology(kind, getBoundState().getShader(PBindingStage::Hull) != nullptr) !=
               D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
    }
    if (!setTopologyOf(kind)) {
        return false;
    }
    if (!m_drawsSkipped) {
        m_context->DrawInstanced(vertexCount, instanceCount, startVertex, 0);
    }
    PDrawStatistics& statistics = getBoundState().m_statistics;
    // Counts the vertices of all instances: 36 vertices in 10 instances add 360, but only one draw
    // call.
    statistics.m_vertexCount += vertexCount * instanceCount;
    statistics.m_drawCalls += 1;
    return true;
}

// A null block, an unbound one or a missing copy binds a null index buffer instead of failing. The
// caller must have checked the context, which setTopologyOf does for the draws.
void PRenderInterface::bindIndexBuffer(PGeometry::PIndexDataBlockD3D11* block, std::uint32_t copy) {
    ID3D11Buffer* buffer = nullptr;
    UINT offset = 0;
    DXGI_FORMAT format = DXGI_FORMAT_R16_UINT;
    if (block != nullptr) {
        format = indexFormatSize(*block) == 4 ? DXGI_FORMAT_R32_UINT : DXGI_FORMAT_R16_UINT;
        if (block->isBound()) {
            if (PGeometry::PIndexDataBlockBufferD3D11* record = block->m_buffers.at(copy)) {
                buffer = record->m_buffer;
                offset = record->m_offset;
            }
        }
    }
    m_context->IASetIndexBuffer(buffer, format, offset);
}

bool PRenderInterface::drawIndexedPrimitives(std::uint32_t kind, std::uint32_t indexCount, PGeometry::PIndexDataBlockD3D11* block,
                                             std::uint32_t copy, std::uint32_t startIndex) {
    if (!setTopologyOf(kind)) {
        return false;
    }
    // Runs even when draws are skipped, so the context's index buffer follows each call.
    bindIndexBuffer(block, copy);
    if (!m_drawsSkipped) {
        m_context->DrawIndexed(indexCount, startIndex, 0);
    }
    PDrawStatistics& statistics = getBoundState().m_statistics;
    statistics.m_vertexCount += indexCount;
    statistics.m_drawCalls += 1;
    return true;
}

bool PRenderInterface::drawIndexedInstanced(std::uint32_t kind, std::uint32_t indexCount, PGeometry::PIndexDataBlockD3D11* block,
                                            std::uint32_t copy, std::uint32_t instanceCount) {
    if (!setTopologyOf(kind)) {
        return false;
    }
    bindIndexBuffer(block, copy);
    if (!m_drawsSkipped) {
        m_context->DrawIndexedInstanced(indexCount, instanceCount, 0, 0, 0);
    }
    PDrawStatistics& statistics = getBoundState().m_statistics;
    statistics.m_vertexCount += indexCount * instanceCount;
    statistics.m_drawCalls += 1;
    return true;
}

// A missing context is not an error: the call returns success and counts nothing.
PResult PRenderInterface::dispatch(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    if (m_context != nullptr) {
        if (!m_drawsSkipped) {
            m_context->Dispatch(x, y, z);
        }
        getBoundState().m_statistics.m_computeDispatches += 1;
    }
    return ZE_RESULT_NO_ERROR;
}

bool PRenderInterface::drawInstancedIndirect(std::uint32_t kind, PIndirectArgsBufferD3D11* arguments) {
    if (arguments == nullptr || !setTopologyOf(kind)) {
        return false;
    }
    // The buffer is fetched even when draws are skipped, so whatever argumentBuffer does with the
    // context still happens.
    ID3D11Buffer* argumentBuffer = arguments->argumentBuffer(m_context);
    if (!m_drawsSkipped) {
        m_context->DrawInstancedIndirect(argumentBuffer, 0);
    }
    return true;
}

bool PRenderInterface::drawIndexedInstancedIndirect(std::uint32_t kind, PIndirectArgsBufferD3D11* arguments,
                                                    PGeometry::PIndexDataBlockD3D11* block, std::uint32_t copy) {
    // The null test comes first, so a call without arguments changes neither topology nor index
    // buffer.
    if (arguments == nullptr || !setTopologyOf(kind)) {
        return false;
    }
    bindIndexBuffer(block, copy);
    ID3D11Buffer* argumentBuffer = arguments->argumentBuffer(m_context);
    if (!m_drawsSkipped) {
        m_context->DrawIndexedInstancedIndirect(argumentBuffer, 0);
    }
    return true;
}

PResult PRenderInterface::dispatchIndirect(PIndirectArgsBufferD3D11* arguments) {
    if (m_context != nullptr && arguments != nullptr) {
        ID3D11Buffer* argumentBuffer = arguments->argumentBuffer(m_context);
        if (!m_drawsSkipped) {
            m_context->DispatchIndirect(argumentBuffer, 0);
        }
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PRendering
}  // namespace Zizuz
