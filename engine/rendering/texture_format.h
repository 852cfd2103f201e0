// Texture formats: the named pixel formats textures refer to, with the bits
// of one texel, the property flags and the Direct3D 11 formats of the
// resource and its views; the 42 formats of the engine and their registry
// (a table by code and a list searched by name).
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/named_semantic.h"
#include "engine/core/named_semantic_type.h"
#include "engine/core/result.h"

namespace Zizuz {
namespace PRendering {

class PTextureFormatBase : public PNamedSemantic<PTextureFormatBase> {
public:
    static constexpr std::uint32_t kFlagBlockCompressed = 0x1;
    static constexpr std::uint32_t kFlagDepth = 0x2;
    static constexpr std::uint32_t kFlagFloat = 0x4;
    static constexpr std::uint32_t kFlagUsable2D = 0x8;
    static constexpr std::uint32_t kFlagUsable3D = 0x10;
    static constexpr std::uint32_t kFlagUsableCubeMap = 0x20;
    static constexpr std::uint32_t kFlagUsableTarget = 0x40;
    static constexpr std::uint32_t kFlagRed = 0x200;
    static constexpr std::uint32_t kFlagGreen = 0x400;
    static constexpr std::uint32_t kFlagBlue = 0x800;
    static constexpr std::uint32_t kFlagAlpha = 0x1000;
    static constexpr std::uint32_t kFlagDepthChannel = 0x2000;
    static constexpr std::uint32_t kFlagStencil = 0x4000;
    // The capability bits given at registration, by kind of format.
    static constexpr std::uint32_t kCapabilitiesColour = 0x1F8;
    static constexpr std::uint32_t kCapabilitiesBlock = 0x38;
    static constexpr std::uint32_t kCapabilitiesDepth = 0x78;
    static constexpr std::uint32_t kUnknownCode = 52;
    static constexpr std::uint32_t kCodeCount = 53;

    // A format whose bits per pixel and flags follow from its code; of the
    // given capability bits only those of 0xFFFF81F8 are kept. The DXGI
    // formats are DXGI_FORMAT values.
    PTextureFormatBase(const char* name, std::uint32_t code, std::uint32_t capabilities, std::uint32_t resourceFormat,
                       std::uint32_t targetViewFormat, std::uint32_t shaderViewFormat,
                       std::uint32_t unorderedViewFormat);
    // A format with every property given as it stands (test formats).
    PTextureFormatBase(const char* name, std::uint32_t code, std::uint32_t bitsPerPixel, std::uint32_t flags,
                       std::uint32_t resourceFormat, std::uint32_t targetViewFormat, std::uint32_t shaderViewFormat,
                       std::uint32_t unorderedViewFormat)
        : PNamedSemantic<PTextureFormatBase>(name),
          m_code(code),
          m_bitsPerPixel(bitsPerPixel),
          m_flags(flags),
          m_resourceFormat(resourceFormat),
          m_targetViewFormat(targetViewFormat),
          m_shaderViewFormat(shaderViewFormat),
          m_unorderedViewFormat(unorderedViewFormat) {}

    bool isBlockCompressed() const { return (m_flags & kFlagBlockCompressed) != 0; }
    bool isDepth() const { return (m_flags & kFlagDepth) != 0; }
    const char* getName() const { return m_name; }

    std::uint32_t m_code;
    // For block-compressed formats the average over a 4 x 4 block.
    std::uint32_t m_bitsPerPixel;
    std::uint32_t m_flags;
    std::uint32_t m_platformWord = 0;
    std::uint32_t m_resourceFormat;
    std::uint32_t m_targetViewFormat;
    std::uint32_t m_shaderViewFormat;
    std::uint32_t m_unorderedViewFormat;
};

// Bits of one texel of a code (the block average for compressed codes) and
// the flags that follow from the code: channels, block, depth, float.
std::uint32_t getTextureFormatBitsPerPixel(std::uint32_t code);
std::uint32_t getTextureFormatCodeFlags(std::uint32_t code);

// The engine's formats in registration order, "L8" first and "UNKNOWN" last;
// they exist whether registered or not.
constexpr std::uint32_t kTextureFormatCount = 42;
PTextureFormatBase* getBuiltInTextureFormat(std::uint32_t order);
// The built-in format of that exact name, registered or not; null when none.
// Engine code that names a format of its own uses it.
PTextureFormatBase* findBuiltInTextureFormat(const char* name);
// The format of textures whose format is not known: 0 bits, no flags.
PTextureFormatBase* getUnknownTextureFormat();

// The registry. registerFormat first puts the format into the table entry of
// its code, then 17 without a name, 18 when the name is registered, else
// links it at the head of the list.
PResult registerFormat(PTextureFormatBase* format);
// Empties the code's table entry and unlinks the format; always 0.
PResult unregisterFormat(PTextureFormatBase* format);
// All 42 in order; stops at the first failure and returns it.
PResult registerTextureFormats();
void unregisterTextureFormats();
// The registered format of that exact name, or null (also for null).
PTextureFormatBase* findTextureFormat(const char* name);
// The format in the table entry of a code, or null.
PTextureFormatBase* getTextureFormatByCode(std::uint32_t code);
// The load step of clusters: 19 and null when no format has the name.
PResult resolveTextureFormat(PTextureFormatBase** format, const char* name);
// Every registered format, newest first; 13 without memory (array unchanged).
PResult listTextureFormats(PArray<PTextureFormatBase*>& formats);
// The "PTextureFormatBase" type through which members store formats by name.
PNamedSemanticDescriptor* getTextureFormatDescriptor();

}  // namespace PRendering
}  // namespace Zizuz

ZIZUZ_NAMED_SEMANTIC_TYPE(PRendering::PTextureFormatBase, PRendering::getTextureFormatDescriptor)
