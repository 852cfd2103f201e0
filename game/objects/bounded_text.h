// Bounded copies into the objects' fixed name buffers.
#pragma once

#include <cstdint>
#include <cstring>

namespace ObjectText {

// At most length characters into out (length + 1 bytes); null copies "".
inline void copyBounded(char* out, std::uint32_t length, const char* text) {
    if (text == nullptr) {
        out[0] = '\0';
        return;
    }
    const std::size_t used = strnlen(text, length);
    std::memcpy(out, text, used);
    out[used] = '\0';
}

}  // namespace ObjectText
