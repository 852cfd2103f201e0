/*
 * Encodes packed 8-bit RGB rows as a non-interlaced PNG through libpng, header first, then the
 * rows from the top, then the end of the file.
 */
#include "tests/support/png_writer.h"

#include <png.h>

#include <cstdio>

namespace ZizuzTest {

bool writeRgbPng(const std::string& path, const std::uint8_t* rgb, std::uint32_t width, std::uint32_t height) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    // A libpng error in a later call jumps back here; what was already written to the path stays
    // there.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (std::uint32_t y = 0; y < height; ++y) {
        png_write_row(png, rgb + static_cast<std::size_t>(y) * width * 3);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the buffered bytes, so a write error such as a full disk may show only now
    // and must count as failure.
    return std::fclose(file) == 0;
}

}  // namespace ZizuzTest
