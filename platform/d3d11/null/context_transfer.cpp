// Maps, updates, copies and resolves of the null context.
// Implements: maps of dynamic and staging resources that hand out the
// resource's memory, with the interface's rules for map types against usage
// and CPU access; write-discard maps that leave the old contents behind (the
// memory is filled with 0xCD, as undefined as a renamed buffer's) and
// no-overwrite maps that keep them; UpdateSubresource with and without a box;
// whole-resource and region copies between resources of one format group,
// block-aligned for block-compressed formats; hidden counters copied into
// buffers; resolves of multisampled textures. Calls the interface drops
// (wrong usage, mapped resources, boxes outside the subresource, ...) change
// nothing and are logged as refused.
// Does not: copy between block-compressed and uncompressed formats of the
// same block size; resolves copy, as samples are kept as one value.
#include <cstring>

#include "platform/d3d11/null/context.h"
#include "platform/d3d11/null/resource.h"
#include "platform/d3d11/null/view.h"

namespace Platform::D3D11 {
namespace {

constexpr std::uint8_t kDiscardFill = 0xCD;

bool isBuffer(const ResourceMemory& memory) { return memory.dimension == D3D11_RESOURCE_DIMENSION_BUFFER; }

bool mapAllowed(const ResourceMemory& memory, D3D11_MAP type) {
    const bool canRead = (memory.cpuAccess & D3D11_CPU_ACCESS_READ) != 0;
    const bool canWrite = (memory.cpuAccess & D3D11_CPU_ACCESS_WRITE) != 0;
    const bool dynamic = memory.usage == D3D11_USAGE_DYNAMIC;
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
            return dynamic && isBuffer(memory);
    }
    return false;
}

// A box in texels (bytes for buffers) of one subresource.
struct Region {
    UINT left, top, front, right, bottom, back;
    bool empty() const { return left >= right || top >= bottom || front >= back; }
};

Region wholeOf(const SubresourceLayout& layout) { return {0, 0, 0, layout.width, layout.height, layout.depth}; }

bool fits(const SubresourceLayout& layout, const Region& region) {
    return region.right <= layout.width && region.bottom <= layout.height && region.back <= layout.depth;
}

// Block-compressed boxes start on a block and end on a block or at the level's edge.
bool blockAligned(const ResourceMemory& memory, const SubresourceLayout& layout, const Region& region) {
    if (memory.format == nullptr || !memory.format->blockCompressed) {
        return true;
    }
    return region.left % 4 == 0 && region.top % 4 == 0 && (region.right % 4 == 0 || region.right == layout.width) &&
           (region.bottom % 4 == 0 || region.bottom == layout.height);
}

struct Span {
    std::size_t xBytes;
    std::size_t rowBytes;
    UINT firstRow;
    UINT rows;
};

Span spanOf(const ResourceMemory& memory, const Region& region) {
    if (isBuffer(memory)) {
        return {region.left, static_cast<std::size_t>(region.right - region.left), 0, 1};
    }
    const FormatInfo& format = *memory.format;
    const UINT blockSide = format.blockCompressed ? 4 : 1;
    return {static_cast<std::size_t>(region.left / blockSide) * format.bytes, rowPitchOf(format, region.right - region.left),
            region.top / blockSide, rowCountOf(format, region.bottom - region.top)};
}

// The first byte of a region of a subresource.
std::uint8_t* regionStart(ResourceMemory& memory, UINT subresource, const Region& region, const Span& span) {
    const SubresourceLayout& layout = memory.subresources[subresource];
    return memory.data(subresource) + static_cast<std::size_t>(region.front) * layout.depthPitch +
           static_cast<std::size_t>(span.firstRow) * layout.rowPitch + span.xBytes;
}

// Moves rows between two subresources (or from caller memory) with their own pitches.
void moveRows(std::uint8_t* to, std::size_t toRowPitch, std::size_t toDepthPitch, const std::uint8_t* from, std::size_t fromRowPitch,
              std::size_t fromDepthPitch, const Span& span, UINT depth) {
    for (UINT z = 0; z < depth; ++z) {
        for (UINT row = 0; row < span.rows; ++row) {
            std::memmove(to + z * toDepthPitch + row * toRowPitch, from + z * fromDepthPitch + row * fromRowPitch, span.rowBytes);
        }
    }
}

bool sameShape(const ResourceMemory& a, const ResourceMemory& b) {
    if (a.dimension != b.dimension) {
        return false;
    }
    if (isBuffer(a)) {
        return a.width == b.width;
    }
    return a.width == b.width && a.height == b.height && a.depth == b.depth && a.mipLevels == b.mipLevels && a.arraySize == b.arraySize &&
           a.sampleCount == b.sampleCount && formatsCompatible(*a.format, *b.format);
}

bool wholeSubresourceOnly(const ResourceMemory& memory) {
    return memory.sampleCount > 1 || (memory.bindFlags & D3D11_BIND_DEPTH_STENCIL) != 0;
}

}  // namespace

HRESULT NullContext::Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP mapType, UINT mapFlags, D3D11_MAPPED_SUBRESOURCE* mapped) {
    ResourceMemory* memory = resourceMemory(resource);
    if (mapped != nullptr) {
        *mapped = {};
    }
    if (memory == nullptr || mapped == nullptr || subresource >= memory->subresourceCount() ||
        (mapFlags & ~D3D11_MAP_FLAG_DO_NOT_WAIT) != 0 || !mapAllowed(*memory, mapType) || memory->mapped[subresource] != 0) {
        refuse(NullCommandKind::Map);
        return E_INVALIDARG;
    }
    const SubresourceLayout& layout = memory->subresources[subresource];
    if (mapType == D3D11_MAP_WRITE_DISCARD) {
        std::memset(memory->data(subresource), kDiscardFill, layout.size);
    }
    memory->mapped[subresource] = static_cast<std::uint8_t>(mapType);
    mapped->pData = memory->data(subresource);
    mapped->RowPitch = layout.rowPitch;
    mapped->DepthPitch = layout.depthPitch;
    NullCommand& command = record(NullCommandKind::Map);
    command.args[0] = subresource;
    command.args[1] = mapType;
    command.args[2] = mapFlags;
    command.objects[0] = resource;
    return S_OK;
}

void NullContext::Unmap(ID3D11Resource* resource, UINT subresource) {
    ResourceMemory* memory = resourceMemory(resource);
    if (memory == nullptr || subresource >= memory->subresourceCount() || memory->mapped[subresource] == 0) {
        refuse(NullCommandKind::Unmap);
        return;
    }
    memory->mapped[subresource] = 0;
    NullCommand& command = record(NullCommandKind::Unmap);
    command.args[0] = subresource;
    command.objects[0] = resource;
}

void NullContext::UpdateSubresource(ID3D11Resource* resource, UINT subresource, const D3D11_BOX* box, const void* data, UINT rowPitch,
                                    UINT depthPitch) {
    ResourceMemory* memory = resourceMemory(resource);
    if (memory == nullptr || data == nullptr || subresource >= memory->subresourceCount() || memory->usage == D3D11_USAGE_IMMUTABLE ||
        memory->usage == D3D11_USAGE_DYNAMIC || wholeSubresourceOnly(*memory) || memory->anyMapped() ||
        (box != nullptr && (memory->bindFlags & D3D11_BIND_CONSTANT_BUFFER) != 0)) {
        refuse(NullCommandKind::UpdateSubresource);
        return;
    }
    const SubresourceLayout& layout = memory->subresources[subresource];
    const Region region = box != nullptr ? Region{box->left, box->top, box->front, box->right, box->bottom, box->back} : wholeOf(layout);
    if (!region.empty() && (!fits(layout, region) || !blockAligned(*memory, layout, region))) {
        refuse(NullCommandKind::UpdateSubresource);
        return;
    }
    if (!region.empty()) {
        const Span span = spanOf(*memory, region);
        moveRows(regionStart(*memory, subresource, region, span), layout.rowPitch, layout.depthPitch, static_cast<const std::uint8_t*>(data),
                 rowPitch, depthPitch, span, region.back - region.front);
    }
    NullCommand& command = record(NullCommandKind::UpdateSubresource);
    command.args[0] = subresource;
    command.objects[0] = resource;
}

void NullContext::CopyResource(ID3D11Resource* destination, ID3D11Resource* source) {
    ResourceMemory* to = resourceMemory(destination);
    ResourceMemory* from = resourceMemory(source);
    if (to == nullptr || from == nullptr || to == from || to->usage == D3D11_USAGE_IMMUTABLE || !sameShape(*to, *from) || to->anyMapped() ||
        from->anyMapped()) {
        refuse(NullCommandKind::CopyResource);
        return;
    }
    std::memcpy(to->bytes.get(), from->bytes.get(), to->byteSize);
    NullCommand& command = record(NullCommandKind::CopyResource);
    command.objects[0] = destination;
    command.objects[1] = source;
}

void NullContext::CopySubresourceRegion(ID3D11Resource* destination, UINT destinationSubresource, UINT x, UINT y, UINT z,
                                        ID3D11Resource* source, UINT sourceSubresource, const D3D11_BOX* box) {
    ResourceMemory* to = resourceMemory(destination);
    ResourceMemory* from = resourceMemory(source);
    bool valid = to != nullptr && from != nullptr && to->dimension == from->dimension && to->usage != D3D11_USAGE_IMMUTABLE &&
                 destinationSubresource < to->subresourceCount() && sourceSubresource < from->subresourceCount() &&
                 !to->anyMapped() && !from->anyMapped() && !(to == from && destinationSubresource == sourceSubresource) &&
                 to->sampleCount == from->sampleCount && (isBuffer(*to) || formatsCompatible(*to->format, *from->format));
    if (!valid) {
        refuse(NullCommandKind::CopySubresourceRegion);
        return;
    }
    const SubresourceLayout& toLayout = to->subresources[destinationSubresource];
    const SubresourceLayout& fromLayout = from->subresources[sourceSubresource];
    const Region region = box != nullptr ? Region{box->left, box->top, box->front, box->right, box->bottom, box->back} : wholeOf(fromLayout);
    const Region target{x, y, z, x + (region.right - region.left), y + (region.bottom - region.top), z + (region.back - region.front)};
    if (wholeSubresourceOnly(*to) || wholeSubresourceOnly(*from)) {
        valid = box == nullptr && x == 0 && y == 0 && z == 0 && toLayout.width == fromLayout.width && toLayout.height == fromLayout.height;
    }
    if (valid && !region.empty()) {
        valid = fits(fromLayout, region) && fits(toLayout, target) && blockAligned(*from, fromLayout, region) &&
                blockAligned(*to, toLayout, target);
    }
    if (!valid) {
        refuse(NullCommandKind::CopySubresourceRegion);
        return;
    }
    if (!region.empty()) {
        const Span fromSpan = spanOf(*from, region);
        moveRows(regionStart(*to, destinationSubresource, target, spanOf(*to, target)), toLayout.rowPitch, toLayout.depthPitch,
                 regionStart(*from, sourceSubresource, region, fromSpan), fromLayout.rowPitch, fromLayout.depthPitch, fromSpan,
                 region.back - region.front);
    }
    NullCommand& command = record(NullCommandKind::CopySubresourceRegion);
    command.args[0] = destinationSubresource;
    command.args[1] = x;
    command.args[2] = y;
    command.args[3] = z;
    command.args[4] = sourceSubresource;
    command.objects[0] = destination;
    command.objects[1] = source;
}

void NullContext::CopyStructureCount(ID3D11Buffer* destination, UINT offset, ID3D11UnorderedAccessView* view) {
    ResourceMemory* to = resourceMemory(destination);
    ViewBase* counted = viewBase(view);
    if (to == nullptr || counted == nullptr || counted->counter < 0 || offset % 4 != 0 || static_cast<std::uint64_t>(offset) + 4 > to->width ||
        to->usage == D3D11_USAGE_IMMUTABLE || to->anyMapped()) {
        refuse(NullCommandKind::CopyStructureCount);
        return;
    }
    const auto value = static_cast<std::uint32_t>(counted->counter);
    std::memcpy(to->data(0) + offset, &value, sizeof value);
    NullCommand& command = record(NullCommandKind::CopyStructureCount);
    command.args[0] = offset;
    command.args[1] = value;
    command.objects[0] = destination;
    command.objects[1] = view;
}

void NullContext::ResolveSubresource(ID3D11Resource* destination, UINT destinationSubresource, ID3D11Resource* source, UINT sourceSubresource,
                                     DXGI_FORMAT format) {
    ResourceMemory* to = resourceMemory(destination);
    ResourceMemory* from = resourceMemory(source);
    const FormatInfo* resolveFormat = findFormat(format);
    const bool valid = to != nullptr && from != nullptr && resolveFormat != nullptr && (resolveFormat->support & kSupportTypeless) == 0 &&
                       to->dimension == D3D11_RESOURCE_DIMENSION_TEXTURE2D && from->dimension == D3D11_RESOURCE_DIMENSION_TEXTURE2D &&
                       from->sampleCount > 1 && to->sampleCount == 1 && to->usage == D3D11_USAGE_DEFAULT &&
                       destinationSubresource < to->subresourceCount() && sourceSubresource < from->subresourceCount() &&
                       formatsCompatible(*to->format, *resolveFormat) && formatsCompatible(*from->format, *resolveFormat) &&
                       to->subresources[destinationSubresource].width == from->subresources[sourceSubresource].width &&
                       to->subresources[destinationSubresource].height == from->subresources[sourceSubresource].height &&
                       !to->anyMapped() && !from->anyMapped();
    if (!valid) {
        refuse(NullCommandKind::ResolveSubresource);
        return;
    }
    std::memcpy(to->data(destinationSubresource), from->data(sourceSubresource), to->subresources[destinationSubresource].size);
    NullCommand& command = record(NullCommandKind::ResolveSubresource);
    command.args[0] = destinationSubresource;
    command.args[1] = sourceSubresource;
    command.args[2] = format;
    command.objects[0] = destination;
    command.objects[1] = source;
}

}  // namespace Platform::D3D11
