// Shader-resource, render-target, depth-stencil and unordered-access views of
// the null device: a referenced resource and the part of it the view covers.
#pragma once

#include <cstdint>

#include "platform/d3d11/null/device_child.h"
#include "platform/d3d11/null/resource.h"
#include "platform/d3d11/view_checks.h"

namespace Platform::D3D11 {

class ViewBase {
public:
    virtual ~ViewBase() = default;

    ID3D11Resource* resource = nullptr;  // referenced by the view
    ResourceMemory* memory = nullptr;
    ViewExtent extent;
    // The hidden counter of an append or counter view; -1 for other views.
    std::int64_t counter = -1;
};

// The view behind a null view interface, or null.
ViewBase* viewBase(ID3D11View* view);

template <class Interface, class Desc>
class NullView final : public DeviceChild<Interface>, public ViewBase {
public:
    NullView(NullDevice* device, ID3D11Resource* viewed, ResourceMemory* viewedMemory, const Desc& desc, const ViewExtent& viewExtent)
        : DeviceChild<Interface>(device), m_desc(desc) {
        viewed->AddRef();
        resource = viewed;
        memory = viewedMemory;
        extent = viewExtent;
    }
    ~NullView() override { resource->Release(); }

    void GetResource(ID3D11Resource** out) override {
        if (out != nullptr) {
            resource->AddRef();
            *out = resource;
        }
    }
    void GetDesc(Desc* desc) override {
        if (desc != nullptr) {
            *desc = m_desc;
        }
    }

private:
    Desc m_desc;
};

using NullShaderResourceView = NullView<ID3D11ShaderResourceView, D3D11_SHADER_RESOURCE_VIEW_DESC>;
using NullRenderTargetView = NullView<ID3D11RenderTargetView, D3D11_RENDER_TARGET_VIEW_DESC>;
using NullDepthStencilView = NullView<ID3D11DepthStencilView, D3D11_DEPTH_STENCIL_VIEW_DESC>;
using NullUnorderedAccessView = NullView<ID3D11UnorderedAccessView, D3D11_UNORDERED_ACCESS_VIEW_DESC>;

}  // namespace Platform::D3D11
