// Decoder of the marker LZ; every read and write is checked against its block.
#include "framework/core/marker_lz.h"

#include <cstring>

namespace {

std::uint32_t readU32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

}  // namespace

std::int64_t decodeMarkerLz(const std::uint8_t* block, std::uint64_t blockSize, std::uint8_t* destination,
                            std::uint64_t capacity) {
    if (block == nullptr || blockSize < kMarkerLzHeaderSize) {
        return -1;
    }
    const std::uint32_t decodedSize = readU32(block);
    const std::uint32_t encodedSize = readU32(block + 4);
    const std::uint32_t markerWord = readU32(block + 8);
    if (encodedSize < kMarkerLzHeaderSize || encodedSize > blockSize || decodedSize > capacity || markerWord > 0xFF) {
        return -1;
    }
    if (decodedSize != 0 && destination == nullptr) {
        return -1;
    }
    const auto marker = static_cast<std::uint8_t>(markerWord);
    const std::uint8_t* tokens = block + kMarkerLzHeaderSize;
    const std::uint64_t tokenCount = encodedSize - kMarkerLzHeaderSize;
    std::uint64_t i = 0;
    std::uint64_t out = 0;
    while (i < tokenCount) {
        const std::uint8_t c = tokens[i++];
        if (c != marker) {
            if (out >= decodedSize) {
                return -1;
            }
            destination[out++] = c;
            continue;
        }
        if (i >= tokenCount) {
            return -1;
        }
        const std::uint8_t d = tokens[i++];
        if (d == marker) {
            if (out >= decodedSize) {
                return -1;
            }
            destination[out++] = marker;
            continue;
        }
        if (i >= tokenCount) {
            return -1;
        }
        const std::uint64_t distance = d < marker ? d : static_cast<std::uint64_t>(d) - 1;
        const std::uint64_t length = tokens[i++];
        if (distance == 0 || distance > out || length > decodedSize - out) {
            return -1;
        }
        // A well-formed match never overlaps its source; memmove keeps a
        // damaged one defined.
        std::memmove(destination + out, destination + out - distance, length);
        out += length;
    }
    if (out != decodedSize) {
        return -1;
    }
    return decodedSize;
}
