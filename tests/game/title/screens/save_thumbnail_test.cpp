// The save slot picture reader over hand-written BMP files: the pixels of a
// whole file, and every header field a damaged or foreign file could use to
// make it read past its end.
#include "game/title/save_thumbnail.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Writes value with its least significant byte first, as BMP header fields are stored: 54 becomes
// 36 00 00 00 in hex. There is no bounds check, so at + 3 must lie inside bytes.
void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int n = 0; n < 4; ++n) {
        bytes[at + n] = static_cast<std::uint8_t>(value >> (8 * n));
    }
}

// A 24-bit BMP of width x height whose pixel (x, y) is (r, g, b) = (x, y, 7).
std::vector<std::uint8_t> bmp(std::int32_t width, std::int32_t height) {
    const std::uint32_t rows = static_cast<std::uint32_t>(height < 0 ? -height : height);
    // Rounds the row's 3 bytes a pixel up to a multiple of 4: width 5 needs 15 bytes, and (15 + 3)
    // / 4 * 4 = 16.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
    // The zero fill matters: the compression field at 30, the high bytes of the 16-bit fields and
    // the row padding are not written again below.
    std::vector<std::uint8_t> bytes(54 + rowBytes * rows, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    put32(bytes, 10, 54);
    put32(bytes, 14, 40);
    put32(bytes, 18, static_cast<std::uint32_t>(width));
    put32(bytes, 22, static_cast<std::uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = 24;
    for (std::uint32_t y = 0; y < rows; ++y) {
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(width); ++x) {
            // BMP stores a pixel as blue, green, red. Here y counts rows from the start of the
            // pixel data for either sign of height, and is kept modulo 256 in tall pictures.
            std::uint8_t* p = &bytes[54 + y * rowBytes + x * 3];
            p[0] = 7;
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x);
        }
    }
    return bytes;
}

TEST(SaveThumbnail, PixelsBecomeOpaqueWordsRowByRow) {
    // Width 3: each stored row is 9 bytes and 3 of padding.
    const std::vector<std::uint8_t> file = bmp(3, 2);
    ThumbnailLayout layout;
    ASSERT_TRUE(readThumbnailLayout(file.data(), static_cast<std::uint32_t>(file.size()), layout));
    EXPECT_EQ(3u, layout.width);
    EXPECT_EQ(2u, layout.height);
    EXPECT_EQ(12u, layout.rowBytes);
    const std::uint32_t pitch = 16;
    // Each output row has 12 bytes of pixels and 4 spare ones; the 0xCD fill shows whether the
    // copy writes beyond the pixels.
    std::vector<std::uint8_t> pixels(pitch * 2, 0xCD);
    copyThumbnailPixels(file.data(), layout, pixels.data(), pitch);
    for (std::uint32_t y = 0; y < 2; ++y) {
        for (std::uint32_t x = 0; x < 3; ++x) {
            std::uint32_t word = 0;
            std::memcpy(&word, &pixels[y * pitch + x * 4], 4);
            // Rows are expected in file order, without a flip, and alpha is set to 0xFF: pixel (2,
            // 1) must read 0xFF020107.
            EXPECT_EQ(0xFF000007u | (x << 16) | (y << 8), word) << x << "," << y;
        }
        EXPECT_EQ(0xCD, pixels[y * pitch + 12]) << "nothing past the row's pixels";
    }
    // A top-down picture (negative height) reads its rows the same way.
    const std::vector<std::uint8_t> topDown = bmp(2, -3);
    ASSERT_TRUE(readThumbnailLayout(topDown.data(), static_cast<std::uint32_t>(topDown.size()), layout));
    EXPECT_EQ(3u, layout.height);
}

TEST(SaveThumbnail, DamagedOrForeignFilesAreRefused) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    // Of the offsets changed here, 10 holds the start of the pixels, 18 the width, 22 the height,
    // 28 the bits per pixel and 30 the compression. A start of 0xFFFFFFF0 plus the 64 bytes of
    // rows would wrap to 48 in 32 bits and seem to fit the 118-byte file. Height 0x80000000 has no
    // positive counterpart in a signed 32-bit integer, so it cannot simply be negated.
    const Case cases[] = {
        {"no BM", [](std::vector<std::uint8_t>& f) { f[0] = 'P'; }},
        {"32 bits a pixel", [](std::vector<std::uint8_t>& f) { f[28] = 32; }},
        {"compressed", [](std::vector<std::uint8_t>& f) { f[30] = 1; }},
        {"width 0", [](std::vector<std::uint8_t>& f) { put32(f, 18, 0); }},
        {"negative width", [](std::vector<std::uint8_t>& f) { put32(f, 18, 0xFFFFFFFE); }},
        {"height 0", [](std::vector<std::uint8_t>& f) { put32(f, 22, 0); }},
        {"height 4,097", [](std::vector<std::uint8_t>& f) { put32(f, 22, 4097); }},
        {"height -4,097", [](std::vector<std::uint8_t>& f) { put32(f, 22, static_cast<std::uint32_t>(-4097)); }},
        {"smallest height", [](std::vector<std::uint8_t>& f) { put32(f, 22, 0x80000000u); }},
        {"width past the file", [](std::vector<std::uint8_t>& f) { put32(f, 18, 0x7FFFFFFF); }},
        {"offset past the file", [](std::vector<std::uint8_t>& f) { put32(f, 10, 0xFFFFFFF0u); }},
        {"offset inside the header", [](std::vector<std::uint8_t>& f) { put32(f, 10, 20); }},
        {"last row cut", [](std::vector<std::uint8_t>& f) { f.resize(f.size() - 1); }},
        {"header cut", [](std::vector<std::uint8_t>& f) { f.resize(40); }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> file = bmp(5, 4);
        c.damage(file);
        // An exact-size copy: a read past the file is the sanitizer's to see.
        const std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[file.size()]);
        // A vector cut with resize keeps its capacity, so a read past its new end could go
        // unnoticed; this array ends exactly where the file does.
        std::memcpy(exact.get(), file.data(), file.size());
        ThumbnailLayout layout;
        EXPECT_FALSE(readThumbnailLayout(exact.get(), static_cast<std::uint32_t>(file.size()), layout)) << c.name;
    }
    ThumbnailLayout layout;
    EXPECT_FALSE(readThumbnailLayout(nullptr, 0, layout));
    // The other side of the 4,097 cases: 4,096 rows must still be taken.
    const std::vector<std::uint8_t> tallest = bmp(1, 4096);
    EXPECT_TRUE(readThumbnailLayout(tallest.data(), static_cast<std::uint32_t>(tallest.size()), layout));
}

TEST(SaveThumbnail, HandWrittenFiles) {
    struct Case {
        const char* file;
        bool taken;
        std::uint32_t width;
        std::uint32_t height;
    };
    const Case cases[] = {{"thumb_3x2.bmp", true, 3, 2},
                          {"thumb_topdown_4x3.bmp", true, 4, 3},
                          {"thumb_tall_refused.bmp", false, 0, 0}};
    for (const Case& c : cases) {
        std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/tests/data/save/" + c.file, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration. A file that cannot be opened gives an empty vector, which the next
        // assertion catches.
        const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(file.empty()) << c.file;
        ThumbnailLayout layout;
        ASSERT_EQ(c.taken, readThumbnailLayout(file.data(), static_cast<std::uint32_t>(file.size()), layout)) << c.file;
        if (!c.taken) {
            continue;
        }
        EXPECT_EQ(c.width, layout.width);
        EXPECT_EQ(c.height, layout.height);
        std::vector<std::uint8_t> pixels(layout.width * 4 * layout.height);
        copyThumbnailPixels(file.data(), layout, pixels.data(), layout.width * 4);
        std::uint32_t word = 0;
        // Pixel (2, 1) is at byte 20 for width 3 and byte 24 for width 4, so each accepted file
        // needs at least 3 columns and 2 rows. Its red 80, green 60 and blue 200 make 0xFF503CC8.
        std::memcpy(&word, &pixels[(1 * layout.width + 2) * 4], 4);
        EXPECT_EQ(0xFF000000u | (80u << 16) | (60u << 8) | 200u, word) << c.file;
    }
}

}  // namespace
