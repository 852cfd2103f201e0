// The table of texture formats and their DXGI formats.
#include "engine/d3d11/texture_format_d3d11.h"

#include <new>

#include "platform/d3d11/dxgi_format.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Turns a constant table of names, kinds and DXGI formats into PTextureFormatBase objects and
// finds them by name, kind or position. The first lookup enters formatTable, which constructs one
// object per row, has initTextureFormatD3D11 fill and register it, and notes it in two pointer
// arrays. The UNKNOWN object comes from the rendering library and takes the last position. Lookups
// by kind and position read the arrays, while lookups by name ask the registry of
// PTextureFormatBase, so the table has to be built before the registry is asked.
constexpr std::uint32_t kUsageMaskBits = 0x81F8;

struct PFormatRow {
    const char* m_name;
    std::uint32_t m_kind;
    std::uint32_t m_usageMask;
    // Typeless in the depth rows, because one D3D11 resource can then carry a depth view and a
    // shader view of different formats: DEPTH32 pairs R32_TYPELESS with D32_FLOAT and R32_FLOAT.
    DXGI_FORMAT m_resource;
    DXGI_FORMAT m_targetView;
    DXGI_FORMAT m_shaderView;
    DXGI_FORMAT m_unorderedView;
};

#define ZIZUZ_SAME(format) DXGI_FORMAT_##format, DXGI_FORMAT_##format, DXGI_FORMAT_##format, DXGI_FORMAT_##format
// Block-compressed formats can be neither render targets nor unordered-access views in D3D11, so
// those two columns hold UNKNOWN.
#define ZIZUZ_BLOCK(format) DXGI_FORMAT_##format, DXGI_FORMAT_UNKNOWN, DXGI_FORMAT_##format, DXGI_FORMAT_UNKNOWN

// "UNKNOWN" is the shared format object of the rendering library.
constexpr PFormatRow kRows[kTextureFormatCount - 1] = {
    {"L8", 0, 0x1F8, ZIZUZ_SAME(R8_UNORM)},
    {"A8", 1, 0x1F8, ZIZUZ_SAME(R8_UNORM)},
    {"LA8", 2, 0x1F8, ZIZUZ_SAME(R8G8_UNORM)},
    {"RG8", 3, 0x1F8, ZIZUZ_SAME(R8G8_UNORM)},
    {"L16", 4, 0x1F8, ZIZUZ_SAME(R16_UNORM)},
    {"A16", 5, 0x1F8, ZIZUZ_SAME(R16_UNORM)},
    {"LA16", 6, 0x1F8, ZIZUZ_SAME(R16G16_UINT)},
    {"RG16", 7, 0x1F8, ZIZUZ_SAME(R16G16_UINT)},
    {"RGBA8", 11, 0x1F8, ZIZUZ_SAME(R8G8B8A8_UNORM)},
    {"RGBA8_SRGB", 12, 0x1F8, ZIZUZ_SAME(R8G8B8A8_UNORM_SRGB)},
    {"ARGB8", 13, 0x1F8, ZIZUZ_SAME(B8G8R8A8_UNORM)},
    {"ARGB8_SRGB", 14, 0x1F8, ZIZUZ_SAME(B8G8R8A8_UNORM_SRGB)},
    {"A2RGB10", 15, 0x1F8, ZIZUZ_SAME(R10G10B10A2_UNORM)},
    {"RGBA16", 16, 0x1F8, ZIZUZ_SAME(R16G16B16A16_UINT)},
    {"RGBA32", 17, 0x1F8, ZIZUZ_SAME(R32G32B32A32_UINT)},
    {"DXT1", 18, 0x38, ZIZUZ_BLOCK(BC1_UNORM)},
    {"DXT1_SRGB", 19, 0x38, ZIZUZ_BLOCK(BC1_UNORM_SRGB)},
    {"DXT3", 20, 0x38, ZIZUZ_BLOCK(BC2_UNORM)},
    {"DXT3_SRGB", 21, 0x38, ZIZUZ_BLOCK(BC2_UNORM_SRGB)},
    {"DXT5", 22, 0x38, ZIZUZ_BLOCK(BC3_UNORM)},
    {"DXT5_SRGB", 23, 0x38, ZIZUZ_BLOCK(BC3_UNORM_SRGB)},
    {"BC4", 24, 0x38, ZIZUZ_BLOCK(BC4_UNORM)},
    {"BC5", 25, 0x38, ZIZUZ_BLOCK(BC5_UNORM)},
    {"BC6", 26, 0x38, ZIZUZ_BLOCK(BC6H_UF16)},
    {"BC7", 27, 0x38, ZIZUZ_BLOCK(BC7_UNORM)},
    {"BC7_SRGB", 28, 0x38, ZIZUZ_BLOCK(BC7_UNORM_SRGB)},
    {"RGBA16F", 37, 0x1F8, ZIZUZ_SAME(R16G16B16A16_FLOAT)},
    {"RGBA32F", 38, 0x1F8, ZIZUZ_SAME(R32G32B32A32_FLOAT)},
    {"R16F", 39, 0x1F8, ZIZUZ_SAME(R16_FLOAT)},
    {"L16F", 40, 0x1F8, ZIZUZ_SAME(R16_FLOAT)},
    {"R32F", 41, 0x1F8, ZIZUZ_SAME(R32_FLOAT)},
    {"L32F", 42, 0x1F8, ZIZUZ_SAME(R32_FLOAT)},
    {"RG16F", 43, 0x1F8, ZIZUZ_SAME(R16G16_FLOAT)},
    {"LA16F", 44, 0x1F8, ZIZUZ_SAME(R16G16_FLOAT)},
    {"RG32F", 45, 0x1F8, ZIZUZ_SAME(R32G32_FLOAT)},
    {"LA32F", 46, 0x1F8, ZIZUZ_SAME(R32G32_FLOAT)},
    {"DEPTH16", 47, 0x78, DXGI_FORMAT_R16_TYPELESS, DXGI_FORMAT_D16_UNORM, DXGI_FORMAT_R16_UNORM, DXGI_FORMAT_R16_UNORM},
    {"DEPTH24", 48, 0x78, DXGI_FORMAT_R24G8_TYPELESS, DXGI_FORMAT_D24_UNORM_S8_UINT, DXGI_FORMAT_R24_UNORM_X8_TYPELESS,
     DXGI_FORMAT_R24_UNORM_X8_TYPELESS},
    {"DEPTH24S8", 49, 0x78, DXGI_FORMAT_R24G8_TYPELESS, DXGI_FORMAT_D24_UNORM_S8_UINT, DXGI_FORMAT_R24_UNORM_X8_TYPELESS,
     DXGI_FORMAT_R24_UNORM_X8_TYPELESS},
    {"DEPTH32", 50, 0x78, DXGI_FORMAT_R32_TYPELESS, DXGI_FORMAT_D32_FLOAT, DXGI_FORMAT_R32_FLOAT, DXGI_FORMAT_R32_FLOAT},
    {"R32", 51, 0x1F8, ZIZUZ_SAME(R32_UINT)},
};

#undef ZIZUZ_SAME
#undef ZIZUZ_BLOCK

// Storage for the table's objects, constructed in place on first use so
// that lookups during static construction find them.
struct PFormatStorage {
    // Raw bytes aligned for placement new. No destructor runs on the objects built here, so format
    // pointers stay usable during static destruction.
    alignas(PTextureFormatBase) unsigned char m_bytes[sizeof(PTextureFormatBase)];
};

// Position and kind differ because the kinds have gaps: RGBA8 is row 8 but kind 11. Kinds without
// a row, such as 8, stay null in m_byKind.
struct PFormatTable {
    PTextureFormatBase* m_byIndex[kTextureFormatCount];
    PTextureFormatBase* m_byKind[PTextureFormatBase::kUnknownCode + 1];
};

// The lambda runs once, guarded by the initialisation of a function-local static. Nothing called
// from it may come back through findTextureFormat or the other lookups, since re-entering that
// initialisation is undefined; initTextureFormatD3D11 therefore asks PTextureFormatBase::find
// directly.
PFormatTable& formatTable() {
    static PFormatStorage storage[kTextureFormatCount - 1];
    static PFormatTable table = [] {
        PFormatTable built{};
        for (std::uint32_t index = 0; index < kTextureFormatCount - 1; ++index) {
            const PFormatRow& row = kRows[index];
            auto* format = new (storage[index].m_bytes) PTextureFormatBase(row.m_name, row.m_kind, 0, 0, 0, 0, 0, 0);
            initTextureFormatD3D11(format, row.m_name, row.m_kind, row.m_usageMask, 0, row.m_resource, row.m_targetView,
                                   row.m_shaderView, row.m_unorderedView);
            built.m_byIndex[index] = format;
            built.m_byKind[row.m_kind] = format;
        }
        PTextureFormatBase* unknown = getUnknownTextureFormat();
        // The shared object may already be listed, so it is registered only when its name is not
        // found.
        if (PTextureFormatBase::find(unknown->getName()) == nullptr) {
            PTextureFormatBase::registerValue(unknown);
        }
        built.m_byIndex[kTextureFormatCount - 1] = unknown;
        built.m_byKind[PTextureFormatBase::kUnknownCode] = unknown;
        return built;
    }();
    return table;
}

}  // namespace

// Compressed kinds spread a 4x4 block over 16 texels: a 64-bit BC1 or BC4 block gives 4, a 128-bit
// BC3 or BC7 block gives 8. DEPTH24 counts its unused byte and gives 32.
std::uint32_t getTextureFormatBitsPerPixel(std::uint32_t kind) {
    switch (kind) {
        case 0:
        case 1:
        case 20:
        case 21:
        case 22:
        case 23:
        case 25:
        case 26:
        case 27:
        case 28:
            return 8;
        case 2:
        case 3:
        case 4:
        case 5:
        case 39:
        case 40:
        case 47:
            return 16;
        case 6:
        case 7:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 41:
        case 42:
        case 43:
        case 44:
        case 48:
        case 49:
        case 50:
        case 51:
            return 32;
        case 16:
        case 37:
        case 45:
        case 46:
            return 64;
        case 17:
        case 38:
            return 128;
        case 18:
        case 19:
        case 24:
            return 4;
        default:
            return 0;
    }
}

// The compressed range is wider than the table: kinds 29 to 31 and 36 get the flag although they
// have no row and 0 bits per pixel.
std::uint32_t getTextureFormatKindFlags(std::uint32_t kind) {
    std::uint32_t flags = 0;
    if ((kind >= 18 && kind <= 31) || kind == 36) {
        flags |= PTextureFormatBase::kFlagBlockCompressed;
    }
    if (kind >= 47 && kind <= 50) {
        flags |= PTextureFormatBase::kFlagDepth;
    }
    if (kind >= 37 && kind <= 46) {
        flags |= PTextureFormatBase::kFlagFloat;
    }
    return flags;
}

void initTextureFormatD3D11(PTextureFormatBase* format, const char* name, std::uint32_t kind, std::uint32_t usageMask,
                            std::uint32_t reserved, std::uint32_t resourceFormat, std::uint32_t targetViewFormat,
                            std::uint32_t shaderViewFormat, std::uint32_t unorderedViewFormat) {
    format->m_name = name;
    format->m_code = kind;
    format->m_bitsPerPixel = getTextureFormatBitsPerPixel(kind);
    // Masking keeps a caller's usage bits out of the other flag positions: 0x1FF would come
    // through as 0x1F8.
    format->m_flags = getTextureFormatKindFlags(kind) | (usageMask & kUsageMaskBits);
    format->m_platformWord = reserved;
    format->m_resourceFormat = resourceFormat;
    format->m_targetViewFormat = targetViewFormat;
    format->m_shaderViewFormat = shaderViewFormat;
    format->m_unorderedViewFormat = unorderedViewFormat;
    // The first format registered under a name keeps it; a later one is filled in but not listed.
    if (PTextureFormatBase::find(name) == nullptr) {
        PTextureFormatBase::registerValue(format);
    }
}

PTextureFormatBase* findTextureFormat(const char* name) {
    // Called for its side effect only: it fills the registry that the next line searches.
    formatTable();
    return PTextureFormatBase::find(name);
}

PTextureFormatBase* findTextureFormatByKind(std::uint32_t kind) {
    return kind <= PTextureFormatBase::kUnknownCode ? formatTable().m_byKind[kind] : nullptr;
}

PTextureFormatBase* getTextureFormat(std::uint32_t index) {
    return index < kTextureFormatCount ? formatTable().m_byIndex[index] : nullptr;
}

}  // namespace PRendering
}  // namespace Zizuz
