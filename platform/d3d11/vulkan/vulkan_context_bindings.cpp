// Bindings of the Vulkan context.
// Implements: every binding held with a reference until it is replaced, the
// state cleared or the device released; the interface's slot limits (calls
// past them are dropped and logged); outputs that take the subresources they
// write out of the shader-resource slots; initial counts of unordered views
// written into their counters; a change of outputs ends the rendering going on
// (binding the same outputs or unordered views again does not, and neither
// ends leave the clears waiting for a view to record).
// Does not: class instances (a call with any is dropped, logged).
#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/d3d11/held_references.h"
#include "platform/d3d11/vulkan/vulkan_context.h"
#include "platform/d3d11/vulkan/vulkan_device.h"
#include "platform/d3d11/vulkan/vulkan_resource.h"
#include "platform/d3d11/vulkan/vulkan_view.h"

namespace Platform::D3D11 {
namespace {

// Treats each range as half-open, first up to first + count. Mips 0 and 1 (first 0, count 2)
// against mip 2 (first 2, count 1) gives 0 < 3 but not 2 < 2, so they are apart; against mip 1
// both tests hold and they overlap.
bool viewRangesOverlap(UINT firstA, UINT countA, UINT firstB, UINT countB) { return firstA < firstB + countB && firstB < firstA + countA; }

// Decides whether a write through one view can reach what the other reads. unbindReadersOf and
// setViews both rely on it, so an answer of false here lets a reader and a writer stay bound
// together.
bool viewsOverlap(const VulkanViewBase& a, const VulkanViewBase& b) {
    if (a.resource != b.resource) {
        return false;
    }
    // Element ranges are not compared, so any two views of the same buffer count as overlapping,
    // even when they cover separate parts of it.
    if (a.target->isBuffer()) {
        return true;
    }
    // Both the mip and the slice ranges must meet. A target on mip 0, slice 0 leaves a reader of
    // mip 0, slice 1 bound, and likewise a reader of mip 1, slice 0.
    const bool mips = viewRangesOverlap(a.extent.firstMip, a.extent.mipCount, b.extent.firstMip, b.extent.mipCount);
    // A shader-resource view of a volume selects mips but no depth slices, so sharing a mip is
    // enough to conflict.
    if (a.target->dimension == D3D11_RESOURCE_DIMENSION_TEXTURE3D) {
        return mips;
    }
    return mips && viewRangesOverlap(a.extent.firstSlice, a.extent.sliceCount, b.extent.firstSlice, b.extent.sliceCount);
}

// The values index VulkanBindings::stages, so their order must stay that of the array: vertex,
// pixel, geometry, hull, domain, compute.
enum Stage { kVertex, kPixel, kGeometry, kHull, kDomain, kCompute };

}  // namespace

// Overwrites the pointers without releasing them, so it may run only when no slot holds a
// reference: in the constructor, and at the end of dropBindings.
void VulkanContext::resetState() {
    std::memset(&m_state, 0, sizeof m_state);
    m_state.indexFormat = DXGI_FORMAT_UNKNOWN;
    m_state.topology = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
    // Zero is not the default for these: the interface starts with a blend factor of 1 in each
    // channel and a sample mask with all bits set.
    for (FLOAT& factor : m_state.blendFactor) {
        factor = 1.0f;
    }
    m_state.sampleMask = D3D11_DEFAULT_SAMPLE_MASK;
}

void VulkanContext::releaseBindings() {
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    // The waiting clears hold their views too: recorded now, they let go.
    endRendering();
    // Comes after endRendering, so the open rendering is closed before the references to its
    // outputs go.
    dropBindings();
}

// Differs from releaseBindings in closing the rendering without recording the waiting clears or a
// barrier. The clears hold their own references to their views, so they survive the release of the
// bindings.
void VulkanContext::ClearState() {
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    // Clears waiting for their views keep waiting.
    closeRendering();
    dropBindings();
}

// Takes no lock and ends no rendering itself; both callers do so first. Counts, strides, offsets
// and the other plain values are put back by resetState at the end.
void VulkanContext::dropBindings() {
    for (VulkanStageBindings& stage : m_state.stages) {
        hold(stage.shader, static_cast<IUnknown*>(nullptr));
        releaseAll(stage.views);
        releaseAll(stage.samplers);
        releaseAll(stage.constantBuffers);
    }
    releaseAll(m_state.computeViews);
    hold(m_state.inputLayout, static_cast<ID3D11InputLayout*>(nullptr));
    releaseAll(m_state.vertexBuffers);
    hold(m_state.indexBuffer, static_cast<ID3D11Buffer*>(nullptr));
    hold(m_state.rasterizer, static_cast<ID3D11RasterizerState*>(nullptr));
    releaseAll(m_state.targets);
    hold(m_state.depthStencil, static_cast<ID3D11DepthStencilView*>(nullptr));
    releaseAll(m_state.outputViews);
    hold(m_state.blend, static_cast<ID3D11BlendState*>(nullptr));
    hold(m_state.depthState, static_cast<ID3D11DepthStencilState*>(nullptr));
    // Safe to zero the whole structure only now that every interface pointer in it has been let
    // go.
    resetState();
}

// A null shader empties the stage. A call with class instances is dropped whole, so the shader
// bound before it stays.
void VulkanContext::setShader(int stage, IUnknown* shader, UINT instanceCount, const char* call) {
    if (instanceCount != 0) {
        refuse(call);
        return;
    }
    hold(m_state.stages[stage].shader, shader);
}

// Takes a view about to be bound for writing out of the way of its readers: each shader-resource
// slot of all six stages whose view overlaps it is set to null. setViews guards the opposite
// order, where the output is bound first and the reader comes later.
void VulkanContext::unbindReadersOf(ID3D11View* written) {
    VulkanViewBase* writes = vulkanView(written);
    if (writes == nullptr) {
        return;
    }
    for (VulkanStageBindings& stage : m_state.stages) {
        // A reference to the slot itself, because hold replaces the pointer stored there.
        for (ID3D11ShaderResourceView*& slot : stage.views) {
            VulkanViewBase* read = vulkanView(slot);
            if (read != nullptr && viewsOverlap(*read, *writes)) {
                hold(slot, static_cast<ID3D11ShaderResourceView*>(nullptr));
            }
        }
    }
}

void VulkanContext::setViews(int stage, UINT start, UINT count, ID3D11ShaderResourceView* const* views, const char* call) {
    // Testing start first keeps the subtraction from wrapping, and start + count, which could
    // wrap, is never formed. With 128 slots, start 120 and count 16 are refused since 16 > 8;
    // start 128 with count 0 passes and binds nothing.
    if (start > D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT || count > D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT - start) {
        refuse(call);
        return;
    }
    for (UINT i = 0; i < count; ++i) {
        // A null array unbinds the whole range, as an array of null views would.
        ID3D11ShaderResourceView* view = views != nullptr ? views[i] : nullptr;
        // A view of what the outputs write reads as null, as the interface binds it.
        VulkanViewBase* read = vulkanView(view);
        if (read != nullptr) {
            auto written = [&](ID3D11View* output) {
                VulkanViewBase* writes = vulkanView(output);
                return writes != nullptr && viewsOverlap(*writes, *read);
            };
            // Outputs of both kinds are checked whatever the stage, so a view written by compute
            // is also kept out of the pixel stage's slots.
            bool conflict = written(m_state.depthStencil);
            for (ID3D11RenderTargetView* target : m_state.targets) conflict = conflict || written(target);
            for (ID3D11UnorderedAccessView* output : m_state.outputViews) conflict = conflict || written(output);
            for (ID3D11UnorderedAccessView* output : m_state.computeViews) conflict = conflict || written(output);
            if (conflict) {
                // The slot is still written, with null: the view it held before is released and
                // does not stay bound in place of the rejected one.
                view = nullptr;
            }
        }
        hold(m_state.stages[stage].views[start + i], view);
    }
}

void VulkanContext::setSamplers(int stage, UINT start, UINT count, ID3D11SamplerState* const* samplers, const char* call) {
    // The same wrap-free limit as in setViews. A refused call leaves all slots of the stage as
    // they were.
    if (start > D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT || count > D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT - start) {
        refuse(call);
        return;
    }
    for (UINT i = 0; i < count; ++i) {
        hold(m_state.stages[stage].samplers[start + i], samplers != nullptr ? samplers[i] : nullptr);
    }
}

void VulkanContext::setConstantBuffers(int stage, UINT start, UINT count, ID3D11Buffer* const* buffers, const char* call) {
    if (start > D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT || count > D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT - start) {
        refuse(call);
        return;
    }
    // Slots outside the given range keep their buffers; a null array unbinds those inside it.
    for (UINT i = 0; i < count; ++i) {
        hold(m_state.stages[stage].constantBuffers[start + i], buffers != nullptr ? buffers[i] : nullptr);
    }
}

// Shared by the compute views and the output views, with slots pointing at the array to fill. It
// returns false before changing anything when the range does not fit, and leaves the logging to
// the caller, which knows the call's name.
bool VulkanContext::setUnorderedViews(ID3D11UnorderedAccessView** slots, UINT start, UINT count, ID3D11UnorderedAccessView* const* views,
                                      const UINT* initialCounts) {
    if (start > D3D11_PS_CS_UAV_REGISTER_COUNT || count > D3D11_PS_CS_UAV_REGISTER_COUNT - start) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    for (UINT i = 0; i < count; ++i) {
        ID3D11UnorderedAccessView* view = views != nullptr ? views[i] : nullptr;
        // Runs before the view is held, so no shader-resource slot still reads what the new view
        // can write.
        unbindReadersOf(view);
        hold(slots[start + i], view);
        VulkanViewBase* counted = vulkanView(view);
        // An initial count of 0xFFFFFFFF means keep the counter's present value, so nothing is
        // recorded for it, nor for views without a counter buffer.
        if (counted != nullptr && counted->counter.buffer != VK_NULL_HANDLE && initialCounts != nullptr && initialCounts[i] != 0xFFFFFFFFu) {
            // Vulkan does not allow a buffer fill inside a rendering, so the open one is ended
            // first. The fill writes the count into the first four bytes of the counter, and the
            // barrier behind it orders later uses of the counter after the write.
            endRendering();
            vkCmdFillBuffer(m_queue.commandsOutsideRendering(), counted->counter.buffer, 0, 4, initialCounts[i]);
            m_queue.barrier();
        }
    }
    return true;
}

void VulkanContext::setOutputs(UINT count, ID3D11RenderTargetView* const* views, ID3D11DepthStencilView* depthStencil) {
    std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
    // Compares the full set of outputs before touching any, since closing and reopening a
    // rendering for a repeated binding would be wasted work.
    bool same = depthStencil == m_state.depthStencil;
    for (UINT i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT && same; ++i) {
        // Slots from count onwards are wanted as null. With two targets bound, a call with count 1
        // and the same first view therefore differs at slot 1 and counts as a change.
        same = (i < count && views != nullptr ? views[i] : nullptr) == m_state.targets[i];
    }
    if (same) {
        // The rendering into them goes on; no reader of them can be bound.
        return;
    }
    // Must come before the outputs are replaced, as the open rendering draws into the old ones. No
    // barrier is recorded here; work that later touches what was written brings its own.
    closeRendering();
    // Walks all the slots and not just count of them, so targets left over from a longer binding
    // are released.
    for (UINT i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i) {
        ID3D11RenderTargetView* view = i < count && views != nullptr ? views[i] : nullptr;
        unbindReadersOf(view);
        hold(m_state.targets[i], view);
    }
    unbindReadersOf(depthStencil);
    hold(m_state.depthStencil, depthStencil);
}

// The class-instance array is ignored in all six of these calls; its count alone is passed on, so
// that setShader can refuse it.
void VulkanContext::VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const*, UINT count) { setShader(kVertex, shader, count, "VSSetShader"); }
void VulkanContext::PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const*, UINT count) { setShader(kPixel, shader, count, "PSSetShader"); }
void VulkanContext::GSSetShader(ID3D11GeometryShader* shader, ID3D11ClassInstance* const*, UINT count) {
    setShader(kGeometry, shader, count, "GSSetShader");
}
void VulkanContext::HSSetShader(ID3D11HullShader* shader, ID3D11ClassInstance* const*, UINT count) { setShader(kHull, shader, count, "HSSetShader"); }
void VulkanContext::DSSetShader(ID3D11DomainShader* shader, ID3D11ClassInstance* const*, UINT count) { setShader(kDomain, shader, count, "DSSetShader"); }
void VulkanContext::CSSetShader(ID3D11ComputeShader* shader, ID3D11ClassInstance* const*, UINT count) {
    setShader(kCompute, shader, count, "CSSetShader");
}

// Generates the three slot-binding calls of one stage. The prefix is pasted into the method name
// and also turned into text for the log, so VS yields VSSetSamplers and the string
// "VSSetSamplers".
#define ZIZUZ_STAGE_CALLS(prefix, stage)                                                                                  \
    void VulkanContext::prefix##SetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) {      \
        setViews(stage, start, count, views, #prefix "SetShaderResources");                                             \
    }                                                                                                                   \
    void VulkanContext::prefix##SetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) {               \
        setSamplers(stage, start, count, samplers, #prefix "SetSamplers");                                              \
    }                                                                                                                   \
    void VulkanContext::prefix##SetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) {               \
        setConstantBuffers(stage, start, count, buffers, #prefix "SetConstantBuffers");                                 \
    }
ZIZUZ_STAGE_CALLS(VS, kVertex)
ZIZUZ_STAGE_CALLS(PS, kPixel)
ZIZUZ_STAGE_CALLS(GS, kGeometry)
ZIZUZ_STAGE_CALLS(HS, kHull)
ZIZUZ_STAGE_CALLS(DS, kDomain)
ZIZUZ_STAGE_CALLS(CS, kCompute)
#undef ZIZUZ_STAGE_CALLS

void VulkanContext::CSSetUnorderedAccessViews(UINT start, UINT count, ID3D11UnorderedAccessView* const* views, const UINT* initialCounts) {
    // Binding compute views does not by itself close an open rendering; only writing an initial
    // count does.
    if (!setUnorderedViews(m_state.computeViews, start, count, views, initialCounts)) {
        refuse("CSSetUnorderedAccessViews");
    }
}

void VulkanContext::IASetInputLayout(ID3D11InputLayout* layout) { hold(m_state.inputLayout, layout); }

void VulkanContext::IASetVertexBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers, const UINT* strides, const UINT* offsets) {
    // Strides and offsets are required whenever count is not zero, even if the buffers array is
    // null to unbind, because the loop reads them for each slot.
    if (start > D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT || count > D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT - start ||
        (count > 0 && (strides == nullptr || offsets == nullptr))) {
        refuse("IASetVertexBuffers");
        return;
    }
    for (UINT i = 0; i < count; ++i) {
        hold(m_state.vertexBuffers[start + i], buffers != nullptr ? buffers[i] : nullptr);
        m_state.strides[start + i] = strides[i];
        m_state.offsets[start + i] = offsets[i];
    }
}

void VulkanContext::IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) {
    // Only 16-bit and 32-bit indices are accepted. The format is not checked for a null buffer, so
    // unbinding with DXGI_FORMAT_UNKNOWN works.
    if (buffer != nullptr && format != DXGI_FORMAT_R16_UINT && format != DXGI_FORMAT_R32_UINT) {
        refuse("IASetIndexBuffer");
        return;
    }
    hold(m_state.indexBuffer, buffer);
    m_state.indexFormat = format;
    m_state.indexOffset = offset;
}

void VulkanContext::IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) {
    // The enumeration has gaps, so three ranges are tested: 0 to 5 for the plain topologies, 10 to
    // 13 for those with adjacency and 33 to 64 for patches. A value such as 7 falls between them
    // and is refused, leaving the previous topology bound.
    const bool valid = (topology >= D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED && topology <= D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP) ||
                       (topology >= D3D11_PRIMITIVE_TOPOLOGY_LINELIST_ADJ && topology <= D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP_ADJ) ||
                       (topology >= D3D11_PRIMITIVE_TOPOLOGY_1_CONTROL_POINT_PATCHLIST &&
                        topology <= D3D11_PRIMITIVE_TOPOLOGY_32_CONTROL_POINT_PATCHLIST);
    if (!valid) {
        refuse("IASetPrimitiveTopology");
        return;
    }
    m_state.topology = topology;
}

void VulkanContext::RSSetState(ID3D11RasterizerState* state) { hold(m_state.rasterizer, state); }

void VulkanContext::RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports) {
    if (count > D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE || (count > 0 && viewports == nullptr)) {
        refuse("RSSetViewports");
        return;
    }
    // Entries at and past the count keep their old values, so readers must go by viewportCount. A
    // count of 0 leaves no viewport bound and needs no array.
    m_state.viewportCount = count;
    for (UINT i = 0; i < count; ++i) {
        m_state.viewports[i] = viewports[i];
    }
}

void VulkanContext::RSSetScissorRects(UINT count, const D3D11_RECT* rects) {
    if (count > D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE || (count > 0 && rects == nullptr)) {
        refuse("RSSetScissorRects");
        return;
    }
    // As with viewports, only the first scissorCount rectangles are current.
    m_state.scissorCount = count;
    for (UINT i = 0; i < count; ++i) {
        m_state.scissors[i] = rects[i];
    }
}

void VulkanContext::OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views, ID3D11DepthStencilView* depthStencil) {
    if (count > D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT) {
        refuse("OMSetRenderTargets");
        return;
    }
    setOutputs(count, views, depthStencil);
    // This call also unbinds the unordered views of the output stage, and does so even when
    // setOutputs found the same targets and returned early.
    releaseAll(m_state.outputViews);
}

void VulkanContext::OMSetRenderTargetsAndUnorderedAccessViews(UINT renderTargetCount, ID3D11RenderTargetView* const* views,
                                                              ID3D11DepthStencilView* depthStencil, UINT uavStart, UINT uavCount,
                                                              ID3D11UnorderedAccessView* const* uavs, const UINT* initialCounts) {
    // The two keep values are markers, not counts. They are recognised before the limit checks,
    // which would otherwise reject them as too large.
    const bool keepTargets = renderTargetCount == D3D11_KEEP_RENDER_TARGETS_AND_DEPTH_STENCIL;
    const bool keepViews = uavCount == D3D11_KEEP_UNORDERED_ACCESS_VIEWS;
    // Both halves are checked before either is applied, so a refused call changes neither the
    // targets nor the views.
    if ((!keepTargets && renderTargetCount > D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT) ||
        (!keepViews && (uavStart > D3D11_PS_CS_UAV_REGISTER_COUNT || uavCount > D3D11_PS_CS_UAV_REGISTER_COUNT - uavStart))) {
        refuse("OMSetRenderTargetsAndUnorderedAccessViews");
        return;
    }
    if (!keepTargets) {
        setOutputs(renderTargetCount, views, depthStencil);
    }
    if (!keepViews) {
        std::lock_guard<std::recursive_mutex> guard(m_queue.lock());
        // The views bound already (none, most often) and no counter to set
        // change nothing. Other views end the rendering going on; what the
        // draws read and write through them is theirs to settle.
        ID3D11UnorderedAccessView* wanted[D3D11_PS_CS_UAV_REGISTER_COUNT] = {};
        bool counters = false;
        for (UINT i = 0; i < uavCount; ++i) {
            // Builds the whole array as it should look afterwards, with null outside the given
            // range. With uavStart 1 and uavCount 1, only slot 1 is set, so a view still bound in
            // slot 2 makes the arrays differ and gets released.
            wanted[uavStart + i] = uavs != nullptr ? uavs[i] : nullptr;
            // A count to write forces the rebinding path even when the views are the same, since
            // setUnorderedViews is what records it.
            counters = counters || (wanted[uavStart + i] != nullptr && initialCounts != nullptr && initialCounts[i] != 0xFFFFFFFFu);
        }
        if (counters || !std::equal(std::begin(wanted), std::end(wanted), std::begin(m_state.outputViews))) {
            closeRendering();
            // setUnorderedViews touches only its own range, so the slots outside it must be
            // emptied here. Its result needs no check, the range having passed the same test
            // above.
            releaseAll(m_state.outputViews);
            setUnorderedViews(m_state.outputViews, uavStart, uavCount, uavs, initialCounts);
        }
    }
}

void VulkanContext::OMSetBlendState(ID3D11BlendState* state, const FLOAT blendFactor[4], UINT sampleMask) {
    hold(m_state.blend, state);
    for (int i = 0; i < 4; ++i) {
        // A null factor stands for 1 in all four channels, the same default resetState gives.
        m_state.blendFactor[i] = blendFactor != nullptr ? blendFactor[i] : 1.0f;
    }
    m_state.sampleMask = sampleMask;
}

void VulkanContext::OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT stencilRef) {
    hold(m_state.depthState, state);
    // The reference value is stored apart from the state object, so it is kept even when the state
    // is null.
    m_state.stencilRef = stencilRef;
}

}  // namespace Platform::D3D11
