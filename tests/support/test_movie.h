// A small movie of our own WebM writer for the tests that play one: a flat
// background with a mark that moves right a step each frame (so every frame
// differs from the last), VP8 at the given frame rate.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tools/webm/webm_writer.h"

namespace ZizuzTest {

// Writes the movie to the path; false with the encoder's message.
inline bool writeTestMovie(const std::string& path, std::uint32_t width, std::uint32_t height, std::uint32_t frameRate,
                           std::uint32_t frames, std::string* error) {
    std::vector<WebmWrite::Picture> pictures;
    for (std::uint32_t n = 0; n < frames; ++n) {
        WebmWrite::Picture picture = WebmWrite::flatPicture(width, height, {40, 90, 160});
        WebmWrite::fillRect(picture, static_cast<std::int32_t>(n * 2 % width), static_cast<std::int32_t>(height / 4),
                            static_cast<std::int32_t>(width / 4), static_cast<std::int32_t>(height / 2),
                            {230, 200, 40});
        pictures.push_back(std::move(picture));
    }
    const std::vector<std::uint8_t> bytes =
        WebmWrite::writeMovie({WebmWrite::Codec::kVp8, width, height, frameRate}, pictures, error);
    if (bytes.empty()) {
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace ZizuzTest
