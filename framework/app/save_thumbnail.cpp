// The thumbnail bitmap: header fields written at their offsets, pixels in
// blue, green, red order, 480 bytes a row.
#include "framework/app/save_thumbnail.h"

#include <cstring>

#include "engine/core/memory_base.h"
#include "framework/core/text_helpers.h"

namespace {

// The low byte goes first whatever the host's byte order, and at may be unaligned. 0x4D42 is
// stored as 42 4D, the letters "BM".
void putLe16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void putLe32(std::uint8_t* at, std::uint32_t value) {
    for (int index = 0; index < 4; ++index) {
        at[index] = static_cast<std::uint8_t>(value >> (8 * index));
    }
}

// Size must not be zero, since size - 1 would then wrap to 0xFFFFFFFF. With size 1280, -1 gives 0
// and 1280 gives 1279.
std::uint32_t clampIndex(std::int64_t value, std::uint32_t size) {
    if (value < 0) {
        return 0;
    }
    return value >= size ? size - 1 : static_cast<std::uint32_t>(value);
}

}  // namespace

// The destructor frees without the log line: it may run in the static
// teardown after the log has gone.
SaveLogoImage::~SaveLogoImage() { Zizuz::PMemoryBase::operator delete(m_pixels); }

// Nulling m_pixels keeps the destructor from freeing the same block again, and makes
// encodeThumbnailBmp leave the logo out.
void SaveLogoImage::release() {
    frameworkLog(2, "SaveLogo - release\n");
    Zizuz::PMemoryBase::operator delete(m_pixels);
    m_pixels = nullptr;
    m_width = 0;
    m_height = 0;
    m_bytesPerPixel = 0;
    m_size = 0;
}

void SaveLogoImage::create(std::uint32_t width, std::uint32_t height, std::uint32_t bytesPerPixel,
                           std::uint32_t stride, const std::uint8_t* pixels) {
    // The product is made in 64 bits: 65536 x 65536 x 1 gives 2^32 and is refused, where 32-bit
    // arithmetic would wrap to 0. A refused call leaves the earlier picture in place.
    const std::uint64_t n = std::uint64_t{width} * height * bytesPerPixel;
    if (n == 0 || n > 0xFFFFFFFFu || pixels == nullptr) {
        return;
    }
    auto* copy = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(n, 4));
    frameworkLog(2, "SaveLogoImage::create(%dx%dx%d) stride[%d] size[%d]\n", static_cast<int>(width),
                 static_cast<int>(height), static_cast<int>(bytesPerPixel), static_cast<int>(stride),
                 static_cast<int>(n));
    if (copy == nullptr) {
        return;
    }
    std::memset(copy, 0, n);
    // The old picture goes only once the new buffer exists, so a failed allocation above leaves
    // the object as it was.
    Zizuz::PMemoryBase::operator delete(m_pixels);
    m_pixels = copy;
    m_width = width;
    m_height = height;
    m_bytesPerPixel = bytesPerPixel;
    m_size = static_cast<std::uint32_t>(n);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // The copy is packed without row padding, so only the source uses stride. At 4 bytes
            // per pixel the last pixel starts at n - 4 and just fits.
            const std::uint64_t to = (std::uint64_t{x} + std::uint64_t{y} * width) * bytesPerPixel;
            // Four bytes move per pixel; one that would end past the copy is skipped.
            if (to + 4 > n) {
                frameworkLog(2, "SaveLogo error %d %d\n", static_cast<int>(x), static_cast<int>(y));
                continue;
            }
            std::memcpy(copy + to, pixels + std::uint64_t{y} * stride + std::uint64_t{x} * bytesPerPixel, 4);
        }
    }
}

// The outputs are cleared first, so every error return leaves a null pointer and size 0. The
// pixels are built in a scratch buffer, the logo is drawn over them, and the result is copied
// behind the header.
int encodeThumbnailBmp(std::uint8_t** bytesOut, std::uint32_t* sizeOut, const std::uint8_t* rgb, std::uint32_t width,
                       std::uint32_t height, std::uint32_t rowBytes, const SaveLogoImage* logo) {
    *bytesOut = nullptr;
    *sizeOut = 0;
    if (rgb == nullptr || width == 0 || height == 0) {
        return 5;
    }
    auto* pixels = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(kThumbnailPixelBytes, 4));
    if (pixels == nullptr) {
        return 13;
    }
    for (std::uint32_t r = 0; r < kThumbnailHeight; ++r) {
        for (std::uint32_t c = 0; c < kThumbnailWidth; ++c) {
            // Integer scaling picks the source pixel: column 80 of 160 in a 1920-wide picture
            // gives 960. The result is signed so that x - 1 can go below zero at the left edge.
            const std::int64_t x = std::uint64_t{c} * width / kThumbnailWidth;
            const std::int64_t y = std::uint64_t{r} * height / kThumbnailHeight;
            std::uint32_t sum[3] = {};
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    // At the borders clampIndex repeats the edge pixel, so there are nine samples
                    // for each output pixel and the division by 9 holds. The largest sum, 9 x 255
                    // = 2295, gives 255 again.
                    const std::uint8_t* source = rgb + std::uint64_t{clampIndex(y + dy, height)} * rowBytes +
                                                 std::uint64_t{clampIndex(x + dx, width)} * 3;
                    sum[0] += source[0];
                    sum[1] += source[1];
                    sum[2] += source[2];
                }
            }
            std::uint8_t* out = pixels + r * kThumbnailWidth * 3 + c * 3;
            out[0] = static_cast<std::uint8_t>(sum[2] / 9);
            out[1] = static_cast<std::uint8_t>(sum[1] / 9);
            out[2] = static_cast<std::uint8_t>(sum[0] / 9);
        }
    }
    // The logo replaces the pixels beneath without blending, and a fourth byte is ignored. The
    // loop bounds crop a logo larger than the thumbnail.
    if (logo != nullptr && logo->m_pixels != nullptr && logo->m_bytesPerPixel >= 3) {
        for (std::uint32_t r = 0; r < kThumbnailHeight && r < logo->m_height; ++r) {
            for (std::uint32_t c = 0; c < kThumbnailWidth && c < logo->m_width; ++c) {
                // A bitmap with positive height stores its bottom row first, so the logo is read
                // from its last row up: with 90 rows, r = 0 takes row 89. The main picture is not
                // flipped, so its row 0 becomes the bottom row.
                const std::uint8_t* source =
                    logo->m_pixels +
                    (std::uint64_t{c} + std::uint64_t{logo->m_height - 1 - r} * logo->m_width) * logo->m_bytesPerPixel;
                std::uint8_t* out = pixels + r * kThumbnailWidth * 3 + c * 3;
                out[0] = source[2];
                out[1] = source[1];
                out[2] = source[0];
            }
        }
    }
    auto* file = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(kThumbnailFileSize, 4));
    if (file == nullptr) {
        Zizuz::PMemoryBase::operator delete(pixels);
        return 13;
    }
    // Header fields not written below stay zero, among them the compression field, where zero
    // means uncompressed.
    std::memset(file, 0, kThumbnailHeaderSize);
    putLe16(file + 0, 0x4D42);
    putLe32(file + 10, kThumbnailHeaderSize);
    putLe32(file + 14, 40);
    putLe32(file + 18, kThumbnailWidth);
    putLe32(file + 22, kThumbnailHeight);
    putLe16(file + 26, 1);
    putLe16(file + 28, 24);
    // One copy is enough because 160 x 3 = 480 is a multiple of 4, as bitmap rows must be. Another
    // width could need padding after each row.
    std::memcpy(file + kThumbnailHeaderSize, pixels, kThumbnailPixelBytes);
    Zizuz::PMemoryBase::operator delete(pixels);
    *bytesOut = file;
    *sizeOut = kThumbnailFileSize;
    return 0;
}
