// The engine's 42 texture formats, their properties by code and the
// registry by code and by name.
#include "engine/rendering/texture_format.h"

#include <cstring>

#include "platform/d3d11/dxgi_format.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Builds the fixed table of texture formats and keeps two ways to look one up: an array indexed by
// code and the named list of the base class. The constructor derives bits and flags from a
// format's code through one switch, so a table row supplies just its name, code, capabilities and
// DXGI formats. Registering writes the array entry and links the name; unregistering undoes both.
// The format objects are statics of this unit, so pointers to them stay valid whether they are
// registered or not.
constexpr std::uint32_t kCapabilityMask = 0xFFFF81F8u;

// Channel sets are built up from single flags, so RGBA is 0x200 + 0x400 + 0x800 + 0x1000 = 0x1E00
// and DS is 0x6000.
constexpr std::uint32_t R = PTextureFormatBase::kFlagRed;
constexpr std::uint32_t RG = R | PTextureFormatBase::kFlagGreen;
constexpr std::uint32_t RGB = RG | PTextureFormatBase::kFlagBlue;
constexpr std::uint32_t A = PTextureFormatBase::kFlagAlpha;
constexpr std::uint32_t RGBA = RGB | A;
constexpr std::uint32_t D = PTextureFormatBase::kFlagDepthChannel;
constexpr std::uint32_t DS = D | PTextureFormatBase::kFlagStencil;

// Bits per texel and channel flags of one code; the block, depth and float flags are added later
// from code ranges.
struct PCodeProperties {
    std::uint32_t m_bits;
    std::uint32_t m_channels;
};

// The one source for both property getters, so bits and channels of a code cannot drift apart.
// Channel flags need not match the DXGI channels: code 0 carries RGB although its resource is
// R8_UNORM.
PCodeProperties propertiesOf(std::uint32_t code) {
    switch (code) {
        case 0: return {8, RGB};
        case 1: return {8, A};
        case 2: case 8: case 9: return {16, RGBA};
        case 3: return {16, RG};
        case 4: case 10: case 40: return {16, RGB};
        case 5: return {16, A};
        case 6: case 11: case 12: case 13: case 14: case 15: case 44: return {32, RGBA};
        case 7: case 43: return {32, RG};
        case 16: case 37: case 46: return {64, RGBA};
        case 17: case 38: return {128, RGBA};
        case 18: case 19: return {4, RGBA};
        case 24: return {4, R};
        case 29: case 36: return {4, RGB};
        case 39: return {16, R};
        case 41: case 51: return {32, R};
        case 42: return {32, RGB};
        case 45: return {64, RG};
        case 47: return {16, D};
        case 48: case 50: return {32, D};
        case 49: return {32, DS};
        // These codes lie inside the valid range but have no properties, so they need their own
        // case; the default would give them 8 bits and RGBA.
        case 32: case 33: case 34: case 35: return {0, 0};
        // Takes codes 20 to 23, 25 to 28, 30 and 31 as 8-bit RGBA. Code 52 and anything above
        // yields no bits and no channels.
        default: return code <= 51 ? PCodeProperties{8, RGBA} : PCodeProperties{0, 0};
    }
}

constexpr std::uint32_t kColour = PTextureFormatBase::kCapabilitiesColour;
constexpr std::uint32_t kBlock = PTextureFormatBase::kCapabilitiesBlock;
constexpr std::uint32_t kDepth = PTextureFormatBase::kCapabilitiesDepth;

// The expansions fill the last four constructor arguments, in the order resource, target view,
// shader view, unordered view. SAME uses one format for all four.
#define ZIZUZ_SAME(format) DXGI_FORMAT_##format, DXGI_FORMAT_##format, DXGI_FORMAT_##format, DXGI_FORMAT_##format
// Direct3D 11 can neither render into block-compressed textures nor bind them for unordered
// access, so those two views stay UNKNOWN.
#define ZIZUZ_BLOCK(format) DXGI_FORMAT_##format, DXGI_FORMAT_UNKNOWN, DXGI_FORMAT_##format, DXGI_FORMAT_UNKNOWN
// A depth resource is typeless so that the depth view and the shader view can each read the same
// memory under their own format.
#define ZIZUZ_DEPTH(resource, target, view) DXGI_FORMAT_##resource, DXGI_FORMAT_##target, DXGI_FORMAT_##view, DXGI_FORMAT_##view

// In registration order: the list ends up newest first, "UNKNOWN" at its head.
PTextureFormatBase g_formats[kTextureFormatCount] = {
    {"L8", 0, kColour, ZIZUZ_SAME(R8_UNORM)},
    {"A8", 1, kColour, ZIZUZ_SAME(R8_UNORM)},
    {"LA8", 2, kColour, ZIZUZ_SAME(R8G8_UNORM)},
    {"RG8", 3, kColour, ZIZUZ_SAME(R8G8_UNORM)},
    {"L16", 4, kColour, ZIZUZ_SAME(R16_UNORM)},
    {"A16", 5, kColour, ZIZUZ_SAME(R16_UNORM)},
    {"LA16", 6, kColour, ZIZUZ_SAME(R16G16_UINT)},
    {"RG16", 7, kColour, ZIZUZ_SAME(R16G16_UINT)},
    {"RGBA8", 11, kColour, ZIZUZ_SAME(R8G8B8A8_UNORM)},
    {"RGBA8_SRGB", 12, kColour, ZIZUZ_SAME(R8G8B8A8_UNORM_SRGB)},
    {"ARGB8", 13, kColour, ZIZUZ_SAME(B8G8R8A8_UNORM)},
    {"ARGB8_SRGB", 14, kColour, ZIZUZ_SAME(B8G8R8A8_UNORM_SRGB)},
    {"A2RGB10", 15, kColour, ZIZUZ_SAME(R10G10B10A2_UNORM)},
    {"RGBA16", 16, kColour, ZIZUZ_SAME(R16G16B16A16_UINT)},
    {"RGBA32", 17, kColour, ZIZUZ_SAME(R32G32B32A32_UINT)},
    {"DXT1", 18, kBlock, ZIZUZ_BLOCK(BC1_UNORM)},
    {"DXT1_SRGB", 19, kBlock, ZIZUZ_BLOCK(BC1_UNORM_SRGB)},
    {"DXT3", 20, kBlock, ZIZUZ_BLOCK(BC2_UNORM)},
    {"DXT3_SRGB", 21, kBlock, ZIZUZ_BLOCK(BC2_UNORM_SRGB)},
    {"DXT5", 22, kBlock, ZIZUZ_BLOCK(BC3_UNORM)},
    {"DXT5_SRGB", 23, kBlock, ZIZUZ_BLOCK(BC3_UNORM_SRGB)},
    {"BC4", 24, kBlock, ZIZUZ_BLOCK(BC4_UNORM)},
    {"BC5", 25, kBlock, ZIZUZ_BLOCK(BC5_UNORM)},
    {"BC6", 26, kBlock, ZIZUZ_BLOCK(BC6H_UF16)},
    {"BC7", 27, kBlock, ZIZUZ_BLOCK(BC7_UNORM)},
    {"BC7_SRGB", 28, kBlock, ZIZUZ_BLOCK(BC7_UNORM_SRGB)},
    {"RGBA16F", 37, kColour, ZIZUZ_SAME(R16G16B16A16_FLOAT)},
    {"RGBA32F", 38, kColour, ZIZUZ_SAME(R32G32B32A32_FLOAT)},
    {"R16F", 39, kColour, ZIZUZ_SAME(R16_FLOAT)},
    {"L16F", 40, kColour, ZIZUZ_SAME(R16_FLOAT)},
    {"R32F", 41, kColour, ZIZUZ_SAME(R32_FLOAT)},
    {"L32F", 42, kColour, ZIZUZ_SAME(R32_FLOAT)},
    {"RG16F", 43, kColour, ZIZUZ_SAME(R16G16_FLOAT)},
    {"LA16F", 44, kColour, ZIZUZ_SAME(R16G16_FLOAT)},
    {"RG32F", 45, kColour, ZIZUZ_SAME(R32G32_FLOAT)},
    {"LA32F", 46, kColour, ZIZUZ_SAME(R32G32_FLOAT)},
    {"R32", 51, kColour, ZIZUZ_SAME(R32_UINT)},
    {"DEPTH16", 47, kDepth, ZIZUZ_DEPTH(R16_TYPELESS, D16_UNORM, R16_UNORM)},
    {"DEPTH24", 48, kDepth, ZIZUZ_DEPTH(R24G8_TYPELESS, D24_UNORM_S8_UINT, R24_UNORM_X8_TYPELESS)},
    {"DEPTH24S8", 49, kDepth, ZIZUZ_DEPTH(R24G8_TYPELESS, D24_UNORM_S8_UINT, R24_UNORM_X8_TYPELESS)},
    {"DEPTH32", 50, kDepth, ZIZUZ_DEPTH(R32_TYPELESS, D32_FLOAT, R32_FLOAT)},
    {"UNKNOWN", PTextureFormatBase::kUnknownCode, 0, ZIZUZ_SAME(UNKNOWN)},
};

#undef ZIZUZ_SAME
#undef ZIZUZ_BLOCK
#undef ZIZUZ_DEPTH

// Indexed by code and null until registration. Codes that no built-in format uses, such as 8 to 10
// and 29 to 36, stay null unless another format registers under them.
PTextureFormatBase* g_formatsByCode[PTextureFormatBase::kCodeCount] = {};

}  // namespace

// The mask strips from the given capabilities every bit that the code decides: block, depth, float
// and channels (0x7E07 together). DXT1, code 18, thus gets 0x1E00 | 0x1 | 0x38 = 0x1E39.
PTextureFormatBase::PTextureFormatBase(const char* name, std::uint32_t code, std::uint32_t capabilities,
                                       std::uint32_t resourceFormat, std::uint32_t targetViewFormat,
                                       std::uint32_t shaderViewFormat, std::uint32_t unorderedViewFormat)
    : PNamedSemantic<PTextureFormatBase>(name),
      m_code(code),
      m_bitsPerPixel(getTextureFormatBitsPerPixel(code)),
      m_flags(getTextureFormatCodeFlags(code) | (capabilities & kCapabilityMask)),
      m_resourceFormat(resourceFormat),
      m_targetViewFormat(targetViewFormat),
      m_shaderViewFormat(shaderViewFormat),
      m_unorderedViewFormat(unorderedViewFormat) {}

std::uint32_t getTextureFormatBitsPerPixel(std::uint32_t code) {
    return propertiesOf(code).m_bits;
}

// Adds the range-based flags to the channels from the switch. The ranges do not overlap, so a code
// gets at most one of block, depth and float.
std::uint32_t getTextureFormatCodeFlags(std::uint32_t code) {
    std::uint32_t flags = propertiesOf(code).m_channels;
    if ((code >= 18 && code <= 31) || code == 36) {
        flags |= PTextureFormatBase::kFlagBlockCompressed;
    }
    // Code 50 is a depth format stored as D32_FLOAT, yet it gets the depth flag and not the float
    // flag.
    if (code >= 47 && code <= 50) {
        flags |= PTextureFormatBase::kFlagDepth;
    }
    if (code >= 37 && code <= 46) {
        flags |= PTextureFormatBase::kFlagFloat;
    }
    return flags;
}

// The argument is the position in the table, not the code: order 8 gives "RGBA8", whose code is
// 11.
PTextureFormatBase* getBuiltInTextureFormat(std::uint32_t order) {
    return order < kTextureFormatCount ? &g_formats[order] : nullptr;
}

// A linear, case-sensitive search of the static table; it never consults the registry, so it works
// before start-up too.
PTextureFormatBase* findBuiltInTextureFormat(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    for (PTextureFormatBase& format : g_formats) {
        if (std::strcmp(format.getName(), name) == 0) {
            return &format;
        }
    }
    return nullptr;
}

PTextureFormatBase* getUnknownTextureFormat() {
    // Relies on "UNKNOWN" staying the last row; a new format must go in ahead of it.
    return &g_formats[kTextureFormatCount - 1];
}

PResult registerFormat(PTextureFormatBase* format) {
    if (format == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    // The last format registered under a code owns the entry. A code of 53 or more gets no entry
    // and can be found by name only.
    if (format->m_code < PTextureFormatBase::kCodeCount) {
        g_formatsByCode[format->m_code] = format;
    }
    return PTextureFormatBase::registerValue(format);
}

PResult unregisterFormat(PTextureFormatBase* format) {
    if (format == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    // The entry is cleared only when it still points at this format, so another format registered
    // later under the same code keeps its place.
    if (format->m_code < PTextureFormatBase::kCodeCount && g_formatsByCode[format->m_code] == format) {
        g_formatsByCode[format->m_code] = nullptr;
    }
    PTextureFormatBase::unregisterValue(format);
    return ZE_RESULT_NO_ERROR;
}

// A failure leaves the formats before it registered. A second call without unregistering stops at
// "L8", whose name is then taken.
PResult registerTextureFormats() {
    for (PTextureFormatBase& format : g_formats) {
        PResult result = registerFormat(&format);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

void unregisterTextureFormats() {
    for (PTextureFormatBase& format : g_formats) {
        unregisterFormat(&format);
    }
}

PTextureFormatBase* findTextureFormat(const char* name) {
    return PTextureFormatBase::find(name);
}

PTextureFormatBase* getTextureFormatByCode(std::uint32_t code) {
    return code < PTextureFormatBase::kCodeCount ? g_formatsByCode[code] : nullptr;
}

// The target is written in either case, so after a failed lookup it holds null and no stale
// pointer.
PResult resolveTextureFormat(PTextureFormatBase** format, const char* name) {
    *format = findTextureFormat(name);
    return *format != nullptr ? ZE_RESULT_NO_ERROR : ZE_RESULT_OBJECT_NOT_FOUND;
}

PResult listTextureFormats(PArray<PTextureFormatBase*>& formats) {
    return PNamedSemanticDescriptorOf<PTextureFormatBase>::listValues(formats);
}

PNamedSemanticDescriptor* getTextureFormatDescriptor() {
    // Constructed on the first call; later calls return the same address, so the descriptor can
    // serve as the type's identity.
    static PNamedSemanticDescriptorForType<PTextureFormatBase> descriptor("PTextureFormatBase");
    return &descriptor;
}

}  // namespace PRendering
}  // namespace Zizuz
