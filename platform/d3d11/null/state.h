// Sampler, rasterizer, blend and depth-stencil states, shaders, input layouts
// and queries of the null device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d11/null/device_child.h"
#include "platform/d3d11/state_object.h"

namespace Platform::D3D11 {

template <class Interface, class Desc>
using NullState = StateObject<NullDevice, Interface, Desc>;

using NullSamplerState = NullState<ID3D11SamplerState, D3D11_SAMPLER_DESC>;
using NullRasterizerState = NullState<ID3D11RasterizerState, D3D11_RASTERIZER_DESC>;
using NullBlendState = NullState<ID3D11BlendState, D3D11_BLEND_DESC>;
using NullDepthStencilState = NullState<ID3D11DepthStencilState, D3D11_DEPTH_STENCIL_DESC>;

// Shaders keep their bytecode's length only: nothing runs them.
template <class Interface>
class NullShader final : public DeviceChild<Interface> {
public:
    NullShader(NullDevice* device, SIZE_T length) : DeviceChild<Interface>(device), m_length(length) {}
    SIZE_T bytecodeLength() const { return m_length; }

private:
    SIZE_T m_length;
};

// Input layouts keep their elements, with copies of the semantic names, for
// tests to read.
class NullInputLayout final : public DeviceChild<ID3D11InputLayout> {
public:
    NullInputLayout(NullDevice* device, const D3D11_INPUT_ELEMENT_DESC* elements, UINT elementCount)
        : DeviceChild<ID3D11InputLayout>(device), m_elements(elements, elements + elementCount), m_names(elementCount) {
        for (UINT index = 0; index < elementCount; ++index) {
            m_names[index] = elements[index].SemanticName;
            m_elements[index].SemanticName = m_names[index].c_str();
        }
    }
    UINT elementCount() const { return static_cast<UINT>(m_elements.size()); }
    const D3D11_INPUT_ELEMENT_DESC* elements() const { return m_elements.data(); }

private:
    std::vector<D3D11_INPUT_ELEMENT_DESC> m_elements;
    std::vector<std::string> m_names;
};

class NullQuery final : public DeviceChild<ID3D11Query> {
public:
    enum class Phase : std::uint8_t { Idle, Building, Ended };

    NullQuery(NullDevice* device, const D3D11_QUERY_DESC& desc) : DeviceChild<ID3D11Query>(device), m_desc(desc) {}
    UINT GetDataSize() override;
    void GetDesc(D3D11_QUERY_DESC* desc) override {
        if (desc != nullptr) {
            *desc = m_desc;
        }
    }

    D3D11_QUERY kind() const { return m_desc.Query; }
    // Begin is refused for events and timestamps, which only end.
    bool begins() const { return m_desc.Query != D3D11_QUERY_EVENT && m_desc.Query != D3D11_QUERY_TIMESTAMP; }

    Phase phase = Phase::Idle;
    UINT64 value = 0;  // the timestamp or clock frequency taken at the last End, or the counted samples

private:
    D3D11_QUERY_DESC m_desc;
};

}  // namespace Platform::D3D11
