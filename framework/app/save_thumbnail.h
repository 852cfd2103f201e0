// Save thumbnails: a 160 x 90 24-bit bitmap of 43,254 bytes made from a
// picture by 3 x 3 averages, with the save logo stamped over its corner.
#pragma once

#include <cstdint>

constexpr std::uint32_t kThumbnailWidth = 160;
constexpr std::uint32_t kThumbnailHeight = 90;
constexpr std::uint32_t kThumbnailHeaderSize = 54;
constexpr std::uint32_t kThumbnailPixelBytes = kThumbnailWidth * kThumbnailHeight * 3;
constexpr std::uint32_t kThumbnailFileSize = kThumbnailHeaderSize + kThumbnailPixelBytes;

struct SaveLogoImage {
    SaveLogoImage() = default;
    SaveLogoImage(const SaveLogoImage&) = delete;
    SaveLogoImage& operator=(const SaveLogoImage&) = delete;
    ~SaveLogoImage();

    // Copies a picture of width x height pixels of bytesPerPixel bytes with
    // the given source stride; nothing happens for an empty picture.
    void create(std::uint32_t width, std::uint32_t height, std::uint32_t bytesPerPixel, std::uint32_t stride,
                const std::uint8_t* pixels);

    // Frees the picture (the application's shutdown); safe to repeat.
    void release();

    std::uint8_t* m_pixels = nullptr;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_bytesPerPixel = 0;
    std::uint32_t m_size = 0;
};

// rgb: width x height pixels of 3 bytes (red, green, blue), rowBytes apart.
// 0 with the bitmap in *bytesOut (engine delete) and its size, 5 for an empty
// picture, or 13.
int encodeThumbnailBmp(std::uint8_t** bytesOut, std::uint32_t* sizeOut, const std::uint8_t* rgb, std::uint32_t width,
                       std::uint32_t height, std::uint32_t rowBytes, const SaveLogoImage* logo);
