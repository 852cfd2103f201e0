// State objects, shaders, input layouts and queries of the Vulkan device,
// after the shared description checks.
// Implements: samplers with Direct3D's filters, address modes, comparison,
// anisotropy, level ranges and border colours (custom border colours);
// shaders through the shader intake (refusals logged with the reason) as
// shader modules; input layouts with appended offsets resolved; occlusion
// and timestamp query pools, event and disjoint queries answered from fences.
// Does not: instance step rates other than 1 (E_NOTIMPL, logged).
#include "platform/d3d11/vulkan/vulkan_state.h"

#include <atomic>
#include <new>

#include "platform/d3d11/format_info.h"
#include "platform/d3d11/state_checks.h"
#include "platform/d3d11/vulkan/vulkan_device.h"

namespace Platform::D3D11 {
namespace {

// Wrap has no case of its own and takes the default, as would any value outside the enumeration.
// Mirror-once needs Vulkan 1.2's samplerMirrorClampToEdge feature, which connect() leaves on where
// the device offers it.
VkSamplerAddressMode addressMode(D3D11_TEXTURE_ADDRESS_MODE mode) {
    switch (mode) {
        case D3D11_TEXTURE_ADDRESS_MIRROR: return VK_SAMPLER_ADDRESS_MODE_MIRRORED_REPEAT;
        case D3D11_TEXTURE_ADDRESS_CLAMP: return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
        case D3D11_TEXTURE_ADDRESS_BORDER: return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_BORDER;
        case D3D11_TEXTURE_ADDRESS_MIRROR_ONCE: return VK_SAMPLER_ADDRESS_MODE_MIRROR_CLAMP_TO_EDGE;
        default: return VK_SAMPLER_ADDRESS_MODE_REPEAT;
    }
}

// Both enumerations list the comparisons in the same order, Direct3D from 1 and Vulkan from 0.
// D3D11_COMPARISON_LESS_EQUAL is 4 and becomes 3, VK_COMPARE_OP_LESS_OR_EQUAL. A func of 0 would
// give -1, so callers must pass at least D3D11_COMPARISON_NEVER.
VkCompareOp compareOp(D3D11_COMPARISON_FUNC func) { return static_cast<VkCompareOp>(func - 1); }

// Shared tail of the Create*State methods. The caller runs the description check while building
// the arguments, and desc is dereferenced only after that check has passed, so the check must
// refuse a null desc. The output is nulled first, so that every failure leaves it null.
template <class State, class Interface, class Desc>
HRESULT makeState(VulkanDevice* device, HRESULT checked, const Desc* desc, Interface** out) {
    if (out != nullptr) {
        *out = nullptr;
    }
    if (FAILED(checked)) {
        return checked;
    }
    // Direct3D lets a caller pass no output pointer just to validate a description; S_FALSE means
    // it was valid and nothing was made.
    if (out == nullptr) {
        return S_FALSE;
    }
    *out = new (std::nothrow) State(device, *desc);
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Runs the bytecode through two gates, checkShaderCode() for Direct3D's rules and prepareShader()
// for the words Vulkan takes, and builds the object only when both pass. The interface type is
// deduced from out, while stage and programType have to be given to match it.
template <class Interface>
HRESULT makeShader(VulkanDevice* device, const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, bool available, ShaderStage stage,
                   std::uint32_t programType, Interface** out) {
    if (out != nullptr) {
        *out = nullptr;
    }
    BytecodeInfo info;
    HRESULT hr = checkShaderCode(bytecode, length, linkage, available, programType, info);
    if (FAILED(hr)) {
        return hr;
    }
    PreparedShader prepared;
    std::string message;
    hr = static_cast<HRESULT>(prepareShader(bytecode, length, stage, prepared, message));
    if (FAILED(hr)) {
        vulkanLog("Vulkan device: shader refused: %s", message.c_str());
        return hr;
    }
    // Tested only after prepareShader(), so a call that merely validates also gets the refusals of
    // the translation and their log line.
    if (out == nullptr) {
        return S_FALSE;
    }
    auto* shader = new (std::nothrow) VulkanShader<Interface>(device);
    if (shader == nullptr) {
        return E_OUTOFMEMORY;
    }
    // The prepared code is moved into the shader before the module is made, so from here on the
    // words are read from shader->code; prepared no longer holds them.
    shader->code = std::move(prepared);
    VkShaderModuleCreateInfo moduleInfo = vulkanInfo<VkShaderModuleCreateInfo>(VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO);
    // Vulkan wants the size in bytes while the vector counts 32-bit words: 300 words give 1200.
    moduleInfo.codeSize = shader->code.words.size() * 4;
    moduleInfo.pCode = shader->code.words.data();
    if (vkCreateShaderModule(device->runtime().device, &moduleInfo, nullptr, &shader->module) != VK_SUCCESS) {
        // The object is reference counted, so it is given up through Release() rather than
        // deleted. The caller's pointer is still null from the start of the function.
        shader->Release();
        return E_OUTOFMEMORY;
    }
    *out = shader;
    return S_OK;
}

}  // namespace

// Hands out 1, 2, 3 and so on; 0 is not given out. The atomic step keeps numbers distinct across
// threads, and unlike the address of a freed object a number does not come round again.
std::uint64_t nextVulkanObjectId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

// Direct3D packs the filter into bits: 0x01 linear between mips, 0x04 linear magnification, 0x10
// linear minification, 0x40 anisotropic, 0x80 comparison. D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT is
// 0x14, which gives linear min and mag filters and nearest mips. The caller owns the returned
// sampler and has to destroy it.
VkSampler makeVulkanSampler(VulkanDevice& device, const D3D11_SAMPLER_DESC& d) {
    const bool comparison = (d.Filter & 0x80) != 0;
    const bool anisotropic = (d.Filter & 0x40) != 0;
    VkSamplerCustomBorderColorCreateInfoEXT border =
        vulkanInfo<VkSamplerCustomBorderColorCreateInfoEXT>(VK_STRUCTURE_TYPE_SAMPLER_CUSTOM_BORDER_COLOR_CREATE_INFO_EXT);
    for (int i = 0; i < 4; ++i) {
        border.customBorderColor.float32[i] = d.BorderColor[i];
    }
    // A device that needs the format gets that of the commonest colour
    // textures; Direct3D's sampler does not know what it will sample.
    border.format = device.runtime().borderColourWithoutFormat ? VK_FORMAT_UNDEFINED : VK_FORMAT_R8G8B8A8_UNORM;
    const bool usesBorder = d.AddressU == D3D11_TEXTURE_ADDRESS_BORDER || d.AddressV == D3D11_TEXTURE_ADDRESS_BORDER ||
                            d.AddressW == D3D11_TEXTURE_ADDRESS_BORDER;
    // The custom colour is chained only when at least one axis uses the border. It goes together
    // with VK_BORDER_COLOR_FLOAT_CUSTOM_EXT further down, which requires this structure, so both
    // must follow the same condition.
    VkSamplerCreateInfo info = vulkanInfo<VkSamplerCreateInfo>(VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO, usesBorder ? &border : nullptr);
    info.magFilter = anisotropic || (d.Filter & 0x04) != 0 ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
    info.minFilter = anisotropic || (d.Filter & 0x10) != 0 ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
    info.mipmapMode = anisotropic || (d.Filter & 0x01) != 0 ? VK_SAMPLER_MIPMAP_MODE_LINEAR : VK_SAMPLER_MIPMAP_MODE_NEAREST;
    info.addressModeU = addressMode(d.AddressU);
    info.addressModeV = addressMode(d.AddressV);
    info.addressModeW = addressMode(d.AddressW);
    info.mipLodBias = d.MipLODBias;
    // Vulkan allows anisotropy only where the feature was enabled. On a device without it an
    // anisotropic filter falls back to linear filtering in all three settings above.
    info.anisotropyEnable = anisotropic && device.runtime().features.samplerAnisotropy ? VK_TRUE : VK_FALSE;
    // Vulkan expects at least 1 when anisotropy is on, so a description with 0 is raised to 1.
    info.maxAnisotropy = static_cast<float>(d.MaxAnisotropy < 1 ? 1 : d.MaxAnisotropy);
    info.compareEnable = comparison ? VK_TRUE : VK_FALSE;
    // Values below D3D11_COMPARISON_NEVER, such as a zeroed field, are raised to it so that
    // compareOp() does not produce -1.
    info.compareOp = compareOp(d.ComparisonFunc >= D3D11_COMPARISON_NEVER ? d.ComparisonFunc : D3D11_COMPARISON_NEVER);
    info.minLod = d.MinLOD;
    // VK_LOD_CLAMP_NONE is itself 1000, so the usual "no limit" of FLT_MAX becomes 1000, while a
    // real limit such as 4 passes unchanged.
    info.maxLod = d.MaxLOD > 1000.0f ? VK_LOD_CLAMP_NONE : d.MaxLOD;
    info.borderColor = usesBorder ? VK_BORDER_COLOR_FLOAT_CUSTOM_EXT : VK_BORDER_COLOR_FLOAT_TRANSPARENT_BLACK;
    VkSampler sampler = VK_NULL_HANDLE;
    vkCreateSampler(device.runtime().device, &info, nullptr, &sampler);
    return sampler;
}

VulkanSamplerState::VulkanSamplerState(VulkanDevice* device, const D3D11_SAMPLER_DESC& desc)
    : DeviceChildOf<VulkanDevice, ID3D11SamplerState>(device), m_desc(desc) {
    sampler = makeVulkanSampler(*device, desc);
}

// Vulkan forbids destroying a sampler that submitted commands still use, so the destruction is
// handed to the queue. The lambda captures plain copies of the handles because this object is gone
// by the time it may run.
VulkanSamplerState::~VulkanSamplerState() {
    VkDevice handle = owningDevice()->runtime().device;
    VkSampler own = sampler;
    owningDevice()->queue().deferRelease([handle, own]() { vkDestroySampler(handle, own, nullptr); });
}

// The pipeline cache is told to forget this shader's id, and the module goes through the queue's
// deferred release. Both steps need the device, so a shader base without one skips them, and a
// shader whose module was not created has nothing to destroy.
VulkanShaderBase::~VulkanShaderBase() {
    if (device != nullptr) {
        device->pipelines().forget(id, device->queue());
    }
    if (device != nullptr && module != VK_NULL_HANDLE) {
        VkDevice handle = device->runtime().device;
        VkShaderModule own = module;
        device->queue().deferRelease([handle, own]() { vkDestroyShaderModule(handle, own, nullptr); });
    }
}

// A layout owns no Vulkan handle here; only the pipelines recorded under its id have to be
// dropped.
VulkanInputLayout::~VulkanInputLayout() { owningDevice()->pipelines().forget(id, owningDevice()->queue()); }

// The cast goes sideways, from the COM interface to the other base of the same object, which only
// dynamic_cast can do. The result is null for a null pointer and for an object that is not one of
// this device's shaders.
VulkanShaderBase* vulkanShader(IUnknown* shader) { return shader == nullptr ? nullptr : dynamic_cast<VulkanShaderBase*>(shader); }

VulkanQuery::VulkanQuery(VulkanDevice* device, const D3D11_QUERY_DESC& desc)
    : DeviceChildOf<VulkanDevice, ID3D11Query>(device), m_owner(device), m_desc(desc) {
    // A queue family with 0 valid timestamp bits cannot write timestamps, so such a query gets no
    // pool; code that uses pool has to allow for that.
    const bool stamps = desc.Query == D3D11_QUERY_TIMESTAMP && device->runtime().timestampBits != 0;
    // Both occlusion kinds share Vulkan's occlusion query type. Event and disjoint queries fall
    // through without a pool.
    if (desc.Query == D3D11_QUERY_OCCLUSION || desc.Query == D3D11_QUERY_OCCLUSION_PREDICATE || stamps) {
        VkQueryPoolCreateInfo info = vulkanInfo<VkQueryPoolCreateInfo>(VK_STRUCTURE_TYPE_QUERY_POOL_CREATE_INFO);
        info.queryType = desc.Query == D3D11_QUERY_TIMESTAMP ? VK_QUERY_TYPE_TIMESTAMP : VK_QUERY_TYPE_OCCLUSION;
        info.queryCount = 1;
        vkCreateQueryPool(device->runtime().device, &info, nullptr, &pool);
    }
}

// The pool may still be referenced by recorded commands, so it is destroyed through the queue with
// copied handles, as for samplers. Queries without a pool have nothing to release.
VulkanQuery::~VulkanQuery() {
    if (pool != VK_NULL_HANDLE) {
        VkDevice handle = m_owner->runtime().device;
        VkQueryPool own = pool;
        m_owner->queue().deferRelease([handle, own]() { vkDestroyQueryPool(handle, own, nullptr); });
    }
}

UINT VulkanQuery::GetDataSize() { return queryDataSize(m_desc.Query); }

// Only the state class is named; the interface and description types are deduced from the
// arguments. The three creators below follow the same pattern, each with its own check.
HRESULT VulkanDevice::CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** state) {
    return makeState<VulkanSamplerState>(this, checkSamplerDesc(desc), desc, state);
}
HRESULT VulkanDevice::CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** state) {
    return makeState<VulkanRasterizerState>(this, checkRasterizerDesc(desc), desc, state);
}
HRESULT VulkanDevice::CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) {
    return makeState<VulkanBlendState>(this, checkBlendDesc(desc), desc, state);
}
HRESULT VulkanDevice::CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc, ID3D11DepthStencilState** state) {
    return makeState<VulkanDepthStencilState>(this, checkDepthStencilDesc(desc), desc, state);
}

// Vertex and pixel shaders are passed as available at every feature level. The other stages pass a
// condition instead: geometry needs level 10_0, and hull, domain and compute follow the device's
// limits. checkShaderCode() receives that flag, so the creators make no decision themselves.
HRESULT VulkanDevice::CreateVertexShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11VertexShader** shader) {
    return makeShader(this, bytecode, length, linkage, true, ShaderStage::Vertex, kVertexProgram, shader);
}
HRESULT VulkanDevice::CreatePixelShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11PixelShader** shader) {
    return makeShader(this, bytecode, length, linkage, true, ShaderStage::Pixel, kPixelProgram, shader);
}
HRESULT VulkanDevice::CreateGeometryShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11GeometryShader** shader) {
    return makeShader(this, bytecode, length, linkage, m_featureLevel >= D3D_FEATURE_LEVEL_10_0, ShaderStage::Geometry, kGeometryProgram,
                      shader);
}
HRESULT VulkanDevice::CreateHullShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11HullShader** shader) {
    return makeShader(this, bytecode, length, linkage, limits().tessellation, ShaderStage::Hull, kHullProgram, shader);
}
HRESULT VulkanDevice::CreateDomainShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11DomainShader** shader) {
    return makeShader(this, bytecode, length, linkage, limits().tessellation, ShaderStage::Domain, kDomainProgram, shader);
}
HRESULT VulkanDevice::CreateComputeShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11ComputeShader** shader) {
    return makeShader(this, bytecode, length, linkage, limits().computeShaders, ShaderStage::Compute, kComputeProgram, shader);
}

HRESULT VulkanDevice::CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT elementCount, const void* bytecode,
                                        SIZE_T bytecodeLength, ID3D11InputLayout** inputLayout) {
    if (inputLayout != nullptr) {
        *inputLayout = nullptr;
    }
    BytecodeInfo info;
    const HRESULT checked = checkInputLayout(elements, elementCount, bytecode, bytecodeLength, info);
    if (FAILED(checked)) {
        return checked;
    }
    // Runs before the null output test, so a call that only validates also learns that the layout
    // is not supported. Core Vulkan 1.3 advances per-instance data once for each instance, and
    // connect() enables no extension for other rates.
    for (UINT i = 0; i < elementCount; ++i) {
        if (elements[i].InputSlotClass == D3D11_INPUT_PER_INSTANCE_DATA && elements[i].InstanceDataStepRate > 1) {
            vulkanLog("Vulkan device: instance step rates above 1 are not supported");
            return E_NOTIMPL;
        }
    }
    if (inputLayout == nullptr) {
        return S_FALSE;
    }
    auto* layout = new (std::nothrow) VulkanInputLayout(this);
    if (layout == nullptr) {
        return E_OUTOFMEMORY;
    }
    // Holds, for each input slot, the offset just past the element handled last, so slots fill
    // independently and the order of the elements matters.
    UINT next[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    for (UINT i = 0; i < elementCount; ++i) {
        const D3D11_INPUT_ELEMENT_DESC& element = elements[i];
        // In a slot that starts with R32G32B32_FLOAT (12 bytes), an appended R32G32_FLOAT lands at
        // 12 and leaves 20 for the next. An explicit offset moves the running one as well: 32 with
        // a 16-byte format makes the next appended element start at 48.
        const UINT offset = element.AlignedByteOffset == D3D11_APPEND_ALIGNED_ELEMENT ? next[element.InputSlot] : element.AlignedByteOffset;
        // The format lookup is dereferenced and the slot is used as an index without a test here,
        // so checkInputLayout() must already have refused unknown formats and slots out of range.
        next[element.InputSlot] = offset + findFormat(element.Format)->bytes;
        layout->elements.push_back({element.SemanticName, element.SemanticIndex, element.Format, element.InputSlot, offset,
                                    element.InputSlotClass == D3D11_INPUT_PER_INSTANCE_DATA, element.InstanceDataStepRate});
    }
    *inputLayout = layout;
    return S_OK;
}

// Keeps the order of makeState(): null the output, check, answer S_FALSE when there is no output,
// then create. The description is read only after checkQueryDesc() has accepted it.
HRESULT VulkanDevice::CreateQuery(const D3D11_QUERY_DESC* desc, ID3D11Query** query) {
    if (query != nullptr) {
        *query = nullptr;
    }
    const HRESULT checked = checkQueryDesc(desc);
    if (FAILED(checked)) {
        return checked;
    }
    if (query == nullptr) {
        return S_FALSE;
    }
    *query = new (std::nothrow) VulkanQuery(this, *desc);
    return *query != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace Platform::D3D11
