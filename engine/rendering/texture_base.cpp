// The platform-independent texture classes and their level sizes.
#include "engine/rendering/texture_base.h"

#include <algorithm>

#include <cstring>

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/rendering/render_target_base.h"
#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Registers the texture classes with reflection, manages what the common base holds, and does the
// size arithmetic for mip levels. getTextureLevel is the core of that arithmetic:
// getTextureImageSize sums its results over a mip chain. The size functions work from their
// arguments alone and need no texture object.
constexpr std::uint32_t kReadOnly = PClassMember::kFlagReadOnly;

}  // namespace

ZIZUZ_DEFINE_CLASS(PTextureCommonBase, PClassDescriptorAbstract, Zizuz::PBase, "PTextureCommonBase")
void PTextureCommonBase::describeClass(PClassDescriptor* descriptor) {
    // Stored by name through the formats' named-semantic type.
    ZIZUZ_DATA_MEMBER(PTextureCommonBase, m_format, kReadOnly);
    ZIZUZ_DATA_MEMBER(PTextureCommonBase, m_memoryType, kReadOnly);
    ZIZUZ_DATA_MEMBER(PTextureCommonBase, m_mipmapCount, kReadOnly);
    ZIZUZ_DATA_MEMBER(PTextureCommonBase, m_maxMipLevel, kReadOnly);
    ZIZUZ_DATA_MEMBER(PTextureCommonBase, m_textureFlags, kReadOnly);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getFormatName", &PTextureCommonBase::getFormatName);
}

ZIZUZ_DEFINE_CLASS(PTexture2DBase, PClassDescriptorAbstract, PTextureCommonBase, "PTexture2DBase")
void PTexture2DBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTexture2DBase, m_width, kReadOnly);
    ZIZUZ_DATA_MEMBER(PTexture2DBase, m_height, kReadOnly);
}

ZIZUZ_DEFINE_CLASS(PTexture3DBase, PClassDescriptorAbstract, PTextureCommonBase, "PTexture3DBase")
void PTexture3DBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTexture3DBase, m_width, kReadOnly);
    ZIZUZ_DATA_MEMBER(PTexture3DBase, m_height, kReadOnly);
    ZIZUZ_DATA_MEMBER(PTexture3DBase, m_depth, kReadOnly);
}

ZIZUZ_DEFINE_CLASS(PTextureCubeMapBase, PClassDescriptorAbstract, PTextureCommonBase, "PTextureCubeMapBase")
void PTextureCubeMapBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTextureCubeMapBase, m_size, kReadOnly);
}

ZIZUZ_DEFINE_CLASS(PTexture2DArrayBase, PClassDescriptorAbstract, PTextureCommonBase, "PTexture2DArrayBase")
void PTexture2DArrayBase::describeClass(PClassDescriptor* descriptor) {
    // Registered without the read-only flag that the plain 2D, 3D and cube sizes carry.
    ZIZUZ_DATA_MEMBER(PTexture2DArrayBase, m_width, 0);
    ZIZUZ_DATA_MEMBER(PTexture2DArrayBase, m_height, 0);
    ZIZUZ_DATA_MEMBER(PTexture2DArrayBase, m_slices, 0);
}

ZIZUZ_DEFINE_CLASS(PTextureCubeMapArrayBase, PClassDescriptorAbstract, PTextureCommonBase, "PTextureCubeMapArrayBase")
void PTextureCubeMapArrayBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTextureCubeMapArrayBase, m_size, 0);
    ZIZUZ_DATA_MEMBER(PTextureCubeMapArrayBase, m_slices, 0);
}

// Starting from the unknown format means that a new texture already has a format to name.
PTextureCommonBase::PTextureCommonBase() : m_format(getUnknownTextureFormat()) {}

PTextureCommonBase::~PTextureCommonBase() {
    // A texture that is still mapped is only logged; destruction goes on.
    if (m_mapState != 0) {
        logPrintf(3, "A PTextureCommonBase object is being destroyed whilst still mapped");
    }
    // The render target is detached while this object still exists, as it must not go on using a
    // destroyed texture.
    if (m_renderTarget != nullptr) {
        m_renderTarget->detachFromTexture();
    }
}

bool PTextureCommonBase::isBlockCompressed() const {
    return m_format != nullptr && m_format->isBlockCompressed();
}

// Falls back to the unknown format on null, which is why getFormatName can use the result
// untested.
PTextureFormatBase* PTextureCommonBase::getFormat() const {
    return m_format != nullptr ? m_format : getUnknownTextureFormat();
}

const char* PTextureCommonBase::getFormatName() const {
    return getFormat()->getName();
}

// The base-2 logarithm rounded down: 1024 gives 10, 1000 gives 9, and both 0 and 1 give 0.
std::uint32_t getMaxMipLevel(std::uint32_t size) {
    std::uint32_t level = 0;
    while (size > 1) {
        size /= 2;
        ++level;
    }
    return level;
}

// Accepts a count as long as 2 to that power does not exceed the size: for 256, 8 passes and 9 is
// out of range. A count of 0 passes for any size.
PResult checkMipCount(std::uint32_t size, std::uint32_t mips) {
    if (mips == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    // 2 to the power 32 and beyond exceeds every 32-bit size.
    if (mips >= 32 || (std::uint64_t{1} << mips) > size) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    return ZE_RESULT_NO_ERROR;
}

// Writes four bytes a pixel, alternating opaque green and magenta with green at (0, 0). The pitch
// is in bytes and may exceed width * 4; the padding is left untouched.
void fillCheckerPattern(void* pixels, std::uint32_t width, std::uint32_t height, std::uint32_t pitch) {
    auto* row = static_cast<unsigned char*>(pixels);
    for (std::uint32_t y = 0; y < height; ++y, row += pitch) {
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint32_t value = ((x ^ y) & 1) != 0 ? 0xFFFF00FFu : 0xFF00FF00u;
            // Copied bytewise, so neither the buffer nor the pitch has to be 4-byte aligned.
            std::memcpy(row + x * 4, &value, sizeof value);
        }
    }
}

PTextureLevel getTextureLevel(const PTextureFormatBase* format, std::uint32_t width, std::uint32_t height,
                              std::uint32_t depth, std::uint32_t level) {
    // Shifting a 32-bit value by 32 or more is undefined, hence the separate case. A width of 5
    // gives 2 at level 1 and stays at 1 from level 3 on.
    auto halve = [level](std::uint32_t value) { return level >= 32 ? 1u : std::max(1u, value >> level); };
    PTextureLevel result{halve(width), halve(height), halve(depth), 0, 0};
    bool blocks = format != nullptr && format->isBlockCompressed();
    std::uint64_t bits = format != nullptr ? format->m_bitsPerPixel : 0;
    std::uint64_t w = result.m_width;
    std::uint64_t h = result.m_height;
    if (blocks) {
        // Blocks cover 4 x 4 pixels, so partial ones count whole: 5 becomes 8. The returned width
        // and height stay unrounded.
        w = (w + 3) / 4 * 4;
        h = (h + 3) / 4 * 4;
    }
    // For block formats a row is a row of blocks, four pixels high: 8 pixels at 4 bits give 16
    // bytes. A null format has 0 bits and so yields zero sizes.
    result.m_rowPitch = static_cast<std::uint32_t>(bits * (blocks ? 4 : 1) * w / 8);
    result.m_sliceSize = bits * w * h / 8;
    return result;
}

std::uint64_t getTextureImageSize(const PTextureFormatBase* format, std::uint32_t width, std::uint32_t height,
                                  std::uint32_t depth, std::uint32_t lastLevel) {
    std::uint64_t total = 0;
    // The last level is included. A 256 x 256 texture at 32 bits with last level 1 takes 262144 +
    // 65536 = 327680 bytes.
    for (std::uint32_t level = 0; level <= lastLevel && level < 32; ++level) {
        PTextureLevel sizes = getTextureLevel(format, width, height, depth, level);
        // The slice size covers one depth layer, and the number of layers halves with the level
        // too.
        total += sizes.m_sliceSize * sizes.m_depth;
    }
    return total;
}

}  // namespace PRendering
}  // namespace Zizuz
