/*
 * Decodes a PNG through libpng into packed RGB rows, asking for the conversions between reading
 * the header and the first row, and giving back the file and the libpng structures on each way
 * out.
 */
#include "tests/support/png_reader.h"

#include <png.h>

#include <cstdio>

namespace ZizuzTest {

bool readRgbPng(const std::string& path, std::vector<std::uint8_t>& rgb, std::uint32_t& width, std::uint32_t& height) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    // libpng reports an error by jumping back here, so a damaged file met in a later call ends in
    // this branch. The caller's width, height and rgb may already have been changed by then.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // Whatever the file holds, the rows arrive as 8-bit red, green and blue.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    // The row size now reflects the conversions: 5 pixels must take 15 bytes. The buffer and the
    // row offsets below rely on exactly that stride.
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 3) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
    for (std::uint32_t y = 0; y < height; ++y) {
        png_read_row(png, rgb.data() + static_cast<std::size_t>(y) * width * 3, nullptr);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

}  // namespace ZizuzTest
