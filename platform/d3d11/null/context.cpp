// Bindings, draws, dispatches and queries of the null context.
// Implements: every binding held with a reference until it is replaced, the
// state cleared or the device and context released; the slot limits of the
// interface (calls past them are dropped and logged as refused); outputs that
// take the subresources they write out of the shader-resource slots, and
// shader-resource views of subresources being written bound as null; hidden
// counters set through initial counts; draws and dispatches recorded with
// their arguments (indirect ones with the words read from the argument
// buffer); timestamps from the platform clock, disjoint queries with its
// frequency, occlusion queries that count no samples.
// Does not: rasterise, run shaders or test depth; draws are recorded, not drawn.
#include "platform/d3d11/null/context.h"

#include <cstring>

#include "platform/d3d11/held_references.h"
#include "platform/d3d11/null/device.h"
#include "platform/d3d11/null/resource.h"
#include "platform/d3d11/null/state.h"
#include "platform/d3d11/null/view.h"
#include "platform/os/clock.h"

namespace Platform::D3D11 {
namespace {

// Turns the calls of the D3D11 context interface into changes of one shared pipeline state and
// entries in a command log. A setter that has limits checks its arguments first and logs a refusal
// without touching the state; otherwise it swaps references in the slots and records what the
// caller asked for. Views that read and views that write the same subresource are kept apart from
// both sides: binding an output clears the overlapping shader-resource slots, and binding a shader
// resource looks for an overlapping output. Queries carry their own phase, so Begin, End and
// GetData depend on being called in that order.
template <class T>
void copyObjects(NullCommand& command, T* const* objects, UINT count) {
    for (UINT i = 0; i < count && i < 4 && objects != nullptr; ++i) {
        command.objects[i] = objects[i];
    }
}

// Half-open ranges, so ranges that merely touch do not overlap: mips 0 to 1 (first 0, count 2)
// against mip 2 (first 2, count 1) gives 0 < 3 but not 2 < 2, hence false.
bool rangesOverlap(UINT firstA, UINT countA, UINT firstB, UINT countB) { return firstA < firstB + countB && firstB < firstA + countA; }

// Decides whether two views share a subresource, the unit in which reading and writing conflict.
// The test is symmetric, so both isBoundForWriting and unbindReadersOf can use it with the
// arguments either way round.
bool viewsOverlap(const ViewBase& a, const ViewBase& b) {
    if (a.resource != b.resource) {
        return false;
    }
    // A buffer is a single subresource, so two views of it conflict even when their element ranges
    // are disjoint.
    if (a.memory->dimension == D3D11_RESOURCE_DIMENSION_BUFFER) {
        return true;
    }
    // In a volume texture a whole mip level is one subresource, so depth slices do not separate
    // two views; only the mip ranges are compared.
    if (a.memory->dimension == D3D11_RESOURCE_DIMENSION_TEXTURE3D) {
        return rangesOverlap(a.extent.firstMip, a.extent.mipCount, b.extent.firstMip, b.extent.mipCount);
    }
    // Mips and array slices must both intersect. Writing mip 0 of a slice while reading mip 1 of
    // the same slice is therefore allowed, which is what a mip chain rendered level by level
    // relies on.
    return rangesOverlap(a.extent.firstMip, a.extent.mipCount, b.extent.firstMip, b.extent.mipCount) &&
           rangesOverlap(a.extent.firstSlice, a.extent.sliceCount, b.extent.firstSlice, b.extent.sliceCount);
}

// The enum has gaps, so three runs are tested instead of one upper bound: 0 to 5 for the plain
// topologies, 10 to 13 for those with adjacency and 33 to 64 for patch lists. A value such as 6 or
// 20 falls between them and is rejected.
bool validTopology(D3D11_PRIMITIVE_TOPOLOGY topology) {
    return (topology >= D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED && topology <= D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP) ||
           (topology >= D3D11_PRIMITIVE_TOPOLOGY_LINELIST_ADJ && topology <= D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP_ADJ) ||
           (topology >= D3D11_PRIMITIVE_TOPOLOGY_1_CONTROL_POINT_PATCHLIST && topology <= D3D11_PRIMITIVE_TOPOLOGY_32_CONTROL_POINT_PATCHLIST);
}

// Writes the default state over whatever is there. It releases nothing: slots that still hold
// references must be emptied first, as releaseBindings does, or those references are lost.
void resetPipeline(NullPipelineState& state) {
    // Zero bytes give null pointers, zero counts and zero offsets; the fields set below are the
    // ones written explicitly, among them the blend factor and sample mask, whose defaults are not
    // zero.
    std::memset(&state, 0, sizeof state);
    state.indexFormat = DXGI_FORMAT_UNKNOWN;
    state.topology = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
    for (FLOAT& factor : state.blendFactor) {
        factor = 1.0f;
    }
    state.sampleMask = D3D11_DEFAULT_SAMPLE_MASK;
}

}  // namespace

// The state must be reset before the first setter runs, because hold releases whatever non-null
// pointer it finds in a slot.
NullContext::NullContext(NullDevice* device) : ImmediateContextOf(device) { resetPipeline(m_state); }

// The device released every binding when its last public reference went, before it can be destroyed.
NullContext::~NullContext() = default;

// Appends an entry with its arguments and objects zeroed and returns a reference into the ring, so
// the caller can fill in the rest. Fill it before recording anything else: the ring reuses its
// entries, and a later command can overwrite this one.
NullCommand& NullContext::record(NullCommandKind kind, NullStage stage) {
    NullCommand command{};
    command.kind = kind;
    command.stage = stage;
    return m_log.record(command);
}

// The refused call is logged under the kind Refused with its own kind in args[0]. A count of Draw
// or SetSamplers entries thus covers accepted calls only, while a test can still find out which
// call was dropped.
void NullContext::refuse(NullCommandKind kind) { record(NullCommandKind::Refused).args[0] = static_cast<std::uint32_t>(kind); }

// Gives back the references of all stages, the input assembler and the output merger, then
// restores the defaults. The order matters: resetPipeline overwrites the pointers, so it has to
// come after the last release.
void NullContext::releaseBindings() {
    for (NullStageBindings& stage : m_state.stages) {
        hold(stage.shader, static_cast<IUnknown*>(nullptr));
        releaseAll(stage.shaderResources);
        releaseAll(stage.samplers);
        releaseAll(stage.constantBuffers);
    }
    releaseAll(m_state.computeUnorderedAccessViews);
    hold(m_state.inputLayout, static_cast<ID3D11InputLayout*>(nullptr));
    releaseAll(m_state.vertexBuffers);
    hold(m_state.indexBuffer, static_cast<ID3D11Buffer*>(nullptr));
    hold(m_state.rasterizerState, static_cast<ID3D11RasterizerState*>(nullptr));
    releaseAll(m_state.renderTargets);
    hold(m_state.depthStencil, static_cast<ID3D11DepthStencilView*>(nullptr));
    releaseAll(m_state.outputUnorderedAccessViews);
    hold(m_state.blendState, static_cast<ID3D11BlendState*>(nullptr));
    hold(m_state.depthStencilState, static_cast<ID3D11DepthStencilState*>(nullptr));
    resetPipeline(m_state);
}

// Shader stages.
void NullContext::setShader(NullStage stage, IUnknown* shader, UINT instanceCount) {
    // Class instances are not supported, so a call that passes some is refused and the shader
    // bound before stays in place. A null shader with no instances is accepted and unbinds the
    // stage.
    if (instanceCount != 0) {
        refuse(NullCommandKind::SetShader);
        return;
    }
    hold(m_state.stages[static_cast<int>(stage)].shader, shader);
    record(NullCommandKind::SetShader, stage).objects[0] = shader;
}

// Tells whether an output slot currently writes a subresource that the given view reads. The
// output merger and the compute slots are all searched whatever stage the reader is meant for, so
// a compute output also blocks a pixel-shader binding. The view passed in must not be null.
bool NullContext::isBoundForWriting(ViewBase* read) const {
    auto writes = [read](ID3D11View* view) {
        ViewBase* written = viewBase(view);
        // Empty slots give no base view and count as not writing.
        return written != nullptr && viewsOverlap(*written, *read);
    };
    for (ID3D11RenderTargetView* view : m_state.renderTargets) {
        if (writes(view)) {
            return true;
        }
    }
    if (writes(m_state.depthStencil)) {
        return true;
    }
    for (ID3D11UnorderedAccessView* view : m_state.outputUnorderedAccessViews) {
        if (writes(view)) {
            return true;
        }
    }
    for (ID3D11UnorderedAccessView* view : m_state.computeUnorderedAccessViews) {
        if (writes(view)) {
            return true;
        }
    }
    return false;
}

// The counterpart of isBoundForWriting: once an output is bound, overlapping shader-resource views
// are dropped from all stages. A null view is accepted, so callers can pass on an empty slot
// without testing it.
void NullContext::unbindReadersOf(ViewBase* written) {
    if (written == nullptr) {
        return;
    }
    for (NullStageBindings& stage : m_state.stages) {
        for (ID3D11ShaderResourceView*& slot : stage.shaderResources) {
            ViewBase* read = viewBase(slot);
            if (read != nullptr && viewsOverlap(*read, *written)) {
                // Clearing through hold also returns the slot's reference; assigning null directly
                // would leak it.
                hold(slot, static_cast<ID3D11ShaderResourceView*>(nullptr));
            }
        }
    }
}

void NullContext::setShaderResources(NullStage stage, UINT start, UINT count, ID3D11ShaderResourceView* const* views) {
    // Subtracting from the limit avoids an overflow that start + count could have. With 128 slots,
    // start 120 and count 10 is refused because 10 > 8, and a count near the 32-bit maximum is
    // refused too instead of wrapping round. Start 128 with count 0 passes and changes nothing.
    if (start > D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT || count > D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT - start) {
        refuse(NullCommandKind::SetShaderResources);
        return;
    }
    NullStageBindings& bindings = m_state.stages[static_cast<int>(stage)];
    for (UINT i = 0; i < count; ++i) {
        // A null array unbinds the whole range, just like an array of null pointers.
        ID3D11ShaderResourceView* view = views != nullptr ? views[i] : nullptr;
        ViewBase* read = viewBase(view);
        // A conflicting view does not make the call fail. Its slot becomes null, which also
        // removes what was bound there before, and the other slots of the call are set as usual.
        if (read != nullptr && isBoundForWriting(read)) {
            view = nullptr;
        }
        hold(bindings.shaderResources[start + i], view);
    }
    NullCommand& command = record(NullCommandKind::SetShaderResources, stage);
    command.args[0] = start;
    command.args[1] = count;
    // The log keeps the views as passed in, so a view that was bound as null because of a conflict
    // still appears here. To see what is really bound, look at the pipeline state.
    copyObjects(command, views, count);
}

void NullContext::setSamplers(NullStage stage, UINT start, UINT count, ID3D11SamplerState* const* samplers) {
    // The range is checked as a whole before the first slot changes, so a refused call leaves all
    // samplers as they were.
    if (start > D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT || count > D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT - start) {
        refuse(NullCommandKind::SetSamplers);
        return;
    }
    NullStageBindings& bindings = m_state.stages[static_cast<int>(stage)];
    for (UINT i = 0; i < count; ++i) {
        hold(bindings.samplers[start + i], samplers != nullptr ? samplers[i] : nullptr);
    }
    NullCommand& command = record(NullCommandKind::SetSamplers, stage);
    command.args[0] = start;
    command.args[1] = count;
    copyObjects(command, samplers, count);
}

void NullContext::setConstantBuffers(NullStage stage, UINT start, UINT count, ID3D11Buffer* const* buffers) {
    // Same overflow-free range test as for shader resources, with the smaller number of constant
    // buffer slots.
    if (start > D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT || count > D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT - start) {
        refuse(NullCommandKind::SetConstantBuffers);
        return;
    }
    NullStageBindings& bindings = m_state.stages[static_cast<int>(stage)];
    for (UINT i = 0; i < count; ++i) {
        hold(bindings.constantBuffers[start + i], buffers != nullptr ? buffers[i] : nullptr);
    }
    NullCommand& command = record(NullCommandKind::SetConstantBuffers, stage);
    command.args[0] = start;
    command.args[1] = count;
    copyObjects(command, buffers, count);
}

// Generates the four public setters of one stage, which differ only in prefix and shader type.
// Each forwards to the shared method with its stage, so a change of behaviour belongs there and
// not in the macro. The class instance array is ignored, but its count is passed on so that
// setShader can refuse it.
#define NULL_STAGE_SETTERS(prefix, stage, ShaderType)                                                                   \
    void NullContext::prefix##SetShader(ShaderType* shader, ID3D11ClassInstance* const*, UINT instanceCount) {          \
        setShader(stage, shader, instanceCount);                                                                        \
    }                                                                                                                   \
    void NullContext::prefix##SetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) {      \
        setShaderResources(stage, start, count, views);                                                                 \
    }                                                                                                                   \
    void NullContext::prefix##SetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) {                \
        setSamplers(stage, start, count, samplers);                                                                     \
    }                                                                                                                   \
    void NullContext::prefix##SetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) {                \
        setConstantBuffers(stage, start, count, buffers);                                                               \
    }

NULL_STAGE_SETTERS(VS, NullStage::Vertex, ID3D11VertexShader)
NULL_STAGE_SETTERS(PS, NullStage::Pixel, ID3D11PixelShader)
NULL_STAGE_SETTERS(GS, NullStage::Geometry, ID3D11GeometryShader)
NULL_STAGE_SETTERS(HS, NullStage::Hull, ID3D11HullShader)
NULL_STAGE_SETTERS(DS, NullStage::Domain, ID3D11DomainShader)
NULL_STAGE_SETTERS(CS, NullStage::Compute, ID3D11ComputeShader)
#undef NULL_STAGE_SETTERS

void NullContext::setUnorderedAccessViews(ID3D11UnorderedAccessView** slots, UINT start, UINT count,
                                          ID3D11UnorderedAccessView* const* views, const UINT* initialCounts) {
    // Fills a range in either the compute or the output slots. The range is not checked here; the
    // callers compare it with the slot limit first. Slots outside the range are left alone.
    for (UINT i = 0; i < count; ++i) {
        ID3D11UnorderedAccessView* view = views != nullptr ? views[i] : nullptr;
        hold(slots[start + i], view);
        ViewBase* base = viewBase(view);
        if (base != nullptr) {
            // Done for the compute and output slots alike, so a resource that was just read as
            // input loses those bindings as soon as it becomes writable.
            unbindReadersOf(base);
            // An initial count of 0xffffffff keeps the current counter, and a negative counter
            // marks a view without one, which stays untouched. For example, a count of 0 resets a
            // counter of 7, while 0xffffffff leaves it at 7.
            if (initialCounts != nullptr && initialCounts[i] != 0xffffffffu && base->counter >= 0) {
                base->counter = initialCounts[i];
            }
        }
    }
}

void NullContext::CSSetUnorderedAccessViews(UINT start, UINT count, ID3D11UnorderedAccessView* const* views, const UINT* initialCounts) {
    // Below feature level 11_0 compute shaders have a single unordered-access slot, so start 0
    // with count 2 is refused there but accepted from 11_0 on.
    const UINT slots = m_device->GetFeatureLevel() >= D3D_FEATURE_LEVEL_11_0 ? D3D11_PS_CS_UAV_REGISTER_COUNT : 1;
    if (start > slots || count > slots - start) {
        refuse(NullCommandKind::SetUnorderedAccessViews);
        return;
    }
    setUnorderedAccessViews(m_state.computeUnorderedAccessViews, start, count, views, initialCounts);
    NullCommand& command = record(NullCommandKind::SetUnorderedAccessViews, NullStage::Compute);
    command.args[0] = start;
    command.args[1] = count;
    // Only the first initial count is logged; without one the entry shows 0xffffffff, the value
    // that keeps a counter.
    command.args[2] = initialCounts != nullptr && count > 0 ? initialCounts[0] : 0xffffffffu;
    copyObjects(command, views, count);
}

// Input assembler.
void NullContext::IASetInputLayout(ID3D11InputLayout* inputLayout) {
    hold(m_state.inputLayout, inputLayout);
    record(NullCommandKind::SetInputLayout).objects[0] = inputLayout;
}

void NullContext::IASetVertexBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers, const UINT* strides, const UINT* offsets) {
    // Strides and offsets are needed only when there are buffers to go with them. A null buffer
    // array unbinds the range, and the two arrays may then be null as well.
    if (start > D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT || count > D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT - start ||
        (count > 0 && buffers != nullptr && (strides == nullptr || offsets == nullptr))) {
        refuse(NullCommandKind::SetVertexBuffers);
        return;
    }
    for (UINT i = 0; i < count; ++i) {
        ID3D11Buffer* buffer = buffers != nullptr ? buffers[i] : nullptr;
        hold(m_state.vertexBuffers[start + i], buffer);
        // An empty slot gets stride and offset 0, so no values of the previous buffer remain. The
        // test on buffer also keeps strides and offsets from being read when the buffer array is
        // null.
        m_state.vertexStrides[start + i] = buffer != nullptr ? strides[i] : 0;
        m_state.vertexOffsets[start + i] = buffer != nullptr ? offsets[i] : 0;
    }
    NullCommand& command = record(NullCommandKind::SetVertexBuffers);
    command.args[0] = start;
    command.args[1] = count;
    command.args[2] = count > 0 && buffers != nullptr ? strides[0] : 0;
    command.args[3] = count > 0 && buffers != nullptr ? offsets[0] : 0;
    copyObjects(command, buffers, count);
}

void NullContext::IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) {
    // Only 16-bit and 32-bit unsigned indices are accepted. When the buffer is null the format
    // does not matter, so unbinding with DXGI_FORMAT_UNKNOWN works.
    if (buffer != nullptr && format != DXGI_FORMAT_R16_UINT && format != DXGI_FORMAT_R32_UINT) {
        refuse(NullCommandKind::SetIndexBuffer);
        return;
    }
    hold(m_state.indexBuffer, buffer);
    m_state.indexFormat = format;
    m_state.indexOffset = offset;
    NullCommand& command = record(NullCommandKind::SetIndexBuffer);
    command.args[0] = format;
    command.args[1] = offset;
    command.objects[0] = buffer;
}

void NullContext::IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) {
    if (!validTopology(topology)) {
        refuse(NullCommandKind::SetPrimitiveTopology);
        return;
    }
    m_state.topology = topology;
    record(NullCommandKind::SetPrimitiveTopology).args[0] = topology;
}

// Rasterizer and output merger.
void NullContext::RSSetState(ID3D11RasterizerState* state) {
    hold(m_state.rasterizerState, state);
    record(NullCommandKind::SetRasterizerState).objects[0] = state;
}

void NullContext::RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports) {
    // A count of 0 needs no array and leaves no viewports set.
    if (count > D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE || (count > 0 && viewports == nullptr)) {
        refuse(NullCommandKind::SetViewports);
        return;
    }
    // Entries past the new count keep their old contents, so readers of the state must stop at
    // viewportCount. Setting 1 viewport after 3 leaves stale values in entries 1 and 2.
    m_state.viewportCount = count;
    for (UINT i = 0; i < count; ++i) {
        m_state.viewports[i] = viewports[i];
    }
    record(NullCommandKind::SetViewports).args[0] = count;
}

void NullContext::RSSetScissorRects(UINT count, const D3D11_RECT* rects) {
    if (count > D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE || (count > 0 && rects == nullptr)) {
        refuse(NullCommandKind::SetScissorRects);
        return;
    }
    // As with viewports, only the first scissorCount rectangles are meaningful.
    m_state.scissorCount = count;
    for (UINT i = 0; i < count; ++i) {
        m_state.scissors[i] = rects[i];
    }
    record(NullCommandKind::SetScissorRects).args[0] = count;
}

void NullContext::setOutputs(UINT count, ID3D11RenderTargetView* const* views, ID3D11DepthStencilView* depthStencil) {
    // Runs over all target slots, not just the first count: binding 2 targets also empties slots 2
    // to 7. This keeps targets of an earlier pass from remaining bound and from blocking
    // shader-resource bindings.
    for (UINT i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i) {
        ID3D11RenderTargetView* view = i < count && views != nullptr ? views[i] : nullptr;
        hold(m_state.renderTargets[i], view);
        unbindReadersOf(viewBase(view));
    }
    hold(m_state.depthStencil, depthStencil);
    unbindReadersOf(viewBase(depthStencil));
}

void NullContext::OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views, ID3D11DepthStencilView* depthStencil) {
    if (count > D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT) {
        refuse(NullCommandKind::SetRenderTargets);
        return;
    }
    setOutputs(count, views, depthStencil);
    // Render targets and pixel-shader unordered-access views share the output slots.
    for (UINT i = 0; i < count; ++i) {
        hold(m_state.outputUnorderedAccessViews[i], static_cast<ID3D11UnorderedAccessView*>(nullptr));
    }
    NullCommand& command = record(NullCommandKind::SetRenderTargets);
    command.args[0] = count;
    // At most three targets are copied, because objects[3] is reserved for the depth-stencil view.
    // With five targets the entry shows the first three, while args[0] still says 5.
    copyObjects(command, views, count < 3 ? count : 3);
    command.objects[3] = depthStencil;
}

void NullContext::OMSetRenderTargetsAndUnorderedAccessViews(UINT renderTargetCount, ID3D11RenderTargetView* const* views,
                                                            ID3D11DepthStencilView* depthStencil, UINT uavStart, UINT uavCount,
                                                            ID3D11UnorderedAccessView* const* uavs, const UINT* initialCounts) {
    // Two special counts mean that a half of the outputs stays as it is. They are huge as plain
    // numbers, so they have to be recognised before the limits are tested.
    const bool keepTargets = renderTargetCount == D3D11_KEEP_RENDER_TARGETS_AND_DEPTH_STENCIL;
    const bool keepViews = uavCount == D3D11_KEEP_UNORDERED_ACCESS_VIEWS;
    // Below feature level 11_0 there are no output slots for unordered access, so a call that sets
    // views passes only with start 0 and count 0.
    const UINT slots = m_device->GetFeatureLevel() >= D3D_FEATURE_LEVEL_11_0 ? D3D11_PS_CS_UAV_REGISTER_COUNT : 0;
    // Targets and unordered-access views share one slot numbering, so the views must start behind
    // the targets: 2 targets with views from slot 1 are refused, from slot 2 accepted. When the
    // targets are kept, renderTargetCount is no real count and this comparison is skipped.
    if ((!keepTargets && renderTargetCount > D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT) ||
        (!keepViews && (uavStart > slots || uavCount > slots - uavStart || (!keepTargets && uavCount > 0 && uavStart < renderTargetCount)))) {
        refuse(NullCommandKind::SetRenderTargetsAndUnorderedAccessViews);
        return;
    }
    if (!keepTargets) {
        setOutputs(renderTargetCount, views, depthStencil);
    }
    if (!keepViews) {
        // Views set by an earlier call go first, including those outside the new range, since
        // setUnorderedAccessViews touches only the slots from uavStart on.
        releaseAll(m_state.outputUnorderedAccessViews);
        setUnorderedAccessViews(m_state.outputUnorderedAccessViews, uavStart, uavCount, uavs, initialCounts);
    }
    NullCommand& command = record(NullCommandKind::SetRenderTargetsAndUnorderedAccessViews);
    command.args[0] = renderTargetCount;
    command.args[1] = uavStart;
    command.args[2] = uavCount;
    // With the targets kept, the view arguments had no effect, so they are left out of the entry;
    // args[0] then holds the special keep value.
    if (!keepTargets) {
        copyObjects(command, views, renderTargetCount < 3 ? renderTargetCount : 3);
        command.objects[3] = depthStencil;
    }
}

void NullContext::OMSetBlendState(ID3D11BlendState* state, const FLOAT blendFactor[4], UINT sampleMask) {
    hold(m_state.blendState, state);
    for (int i = 0; i < 4; ++i) {
        // A null factor array stands for 1 in all four components, the same as the default state.
        m_state.blendFactor[i] = blendFactor != nullptr ? blendFactor[i] : 1.0f;
    }
    m_state.sampleMask = sampleMask;
    NullCommand& command = record(NullCommandKind::SetBlendState);
    command.args[0] = sampleMask;
    command.objects[0] = state;
}

void NullContext::OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT stencilRef) {
    hold(m_state.depthStencilState, state);
    m_state.stencilRef = stencilRef;
    NullCommand& command = record(NullCommandKind::SetDepthStencilState);
    command.args[0] = stencilRef;
    command.objects[0] = state;
}

// Draws and dispatches.
void NullContext::Draw(UINT vertexCount, UINT startVertex) {
    NullCommand& command = record(NullCommandKind::Draw);
    command.args[0] = vertexCount;
    command.args[1] = startVertex;
}

void NullContext::DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) {
    NullCommand& command = record(NullCommandKind::DrawIndexed);
    command.args[0] = indexCount;
    command.args[1] = startIndex;
    // The signed offset is stored as its bit pattern, so -1 appears as 0xffffffff; cast it back to
    // a signed type when reading the log.
    command.args[2] = static_cast<std::uint32_t>(baseVertex);
}

void NullContext::DrawInstanced(UINT vertexCount, UINT instanceCount, UINT startVertex, UINT startInstance) {
    NullCommand& command = record(NullCommandKind::DrawInstanced);
    command.args[0] = vertexCount;
    command.args[1] = instanceCount;
    command.args[2] = startVertex;
    command.args[3] = startInstance;
}

void NullContext::DrawIndexedInstanced(UINT indexCount, UINT instanceCount, UINT startIndex, INT baseVertex, UINT startInstance) {
    NullCommand& command = record(NullCommandKind::DrawIndexedInstanced);
    command.args[0] = indexCount;
    command.args[1] = instanceCount;
    command.args[2] = startIndex;
    command.args[3] = static_cast<std::uint32_t>(baseVertex);
    command.args[4] = startInstance;
}

// Shared by the indirect draws and the indirect dispatch, which differ in how many 32-bit argument
// words they read: 4, 5 or 3.
void NullContext::recordIndirect(NullCommandKind kind, ID3D11Buffer* buffer, UINT offset, UINT words) {
    ResourceMemory* memory = resourceMemory(buffer);
    // The sum is formed in 64 bits so that a large offset cannot wrap and pass. For an indexed
    // draw of 5 words at offset 16 in a 32-byte buffer, 16 + 20 = 36 exceeds 32 and the call is
    // refused. A null buffer is refused as well.
    if (memory == nullptr || (memory->miscFlags & D3D11_RESOURCE_MISC_DRAWINDIRECT_ARGS) == 0 || offset % 4 != 0 ||
        static_cast<std::uint64_t>(offset) + words * 4 > memory->width) {
        refuse(kind);
        return;
    }
    NullCommand& command = record(kind);
    command.args[0] = offset;
    // The words are copied at the time of the call, so later writes to the buffer do not change
    // the entry. They follow the offset, which puts the first argument in args[1] and the last of
    // an indexed draw in args[5].
    std::memcpy(&command.args[1], memory->read(0) + offset, words * 4);
    command.objects[0] = buffer;
}

void NullContext::DrawInstancedIndirect(ID3D11Buffer* buffer, UINT offset) { recordIndirect(NullCommandKind::DrawInstancedIndirect, buffer, offset, 4); }

void NullContext::DrawIndexedInstancedIndirect(ID3D11Buffer* buffer, UINT offset) {
    recordIndirect(NullCommandKind::DrawIndexedInstancedIndirect, buffer, offset, 5);
}

void NullContext::Dispatch(UINT x, UINT y, UINT z) {
    const UINT limit = D3D11_CS_DISPATCH_MAX_THREAD_GROUPS_PER_DIMENSION;
    // Each dimension is tested on its own, and the limit itself is allowed. A dispatch with a zero
    // dimension is recorded like any other.
    if (x > limit || y > limit || z > limit) {
        refuse(NullCommandKind::Dispatch);
        return;
    }
    NullCommand& command = record(NullCommandKind::Dispatch);
    command.args[0] = x;
    command.args[1] = y;
    command.args[2] = z;
}

void NullContext::DispatchIndirect(ID3D11Buffer* buffer, UINT offset) { recordIndirect(NullCommandKind::DispatchIndirect, buffer, offset, 3); }

// Queries.
void NullContext::Begin(ID3D11Asynchronous* async) {
    auto* query = dynamic_cast<NullQuery*>(async);
    // Some kinds of query have no start and are only ended; for those Begin is refused, as it is
    // for null or a foreign object.
    if (query == nullptr || !query->begins()) {
        refuse(NullCommandKind::Begin);
        return;
    }
    query->phase = NullQuery::Phase::Building;
    record(NullCommandKind::Begin).objects[0] = async;
}

void NullContext::End(ID3D11Asynchronous* async) {
    auto* query = dynamic_cast<NullQuery*>(async);
    // A query with a start must be building, so End without Begin, or a second End in a row, is
    // refused. One without a start, such as a timestamp, can be ended at any time and again.
    if (query == nullptr || (query->begins() && query->phase != NullQuery::Phase::Building)) {
        refuse(NullCommandKind::End);
        return;
    }
    // Clears the result of an earlier use. Kinds other than the two timestamp ones below keep this
    // 0, which is why an occlusion query reports no samples.
    query->value = 0;
    if (query->kind() == D3D11_QUERY_TIMESTAMP) {
        std::int64_t ticks = 0;
        Platform::queryPerformanceCounter(&ticks);
        query->value = static_cast<UINT64>(ticks);
    } else if (query->kind() == D3D11_QUERY_TIMESTAMP_DISJOINT) {
        // The frequency of the clock the timestamps inside the interval were read from.
        std::int64_t frequency = 0;
        Platform::queryPerformanceFrequency(&frequency);
        query->value = static_cast<UINT64>(frequency);
    }
    query->phase = NullQuery::Phase::Ended;
    record(NullCommandKind::End).objects[0] = async;
}

HRESULT NullContext::GetData(ID3D11Asynchronous* async, void* data, UINT dataSize, UINT flags) {
    auto* query = dynamic_cast<NullQuery*>(async);
    // The size must match exactly, but only when there is a buffer to fill; a null buffer merely
    // asks whether the result is ready. Flags other than the one against flushing are rejected.
    if (query == nullptr || (flags & ~D3D11_ASYNC_GETDATA_DONOTFLUSH) != 0 || (data != nullptr && dataSize != query->GetDataSize())) {
        return E_INVALIDARG;
    }
    // Covers both a query never ended and one begun again, whose earlier result is no longer
    // offered. Once End has run the result is there at once, so callers never see a pending state.
    if (query->phase != NullQuery::Phase::Ended) {
        return DXGI_ERROR_INVALID_CALL;
    }
    if (data == nullptr) {
        return S_OK;
    }
    switch (query->kind()) {
        case D3D11_QUERY_EVENT: {
            const BOOL done = TRUE;
            std::memcpy(data, &done, sizeof done);
            break;
        }
        case D3D11_QUERY_OCCLUSION_PREDICATE: {
            const BOOL anyPassed = FALSE;
            std::memcpy(data, &anyPassed, sizeof anyPassed);
            break;
        }
        case D3D11_QUERY_TIMESTAMP_DISJOINT: {
            // The interval is always reported as continuous, so ticks can be converted with this
            // frequency: a difference of 5000 ticks at 10000 per second is half a second.
            const D3D11_QUERY_DATA_TIMESTAMP_DISJOINT result{query->value, FALSE};
            std::memcpy(data, &result, sizeof result);
            break;
        }
        default:
            // The remaining kinds return the 64-bit value stored by End, the clock ticks for a
            // timestamp and 0 for an occlusion query.
            std::memcpy(data, &query->value, sizeof query->value);
            break;
    }
    return S_OK;
}

void NullContext::ClearState() {
    // Only the bindings and fixed state are reset. The log keeps its entries, and ClearState is
    // appended after them.
    releaseBindings();
    record(NullCommandKind::ClearState);
}

void NullContext::Flush() { record(NullCommandKind::Flush); }

}  // namespace Platform::D3D11
