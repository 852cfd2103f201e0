// The 24-bit bitmaps the program's screenshot writes (rows bottom-up,
// BGR), read for the tests that judge a presented frame by its colours.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ZizuzTest {

struct Bitmap {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> bytes;
    bool read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || word(28, 2) != 24) {
            return false;
        }
        width = word(18, 4);
        height = word(22, 4);
        return bytes.size() >= word(10, 4) + std::uint64_t{stride()} * height;
    }
    // Red, green, blue of the pixel, (0, 0) the top left.
    std::array<std::uint8_t, 3> at(std::uint32_t x, std::uint32_t y) const {
        const std::size_t offset = word(10, 4) + std::size_t{stride()} * (height - 1 - y) + x * 3;
        return {bytes[offset + 2], bytes[offset + 1], bytes[offset]};
    }

    // Every pixel, rows top first, red, green, blue (as the PNG writer takes them).
    std::vector<std::uint8_t> rgbRows() const {
        std::vector<std::uint8_t> rgb;
        rgb.reserve(std::size_t{width} * height * 3);
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                const std::array<std::uint8_t, 3> pixel = at(x, y);
                rgb.insert(rgb.end(), pixel.begin(), pixel.end());
            }
        }
        return rgb;
    }

private:
    std::uint32_t stride() const { return (width * 3 + 3) & ~3u; }
    std::uint32_t word(std::size_t at, int size) const {
        std::uint32_t value = 0;
        for (int n = size - 1; n >= 0; --n) {
            value = value << 8 | bytes[at + n];
        }
        return value;
    }
};

// The pixel at a point of the 1920 x 1080 screen, scaled to the picture.
inline std::array<std::uint8_t, 3> pixelAt(const Bitmap& picture, float x, float y) {
    const auto px = static_cast<std::uint32_t>(x * static_cast<float>(picture.width) / 1920.0f);
    const auto py = static_cast<std::uint32_t>(y * static_cast<float>(picture.height) / 1080.0f);
    return picture.at(px < picture.width ? px : picture.width - 1, py < picture.height ? py : picture.height - 1);
}

// Each channel within tolerance of the colour (0xRRGGBB; higher bits ignored).
inline bool nearColour(const std::array<std::uint8_t, 3>& pixel, std::uint32_t colour, int tolerance = 12) {
    const int wanted[3] = {static_cast<int>(colour >> 16 & 0xFF), static_cast<int>(colour >> 8 & 0xFF),
                           static_cast<int>(colour & 0xFF)};
    for (int n = 0; n < 3; ++n) {
        const int difference = int{pixel[n]} - wanted[n];
        if (difference > tolerance || difference < -tolerance) {
            return false;
        }
    }
    return true;
}

}  // namespace ZizuzTest
