// Maps, updates, copies and resolves of the null context.
// Implements: maps of dynamic and staging resources that hand out the
// resource's memory, with the interface's rules for map types against usage
// and CPU access; write-discard maps that leave the old contents behind (in
// the sanitizer builds the memory is filled with 0xCD, as undefined as a
// renamed buffer's) and no-overwrite maps that keep them; UpdateSubresource
// with and without a box;
// whole-resource and region copies between resources of one format group,
// block-aligned for block-compressed formats; hidden counters copied into
// buffers; resolves of multisampled textures (a whole copy or resolve of a
// subresource holding one texel passes the texel on, filling nothing). Calls the interface drops
// (wrong usage, mapped resources, boxes outside the subresource, ...) change
// nothing and are logged as refused.
// Does not: copy between block-compressed and uncompressed formats of the
// same block size; resolves copy, as samples are kept as one value.
#include <cstring>

#include "platform/d3d11/null/context.h"
#include "platform/d3d11/null/resource.h"
#include "platform/d3d11/null/view.h"
#include "platform/d3d11/transfer_checks.h"

namespace Platform::D3D11 {
namespace {

constexpr std::uint8_t kDiscardFill = 0xCD;

// The first byte of a region of a subresource whose first byte is at base.
template <class Byte>
Byte* regionStart(Byte* base, const SubresourceLayout& layout, const Region& region, const Span& span) {
    return base + static_cast<std::size_t>(region.front) * layout.depthPitch + static_cast<std::size_t>(span.firstRow) * layout.rowPitch +
           span.xBytes;
}

// One whole subresource onto another of the same size: a clear still pending
// in the source stays pending in the destination.
void copySubresource(ResourceMemory& to, UINT toSubresource, ResourceMemory& from, UINT fromSubresource) {
    std::uint8_t texel[ResourceMemory::kMaxTexelBytes];
    const std::size_t texelBytes = from.uniformTexel(fromSubresource, texel);
    if (texelBytes == 0 || !to.clearLater(toSubresource, texel, texelBytes, nullptr)) {
        std::memcpy(to.replace(toSubresource), from.read(fromSubresource), to.subresources[toSubresource].size);
    }
}

// Moves rows between two subresources (or from caller memory) with their own
// pitches; rows that follow each other without a gap on both sides move at once.
void moveRows(std::uint8_t* to, std::size_t toRowPitch, std::size_t toDepthPitch, const std::uint8_t* from, std::size_t fromRowPitch,
              std::size_t fromDepthPitch, const Span& span, UINT depth) {
    const std::size_t slice = static_cast<std::size_t>(span.rowBytes) * span.rows;
    const bool rowsTouch = toRowPitch == span.rowBytes && fromRowPitch == span.rowBytes;
    if (rowsTouch && (depth == 1 || (toDepthPitch == slice && fromDepthPitch == slice))) {
        std::memmove(to, from, slice * depth);
        return;
    }
    for (UINT z = 0; z < depth; ++z) {
        for (UINT row = 0; row < span.rows; ++row) {
            std::memmove(to + z * toDepthPitch + row * toRowPitch, from + z * fromDepthPitch + row * fromRowPitch, span.rowBytes);
        }
    }
}

}  // namespace

bool nullDeviceFillsDiscardedMaps() {
#if defined(ZIZUZ_NULL_DISCARD_FILL)
    return true;
#else
    return false;
#endif
}

HRESULT NullContext::Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP mapType, UINT mapFlags, D3D11_MAPPED_SUBRESOURCE* mapped) {
    ResourceMemory* memory = resourceMemory(resource);
    if (mapped != nullptr) {
        *mapped = {};
    }
    if (memory == nullptr || mapped == nullptr || !mapCallValid(*memory, subresource, mapType, mapFlags)) {
        refuse(NullCommandKind::Map);
        return E_INVALIDARG;
    }
    const SubresourceLayout& layout = memory->subresources[subresource];
    std::uint8_t* bytes = nullptr;
    if (mapType == D3D11_MAP_WRITE_DISCARD) {
        bytes = memory->replace(subresource);
        if (nullDeviceFillsDiscardedMaps()) {
            std::memset(bytes, kDiscardFill, layout.size);
        }
    } else {
        bytes = memory->change(subresource);
    }
    memory->mapped[subresource] = static_cast<std::uint8_t>(mapType);
    mapped->pData = bytes;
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
    Region region{};
    if (memory == nullptr || !checkUpdate(*memory, subresource, box, data, region)) {
        refuse(NullCommandKind::UpdateSubresource);
        return;
    }
    const SubresourceLayout& layout = memory->subresources[subresource];
    if (!region.empty()) {
        // Without a box the update writes every byte of the subresource.
        std::uint8_t* base = box == nullptr ? memory->replace(subresource) : memory->change(subresource);
        const Span span = spanOf(*memory, region);
        moveRows(regionStart(base, layout, region, span), layout.rowPitch, layout.depthPitch, static_cast<const std::uint8_t*>(data),
                 rowPitch, depthPitch, span, region.back - region.front);
    }
    NullCommand& command = record(NullCommandKind::UpdateSubresource);
    command.args[0] = subresource;
    command.objects[0] = resource;
}

void NullContext::CopyResource(ID3D11Resource* destination, ID3D11Resource* source) {
    ResourceMemory* to = resourceMemory(destination);
    ResourceMemory* from = resourceMemory(source);
    if (to == nullptr || from == nullptr || !checkCopyResource(*to, *from)) {
        refuse(NullCommandKind::CopyResource);
        return;
    }
    for (UINT subresource = 0; subresource < to->subresourceCount(); ++subresource) {
        copySubresource(*to, subresource, *from, subresource);
    }
    NullCommand& command = record(NullCommandKind::CopyResource);
    command.objects[0] = destination;
    command.objects[1] = source;
}

void NullContext::CopySubresourceRegion(ID3D11Resource* destination, UINT destinationSubresource, UINT x, UINT y, UINT z,
                                        ID3D11Resource* source, UINT sourceSubresource, const D3D11_BOX* box) {
    ResourceMemory* to = resourceMemory(destination);
    ResourceMemory* from = resourceMemory(source);
    Region region{};
    Region target{};
    if (to == nullptr || from == nullptr ||
        !checkCopyRegion(*to, destinationSubresource, x, y, z, *from, sourceSubresource, box, region, target)) {
        refuse(NullCommandKind::CopySubresourceRegion);
        return;
    }
    const SubresourceLayout& toLayout = to->subresources[destinationSubresource];
    const SubresourceLayout& fromLayout = from->subresources[sourceSubresource];
    if (!region.empty()) {
        std::uint8_t* toBase = to->change(destinationSubresource);
        const Span fromSpan = spanOf(*from, region);
        moveRows(regionStart(toBase, toLayout, target, spanOf(*to, target)), toLayout.rowPitch, toLayout.depthPitch,
                 regionStart(from->read(sourceSubresource), fromLayout, region, fromSpan), fromLayout.rowPitch, fromLayout.depthPitch, fromSpan,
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
    if (to == nullptr || counted == nullptr || counted->counter < 0 || !checkStructureCountTarget(*to, offset)) {
        refuse(NullCommandKind::CopyStructureCount);
        return;
    }
    const auto value = static_cast<std::uint32_t>(counted->counter);
    std::memcpy(to->change(0) + offset, &value, sizeof value);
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
    const bool valid = to != nullptr && from != nullptr && checkResolve(*to, destinationSubresource, *from, sourceSubresource, format);
    if (!valid) {
        refuse(NullCommandKind::ResolveSubresource);
        return;
    }
    copySubresource(*to, destinationSubresource, *from, sourceSubresource);
    NullCommand& command = record(NullCommandKind::ResolveSubresource);
    command.args[0] = destinationSubresource;
    command.args[1] = sourceSubresource;
    command.args[2] = format;
    command.objects[0] = destination;
    command.objects[1] = source;
}

}  // namespace Platform::D3D11
