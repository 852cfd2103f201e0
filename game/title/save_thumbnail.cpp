/*
 * Turns a BMP file in memory into a texture. The header is checked first and reduced to a layout,
 * and the pixel copy relies on that layout without checking again. The texture is created only
 * after the file has passed, and a later failure undoes what was made up to then.
 */
#include "game/title/save_thumbnail.h"

#include "engine/core/cluster.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/texture_format.h"
#include "framework/core/text_helpers.h"

using Zizuz::PRendering::PTexture2D;
using Zizuz::PRendering::PTextureMapping;

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelOffsetByte = 10;
constexpr std::uint32_t kWidthByte = 18;
constexpr std::uint32_t kHeightByte = 22;
constexpr std::uint32_t kBitCountByte = 28;
constexpr std::uint32_t kCompressionByte = 30;

std::uint32_t u32At(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

bool refuse(const char* why) {
    frameworkLog(1, "save thumbnail refused: %s\n", why);
    return false;
}

}  // namespace

bool readThumbnailLayout(const std::uint8_t* file, std::uint32_t size, ThumbnailLayout& layout) {
    // The size test comes first, so the header fields read below all lie inside the 54 bytes it
    // guarantees.
    if (file == nullptr || size < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M') {
        return refuse("not a BMP file");
    }
    if ((file[kBitCountByte] | (file[kBitCountByte + 1] << 8)) != 24 || u32At(file + kCompressionByte) != 0) {
        return refuse("not a 24-bit uncompressed picture");
    }
    const auto width = static_cast<std::int32_t>(u32At(file + kWidthByte));
    const auto height = static_cast<std::int32_t>(u32At(file + kHeightByte));
    // Compared as 64-bit values: no size a file gives wraps around.
    const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    // The width has no limit of its own here; the file size bounds it below, as at least one whole
    // row must fit.
    if (width <= 0 || rows <= 0 || rows > kThumbnailMaxHeight) {
        return refuse("width or height out of range");
    }
    // Rounds up to a multiple of 4: a width of 5 gives 15 bytes, (15 + 3) / 4 * 4 = 16.
    const std::int64_t rowBytes = (static_cast<std::int64_t>(width) * 3 + 3) / 4 * 4;
    const std::uint32_t offset = u32At(file + kPixelOffsetByte);
    // Pixels may not start inside the headers. With offset 54, a 5 by 2 picture needs 54 + 16 * 2
    // = 86 bytes.
    if (offset < kFileHeaderSize + kInfoHeaderSize || static_cast<std::int64_t>(offset) + rowBytes * rows > size) {
        return refuse("pixel rows outside the file");
    }
    layout.pixelOffset = offset;
    layout.width = static_cast<std::uint32_t>(width);
    layout.height = static_cast<std::uint32_t>(rows);
    // Fits in 32 bits, since the rows were just found to lie within size.
    layout.rowBytes = static_cast<std::uint32_t>(rowBytes);
    return true;
}

void copyThumbnailPixels(const std::uint8_t* file, const ThumbnailLayout& layout, std::uint8_t* destination,
                         std::uint32_t pitch) {
    for (std::uint32_t y = 0; y < layout.height; ++y) {
        // Both row starts are computed anew for each row, which skips the file's padding and
        // whatever the pitch adds beyond width * 4 bytes.
        const std::uint8_t* source = file + layout.pixelOffset + std::size_t{y} * layout.rowBytes;
        std::uint8_t* row = destination + std::size_t{y} * pitch;
        for (std::uint32_t x = 0; x < layout.width; ++x, source += 3, row += 4) {
            // Blue, green, red in the file; the word 0xAARRGGBB little-endian.
            row[0] = source[0];
            row[1] = source[1];
            row[2] = source[2];
            row[3] = 0xFF;
        }
    }
}

PTexture2D* decodeThumbnail(const std::uint8_t* file, std::uint32_t size, Zizuz::PCluster& cluster) {
    ThumbnailLayout layout;
    if (!readThumbnailLayout(file, size, layout)) {
        return nullptr;
    }
    // From here on the cluster holds the object, so each failure path below has to delete it
    // before returning null.
    void* slot = cluster.create(1, PTexture2D::getStaticClassDescriptor(), 0);
    if (slot == nullptr) {
        frameworkLog(1, "save thumbnail: no texture can be made\n");
        return nullptr;
    }
    auto* texture = static_cast<PTexture2D*>(static_cast<Zizuz::PBase*>(slot));
    PTextureMapping mapping;
    std::uint32_t copy = 0;
    if (texture->setDimensions(layout.width, layout.height,
                               Zizuz::PRendering::findBuiltInTextureFormat("ARGB8"), 0) != Zizuz::ZE_RESULT_NO_ERROR) {
        (void)cluster.deleteObject(static_cast<Zizuz::PBase*>(texture));
        return nullptr;
    }
    // One level, written by the CPU.
    texture->m_textureFlags &= ~PTexture2D::kFlagAutomaticMipmaps;
    (void)texture->updateMipCount();
    // Kept apart from the tests below: a mapping that succeeded but offers no level to write must
    // still be undone.
    const bool mapped = PTexture2D::mapNextBuffer(*texture, mapping, &copy) == Zizuz::ZE_RESULT_NO_ERROR;
    if (!mapped || mapping.m_levelCount == 0 || mapping.m_levels[0] == nullptr) {
        if (mapped) {
            (void)texture->unmapCopy(copy);
        }
        // The resources go first, while the object that holds them still exists.
        texture->releaseResources();
        (void)cluster.deleteObject(static_cast<Zizuz::PBase*>(texture));
        return nullptr;
    }
    // Writes with the mapping's own row pitch, which may exceed width * 4, and finishes before the
    // buffer is unmapped.
    copyThumbnailPixels(file, layout, mapping.m_levels[0], mapping.m_rowPitches[0]);
    (void)texture->unmapCopy(copy);
    return texture;
}
