// Checks of maps, updates, copies and resolves, the same on both devices:
// map types against usage and CPU access, boxes inside the subresource and on
// block edges for block-compressed formats, whole-subresource copies for
// multisampled and depth textures, copies within one format group or between
// a block-compressed format and an uncompressed one of the block's size.
#include "platform/d3d11/transfer_checks.h"

namespace Platform::D3D11 {
namespace {

Region wholeOf(const SubresourceLayout& layout) { return {0, 0, 0, layout.width, layout.height, layout.depth}; }

bool fits(const SubresourceLayout& layout, const Region& region) {
    return region.right <= layout.width && region.bottom <= layout.height && region.back <= layout.depth;
}

// Block-compressed boxes start on a block and end on a block or at the level's edge.
bool blockAligned(const ResourceShape& shape, const SubresourceLayout& layout, const Region& region) {
    if (shape.format == nullptr || !shape.format->blockCompressed) {
        return true;
    }
    return region.left % 4 == 0 && region.top % 4 == 0 && (region.right % 4 == 0 || region.right == layout.width) &&
           (region.bottom % 4 == 0 || region.bottom == layout.height);
}

bool sameShape(const ResourceShape& a, const ResourceShape& b) {
    if (a.dimension != b.dimension) {
        return false;
    }
    if (a.isBuffer()) {
        return a.width == b.width;
    }
    return a.width == b.width && a.height == b.height && a.depth == b.depth && a.mipLevels == b.mipLevels && a.arraySize == b.arraySize &&
           a.sampleCount == b.sampleCount && formatsCompatible(*a.format, *b.format);
}

bool wholeSubresourceOnly(const ResourceShape& shape) { return shape.sampleCount > 1 || (shape.bindFlags & D3D11_BIND_DEPTH_STENCIL) != 0; }

// A block-compressed format and an uncompressed one whose texel is as wide
// as the block (a 128-bit format against BC2, BC3, BC5, BC6H, BC7; 64-bit
// against BC1, BC4): a region copy moves one texel per block.
bool blockSizeCompatible(const FormatInfo& a, const FormatInfo& b) {
    return a.blockCompressed != b.blockCompressed && a.bytes == b.bytes;
}

// Where the source region lands: the same texel extent, or scaled by the
// block side between a block-compressed and an uncompressed format. A block
// may not stick out of a level smaller than a block: Vulkan has no copy for it.
Region landingOf(const ResourceShape& to, const ResourceShape& from, const Region& source, UINT x, UINT y, UINT z) {
    UINT width = source.right - source.left;
    UINT height = source.bottom - source.top;
    if (!to.isBuffer() && to.format->blockCompressed && !from.format->blockCompressed) {
        width *= 4;
        height *= 4;
    } else if (!to.isBuffer() && !to.format->blockCompressed && from.format->blockCompressed) {
        width = (width + 3) / 4;
        height = (height + 3) / 4;
    }
    return {x, y, z, x + width, y + height, z + (source.back - source.front)};
}

Region regionOf(const D3D11_BOX* box, const SubresourceLayout& layout) {
    return box != nullptr ? Region{box->left, box->top, box->front, box->right, box->bottom, box->back} : wholeOf(layout);
}

}  // namespace

Span spanOf(const ResourceShape& shape, const Region& region) {
    if (shape.isBuffer()) {
        return {region.left, static_cast<std::size_t>(region.right - region.left), 0, 1};
    }
    const FormatInfo& format = *shape.format;
    const UINT blockSide = format.blockCompressed ? 4 : 1;
    return {static_cast<std::size_t>(region.left / blockSide) * format.bytes, rowPitchOf(format, region.right - region.left),
            region.top / blockSide, rowCountOf(format, region.bottom - region.top)};
}

bool mapAllowed(const ResourceShape& shape, D3D11_MAP type) {
    const bool canRead = (shape.cpuAccess & D3D11_CPU_ACCESS_READ) != 0;
    const bool canWrite = (shape.cpuAccess & D3D11_CPU_ACCESS_WRITE) != 0;
    const bool dynamic = shape.usage == D3D11_USAGE_DYNAMIC;
    switch (type) {
        case D3D11_MAP_READ:
            return canRead && !dynamic;
        case D3D11_MAP_WRITE:
            return canWrite && !dynamic;
        case D3D11_MAP_READ_WRITE:
            return canRead && canWrite && !dynamic;
        case D3D11_MAP_WRITE_DISCARD:
            return dynamic;
        case D3D11_MAP_WRITE_NO_OVERWRITE:
            return dynamic && shape.isBuffer();
    }
    return false;
}

bool mapCallValid(const ResourceShape& shape, UINT subresource, D3D11_MAP type, UINT flags) {
    return subresource < shape.subresourceCount() && (flags & ~D3D11_MAP_FLAG_DO_NOT_WAIT) == 0 && mapAllowed(shape, type) &&
           shape.mapped[subresource] == 0;
}

bool checkUpdate(const ResourceShape& shape, UINT subresource, const D3D11_BOX* box, const void* data, Region& region) {
    if (data == nullptr || subresource >= shape.subresourceCount() || shape.usage == D3D11_USAGE_IMMUTABLE ||
        shape.usage == D3D11_USAGE_DYNAMIC || wholeSubresourceOnly(shape) || shape.anyMapped() ||
        (box != nullptr && (shape.bindFlags & D3D11_BIND_CONSTANT_BUFFER) != 0)) {
        return false;
    }
    const SubresourceLayout& layout = shape.subresources[subresource];
    region = regionOf(box, layout);
    return region.empty() || (fits(layout, region) && blockAligned(shape, layout, region));
}

bool checkCopyResource(const ResourceShape& to, const ResourceShape& from) {
    return &to != &from && to.usage != D3D11_USAGE_IMMUTABLE && sameShape(to, from) && !to.anyMapped() && !from.anyMapped();
}

bool checkCopyRegion(const ResourceShape& to, UINT toSubresource, UINT x, UINT y, UINT z, const ResourceShape& from, UINT fromSubresource,
                     const D3D11_BOX* box, Region& source, Region& target) {
    bool valid = to.dimension == from.dimension && to.usage != D3D11_USAGE_IMMUTABLE && toSubresource < to.subresourceCount() &&
                 fromSubresource < from.subresourceCount() && !to.anyMapped() && !from.anyMapped() &&
                 !(&to == &from && toSubresource == fromSubresource) && to.sampleCount == from.sampleCount &&
                 (to.isBuffer() || formatsCompatible(*to.format, *from.format) || blockSizeCompatible(*to.format, *from.format));
    if (!valid) {
        return false;
    }
    const SubresourceLayout& toLayout = to.subresources[toSubresource];
    const SubresourceLayout& fromLayout = from.subresources[fromSubresource];
    source = regionOf(box, fromLayout);
    target = landingOf(to, from, source, x, y, z);
    if (wholeSubresourceOnly(to) || wholeSubresourceOnly(from)) {
        valid = box == nullptr && x == 0 && y == 0 && z == 0 && toLayout.width == fromLayout.width && toLayout.height == fromLayout.height;
    }
    if (valid && !source.empty()) {
        valid = fits(fromLayout, source) && fits(toLayout, target) && blockAligned(from, fromLayout, source) && blockAligned(to, toLayout, target);
    }
    return valid;
}

bool checkResolve(const ResourceShape& to, UINT toSubresource, const ResourceShape& from, UINT fromSubresource, DXGI_FORMAT format) {
    const FormatInfo* resolveFormat = findFormat(format);
    return resolveFormat != nullptr && (resolveFormat->support & kSupportTypeless) == 0 &&
           to.dimension == D3D11_RESOURCE_DIMENSION_TEXTURE2D && from.dimension == D3D11_RESOURCE_DIMENSION_TEXTURE2D && from.sampleCount > 1 &&
           to.sampleCount == 1 && to.usage == D3D11_USAGE_DEFAULT && toSubresource < to.subresourceCount() &&
           fromSubresource < from.subresourceCount() && formatsCompatible(*to.format, *resolveFormat) &&
           formatsCompatible(*from.format, *resolveFormat) && to.subresources[toSubresource].width == from.subresources[fromSubresource].width &&
           to.subresources[toSubresource].height == from.subresources[fromSubresource].height && !to.anyMapped() && !from.anyMapped();
}

bool checkStructureCountTarget(const ResourceShape& to, UINT offset) {
    return to.isBuffer() && offset % 4 == 0 && static_cast<std::uint64_t>(offset) + 4 <= to.width && to.usage != D3D11_USAGE_IMMUTABLE &&
           !to.anyMapped();
}

}  // namespace Platform::D3D11
