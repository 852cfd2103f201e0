// What the null device knows of each DXGI format: the size of a texel or a
// 4 x 4 block, the format group it may be viewed as, what it may be bound as,
// and the bit layout of its channels for clears and mip generation.
#pragma once

#include <cstdint>

#include "platform/d3d11/dxgi_format.h"

namespace Platform::D3D11 {

enum FormatSupport : std::uint32_t {
    kSupportTexture = 0x1,
    kSupportShaderResource = 0x2,
    kSupportRenderTarget = 0x4,
    kSupportDepthStencil = 0x8,
    kSupportUnorderedAccess = 0x10,
    kSupportVertexBuffer = 0x20,
    kSupportIndexBuffer = 0x40,
    kSupportDisplay = 0x80,
    kSupportMipGeneration = 0x100,
    kSupportMultisample = 0x200,
    kSupportTypeless = 0x400,
};

enum class ChannelKind : std::uint8_t { Unused, Typeless, Unorm, Snorm, Uint, Sint, Float, Srgb };

// Which value a channel holds: the colour components, depth, stencil or nothing.
enum ChannelSource : std::uint8_t { kRed, kGreen, kBlue, kAlpha, kDepth, kStencil, kNone };

struct FormatChannel {
    ChannelSource source;
    std::uint8_t bits;
    ChannelKind kind;
};

struct FormatInfo {
    DXGI_FORMAT format;
    // Bytes of one texel, or of one 4 x 4 block for block-compressed formats.
    std::uint8_t bytes;
    bool blockCompressed;
    // The typeless format of the group whose members may view each other.
    DXGI_FORMAT family;
    std::uint32_t support;
    // Channels from the lowest bit up; empty for compressed and packed formats.
    std::uint8_t channelCount;
    FormatChannel channels[4];
};

// The entry of a format the null device implements, or null.
const FormatInfo* findFormat(DXGI_FORMAT format);
// The support of the whole group, so that a typeless texture may be bound as
// whatever one of its members can be.
std::uint32_t familySupport(const FormatInfo& format);
// True when a view of format view may look at a resource of format resource.
bool formatsCompatible(const FormatInfo& resource, const FormatInfo& view);

// Bytes of one row of texels (of blocks) of a level width, and rows of a level height.
std::uint32_t rowPitchOf(const FormatInfo& format, std::uint32_t width);
std::uint32_t rowCountOf(const FormatInfo& format, std::uint32_t height);

}  // namespace Platform::D3D11
