// The checks both devices make of view descriptions, and what a valid view
// covers of its resource.
#pragma once

#include <cstdint>

#include "platform/d3d11/feature_limits.h"
#include "platform/d3d11/resource_shape.h"

namespace Platform::D3D11 {

// The part of the resource a view covers. Slices are array slices of 2D
// textures and depth slices (of the first mip) of 3D textures.
struct ViewExtent {
    const FormatInfo* format = nullptr;  // null for structured buffer views
    UINT firstMip = 0;
    UINT mipCount = 1;
    UINT firstSlice = 0;
    UINT sliceCount = 1;
    std::uint64_t firstByte = 0;  // buffer views
    std::uint64_t byteCount = 0;
    UINT elementBytes = 0;
    bool raw = false;
    bool structured = false;
    // Append and counter views have a hidden counter.
    bool counted = false;
};

// Each answers E_INVALIDARG for a resource without the view's binding or a
// description that does not fit it; otherwise the description resolved (a
// null one gives the default view) and what it covers.
HRESULT checkShaderResourceView(const ResourceShape* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc, const FeatureLimits& limits,
                                D3D11_SHADER_RESOURCE_VIEW_DESC& resolved, ViewExtent& extent);
HRESULT checkRenderTargetView(const ResourceShape* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc, D3D11_RENDER_TARGET_VIEW_DESC& resolved,
                              ViewExtent& extent);
HRESULT checkDepthStencilView(const ResourceShape* resource, const D3D11_DEPTH_STENCIL_VIEW_DESC* desc, D3D11_DEPTH_STENCIL_VIEW_DESC& resolved,
                              ViewExtent& extent);
HRESULT checkUnorderedAccessView(const ResourceShape* resource, const D3D11_UNORDERED_ACCESS_VIEW_DESC* desc,
                                 D3D11_UNORDERED_ACCESS_VIEW_DESC& resolved, ViewExtent& extent);

}  // namespace Platform::D3D11
