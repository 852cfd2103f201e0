// The null device's format table.
// Implements: the plain colour, depth-stencil and block-compressed formats up to
// BC7, with the binding rules of a feature level 11_0 device.
// Does not: the two-texel packed formats (R8G8_B8G8, G8R8_G8B8), the one-bit
// R1_UNORM and the video formats; those are refused as unknown formats.
#include "platform/d3d11/format_info.h"

#include <array>

namespace Platform::D3D11 {
namespace {

// Answers what a DXGI format is and what it can be used for, from one constant table. The masks
// that follow are the usual sets of support bits, and each table row combines them with a size, a
// family and a channel layout. On first use an index is built over the table, giving lookup by
// format number and the joined support of each family. Callers start with findFormat, which may
// answer null, and pass the row they get to the other functions, which take references and do no
// checking of their own.
constexpr std::uint32_t kTypeless = kSupportTexture | kSupportTypeless;
constexpr std::uint32_t kColour = kSupportTexture | kSupportShaderResource | kSupportRenderTarget | kSupportUnorderedAccess |
                                  kSupportVertexBuffer | kSupportMipGeneration | kSupportMultisample;
// The same set as kColour without mip generation: building a smaller level averages texels, which
// has no meaning for integer formats.
constexpr std::uint32_t kInteger = kSupportTexture | kSupportShaderResource | kSupportRenderTarget | kSupportUnorderedAccess |
                                   kSupportVertexBuffer | kSupportMultisample;
// Compared with kColour this drops unordered access and vertex buffers and adds display, so the
// display bit must be masked off again for the X8 row that uses it.
constexpr std::uint32_t kBgra = kSupportTexture | kSupportShaderResource | kSupportRenderTarget | kSupportMipGeneration |
                                kSupportMultisample | kSupportDisplay;
// Formats with sRGB encoding get neither unordered access nor vertex buffers. Display is left out
// here and added in the rows that have it.
constexpr std::uint32_t kSrgb = kSupportTexture | kSupportShaderResource | kSupportRenderTarget | kSupportMipGeneration |
                                kSupportMultisample;
constexpr std::uint32_t kSampled = kSupportTexture | kSupportShaderResource;
// For the formats of three 32-bit channels: they can be read by shaders and fed as vertices, but
// are no render targets.
constexpr std::uint32_t kWideVertex = kSupportTexture | kSupportShaderResource | kSupportVertexBuffer;
// There is no shader resource bit here, so a depth format by itself does not count as readable.
// Reading goes through another format of the same family, as with kDepthRead.
constexpr std::uint32_t kDepthTarget = kSupportTexture | kSupportDepthStencil | kSupportMultisample;
// The texture bit is left out on purpose of these rows: such a format only describes a view of the
// depth or the stencil part, and the texture itself carries another format of the family.
constexpr std::uint32_t kDepthRead = kSupportShaderResource;

using K = ChannelKind;
// Keeps the rows short; being constexpr, it lets the whole table be a compile-time constant.
constexpr FormatChannel ch(ChannelSource source, std::uint8_t bits, ChannelKind kind) { return {source, bits, kind}; }

// Pastes the common prefix on, so F(R8_UNORM) becomes DXGI_FORMAT_R8_UNORM. It is undefined right
// after the table, because so short a macro name would clash easily.
#define F(name) DXGI_FORMAT_##name
// A row holds the format, its bytes, whether it is block compressed, its family, its support bits,
// the channel count and the channels. Bytes count one texel, or one 4x4 block when compressed.
// Channels run from the lowest bits up, so B5G6R5 lists blue first, and where they are listed
// their widths add up to the texel: 5 + 6 + 5 = 16 bits, 2 bytes. A count of 0 marks layouts that
// plain channels do not describe. The family is the typeless sibling, or the format itself where
// there is none. Alpha stays Unorm in sRGB rows.
constexpr FormatInfo kFormats[] = {
    {F(R32G32B32A32_TYPELESS), 16, false, F(R32G32B32A32_TYPELESS), kTypeless, 4, {ch(kRed, 32, K::Typeless), ch(kGreen, 32, K::Typeless), ch(kBlue, 32, K::Typeless), ch(kAlpha, 32, K::Typeless)}},
    {F(R32G32B32A32_FLOAT), 16, false, F(R32G32B32A32_TYPELESS), kColour, 4, {ch(kRed, 32, K::Float), ch(kGreen, 32, K::Float), ch(kBlue, 32, K::Float), ch(kAlpha, 32, K::Float)}},
    {F(R32G32B32A32_UINT), 16, false, F(R32G32B32A32_TYPELESS), kInteger, 4, {ch(kRed, 32, K::Uint), ch(kGreen, 32, K::Uint), ch(kBlue, 32, K::Uint), ch(kAlpha, 32, K::Uint)}},
    {F(R32G32B32A32_SINT), 16, false, F(R32G32B32A32_TYPELESS), kInteger, 4, {ch(kRed, 32, K::Sint), ch(kGreen, 32, K::Sint), ch(kBlue, 32, K::Sint), ch(kAlpha, 32, K::Sint)}},
    {F(R32G32B32_TYPELESS), 12, false, F(R32G32B32_TYPELESS), kTypeless, 3, {ch(kRed, 32, K::Typeless), ch(kGreen, 32, K::Typeless), ch(kBlue, 32, K::Typeless)}},
    {F(R32G32B32_FLOAT), 12, false, F(R32G32B32_TYPELESS), kWideVertex, 3, {ch(kRed, 32, K::Float), ch(kGreen, 32, K::Float), ch(kBlue, 32, K::Float)}},
    {F(R32G32B32_UINT), 12, false, F(R32G32B32_TYPELESS), kWideVertex, 3, {ch(kRed, 32, K::Uint), ch(kGreen, 32, K::Uint), ch(kBlue, 32, K::Uint)}},
    {F(R32G32B32_SINT), 12, false, F(R32G32B32_TYPELESS), kWideVertex, 3, {ch(kRed, 32, K::Sint), ch(kGreen, 32, K::Sint), ch(kBlue, 32, K::Sint)}},
    {F(R16G16B16A16_TYPELESS), 8, false, F(R16G16B16A16_TYPELESS), kTypeless, 4, {ch(kRed, 16, K::Typeless), ch(kGreen, 16, K::Typeless), ch(kBlue, 16, K::Typeless), ch(kAlpha, 16, K::Typeless)}},
    {F(R16G16B16A16_FLOAT), 8, false, F(R16G16B16A16_TYPELESS), kColour | kSupportDisplay, 4, {ch(kRed, 16, K::Float), ch(kGreen, 16, K::Float), ch(kBlue, 16, K::Float), ch(kAlpha, 16, K::Float)}},
    {F(R16G16B16A16_UNORM), 8, false, F(R16G16B16A16_TYPELESS), kColour, 4, {ch(kRed, 16, K::Unorm), ch(kGreen, 16, K::Unorm), ch(kBlue, 16, K::Unorm), ch(kAlpha, 16, K::Unorm)}},
    {F(R16G16B16A16_UINT), 8, false, F(R16G16B16A16_TYPELESS), kInteger, 4, {ch(kRed, 16, K::Uint), ch(kGreen, 16, K::Uint), ch(kBlue, 16, K::Uint), ch(kAlpha, 16, K::Uint)}},
    {F(R16G16B16A16_SNORM), 8, false, F(R16G16B16A16_TYPELESS), kColour, 4, {ch(kRed, 16, K::Snorm), ch(kGreen, 16, K::Snorm), ch(kBlue, 16, K::Snorm), ch(kAlpha, 16, K::Snorm)}},
    {F(R16G16B16A16_SINT), 8, false, F(R16G16B16A16_TYPELESS), kInteger, 4, {ch(kRed, 16, K::Sint), ch(kGreen, 16, K::Sint), ch(kBlue, 16, K::Sint), ch(kAlpha, 16, K::Sint)}},
    {F(R32G32_TYPELESS), 8, false, F(R32G32_TYPELESS), kTypeless, 2, {ch(kRed, 32, K::Typeless), ch(kGreen, 32, K::Typeless)}},
    {F(R32G32_FLOAT), 8, false, F(R32G32_TYPELESS), kColour, 2, {ch(kRed, 32, K::Float), ch(kGreen, 32, K::Float)}},
    {F(R32G32_UINT), 8, false, F(R32G32_TYPELESS), kInteger, 2, {ch(kRed, 32, K::Uint), ch(kGreen, 32, K::Uint)}},
    {F(R32G32_SINT), 8, false, F(R32G32_TYPELESS), kInteger, 2, {ch(kRed, 32, K::Sint), ch(kGreen, 32, K::Sint)}},
    {F(R32G8X24_TYPELESS), 8, false, F(R32G8X24_TYPELESS), kTypeless, 3, {ch(kRed, 32, K::Typeless), ch(kGreen, 8, K::Typeless), ch(kNone, 24, K::Unused)}},
    {F(D32_FLOAT_S8X24_UINT), 8, false, F(R32G8X24_TYPELESS), kDepthTarget, 3, {ch(kDepth, 32, K::Float), ch(kStencil, 8, K::Uint), ch(kNone, 24, K::Unused)}},
    {F(R32_FLOAT_X8X24_TYPELESS), 8, false, F(R32G8X24_TYPELESS), kDepthRead, 2, {ch(kRed, 32, K::Float), ch(kNone, 32, K::Unused)}},
    {F(X32_TYPELESS_G8X24_UINT), 8, false, F(R32G8X24_TYPELESS), kDepthRead, 3, {ch(kNone, 32, K::Unused), ch(kGreen, 8, K::Uint), ch(kNone, 24, K::Unused)}},
    {F(R10G10B10A2_TYPELESS), 4, false, F(R10G10B10A2_TYPELESS), kTypeless, 4, {ch(kRed, 10, K::Typeless), ch(kGreen, 10, K::Typeless), ch(kBlue, 10, K::Typeless), ch(kAlpha, 2, K::Typeless)}},
    {F(R10G10B10A2_UNORM), 4, false, F(R10G10B10A2_TYPELESS), kColour | kSupportDisplay, 4, {ch(kRed, 10, K::Unorm), ch(kGreen, 10, K::Unorm), ch(kBlue, 10, K::Unorm), ch(kAlpha, 2, K::Unorm)}},
    {F(R10G10B10A2_UINT), 4, false, F(R10G10B10A2_TYPELESS), kInteger, 4, {ch(kRed, 10, K::Uint), ch(kGreen, 10, K::Uint), ch(kBlue, 10, K::Uint), ch(kAlpha, 2, K::Uint)}},
    {F(R11G11B10_FLOAT), 4, false, F(R11G11B10_FLOAT), kColour & ~kSupportVertexBuffer, 3, {ch(kRed, 11, K::Float), ch(kGreen, 11, K::Float), ch(kBlue, 10, K::Float)}},
    {F(R8G8B8A8_TYPELESS), 4, false, F(R8G8B8A8_TYPELESS), kTypeless, 4, {ch(kRed, 8, K::Typeless), ch(kGreen, 8, K::Typeless), ch(kBlue, 8, K::Typeless), ch(kAlpha, 8, K::Typeless)}},
    {F(R8G8B8A8_UNORM), 4, false, F(R8G8B8A8_TYPELESS), kColour | kSupportDisplay, 4, {ch(kRed, 8, K::Unorm), ch(kGreen, 8, K::Unorm), ch(kBlue, 8, K::Unorm), ch(kAlpha, 8, K::Unorm)}},
    {F(R8G8B8A8_UNORM_SRGB), 4, false, F(R8G8B8A8_TYPELESS), kSrgb | kSupportDisplay, 4, {ch(kRed, 8, K::Srgb), ch(kGreen, 8, K::Srgb), ch(kBlue, 8, K::Srgb), ch(kAlpha, 8, K::Unorm)}},
    {F(R8G8B8A8_UINT), 4, false, F(R8G8B8A8_TYPELESS), kInteger, 4, {ch(kRed, 8, K::Uint), ch(kGreen, 8, K::Uint), ch(kBlue, 8, K::Uint), ch(kAlpha, 8, K::Uint)}},
    {F(R8G8B8A8_SNORM), 4, false, F(R8G8B8A8_TYPELESS), kColour, 4, {ch(kRed, 8, K::Snorm), ch(kGreen, 8, K::Snorm), ch(kBlue, 8, K::Snorm), ch(kAlpha, 8, K::Snorm)}},
    {F(R8G8B8A8_SINT), 4, false, F(R8G8B8A8_TYPELESS), kInteger, 4, {ch(kRed, 8, K::Sint), ch(kGreen, 8, K::Sint), ch(kBlue, 8, K::Sint), ch(kAlpha, 8, K::Sint)}},
    {F(R16G16_TYPELESS), 4, false, F(R16G16_TYPELESS), kTypeless, 2, {ch(kRed, 16, K::Typeless), ch(kGreen, 16, K::Typeless)}},
    {F(R16G16_FLOAT), 4, false, F(R16G16_TYPELESS), kColour, 2, {ch(kRed, 16, K::Float), ch(kGreen, 16, K::Float)}},
    {F(R16G16_UNORM), 4, false, F(R16G16_TYPELESS), kColour, 2, {ch(kRed, 16, K::Unorm), ch(kGreen, 16, K::Unorm)}},
    {F(R16G16_UINT), 4, false, F(R16G16_TYPELESS), kInteger, 2, {ch(kRed, 16, K::Uint), ch(kGreen, 16, K::Uint)}},
    {F(R16G16_SNORM), 4, false, F(R16G16_TYPELESS), kColour, 2, {ch(kRed, 16, K::Snorm), ch(kGreen, 16, K::Snorm)}},
    {F(R16G16_SINT), 4, false, F(R16G16_TYPELESS), kInteger, 2, {ch(kRed, 16, K::Sint), ch(kGreen, 16, K::Sint)}},
    {F(R32_TYPELESS), 4, false, F(R32_TYPELESS), kTypeless, 1, {ch(kRed, 32, K::Typeless)}},
    {F(D32_FLOAT), 4, false, F(R32_TYPELESS), kDepthTarget, 1, {ch(kDepth, 32, K::Float)}},
    {F(R32_FLOAT), 4, false, F(R32_TYPELESS), kColour, 1, {ch(kRed, 32, K::Float)}},
    {F(R32_UINT), 4, false, F(R32_TYPELESS), kInteger | kSupportIndexBuffer, 1, {ch(kRed, 32, K::Uint)}},
    {F(R32_SINT), 4, false, F(R32_TYPELESS), kInteger, 1, {ch(kRed, 32, K::Sint)}},
    {F(R24G8_TYPELESS), 4, false, F(R24G8_TYPELESS), kTypeless, 2, {ch(kRed, 24, K::Typeless), ch(kGreen, 8, K::Typeless)}},
    {F(D24_UNORM_S8_UINT), 4, false, F(R24G8_TYPELESS), kDepthTarget, 2, {ch(kDepth, 24, K::Unorm), ch(kStencil, 8, K::Uint)}},
    {F(R24_UNORM_X8_TYPELESS), 4, false, F(R24G8_TYPELESS), kDepthRead, 2, {ch(kRed, 24, K::Unorm), ch(kNone, 8, K::Unused)}},
    {F(X24_TYPELESS_G8_UINT), 4, false, F(R24G8_TYPELESS), kDepthRead, 2, {ch(kNone, 24, K::Unused), ch(kGreen, 8, K::Uint)}},
    {F(R8G8_TYPELESS), 2, false, F(R8G8_TYPELESS), kTypeless, 2, {ch(kRed, 8, K::Typeless), ch(kGreen, 8, K::Typeless)}},
    {F(R8G8_UNORM), 2, false, F(R8G8_TYPELESS), kColour, 2, {ch(kRed, 8, K::Unorm), ch(kGreen, 8, K::Unorm)}},
    {F(R8G8_UINT), 2, false, F(R8G8_TYPELESS), kInteger, 2, {ch(kRed, 8, K::Uint), ch(kGreen, 8, K::Uint)}},
    {F(R8G8_SNORM), 2, false, F(R8G8_TYPELESS), kColour, 2, {ch(kRed, 8, K::Snorm), ch(kGreen, 8, K::Snorm)}},
    {F(R8G8_SINT), 2, false, F(R8G8_TYPELESS), kInteger, 2, {ch(kRed, 8, K::Sint), ch(kGreen, 8, K::Sint)}},
    {F(R16_TYPELESS), 2, false, F(R16_TYPELESS), kTypeless, 1, {ch(kRed, 16, K::Typeless)}},
    {F(R16_FLOAT), 2, false, F(R16_TYPELESS), kColour, 1, {ch(kRed, 16, K::Float)}},
    {F(D16_UNORM), 2, false, F(R16_TYPELESS), kDepthTarget, 1, {ch(kDepth, 16, K::Unorm)}},
    {F(R16_UNORM), 2, false, F(R16_TYPELESS), kColour, 1, {ch(kRed, 16, K::Unorm)}},
    {F(R16_UINT), 2, false, F(R16_TYPELESS), kInteger | kSupportIndexBuffer, 1, {ch(kRed, 16, K::Uint)}},
    {F(R16_SNORM), 2, false, F(R16_TYPELESS), kColour, 1, {ch(kRed, 16, K::Snorm)}},
    {F(R16_SINT), 2, false, F(R16_TYPELESS), kInteger, 1, {ch(kRed, 16, K::Sint)}},
    {F(R8_TYPELESS), 1, false, F(R8_TYPELESS), kTypeless, 1, {ch(kRed, 8, K::Typeless)}},
    {F(R8_UNORM), 1, false, F(R8_TYPELESS), kColour, 1, {ch(kRed, 8, K::Unorm)}},
    {F(R8_UINT), 1, false, F(R8_TYPELESS), kInteger, 1, {ch(kRed, 8, K::Uint)}},
    {F(R8_SNORM), 1, false, F(R8_TYPELESS), kColour, 1, {ch(kRed, 8, K::Snorm)}},
    {F(R8_SINT), 1, false, F(R8_TYPELESS), kInteger, 1, {ch(kRed, 8, K::Sint)}},
    {F(A8_UNORM), 1, false, F(A8_UNORM), kColour & ~kSupportVertexBuffer, 1, {ch(kAlpha, 8, K::Unorm)}},
    {F(R9G9B9E5_SHAREDEXP), 4, false, F(R9G9B9E5_SHAREDEXP), kSampled, 0, {}},
    {F(BC1_TYPELESS), 8, true, F(BC1_TYPELESS), kTypeless, 0, {}},
    {F(BC1_UNORM), 8, true, F(BC1_TYPELESS), kSampled, 0, {}},
    {F(BC1_UNORM_SRGB), 8, true, F(BC1_TYPELESS), kSampled, 0, {}},
    {F(BC2_TYPELESS), 16, true, F(BC2_TYPELESS), kTypeless, 0, {}},
    {F(BC2_UNORM), 16, true, F(BC2_TYPELESS), kSampled, 0, {}},
    {F(BC2_UNORM_SRGB), 16, true, F(BC2_TYPELESS), kSampled, 0, {}},
    {F(BC3_TYPELESS), 16, true, F(BC3_TYPELESS), kTypeless, 0, {}},
    {F(BC3_UNORM), 16, true, F(BC3_TYPELESS), kSampled, 0, {}},
    {F(BC3_UNORM_SRGB), 16, true, F(BC3_TYPELESS), kSampled, 0, {}},
    {F(BC4_TYPELESS), 8, true, F(BC4_TYPELESS), kTypeless, 0, {}},
    {F(BC4_UNORM), 8, true, F(BC4_TYPELESS), kSampled, 0, {}},
    {F(BC4_SNORM), 8, true, F(BC4_TYPELESS), kSampled, 0, {}},
    {F(BC5_TYPELESS), 16, true, F(BC5_TYPELESS), kTypeless, 0, {}},
    {F(BC5_UNORM), 16, true, F(BC5_TYPELESS), kSampled, 0, {}},
    {F(BC5_SNORM), 16, true, F(BC5_TYPELESS), kSampled, 0, {}},
    {F(B5G6R5_UNORM), 2, false, F(B5G6R5_UNORM), kSampled | kSupportMipGeneration, 3, {ch(kBlue, 5, K::Unorm), ch(kGreen, 6, K::Unorm), ch(kRed, 5, K::Unorm)}},
    {F(B5G5R5A1_UNORM), 2, false, F(B5G5R5A1_UNORM), kSampled | kSupportMipGeneration, 4, {ch(kBlue, 5, K::Unorm), ch(kGreen, 5, K::Unorm), ch(kRed, 5, K::Unorm), ch(kAlpha, 1, K::Unorm)}},
    {F(B8G8R8A8_UNORM), 4, false, F(B8G8R8A8_TYPELESS), kBgra, 4, {ch(kBlue, 8, K::Unorm), ch(kGreen, 8, K::Unorm), ch(kRed, 8, K::Unorm), ch(kAlpha, 8, K::Unorm)}},
    {F(B8G8R8X8_UNORM), 4, false, F(B8G8R8X8_TYPELESS), kBgra & ~kSupportDisplay, 4, {ch(kBlue, 8, K::Unorm), ch(kGreen, 8, K::Unorm), ch(kRed, 8, K::Unorm), ch(kNone, 8, K::Unused)}},
    {F(R10G10B10_XR_BIAS_A2_UNORM), 4, false, F(R10G10B10_XR_BIAS_A2_UNORM), kSampled | kSupportRenderTarget | kSupportDisplay, 0, {}},
    {F(B8G8R8A8_TYPELESS), 4, false, F(B8G8R8A8_TYPELESS), kTypeless, 4, {ch(kBlue, 8, K::Typeless), ch(kGreen, 8, K::Typeless), ch(kRed, 8, K::Typeless), ch(kAlpha, 8, K::Typeless)}},
    {F(B8G8R8A8_UNORM_SRGB), 4, false, F(B8G8R8A8_TYPELESS), kSrgb | kSupportDisplay, 4, {ch(kBlue, 8, K::Srgb), ch(kGreen, 8, K::Srgb), ch(kRed, 8, K::Srgb), ch(kAlpha, 8, K::Unorm)}},
    {F(B8G8R8X8_TYPELESS), 4, false, F(B8G8R8X8_TYPELESS), kTypeless, 4, {ch(kBlue, 8, K::Typeless), ch(kGreen, 8, K::Typeless), ch(kRed, 8, K::Typeless), ch(kNone, 8, K::Unused)}},
    {F(B8G8R8X8_UNORM_SRGB), 4, false, F(B8G8R8X8_TYPELESS), kSrgb, 4, {ch(kBlue, 8, K::Srgb), ch(kGreen, 8, K::Srgb), ch(kRed, 8, K::Srgb), ch(kNone, 8, K::Unused)}},
    {F(BC6H_TYPELESS), 16, true, F(BC6H_TYPELESS), kTypeless, 0, {}},
    {F(BC6H_UF16), 16, true, F(BC6H_TYPELESS), kSampled, 0, {}},
    {F(BC6H_SF16), 16, true, F(BC6H_TYPELESS), kSampled, 0, {}},
    {F(BC7_TYPELESS), 16, true, F(BC7_TYPELESS), kTypeless, 0, {}},
    {F(BC7_UNORM), 16, true, F(BC7_TYPELESS), kSampled, 0, {}},
    {F(BC7_UNORM_SRGB), 16, true, F(BC7_TYPELESS), kSampled, 0, {}},
};
#undef F

// Sized by the highest format number in the table, 99, so the arrays have 100 slots. A new row
// with a higher number must raise this too, or building the index would write past the end of the
// arrays.
constexpr int kTableSize = DXGI_FORMAT_BC7_UNORM_SRGB + 1;

// Two arrays over the same range: byFormat is indexed by a format's own number, familySupport by
// the number of its family.
struct FormatIndex {
    // The empty braces matter: a number without a row stays null, and findFormat passes that on as
    // an unknown format.
    std::array<const FormatInfo*, kTableSize> byFormat{};
    // Has to start at zero because the bits are gathered with or. Only slots whose number is used
    // as a family are filled; the slot of R8_UNORM stays 0, as its bits go to R8_TYPELESS.
    std::array<std::uint32_t, kTableSize> familySupport{};
};

// Builds the index on the first call and returns the same object afterwards. Initialisation of a
// local static is thread-safe, so devices on several threads can make the first call at once.
const FormatIndex& formatIndex() {
    static const FormatIndex index = [] {
        FormatIndex built;
        for (const FormatInfo& info : kFormats) {
            // Points into kFormats, which lives for the whole run, so the pointers outlast this
            // function and survive the copy or move of the built index. If two rows named the same
            // format, the later one would win.
            built.byFormat[info.format] = &info;
        }
        for (const FormatInfo& info : kFormats) {
            // Joins the bits of all rows of a family. For R24G8_TYPELESS the typeless row brings
            // texture, D24_UNORM_S8_UINT adds depth-stencil and multisample, and the two read
            // formats add shader resource. The typeless bit is removed because it describes a
            // single format, not what the family can do.
            built.familySupport[info.family] |= info.support & ~kSupportTypeless;
        }
        return built;
    }();
    return index;
}

}  // namespace

// Gives the row of a format, or null when there is none. The pointer refers to the constant table,
// so it never expires and must not be freed.
const FormatInfo* findFormat(DXGI_FORMAT format) {
    // The range test has to come before the indexing, since the number may be anything a caller
    // passed. Numbers inside the range can still have no row: R1_UNORM, 66, passes this test and
    // gets its null from the array.
    if (format <= DXGI_FORMAT_UNKNOWN || format >= kTableSize) {
        return nullptr;
    }
    return formatIndex().byFormat[format];
}

// Tells what a resource of this format can be used for, given that a typeless one takes its
// meaning from later views.
std::uint32_t familySupport(const FormatInfo& format) {
    // A typed format answers for itself alone: D32_FLOAT does not gain the shader resource bit of
    // R32_FLOAT, although both belong to R32_TYPELESS.
    if ((format.support & kSupportTypeless) == 0) {
        return format.support;
    }
    // A typeless format can do whatever some member of its family can, so R32_TYPELESS reports
    // depth-stencil, render target and index buffer together. The result does not carry
    // kSupportTypeless; test the row's own support for that.
    return formatIndex().familySupport[format.family] | kSupportTexture;
}

// Decides whether a view format may reinterpret a resource format. R8G8B8A8_UNORM and its sRGB
// twin share a family and match; R8G8B8A8_UNORM and B8G8R8A8_UNORM do not, although both take 4
// bytes. A format that is its own family, such as R11G11B10_FLOAT, matches only itself.
bool formatsCompatible(const FormatInfo& resource, const FormatInfo& view) {
    return resource.family == view.family;
}

// Gives the bytes of one tightly packed row, with no alignment padding; for compressed formats a
// row is a row of blocks.
std::uint32_t rowPitchOf(const FormatInfo& format, std::uint32_t width) {
    // Adding 3 before dividing rounds up to whole blocks, so a mip level 1 or 2 texels wide still
    // takes a full block. BC1 at width 10 gives 13 / 4 = 3 blocks of 8 bytes, 24 in all, while
    // R8G8B8A8 gives 10 * 4 = 40. At 16384 texels of 16 bytes the result is 262144, far inside 32
    // bits.
    return format.blockCompressed ? (width + 3) / 4 * format.bytes : width * format.bytes;
}

// Counts the rows that rowPitchOf measures, so the two multiplied give the size of a packed image.
// BC1 at 10 by 10 has 13 / 4 = 3 rows of 24 bytes, 72 in all. Using the texel height for a
// compressed format would count about four times too much.
std::uint32_t rowCountOf(const FormatInfo& format, std::uint32_t height) {
    return format.blockCompressed ? (height + 3) / 4 : height;
}

}  // namespace Platform::D3D11
