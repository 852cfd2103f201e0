// Save images for the save-manager tests and their kill-test child: seeded
// bytes with the hash of everything after the 16-byte header at 0x0C, so a
// half-written file shows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "framework/core/name_hash.h"

namespace FrameworkTest {

constexpr std::uint32_t kSaveImageSize = 1720032;

inline std::vector<std::uint8_t> makeSaveImage(std::uint32_t seed) {
    std::vector<std::uint8_t> image(kSaveImageSize);
    std::mt19937 random(seed);
    for (auto& byte : image) {
        byte = static_cast<std::uint8_t>(random());
    }
    const std::uint32_t hash = nameHash(image.data() + 16, kSaveImageSize - 16);
    std::memcpy(image.data() + 12, &hash, 4);
    return image;
}

inline std::uint32_t storedSaveHash(const std::vector<std::uint8_t>& image) {
    std::uint32_t hash = 0;
    std::memcpy(&hash, image.data() + 12, 4);
    return hash;
}

// The text a slot record's detail holds for an image.
inline std::string saveHashText(const std::vector<std::uint8_t>& image) {
    char text[32];
    std::snprintf(text, sizeof text, "hash %08x", storedSaveHash(image));
    return text;
}

}  // namespace FrameworkTest
