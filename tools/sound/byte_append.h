// Little-endian values appended to the bytes of a sound file: the RIFF and
// Ogg writers both lay them out so.
#pragma once

#include <cstdint>
#include <vector>

namespace SoundTool {

inline void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int n = 0; n < 4; ++n) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * n)));
    }
}

}  // namespace SoundTool
