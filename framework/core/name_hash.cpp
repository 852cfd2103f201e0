// The table of the reflected CRC-32 (polynomial 0xEDB88320), built at compile time.
#include "framework/core/name_hash.h"

#include <array>
#include <cstring>

namespace {

// Builds the 256-entry table at compile time and hashes bytes through it, one lookup for each
// byte; the text form measures its string and passes it on to the byte form.
constexpr std::array<std::uint32_t, 256> makeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = makeTable();

}  // namespace

std::uint32_t nameHash(const void* bytes, std::uint32_t length) {
    const auto* cursor = static_cast<const std::uint8_t*>(bytes);
    // Starting from the length makes leading zero bytes count. Empty input gives 0, the same as
    // null text.
    std::uint32_t h = length;
    for (std::uint32_t index = 0; index < length; ++index) {
        h = kTable[(cursor[index] ^ h) & 0xFF] ^ (h >> 8);
    }
    return h;
}

std::uint32_t nameHashText(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    return nameHash(text, static_cast<std::uint32_t>(std::strlen(text)));
}
