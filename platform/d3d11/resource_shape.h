// What both devices know of a buffer or texture apart from its storage: the
// description in one form and the subresources laid out as Direct3D lays them
// out (the layout of mapped and staging memory).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3d11/d3d11.h"
#include "platform/d3d11/format_info.h"

namespace Platform::D3D11 {

struct SubresourceLayout {
    std::size_t offset;
    UINT width;
    UINT height;
    UINT depth;
    // Bytes of one row of texels (of 4 x 4 blocks), rows per depth slice, bytes per slice.
    UINT rowPitch;
    UINT rowCount;
    UINT depthPitch;
    std::size_t size;
};

// Resources larger than this are refused with E_OUTOFMEMORY.
constexpr std::uint64_t kMaxResourceBytes = 1ull << 31;

class ResourceShape {
public:
    virtual ~ResourceShape() = default;

    D3D11_RESOURCE_DIMENSION dimension = D3D11_RESOURCE_DIMENSION_UNKNOWN;
    const FormatInfo* format = nullptr;  // null for buffers
    D3D11_USAGE usage = D3D11_USAGE_DEFAULT;
    UINT bindFlags = 0;
    UINT cpuAccess = 0;
    UINT miscFlags = 0;
    UINT structureStride = 0;
    UINT width = 0;  // bytes for buffers
    UINT height = 1;
    UINT depth = 1;
    UINT mipLevels = 1;
    UINT arraySize = 1;
    UINT sampleCount = 1;
    std::vector<SubresourceLayout> subresources;
    // Bytes of all subresources in that layout.
    std::size_t byteSize = 0;
    // The map type of each subresource while it is mapped, else 0.
    std::vector<std::uint8_t> mapped;

    ID3D11Resource* resource = nullptr;

    UINT subresourceCount() const { return static_cast<UINT>(subresources.size()); }
    bool anyMapped() const;
    bool isBuffer() const { return dimension == D3D11_RESOURCE_DIMENSION_BUFFER; }
};

// The shape behind a resource of either device, or null.
ResourceShape* resourceShape(ID3D11Resource* resource);

// The shape of a checked description (see resource_validation.h).
void describeBuffer(ResourceShape& shape, const D3D11_BUFFER_DESC& desc);
void describeTexture2D(ResourceShape& shape, const D3D11_TEXTURE2D_DESC& desc);
void describeTexture3D(ResourceShape& shape, const D3D11_TEXTURE3D_DESC& desc);

// Lays out the subresources (mip levels of each array slice in turn; rows of
// width x bytes per texel or per 4 x 4 block; depth slices one after another)
// and sets byteSize; false past kMaxResourceBytes.
bool layOutSubresources(ResourceShape& shape);

// Checks D3D11_SUBRESOURCE_DATA pitches against the layout (pitches shorter
// than a row or slice would read the caller's rows over each other) and copies
// each subresource into memory laid out as the shape says.
HRESULT copyInitialData(const ResourceShape& shape, const D3D11_SUBRESOURCE_DATA* initialData, std::uint8_t* memory);

}  // namespace Platform::D3D11
