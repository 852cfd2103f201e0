// Pictures of the demo data and the two image files they are stored in
// outside packages: 24-bit bitmaps and PNG.
#pragma once

#include <cstdint>
#include <vector>

namespace DemoTool {

using Bytes = std::vector<std::uint8_t>;

// width x height pixels of 4 bytes (red, green, blue, alpha), top row first.
struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Bytes rgba;

    Picture(std::uint32_t w, std::uint32_t h) : width(w), height(h), rgba(std::size_t{w} * h * 4) {}
    std::uint8_t* at(std::uint32_t x, std::uint32_t y) { return rgba.data() + (std::size_t{y} * width + x) * 4; }
    const std::uint8_t* at(std::uint32_t x, std::uint32_t y) const {
        return rgba.data() + (std::size_t{y} * width + x) * 4;
    }
    // colour is 0xAARRGGBB.
    void set(std::uint32_t x, std::uint32_t y, std::uint32_t colour);
    void fill(std::uint32_t colour);
};

// A bottom-up 24-bit bitmap file of the picture (alpha dropped).
Bytes writeBitmap24(const Picture& picture);
// An 8-bit RGBA PNG file of the picture; empty when the encoder fails.
Bytes writePng(const Picture& picture);

}  // namespace DemoTool
