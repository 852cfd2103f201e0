// Clears and mip generation of the null context.
// Implements: render-target clears converted to the view's format (sRGB views
// encode the linear colour), depth-stencil clears of the depth and/or stencil
// bits with the depth clamped to 0..1 (each clear encodes its texel once; a
// subresource it covers whole keeps it pending until something reads it, the
// rest is filled at memory speed), unordered-access clears with bit-exact
// integer values or converted floats (raw and structured buffers take the first
// value in every 32-bit word), over exactly the mips, slices and elements the
// view covers; mip generation by a box filter in linear space.
// Does not: clear rectangles (the interface has none here), formats without a
// channel layout (shared-exponent, extended-range), which are refused.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/d3d11/null/context.h"
#include "platform/d3d11/null/texel_codec.h"
#include "platform/d3d11/null/texel_fill.h"
#include "platform/d3d11/null/view.h"

namespace Platform::D3D11 {
namespace {

// Calls visit(subresource, layout, first z, z count) for every subresource part a view covers.
template <class Visit>
void forEachViewPart(ViewBase& view, Visit visit) {
    ResourceMemory& memory = *view.memory;
    const ViewExtent& extent = view.extent;
    if (memory.dimension == D3D11_RESOURCE_DIMENSION_TEXTURE3D) {
        for (UINT mip = extent.firstMip; mip < extent.firstMip + extent.mipCount; ++mip) {
            const SubresourceLayout& layout = memory.subresources[mip];
            const UINT first = std::min(extent.firstSlice, layout.depth);
            const UINT count = std::min(extent.sliceCount, layout.depth - first);
            visit(mip, layout, first, count);
        }
        return;
    }
    for (UINT slice = extent.firstSlice; slice < extent.firstSlice + extent.sliceCount; ++slice) {
        for (UINT mip = extent.firstMip; mip < extent.firstMip + extent.mipCount; ++mip) {
            const UINT index = mip + slice * memory.mipLevels;
            visit(index, memory.subresources[index], 0, memory.subresources[index].depth);
        }
    }
}

// Fills texelsPerRow texels at the start of every row of z slices of a
// subresource, as one run where the rows follow each other without a gap.
void fillRows(std::uint8_t* base, const SubresourceLayout& layout, UINT firstZ, UINT zCount, std::size_t texelsPerRow, const TexelFill& fill) {
    const std::size_t rowBytes = texelsPerRow * fill.texelBytes();
    if (rowBytes == layout.rowPitch && static_cast<std::size_t>(layout.depthPitch) == rowBytes * layout.rowCount) {
        fill.fill(base + static_cast<std::size_t>(firstZ) * layout.depthPitch, texelsPerRow * layout.rowCount * zCount);
        return;
    }
    for (UINT z = firstZ; z < firstZ + zCount; ++z) {
        for (UINT row = 0; row < layout.rowCount; ++row) {
            fill.fill(base + static_cast<std::size_t>(z) * layout.depthPitch + static_cast<std::size_t>(row) * layout.rowPitch, texelsPerRow);
        }
    }
}

// Writes one texel over every texel of the view, keeping the bits set in keep
// (null: none): a subresource the view covers whole keeps the clear pending
// where its memory can, the rest is filled now (rows to their whole pitch, or
// their width of texels for depth-stencil views).
void clearView(ViewBase& view, const std::uint8_t* texel, const std::uint8_t* keep, bool wholePitch) {
    ResourceMemory& memory = *view.memory;
    const std::size_t texelBytes = view.extent.format->bytes;
    std::optional<TexelFill> fill;
    forEachViewPart(view, [&](UINT subresource, const SubresourceLayout& layout, UINT firstZ, UINT zCount) {
        if (zCount == layout.depth && memory.clearLater(subresource, texel, texelBytes, keep)) {
            return;
        }
        if (!fill) {
            fill.emplace(texel, texelBytes, keep);
        }
        fillRows(memory.change(subresource), layout, firstZ, zCount, wholePitch ? layout.rowPitch / texelBytes : layout.width, *fill);
    });
}

void fillBufferWords(ViewBase& view, std::uint32_t word) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &word, 4);
    TexelFill(bytes, 4).fill(view.memory->change(0) + view.extent.firstByte, view.extent.byteCount / 4);
}

void fillBufferElements(ViewBase& view, const std::uint8_t* element) {
    const std::size_t elementBytes = view.extent.elementBytes;
    if (elementBytes != 0) {
        TexelFill(element, elementBytes).fill(view.memory->change(0) + view.extent.firstByte, view.extent.byteCount / elementBytes);
    }
}

bool hasIntegerChannel(const FormatInfo& format) {
    for (int i = 0; i < format.channelCount; ++i) {
        if (format.channels[i].kind == ChannelKind::Uint || format.channels[i].kind == ChannelKind::Sint) {
            return true;
        }
    }
    return false;
}

// One level from the level above it: each texel is the mean of the 2 x 2 (x 2) texels it covers.
void downsample(const FormatInfo& format, const SubresourceLayout& from, const std::uint8_t* fromBytes, const SubresourceLayout& to,
                std::uint8_t* toBytes) {
    for (UINT z = 0; z < to.depth; ++z) {
        for (UINT y = 0; y < to.height; ++y) {
            for (UINT x = 0; x < to.width; ++x) {
                float sum[4] = {0, 0, 0, 0};
                int taps = 0;
                for (UINT dz = 0; dz < (from.depth > 1 ? 2u : 1u); ++dz) {
                    for (UINT dy = 0; dy < (from.height > 1 ? 2u : 1u); ++dy) {
                        for (UINT dx = 0; dx < (from.width > 1 ? 2u : 1u); ++dx) {
                            const UINT sx = std::min(2 * x + dx, from.width - 1);
                            const UINT sy = std::min(2 * y + dy, from.height - 1);
                            const UINT sz = std::min(2 * z + dz, from.depth - 1);
                            float texel[4];
                            decodeColour(format,
                                         fromBytes + static_cast<std::size_t>(sz) * from.depthPitch + static_cast<std::size_t>(sy) * from.rowPitch +
                                             static_cast<std::size_t>(sx) * format.bytes,
                                         texel);
                            for (int c = 0; c < 4; ++c) {
                                sum[c] += texel[c];
                            }
                            ++taps;
                        }
                    }
                }
                for (float& c : sum) {
                    c /= static_cast<float>(taps);
                }
                encodeColour(format, sum,
                             toBytes + static_cast<std::size_t>(z) * to.depthPitch + static_cast<std::size_t>(y) * to.rowPitch +
                                 static_cast<std::size_t>(x) * format.bytes);
            }
        }
    }
}

}  // namespace

void NullContext::ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT colour[4]) {
    ViewBase* target = viewBase(view);
    std::uint8_t texel[16];
    if (target == nullptr || colour == nullptr || target->memory->anyMapped() || !encodeColour(*target->extent.format, colour, texel)) {
        refuse(NullCommandKind::ClearRenderTargetView);
        return;
    }
    clearView(*target, texel, nullptr, true);
    NullCommand& command = record(NullCommandKind::ClearRenderTargetView);
    for (int i = 0; i < 4; ++i) {
        std::memcpy(&command.args[i], &colour[i], 4);
    }
    command.objects[0] = view;
}

void NullContext::ClearDepthStencilView(ID3D11DepthStencilView* view, UINT flags, FLOAT depth, UINT8 stencil) {
    ViewBase* target = viewBase(view);
    if (target == nullptr || (flags & ~(D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL)) != 0 || target->memory->anyMapped()) {
        refuse(NullCommandKind::ClearDepthStencilView);
        return;
    }
    const bool writeDepth = (flags & D3D11_CLEAR_DEPTH) != 0;
    const bool writeStencil = (flags & D3D11_CLEAR_STENCIL) != 0;
    const float clamped = std::isnan(depth) ? 0.0f : std::clamp(depth, 0.0f, 1.0f);
    const FormatInfo& format = *target->extent.format;
    // The texel encoded once: written over a texel of zeros and one of ones,
    // the bits that differ are those the clear leaves alone.
    std::uint8_t value[16] = {};
    std::uint8_t keep[16];
    std::memset(keep, 0xFF, sizeof keep);
    writeDepthStencil(format, value, writeDepth, clamped, writeStencil, stencil);
    writeDepthStencil(format, keep, writeDepth, clamped, writeStencil, stencil);
    for (std::size_t i = 0; i < sizeof keep; ++i) {
        keep[i] ^= value[i];
    }
    clearView(*target, value, keep, false);
    NullCommand& command = record(NullCommandKind::ClearDepthStencilView);
    command.args[0] = flags;
    std::memcpy(&command.args[1], &clamped, 4);
    command.args[2] = stencil;
    command.objects[0] = view;
}

void NullContext::ClearUnorderedAccessViewUint(ID3D11UnorderedAccessView* view, const UINT values[4]) {
    ViewBase* target = viewBase(view);
    if (target == nullptr || values == nullptr || target->memory->anyMapped()) {
        refuse(NullCommandKind::ClearUnorderedAccessViewUint);
        return;
    }
    std::uint8_t texel[16];
    if (target->extent.raw || target->extent.structured) {
        fillBufferWords(*target, values[0]);
    } else if (!encodeBits(*target->extent.format, values, texel)) {
        refuse(NullCommandKind::ClearUnorderedAccessViewUint);
        return;
    } else if (target->memory->dimension == D3D11_RESOURCE_DIMENSION_BUFFER) {
        fillBufferElements(*target, texel);
    } else {
        clearView(*target, texel, nullptr, true);
    }
    NullCommand& command = record(NullCommandKind::ClearUnorderedAccessViewUint);
    for (int i = 0; i < 4; ++i) {
        command.args[i] = values[i];
    }
    command.objects[0] = view;
}

void NullContext::ClearUnorderedAccessViewFloat(ID3D11UnorderedAccessView* view, const FLOAT values[4]) {
    ViewBase* target = viewBase(view);
    std::uint8_t texel[16];
    if (target == nullptr || values == nullptr || target->memory->anyMapped() || target->extent.raw || target->extent.structured ||
        hasIntegerChannel(*target->extent.format) || !encodeColour(*target->extent.format, values, texel)) {
        refuse(NullCommandKind::ClearUnorderedAccessViewFloat);
        return;
    }
    if (target->memory->dimension == D3D11_RESOURCE_DIMENSION_BUFFER) {
        fillBufferElements(*target, texel);
    } else {
        clearView(*target, texel, nullptr, true);
    }
    NullCommand& command = record(NullCommandKind::ClearUnorderedAccessViewFloat);
    for (int i = 0; i < 4; ++i) {
        std::memcpy(&command.args[i], &values[i], 4);
    }
    command.objects[0] = view;
}

void NullContext::GenerateMips(ID3D11ShaderResourceView* view) {
    ViewBase* source = viewBase(view);
    if (source == nullptr || (source->memory->miscFlags & D3D11_RESOURCE_MISC_GENERATE_MIPS) == 0 || source->extent.format == nullptr ||
        source->extent.format->channelCount == 0 || source->memory->anyMapped()) {
        refuse(NullCommandKind::GenerateMips);
        return;
    }
    ResourceMemory& memory = *source->memory;
    const ViewExtent& extent = source->extent;
    const UINT slices = memory.dimension == D3D11_RESOURCE_DIMENSION_TEXTURE3D ? 1 : extent.sliceCount;
    for (UINT s = 0; s < slices; ++s) {
        const UINT slice = memory.dimension == D3D11_RESOURCE_DIMENSION_TEXTURE3D ? 0 : extent.firstSlice + s;
        for (UINT mip = extent.firstMip + 1; mip < extent.firstMip + extent.mipCount; ++mip) {
            const UINT from = mip - 1 + slice * memory.mipLevels;
            const UINT to = mip + slice * memory.mipLevels;
            std::uint8_t* toBytes = memory.change(to);
            downsample(*extent.format, memory.subresources[from], memory.read(from), memory.subresources[to], toBytes);
        }
    }
    record(NullCommandKind::GenerateMips).objects[0] = view;
}

}  // namespace Platform::D3D11
