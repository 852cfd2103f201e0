// The Vulkan Direct3D 11 device: resources in Vulkan memory, views as image
// views and buffer ranges, and the immediate context that records their work.
#pragma once

#include <memory>

#include "platform/d3d11/d3d11.h"
#include "platform/d3d11/device_lifetime.h"
#include "platform/d3d11/feature_limits.h"
#include "platform/d3d11/vulkan/vulkan_child.h"
#include "platform/d3d11/vulkan/vulkan_pipeline.h"
#include "platform/d3d11/vulkan/vulkan_queue.h"
#include "platform/d3d11/vulkan/vulkan_runtime.h"

namespace Platform::D3D11 {

// Declares the device object that ties the Direct3D 11 creation calls to the Vulkan runtime, queue
// and pipeline cache. Callers get one from create, and the shared lifetime logic in DeviceOf
// governs when it ends. Other parts of the backend reach the common Vulkan objects through its
// accessors, which return references into the device and so must not be kept beyond its life.
class VulkanContext;

// The constructor and destructor are private, so a device can be neither put on the stack nor
// deleted by its users; it ends through its reference counts.
class VulkanDevice final : public DeviceOf<VulkanDevice, VulkanContext> {
public:
    // The device with a public reference, or null when no Vulkan device can be had.
    static VulkanDevice* create(D3D_FEATURE_LEVEL featureLevel);

    HRESULT CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData, ID3D11Buffer** buffer) override;
    HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData, ID3D11Texture2D** texture) override;
    HRESULT CreateTexture3D(const D3D11_TEXTURE3D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData, ID3D11Texture3D** texture) override;
    HRESULT CreateShaderResourceView(ID3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                     ID3D11ShaderResourceView** view) override;
    HRESULT CreateUnorderedAccessView(ID3D11Resource* resource, const D3D11_UNORDERED_ACCESS_VIEW_DESC* desc,
                                      ID3D11UnorderedAccessView** view) override;
    HRESULT CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc, ID3D11RenderTargetView** view) override;
    HRESULT CreateDepthStencilView(ID3D11Resource* resource, const D3D11_DEPTH_STENCIL_VIEW_DESC* desc, ID3D11DepthStencilView** view) override;
    HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT elementCount, const void* bytecode, SIZE_T bytecodeLength,
                              ID3D11InputLayout** inputLayout) override;
    HRESULT CreateVertexShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11VertexShader** shader) override;
    HRESULT CreateGeometryShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11GeometryShader** shader) override;
    HRESULT CreatePixelShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11PixelShader** shader) override;
    HRESULT CreateHullShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11HullShader** shader) override;
    HRESULT CreateDomainShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11DomainShader** shader) override;
    HRESULT CreateComputeShader(const void* bytecode, SIZE_T length, ID3D11ClassLinkage* linkage, ID3D11ComputeShader** shader) override;
    HRESULT CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) override;
    HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc, ID3D11DepthStencilState** state) override;
    HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** state) override;
    HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** state) override;
    HRESULT CreateQuery(const D3D11_QUERY_DESC* desc, ID3D11Query** query) override;
    HRESULT CheckMultisampleQualityLevels(DXGI_FORMAT format, UINT sampleCount, UINT* qualityLevels) override;
    D3D_FEATURE_LEVEL GetFeatureLevel() override { return m_featureLevel; }

    // These accessors dereference without a test. They hold for any device that create has
    // returned, since the runtime, queue and pipelines are set before that and stay until
    // destruction.
    VulkanRuntime& runtime() { return *m_runtime; }
    VulkanQueue& queue() { return *m_queue; }
    VulkanPipelines& pipelines() { return *m_pipelines; }
    // Follows the feature level the device was created with, not what the physical device could
    // do.
    const FeatureLimits& limits() const { return featureLimits(m_featureLevel); }
    // The sample counts images of the device can have (a mask of counts).
    VkSampleCountFlags sampleCounts() const;

private:
    // DeviceOf manages the lifetime and needs access to the private destructor.
    friend class DeviceOf<VulkanDevice, VulkanContext>;
    // Stores the feature level and nothing more; create fills in the rest, so that a failure can
    // be reported as null.
    explicit VulkanDevice(D3D_FEATURE_LEVEL featureLevel);
    ~VulkanDevice();

    D3D_FEATURE_LEVEL m_featureLevel;
    // Borrowed from VulkanRuntime::shared and not freed by the device.
    VulkanRuntime* m_runtime = nullptr;
    // Declared before the pipelines, so that it would also outlive them under the reverse order of
    // member destruction; the destructor resets both in that order explicitly.
    std::unique_ptr<VulkanQueue> m_queue;
    std::unique_ptr<VulkanPipelines> m_pipelines;
};

// Stops other translation units from instantiating these templates themselves; the one
// instantiation is in vulkan_device.cpp, where VulkanContext is a complete type.
extern template class DeviceOf<VulkanDevice, VulkanContext>;
extern template class ImmediateContextOf<VulkanDevice>;

}  // namespace Platform::D3D11
