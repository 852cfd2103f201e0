// The null Direct3D 11 device: creates memory-backed resources, views, state
// objects, shaders, input layouts and queries, validating their descriptions.
#pragma once

#include "platform/d3d11/d3d11.h"
#include "platform/d3d11/device_lifetime.h"
#include "platform/d3d11/feature_limits.h"

namespace Platform::D3D11 {

// Ties the null device to its immediate context through the DeviceOf template, which takes both
// classes as arguments. The create function allocates the device first, then a context pointing
// back to it, and returns null if either allocation fails. The feature level given at construction
// is kept unchanged and is the source for both the reported level and the limits.
class NullContext;

// Construction and destruction are private, so outside code gets a device from create and gives it
// up by releasing references. The level is not checked in create; createNullDevice does that
// beforehand.
class NullDevice final : public DeviceOf<NullDevice, NullContext> {
public:
    // The device with a public reference; the context has none yet.
    static NullDevice* create(D3D_FEATURE_LEVEL featureLevel);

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
    // Bad input and an unsupported count differ: 0 samples, more than the Direct3D maximum of 32
    // or an unknown format give E_INVALIDARG, while 3 samples give S_OK with 0 quality levels. One
    // sample gives 1 level for every known format; 2, 4 and 8 need a format family with
    // multisample support.
    HRESULT CheckMultisampleQualityLevels(DXGI_FORMAT format, UINT sampleCount, UINT* qualityLevels) override;
    D3D_FEATURE_LEVEL GetFeatureLevel() override { return m_featureLevel; }

    // Looked up from the stored level on each call, so the limits cannot drift from what
    // GetFeatureLevel reports.
    const FeatureLimits& limits() const { return featureLimits(m_featureLevel); }

private:
    friend class DeviceOf<NullDevice, NullContext>;
    explicit NullDevice(D3D_FEATURE_LEVEL featureLevel);
    // Defined in device.cpp because it deletes the context, and NullContext is just a forward
    // declaration here.
    ~NullDevice();

    D3D_FEATURE_LEVEL m_featureLevel;
};

// Keeps files that include this header from instantiating the templates themselves. The one
// explicit instantiation of each is in device.cpp, where the context class is complete.
extern template class DeviceOf<NullDevice, NullContext>;
extern template class ImmediateContextOf<NullDevice>;

}  // namespace Platform::D3D11
