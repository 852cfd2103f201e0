// The checks every device makes of resource descriptions before it creates
// a resource, answering E_INVALIDARG as the interface does.
#pragma once

#include "platform/d3d11/d3d11.h"
#include "platform/d3d11/feature_limits.h"

namespace Platform::D3D11 {

HRESULT validateBufferDesc(const D3D11_BUFFER_DESC& desc, const D3D11_SUBRESOURCE_DATA* initialData);
// Also resolves MipLevels 0 to the full chain.
HRESULT validateTexture2DDesc(D3D11_TEXTURE2D_DESC& desc, const D3D11_SUBRESOURCE_DATA* initialData, const FeatureLimits& limits);
HRESULT validateTexture3DDesc(D3D11_TEXTURE3D_DESC& desc, const D3D11_SUBRESOURCE_DATA* initialData, const FeatureLimits& limits);

// The number of levels of a full mip chain for that largest side.
UINT fullMipCount(UINT largestSide);

}  // namespace Platform::D3D11
