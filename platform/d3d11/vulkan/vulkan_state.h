// Sampler, rasterizer, blend and depth-stencil states, shaders, input layouts
// and queries of the Vulkan device. Each object has an identity number that
// the pipeline cache keys on (addresses are reused after a release).
#pragma once

#include <vulkan/vulkan.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d11/vulkan/vulkan_child.h"
#include "platform/d3d11/state_object.h"
#include "platform/d3d11/vulkan/shader_intake.h"

namespace Platform::D3D11 {

// Keeps what the Vulkan device needs to remember for Direct3D pipeline objects and queries. Most
// of these types are device children that pair the interface with its description or Vulkan
// handles. States, shaders and input layouts also inherit VulkanObjectId, so a cache can tell a
// new object from a released one at the same address; samplers and queries have no such number. A
// query also carries a phase and an end serial that change as it is used.
class VulkanDevice;

std::uint64_t nextVulkanObjectId();

// The number is taken by the member initializer, so a derived type gets it without any constructor
// code. A copy would carry the same number, so objects that serve as cache keys must be
// constructed, not copied.
class VulkanObjectId {
public:
    const std::uint64_t id = nextVulkanObjectId();
};

template <class Interface, class Desc>
class VulkanState final : public StateObject<VulkanDevice, Interface, Desc>, public VulkanObjectId {
public:
    using StateObject<VulkanDevice, Interface, Desc>::StateObject;
};

using VulkanRasterizerState = VulkanState<ID3D11RasterizerState, D3D11_RASTERIZER_DESC>;
using VulkanBlendState = VulkanState<ID3D11BlendState, D3D11_BLEND_DESC>;
using VulkanDepthStencilState = VulkanState<ID3D11DepthStencilState, D3D11_DEPTH_STENCIL_DESC>;

class VulkanSamplerState final : public DeviceChildOf<VulkanDevice, ID3D11SamplerState> {
public:
    VulkanSamplerState(VulkanDevice* device, const D3D11_SAMPLER_DESC& desc);
    ~VulkanSamplerState() override;
    void GetDesc(D3D11_SAMPLER_DESC* desc) override {
        if (desc != nullptr) {
            *desc = m_desc;
        }
    }
    VkSampler sampler = VK_NULL_HANDLE;

private:
    D3D11_SAMPLER_DESC m_desc;
};

// A Vulkan sampler of a Direct3D description (also Direct3D's default sampler for null slots).
VkSampler makeVulkanSampler(VulkanDevice& device, const D3D11_SAMPLER_DESC& desc);

class VulkanShaderBase : public VulkanObjectId {
public:
    virtual ~VulkanShaderBase();
    // Stays null until the VulkanShader constructor body sets it, because this base has no
    // constructor that takes a device.
    VulkanDevice* device = nullptr;
    PreparedShader code;
    VkShaderModule module = VK_NULL_HANDLE;
};

VulkanShaderBase* vulkanShader(IUnknown* shader);

template <class Interface>
class VulkanShader final : public DeviceChildOf<VulkanDevice, Interface>, public VulkanShaderBase {
public:
    explicit VulkanShader(VulkanDevice* owner) : DeviceChildOf<VulkanDevice, Interface>(owner) { device = owner; }
};

struct VulkanInputElement {
    std::string semantic;
    UINT index;
    DXGI_FORMAT format;
    UINT slot;
    UINT offset;  // resolved
    bool perInstance;
    // In Direct3D's terms, the instances drawn before a per-instance element advances: with 2,
    // instances 0 and 1 read the same value.
    UINT stepRate;
};

class VulkanInputLayout final : public DeviceChildOf<VulkanDevice, ID3D11InputLayout>, public VulkanObjectId {
public:
    explicit VulkanInputLayout(VulkanDevice* device) : DeviceChildOf<VulkanDevice, ID3D11InputLayout>(device) {}
    ~VulkanInputLayout() override;
    std::vector<VulkanInputElement> elements;
};

class VulkanQuery final : public DeviceChildOf<VulkanDevice, ID3D11Query> {
public:
    enum class Phase : std::uint8_t { Idle, Building, Ended };

    VulkanQuery(VulkanDevice* device, const D3D11_QUERY_DESC& desc);
    ~VulkanQuery() override;
    UINT GetDataSize() override;
    void GetDesc(D3D11_QUERY_DESC* desc) override {
        if (desc != nullptr) {
            *desc = m_desc;
        }
    }
    D3D11_QUERY kind() const { return m_desc.Query; }
    // Direct3D event and timestamp queries mark a single point and have only an End; the other
    // kinds measure a span between Begin and End.
    bool begins() const { return m_desc.Query != D3D11_QUERY_EVENT && m_desc.Query != D3D11_QUERY_TIMESTAMP; }

    Phase phase = Phase::Idle;
    std::uint64_t endSerial = 0;
    // Occlusion: one query; timestamps: one.
    VkQueryPool pool = VK_NULL_HANDLE;

private:
    VulkanDevice* m_owner;
    D3D11_QUERY_DESC m_desc;
};

}  // namespace Platform::D3D11
