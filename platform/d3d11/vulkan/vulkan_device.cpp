// The Vulkan device's life, capabilities and the creation calls it does not
// carry out yet.
// Implements: the device and immediate-context reference counts (children
// keep the device's memory alive; the context's bindings are released with
// the last public reference), multisample answers from the device's sample
// counts (lavapipe: 1 and 4).
// Does not (yet): shaders, input layouts, state objects and queries (each
// answers E_NOTIMPL with a log line).
#include "platform/d3d11/vulkan/vulkan_device.h"

#include <new>

#include "platform/d3d11/format_info.h"
#include "platform/d3d11/vulkan/vulkan_context.h"
#include "platform/d3d11/vulkan/vulkan_format.h"

namespace Platform::D3D11 {

void retainDeviceForChild(VulkanDevice* device) { device->retainChild(); }
void releaseDeviceForChild(VulkanDevice* device) { device->releaseChild(); }
ID3D11Device* addPublicDeviceReference(VulkanDevice* device) {
    device->AddRef();
    return device;
}

VulkanDevice* VulkanDevice::create(D3D_FEATURE_LEVEL featureLevel) {
    VulkanRuntime* runtime = VulkanRuntime::shared();
    if (runtime == nullptr) {
        return nullptr;
    }
    auto* device = new (std::nothrow) VulkanDevice(featureLevel);
    if (device == nullptr) {
        return nullptr;
    }
    device->m_runtime = runtime;
    device->m_queue = std::make_unique<VulkanQueue>(*device->m_runtime);
    device->m_context = new (std::nothrow) VulkanContext(device);
    if (device->m_context == nullptr) {
        delete device;
        return nullptr;
    }
    return device;
}

VulkanDevice::VulkanDevice(D3D_FEATURE_LEVEL featureLevel) : m_featureLevel(featureLevel) {}

VulkanDevice::~VulkanDevice() {
    delete m_context;
    m_queue.reset();
}

HRESULT VulkanDevice::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (riid == IID_IUnknown || riid == IID_ID3D11Device) {
        AddRef();
        *object = static_cast<ID3D11Device*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG VulkanDevice::AddRef() { return m_references.fetch_add(1) + 1; }

ULONG VulkanDevice::Release() {
    const ULONG left = m_references.fetch_sub(1) - 1;
    if (left == 0) {
        externalReferencesDropped();
    }
    return left;
}

void VulkanDevice::GetImmediateContext(ID3D11DeviceContext** context) {
    if (context != nullptr) {
        m_context->AddRef();
        *context = m_context;
    }
}

void VulkanDevice::releaseChild() {
    if (m_children.fetch_sub(1) == 1) {
        destroyIfUnused();
    }
}

void VulkanDevice::externalReferencesDropped() {
    if (m_references.load() != 0 || m_context->publicReferences() != 0) {
        return;
    }
    m_children.fetch_add(1);
    m_context->releaseBindings();
    releaseChild();
}

void VulkanDevice::destroyIfUnused() {
    if (m_references.load() == 0 && m_context->publicReferences() == 0 && m_children.load() == 0) {
        delete this;
    }
}

VkSampleCountFlags VulkanDevice::sampleCounts() const {
    const VkPhysicalDeviceLimits& limits = m_runtime->properties.limits;
    return limits.framebufferColorSampleCounts & limits.framebufferDepthSampleCounts;
}

HRESULT VulkanDevice::CheckMultisampleQualityLevels(DXGI_FORMAT format, UINT sampleCount, UINT* qualityLevels) {
    if (qualityLevels == nullptr) {
        return E_INVALIDARG;
    }
    *qualityLevels = 0;
    const FormatInfo* info = findFormat(format);
    if (info == nullptr || sampleCount == 0 || sampleCount > D3D11_MAX_MULTISAMPLE_SAMPLE_COUNT) {
        return E_INVALIDARG;
    }
    if (sampleCount == 1) {
        *qualityLevels = 1;
    } else if ((sampleCount & (sampleCount - 1)) == 0 && (sampleCounts() & sampleCount) != 0 &&
               (familySupport(*info) & kSupportMultisample) != 0) {
        *qualityLevels = 1;
    }
    return S_OK;
}

namespace {

HRESULT notYet(const char* call) {
    vulkanLog("Vulkan device: %s is not carried out by this device yet", call);
    return E_NOTIMPL;
}

}  // namespace

HRESULT VulkanDevice::CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC*, UINT, const void*, SIZE_T, ID3D11InputLayout** layout) {
    if (layout != nullptr) *layout = nullptr;
    return notYet("CreateInputLayout");
}
HRESULT VulkanDevice::CreateVertexShader(const void*, SIZE_T, ID3D11ClassLinkage*, ID3D11VertexShader** shader) {
    if (shader != nullptr) *shader = nullptr;
    return notYet("CreateVertexShader");
}
HRESULT VulkanDevice::CreateGeometryShader(const void*, SIZE_T, ID3D11ClassLinkage*, ID3D11GeometryShader** shader) {
    if (shader != nullptr) *shader = nullptr;
    return notYet("CreateGeometryShader");
}
HRESULT VulkanDevice::CreatePixelShader(const void*, SIZE_T, ID3D11ClassLinkage*, ID3D11PixelShader** shader) {
    if (shader != nullptr) *shader = nullptr;
    return notYet("CreatePixelShader");
}
HRESULT VulkanDevice::CreateHullShader(const void*, SIZE_T, ID3D11ClassLinkage*, ID3D11HullShader** shader) {
    if (shader != nullptr) *shader = nullptr;
    return notYet("CreateHullShader");
}
HRESULT VulkanDevice::CreateDomainShader(const void*, SIZE_T, ID3D11ClassLinkage*, ID3D11DomainShader** shader) {
    if (shader != nullptr) *shader = nullptr;
    return notYet("CreateDomainShader");
}
HRESULT VulkanDevice::CreateComputeShader(const void*, SIZE_T, ID3D11ClassLinkage*, ID3D11ComputeShader** shader) {
    if (shader != nullptr) *shader = nullptr;
    return notYet("CreateComputeShader");
}
HRESULT VulkanDevice::CreateBlendState(const D3D11_BLEND_DESC*, ID3D11BlendState** state) {
    if (state != nullptr) *state = nullptr;
    return notYet("CreateBlendState");
}
HRESULT VulkanDevice::CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC*, ID3D11DepthStencilState** state) {
    if (state != nullptr) *state = nullptr;
    return notYet("CreateDepthStencilState");
}
HRESULT VulkanDevice::CreateRasterizerState(const D3D11_RASTERIZER_DESC*, ID3D11RasterizerState** state) {
    if (state != nullptr) *state = nullptr;
    return notYet("CreateRasterizerState");
}
HRESULT VulkanDevice::CreateSamplerState(const D3D11_SAMPLER_DESC*, ID3D11SamplerState** state) {
    if (state != nullptr) *state = nullptr;
    return notYet("CreateSamplerState");
}
HRESULT VulkanDevice::CreateQuery(const D3D11_QUERY_DESC*, ID3D11Query** query) {
    if (query != nullptr) *query = nullptr;
    return notYet("CreateQuery");
}

}  // namespace Platform::D3D11
