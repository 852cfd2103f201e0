// Texture formats: the named pixel formats textures refer to, with the bits
// of one texel, the property flags and the Direct3D 11 formats of the
// resource and its views; and the shared "UNKNOWN" format of unusable textures.
#pragma once

#include <cstdint>

#include "engine/core/named_semantic.h"

namespace Zizuz {
namespace PRendering {

class PTextureFormatBase : public PNamedSemantic<PTextureFormatBase> {
public:
    static constexpr std::uint32_t kFlagBlockCompressed = 0x1;
    static constexpr std::uint32_t kFlagDepth = 0x2;
    static constexpr std::uint32_t kFlagFloat = 0x4;
    static constexpr std::uint32_t kUnknownCode = 52;

    // The formats are DXGI_FORMAT values; the views take the resource format
    // when given none. An unlisted format: the registry lists formats by name.
    PTextureFormatBase(const char* name, std::uint32_t code, std::uint32_t bitsPerPixel,
                                 std::uint32_t flags, std::uint32_t resourceFormat, std::uint32_t targetViewFormat,
                                 std::uint32_t shaderViewFormat, std::uint32_t unorderedViewFormat)
        : PNamedSemantic<PTextureFormatBase>(name),
          m_code(code),
          m_bitsPerPixel(bitsPerPixel),
          m_flags(flags),
          m_resourceFormat(resourceFormat),
          m_targetViewFormat(targetViewFormat),
          m_shaderViewFormat(shaderViewFormat),
          m_unorderedViewFormat(unorderedViewFormat) {}

    bool isBlockCompressed() const { return (m_flags & kFlagBlockCompressed) != 0; }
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

// The format of textures whose format is not known: 0 bits, no flags.
PTextureFormatBase* getUnknownTextureFormat();

}  // namespace PRendering
}  // namespace Zizuz
