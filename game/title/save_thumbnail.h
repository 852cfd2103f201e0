// The pictures of save slots ("thumb%03d.bmp"): a 24-bit uncompressed BMP
// read from the user's disk, so every field of its header is checked before
// a pixel is read, and a refused file leaves the slot without a picture.
#pragma once

#include <cstdint>

namespace Zizuz {
class PCluster;
namespace PRendering {
class PTexture2D;
}
}  // namespace Zizuz

struct ThumbnailLayout {
    std::uint32_t pixelOffset = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The bytes of one stored row: three a pixel, padded to a multiple of 4.
    std::uint32_t rowBytes = 0;
};

inline constexpr std::uint32_t kThumbnailMaxHeight = 4096;

// Whether the size bytes at file hold a 24-bit uncompressed BMP whose width
// is above 0, whose height (either sign) is 1-4,096 and whose rows from the
// pixel offset lie inside the file; a refusal is logged with its reason.
bool readThumbnailLayout(const std::uint8_t* file, std::uint32_t size, ThumbnailLayout& layout);
// Writes the pixels as 32-bit words 0xAARRGGBB (alpha 255) into rows of
// `pitch` bytes, the rows in file order.
void copyThumbnailPixels(const std::uint8_t* file, const ThumbnailLayout& layout, std::uint8_t* destination,
                         std::uint32_t pitch);
// The picture as a new texture of the cluster, its pixels written into the
// texture's next buffer; null, with nothing left in the cluster, when the
// file is refused or the texture cannot be made.
Zizuz::PRendering::PTexture2D* decodeThumbnail(const std::uint8_t* file, std::uint32_t size,
                                               Zizuz::PCluster& cluster);
