// The bound-state shadow of the immediate context.
#include "engine/d3d11/shader_stage_bindings.h"

#include <tuple>

namespace Zizuz {
namespace PRendering {
namespace {

// Narrows the dirty span past unchanged ends, moves it into the bound
// array and sends it in one call.
template <class Object, std::uint32_t Slots, class Send>
void flushSlots(PBindingSlots<Object, Slots>& slots, Send send) {
    // An empty span has its low end at Slots, so a kind on which nothing was set costs no
    // comparison and no device call.
    if (!slots.isDirty()) {
        return;
    }
    std::uint32_t low = slots.m_dirtyLow;
    std::uint32_t high = slots.m_dirtyHigh;
    // A slot may be set back to what is bound before the flush. With a span of 2 to 5 in which
    // just slot 4 differs, low steps up to 4 here and high drops to 4 below, so one slot is sent.
    // If no slot differs, low ends one past high and nothing is sent.
    while (low <= high && slots.m_pending[low] == slots.m_bound[low]) {
        ++low;
    }
    while (high > low && slots.m_pending[high] == slots.m_bound[high]) {
        --high;
    }
    if (low <= high) {
        // One call covers one contiguous range, so unchanged slots between the two ends are sent
        // again with the rest.
        for (std::uint32_t slot = low; slot <= high; ++slot) {
            slots.m_bound[slot] = slots.m_pending[slot];
        }
        send(low, high - low + 1, slots.m_bound + low);
    }
    // The span is emptied even when nothing was sent. High returns to 0 so that setPending can
    // raise it from the bottom again.
    slots.m_dirtyLow = Slots;
    slots.m_dirtyHigh = 0;
}

// The context methods that differ by stage, held as member pointers so that one flush routine can
// serve all six stages.
struct PStageSetters {
    void (ID3D11DeviceContext::*m_setViews)(UINT, UINT, ID3D11ShaderResourceView* const*);
    void (ID3D11DeviceContext::*m_setSamplers)(UINT, UINT, ID3D11SamplerState* const*);
    void (ID3D11DeviceContext::*m_setBuffers)(UINT, UINT, ID3D11Buffer* const*);
};

// Indexed by the value of PBindingStage, so the rows must keep the order of that enum: compute is
// row 3, ahead of hull and domain.
constexpr PStageSetters kSetters[kBindingStageCount] = {
    {&ID3D11DeviceContext::VSSetShaderResources, &ID3D11DeviceContext::VSSetSamplers, &ID3D11DeviceContext::VSSetConstantBuffers},
    {&ID3D11DeviceContext::PSSetShaderResources, &ID3D11DeviceContext::PSSetSamplers, &ID3D11DeviceContext::PSSetConstantBuffers},
    {&ID3D11DeviceContext::GSSetShaderResources, &ID3D11DeviceContext::GSSetSamplers, &ID3D11DeviceContext::GSSetConstantBuffers},
    {&ID3D11DeviceContext::CSSetShaderResources, &ID3D11DeviceContext::CSSetSamplers, &ID3D11DeviceContext::CSSetConstantBuffers},
    {&ID3D11DeviceContext::HSSetShaderResources, &ID3D11DeviceContext::HSSetSamplers, &ID3D11DeviceContext::HSSetConstantBuffers},
    {&ID3D11DeviceContext::DSSetShaderResources, &ID3D11DeviceContext::DSSetSamplers, &ID3D11DeviceContext::DSSetConstantBuffers},
};

// Bounds the slot loops and the slot count sent to the device. The arrays themselves are sized for
// the larger limit at either level.
std::uint32_t unorderedSlotCount(D3D_FEATURE_LEVEL level) {
    return level >= D3D_FEATURE_LEVEL_11_0 ? D3D11_PS_CS_UAV_REGISTER_COUNT : 1;
}


}  // namespace

// The counts have no default initializer in the class. Zero would not do as one, because it is a
// real count that restarts a view's counter.
PShaderStageBindings::PShaderStageBindings() {
    for (UINT& count : m_initialCounts) {
        count = kKeepCounter;
    }
}

// The setter pointers must be in place before this runs. PBoundState installs them, while a table
// constructed on its own has null ones.
void PShaderStageBindings::flush(ID3D11DeviceContext* context) {
    flushSlots(m_constantBuffers, [&](UINT start, UINT count, ID3D11Buffer* const* objects) {
        (context->*m_setConstantBuffers)(start, count, objects);
    });
    flushSlots(m_views, [&](UINT start, UINT count, ID3D11ShaderResourceView* const* objects) {
        (context->*m_setViews)(start, count, objects);
    });
    flushSlots(m_samplers, [&](UINT start, UINT count, ID3D11SamplerState* const* objects) {
        (context->*m_setSamplers)(start, count, objects);
    });
}

// Neither the pending array nor the dirty span changes here. A view that was dropped is therefore
// sent again only when a later setPending makes the dirty span cover its slot.
void PShaderStageBindings::unbindShaderResources(ID3D11DeviceContext* context) {
    // These start values mean that nothing was found, since first is then greater than last. With
    // views bound in slots 2 and 5 they end as 2 and 5, and four nulls are sent.
    std::uint32_t first = m_views.kSlotCount;
    std::uint32_t last = 0;
    for (std::uint32_t slot = 0; slot < m_views.kSlotCount; ++slot) {
        if (m_views.m_bound[slot] != nullptr) {
            first = slot < first ? slot : first;
            last = slot;
        }
    }
    if (first > last) {
        return;
    }
    // Only what is bound goes: views pending for this stage's next flush
    // (a compute commit's own inputs) stay pending.
    for (std::uint32_t slot = first; slot <= last; ++slot) {
        m_views.m_bound[slot] = nullptr;
    }
    // The bound array is null over the span now: it is what is sent.
    (context->*m_setViews)(first, last - first + 1, m_views.m_bound + first);
}

PBoundState::PBoundState() {
    for (std::uint32_t stage = 0; stage < kBindingStageCount; ++stage) {
        m_bindings[stage].m_setViews = kSetters[stage].m_setViews;
        m_bindings[stage].m_setSamplers = kSetters[stage].m_setSamplers;
        m_bindings[stage].m_setConstantBuffers = kSetters[stage].m_setBuffers;
    }
}

// The shader object must be of the type that belongs to the stage, because the casts below do not
// check it. A null shader unbinds the stage.
void PBoundState::setShader(ID3D11DeviceContext* context, PBindingStage stage, ID3D11DeviceChild* shader) {
    ID3D11DeviceChild*& bound = m_shaders[static_cast<std::uint32_t>(stage)];
    if (bound == shader) {
        return;
    }
    bound = shader;
    switch (stage) {
        case PBindingStage::Vertex:
            context->VSSetShader(static_cast<ID3D11VertexShader*>(shader), nullptr, 0);
            break;
        case PBindingStage::Pixel:
            context->PSSetShader(static_cast<ID3D11PixelShader*>(shader), nullptr, 0);
            break;
        case PBindingStage::Geometry:
            context->GSSetShader(static_cast<ID3D11GeometryShader*>(shader), nullptr, 0);
            break;
        case PBindingStage::Compute:
            context->CSSetShader(static_cast<ID3D11ComputeShader*>(shader), nullptr, 0);
            break;
        case PBindingStage::Hull:
            context->HSSetShader(static_cast<ID3D11HullShader*>(shader), nullptr, 0);
            break;
        case PBindingStage::Domain:
            context->DSSetShader(static_cast<ID3D11DomainShader*>(shader), nullptr, 0);
            break;
    }
}

void PBoundState::setTopology(ID3D11DeviceContext* context, D3D11_PRIMITIVE_TOPOLOGY topology) {
    if (topology != m_topology) {
        m_topology = topology;
        context->IASetPrimitiveTopology(topology);
    }
}

void PBoundState::setInputLayout(ID3D11DeviceContext* context, ID3D11InputLayout* layout) {
    if (layout != m_inputLayout) {
        m_inputLayout = layout;
        context->IASetInputLayout(layout);
    }
}

// The slot count is the one bindStreams recorded at its last binding, so just the slots in use are
// cleared and a second call does nothing.
void PBoundState::unbindVertexBuffers(ID3D11DeviceContext* context) {
    if (m_vertexBufferSlotCount == 0) {
        return;
    }
    static ID3D11Buffer* const kNoBuffers[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    static const UINT kZeros[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    context->IASetVertexBuffers(0, m_vertexBufferSlotCount, kNoBuffers, kZeros, kZeros);
    m_vertexBufferSlotCount = 0;
}

// A null views pointer empties the slots; otherwise the array must hold as many entries as the
// feature level has slots. The call is sent even when the views are unchanged, since it also
// carries the initial counts.
void PBoundState::setComputeUnorderedAccessViews(ID3D11DeviceContext* context, D3D_FEATURE_LEVEL level,
                                                 ID3D11UnorderedAccessView* const* views, const UINT* initialCounts) {
    PShaderStageBindings& compute = bindings(PBindingStage::Compute);
    const std::uint32_t slots = unorderedSlotCount(level);
    // Passing the table's own array sends the stored views again without copying them onto
    // themselves.
    if (views != compute.m_unorderedViews) {
        // Counters set by an earlier call that have not reached the device
        // yet are sent before their views are replaced.
        for (std::uint32_t slot = 0; slot < slots; ++slot) {
            if (compute.m_initialCounts[slot] != kKeepCounter && compute.m_initialCounts[slot] != 0) {
                context->CSSetUnorderedAccessViews(slot, 1, &compute.m_unorderedViews[slot], &compute.m_initialCounts[slot]);
            }
        }
        for (std::uint32_t slot = 0; slot < slots; ++slot) {
            compute.m_unorderedViews[slot] = views != nullptr ? views[slot] : nullptr;
        }
    }
    // Used when the caller gives no counts, so that binding leaves the views' counters as they
    // are.
    UINT keep[D3D11_PS_CS_UAV_REGISTER_COUNT];
    for (UINT& count : keep) {
        count = kKeepCounter;
    }
    context->CSSetUnorderedAccessViews(0, slots, compute.m_unorderedViews, initialCounts != nullptr ? initialCounts : keep);
    // A stored count is good for one binding. If it stayed, a later unbind would send it again and
    // overwrite what shaders have counted since.
    for (UINT& count : compute.m_initialCounts) {
        count = kKeepCounter;
    }
    m_computeUavsReset = 0;
}

void PBoundState::unbindComputeUnorderedAccessView(ID3D11DeviceContext* context, D3D_FEATURE_LEVEL level,
                                                   ID3D11UnorderedAccessView* view) {
    PShaderStageBindings& compute = bindings(PBindingStage::Compute);
    const std::uint32_t slots = unorderedSlotCount(level);
    // The loop goes on after a match because one view may stand in several slots.
    for (std::uint32_t slot = 0; slot < slots; ++slot) {
        if (compute.m_unorderedViews[slot] != view) {
            continue;
        }
        // The device takes an initial count only while a view is being bound. A count still
        // waiting is delivered by binding the view once more before it is removed.
        if (compute.m_initialCounts[slot] != kKeepCounter) {
            context->CSSetUnorderedAccessViews(slot, 1, &compute.m_unorderedViews[slot], &compute.m_initialCounts[slot]);
        }
        ID3D11UnorderedAccessView* none = nullptr;
        const UINT keep = kKeepCounter;
        context->CSSetUnorderedAccessViews(slot, 1, &none, &keep);
        compute.m_unorderedViews[slot] = nullptr;
        compute.m_initialCounts[slot] = kKeepCounter;
    }
}

// Changes the shadow alone and sends nothing, so it is correct only when the context really is in
// its cleared state. The draw statistics are kept.
void PBoundState::reset() {
    for (ID3D11DeviceChild*& shader : m_shaders) {
        shader = nullptr;
    }
    m_topology = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
    m_inputLayout = nullptr;
    m_vertexBufferSlotCount = 0;
    m_computeUavsReset = 0;
    m_forceStateApply = 1;
    for (PShaderStageBindings& table : m_bindings) {
        // Assigning a fresh table would also null the setter pointers, and the next flush would
        // call through them. They are saved and put back.
        auto setters = std::make_tuple(table.m_setViews, table.m_setSamplers, table.m_setConstantBuffers);
        table = PShaderStageBindings();
        std::tie(table.m_setViews, table.m_setSamplers, table.m_setConstantBuffers) = setters;
    }
}

// The state is constructed on the first call. Stream binding and the argument kernel both go
// through it, so each sees what the other left bound.
PBoundState& getBoundState() {
    static PBoundState state;
    return state;
}

}  // namespace PRendering
}  // namespace Zizuz
