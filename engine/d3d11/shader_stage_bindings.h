// The bound-state shadow of the immediate context: what each shader stage
// has bound, the topology, input layout and vertex-buffer slots, and per
// stage the resource tables with their pending changes. Every change is sent
// only when it differs from what is bound.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "platform/d3d11/d3d11.h"

namespace Zizuz {
namespace PRendering {

// Table order of the six stages.
enum class PBindingStage : std::uint8_t { Vertex, Pixel, Geometry, Compute, Hull, Domain };
constexpr std::uint32_t kBindingStageCount = 6;

// One kind of slot of a stage: what is bound, what is wanted, and the
// range of slots whose wanted value may differ (empty: low = slot count).
template <class Object, std::uint32_t Slots>
struct PBindingSlots {
    static constexpr std::uint32_t kSlotCount = Slots;

    Object* m_bound[Slots] = {};
    Object* m_pending[Slots] = {};
    std::uint32_t m_dirtyLow = Slots;
    std::uint32_t m_dirtyHigh = 0;

    void setPending(std::uint32_t slot, Object* object) {
        if (slot >= Slots) {
            return;
        }
        m_pending[slot] = object;
        m_dirtyLow = slot < m_dirtyLow ? slot : m_dirtyLow;
        m_dirtyHigh = slot > m_dirtyHigh ? slot : m_dirtyHigh;
    }
    bool isDirty() const { return m_dirtyLow < Slots; }
};

// The initial count of an unordered-access slot that keeps its view's counter.
inline constexpr UINT kKeepCounter = static_cast<UINT>(-1);

struct PShaderStageBindings {
    using SetViews = void (ID3D11DeviceContext::*)(UINT, UINT, ID3D11ShaderResourceView* const*);
    using SetSamplers = void (ID3D11DeviceContext::*)(UINT, UINT, ID3D11SamplerState* const*);
    using SetBuffers = void (ID3D11DeviceContext::*)(UINT, UINT, ID3D11Buffer* const*);

    PBindingSlots<ID3D11ShaderResourceView, D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT> m_views;
    PBindingSlots<ID3D11SamplerState, D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT> m_samplers;
    PBindingSlots<ID3D11Buffer, D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT> m_constantBuffers;
    SetViews m_setViews = nullptr;
    SetSamplers m_setSamplers = nullptr;
    SetBuffers m_setConstantBuffers = nullptr;
    // Compute only: the unordered-access slots and their initial counts
    // (-1 keeps a view's counter).
    ID3D11UnorderedAccessView* m_unorderedViews[D3D11_PS_CS_UAV_REGISTER_COUNT] = {};
    UINT m_initialCounts[D3D11_PS_CS_UAV_REGISTER_COUNT];

    PShaderStageBindings();
    // Sends each kind's dirty span in one call (constant buffers, views, samplers).
    void flush(ID3D11DeviceContext* context);
    // Sets null over the span of bound views and forgets them.
    void unbindShaderResources(ID3D11DeviceContext* context);
};

// The statistics the draws count; the renderer reads and resets them.
struct PDrawStatistics {
    std::uint32_t m_vertexCount = 0;
    std::uint32_t m_drawCalls = 0;
    std::uint32_t m_computeDispatches = 0;
};

class PBoundState {
public:
    PBoundState();

    // Stage shaders, topology and input layout: set only when they change.
    void setShader(ID3D11DeviceContext* context, PBindingStage stage, ID3D11DeviceChild* shader);
    ID3D11DeviceChild* getShader(PBindingStage stage) const { return m_shaders[static_cast<std::uint32_t>(stage)]; }
    void setTopology(ID3D11DeviceContext* context, D3D11_PRIMITIVE_TOPOLOGY topology);
    D3D11_PRIMITIVE_TOPOLOGY getTopology() const { return m_topology; }
    void setInputLayout(ID3D11DeviceContext* context, ID3D11InputLayout* layout);
    ID3D11InputLayout* getInputLayout() const { return m_inputLayout; }
    void unbindVertexBuffers(ID3D11DeviceContext* context);

    PShaderStageBindings& bindings(PBindingStage stage) { return m_bindings[static_cast<std::uint32_t>(stage)]; }
    // The compute unordered-access slots: 8 from feature level 11_0, else 1.
    void setComputeUnorderedAccessViews(ID3D11DeviceContext* context, D3D_FEATURE_LEVEL level,
                                        ID3D11UnorderedAccessView* const* views, const UINT* initialCounts);
    void unbindComputeUnorderedAccessView(ID3D11DeviceContext* context, D3D_FEATURE_LEVEL level,
                                          ID3D11UnorderedAccessView* view);

    // Forgets everything bound, after the context's state was cleared.
    void reset();

    std::uint32_t m_vertexBufferSlotCount = 0;
    // Set once the compute unordered-access slots were cleared this scene.
    std::uint8_t m_computeUavsReset = 0;
    // The next state application sends its objects even when unchanged. A
    // fresh context holds the device's defaults, not the last applied state
    // (which culls no faces), so the first application after a reset sends
    // everything.
    std::uint8_t m_forceStateApply = 1;
    PDrawStatistics m_statistics;

private:
    ID3D11DeviceChild* m_shaders[kBindingStageCount] = {};
    D3D11_PRIMITIVE_TOPOLOGY m_topology = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
    ID3D11InputLayout* m_inputLayout = nullptr;
    PShaderStageBindings m_bindings[kBindingStageCount];
};

// The one shadow of the render interface's context.
PBoundState& getBoundState();

}  // namespace PRendering
}  // namespace Zizuz
