/*
 * Encodes tiny pictures with known pixels and checks the resulting bitmap bytes: the header, the
 * averaging and the logo laid over the picture. encode() copies the encoder's buffer into a
 * Bitmap, whose pixel() lets the tests name an output row and column instead of a byte offset. The
 * logo tests also keep a RecordingSink alive to compare the lines that SaveLogoImage logs.
 */
#include "framework/app/save_thumbnail.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory_base.h"
#include "tests/engine/core/recording_sink.h"

namespace {

// Copied with memcpy because header fields such as the one at offset 10 are not aligned to four
// bytes.
std::uint32_t u32At(const std::uint8_t* bytes, std::uint32_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes + at, 4);
    return value;
}

struct Bitmap {
    std::vector<std::uint8_t> bytes;
    // A row is 160 * 3 = 480 bytes, already a multiple of four, so it needs no padding. Rows count
    // in stored order: pixel(89, 159) starts at 54 + 42720 + 477 = 43251, the last three bytes of
    // the file.
    const std::uint8_t* pixel(std::uint32_t row, std::uint32_t column) const {
        return bytes.data() + kThumbnailHeaderSize + row * 480 + column * 3;
    }
};

// Expects tightly packed rows, since it passes width * 3 as the stride.
Bitmap encode(const std::vector<std::uint8_t>& rgb, std::uint32_t width, std::uint32_t height,
              const SaveLogoImage* logo = nullptr) {
    std::uint8_t* bytes = nullptr;
    std::uint32_t size = 0;
    EXPECT_EQ(encodeThumbnailBmp(&bytes, &size, rgb.data(), width, height, width * 3, logo), 0);
    Bitmap bitmap;
    bitmap.bytes.assign(bytes, bytes + size);
    // The encoder hands its buffer over to the caller, and it goes back through the engine's own
    // operator delete.
    Zizuz::PMemoryBase::operator delete(bytes);
    return bitmap;
}

TEST(SaveThumbnail, HeaderAndSize) {
    const Bitmap bitmap = encode({10, 20, 30}, 1, 1);
    // 54 header bytes plus 160 * 90 * 3 = 43200 pixel bytes.
    ASSERT_EQ(bitmap.bytes.size(), 43254u);
    const std::uint8_t* b = bitmap.bytes.data();
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(u32At(b, 2), 0u);
    EXPECT_EQ(u32At(b, 6), 0u);
    EXPECT_EQ(u32At(b, 10), 54u);
    EXPECT_EQ(u32At(b, 14), 40u);
    EXPECT_EQ(u32At(b, 18), 160u);
    EXPECT_EQ(u32At(b, 22), 90u);
    EXPECT_EQ(b[26] | (b[27] << 8), 1);
    EXPECT_EQ(b[28] | (b[29] << 8), 24);
    // This stretch includes the compression field, where zero means uncompressed pixels.
    for (std::uint32_t at = 30; at < 54; ++at) {
        EXPECT_EQ(b[at], 0) << at;
    }
    // A 1x1 picture is that pixel everywhere, in blue, green, red order.
    for (std::uint32_t row : {0u, 45u, 89u}) {
        const std::uint8_t* p = bitmap.pixel(row, 159);
        EXPECT_EQ(p[0], 30);
        EXPECT_EQ(p[1], 20);
        EXPECT_EQ(p[2], 10);
    }
}

TEST(SaveThumbnail, AveragesThreeByThreeWithClampedEdges) {
    // 2x2: red channel 0, 9, 18, 27 by position; blue = 90 everywhere.
    const std::vector<std::uint8_t> rgb = {0, 0, 90, 9, 0, 90, 18, 0, 90, 27, 0, 90};
    const Bitmap bitmap = encode(rgb, 2, 2);
    // Output (0,0) samples around source (0,0): rows clamp to 0,0,1 and columns to 0,0,1.
    // Reds: row 0 -> 0,0,9 ; row 0 -> 0,0,9 ; row 1 -> 18,18,27 => 81 / 9 = 9.
    EXPECT_EQ(bitmap.pixel(0, 0)[2], 9);
    // All nine samples are 90, so clamping at the edge must repeat pixels; counting outside
    // samples as zero would darken the corner.
    EXPECT_EQ(bitmap.pixel(0, 0)[0], 90);
    // Output (89,159) centres on source (1,1): rows 0,1,1 and columns 0,1,1.
    // Reds: 0,9,9 ; 18,27,27 ; 18,27,27 => 162 / 9 = 18.
    EXPECT_EQ(bitmap.pixel(89, 159)[2], 18);
}

TEST(SaveThumbnail, LogoIsFlippedClippedAndNotBlended) {
    // A 200x2 logo (larger than the thumbnail's width), 4 bytes a pixel.
    std::vector<std::uint8_t> pixels(200 * 2 * 4);
    // Red tells the logo's row and blue its column, so the checks below can tell a flip from a
    // shift. The fourth byte is 0, which would make the logo vanish if it were used for blending.
    for (std::uint32_t x = 0; x < 200; ++x) {
        for (std::uint32_t y = 0; y < 2; ++y) {
            std::uint8_t* p = pixels.data() + (y * 200 + x) * 4;
            p[0] = static_cast<std::uint8_t>(y == 0 ? 100 : 200);  // red
            p[1] = 7;
            p[2] = static_cast<std::uint8_t>(x);  // blue
            p[3] = 0;
        }
    }
    ZizuzTest::RecordingSink sink;
    SaveLogoImage logo;
    logo.create(200, 2, 4, 200 * 4, pixels.data());
    ASSERT_NE(logo.m_pixels, nullptr);
    EXPECT_EQ(sink.lines()[0], "SaveLogoImage::create(200x2x4) stride[800] size[1600]\n");
    const Bitmap bitmap = encode({1, 2, 3}, 1, 1, &logo);
    // Output row 0 takes the logo's last row.
    EXPECT_EQ(bitmap.pixel(0, 5)[2], 200);
    EXPECT_EQ(bitmap.pixel(1, 5)[2], 100);
    // Logo column 159 lands on output column 159, so the logo is cut at the right edge, not
    // scaled; its columns 160 to 199 are dropped.
    EXPECT_EQ(bitmap.pixel(0, 159)[0], 159);
    EXPECT_EQ(bitmap.pixel(0, 159)[1], 7);
    // Below the logo the picture stays.
    EXPECT_EQ(bitmap.pixel(2, 5)[2], 1);
}

TEST(SaveLogo, SkipsPixelsWhoseFourBytesEndPastTheCopy) {
    ZizuzTest::RecordingSink sink;
    // At 3 bytes a pixel the copy holds 6 bytes. Pixel 0 reads bytes 0 to 3, but pixel 1 would
    // read 3 to 6, one past the end, so it is skipped and logged as "1 0". The 4 extra bytes here
    // belong to the source only.
    const std::vector<std::uint8_t> pixels(2 * 1 * 3 + 4, 9);
    SaveLogoImage logo;
    logo.create(2, 1, 3, 6, pixels.data());
    ASSERT_EQ(logo.m_size, 6u);
    EXPECT_EQ(sink.lines().back(), "SaveLogo error 1 0\n");
    SaveLogoImage empty;
    // A zero width leaves the logo without a picture.
    empty.create(0, 5, 4, 0, pixels.data());
    EXPECT_EQ(empty.m_pixels, nullptr);
}

TEST(SaveLogo, ReleaseFreesThePictureAndLeavesNoLogoToDraw) {
    const std::vector<std::uint8_t> pixels(4 * 2 * 4, 50);
    SaveLogoImage logo;
    logo.create(4, 2, 4, 16, pixels.data());
    ASSERT_NE(logo.m_pixels, nullptr);
    // Created after create(), so that only the line from release() is recorded.
    ZizuzTest::RecordingSink sink;
    logo.release();
    EXPECT_EQ(sink.lines(), std::vector<std::string>{"SaveLogo - release\n"});
    EXPECT_EQ(logo.m_pixels, nullptr);
    EXPECT_EQ(logo.m_size, 0u);
    // A released logo draws nothing over the picture, and a second
    // release (the destructor's) frees nothing twice.
    const Bitmap bitmap = encode({1, 2, 3}, 1, 1, &logo);
    EXPECT_EQ(bitmap.pixel(0, 0)[2], 1);
    logo.release();
}

TEST(SaveThumbnail, RefusesAnEmptyPicture) {
    // Starts as a non-null pointer with a nonzero size, so the checks prove that a refused call
    // clears both outputs.
    std::uint8_t* bytes = reinterpret_cast<std::uint8_t*>(1);
    std::uint32_t size = 7;
    EXPECT_EQ(encodeThumbnailBmp(&bytes, &size, nullptr, 0, 0, 0, nullptr), 5);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(size, 0u);
}

}  // namespace
