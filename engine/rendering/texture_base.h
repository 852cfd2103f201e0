// The platform-independent part of the five texture kinds: format, mip
// counts, flags, buffered-copy bookkeeping and dimensions, and the level
// sizes in which images are laid out.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"

namespace Zizuz {
namespace PRendering {

class PRenderTargetBase;
class PTextureFormatBase;

class PTextureCommonBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::int32_t kFlagAutomaticMipmaps = 0x2;
    static constexpr std::int32_t kFlagRenderTarget = 0x100;
    static constexpr std::int32_t kFlagPlaceholder = 0x200;
    static constexpr std::int32_t kFlagUnorderedAccess = 0x400;
    static constexpr std::uint8_t kMapStateWriting = 2;

    PTextureCommonBase();
    // Logs an error when a copy is still mapped, then detaches the render
    // target built on the texture.
    ~PTextureCommonBase();
    PTextureCommonBase(const PTextureCommonBase&) = delete;
    PTextureCommonBase& operator=(const PTextureCommonBase&) = delete;

    bool isBlockCompressed() const;
    // The format's name; a texture without a format reads as "UNKNOWN".
    const char* getFormatName() const;
    // The format, with null read as "UNKNOWN".
    PTextureFormatBase* getFormat() const;

    PTextureFormatBase* m_format;
    std::uint8_t m_mapState = 0;
    std::uint8_t m_memoryType = 3;
    std::uint32_t m_currentBuffer = 0;
    std::uint32_t m_mipmapCount = 0;
    std::uint32_t m_maxMipLevel = 0;
    std::int32_t m_textureFlags = kFlagAutomaticMipmaps;
    PRenderTargetBase* m_renderTarget = nullptr;
};

// The index of the lowest mipmap level of a chain that halves size down to 1:
// the floor of its base-2 logarithm, 0 for 0 and 1.
std::uint32_t getMaxMipLevel(std::uint32_t size);
// 3 when a chain of mips levels below the top does not fit a larger side of
// size (2 to the power mips above it; 32 or more never fits), else 0.
PResult checkMipCount(std::uint32_t size, std::uint32_t mips);
// The two-colour test pattern: 0xFF00FF00 where x XOR y is even, 0xFFFF00FF
// where it is odd, rows pitch bytes apart.
void fillCheckerPattern(void* pixels, std::uint32_t width, std::uint32_t height, std::uint32_t pitch);

class PTexture2DBase : public PTextureCommonBase {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
};

class PTexture3DBase : public PTextureCommonBase {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_depth = 0;
};

// Square faces of edge m_size.
class PTextureCubeMapBase : public PTextureCommonBase {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t m_size = 0;
};

class PTexture2DArrayBase : public PTextureCommonBase {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_slices = 0;
};

class PTextureCubeMapArrayBase : public PTextureCommonBase {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t m_size = 0;
    std::uint32_t m_slices = 0;
};

// Level sizes: each level halves the dimensions down to 1; a block-compressed
// format rounds width and height up to 4 first; rows and levels are counted
// in whole bytes.
struct PTextureLevel {
    std::uint32_t m_width;
    std::uint32_t m_height;
    std::uint32_t m_depth;
    // Bytes of one row of texels, or of one row of 4 x 4 blocks.
    std::uint32_t m_rowPitch;
    // Bytes of one depth slice.
    std::uint64_t m_sliceSize;
};
PTextureLevel getTextureLevel(const PTextureFormatBase* format, std::uint32_t width, std::uint32_t height,
                              std::uint32_t depth, std::uint32_t level);
// Bytes of levels 0 .. lastLevel of one image (one face, one slice), the
// depth slices of a level one after another.
std::uint64_t getTextureImageSize(const PTextureFormatBase* format, std::uint32_t width, std::uint32_t height,
                                  std::uint32_t depth, std::uint32_t lastLevel);

}  // namespace PRendering
}  // namespace Zizuz
