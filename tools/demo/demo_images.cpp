/*
 * Turns an RGBA picture held in memory into the bytes of an image file, either a bottom-up 24-bit
 * bitmap through the framework's helpers or a PNG through libpng. Both writers rely on the pixel
 * order that set stores, red first and alpha last. The bitmap path allocates the finished size and
 * fills it in place, while the PNG path starts empty and grows as libpng hands over data. Neither
 * writes to disk; the caller receives the bytes.
 */
#include "tools/demo/demo_images.h"

#include <png.h>

#include <cstring>

#include "engine/framework/application_viewport.h"

namespace DemoTool {
namespace {

// The file header and the information header before the rows.
constexpr std::uint32_t kBitmapHeaderBytes = 54;

}  // namespace

// Coordinates are not checked, so they must lie inside the picture. The colour 0x80FF4020 is
// stored as the bytes FF 40 20 80.
void Picture::set(std::uint32_t x, std::uint32_t y, std::uint32_t colour) {
    std::uint8_t* pixel = at(x, y);
    pixel[0] = static_cast<std::uint8_t>(colour >> 16);
    pixel[1] = static_cast<std::uint8_t>(colour >> 8);
    pixel[2] = static_cast<std::uint8_t>(colour);
    pixel[3] = static_cast<std::uint8_t>(colour >> 24);
}

void Picture::fill(std::uint32_t colour) {
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            set(x, y, colour);
        }
    }
}

Bytes writeBitmap24(const Picture& picture) {
    Bytes file(Zizuz::PFramework::getBitmapFileSize(picture.width, picture.height));
    Zizuz::PFramework::writeBitmapHeader(file.data(), picture.width, picture.height);
    // Bitmap rows are padded to a multiple of four bytes, so the step between rows can exceed
    // width * 3: 5 pixels need 15 bytes but take 16.
    const std::uint32_t stride = Zizuz::PFramework::getBitmapRowSize(picture.width);
    std::uint8_t* rows = file.data() + kBitmapHeaderBytes;
    // Rows are stored bottom row first, as a positive height says.
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        std::uint8_t* out = rows + std::size_t{picture.height - 1 - y} * stride;
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            std::memcpy(out + x * 3, picture.at(x, y), 3);
        }
    }
    // The loop copied red first; bitmaps want blue first, so the rows are swapped in place once
    // all are there.
    Zizuz::PFramework::convertRowsToBgr(rows, picture.width, picture.height);
    return file;
}

namespace {

void appendToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

}  // namespace

Bytes writePng(const Picture& picture) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        // Also reached when only the info struct failed; libpng's destroy call accepts the null
        // one.
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // libpng reports errors by jumping back here, for example for a picture of width 0, and the
    // partial output is dropped.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendToBytes, flushNothing);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        png_write_row(png, const_cast<png_bytep>(picture.at(0, y)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace DemoTool
