// Resource shapes shared by both devices: descriptions in one form and the
// subresource layout Direct3D defines, with the initial-data copy into it.
#include "platform/d3d11/resource_shape.h"

#include <cstring>

namespace Platform::D3D11 {
namespace {

// Brings buffer, 2D and 3D texture descriptions into one ResourceShape, places their subresources
// in a single block of memory and copies initial data into it. A describe function has to fill the
// shape first, then layOutSubresources derives offsets, pitches and byteSize, and copyInitialData
// follows that layout into memory the caller supplies. Without the layout step the copy finds no
// subresources and still returns S_OK.
UINT levelSize(UINT size, UINT level) {
    // Halving rounds down but stops at 1, so a 5 texel side gives 5, 2, 1 and a shorter side stays
    // at 1 while the longer one goes on shrinking.
    const UINT shifted = size >> level;
    return shifted == 0 ? 1 : shifted;
}

void describeCommon(ResourceShape& shape, D3D11_USAGE usage, UINT bindFlags, UINT cpuAccess, UINT miscFlags) {
    shape.usage = usage;
    shape.bindFlags = bindFlags;
    shape.cpuAccess = cpuAccess;
    shape.miscFlags = miscFlags;
}

}  // namespace

bool ResourceShape::anyMapped() const {
    for (std::uint8_t type : mapped) {
        if (type != 0) {
            return true;
        }
    }
    return false;
}

// A cast across to a sibling base: it succeeds when the object behind the interface also derives
// from ResourceShape, and any other resource gives null.
ResourceShape* resourceShape(ID3D11Resource* resource) { return resource == nullptr ? nullptr : dynamic_cast<ResourceShape*>(resource); }

void describeBuffer(ResourceShape& shape, const D3D11_BUFFER_DESC& d) {
    describeCommon(shape, d.Usage, d.BindFlags, d.CPUAccessFlags, d.MiscFlags);
    shape.dimension = D3D11_RESOURCE_DIMENSION_BUFFER;
    // The stride counts only with the structured flag; without it a leftover StructureByteStride
    // is dropped, so zero means not structured.
    shape.structureStride = (d.MiscFlags & D3D11_RESOURCE_MISC_BUFFER_STRUCTURED) != 0 ? d.StructureByteStride : 0;
    shape.width = d.ByteWidth;
}

void describeTexture2D(ResourceShape& shape, const D3D11_TEXTURE2D_DESC& d) {
    describeCommon(shape, d.Usage, d.BindFlags, d.CPUAccessFlags, d.MiscFlags);
    shape.dimension = D3D11_RESOURCE_DIMENSION_TEXTURE2D;
    shape.format = findFormat(d.Format);
    shape.width = d.Width;
    shape.height = d.Height;
    shape.mipLevels = d.MipLevels;
    shape.arraySize = d.ArraySize;
    shape.sampleCount = d.SampleDesc.Count;
}

// Leaves arraySize and sampleCount alone. In a fresh shape both are 1, so the layout makes a
// single chain of levels.
void describeTexture3D(ResourceShape& shape, const D3D11_TEXTURE3D_DESC& d) {
    describeCommon(shape, d.Usage, d.BindFlags, d.CPUAccessFlags, d.MiscFlags);
    shape.dimension = D3D11_RESOURCE_DIMENSION_TEXTURE3D;
    shape.format = findFormat(d.Format);
    shape.width = d.Width;
    shape.height = d.Height;
    shape.depth = d.Depth;
    shape.mipLevels = d.MipLevels;
}

bool layOutSubresources(ResourceShape& shape) {
    std::uint64_t total = 0;
    shape.subresources.clear();
    if (shape.dimension == D3D11_RESOURCE_DIMENSION_BUFFER) {
        shape.subresources.push_back({0, shape.width, 1, 1, shape.width, 1, shape.width, shape.width});
        total = shape.width;
    } else {
        for (UINT slice = 0; slice < shape.arraySize; ++slice) {
            for (UINT level = 0; level < shape.mipLevels; ++level) {
                SubresourceLayout layout{};
                // Subresources are packed without gaps. At 4 bytes per texel an 8 x 8 texture with
                // 4 levels takes 256, 64, 16 and 4 bytes, at offsets 0, 256, 320 and 336, 340 in
                // total.
                layout.offset = static_cast<std::size_t>(total);
                layout.width = levelSize(shape.width, level);
                layout.height = levelSize(shape.height, level);
                layout.depth = levelSize(shape.depth, level);
                layout.rowPitch = rowPitchOf(*shape.format, layout.width);
                layout.rowCount = rowCountOf(*shape.format, layout.height);
                // Both factors are 32 bits wide, so the product is formed in 64 bits and checked
                // before it is narrowed into depthPitch.
                const std::uint64_t depthPitch = static_cast<std::uint64_t>(layout.rowPitch) * layout.rowCount;
                const std::uint64_t size = depthPitch * layout.depth;
                if (depthPitch > 0xffffffffu || total + size > kMaxResourceBytes) {
                    return false;
                }
                layout.depthPitch = static_cast<UINT>(depthPitch);
                layout.size = static_cast<std::size_t>(size);
                total += size;
                shape.subresources.push_back(layout);
            }
        }
    }
    // Decides for buffers; textures were held to the limit level by level. On failure byteSize and
    // mapped keep their former values.
    if (total > kMaxResourceBytes) {
        return false;
    }
    shape.byteSize = static_cast<std::size_t>(total);
    shape.mapped.assign(shape.subresources.size(), 0);
    return true;
}

// Expects an entry with a non-null pSysMem for each subresource, which validateInitialData checks.
// Failure at a later entry leaves the earlier ones already copied.
HRESULT copyInitialData(const ResourceShape& shape, const D3D11_SUBRESOURCE_DATA* initialData, std::uint8_t* memory) {
    if (initialData == nullptr) {
        return S_OK;
    }
    for (UINT i = 0; i < shape.subresourceCount(); ++i) {
        const SubresourceLayout& layout = shape.subresources[i];
        const D3D11_SUBRESOURCE_DATA& source = initialData[i];
        const auto* from = static_cast<const std::uint8_t*>(source.pSysMem);
        std::uint8_t* to = memory + layout.offset;
        if (shape.dimension == D3D11_RESOURCE_DIMENSION_BUFFER) {
            std::memcpy(to, from, layout.size);
            continue;
        }
        // A pitch matters only when there is a second row or slice to step to, so a one-row,
        // one-slice level may pass 0 for both.
        if ((layout.rowCount > 1 && source.SysMemPitch < layout.rowPitch) ||
            (layout.depth > 1 && source.SysMemSlicePitch < layout.depthPitch)) {
            return E_INVALIDARG;
        }
        // Goes row by row because the caller's pitches may include padding; copying rowPitch bytes
        // skips it and reads nothing past the last row.
        for (UINT z = 0; z < layout.depth; ++z) {
            for (UINT row = 0; row < layout.rowCount; ++row) {
                std::memcpy(to + static_cast<std::size_t>(z) * layout.depthPitch + static_cast<std::size_t>(row) * layout.rowPitch,
                            from + static_cast<std::size_t>(z) * source.SysMemSlicePitch + static_cast<std::size_t>(row) * source.SysMemPitch,
                            layout.rowPitch);
            }
        }
    }
    return S_OK;
}

}  // namespace Platform::D3D11
