// The little-endian fields of the fishing records in the game data, and the
// constants the fishing game's files share.
#pragma once

#include <cstdint>
#include <cstring>

namespace FishingBytes {

constexpr float kPi = 3.14159265358979f;

inline std::uint32_t readU32(const std::uint8_t* at) {
    // Widened to 32 bits before shifting, since a byte promotes to int and 0x80 << 24 does not fit
    // one.
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

inline void writeU32(std::uint8_t* at, std::uint32_t value) {
    for (std::uint32_t n = 0; n < 4; ++n) {
        at[n] = static_cast<std::uint8_t>(value >> (8 * n));
    }
}

inline std::uint16_t readU16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

inline void writeU16(std::uint8_t* at, std::uint16_t value) {
    // The low byte goes first whatever the machine's own order: 0x1234 is stored as 0x34, 0x12.
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

inline float bitsToFloat(std::uint32_t bits) {
    float value = 0.0f;
    // Copying the bytes keeps the bit pattern, so 0x3F800000 gives 1.0; reading through a cast
    // pointer would break the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline std::uint32_t floatToBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace FishingBytes
